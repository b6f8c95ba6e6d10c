#include "shell/UntMain.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/KyResourceIds.h"
#include "kit/model/KyScale.h"
#include "kit/model/MessageBoxLayout.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "probes/KeepSettings.h"
#include "probes/UntRules.h"
#include "shell/MainWindowRules.h"
#include "shell/ProgramLook.h"
#include "shell/ProgramPictures.h"
#include "shell/UntColors.h"
#include "shell/UntCorvaneLib.h"
#include "shell/UntFontManagerObject.h"
#include "shell/UntFrameAbout.h"
#include "shell/UntFrameHome.h"
#include "shell/UntFrameProbes.h"
#include "shell/UntFrameWin10.h"
#include "shell/UntLoading.h"
#include "ui/Application.h"
#include "workers/UndoChangesThread.h"
#include "workers/UndoMessages.h"
#include "workers/UntCreateRestorePointThread.h"

using Translation::_;
using Translation::N_;

namespace {

// Posted at the first show: the notices wait until the window is on the screen.
constexpr UINT WM_SHOW_START_NOTICES = WM_APP + 20;

std::wstring ProgramFileName() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    // A full buffer may hold a cut name: ask again with room to spare.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace

TFrmMain::TFrmMain()
    : pOverlayWrapper(Own<TKyBitmapPanel>()),
      pOverlay(pOverlayWrapper.Own<TKyPanel>()),
      pCore(Own<TPanel>()),
      NCA(pCore.Own<TKyCaptionBar2>()),
      btnMenu(NCA.Own<TKyButton2>()),
      KyShadow(this) {
  DesignControls();
  DesignMenu();
  AtEveryScale([this] { LoadPictures(); });
  ShadowAfterPaint.SetInterval(1);
  ShadowAfterPaint.OnTimer = [this] {
    ShadowAfterPaint.SetEnabled(false);
    if (Visible()) KyShadow.SetActive(true);
  };
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  OnClose = [this](TCloseAction& action) { FormClose(action); };
  OnMouseWheel = [this](TShiftState, int delta, TPoint, bool&) { FormMouseWheel(delta); };
  Application().OnException = [this](const std::exception_ptr& error) {
    ReportUncaughtError(error);
  };
}

void TFrmMain::DesignControls() {
  SetBorderStyle(bsNone);
  SetClientSize(kit::KyScale(590), kit::KyScale(501));
  SetColor(clWhite);
  SetDoubleBuffered(true);
  SetPosition(poScreenCenter);

  pOverlayWrapper.SetAlign(alClient);
  pOverlayWrapper.SetBackgroundColor(clWhite);
  pOverlayWrapper.SetVisible(false);
  pOverlay.SetAlign(alClient);
  KyPanel::TLookAndFeel overlay = pOverlay.LookAndFeel();
  overlay.BackgroundColor = Look::BusyShade;
  overlay.AlphaBlend = true;
  overlay.AlphaBlendValue = 170;
  overlay.AlphaBlendBlurred = false;
  overlay.BorderWidth = 0;
  pOverlay.SetLookAndFeel(overlay);
  pOverlay.SetBehavior({.OverlayAnimation = true});
  pOverlay.Font().SetName(Look::Regular);
  pOverlay.Font().SetHeight(17);
  pOverlay.Font().SetColor(Look::TextDark);

  pCore.SetAlign(alClient);
  pCore.SetColor(clWhite);

  NCA.SetAlign(alTop);
  NCA.SetHeight(kit::KyScale(41));
  NCA.SetOwnerForm(this);
  NCA.SetColor(Look::BrandBlue);
  Look::SetFontLook(NCA.Font(), Look::BarCaption);
  NCA.SetMaximizeOnDblClick(true);
  KyCaptionBar2Classes::TKyLookAndFeel bar = NCA.LookAndFeel();
  bar.Movable = true;
  auto& buttons = bar.Buttons;
  buttons.ButtonWidth = 45;
  buttons.Margins = {};
  buttons.CloseButton.Hover.Color = Look::CloseRed;
  buttons.CloseButton.Active.Color = Look::CloseRedPressed;
  for (auto* button : {&buttons.MinimizeButton, &buttons.MaximizeButton, &buttons.RestoreButton}) {
    button->Hover.Color = Look::BrandBlueDeep;
    button->Active.Color = Look::BrandBlueDeep;
  }
  for (auto* button : {&buttons.CloseButton, &buttons.MinimizeButton, &buttons.MaximizeButton,
                       &buttons.RestoreButton}) {
    button->Glyph.FillOptions = {clWhite, clWhite, clWhite};
  }
  bar.Icon.Margins.Left = 8;
  NCA.SetLookAndFeel(bar);
  // Maximising through the bar leaves the window's shadow where it is.
  NCA.SetShadow(nullptr);

  btnMenu.SetAlign(alLeft);
  btnMenu.SetBoundsRect(kit::KyScaleRect(0, 0, 64, 41));
  KyButton2Classes::TKyLookAndFeel menu = btnMenu.LookAndFeel();
  menu.ButtonMode = bmButton;
  menu.Options.Caption.Visible = false;
  menu.Glyph.Mode = gmGlyph;
  menu.Glyph.Fill = true;
  menu.Glyph.FillOptions = {clWhite, Look::SkyBlue, Look::SkyBlue};
  menu.Background.Colors = {Look::MenuButtonFace, Look::BrandBlueDeep, Look::BrandBlueDeep};
  menu.Borders.BorderLeft = {4, {Look::AccentBlue, Look::AccentBlueHover, Look::AccentBlue}};
  for (auto* border :
       {&menu.Borders.BorderTop, &menu.Borders.BorderRight, &menu.Borders.BorderBottom}) {
    border->BorderWidth = 0;
  }
  menu.Wave.OnNormalColor = Look::BrandBlueDeep;
  menu.Wave.OnHoverColor = Look::BrandBlueDeepest;
  menu.Bubble.Visible = false;
  btnMenu.SetLookAndFeel(menu);
  btnMenu.OnClick = [this] { btnMenuClick(); };

  auto& shadow = KyShadow.LookAndFeel();
  shadow.ShadowMode = smThick;
  shadow.Resizable = true;
  shadow.FadeOnShow = true;
  shadow.BorderColor = Look::ShadowRing;
  shadow.BorderWidth = 0;
  shadow.StayOnTop = false;
  shadow.RoundedBorder = bcmNone;
  KyShadow.SetEnabled(false);

  FKySettings.SetBundleName(L"Stillmark");
  KyMessageBox.SetCaptionColor(Look::BrandBlue);
}

void TFrmMain::LoadPictures() {
  KyCaptionBar2Classes::TKyLookAndFeel bar = NCA.LookAndFeel();
  auto& buttons = bar.Buttons;
  buttons.CloseButton.Glyph.Glyph = ResourcePicture(picCaptionClose);
  buttons.MinimizeButton.Glyph.Glyph = ResourcePicture(picCaptionMinimize);
  buttons.MaximizeButton.Glyph.Glyph = ResourcePicture(picCaptionMaximize);
  buttons.RestoreButton.Glyph.Glyph = ResourcePicture(picCaptionRestore);
  bar.Textures.Background = ResourcePicture(picCaptionTexture);
  NCA.SetLookAndFeel(bar);

  KyButton2Classes::TKyLookAndFeel menu = btnMenu.LookAndFeel();
  menu.Glyph.Glyph = ResourcePicture(picMenuGlyph);
  btnMenu.SetLookAndFeel(menu);

  KyMessageBox.SetCaptionTexture(bar.Textures.Background);
  if (FMenuPicturesLoaded) LoadMenuPictures();
}

TImageList& TFrmMain::MenuPictures() {
  if (!FMenuPicturesLoaded) LoadMenuPictures();
  return Image16;
}

void TFrmMain::LoadMenuPictures() {
  FMenuPicturesLoaded = true;
  Image16 = TImageList(kit::KyScale(16), kit::KyScale(16));
  for (const TPictureResource& resource : Image16Pictures) {
    const TPicture picture = ResourcePicture(resource);
    if (picture.Graphic()) Image16.Add(*picture.Graphic());
  }
  auto& look = popActions.LookAndFeel();
  look.Glyph.SetChecked(ResourcePicture(picMenuChecked));
  look.Glyph.SetUnchecked(ResourcePicture(picMenuUnchecked));
}

void TFrmMain::DesignMenu() {
  popActions.SetImages(&Image16);
  auto add = [this](const std::wstring& caption, int image, bool visible,
                    void (TFrmMain::*click)()) {
    TMenuItem& item = popActions.Add(caption);
    item.ImageIndex = image;
    item.Visible = visible;
    if (click) item.OnClick = [this, click] { (this->*click)(); };
    return &item;
  };
  Home1 = add(_(L"Home"), 8, true, &TFrmMain::Home1Click);
  Privacy1 = add(_(L"Privacy"), 6, true, &TFrmMain::Privacy1Click);
  // A leading "*" makes the row a header.
  ExtraTools1 = add(L"*" + _(L"Extra Tools"), -1, false, nullptr);
  Features1 = add(_(L"Features"), 3, false, nullptr);
  add(L"-", -1, true, nullptr);
  CreateRestorePoint1 =
      add(_(L"Create Restore Point"), 9, true, &TFrmMain::CreateRestorePoint1Click);
  UndoLastChanges1 = add(_(L"Undo Last Changes"), 7, true, &TFrmMain::UndoLastChanges1Click);
  RestoreOriginalSettings1 =
      add(_(L"Restore Original Settings"), 7, true, &TFrmMain::RestoreOriginalSettings1Click);
  // Checked once this window turned keeping on.
  KeepSettings1 = add(_(L"Keep Settings After Updates"), -1, true, &TFrmMain::KeepSettings1Click);
  KeepSettings1->AutoCheck = true;
  // Until the program says the journal is kept.
  UndoLastChanges1->Enabled = false;
  RestoreOriginalSettings1->Enabled = false;
  add(L"-", -1, true, nullptr);
  HighContrastColors1 =
      add(_(L"High Contrast Colors"), -1, true, &TFrmMain::HighContrastColors1Click);
  HighContrastColors1->AutoCheck = true;
  add(L"-", -1, true, nullptr);
  About1 = add(_(L"About"), 4, true, &TFrmMain::About1Click);

  auto& look = popActions.LookAndFeel();
  look.Colors.Background = clWhite;
  look.Colors.Border = Look::MenuBorder;
  look.MenuItems.Height = 25;
  look.MenuItems.UpperCase = false;
  look.MenuItems.Colors.Hover = Look::FaceHover;
  look.MenuItems.Colors.FontNormal = Look::MenuText;
  look.MenuItems.Colors.FontHover = Look::MenuTextHover;
  look.MenuItems.Colors.FontDisabled = clSilver;
  look.Separator.Color = Look::FaceHover;
  look.Separator.Margin = 0;
  look.Separator.LineHeight = 2;
  look.Header.Color = Look::FaceHover;
  look.Header.Font.SetName(Look::Extrabold);
  look.Header.Font.SetColor(Look::MenuHeaderText);
  look.Header.Font.SetHeight(19);
  look.Header.Centered = true;
  look.Header.UpperCase = true;
  look.StayAligned = false;
  look.Glyph.Fill = false;
  look.MinWidth = 200;
  look.Margin = 10;
  Look::SetFontLook(popActions.Font(), {Look::Regular, 13, Look::MenuTextHover});
}

TFrmMain::~TFrmMain() {
  Application().OnException = nullptr;
  // The views go only after every worker that may still reach them has ended.
  StopWorkers();
  FRestorePoint.reset();
  FUndo.reset();
  FFrameProbes.reset();
  FFrameAbout.reset();
  FFrameHome.reset();
  FFrameWindows10.reset();
  FFontManager.reset();
}

void TFrmMain::FormCreate() {
  LoadFonts();
  LoadColors(FKySettings.Read(L"HIGH_CONTRAST", false));
  FFirstShow = true;
  SetMinSize(ClientWidth(), ClientHeight());
  FMainView = mvNone;
  Browse(FirstView(UntRules::IsWindows10OrGreater(), FKySettings.Read(L"Windows10Nag", false)));
  const std::wstring caption = L"Stillmark " + GetFileVersionString(ProgramFileName(), true);
  SetCaption(caption);
  NCA.SetCaption(caption);
}

void TFrmMain::LoadFonts() {
  FFontManager = std::make_unique<TFontManager>(L"FONTS", Application());
  // The window goes on with whatever the system substitutes for a font that fails.
  FFontManager->loadNewFont(L"OPENSANS_REGULAR", Look::Regular) &&
      FFontManager->loadNewFont(L"OPENSANS_EXTRA_BOLD", Look::Extrabold) &&
      FFontManager->loadNewFont(L"OPENSANS_LIGHT", Look::Light) &&
      FFontManager->loadNewFont(L"OPENSANS_SEMI_BOLD", Look::Semibold);
}

namespace {

// A view made hidden, to fill the window's core; Browse shows it.
template <typename T, typename... TArgs>
T& MadeView(std::unique_ptr<T>& AView, TArgs&&... AArgs) {
  if (!AView) {
    AView = std::make_unique<T>(std::forward<TArgs>(AArgs)...);
    AView->SetVisible(false);
    AView->SetAlign(alClient);
  }
  return *AView;
}

}  // namespace

TFrameProbes& TFrmMain::ProbesView() {
  return MadeView(FFrameProbes, &pCore, *this, MenuPictures());
}

TFrameAbout& TFrmMain::AboutView() { return MadeView(FFrameAbout, &pCore, *this); }

TFrameHome& TFrmMain::HomeView() { return MadeView(FFrameHome, &pCore, *this); }

TFrameWin10& TFrmMain::Windows10View() {
  const bool made = FFrameWindows10 != nullptr;
  TFrameWin10& view = MadeView(FFrameWindows10, &pCore, *this);
  if (!made && FSettingsNotSaved) view.DisableSettingChange();
  return view;
}

void TFrmMain::Browse(TMainView AView) {
  const TBrowseStep step = BrowseStep(FMainView, AView, btnMenu.Visible());
  if (!step.Changed) return;
  if (FMainView == mvWindows10) btnMenu.SetVisible(true);
  if (step.LeaveProbes && FFrameProbes) FFrameProbes->OnHide();
  FMainView = AView;
  for (TFrame* view : std::initializer_list<TFrame*>{FFrameProbes.get(), FFrameAbout.get(),
                                                     FFrameHome.get(), FFrameWindows10.get()}) {
    if (view) view->SetVisible(false);
  }
  switch (ShownFrame(AView)) {
    case mvWindows10:
      Windows10View().SetVisible(true);
      Windows10View().OnShow();
      btnMenu.SetVisible(false);
      break;
    case mvHome:
      HomeView().SetVisible(true);
      HomeView().OnShow();
      break;
    case mvAbout:
      AboutView().SetVisible(true);
      AboutView().OnShow();
      break;
    case mvProbes:
      ProbesView().SetVisible(true);
      ProbesView().OnShow();
      break;
    default:
      break;
  }
}

void TFrmMain::FormShow() {
  if (FFirstShow) {
    HighContrastColors1->Checked = FKySettings.Read(L"HIGH_CONTRAST", false);
    KyShadow.SetEnabled(true);
    FFirstShow = false;
    PostMessageW(Handle(), WM_SHOW_START_NOTICES, 0, 0);
  }
  // A timer's turn comes when nothing is left to paint.
  ShadowAfterPaint.SetEnabled(true);
}

void TFrmMain::FormHide() {
  ShadowAfterPaint.SetEnabled(false);
  KyShadow.SetActive(false);
}

void TFrmMain::FormMouseWheel(int AWheelDelta) {
  if (FMainView != mvAbout) return;
  AboutView().sb.Perform(WM_VSCROLL, WheelScrollsDown(AWheelDelta) ? SB_LINEDOWN : SB_LINEUP, 0);
}

void TFrmMain::FormClose(TCloseAction&) { StopWorkers(); }

void TFrmMain::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_QUERYENDSESSION:
      // Nothing unsaved: the session may end.
      message.Result = TRUE;
      return;
    case WM_ENDSESSION:
      // The process is ended after this returns: a run in progress finishes the value it is
      // writing first.
      if (message.WParam) StopWorkers();
      message.Result = 0;
      return;
    case WM_SHOW_START_NOTICES:
      ShowStartNotices();
      message.Result = 0;
      return;
    default:
      TForm::WndProc(message);
  }
}

void TFrmMain::SetChangeJournal(bool ARecording, std::string AProblem,
                                std::vector<std::string> ANotices) {
  FRecording = ARecording;
  FJournalProblem = std::move(AProblem);
  FJournalNotices = std::move(ANotices);
  UndoLastChanges1->Enabled = ARecording;
  RestoreOriginalSettings1->Enabled = ARecording;
}

void TFrmMain::ShowStartNotices() {
  ShowJournalNotice();
  // Stored settings are read whatever happens; changing them is what a refusing key stops.
  if (const std::optional<EOSError> refusal = FKySettings.SaveRefusal()) SettingsNotSaved(*refusal);
}

void TFrmMain::SettingsNotSaved(const EOSError& AError) {
  // What could be changed would not be kept: the items stay as the settings are.
  HighContrastColors1->Enabled = false;
  FSettingsNotSaved = true;
  if (FFrameWindows10) FFrameWindows10->DisableSettingChange();
  if (FSettingsNotSavedTold || FStopping) return;
  FSettingsNotSavedTold = true;
  KyMessageBox.Warning(
      _(L"Settings cannot be saved"),
      _(L"Stillmark cannot save its settings, so \"High Contrast Colors\" and \"Do not display "
        L"this page again.\" keep the state they have now. The reason: ") +
          FromUtf8(AError.what()),
      this);
}

void TFrmMain::ShowJournalNotice() {
  if (FStopping) return;
  if (!FRecording) {
    KyMessageBox.Warning(
        _(L"Changes are not recorded"),
        _(L"Stillmark cannot keep its change journal, so the changes it makes now cannot be "
          L"undone later. Fix All, Unfix All and the check boxes still work. The reason: ") +
            FromUtf8(FJournalProblem),
        this);
  } else if (!FJournalNotices.empty()) {
    std::vector<std::wstring> lines;
    for (const std::string& notice : FJournalNotices) lines.push_back(FromUtf8(notice));
    KyMessageBox.Warning(_(L"Change journal damaged"),
                         _(L"Part of the change journal could not be read:") +
                             kMessageBoxListMarker +
                             _(L"Changes are recorded again from now on, and undo still uses "
                               L"every record it could read."),
                         this, &lines);
  }
  FJournalProblem.clear();
  FJournalNotices.clear();
}

void TFrmMain::StopWorkers() {
  FStopping = true;
  StopRuns();
}

void TFrmMain::ReportUncaughtError(const std::exception_ptr& AError) {
  // As closing would: nothing goes on from a state the error may have left half made.
  StopRuns();
  if (FStopping) return;
  KyMessageBox.Error(_(L"Something went wrong"),
                     _(L"An action failed, and anything that was running has been stopped. "
                       L"Stillmark goes on. The error: ") +
                         UncaughtErrorWords(AError),
                     this);
}

void TFrmMain::StopRuns() {
  if (FLoading) TerminateAndWait(FLoading->Thread());
  // Every run of the view, not only its listing: a Fix All that outlived the window would reach
  // a view already gone in its last step.
  if (FFrameProbes) FFrameProbes->StopWorkers();
  // The restore point cannot be stopped; its call returns on its own.
  if (FRestorePoint) FRestorePoint->WaitFor();
  // Nor can an undo: it ends with the value it is writing.
  if (FUndo) FUndo->WaitFor();
}

bool TFrmMain::Marquee() const { return FLoading && FLoading->Visible(); }

TFrmLoading* TFrmMain::MadeBusyDialog() {
  if (!FLoading && FMakeLoading) FLoading = &FMakeLoading();
  return FLoading;
}

void TFrmMain::SetMarquee(bool AValue) {
  if (!(AValue ? MadeBusyDialog() : FLoading)) return;
  if (AValue) {
    if (Marquee()) return;
    // The capture reads the screen: what waits to be painted is painted first. The rest is on
    // the screen already; painting all of it again cost a whole paint of the view.
    Update();
    if (const std::unique_ptr<TBitmap> picture = CaptureControl(&pCore)) {
      pOverlayWrapper.SetBackgroundImage(*picture);
    }
    pOverlayWrapper.SetVisible(true);
    pCore.SetVisible(false);
    // Painted now, not when the queue is next idle: a short run's last step would otherwise
    // come first and the darkening would never show.
    pOverlayWrapper.Repaint();
    FLoading->Show();
    FLoading->Repaint();
  } else {
    // Also when the dialog was closed from outside (a close message sent to every window of
    // the process): the live window comes back in any case.
    if (!Marquee() && pCore.Visible()) return;
    pOverlayWrapper.SetVisible(false);
    pCore.SetVisible(true);
    if (FLoading->Visible()) FLoading->Close();
  }
}

IProbesView& TFrmMain::FrameProbes() { return ProbesView(); }

IBusyDialog& TFrmMain::BusyDialog() { return *MadeBusyDialog(); }

void TFrmMain::ShowProbeFailures(const TProbeFailures& AFailures) {
  // Nobody is left to read it once the window is closing.
  if (FStopping || AFailures.empty()) return;
  const std::vector<std::wstring> lines = ProbeFailureLines(AFailures);
  TKyMessageBoxItem item;
  item.Caption() = ResourceString(IDS_KY_ERROR);
  item.SetIcon(mbiError);
  item.AddButton(ResourceString(IDS_KY_OK));
  item.Title() = _(L"Some settings could not be read or changed");
  item.Body() = _(L"These settings were left as they are:") + kMessageBoxListMarker +
                _(L"The others were handled.");
  std::unique_ptr<TFrmKyMessageBox> box = KyMessageBox.build(&item, this, &lines);
  KyMessageBox.run(box.get());
}

void TFrmMain::ShowRestorePointOutcome(const TRestorePointOutcome& AOutcome) {
  if (FStopping) return;
  const std::wstring title = _(L"Create Restore Point");
  if (AOutcome.Succeeded) {
    KyMessageBox.Success(title, _(L"The restore point was created."), this);
  } else if (AOutcome.Skipped) {
    KyMessageBox.Warning(
        title, _(L"Windows made no new restore point: ") + FromUtf8(AOutcome.Text()), this);
  } else {
    KyMessageBox.Error(
        title, _(L"The restore point could not be created: ") + FromUtf8(AOutcome.Text()), this);
  }
}

bool TFrmMain::ConfirmUndo(const TUndoPreview& APreview) {
  if (FStopping) return false;
  FUndoRunWords = UndoScopeWords(APreview.Contents, APreview.Result);
  return ShowUndoBox(UndoQuestion(APreview.Result, FUndoRunWords));
}

void TFrmMain::ShowUndoOutcome(const TUndoResult& AResult) {
  if (FStopping) return;
  // The tree never shows a state the machine no longer has: empty while the outcome is read,
  // listed anew after it.
  const bool relist = FMainView == mvProbes;
  if (AResult.ToOriginal) ProbesView().KeepMissingAbsent();
  if (relist) ProbesView().VST().Clear();
  ShowUndoBox(UndoOutcome(AResult, FUndoRunWords));
  if (relist) ProbesView().RefreshProbes();
}

bool TFrmMain::ConfirmDriftFix(const TDriftOffer& AOffer) {
  if (FStopping) return false;
  // Declined once, the same drift is not asked about again; a different one is.
  const std::wstring fingerprint = std::to_wstring(AOffer.Fingerprint);
  if (FKySettings.Read(L"DRIFT_DECLINED", L"") == fingerprint) return false;
  std::vector<std::wstring> names;
  for (const auto& probe : AOffer.Probes) names.push_back(probe.Name);
  const bool agreed = ShowUndoBox(DriftQuestion(names), _(L"Fix again"));
  try {
    FKySettings.Write(L"DRIFT_DECLINED", agreed ? std::wstring() : fingerprint);
  } catch (const EOSError& error) {
    SettingsNotSaved(error);
  }
  return agreed;
}

bool TFrmMain::ShowUndoBox(const TUndoBox& ABox) { return ShowUndoBox(ABox, _(FUndoTitle)); }

bool TFrmMain::ShowUndoBox(const TUndoBox& ABox, const std::wstring& ATitle) {
  const std::wstring& title = ATitle;
  std::wstring body = ABox.Lead;
  if (!ABox.List.empty()) {
    body += kMessageBoxListMarker + ABox.Tail;
  } else if (!ABox.Tail.empty()) {
    body += L" " + ABox.Tail;
  }
  const std::vector<std::wstring>* list = ABox.List.empty() ? nullptr : &ABox.List;
  switch (ABox.Kind) {
    case TUndoBoxKind::Question:
      return KyMessageBox.Question(title, body, this, list);
    case TUndoBoxKind::Success:
      KyMessageBox.Success(title, body, this, list);
      break;
    case TUndoBoxKind::Warning:
      KyMessageBox.Warning(title, body, this, list);
      break;
    case TUndoBoxKind::Error:
      KyMessageBox.Error(title, body, this, list);
      break;
    case TUndoBoxKind::Information:
      KyMessageBox.Information(title, body, this, list);
      break;
  }
  return false;
}

void TFrmMain::btnMenuClick() {
  const TPoint place = MenuPopupPoint(btnMenu.ClientToScreen({0, 0}), btnMenu.Height());
  MenuPictures();
  popActions.Popup(place.X, place.Y);
}

void TFrmMain::Home1Click() { Browse(mvHome); }

void TFrmMain::Privacy1Click() { Browse(mvProbes); }

void TFrmMain::About1Click() { Browse(mvAbout); }

void TFrmMain::CreateRestorePoint1Click() {
  // The window is disabled while a restore point is made, so the previous one has ended.
  FRestorePoint.reset();
  FRestorePoint = std::make_unique<TCreateRestorePoint>(true, *this);
  FRestorePoint->SetPriority(tpHighest);
  FRestorePoint->Start();
}

void TFrmMain::UndoLastChanges1Click() { StartUndo(TUndoScope::Last); }

void TFrmMain::RestoreOriginalSettings1Click() { StartUndo(TUndoScope::ToOriginal); }

void TFrmMain::StartUndo(TUndoScope AScope) {
  // A group's apply may still run before its busy state shows: one run at a time.
  if (!FRecording || Marquee() || (FFrameProbes && FFrameProbes->Running())) return;
  FUndoTitle = AScope == TUndoScope::ToOriginal ? N_(L"Restore Original Settings")
                                                : N_(L"Undo Last Changes");
  // The window is disabled while an undo runs and its question is modal, so the previous one is
  // past its last step: the wait ends at once.
  FUndo.reset();
  FUndo = std::make_unique<TUndoChanges>(true, *this, AScope);
  FUndo->SetPriority(tpHighest);
  FUndo->Start();
}

void TFrmMain::KeepSettings1Click() {
  const std::wstring title = _(L"Keep Settings After Updates");
  // A copy of a few megabytes and one call to the scheduler: short enough for the GUI thread.
  // The mark is what this window did; asking the scheduler on every opening of the menu held the
  // menu up under Wine.
  // The click has already turned the mark over: it says what was asked.
  const bool turnOn = KeepSettings1->Checked;
  try {
    if (turnOn) {
      KeepOn(CurrentPlatform());
      KeepSettings1->Checked = true;
      KyMessageBox.Information(
          title,
          _(L"From now on, at every start of Windows and once a day, Stillmark switches off "
            L"again what Windows switched back on after you fixed it."),
          this);
      return;
    }
    const TKeepOffOutcome outcome = KeepOff(CurrentPlatform());
    KeepSettings1->Checked = false;
    if (outcome.LeftBehind.empty()) {
      KyMessageBox.Information(title, _(L"Stillmark no longer keeps your settings after updates."),
                               this);
    } else {
      KyMessageBox.Warning(title,
                           _(L"Stillmark no longer keeps your settings after updates, but left "
                             L"its copy of the command line in place. The reason: ") +
                               FromUtf8(outcome.LeftBehind),
                           this);
    }
  } catch (const std::exception& error) {
    KeepSettings1->Checked = !turnOn;
    KyMessageBox.Error(
        title,
        (turnOn ? _(L"Your settings cannot be kept after updates. The reason: ")
                : _(L"Keeping your settings could not be turned off. The reason: ")) +
            FromUtf8(error.what()),
        this);
  }
}

void TFrmMain::HighContrastColors1Click() {
  try {
    FKySettings.Write(L"HIGH_CONTRAST", HighContrastColors1->Checked);
  } catch (const EOSError& error) {
    // Not kept, so a reload would change nothing: the mark shows what the next start uses.
    HighContrastColors1->Checked = !HighContrastColors1->Checked;
    SettingsNotSaved(error);
    return;
  }
  if (!KyMessageBox.Question(_(L"Reload Program"),
                             _(L"To apply changes, you must reload the program. Reload now?"),
                             this)) {
    return;
  }
  // The run in progress ends first, as closing would end it: a worker cut off in the middle of
  // a write would leave a value half changed and its journal entry open.
  StopWorkers();
  Relaunch();
}

void RelaunchProgram() {
  ShellOpen(ProgramFileName());
  // At once, as the setting asks: no window is closed and nothing else is cleaned up; the
  // setting is already in the registry.
  TerminateProcess(GetCurrentProcess(), 0);
}

#include "shell/UntLoading.h"

#include "shell/MainWindowRules.h"
#include "shell/ProgramLook.h"
#include "shell/ProgramPictures.h"
#include "shell/UntCorvaneLib.h"

TFrmLoading::TFrmLoading(TForm& AMainWindow)
    : pBottom(Own<TKyPanel>()),
      pCore(Own<TKyPanel>()),
      MarqueeGauge(pCore.Own<TKyGauge>()),
      btnClose(pCore.Own<TKyButton2>()),
      KyShadow(this),
      FMainWindow(AMainWindow) {
  SetBorderStyle(bsNone);
  // Not drawn (the window has no frame); it names the window to the system and to assistive tools.
  SetCaption(L"Please wait");
  SetClientSize(325, 164);
  SetDoubleBuffered(true);
  SetPopupParent(&AMainWindow);
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  OnClose = [this](TCloseAction&) { FThread = nullptr; };

  pBottom.SetAlign(alBottom);
  pBottom.SetHeight(37);
  auto& bottom = pBottom.LookAndFeel();
  bottom.SetMode(pmAdvanced);
  for (auto* side : {&bottom.Advanced().BorderTop(), &bottom.Advanced().BorderRight(),
                     &bottom.Advanced().BorderBottom(), &bottom.Advanced().BorderLeft()}) {
    side->SetWidth(2);
    side->SetColor(Look::BrandBlueDeep);
  }
  bottom.SetBackgroundColor(Look::BrandBlue);
  bottom.SetUpperCase(true);
  pBottom.SetCaption(L"Please wait, work in progress...");
  Look::SetFontLook(pBottom.Font(), {Look::Regular, 17, clWhite});

  pCore.SetAlign(alClient);
  auto& core = pCore.LookAndFeel();
  core.SetMode(pmNormal);
  core.SetBackgroundColor(Look::Face);
  core.SetBorderColor(Look::Line);
  core.SetBorderWidth(2);
  core.SetAlphaBlend(false);

  MarqueeGauge.SetBounds(0, 0, 96, 96);
  MarqueeGauge.SetGaugeMode(gmMarquee);
  MarqueeGauge.SetMax(100);
  MarqueeGauge.SetPosition(40);
  MarqueeGauge.SetLookAndFeel(
      {.Width = 3,
       .TextColor = Look::GaugeText,
       .EmptyColor = Look::GaugeEmpty,
       .ProgressColor = Look::AccentBlue,
       .BackgroundColor = Look::GaugeEmpty,
       .Marquee = {.BackgroundColor = Look::AccentBlue, .BorderColor = Look::BrandBlue}});
  auto& status = MarqueeGauge.Status().Add();
  status.SetImage(ResourcePicture(picGaugeStatus));
  status.SetColor(Look::GaugeStatus);
  status.SetFillImage(true);
  MarqueeGauge.SetGaugeColor(Look::Face);

  btnClose.SetBounds(0, 0, 32, 32);
  auto& look = btnClose.LookAndFeel();
  look.ButtonMode = bmBadge;
  look.Options().Caption().SetVisible(false);
  look.Glyph().SetGlyph(ResourcePicture(picBusyClose));
  look.Glyph().SetMode(gmGlyph);
  look.Glyph().SetFill(true);
  look.Glyph().FillOptions().SetNormal(Look::TextGrey);
  look.Glyph().FillOptions().SetHover(clWhite);
  look.Glyph().FillOptions().SetActive(clWhite);
  look.Background().Colors().SetNormal(Look::Face);
  look.Background().Colors().SetHover(Look::BusyCloseFace);
  look.Background().Colors().SetActive(Look::BusyCloseFace);
  look.Borders().SetVisible(false);
  look.Wave().OnNormalColor = Look::BusyCloseWave;
  look.Wave().OnHoverColor = Look::BusyCloseWaveHover;
  look.BorderBadge().SetWidth(2);
  look.BorderBadge().Colors().SetNormal(Look::Face);
  look.BorderBadge().Colors().SetHover(Look::BusyCloseRing);
  look.BorderBadge().Colors().SetActive(Look::BusyCloseRing);
  btnClose.SetTransparent(true);
  btnClose.OnClick = [this] { btnCloseClick(); };

  KyShadow.SetEnabled(false);
}

TFrmLoading::~TFrmLoading() = default;

void TFrmLoading::FormShow() {
  const TPoint place = CentreOver(FMainWindow.BoundsRect(), Width(), Height());
  SetBounds(place.X, place.Y, Width(), Height());
  FMainWindow.SetEnabled(false);
  btnClose.SetVisible(FThread != nullptr);
  UpdateLayout();
}

void TFrmLoading::FormHide() { FMainWindow.SetEnabled(true); }

void TFrmLoading::UpdateLayout() {
  MarqueeGauge.SetBounds(ClientWidth() / 2 - MarqueeGauge.Width() / 2,
                         pCore.Height() / 2 - MarqueeGauge.Height() / 2, MarqueeGauge.Width(),
                         MarqueeGauge.Height());
  btnClose.SetBounds(ClientWidth() - btnClose.Width() - 4, 4, btnClose.Width(), btnClose.Height());
}

void TFrmLoading::WndProc(TMessage& message) {
  if (message.Msg == WM_CLOSE) {
    btnCloseClick();
    message.Result = 0;
    return;
  }
  TForm::WndProc(message);
}

void TFrmLoading::btnCloseClick() {
  if (!FThread) return;
  TerminateAndWait(FThread);
  FThread = nullptr;
}

#include "shell/UntLoading.h"

#include "kit/model/KyScale.h"
#include "platform/Translation.h"
#include "shell/MainWindowRules.h"
#include "shell/ProgramLook.h"
#include "shell/ProgramPictures.h"
#include "shell/UntCorvaneLib.h"

using Translation::_;

TFrmLoading::TFrmLoading(TForm& AMainWindow)
    : pBottom(Own<TKyPanel>()),
      pCore(Own<TKyPanel>()),
      MarqueeGauge(pCore.Own<TKyGauge>()),
      btnClose(pCore.Own<TKyButton2>()),
      KyShadow(this),
      FMainWindow(AMainWindow) {
  SetBorderStyle(bsNone);
  // Not drawn (the window has no frame); it names the window to the system and to assistive tools.
  SetCaption(_(L"Please wait"));
  SetClientSize(kit::KyScale(325), kit::KyScale(164));
  SetDoubleBuffered(true);
  SetPopupParent(&AMainWindow);
  OnShow = [this] { FormShow(); };
  OnHide = [this] { FormHide(); };
  OnClose = [this](TCloseAction&) { FThread = nullptr; };

  pBottom.SetAlign(alBottom);
  pBottom.SetHeight(kit::KyScale(37));
  KyPanel::TLookAndFeel bottom = pBottom.LookAndFeel();
  bottom.Mode = pmAdvanced;
  for (auto* side : {&bottom.Advanced.BorderTop, &bottom.Advanced.BorderRight,
                     &bottom.Advanced.BorderBottom, &bottom.Advanced.BorderLeft}) {
    *side = {.Color = Look::BrandBlueDeep, .Width = 2};
  }
  bottom.BackgroundColor = Look::BrandBlue;
  bottom.UpperCase = true;
  pBottom.SetLookAndFeel(bottom);
  pBottom.SetCaption(_(L"Please wait, work in progress..."));
  Look::SetFontLook(pBottom.Font(), {Look::Regular, 17, clWhite});
  {
    // A translation longer than the bar takes a smaller font step, 8 px clear of each end.
    std::wstring drawn = pBottom.Caption();
    CharUpperBuffW(drawn.data(), DWORD(drawn.size()));
    FitFontHeight(pBottom.Font(), drawn, ClientWidth() - 2 * 8, 12);
  }

  pCore.SetAlign(alClient);
  KyPanel::TLookAndFeel core = pCore.LookAndFeel();
  core.Mode = pmNormal;
  core.BackgroundColor = Look::Face;
  core.BorderColor = Look::Line;
  core.BorderWidth = 2;
  core.AlphaBlend = false;
  pCore.SetLookAndFeel(core);

  MarqueeGauge.SetBoundsRect(kit::KyScaleRect(0, 0, 96, 96));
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
  ShowPicture(MarqueeGauge, picGaugeStatus,
              [&status](const TPicture& AImage) { status.SetImage(AImage); });
  status.SetColor(Look::GaugeStatus);
  status.SetFillImage(true);
  MarqueeGauge.SetGaugeColor(Look::Face);

  btnClose.SetBoundsRect(kit::KyScaleRect(0, 0, 32, 32));
  KyButton2Classes::TKyLookAndFeel look = btnClose.LookAndFeel();
  look.ButtonMode = bmBadge;
  look.Options.Caption.Visible = false;
  look.Glyph.Mode = gmGlyph;
  look.Glyph.Fill = true;
  look.Glyph.FillOptions = {Look::TextGrey, clWhite, clWhite};
  look.Background.Colors = {Look::Face, Look::BusyCloseFace, Look::BusyCloseFace};
  look.Borders.Visible = false;
  look.Wave = {Look::BusyCloseWave, Look::BusyCloseWaveHover};
  look.BorderBadge.Width = 2;
  look.BorderBadge.Colors = {Look::Face, Look::BusyCloseRing, Look::BusyCloseRing};
  btnClose.SetLookAndFeel(look);
  ShowGlyph(btnClose, picBusyClose);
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
  btnClose.SetBounds(ClientWidth() - btnClose.Width() - kit::KyScale(4), kit::KyScale(4),
                     btnClose.Width(), btnClose.Height());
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

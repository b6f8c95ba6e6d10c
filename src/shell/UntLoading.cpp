#include "shell/UntLoading.h"

#include "shell/MainWindowRules.h"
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
    side->SetColor(RgbHex(0x044A71));
  }
  bottom.SetBackgroundColor(RgbHex(0x055D8D));
  bottom.SetUpperCase(true);
  pBottom.SetCaption(L"Please wait, work in progress...");
  pBottom.Font().SetName(L"Open Sans");
  pBottom.Font().SetHeight(17);
  pBottom.Font().SetColor(clWhite);
  pBottom.Font().SetQuality(fqClearType);

  pCore.SetAlign(alClient);
  auto& core = pCore.LookAndFeel();
  core.SetMode(pmNormal);
  core.SetBackgroundColor(RgbHex(0xFAFAFA));
  core.SetBorderColor(RgbHex(0xF7F8F8));
  core.SetBorderWidth(2);
  core.SetAlphaBlend(false);

  MarqueeGauge.SetBounds(0, 0, 96, 96);
  MarqueeGauge.SetGaugeMode(gmMarquee);
  MarqueeGauge.SetMax(100);
  MarqueeGauge.SetPosition(40);
  auto& gauge = MarqueeGauge.LookAndFeel();
  gauge.SetWidth(3);
  gauge.SetTextColor(RgbHex(0xD2DDDF));
  gauge.SetEmptyColor(RgbHex(0xEEF2F3));
  gauge.SetProgressColor(RgbHex(0x0183B4));
  gauge.SetBackgroundColor(RgbHex(0xEEF2F3));
  gauge.Marquee().SetBackgroundColor(RgbHex(0x0183B4));
  gauge.Marquee().SetBorderColor(RgbHex(0x055D8D));
  auto& status = MarqueeGauge.Status().Add();
  status.SetImage(ResourcePicture(picGaugeStatus));
  status.SetColor(RgbHex(0xC7C7C7));
  status.SetFillImage(true);
  MarqueeGauge.SetGaugeColor(RgbHex(0xFAFAFA));

  btnClose.SetBounds(0, 0, 32, 32);
  auto& look = btnClose.LookAndFeel();
  look.ButtonMode = bmBadge;
  look.Options().Caption().SetVisible(false);
  look.Glyph().SetGlyph(ResourcePicture(picBusyClose));
  look.Glyph().SetMode(gmGlyph);
  look.Glyph().SetFill(true);
  look.Glyph().FillOptions().SetNormal(RgbHex(0x626566));
  look.Glyph().FillOptions().SetHover(clWhite);
  look.Glyph().FillOptions().SetActive(clWhite);
  look.Background().Colors().SetNormal(RgbHex(0xFAFAFA));
  look.Background().Colors().SetHover(RgbHex(0xDD1021));
  look.Background().Colors().SetActive(RgbHex(0xDD1021));
  look.Borders().SetVisible(false);
  look.Wave().OnNormalColor = RgbHex(0x0F151C);
  look.Wave().OnHoverColor = RgbHex(0xA50C17);
  look.BorderBadge().SetWidth(2);
  look.BorderBadge().Colors().SetNormal(RgbHex(0xFAFAFA));
  look.BorderBadge().Colors().SetHover(RgbHex(0xB50D1A));
  look.BorderBadge().Colors().SetActive(RgbHex(0xB50D1A));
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

#include "KitDemo.h"
#include "kit/KyBitmapPanel.h"
#include "kit/KyCheckBox.h"
#include "kit/KyCommon.h"
#include "kit/KyGauge.h"
#include "kit/KyHeader.h"
#include "kit/KyJustifyLabel.h"
#include "kit/KyLabel.h"
#include "kit/KyPanel.h"
#include "kit/KyRoundedPanel.h"
#include "shell/ProgramLook.h"
#include "shell/ProgramPictures.h"

namespace {

const wchar_t* const kParagraph =
    L"Stillmark finds the data-collection features that Windows ships switched on and switches "
    L"them off, with a way back for every one of them.";

void AddPanels(TForm& form, int top) {
  auto& plain = form.Own<TKyPanel>();
  Place(plain, 20, top, 150, 80);
  plain.SetCaption(L"Panel");
  plain.SetLookAndFeel(
      {.BackgroundColor = RgbHex(0xFAFAFA), .BorderColor = RgbHex(0xE0E4E6), .BorderWidth = 2});

  auto& bar = form.Own<TKyPanel>();
  Place(bar, 190, top, 200, 37);
  bar.SetCaption(L"Please wait");
  const KyPanel::TKyPanelExItem side{.Color = RgbHex(0x044A71), .Width = 2};
  bar.SetLookAndFeel({.BackgroundColor = RgbHex(0x055D8D),
                      .UpperCase = true,
                      .Mode = pmAdvanced,
                      .Advanced = {side, side, side, side}});
  bar.Font().SetColor(clWhite);

  // The busy state's overlay: a picture darkened by a half-transparent panel over it.
  auto& picture = form.Own<TKyBitmapPanel>();
  Place(picture, 190, top + 45, 200, 90);
  picture.SetBackgroundColor(RgbHex(0x055D8D));
  auto& overlay = picture.Own<TKyPanel>();
  Place(overlay, 100, 0, 100, 90);
  overlay.SetLookAndFeel({.BackgroundColor = RgbHex(0x111921),
                          .AlphaBlend = true,
                          .AlphaBlendValue = 170,
                          .BorderWidth = 0});

  auto& card = form.Own<TKyRoundedPanel>();
  Place(card, 410, top, 260, 135);
  card.SetLookAndFeel({.BackgroundColor = clWhite,
                       .BackgroundAlpha = 255,
                       .BorderRadius = 26,
                       .BorderWidth = 4,
                       .BorderColor = RgbHex(0xEEEEEE)});
  card.SetTransparent(true);
  auto& paragraph = card.Own<TKyJustifyLabel>();
  Place(paragraph, 16, 16, 228, 100);
  paragraph.Font().SetName(L"Open Sans Semibold");
  paragraph.Font().SetHeight(13);
  paragraph.Font().SetColor(RgbHex(0x626566));
  paragraph.Font().SetQuality(fqClearType);
  paragraph.SetColor(clWhite);
  paragraph.SetCaption(kParagraph);
}

void AddGaugesAndLabels(TForm& form, int top) {
  auto& progress = form.Own<TKyGauge>();
  Place(progress, 20, top, 96, 96);
  progress.SetLookAndFeel({.Width = 3,
                           .TextColor = RgbHex(0x626566),
                           .EmptyColor = RgbHex(0xEEF2F3),
                           .ProgressColor = RgbHex(0x0183B4)});
  progress.SetPosition(40);

  // As the busy dialog has it: the status picture, filled with its colour, inside the ring.
  auto& marquee = form.Own<TKyGauge>();
  Place(marquee, 130, top, 96, 96);
  marquee.SetLookAndFeel(
      {.Width = 3,
       .EmptyColor = Look::GaugeEmpty,
       .BackgroundColor = Look::GaugeEmpty,
       .Marquee = {.BackgroundColor = Look::AccentBlue, .BorderColor = Look::BrandBlue}});
  marquee.SetGaugeMode(gmMarquee);
  auto& status = marquee.Status().Add();
  status.SetImage(ResourcePicture(picGaugeStatus));
  status.SetColor(Look::GaugeStatus);
  status.SetFillImage(true);
  marquee.SetStatusIndex(0);  // no entry is chosen until one is
  marquee.SetGaugeColor(Look::Face);

  auto& label = form.Own<TKyLabel>();
  Place(label, 250, top + 10, 300, 20);
  label.SetCaption(L"A kit label, upper-cased");
  auto look = label.LookAndFeel();
  look.UpperCase = true;
  look.FontNormal.SetName(L"Open Sans Semibold");
  look.FontNormal.SetHeight(13);
  look.FontNormal.SetColor(RgbHex(0x055D8D));
  label.SetLookAndFeel(look);

  auto& disabled = form.Own<TKyLabel>();
  Place(disabled, 250, top + 40, 300, 20);
  disabled.SetCaption(L"A disabled label");
  auto grey = disabled.LookAndFeel();
  grey.FontNormal.SetName(L"Open Sans");
  grey.FontNormal.SetHeight(13);
  disabled.SetLookAndFeel(grey);
  disabled.SetLabelEnabled(false);
}

void AddChecksAndHeader(TForm& form, int top) {
  const wchar_t* captions[] = {L"Unchecked", L"Checked", L"Disabled"};
  for (int i = 0; i < 3; ++i) {
    auto& box = form.Own<TKyCheckBox>();
    Place(box, 20 + i * 130, top, 125, 30);
    box.SetColor(RgbHex(0xFAFAFA));
    box.SetCaption(captions[i]);
    box.Font().SetName(L"Open Sans");
    box.Font().SetHeight(15);
    box.Font().SetColor(RgbHex(0x3C3C3C));
    KyCheckBox::TLookAndFeel look = box.LookAndFeel();
    look.ImgUnchecked = ResourcePicture(picCheckboxUnchecked);
    look.ImgChecked = ResourcePicture(picCheckboxChecked);
    look.CaptionMarginLeft = 4;
    look.DisabledCaptionColor = RgbHex(0xA0A0A0);
    box.SetLookAndFeel(look);
    box.SetChecked(i > 0);
    if (i == 2) box.SetCheckEnabled(false);
  }

  auto& header = form.Own<TKyHeader>();
  Place(header, 420, top, 250, 32);
  header.SetCaption(L"Legend");
  KyHeader::TKyLookAndFeel look = header.LookAndFeel();
  look.UpperCase = true;
  look.Background = {RgbHex(0x055D8D), RgbHex(0x04527B), RgbHex(0x033F5F)};
  look.FontColor = {clWhite, clWhite, clWhite};
  header.SetLookAndFeel(look);
  header.Font().SetName(L"Open Sans Semibold");
  header.Font().SetHeight(14);
}

}  // namespace

int AddKitControls(TKitDemo& demo, int top) {
  AddPanels(demo.Form, top + 10);
  AddGaugesAndLabels(demo.Form, top + 160);
  AddChecksAndHeader(demo.Form, top + 270);
  return top + 310;
}

#include <cmath>

#include "KitDemo.h"
#include "kit/KyButton2.h"
#include "kit/KyCaptionBar2.h"
#include "kit/KyCommon.h"
#include "kit/KyPanel2.h"
#include "kit/KyShadow.h"

namespace {

// A small white glyph drawn from a rule: a cross, a square, a bar, a ring or a disc.
TPicture Glyph(int size, int kind) {
  auto bitmap = std::make_unique<TBitmap>(size, size, pf32bit);
  bitmap->SetAlphaFormat(afPremultiplied);
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      bool on = false;
      const double r = std::hypot(x - c, y - c);
      switch (kind) {
        case 0:
          on = x == y || x == size - 1 - y;
          break;  // close
        case 1:
          on = x == 0 || y == 0 || x == size - 1 || y == size - 1;
          break;  // maximise
        case 2:
          on = y == size / 2;
          break;  // minimise
        case 3:
          on = r < c + 0.5 && r > c - 1.5;
          break;  // ring
        default:
          on = r < c + 0.5;
          break;  // disc
      }
      if (on) bitmap->Pixel32(x, y) = 0xFFFFFFFF;
    }
  }
  TPicture picture;
  picture.SetGraphic(std::move(bitmap));
  return picture;
}

// A 20 x 20 texture: faint diagonal stripes.
TPicture Texture() {
  auto bitmap = std::make_unique<TBitmap>(20, 20, pf32bit);
  bitmap->SetAlphaFormat(afPremultiplied);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      if ((x + y) % 10 == 0) bitmap->Pixel32(x, y) = 0x18181818;
    }
  }
  TPicture picture;
  picture.SetGraphic(std::move(bitmap));
  return picture;
}

}  // namespace

int AddChromeControls(TKitDemo& demo) {
  TForm& form = demo.Form;
  auto& bar = form.Own<TKyCaptionBar2>();
  bar.SetHeight(kit::KyScale(41));
  bar.SetCaption(L"Stillmark kit");
  bar.SetShadow(&demo.Shadow);
  KyCaptionBar2Classes::TKyLookAndFeel chrome = bar.LookAndFeel();
  chrome.Buttons.CloseButton.Glyph.Glyph = Glyph(kit::KyScale(10), 0);
  chrome.Buttons.MaximizeButton.Glyph.Glyph = Glyph(kit::KyScale(10), 1);
  chrome.Buttons.MinimizeButton.Glyph.Glyph = Glyph(kit::KyScale(10), 2);
  chrome.Buttons.RestoreButton.Glyph.Glyph = Glyph(kit::KyScale(10), 1);
  chrome.Icon.Glyph = Glyph(kit::KyScale(16), 4);
  chrome.Buttons.MinimizeButton.Hover.Alpha = 255;
  bar.SetLookAndFeel(chrome);

  auto& panel = form.Own<TKyPanel2>();
  panel.SetBoundsRect({0, kit::KyScale(41), form.ClientWidth(), kit::KyScale(41 + 150)});
  KyPanel2Classes::TKyLookAndFeel look = panel.LookAndFeel();
  look.Texture.Picture = Texture();
  look.Texture.RepeatRect.Top = 41;
  panel.SetLookAndFeel(look);

  auto& fix = panel.Own<TKyButton2>();
  Place(fix, 20, 20, 148, 35);
  fix.SetCaption(L"Fix All");
  KyButton2Classes::TKyLookAndFeel centred = fix.LookAndFeel();
  centred.Options.Caption.Align = cpAlignCenter;
  centred.Options.Caption.UpperCase = true;
  fix.SetLookAndFeel(centred);

  auto& hovered = panel.Own<TKyButton2>();
  Place(hovered, 188, 20, 148, 35);
  hovered.SetCaption(L"Hovered");
  hovered.SetMouseState(msHover);
  hovered.SetMouseTimerAlpha(255);
  KyButton2Classes::TKyLookAndFeel underlined = hovered.LookAndFeel();
  underlined.Borders.BorderBottom = {3, {RgbHex(0x00A4DD), RgbHex(0x00A4DD)}};
  hovered.SetLookAndFeel(underlined);

  auto& bubble = panel.Own<TKyButton2>();
  Place(bubble, 356, 20, 148, 35);
  bubble.SetCaption(L"Updates");
  KyButton2Classes::TKyLookAndFeel counted = bubble.LookAndFeel();
  counted.Bubble.Visible = true;
  counted.Bubble.Value = 12;
  counted.Bubble.Background = {RgbHex(0xE81123), RgbHex(0xE81123)};
  counted.Bubble.FontColors = {clWhite, clWhite};
  bubble.SetLookAndFeel(counted);

  auto& waving = panel.Own<TKyButton2>();
  Place(waving, 20, 75, 148, 35);
  waving.SetCaption(L"Mid-wave");
  KyButton2Classes::TKyLookAndFeel blue = waving.LookAndFeel();
  blue.Wave = {RgbHex(0x00A4DD), RgbHex(0x00A4DD)};
  waving.SetLookAndFeel(blue);
  waving.SetWaveTimerMaxRadius(kit::KyScale(111));
  waving.SetWaveTimerMinRadius(kit::KyScale(40));
  waving.WaveTimer().SetInterval(100000);  // held mid-wave for the picture
  waving.WaveTimer().SetEnabled(true);

  auto& badge = panel.Own<TKyButton2>();
  Place(badge, 188, 75, 40, 40);
  badge.SetTransparent(true);
  KyButton2Classes::TKyLookAndFeel round = badge.LookAndFeel();
  round.ButtonMode = bmBadge;
  round.Background.Colors = {RgbHex(0x00A4DD), RgbHex(0x0088BB)};
  round.BorderBadge.Colors = {clWhite, clWhite};
  round.Glyph.Glyph = Glyph(kit::KyScale(16), 3);
  round.Glyph.Mode = gmGlyph;
  badge.SetLookAndFeel(round);

  auto& transparent = panel.Own<TKyButton2>();
  Place(transparent, 248, 75, 148, 35);
  transparent.SetCaption(L"Transparent");
  transparent.SetTransparent(true);
  KyButton2Classes::TKyLookAndFeel white = transparent.LookAndFeel();
  white.Options.Caption.Colors.Normal = clWhite;
  white.Options.Caption.Colors.Hover = clWhite;
  white.Background.Colors.Hover = clWhite;
  transparent.SetLookAndFeel(white);
  transparent.SetMouseTimerAlpha(60);
  return 41 + 150;
}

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
  bar.SetHeight(41);
  bar.SetCaption(L"Stillmark kit");
  bar.SetShadow(&demo.Shadow);
  auto& buttons = bar.LookAndFeel().Buttons();
  buttons.CloseButton().Glyph().SetGlyph(Glyph(10, 0));
  buttons.MaximizeButton().Glyph().SetGlyph(Glyph(10, 1));
  buttons.MinimizeButton().Glyph().SetGlyph(Glyph(10, 2));
  buttons.RestoreButton().Glyph().SetGlyph(Glyph(10, 1));
  bar.LookAndFeel().Icon().SetGlyph(Glyph(16, 4));
  bar.LookAndFeel().Buttons().MinimizeButton().Hover().Alpha = 255;

  auto& panel = form.Own<TKyPanel2>();
  panel.SetBounds(0, 41, form.ClientWidth(), 150);
  KyPanel2Classes::TKyLookAndFeel look = panel.LookAndFeel();
  look.Texture.Picture = Texture();
  look.Texture.RepeatRect.Top = 41;
  panel.SetLookAndFeel(look);

  auto& fix = panel.Own<TKyButton2>();
  fix.SetBounds(20, 20, 148, 35);
  fix.SetCaption(L"Fix All");
  fix.LookAndFeel().Options().Caption().SetAlign(cpAlignCenter);
  fix.LookAndFeel().Options().Caption().SetUpperCase(true);

  auto& hovered = panel.Own<TKyButton2>();
  hovered.SetBounds(188, 20, 148, 35);
  hovered.SetCaption(L"Hovered");
  hovered.SetMouseState(msHover);
  hovered.SetMouseTimerAlpha(255);
  auto& bottom = hovered.LookAndFeel().Borders().BorderBottom();
  bottom.SetBorderWidth(3);
  bottom.Colors().SetNormal(RgbHex(0x00A4DD));
  bottom.Colors().SetHover(RgbHex(0x00A4DD));

  auto& bubble = panel.Own<TKyButton2>();
  bubble.SetBounds(356, 20, 148, 35);
  bubble.SetCaption(L"Updates");
  auto& b = bubble.LookAndFeel().Bubble();
  b.SetVisible(true);
  b.SetValue(12);
  b.Background().SetNormal(RgbHex(0xE81123));
  b.Background().SetHover(RgbHex(0xE81123));
  b.FontColors().SetNormal(clWhite);
  b.FontColors().SetHover(clWhite);

  auto& waving = panel.Own<TKyButton2>();
  waving.SetBounds(20, 75, 148, 35);
  waving.SetCaption(L"Mid-wave");
  waving.LookAndFeel().Wave().OnNormalColor = RgbHex(0x00A4DD);
  waving.LookAndFeel().Wave().OnHoverColor = RgbHex(0x00A4DD);
  waving.SetWaveTimerMaxRadius(111);
  waving.SetWaveTimerMinRadius(40);
  waving.WaveTimer().SetInterval(100000);  // held mid-wave for the picture
  waving.WaveTimer().SetEnabled(true);

  auto& badge = panel.Own<TKyButton2>();
  badge.SetBounds(188, 75, 40, 40);
  badge.SetTransparent(true);
  badge.LookAndFeel().ButtonMode = bmBadge;
  badge.LookAndFeel().Background().Colors().SetNormal(RgbHex(0x00A4DD));
  badge.LookAndFeel().Background().Colors().SetHover(RgbHex(0x0088BB));
  badge.LookAndFeel().BorderBadge().Colors().SetNormal(clWhite);
  badge.LookAndFeel().BorderBadge().Colors().SetHover(clWhite);
  badge.LookAndFeel().Glyph().SetGlyph(Glyph(16, 3));
  badge.LookAndFeel().Glyph().SetMode(gmGlyph);

  auto& transparent = panel.Own<TKyButton2>();
  transparent.SetBounds(248, 75, 148, 35);
  transparent.SetCaption(L"Transparent");
  transparent.SetTransparent(true);
  transparent.LookAndFeel().Options().Caption().Colors().SetNormal(clWhite);
  transparent.LookAndFeel().Options().Caption().Colors().SetHover(clWhite);
  transparent.LookAndFeel().Background().Colors().SetHover(clWhite);
  transparent.SetMouseTimerAlpha(60);
  return 41 + 150;
}

#include "shell/ViewParts.h"

#include <algorithm>

#include "kit/KyCommon.h"
#include "kit/KyJustifyLabel.h"
#include "shell/UntColors.h"
#include "shell/UntCorvaneLib.h"
#include "shell/model/ViewLayout.h"
#include "ui/Bitmap.h"

TLinkOpener ShellLinkOpener() {
  return [](const std::wstring& address) { ShellOpen(address); };
}

namespace {

TShape& LegendSquare(TWinControl& parent, int top, TColor pen, TColor brush) {
  TShape& square = parent.Own<TShape>();
  square.SetBounds(0, top, 17, 17);
  square.Pen().Width = 2;
  square.Pen().Color = pen;
  square.Brush().Color = brush;
  return square;
}

TLabel& LegendText(TWinControl& parent, int top, const std::wstring& text) {
  TLabel& label = parent.Own<TLabel>();
  label.Font().SetName(L"Open Sans");
  label.Font().SetHeight(13);
  label.Font().SetColor(RgbHex(0x626566));
  label.SetBounds(23, top, 0, 0);
  label.SetCaption(text);
  return label;
}

TKyHeader& LegendHeader(TWinControl& parent) {
  TKyHeader& header = parent.Own<TKyHeader>();
  header.SetAlign(alTop);
  header.SetHeight(32);
  header.SetCaption(L"Legend");
  auto& look = header.LookAndFeel();
  look.SetUpperCase(true);
  look.Background().SetNormal(RgbHex(0x055D8D));
  look.Background().SetHover(RgbHex(0x04527B));
  look.Background().SetActive(RgbHex(0x033F5F));
  look.FontColor().SetNormal(clWhite);
  look.FontColor().SetHover(clWhite);
  look.FontColor().SetActive(clWhite);
  look.Glyph().SetVisible(false);
  look.SetGlyphLeftMargin(8);
  look.SetGlyphRightMargin(8);
  header.Font().SetName(L"Open Sans Semibold");
  header.Font().SetHeight(14);
  header.Font().SetQuality(fqClearType);
  header.Behavior().SetExpandable(false);
  header.Behavior().SetAnimate(true);
  return header;
}

}  // namespace

TViewLegend::TViewLegend(TWinControl& parent, const std::array<std::wstring, 3>& texts)
    : pLegend(parent.Own<TPanel>()),
      hLegend(LegendHeader(pLegend)),
      legendUnpatched(LegendSquare(pLegend, 38, UnpatchedBorderColor, UnpatchedColor)),
      legendOptional(LegendSquare(pLegend, 61, OptionalBorderColor, OptionalColor)),
      legendPatched(LegendSquare(pLegend, 84, PatchedBorderColor, PatchedColor)),
      Label1(LegendText(pLegend, 37, texts[0])),
      Label2(LegendText(pLegend, 60, texts[1])),
      Label3(LegendText(pLegend, 84, texts[2])) {
  pLegend.SetColor(clWhite);
  pLegend.SetBounds(0, 0, 400, ViewLayout::LegendHeight);
}

void SetBadgeLook(TKyButton2& button) {
  auto& look = button.LookAndFeel();
  look.ButtonMode = bmBadge;
  button.SetCursor(crHandPoint);
  button.SetTransparent(true);
  look.Borders().SetVisible(false);
  look.Options().Caption().SetVisible(false);
  look.Background().Colors().SetNormal(RgbHex(0xFAFAFA));
  look.Background().Colors().SetHover(RgbHex(0xEAEAEA));
  look.Background().Colors().SetActive(RgbHex(0xEAEAEA));
  look.Wave().OnNormalColor = RgbHex(0xE9EBEB);
  look.Wave().OnHoverColor = RgbHex(0xC8CCCC);
  look.BorderBadge().SetWidth(2);
  look.BorderBadge().Colors().SetNormal(RgbHex(0xEAEAEA));
  look.BorderBadge().Colors().SetHover(RgbHex(0xD7D7D7));
  look.BorderBadge().Colors().SetActive(RgbHex(0xD7D7D7));
  look.Glyph().SetMode(gmGlyph);
}

void PaintOffScreen(TControl& control) {
  TBitmap scratch(std::max(1, control.Width()), std::max(1, control.Height()), pf32bit);
  control.PaintTo(scratch.Dc());
}

int JustifiedLineHeight(TKyCustomJustifyLabel& label) {
  // The same sample the label measures its lines with.
  TBitmap scratch(1, 1, pf32bit);
  const HGDIOBJ old = SelectObject(scratch.Dc(), label.Font().Handle());
  const std::wstring letters = L"AZERTYUIOPQSDFGHJKLMWXCVBN";
  SIZE size{};
  GetTextExtentPoint32W(scratch.Dc(), letters.c_str(), int(letters.size()), &size);
  SelectObject(scratch.Dc(), old);
  return std::max(1, int(size.cy));
}

#include "shell/ViewParts.h"

#include <algorithm>

#include "kit/KyCommon.h"
#include "kit/model/KyScale.h"
#include "platform/Translation.h"
#include "shell/ProgramLook.h"
#include "shell/UntColors.h"
#include "shell/UntCorvaneLib.h"
#include "shell/model/ViewLayout.h"

TLinkOpener ShellLinkOpener() {
  return [](const std::wstring& address) { ShellOpen(address); };
}

using Translation::_;

void BindLink(TControl& control, Links::TLink link, const TLinkOpener& opener) {
  const std::wstring address(Links::LinkAddress(link));
  if (address.empty()) {
    control.SetCursor(crDefault);
    control.OnClick = nullptr;
    return;
  }
  control.SetCursor(crHandPoint);
  control.OnClick = [&opener, address] { opener(address); };
}

namespace {

constexpr int LegendTextHeight = 13;

TShape& LegendSquare(TWinControl& parent, int top, TColor pen, TColor brush) {
  TShape& square = parent.Own<TShape>();
  square.SetBoundsRect(kit::KyScaleRect(0, top, 17, 17));
  square.Pen().Width = 2;
  square.Pen().Color = pen;
  square.Brush().Color = brush;
  return square;
}

TLabel& LegendText(TWinControl& parent, int top, const std::wstring& text) {
  TLabel& label = parent.Own<TLabel>();
  Look::SetFontLook(label.Font(), {Look::Regular, LegendTextHeight, Look::TextGrey});
  label.SetBoundsRect(kit::KyScaleRect(23, top, 0, 0));
  label.SetCaption(text);
  return label;
}

TKyHeader& LegendHeader(TWinControl& parent) {
  TKyHeader& header = parent.Own<TKyHeader>();
  header.SetAlign(alTop);
  header.SetHeight(kit::KyScale(32));
  header.SetCaption(_(L"Legend"));
  KyHeader::TKyLookAndFeel look = header.LookAndFeel();
  look.UpperCase = true;
  look.Background = {Look::BrandBlue, Look::BrandBlueHover, Look::BrandBluePressed};
  look.FontColor = {clWhite, clWhite, clWhite};
  look.Glyph.Visible = false;
  look.GlyphLeftMargin = 8;
  look.GlyphRightMargin = 8;
  header.SetLookAndFeel(look);
  header.Font().SetName(Look::Semibold);
  header.Font().SetHeight(14);
  header.Font().SetQuality(fqClearType);
  header.SetBehavior({.Expandable = false, .Animate = true});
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
  pLegend.SetBoundsRect(kit::KyScaleRect(0, 0, 400, ViewLayout::LegendHeight));
}

void TViewLegend::FitLines() {
  const std::array<TLabel*, 3> lines{&Label1, &Label2, &Label3};
  TFit fit;
  fit.Dpi = ProgramScale().Dpi();
  for (size_t i = 0; i < lines.size(); ++i) {
    fit.Rooms[i] = pLegend.ClientWidth() - lines[i]->Left();
    fit.Texts[i] = lines[i]->Caption();
  }
  if (fit == FFitted) return;
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i]->Font().SetHeight(LegendTextHeight);
    FitFontHeight(lines[i]->Font(), fit.Texts[i], fit.Rooms[i], LegendTextHeight - 2);
    lines[i]->AdjustBounds();
  }
  FFitted = std::move(fit);
}

#include "shell/UntVSTUtils.h"

#include <windows.h>

#include <string>

#include "kit/model/KyScale.h"
#include "shell/ProgramLook.h"

namespace {

std::wstring UpperCase(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(text.data(), DWORD(text.size()));
  return text;
}

void Fill(TCanvas& canvas, const RECT& rect, TColor color) {
  canvas.Brush.Color = color;
  canvas.FillRect({rect.left, rect.top, rect.right, rect.bottom});
}

}  // namespace

void ApplyTreeStyle(TVirtualStringTree* tree) {
  if (!tree) return;
  TVTHeader& header = tree->Header();
  TFont& headerFont = header.Font();
  Look::SetFontLook(headerFont, {Look::Semibold, 13, Look::TextLight});
  headerFont.SetStyle(0);

  header.SetHeight(40);
  header.SetMinHeight(40);
  header.SetOptions(header.Options() | hoOwnerDraw);
  header.SetParentFont(false);

  TFont& font = tree->Font();
  Look::SetFontLook(font, {Look::Regular, 13, Look::TextTree});
  tree->SetColor(Look::Face);

  tree->TreeOptions().PaintOptions &= ~uint32_t(toShowVertGridLines | toFullVertGridLines);
  tree->OptionsChanged();

  for (TColumnIndex i = 0; i < header.ColumnCount(); ++i) {
    header.SetColumnText(i, UpperCase(header.Column(i).Text));
  }

  header.SetAutoSizeIndex(header.ColumnCount() - 1);
  header.SetOptions(header.Options() | hoAutoResize);
}

void DrawHeaderBackground(THeaderPaintInfo& paintInfo, THeaderPaintElements elements) {
  if (!(elements & hpeBackground) || !paintInfo.TargetCanvas) return;
  TCanvas& canvas = *paintInfo.TargetCanvas;
  const TRect& cell = paintInfo.PaintRectangle;
  RECT rect{cell.Left, cell.Top, cell.Right, cell.Bottom};
  if (paintInfo.Column == NoColumn) {
    const TColor brush = canvas.Brush.Color;
    DrawFrameControl(canvas.Handle(), &rect, DFC_BUTTON, DFCS_FLAT | DFCS_ADJUSTRECT);
    Fill(canvas, rect, brush);
    return;
  }
  // One-pixel edges at 96 dpi.
  const int edge = kit::KyScale(1);
  Fill(canvas, rect, Look::TreeHeaderEdge);
  rect.right -= edge;
  rect.bottom -= edge;
  Fill(canvas, rect, Look::TreeHeaderHover);
  rect.right -= edge;
  DrawFrameControl(canvas.Handle(), &rect, DFC_BUTTON, DFCS_FLAT | DFCS_ADJUSTRECT);
  Fill(canvas, rect, Look::Face);
}

#include "kit/KyJustifyLabel.h"

#include <algorithm>

#include "kit/KyCommon.h"
#include "kit/model/KyScale.h"
#include "ui/GdiHandles.h"
#include "ui/WinControl.h"

namespace {

// The height of a line: the height of the capital letters in the font selected into the DC.
int SampleLineHeight(HDC dc) {
  const std::wstring letters = L"AZERTYUIOPQSDFGHJKLMWXCVBN";
  SIZE sample{};
  GetTextExtentPoint32W(dc, letters.c_str(), int(letters.size()), &sample);
  return sample.cy;
}

}  // namespace

TKyCustomJustifyLabel::TKyCustomJustifyLabel(TWinControl* parent) : TLabel(parent) {
  SetWordWrap(true);
  SetAutoSize(false);
}

void TKyCustomJustifyLabel::SetStrings(const std::vector<std::wstring>& lines) {
  FStrings = lines;
  Invalidate();
}

void TKyCustomJustifyLabel::SetBounds(int left, int top, int width, int height) {
  const bool changed = left != Left() || top != Top() || width != Width() || height != Height();
  TLabel::SetBounds(left, top, width, height);
  if (changed) Invalidate();
}

int TKyCustomJustifyLabel::HeightFor(int width) {
  TMemoryDc dc(CreateCompatibleDC(nullptr));
  TSelectObject font(dc.Get(), Font().Handle());
  TDcTextMeasurer measurer(dc.Get());
  return JustifiedHeight(Text(), width, SampleLineHeight(dc.Get()), measurer);
}

int TKyCustomJustifyLabel::LineHeight() {
  TMemoryDc dc(CreateCompatibleDC(nullptr));
  TSelectObject font(dc.Get(), Font().Handle());
  return SampleLineHeight(dc.Get());
}

void TKyCustomJustifyLabel::DrawJustifiedLine(HDC dc, const TRect& r, const TKyLine& line,
                                              UINT options) {
  RECT clip{r.Left, r.Top, r.Right, r.Bottom};
  const std::wstring& text = line.Line();
  if (text.empty()) {
    ExtTextOutW(dc, r.Left, r.Top, options, &clip, L"", 0, nullptr);
    return;
  }
  int fit = 0;
  std::vector<int> extents(text.size());
  SIZE size{};
  GetTextExtentExPointW(dc, text.c_str(), int(text.size()), r.Width() + 1, &fit, extents.data(),
                        &size);
  extents.resize(size_t(std::max(fit, 0)));
  if (extents.empty()) return;
  std::vector<int> advances = JustifiedAdvances(line, extents);
  if (Enabled()) {
    ExtTextOutW(dc, r.Left, r.Top, options | ETO_CLIPPED, &clip, text.c_str(), UINT(fit),
                advances.data());
  } else {
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHIGHLIGHT));
    // The highlight lies one 96-dpi pixel down and right of the shadow.
    const int d = kit::KyScale(1);
    RECT shifted{clip.left + d, clip.top + d, clip.right + d, clip.bottom + d};
    ExtTextOutW(dc, r.Left + d, r.Top + d, options | ETO_CLIPPED, &shifted, text.c_str(), UINT(fit),
                advances.data());
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    ExtTextOutW(dc, r.Left, r.Top, options | ETO_CLIPPED, &clip, text.c_str(), UINT(fit),
                advances.data());
    SetTextColor(dc, old);
  }
}

void TKyCustomJustifyLabel::Paint() {
  TCanvas& canvas = Canvas();
  HDC dc = canvas.Handle();
  if (!dc) return;
  const TRect rect = ClientRect();
  if (!Transparent()) {
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    TBrushHandle brush(CreateSolidBrush(ColorToRGB(Color())));
    FillRect(dc, &r, brush.Get());
  }
  // The plain word-wrapping flags keep none of the text-output options.
  const UINT options = 0;
  TSelectObject font(dc, Font().Handle());
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, ColorToRGB(Font().Color()));
  SetMapMode(dc, MM_TEXT);
  const int h = SampleLineHeight(dc);
  TDcTextMeasurer measurer(dc);
  const std::vector<TKyLine> lines = SplitLines(Text(), rect.Right - rect.Left, measurer);
  for (size_t i = 0; i < lines.size(); ++i) {
    TRect r = rect;
    r.Top = std::min(rect.Bottom, int(i) * h);
    r.Bottom = std::min(rect.Bottom, int(i + 1) * h);
    DrawJustifiedLine(dc, r, lines[i], options);
  }
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

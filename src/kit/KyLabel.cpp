#include "kit/KyLabel.h"

#include <shlwapi.h>

#include "kit/KyCommon.h"
#include "kit/model/LabelHue.h"
#include "ui/GdiHandles.h"

TKyCustomLabel::TKyCustomLabel(TWinControl* parent) : TKyControl(parent) {
  SetDoubleBuffered(true);
  FHue.SetInterval(100);
  FHue.OnTimer = [this] { HueTick(); };
  FLabelWnd = std::make_unique<TKyLabelWnd>(*this);
  AdjustSize();
}

TKyCustomLabel::~TKyCustomLabel() {
  FHue.SetEnabled(false);
  FLabelWnd.reset();
}

void TKyCustomLabel::SetLookAndFeel(const KyLabelClasses::TKyLookAndFeel& look) {
  if (SetAndRepaint(FLookAndFeel, look)) AdjustSize();
}

void TKyCustomLabel::SetCaption(const std::wstring& caption) {
  if (SetAndRepaint(FCaption, caption)) AdjustSize();
}

void TKyCustomLabel::SetLabelColor(TColor color) { SetAndRepaint(FColor, color); }

void TKyCustomLabel::SetTransparent(bool on) { SetAndRepaint(FTransparent, on); }

void TKyCustomLabel::SetEllipsisPosition(TEllipsisPosition position) {
  SetAndRepaint(FEllipsisPosition, position);
}

void TKyCustomLabel::SetLabelEnabled(bool enabled) { SetAndRepaint(FEnabled, enabled); }

void TKyCustomLabel::SetHue(bool on) {
  FHue.SetEnabled(on);
  Invalidate();
}

void TKyCustomLabel::HueTick() {
  const THueTick tick = LabelHueTick(FHueValue, FHueUp);
  FHueValue = tick.Value;
  FHueUp = tick.Up;
  FHueColor = ColorHLSToRGB(WORD(FHueValue), 150, 130);
  Invalidate();
}

void TKyCustomLabel::OnMouseEnter() {
  if (SetAndRepaint(FHovered, true)) AdjustSize();
}

void TKyCustomLabel::OnMouseLeave() {
  if (SetAndRepaint(FHovered, false)) AdjustSize();
}

const TFont& TKyCustomLabel::ShownFont() const {
  return FLookAndFeel.HoverSupport && FHovered ? FLookAndFeel.FontHover : FLookAndFeel.FontNormal;
}

std::wstring TKyCustomLabel::ShownText() const {
  std::wstring text = FCaption;
  if (FLookAndFeel.UpperCase) CharUpperBuffW(text.data(), DWORD(text.size()));
  return text;
}

SIZE TKyCustomLabel::TextExtent() const {
  TMemoryDc dc(CreateCompatibleDC(nullptr));
  TSelectObject font(dc.Get(), ShownFont().Handle());
  const std::wstring text = ShownText();
  SIZE size{};
  GetTextExtentPoint32W(dc.Get(), text.c_str(), int(text.size()), &size);
  return size;
}

int TKyCustomLabel::HeightFor(int) const { return TextExtent().cy + kit::KyScale(2); }

void TKyCustomLabel::AdjustSize() {
  const SIZE size = TextExtent();
  const int width = FLookAndFeel.AutoSize ? size.cx + kit::KyScale(5) : Width();
  const int height = size.cy + kit::KyScale(2);
  if (width != Width() || height != Height()) SetBounds(Left(), Top(), width, height);
}

void TKyCustomLabel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  if (FTransparent)
    DrawParentBackground(this, canvas.Handle(), false, 0, 0);
  else
    FillRectColor(canvas, ClientRect(), FColor);
  canvas.Brush.Style = bsClear;
  canvas.Font = ShownFont();
  if (FHue.Enabled() && FEnabled) canvas.Font.SetColor(FHueColor);
  if (!FEnabled) canvas.Font.SetColor(FLookAndFeel.DisabledFont);
  UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  flags |= EllipsisFlags(FEllipsisPosition);
  TRect r{0, 0, Width(), Height()};
  canvas.DrawText(ShownText(), r, flags);
  canvas.Unlock();
}

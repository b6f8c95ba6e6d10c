#include "kit/KyButton2.h"

#include <algorithm>
#include <cwctype>

#include "kit/KyColors.h"
#include "kit/KyCommon.h"
#include "kit/KyPictureStack.h"
#include "kit/model/KyAnimation.h"
#include "kit/model/KyButtonLayout.h"
#include "ui/GdiPlus.h"

using namespace KyButton2Classes;

namespace {

constexpr unsigned kTimerInterval = 10;

std::wstring UpperCased(const std::wstring& text) {
  std::wstring upper = text;
  if (!upper.empty()) {
    // Locale-aware, as the user's language has it.
    CharUpperBuffW(upper.data(), DWORD(upper.size()));
  }
  return upper;
}

uint32_t Opaque(TColor color) { return kit::RgbToArgb(ColorToRGB(color), 255); }

}  // namespace

TKyCustomButton2::TKyCustomButton2(TWinControl* parent)
    : TKyControl(parent), FWndHandler(std::make_unique<TKyButton2Wnd>(*this)) {
  SetDoubleBuffered(true);
  TControl::SetColor(FColor);
  Font().SetName(DefaultFontName);
  Font().SetQuality(fqClearType);
  Font().SetColor(RgbHex(0x333333));
  FMouseTimer.SetInterval(kTimerInterval);
  FMouseTimer.OnTimer = [this] { MouseTimerTick(); };
  FWaveTimer.SetInterval(kTimerInterval);
  FWaveTimer.OnTimer = [this] { WaveTimerTick(); };
}

TKyCustomButton2::~TKyCustomButton2() {
  FMouseTimer.SetEnabled(false);
  FWaveTimer.SetEnabled(false);
  FWndHandler.reset();
}

void TKyCustomButton2::SetLookAndFeel(const TKyLookAndFeel& look) {
  TKyLookAndFeel taken = look;
  KeepGlyphWhenEmpty(taken.Glyph.Glyph, FLookAndFeel.Glyph.Glyph);
  SetAndRepaint(FLookAndFeel, taken);
}

void TKyCustomButton2::SetCaption(const std::wstring& value) { SetAndRepaint(FCaption, value); }

void TKyCustomButton2::SetColor(TColor value) {
  TControl::SetColor(value);
  SetAndRepaint(FColor, value);
}

void TKyCustomButton2::SetTransparent(bool value) { SetAndRepaint(FTransparent, value); }

void TKyCustomButton2::SetVisible(bool visible) {
  TKyControl::SetVisible(visible);
  Invalidate();
}

void TKyCustomButton2::SetMouseState(TKyMouseState value) { SetAndRepaint(FMouseState, value); }

void TKyCustomButton2::MouseEnter() {
  TKyControl::MouseEnter();
  FWndHandler->MouseEnter();
}

void TKyCustomButton2::MouseLeave() {
  TKyControl::MouseLeave();
  FWndHandler->MouseLeave();
}

void TKyCustomButton2::MouseTimerTick() {
  const kit::TAnimationStep step = kit::ButtonFadeStep(FMouseState, FMouseTimerAlpha);
  FMouseTimerAlpha = step.Value;
  if (step.Stop) FMouseTimer.SetEnabled(false);
  Invalidate();
}

void TKyCustomButton2::WaveTimerTick() {
  const kit::TAnimationStep step =
      kit::WaveTick(FWaveTimerMinRadius, FWaveTimerMaxRadius, int(FWaveTimer.Interval()));
  FWaveTimerMinRadius = step.Value;
  if (step.Stop) {
    FWaveTimer.SetEnabled(false);
    if (OnClickAnimationEnd) OnClickAnimationEnd();
  }
  Invalidate();
}

bool TKyCustomButton2::GlyphAvailable(int& width, int& height) {
  const TKyGlyph& glyph = FLookAndFeel.Glyph;
  const int index = glyph.ImageIndex;
  switch (glyph.Mode) {
    case gmImageList:
      if (!glyph.Images || index < 0 || index > glyph.Images->Count() - 1) return false;
      width = glyph.Images->Width();
      height = glyph.Images->Height();
      return true;
    case gmGlyph:
      if (!glyph.Glyph.Assigned()) return false;
      width = glyph.Glyph.Width();
      height = glyph.Glyph.Height();
      return true;
    case gmPictureStack: {
      if (!glyph.Pictures) return false;
      const TKyPictureCollection& items = glyph.Pictures->Pictures();
      if (index < 0 || index > items.Count() - 1) return false;
      const TPicture& picture = items.Items(index).Picture();
      if (!picture.Assigned()) return false;
      width = picture.Width();
      height = picture.Height();
      return true;
    }
    default:
      return false;
  }
}

int TKyCustomButton2::CaptionRoom() {
  Layout();
  return FCaptionRect.Width();
}

void TKyCustomButton2::Layout() {
  const int w = Width(), h = Height();
  FDrawWave = FWaveTimer.Enabled();
  FDrawBorder = FLookAndFeel.Borders.Visible;
  FGlyphPosX = FGlyphPosY = 0;
  FGlyphWidth = FGlyphHeight = 0;
  FDrawGlyph = GlyphAvailable(FGlyphWidth, FGlyphHeight);
  if (FLookAndFeel.ButtonMode == bmBadge) {
    FDrawCaption = false;
    FDrawBubble = false;
    if (FDrawGlyph) {
      const TPoint p = kit::BadgeGlyphPos(w, h, FGlyphWidth, FGlyphHeight);
      FGlyphPosX = p.X;
      FGlyphPosY = p.Y;
    }
    FDrawBorder = FLookAndFeel.BorderBadge.Visible && FLookAndFeel.BorderBadge.Width > 0;
    return;
  }
  const TKyCaption& caption = FLookAndFeel.Options.Caption;
  FCaptionWidth = FCaptionHeight = 0;
  FText.clear();
  FDrawCaption = !FCaption.empty() && caption.Visible;
  if (FDrawCaption) {
    FText = caption.UpperCase ? UpperCased(FCaption) : FCaption;
    Canvas().Font = Font();
    FCaptionWidth = Canvas().TextWidth(FText);
    FCaptionHeight = Canvas().TextHeight(FText);
  }
  FDrawBubble = FLookAndFeel.Bubble.Visible;
  kit::TButtonLayoutInput in;
  in.Width = w;
  in.Height = h;
  in.Align = caption.Align;
  in.CaptionWidth = FCaptionWidth;
  in.CaptionHeight = FCaptionHeight;
  in.Glyph = FDrawGlyph;
  in.GlyphWidth = FGlyphWidth;
  in.GlyphHeight = FGlyphHeight;
  in.GlyphMargin = kit::KyScale(FLookAndFeel.Glyph.Margin);
  in.Bubble = FDrawBubble;
  in.MarginLeft = kit::KyScale(caption.MarginLeft);
  in.MarginRight = kit::KyScale(caption.MarginRight);
  in.BubbleOffsetX = kit::KyScale(FLookAndFeel.Bubble.OffsetX);
  in.BubbleOffsetY = kit::KyScale(FLookAndFeel.Bubble.OffsetY);
  const kit::TButtonLayout layout = kit::LayoutButton(in);
  if (FDrawGlyph) {
    FGlyphPosX = layout.GlyphPos.X;
    FGlyphPosY = layout.GlyphPos.Y;
  }
  FBubblePosX = layout.BubblePos.X;
  FBubblePosY = layout.BubblePos.Y;
  FCaptionRect = layout.CaptionRect;
}

void TKyCustomButton2::Paint() {
  const int w = Width(), h = Height();
  if (w < 1 || h < 1 || !Canvas().Handle()) return;
  TCanvas& canvas = Canvas();
  Layout();
  const int alpha = FMouseTimerAlpha;
  if (FTransparent) {
    DrawParentBackground(this, canvas.Handle(), true, 0, 0);
  } else {
    FillRectColor(canvas, ClientRect(), FColor);
  }
  const TKyStateColors& background = FLookAndFeel.Background.Colors;
  if (FLookAndFeel.ButtonMode == bmButton) {
    if (!FTransparent) {
      const TColor fill = BlendColors(background.Normal, background.Hover, alpha);
      if (fill != clNone) FillRectColor(canvas, ClientRect(), fill);
    } else if (background.Hover != clNone) {
      FillRectOpacity32(canvas, ClientRect(), background.Hover & 0xFFFFFF, uint8_t(alpha));
    }
  } else {
    if (FDrawBorder) DrawDisc(FLookAndFeel.BorderBadge.Colors, 0);
    DrawDisc(background, kit::KyScale(FLookAndFeel.BorderBadge.Width));
  }
  if (FDrawWave) DrawWave();
  if (FDrawBorder && FLookAndFeel.ButtonMode == bmButton) DrawBorders();
  if (FDrawCaption) DrawCaption();
  if (FDrawGlyph) DrawGlyph();
  if (FDrawBubble) DrawBubble();
}

void TKyCustomButton2::DrawDisc(const TKyStateColors& colors, int inset) {
  const TColor color = BlendColors(colors.Normal, colors.Hover, FMouseTimerAlpha);
  if (color == clNone) return;
  const int w = Width(), h = Height();
  const kit::TDisc disc = kit::BadgeDisc(w, h, inset);
  if (disc.Diameter < 1) return;
  TBitmap buffer;
  InitBitmap32(&buffer, w, h);
  {
    TGpCanvas gp(buffer);
    gp.SetAntiAlias(true);
    const auto d = float(disc.Diameter), b = float(disc.Left), i = float(inset);
    const float bottom = float(h - disc.Diameter - inset - 1);
    TGpPath path;
    path.AddArc(b, i, d, d, 180, 90);
    path.AddArc(b - 1, i, d, d, 270, 90);
    path.AddArc(b - 1, bottom, d, d, 0, 90);
    path.AddArc(b, bottom, d, d, 90, 90);
    path.CloseFigure();
    gp.FillPath(path, Opaque(color));
  }
  DrawBitmap32(Canvas(), buffer, 0, 0);
}

void TKyCustomButton2::DrawWave() {
  const TKyWave& wave = FLookAndFeel.Wave;
  if (wave.OnNormalColor == clNone || wave.OnHoverColor == clNone || FWaveTimerMaxRadius <= 0) {
    return;
  }
  const TColor color = BlendColors(wave.OnNormalColor, wave.OnHoverColor, FMouseTimerAlpha);
  const int opacity = kit::WaveOpacity(FWaveTimerMinRadius, FWaveTimerMaxRadius);
  const int w = Width(), h = Height(), r = FWaveTimerMinRadius;
  TBitmap buffer;
  InitBitmap32(&buffer, w, h);
  {
    TGpCanvas gp(buffer);
    gp.SetAntiAlias(true);
    gp.FillEllipse(float(w / 2 - r), float(h / 2 - r), float(2 * r), float(2 * r),
                   kit::RgbToArgb(ColorToRGB(color), uint8_t(opacity)));
  }
  DrawBitmap32(Canvas(), buffer, 0, 0);
}

void TKyCustomButton2::DrawBorders() {
  const int w = Width(), h = Height();
  TBitmap buffer;
  InitBitmap32(&buffer, w, h);
  {
    TGpCanvas gp(buffer);
    const TKyBorders& borders = FLookAndFeel.Borders;
    struct TSide {
      const TKyBorder& Border;
      int Kind;
    };
    for (const TSide side : {TSide{borders.BorderLeft, 0}, TSide{borders.BorderRight, 1},
                             TSide{borders.BorderTop, 2}, TSide{borders.BorderBottom, 3}}) {
      const int bw = kit::KyScale(side.Border.BorderWidth);
      if (bw == 0) continue;
      const TColor color =
          BlendColors(side.Border.Colors.Normal, side.Border.Colors.Hover, FMouseTimerAlpha);
      if (color == clNone) continue;
      const TRect r = side.Kind == 0   ? TRect::Bounds(0, 0, bw, h)
                      : side.Kind == 1 ? TRect::Bounds(w - bw, 0, bw, h)
                      : side.Kind == 2 ? TRect::Bounds(0, 0, w, bw)
                                       : TRect::Bounds(0, h - bw, w, bw);
      gp.FillRectangle(float(r.Left), float(r.Top), float(r.Width()), float(r.Height()),
                       Opaque(color));
    }
  }
  DrawBitmap32(Canvas(), buffer, 0, 0);
}

void TKyCustomButton2::DrawCaption() {
  TCanvas& canvas = Canvas();
  const TKyCaption& caption = FLookAndFeel.Options.Caption;
  // The canvas's copy of the font takes the colour: the control's own font would repaint.
  canvas.Font = Font();
  canvas.Font.SetColor(BlendColors(caption.Colors.Normal, caption.Colors.Hover, FMouseTimerAlpha));
  const TBrushStyle style = canvas.Brush.Style;
  canvas.Brush.Style = bsClear;
  TRect rect = FCaptionRect;
  const UINT align = caption.Align == cpAlignLeft ? DT_LEFT : DT_CENTER;
  // "&Yes" shows its accelerator underlined, as the system's dialogs do.
  canvas.DrawText(FText, rect, align | DT_SINGLELINE | DT_END_ELLIPSIS);
  canvas.Brush.Style = style;
}

TBitmap TKyCustomButton2::GlyphBuffer() {
  const TKyGlyph& glyph = FLookAndFeel.Glyph;
  switch (glyph.Mode) {
    case gmImageList:
      return glyph.Images->Image(glyph.ImageIndex);
    case gmGlyph:
      return GraphicToBitmap32(*glyph.Glyph.Graphic());
    case gmPictureStack:
      return GraphicToBitmap32(
          *glyph.Pictures->Pictures().Items(glyph.ImageIndex).Picture().Graphic());
    default:
      return TBitmap();
  }
}

void TKyCustomButton2::DrawGlyph() {
  TBitmap buffer = GlyphBuffer();
  const TKyGlyph& glyph = FLookAndFeel.Glyph;
  if (glyph.Fill) {
    const TColor tint =
        BlendColors(glyph.FillOptions.Normal, glyph.FillOptions.Hover, FMouseTimerAlpha);
    if (tint != clNone) TintBitmap32(&buffer, tint);
  }
  DrawBitmap32(Canvas(), buffer, FGlyphPosX, FGlyphPosY);
}

void TKyCustomButton2::DrawBubble() {
  const TKyBubble& bubble = FLookAndFeel.Bubble;
  const int bw = kit::KyScale(bubble.BorderWidth), size = bw + kit::BubbleSize();
  const int a = FMouseTimerAlpha;
  const TColor back = BlendColors(bubble.Background.Normal, bubble.Background.Hover, a);
  const TColor border = BlendColors(bubble.Borders.Normal, bubble.Borders.Hover, a);
  const TColor font = BlendColors(bubble.FontColors.Normal, bubble.FontColors.Hover, a);
  const auto backAlpha = uint8_t(std::clamp(bubble.BackgroundAlpha, 0, 255));
  const auto borderAlpha = uint8_t(std::clamp(bubble.BorderAlpha, 0, 255));
  const int value = std::max(bubble.Value, 0);
  TBitmap buffer;
  InitBitmap32(&buffer, size, size);
  {
    TGpCanvas gp(buffer);
    gp.SetAntiAlias(true);
    const float box = float(size - bw - 1);
    if (back != clNone) {
      gp.FillEllipse(float(bw - 1), float(bw - 1), box, box,
                     kit::RgbToArgb(ColorToRGB(back), backAlpha));
    }
    if (border != clNone && bw != 0) {
      gp.DrawEllipse(float(bw - 1), float(bw - 1), box, box, float(bw),
                     kit::RgbToArgb(ColorToRGB(border), borderAlpha));
    }
  }
  DrawBitmap32(Canvas(), buffer, FBubblePosX, FBubblePosY);

  TCanvas& canvas = Canvas();
  const std::wstring text = value > 9 ? L"9+" : std::to_wstring(value);
  canvas.Font = bubble.Font;
  canvas.Font.SetColor(font);
  const TBrushStyle style = canvas.Brush.Style;
  canvas.Brush.Style = bsClear;
  const int tw = canvas.TextWidth(text), th = canvas.TextHeight(text);
  const int half = kit::BubbleSize() / 2;
  TRect rect = TRect::Bounds(FBubblePosX - tw / 2 + half, FBubblePosY - th / 2 + half, tw, th);
  if (bw > 0) {
    rect = TRect::Bounds(rect.Left + bw / 2, rect.Top + bw / 2, tw + bw / 2, th + bw / 2);
  }
  canvas.DrawText(text, rect, 0);
  canvas.Brush.Style = style;
  canvas.Font = Font();
}

#include "kit/KyHeader.h"

#include "kit/KyColors.h"
#include "kit/KyCommon.h"
#include "kit/model/HeaderAnimation.h"
#include "kit/model/PanelFade.h"
#include "ui/GdiPlus.h"

TKyCustomHeader::TKyCustomHeader(TWinControl* parent) : TKyControl(parent) {
  SetDoubleBuffered(true);
  Font().SetName(DefaultFontName);
  Font().SetCellHeight(16);
  Font().SetColor(DefaultFontColor);
  Font().SetQuality(fqClearType);
  FFocusAnimationTimer.SetInterval(10);
  FFocusAnimationTimer.OnTimer = [this] { FocusAnimationTick(); };
  FClickAnimationTimer.SetInterval(10);
  FClickAnimationTimer.OnTimer = [this] { ClickAnimationTick(); };
  FHook = std::make_unique<TWindowProcHook>(*this,
                                            [this](TMessage& message, const TWndMethod& previous) {
                                              previous(message);
                                              HandleMessage(message);
                                            });
}

TKyCustomHeader::~TKyCustomHeader() {
  FFocusAnimationTimer.SetEnabled(false);
  FClickAnimationTimer.SetEnabled(false);
  FHook.reset();
}

void TKyCustomHeader::SetExpanded(bool expanded) {
  if (expanded == FExpanded) return;
  FExpanded = expanded;
  if (expanded) {
    if (OnExpand) OnExpand();
  } else {
    if (OnCollapse) OnCollapse();
  }
  if (FChild) {
    if (expanded) {
      FChild->SetHeight(FOldHeight);
    } else {
      FOldHeight = FChild->Height();
      FChild->SetHeight(0);
    }
  }
  Invalidate();
}

void TKyCustomHeader::HandleMessage(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      FPressed = true;
      if (FBehavior.Animate) {
        FPressedPos = {static_cast<short>(LOWORD(message.LParam)),
                       static_cast<short>(HIWORD(message.LParam))};
        FClickRadius = 1;
        FClickAnimationTimer.SetEnabled(true);
      } else {
        Invalidate();
      }
      break;
    case WM_LBUTTONUP:
      FPressed = false;
      if (FBehavior.Expandable && HandleAllocated()) {
        POINT cursor;
        RECT window;
        GetCursorPos(&cursor);
        GetWindowRect(Handle(), &window);
        if (StrictlyInside(cursor.x, cursor.y, window.left, window.top, window.right - window.left,
                           window.bottom - window.top))
          SetExpanded(!FExpanded);
      }
      break;
    case WM_MOUSEMOVE:
      if (FHovered) break;  // entering happens once
      FHovered = true;
      if (FBehavior.Animate) {
        FAlpha = 0;
        FFocusAnimationTimer.SetEnabled(true);
      } else {
        FAlpha = 255;
        Invalidate();
      }
      break;
    case WM_MOUSELEAVE:
      FHovered = false;
      if (FPressed) break;
      if (FBehavior.Animate) {
        FAlpha = 255;
        FFocusAnimationTimer.SetEnabled(true);
      } else {
        FAlpha = 0;
        Invalidate();
      }
      break;
    default:
      break;
  }
}

void TKyCustomHeader::FocusAnimationTick() {
  const THeaderFadeTick tick = HeaderFadeTick(FHovered, FAlpha);
  FAlpha = tick.Alpha;
  if (tick.Finished) FFocusAnimationTimer.SetEnabled(false);
  Invalidate();
}

void TKyCustomHeader::ClickAnimationTick() {
  const THeaderRippleTick tick = HeaderRippleTick(FClickRadius);
  FClickRadius = tick.Diameter;
  if (tick.Finished) FClickAnimationTimer.SetEnabled(false);
  Invalidate();
}

int TKyCustomHeader::CaptionLeft() const {
  const TPicture& glyph = FLookAndFeel.Glyph.Glyph;
  return glyph.Assigned() ? glyph.Width() + kit::KyScale(FLookAndFeel.GlyphRightMargin + 8)
                          : kit::KyScale(8);
}

int TKyCustomHeader::CaptionRightReserve() const {
  return kit::KyScale(HeaderRightReserve(FBehavior.Expandable, FExpanded));
}

void TKyCustomHeader::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  const KyHeader::TKyLookAndFeel& look = FLookAndFeel;
  const TColor background = BlendColors(look.Background.Normal, look.Background.Hover, FAlpha);
  const TColor glyphColor = BlendColors(look.Glyph.Color, look.Glyph.Hover, FAlpha);
  const TColor textColor = BlendColors(look.FontColor.Normal, look.FontColor.Hover, FAlpha);
  FillRectColor(canvas, ClientRect(), background);
  if (FClickAnimationTimer.Enabled()) {
    TGpCanvas gp(canvas.Handle());
    gp.SetAntiAlias(true);
    const TColor active = look.Background.Active;
    const uint32_t argb = (uint32_t(HeaderRippleAlpha(FClickRadius)) << 24) |
                          ((active & 0xFF) << 16) | (active & 0xFF00) | ((active >> 16) & 0xFF);
    const float d = float(kit::KyScale(FClickRadius));
    gp.FillEllipse(FPressedPos.X - d / 2, FPressedPos.Y - d / 2, d, d, argb);
  }
  const int y = ClientHeight() / 2;
  const int textLeft = CaptionLeft();
  const TPicture& glyph = look.Glyph.Glyph;
  if (glyph.Assigned()) {
    // A recoloured copy: the glyph keeps its own colours for the next state.
    TBitmap buffer = GraphicToBitmap32(*glyph.Graphic());
    if (glyphColor != clNone) TintBitmap32(&buffer, glyphColor);
    DrawBitmap32(canvas, buffer, kit::KyScale(look.GlyphLeftMargin), y - glyph.Height() / 2);
  }
  const int reserve = CaptionRightReserve();
  if (FBehavior.Expandable) {
    if (FExpanded)
      DrawArrow(&canvas, textColor, ClientWidth() - kit::KyScale(24), y - kit::KyScale(2), adDown);
    else
      DrawArrow(&canvas, textColor, ClientWidth() - kit::KyScale(21), y - kit::KyScale(3), adRight);
  }
  canvas.Font = Font();
  canvas.Font.SetColor(textColor);
  canvas.Brush.Style = bsClear;
  std::wstring text = FCaption;
  if (look.UpperCase) CharUpperBuffW(text.data(), DWORD(text.size()));
  const int h = canvas.TextHeight(text);
  TRect r{textLeft, y - h / 2, ClientWidth() - reserve - kit::KyScale(8), y + h / 2};
  canvas.DrawText(text, r, DT_LEFT | DT_SINGLELINE | DT_WORD_ELLIPSIS);
  canvas.Unlock();
}

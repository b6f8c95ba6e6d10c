#include "kit/KyPanel.h"

#include <algorithm>

#include "kit/KyColors.h"
#include "kit/KyCommon.h"
#include "kit/UntBlur.h"
#include "ui/GdiHandles.h"

TKyCustomPanel::TKyCustomPanel(TWinControl* parent) : TKyControl(parent) {
  SetBounds(Left(), Top(), kit::KyScale(200), kit::KyScale(100));
  SetDoubleBuffered(true);
  Font().SetName(DefaultFontName);
  Font().SetHeight(17);  // 13 points at 96 dpi
  Font().SetQuality(fqClearType);
  Font().SetColor(DefaultFontColor);
  FOverlayTimer.SetInterval(10);
  FOverlayTimer.OnTimer = [this] { FadeTick(); };
  FClickHook = std::make_unique<TWindowProcHook>(
      *this, [this](TMessage& message, const TWndMethod& previous) {
        if (message.Msg == WM_LBUTTONUP && OnClick && HandleAllocated()) {
          POINT cursor;
          RECT window;
          GetCursorPos(&cursor);
          GetWindowRect(Handle(), &window);
          if (StrictlyInside(cursor.x, cursor.y, window.left, window.top,
                             window.right - window.left, window.bottom - window.top))
            OnClick();
        }
        previous(message);
      });
}

TKyCustomPanel::~TKyCustomPanel() {
  FOverlayTimer.SetEnabled(false);
  HaveFadeIn = nullptr;
  HaveFadeOut = nullptr;
  FClickHook.reset();
}

int TKyCustomPanel::AlphaBlendValue() const {
  return ClampAlphaBlendValue(unsigned(std::max(FLookAndFeel.AlphaBlendValue, 0)));
}

void TKyCustomPanel::SetCaption(const std::wstring& caption) { SetAndRepaint(FCaption, caption); }

void TKyCustomPanel::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  if (!FBehavior.OverlayAnimation) {
    TKyControl::SetVisible(visible);
    FAlpha = AlphaBlendValue();
    Invalidate();
    return;
  }
  if (visible) {
    FFadeMode = fdIn;
    FAlpha = 0;
    TKyControl::SetVisible(true);
    if (FLookAndFeel.AlphaBlendBlurred) {
      // What the panel's area shows now, before the panel paints over it.
      FBlurredScene = TBitmap();
      if (Parent() && Parent()->HandleAllocated()) {
        FBlurredScene = TBitmap(std::max(1, Width()), std::max(1, Height()), pf24bit);
        const TWindowDc parentDc(Parent()->Handle());
        BitBlt(FBlurredScene.Dc(), 0, 0, Width(), Height(), parentDc.Get(), Left(), Top(), SRCCOPY);
        BlurBitmap(FBlurredScene, 5);
      }
    }
  } else {
    FFadeMode = fdOut;
    FAlpha = AlphaBlendValue();
  }
  FOverlayTimer.SetEnabled(true);
}

void TKyCustomPanel::FadeTick() {
  const TPanelFadeTick tick = PanelFadeTick(FFadeMode, FAlpha, AlphaBlendValue());
  FAlpha = tick.Alpha;
  if (tick.Finished) {
    FOverlayTimer.SetEnabled(false);
    if (FFadeMode == fdIn) {
      if (HaveFadeIn) HaveFadeIn();
    } else if (FFadeMode == fdOut) {
      TKyControl::SetVisible(false);
      if (HaveFadeOut) HaveFadeOut();
    }
  }
  Invalidate();
}

void TKyCustomPanel::PaintBackground(const TRect& area, int leftBorder, int topBorder) {
  TCanvas& canvas = Canvas();
  const bool fading = FFadeMode == fdIn || FFadeMode == fdOut;
  const int opacity = fading ? FAlpha : AlphaBlendValue();
  if (!FLookAndFeel.Transparent && !FLookAndFeel.AlphaBlend) {
    FillRectColor(canvas, area, FLookAndFeel.BackgroundColor);
    return;
  }
  DrawParentBackground(this, canvas.Handle(), false, leftBorder, topBorder);
  if (FLookAndFeel.Transparent) return;
  if (!FBehavior.OverlayAnimation) {
    if (FLookAndFeel.AlphaBlendBlurred) {
      std::unique_ptr<TBitmap> scene;
      CopyCanvasRect(canvas, area, scene);
      if (scene) {
        BlurBitmap(*scene, 5);
        scene->DrawTo(canvas.Handle(), TRect::Bounds(0, 0, scene->Width(), scene->Height()));
      }
    }
    FillRectOpacity32(canvas, area, FLookAndFeel.BackgroundColor, uint8_t(opacity));
  } else if (FLookAndFeel.AlphaBlendBlurred) {
    TBitmap scene = FBlurredScene;
    if (scene.Width() > 0 && scene.Height() > 0) {
      FillRectOpacity32(scene.Canvas(), TRect::Bounds(0, 0, scene.Width(), scene.Height()),
                        FLookAndFeel.BackgroundColor, uint8_t(opacity));
      scene.DrawTo(canvas.Handle(), TRect::Bounds(0, 0, scene.Width(), scene.Height()));
    }
  } else {
    FillRectOpacity32(canvas, area, FLookAndFeel.BackgroundColor, uint8_t(opacity));
  }
}

void TKyCustomPanel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  const KyPanel::TKyPanelEx& advanced = FLookAndFeel.Advanced;
  TColor leftColor, topColor, rightColor, bottomColor;
  if (FLookAndFeel.Mode == pmNormal) {
    FLeftBorderW = FTopBorderW = FRightBorderW = FBottomBorderW =
        kit::KyScale(FLookAndFeel.BorderWidth);
    leftColor = topColor = rightColor = bottomColor = FLookAndFeel.BorderColor;
  } else {
    FLeftBorderW = kit::KyScale(advanced.BorderLeft.Width);
    FTopBorderW = kit::KyScale(advanced.BorderTop.Width);
    FRightBorderW = kit::KyScale(advanced.BorderRight.Width);
    FBottomBorderW = kit::KyScale(advanced.BorderBottom.Width);
    leftColor = advanced.BorderLeft.Color;
    topColor = advanced.BorderTop.Color;
    rightColor = advanced.BorderRight.Color;
    bottomColor = advanced.BorderBottom.Color;
  }
  const int w = Width();
  const int h = Height();
  FClientRect = TRect{0, 0, w - FRightBorderW, h - FBottomBorderW};
  PaintBackground(FClientRect, FLeftBorderW, FTopBorderW);

  if (FLeftBorderW > 0) FillRectColor(canvas, TRect{0, 0, FLeftBorderW, h}, leftColor);
  if (FRightBorderW > 0) FillRectColor(canvas, TRect{w - FRightBorderW, 0, w, h}, rightColor);
  if (FTopBorderW > 0) FillRectColor(canvas, TRect{0, 0, w, FTopBorderW}, topColor);
  if (FBottomBorderW > 0) FillRectColor(canvas, TRect{0, h - FBottomBorderW, w, h}, bottomColor);

  if (!FCaption.empty()) {
    std::wstring text = FCaption;
    if (FLookAndFeel.UpperCase) CharUpperBuffW(text.data(), DWORD(text.size()));
    canvas.Font = Font();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FLookAndFeel.BackgroundColor;
    const int th = canvas.TextHeight(text);
    TRect band{0, h / 2 - th / 2, w, h / 2 + th / 2};
    canvas.DrawText(text, band, DT_CENTER | DT_WORD_ELLIPSIS);
  }
  canvas.Unlock();
}

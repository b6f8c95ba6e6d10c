#include "kit/KyGauge.h"

#include "kit/KyCommon.h"
#include "kit/model/GaugeArithmetic.h"
#include "ui/GdiPlus.h"

TKyCustomGauge::TKyCustomGauge(TWinControl* parent) : TKyControl(parent) {
  SetBounds(Left(), Top(), kit::KyScale(128), kit::KyScale(128));
  SetDoubleBuffered(true);
  Font().SetName(L"Open Sans");
  Font().SetHeight(29);  // 22 points at 96 dpi
  Font().SetQuality(fqAntialiased);
  Font().SetColor(FLookAndFeel.TextColor);
  FUpdateTimer.SetInterval(1);
  FUpdateTimer.OnTimer = [this] {
    if (FOldPosition != FPosition) FOldPosition = FPosition;
    Invalidate();
  };
  FMarqueeTimer.SetInterval(100);
  FMarqueeTimer.OnTimer = [this] { MarqueeTick(); };
}

TKyCustomGauge::~TKyCustomGauge() {
  FUpdateTimer.SetEnabled(false);
  FMarqueeTimer.SetEnabled(false);
}

void TKyCustomGauge::SetLookAndFeel(const KyGaugeClasses::TKyLookAndFeel& look) {
  if (SetAndRepaint(FLookAndFeel, look)) Font().SetColor(look.TextColor);
}

void TKyCustomGauge::Reset() {
  FPosition = 0;
  FOldPosition = 0;
  FText = L"0";
}

void TKyCustomGauge::SetPosition(int64_t position) {
  if (position == FPosition) return;
  FPosition = ClampGaugePosition(position, FMax);
  Invalidate();
}

void TKyCustomGauge::SetMax(int64_t max) {
  if (max == FMax) return;
  FMax = max;
  FPosition = ClampGaugePosition(FPosition, FMax);
  Invalidate();
}

void TKyCustomGauge::SetGaugeMode(TKyGaugeMode mode) {
  if (mode == FGaugeMode) return;
  if (FGaugeMode == gmMarquee) FMarqueeTimer.SetEnabled(false);
  if (mode == gmMarquee) FMarqueeTimer.SetEnabled(true);
  FGaugeMode = mode;
  Invalidate();
}

void TKyCustomGauge::SetStatusIndex(int index) {
  FStatusIndex = ClampStatusIndex(index, FStatus.Count());
  Invalidate();
}

void TKyCustomGauge::SetGaugeColor(TColor color) { SetAndRepaint(FColor, color); }

void TKyCustomGauge::MarqueeTick() {
  FMarqueeStep = NextMarqueeStep(FMarqueeStep);
  Invalidate();
}

void TKyCustomGauge::DrawStatusPicture(KyGaugeClasses::TKyGaugeStatusItem& item) {
  TPicture& picture = item.Image();
  if (!picture.Assigned()) return;
  TBitmap buffer;
  InitBitmap32(&buffer, picture.Width(), picture.Height());
  picture.Graphic()->Draw(buffer.Canvas(), TRect::Bounds(0, 0, picture.Width(), picture.Height()));
  if (item.Color() != clNone && item.FillImage()) TintBitmap32(&buffer, item.Color());
  const int x = Width() / 2 - buffer.Width() / 2;
  const int y = Height() / 2 - buffer.Height() / 2;
  buffer.DrawTo(Canvas().Handle(), TRect::Bounds(x, y, buffer.Width(), buffer.Height()));
}

void TKyCustomGauge::Paint() {
  const int inset = kit::KyScale(5);
  FSceneX = inset;
  FSceneY = inset;
  FSceneW = Width() - 2 * inset;
  FSceneH = Height() - 2 * inset;
  const bool validStatus = FStatusIndex >= 0 && FStatusIndex < FStatus.Count();
  TCanvas& canvas = Canvas();
  canvas.Lock();
  FillRectColor(canvas, ClientRect(), FColor);
  {
    TGpCanvas gp(canvas.Handle());
    gp.SetAntiAlias(true);
    const float x = float(FSceneX), y = float(FSceneY), w = float(FSceneW), h = float(FSceneH);
    gp.FillPie(x, y, w, h, 90, 360, ColorToGPColor(FLookAndFeel.EmptyColor));
    switch (FGaugeMode) {
      case gmProgress: {
        const int percent = GaugePercent(FPosition, FMax);
        FText = std::to_wstring(percent);
        const int sweep = GaugeSweep(percent);
        if (sweep > 0)
          gp.FillPie(x, y, w, h, 90, float(sweep), ColorToGPColor(FLookAndFeel.ProgressColor));
        break;
      }
      case gmStatus: {
        const TColor ring =
            validStatus ? FStatus[FStatusIndex].Color() : FLookAndFeel.ProgressColor;
        gp.FillPie(x, y, w, h, 90, 360, ColorToGPColor(ring));
        break;
      }
      case gmMarquee:
        if (FMarqueeStep > 0) {
          const float start = float(MarqueeStartAngle(FMarqueeStep));
          gp.FillPie(x, y, w, h, start, 30, ColorToGPColor(FLookAndFeel.Marquee.BackgroundColor));
          gp.DrawPie(x, y, w, h, start, 30, float(kit::KyScale(1)),
                     ColorToGPColor(FLookAndFeel.Marquee.BorderColor));
        }
        break;
    }
    const float ring = float(kit::KyScale(GaugeRingWidth(FLookAndFeel.Width)));
    gp.FillPie(x + ring, y + ring, w - 2 * ring, h - 2 * ring, 360, 360,
               ColorToGPColor(FLookAndFeel.BackgroundColor));
  }
  if (FGaugeMode == gmProgress) {
    canvas.Font = Font();
    canvas.Brush.Style = bsClear;
    const int th = canvas.TextHeight(FText);
    TRect r{0, Height() / 2 - th / 2, Width(), Height() / 2 + th / 2};
    canvas.DrawText(FText, r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
  } else if (validStatus) {
    DrawStatusPicture(FStatus[FStatusIndex]);
  }
  canvas.Unlock();
}

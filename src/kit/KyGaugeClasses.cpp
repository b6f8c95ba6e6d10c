#include "kit/KyGaugeClasses.h"

#include "kit/KyGauge.h"
#include "kit/model/GaugeArithmetic.h"

namespace KyGaugeClasses {

void TKySMarquee::SetBackgroundColor(TColor color) {
  if (StoreChanged(FBackgroundColor, color)) FParent.Invalidate();
}

void TKySMarquee::SetBorderColor(TColor color) {
  if (StoreChanged(FBorderColor, color)) FParent.Invalidate();
}

void TKyLookAndFeel::SetWidth(int width) {
  FWidth = GaugeRingWidth(width);
  FOwner.Invalidate();
}

void TKyLookAndFeel::SetTextColor(TColor color) {
  FTextColor = color;
  FOwner.Font().SetColor(color);
  FOwner.Invalidate();
}

void TKyLookAndFeel::SetEmptyColor(TColor color) {
  if (StoreChanged(FEmptyColor, color)) FOwner.Invalidate();
}

void TKyLookAndFeel::SetProgressColor(TColor color) {
  if (StoreChanged(FProgressColor, color)) FOwner.Invalidate();
}

void TKyLookAndFeel::SetBackgroundColor(TColor color) {
  if (StoreChanged(FBackgroundColor, color)) FOwner.Invalidate();
}

TKyGaugeStatusItem& TKyGaugeStatusCollection::Add() {
  FItems.push_back(std::make_unique<TKyGaugeStatusItem>(Count()));
  return *FItems.back();
}

}  // namespace KyGaugeClasses

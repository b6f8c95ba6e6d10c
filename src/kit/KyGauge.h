// The kit's circular progress indicator: a progress ring filling clockwise from the bottom with
// the percentage in its centre, a status ring with a picture, or a marquee segment circling.
#pragma once

#include <cstdint>
#include <string>

#include "kit/KyControl.h"
#include "kit/KyGaugeClasses.h"
#include "ui/Timer.h"

enum TKyGaugeMode { gmProgress, gmStatus, gmMarquee };

class TKyCustomGauge : public TKyControl {
 public:
  explicit TKyCustomGauge(TWinControl* parent = nullptr);
  ~TKyCustomGauge() override;

  // Position and old position 0, text "0"; no repaint.
  void Reset();
  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t position);
  int64_t Max() const { return FMax; }
  void SetMax(int64_t max);
  TKyGaugeMode GaugeMode() const { return FGaugeMode; }
  void SetGaugeMode(TKyGaugeMode mode);
  int StatusIndex() const { return FStatusIndex; }
  void SetStatusIndex(int index);
  KyGaugeClasses::TKyGaugeStatusCollection& Status() { return FStatus; }
  const KyGaugeClasses::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  // The text colour is the font's colour too.
  void SetLookAndFeel(const KyGaugeClasses::TKyLookAndFeel& look);
  TColor GaugeColor() const { return FColor; }
  void SetGaugeColor(TColor color);
  bool Monitor() const { return FUpdateTimer.Enabled(); }
  void SetMonitor(bool on) { FUpdateTimer.SetEnabled(on); }

  const std::wstring& Text() const { return FText; }
  int MarqueeStep() const { return FMarqueeStep; }
  bool MarqueeRunning() const { return FMarqueeTimer.Enabled(); }
  // One tick of the marquee timer (tests drive it directly).
  void MarqueeTick();

 protected:
  void Paint() override;

 private:
  void DrawStatusPicture(KyGaugeClasses::TKyGaugeStatusItem& item);

  int64_t FOldPosition = 0;
  int64_t FPosition = 0;
  int64_t FMax = 100;
  KyGaugeClasses::TKyLookAndFeel FLookAndFeel;
  TTimer FUpdateTimer;
  std::wstring FText = L"0";
  TKyGaugeMode FGaugeMode = gmProgress;
  int FSceneX = 0;
  int FSceneY = 0;
  int FSceneW = 0;
  int FSceneH = 0;
  KyGaugeClasses::TKyGaugeStatusCollection FStatus;
  int FStatusIndex = -1;
  int FMarqueeStep = 0;
  TTimer FMarqueeTimer;
  TColor FColor = clWhite;
};

class TKyGauge : public TKyCustomGauge {
 public:
  using TKyCustomGauge::TKyCustomGauge;
};

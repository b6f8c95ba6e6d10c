// A container that paints a background colour and a texture tiled over it; the tiling offset
// lets its pattern continue one drawn above or beside it.
#pragma once

#include "kit/KyControl.h"
#include "kit/KyPanel2Classes.h"

class TKyCustomPanel2 : public TKyControl {
 public:
  explicit TKyCustomPanel2(TWinControl* parent = nullptr);

  const KyPanel2Classes::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(const KyPanel2Classes::TKyLookAndFeel& look) {
    SetAndRepaint(FLookAndFeel, look);
  }

 protected:
  void Paint() override;

 private:
  KyPanel2Classes::TKyLookAndFeel FLookAndFeel;
};

class TKyPanel2 : public TKyCustomPanel2 {
 public:
  using TKyCustomPanel2::TKyCustomPanel2;
};

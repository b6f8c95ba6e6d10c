// The base of every drawn kit control: a windowed control with its own canvas and Paint.
#pragma once

#include "ui/WinControl.h"

// Takes a new value for a setting; true when it differs from the old one, so that the setter
// repaints only then.
template <typename T, typename U>
bool StoreChanged(T& field, const U& value) {
  if (field == value) return false;
  field = value;
  return true;
}

class TKyControl : public TCustomControl {
 public:
  explicit TKyControl(TWinControl* parent = nullptr);
  ~TKyControl() override;

 protected:
  // How a kit control takes a new value of anything it shows, a whole look-and-feel group
  // included: stored, and repainted only when it differs.
  template <typename T, typename U>
  bool SetAndRepaint(T& field, const U& value) {
    if (!StoreChanged(field, value)) return false;
    Invalidate();
    return true;
  }
};

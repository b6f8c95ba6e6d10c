// The base of the button's and the caption bar's property groups: a group knows the group that
// made it (its owner) and the control that shows it (its parent), and a setter that changes what
// is shown asks the parent to repaint.
#pragma once

#include <memory>
#include <stdexcept>

#include "ui/model/UiTypes.h"

class TControl;

class TKyPersistent {
 public:
  TKyPersistent(TKyPersistent* owner, TControl* parent) : FOwner(owner), FParentControl(parent) {}
  TKyPersistent(const TKyPersistent&) = delete;
  TKyPersistent& operator=(const TKyPersistent&) = delete;
  virtual ~TKyPersistent() = default;

  TKyPersistent* Owner() const { return FOwner; }
  TControl* ParentControl() const { return FParentControl; }
  // Copies another group's settings; a source of another kind is refused.
  virtual void Assign(const TKyPersistent& source);

 protected:
  // Asks the parent control to repaint.
  void Changed() const;
  // Stores a changed value and repaints; nothing when it is unchanged.
  template <typename T>
  void SetAndRepaint(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Changed();
  }

 private:
  TKyPersistent* FOwner;
  TControl* FParentControl;
};

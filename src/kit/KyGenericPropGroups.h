// Property groups shared by kit units, and the base every kit property group derives from: a
// group knows the group that made it (its owner) and the control that shows it (its parent),
// and a setter that changes what is shown asks the parent to repaint.
#pragma once

#include <memory>
#include <stdexcept>

#include "ui/PngImage.h"
#include "ui/model/UiTypes.h"

class TControl;
class TKyControl;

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

// A colour triple; changes do not repaint (the owning control repaints on its own events).
class TKyActionColors : public TKyPersistent {
 public:
  TKyActionColors(TKyPersistent* owner, TKyControl* ownerControl);

  TColor Normal() const { return FNormal; }
  void SetNormal(TColor value) { FNormal = value; }
  TColor Hover() const { return FHover; }
  void SetHover(TColor value) { FHover = value; }
  TColor Active() const { return FActive; }
  void SetActive(TColor value) { FActive = value; }
  TKyControl* OwnerControl() const { return FOwnerControl; }

 private:
  TKyControl* FOwnerControl = nullptr;
  TColor FNormal;
  TColor FHover;
  TColor FActive;
};

// A PNG glyph with the colours it is tinted with in each state.
class TKyGlyphItem : public TKyPersistent {
 public:
  TKyGlyphItem(TKyPersistent* owner, TKyControl* ownerControl);
  ~TKyGlyphItem() override;

  const TPngImage& Glyph() const { return *FGlyph; }
  // Copies the image's content into the owned image.
  void SetGlyph(const TPngImage& value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TColor Hover() const { return FHover; }
  void SetHover(TColor value) { FHover = value; }
  TColor Active() const { return FActive; }
  void SetActive(TColor value) { FActive = value; }
  TColor Disabled() const { return FDisabled; }
  void SetDisabled(TColor value) { FDisabled = value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value) { FVisible = value; }
  TKyControl* OwnerControl() const { return FOwnerControl; }

  // From another glyph item: the image content and the four colours, not Visible.
  void Assign(const TKyPersistent& source) override;

 private:
  TKyControl* FOwnerControl;
  std::unique_ptr<TPngImage> FGlyph;
  TColor FColor = clRed;
  TColor FHover = clBlue;
  TColor FActive = clGreen;
  TColor FDisabled = clBlack;
  bool FVisible = false;
};

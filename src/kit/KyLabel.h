// A one-line label with normal and hover fonts, upper case, ellipsis, automatic width, a
// disabled colour and a hue mode that sweeps the text colour round the colour wheel. It takes
// the size of its text when the text or the font changes.
#pragma once

#include <memory>
#include <string>

#include "kit/KyControl.h"
#include "kit/KyLabelClasses.h"
#include "kit/KyLabelWnd.h"
#include "ui/StdControls.h"
#include "ui/Timer.h"

class TKyCustomLabel : public TKyControl {
 public:
  explicit TKyCustomLabel(TWinControl* parent = nullptr);
  ~TKyCustomLabel() override;

  const KyLabelClasses::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  void SetLookAndFeel(const KyLabelClasses::TKyLookAndFeel& look);
  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& caption);
  TColor LabelColor() const { return FColor; }
  void SetLabelColor(TColor color);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool on);
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition position);
  bool LabelEnabled() const { return FEnabled; }
  void SetLabelEnabled(bool enabled);
  bool Hue() const { return FHue.Enabled(); }
  void SetHue(bool on);
  TColor HueColor() const { return FHueColor; }
  bool Hovered() const { return FHovered; }
  // The label's height at any width: one line of its text in the font it shows.
  int HeightFor(int width) const;

  void OnMouseEnter();
  void OnMouseLeave();
  // One tick of the hue timer (tests drive it directly).
  void HueTick();

 protected:
  void Paint() override;

 private:
  const TFont& ShownFont() const;
  std::wstring ShownText() const;
  SIZE TextExtent() const;
  // Sizes the label to its text (the width only with AutoSize) whenever the text or its font
  // changes, so that whoever lays it out reads its size without painting it.
  void AdjustSize();

  KyLabelClasses::TKyLookAndFeel FLookAndFeel;
  std::wstring FCaption = L"Corvane Label";
  bool FTransparent = true;
  TColor FColor = clWhite;
  bool FHovered = false;
  bool FEnabled = true;
  int FHueValue = 0;
  TTimer FHue;
  TColor FHueColor = RgbHex(0xFF0000);
  bool FHueUp = true;
  TEllipsisPosition FEllipsisPosition = epNone;
  std::unique_ptr<TKyLabelWnd> FLabelWnd;
};

class TKyLabel : public TKyCustomLabel {
 public:
  using TKyCustomLabel::TKyCustomLabel;
};

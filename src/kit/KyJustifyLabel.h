// A multi-line label that wraps its text to its width, stretches the spaces of every wrapped
// line so that it ends flush at the right edge. Its height is its container's to set: HeightFor
// tells the height the text takes at a width.
#pragma once

#include <string>
#include <vector>

#include "kit/model/JustifyLines.h"
#include "ui/StdControls.h"

class TKyCustomJustifyLabel : public TLabel {
 public:
  explicit TKyCustomJustifyLabel(TWinControl* parent = nullptr);

  const std::vector<std::wstring>& Strings() const { return FStrings; }
  // When not empty, the lines are shown instead of the caption.
  void SetStrings(const std::vector<std::wstring>& lines);
  void SetBounds(int left, int top, int width, int height) override;
  // The height of the text wrapped to the width, in the label's font.
  int HeightFor(int width);
  // The height of one line in the label's font.
  int LineHeight();

 protected:
  void Paint() override;

 private:
  void DrawJustifiedLine(HDC dc, const TRect& r, const TKyLine& line, UINT options);
  std::wstring Text() const { return JustifiedText(FStrings, Caption()); }

  std::vector<std::wstring> FStrings;
};

class TKyJustifyLabel : public TKyCustomJustifyLabel {
 public:
  using TKyCustomJustifyLabel::TKyCustomJustifyLabel;
};

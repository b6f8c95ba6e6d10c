// The gauge's look (ring width and colours, the marquee's colours) and its status entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Picture.h"
#include "ui/model/UiTypes.h"

namespace KyGaugeClasses {

class TKySMarquee {
 public:
  bool operator==(const TKySMarquee&) const = default;

  TColor BackgroundColor = RgbHex(0x02A5D6);
  TColor BorderColor = RgbHex(0x0183B4);
};

class TKyLookAndFeel {
 public:
  bool operator==(const TKyLookAndFeel&) const = default;

  int Width = 4;                        // the ring; 0 or less paints as 5
  TColor TextColor = RgbHex(0xC8C8C8);  // also the colour of the gauge's font
  TColor EmptyColor = RgbHex(0xFAFAFA);
  TColor ProgressColor = RgbHex(0x0096C9);
  TColor BackgroundColor = RgbHex(0xFFFFFF);
  TKySMarquee Marquee{};
};

class TKyGaugeStatusItem {
 public:
  explicit TKyGaugeStatusItem(int index) : FName(L"Status Item " + std::to_wstring(index)) {}

  TPicture& Image() { return FImage; }
  // Copies the picture.
  void SetImage(const TPicture& picture) { FImage.Assign(picture); }
  const std::wstring& Name() const { return FName; }
  void SetName(const std::wstring& name) { FName = name; }
  TColor Color() const { return FColor; }
  // Stored; shows at the next paint.
  void SetColor(TColor color) { FColor = color; }
  bool FillImage() const { return FFillImage; }
  void SetFillImage(bool on) { FFillImage = on; }

 private:
  std::wstring FName;
  TPicture FImage;
  TColor FColor = clNone;
  bool FFillImage = true;
};

class TKyGaugeStatusCollection {
 public:
  TKyGaugeStatusItem& Add();
  int Count() const { return static_cast<int>(FItems.size()); }
  TKyGaugeStatusItem& operator[](int index) { return *FItems[size_t(index)]; }

 private:
  std::vector<std::unique_ptr<TKyGaugeStatusItem>> FItems;
};

}  // namespace KyGaugeClasses

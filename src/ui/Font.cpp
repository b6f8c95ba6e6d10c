#include "ui/Font.h"

#include "ui/model/DpiScale.h"

TFont::TFont() = default;

TFont::TFont(const TFont& other)
    : FName(other.FName),
      FHeight(other.FHeight),
      FCell(other.FCell),
      FColor(other.FColor),
      FStyle(other.FStyle),
      FQuality(other.FQuality) {}

TFont& TFont::operator=(const TFont& other) {
  if (this == &other) return *this;
  FName = other.FName;
  FHeight = other.FHeight;
  FCell = other.FCell;
  FColor = other.FColor;
  FStyle = other.FStyle;
  FQuality = other.FQuality;
  Changed();
  return *this;
}

bool TFont::operator==(const TFont& other) const {
  return FName == other.FName && FHeight == other.FHeight && FCell == other.FCell &&
         FColor == other.FColor && FStyle == other.FStyle && FQuality == other.FQuality;
}

void TFont::SetName(const std::wstring& name) {
  if (name == FName) return;
  FName = name;
  Changed();
}

void TFont::SetHeight(int pixels) {
  if (pixels == FHeight && !FCell) return;
  FHeight = pixels;
  FCell = false;
  Changed();
}

void TFont::SetCellHeight(int pixels) {
  if (pixels == FHeight && FCell) return;
  FHeight = pixels;
  FCell = true;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == FColor) return;
  FColor = color;
  // The colour is not part of the GDI font.
  if (OnChange) OnChange();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == FStyle) return;
  FStyle = style;
  Changed();
}

void TFont::SetQuality(TFontQuality quality) {
  if (quality == FQuality) return;
  FQuality = quality;
  Changed();
}

void TFont::Changed() {
  FHandle.Reset();
  if (OnChange) OnChange();
}

HFONT TFont::Handle() const {
  const TDpiScale scale = ProgramScale();
  if (!FHandle || FHandleDpi != scale.Dpi()) {
    FHandleDpi = scale.Dpi();
    LOGFONTW logFont{};
    // GDI takes a positive height as the cell, a negative one as the character.
    const int height = scale.FontHeight(FHeight);
    logFont.lfHeight = FCell ? height : -height;
    logFont.lfWeight = (FStyle & fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.lfItalic = (FStyle & fsItalic) ? TRUE : FALSE;
    logFont.lfUnderline = (FStyle & fsUnderline) ? TRUE : FALSE;
    logFont.lfStrikeOut = (FStyle & fsStrikeOut) ? TRUE : FALSE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    static constexpr BYTE qualities[] = {DEFAULT_QUALITY, ANTIALIASED_QUALITY, CLEARTYPE_QUALITY,
                                         NONANTIALIASED_QUALITY};
    logFont.lfQuality = qualities[FQuality];
    FName.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    FHandle.Reset(CreateFontIndirectW(&logFont));
  }
  return FHandle.Get();
}

int ScreenTextWidth(const TFont& font, const std::wstring& text) {
  const TWindowDc screen(nullptr);
  const TSelectObject selected(screen.Get(), font.Handle());
  SIZE size{};
  GetTextExtentPoint32W(screen.Get(), text.c_str(), int(text.size()), &size);
  return int(size.cx);
}

void FitFontHeight(TFont& font, const std::wstring& text, int room, int smallest) {
  while (font.Height() > smallest && ScreenTextWidth(font, text) > room)
    font.SetHeight(font.Height() - 1);
}

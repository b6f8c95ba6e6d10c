// A font by face name and pixel height at 96 dpi, with ClearType quality by default. The GDI font
// is made at the program's scale when first asked for, and again after any change of the font or
// of the scale.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/GdiHandles.h"
#include "ui/model/UiTypes.h"

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;
enum TFontQuality { fqDefault, fqAntialiased, fqClearType, fqNonAntialiased };

class TFont {
 public:
  TFont();
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);

  const std::wstring& Name() const { return FName; }
  void SetName(const std::wstring& name);
  // Character height in pixels at 96 dpi (the cell minus internal leading), as a positive number;
  // the cell's height instead after SetCellHeight.
  int Height() const { return FHeight; }
  void SetHeight(int pixels);
  // The height of the whole cell, internal leading included.
  void SetCellHeight(int pixels);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality quality);

  HFONT Handle() const;
  // Same face, height (of the same kind), colour, style and quality.
  bool operator==(const TFont& other) const;
  // Called after every change (a control repaints).
  std::function<void()> OnChange;

 private:
  void Changed();

  std::wstring FName = L"Tahoma";
  int FHeight = 11;
  bool FCell = false;
  TColor FColor = clBlack;
  TFontStyles FStyle = 0;
  TFontQuality FQuality = fqClearType;
  mutable TFontHandle FHandle;
  mutable int FHandleDpi = 0;
};

// The width of a line of text in the font, measured on the screen: what a control needs to show
// it before the control has a window of its own.
int ScreenTextWidth(const TFont& font, const std::wstring& text);
// Lowers the font's height a pixel at a time, down to smallest, until the line fits the room: a
// control of fixed width that keeps its text on one line (a longer translation) takes a smaller
// font step rather than cut it.
void FitFontHeight(TFont& font, const std::wstring& text, int room, int smallest);

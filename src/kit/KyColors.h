// The kit's default palette: constants that kit classes read when they are made, as defaults.
#pragma once

#include <string>

#include "ui/model/UiTypes.h"

inline const std::wstring DefaultFontName = L"Open Sans";
inline constexpr TColor DefaultFontColor = RgbHex(0x333333);
inline constexpr TColor PanelBackgroundColor = RgbHex(0xFAFAFA);
inline constexpr TColor PanelBorderColor = RgbHex(0xF7F8F8);
inline constexpr TColor HeaderNormalColor = RgbHex(0xFFFFFF);
inline constexpr TColor HeaderHoverColor = RgbHex(0xF8F8F8);
inline constexpr TColor HeaderActiveColor = RgbHex(0xEAEAEA);
inline constexpr TColor GlyphNormalColor = RgbHex(0x333333);
inline constexpr TColor GlyphHoverColor = RgbHex(0x00A4DD);
inline constexpr TColor GlyphActiveColor = RgbHex(0x00A4DD);

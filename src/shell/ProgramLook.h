// The program's look as named data: its colours, the faces of its fonts, the two palettes of the
// probe states, and the looks that several of its windows share (the grey bar button, the round
// badge, the rounded card), each written once.
#pragma once

#include "kit/KyButton2.h"
#include "kit/KyPanel2.h"
#include "kit/KyRoundedPanel.h"
#include "shell/Pictures.h"
#include "shell/model/BarButtons.h"
#include "ui/Font.h"
#include "ui/model/UiTypes.h"

namespace Look {

// The brand blue of the caption bar, the rating bar, the legend's bar and the busy dialog's bar,
// with its darker steps (hover and pressed; the caption buttons and the menu button).
inline constexpr TColor BrandBlue = RgbHex(0x055D8D);
inline constexpr TColor BrandBlueHover = RgbHex(0x04527B);
inline constexpr TColor BrandBluePressed = RgbHex(0x033F5F);
inline constexpr TColor BrandBlueDeep = RgbHex(0x044A71);
inline constexpr TColor BrandBlueDeepest = RgbHex(0x033C5A);
// The bright blue of the menu button's edge and the busy gauge, and its hover step.
inline constexpr TColor AccentBlue = RgbHex(0x0183B4);
inline constexpr TColor AccentBlueHover = RgbHex(0x01729C);
// The menu glyph under the mouse.
inline constexpr TColor SkyBlue = RgbHex(0x02A5D6);
// The menu button's face, darker than the caption bar's texture.
inline constexpr TColor MenuButtonFace = RgbHex(0x080B0E);
// The caption bar's close button under the mouse and pressed.
inline constexpr TColor CloseRed = RgbHex(0xE81123);
inline constexpr TColor CloseRedPressed = RgbHex(0xC81123);
// The main window's shadow ring and the shade laid over it while it is busy.
inline constexpr TColor ShadowRing = RgbHex(0x384D6A);
inline constexpr TColor BusyShade = RgbHex(0x111921);

// Text: the dark text of the busy shade, the grey of the views and the buttons, the darker grey
// of the tree and the check box, the light grey of the tree's header.
inline constexpr TColor TextDark = RgbHex(0x333333);
inline constexpr TColor TextGrey = RgbHex(0x626566);
inline constexpr TColor TextTree = RgbHex(0x3C3C3C);
inline constexpr TColor TextLight = RgbHex(0x979797);
inline constexpr TColor TextDisabled = RgbHex(0xA0A0A0);

// The faces of buttons and panels at rest, under the mouse and pressed (also the grey wave),
// and the thin lines that edge them.
inline constexpr TColor Face = RgbHex(0xFAFAFA);
inline constexpr TColor FaceHover = RgbHex(0xF1F3F3);
inline constexpr TColor FacePressed = RgbHex(0xE9EBEB);
inline constexpr TColor Line = RgbHex(0xF7F8F8);
inline constexpr TColor LineHover = RgbHex(0xD3DADA);

// The round badges: the ring, the ring and face under the mouse, the wave under the mouse, and
// the tweak badge's grey glyph.
inline constexpr TColor BadgeRing = RgbHex(0xEAEAEA);
inline constexpr TColor BadgeRingHover = RgbHex(0xD7D7D7);
inline constexpr TColor BadgeWaveHover = RgbHex(0xC8CCCC);
inline constexpr TColor BadgeGlyph = RgbHex(0xBFBFBF);

// The home view's card border.
inline constexpr TColor CardBorder = RgbHex(0xEEEEEE);

// The action menu.
inline constexpr TColor MenuBorder = RgbHex(0xA7A7A7);
inline constexpr TColor MenuText = RgbHex(0x7B7B7B);
inline constexpr TColor MenuTextHover = RgbHex(0x434343);
inline constexpr TColor MenuHeaderText = RgbHex(0x6C6C6C);

// The probes tree: the selected row, the tree lines, the header's cells (edge, hover, rest).
inline constexpr TColor TreeSelection = RgbHex(0xDCEAF5);
inline constexpr TColor TreeLines = RgbHex(0xF0F0F0);
inline constexpr TColor TreeHeaderEdge = RgbHex(0xDFDFDF);
inline constexpr TColor TreeHeaderHover = RgbHex(0xF2F2F2);

// The busy dialog: its gauge and its red close badge.
inline constexpr TColor GaugeText = RgbHex(0xD2DDDF);
inline constexpr TColor GaugeEmpty = RgbHex(0xEEF2F3);
inline constexpr TColor GaugeStatus = RgbHex(0xC7C7C7);
inline constexpr TColor BusyCloseFace = RgbHex(0xDD1021);
inline constexpr TColor BusyCloseRing = RgbHex(0xB50D1A);
inline constexpr TColor BusyCloseWave = RgbHex(0x0F151C);
inline constexpr TColor BusyCloseWaveHover = RgbHex(0xA50C17);

// A state's colours as a card or a token shows them: face, border, face under the mouse, face
// pressed, and the text on it. The Windows-version view's tokens and warning card.
struct TStateLook {
  TColor Face, Border, Hover, Pressed, Text;
};
inline constexpr TStateLook Critical{RgbHex(0xF8D7DA), RgbHex(0xF5C6CB), RgbHex(0xF5C6CB),
                                     RgbHex(0xF2B5BB), RgbHex(0x721C24)};
inline constexpr TStateLook Acceptable{RgbHex(0xFFF3CD), RgbHex(0xFFEEBA), RgbHex(0xFFEEBA),
                                       RgbHex(0xFFE79D), RgbHex(0x856404)};
inline constexpr TStateLook Safe{RgbHex(0xD4EDDA), RgbHex(0xC3E6CB), RgbHex(0xC3E6CB),
                                 RgbHex(0xA7DAB3), RgbHex(0x155724)};

// The colours of the probe states, with their borders, in each colour scheme.
struct TProbePalette {
  TColor Unpatched, UnpatchedBorder, Patched, PatchedBorder, Optional, OptionalBorder;
};
inline constexpr TProbePalette NormalProbes{Critical.Face, Critical.Border, Safe.Face,
                                            Safe.Border,   Acceptable.Face, Acceptable.Border};
inline constexpr TProbePalette HighContrastProbes{RgbHex(0xFF4848), RgbHex(0xFF0D0D),
                                                  RgbHex(0x6BD700), RgbHex(0x61C100),
                                                  RgbHex(0xECEC00), RgbHex(0xD2D200)};

// The link badges of the about view: each network's colour and its wave under the mouse.
struct TNetworkLook {
  TColor Face, Wave;
};
inline constexpr TNetworkLook MessageNetwork{RgbHex(0x03A9F4), RgbHex(0x0287BF)};
inline constexpr TNetworkLook ProfessionalNetwork{RgbHex(0x007EBB), RgbHex(0x006393)};
inline constexpr TNetworkLook SocialNetwork{RgbHex(0x3B5998), RgbHex(0x2B406C)};

// The faces of the program's fonts (embedded, registered at start-up).
inline constexpr const wchar_t* Regular = L"Open Sans";
inline constexpr const wchar_t* Light = L"Open Sans Light";
inline constexpr const wchar_t* Semibold = L"Open Sans Semibold";
inline constexpr const wchar_t* Extrabold = L"Open Sans Extrabold";

// A font by face, pixel height and colour, drawn with ClearType.
struct TFontLook {
  const wchar_t* Face;
  int Height;
  TColor Color;
};
// The views' body text, the buttons' captions, the tree's text.
inline constexpr TFontLook BodyText{Semibold, 13, TextGrey};
inline constexpr TFontLook ButtonText{Regular, 13, TextGrey};
// The bars' white captions.
inline constexpr TFontLook BarCaption{Semibold, 14, clWhite};

// Gives the font the look's face, height and colour, and ClearType.
void SetFontLook(TFont& font, const TFontLook& look);

// The grey bar button of the probes view and the Windows-version view: the pale face with its
// 1-px edge that darkens under the mouse, the grey caption and glyph at 8 px from the left, the
// grey wave. APressed is the face while pressed.
void SetBarButtonLook(TKyButton2& AButton, TColor APressed);
// The bar button's present width as designed, wider when its caption needs more (BarButtons).
void FitBarButtonWidth(TKyButton2& AButton, int ADesignedWidth = BarButtons::DesignedWidth);

// The round badges of the views: badge mode, hand cursor, no borders, see-through corners, the
// pale disc with its 2-px ring and the grey wave.
void SetBadgeLook(TKyButton2& AButton);

// A button's glyph picture (at every scale), tinted with the look's fill colours or shown in its
// own (AFill).
void SetGlyph(TKyButton2& AButton, const TPictureResource& AGlyph, bool AFill);

// The backdrop of the home and about views: white under the view texture, whose pattern goes
// on from the caption bar's (41 px above).
void SetViewBackdropLook(TKyPanel2& APanel);

// The rounded card of the home and Windows-version views: opaque, 26-px corners, a 4-px border.
void SetCardLook(TKyRoundedPanel& ACard, TColor AFace, TColor ABorder);

}  // namespace Look

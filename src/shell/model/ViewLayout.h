// Where the controls of the home, Windows-version and about views go, as functions of the sizes
// the views measure. Halves are integer halves; centring is half the room minus half the size.
#pragma once

#include "ui/model/DpiScale.h"
#include "ui/model/UiTypes.h"

namespace ViewLayout {

// Half the room minus half the size: the left (or top) that centres the size in the room.
constexpr int Centred(int room, int size) { return room / 2 - size / 2; }

// Sizes the designs give the views, at 96 dpi. The sizes the layouts take are the controls' own,
// in device pixels; the gaps between them are at 96 dpi and scaled by the sizes' Scale.
inline constexpr int HomeFormWidth = 520;   // the rounded card of the home view
inline constexpr int Win10FormWidth = 520;  // the warning card of the Windows-version view
inline constexpr int LegendHeight = 104;    // the legend: its header, three squares, their texts
inline constexpr int AboutTextWidth = 450;

// The width of the text in a card of the home and Windows-version views: 16 px in from each side.
constexpr int CardTextWidth(int formWidth, TDpiScale scale = TDpiScale()) {
  return formWidth - 2 * scale.Scale(16);
}

struct THomeSizes {
  TDpiScale Scale;
  int ClientWidth = 0;  // the view's client width
  int LogoSize = 90;    // btnSMK, square
  int TweakSize = 48;   // btnTweak, square
  int FormWidth = HomeFormWidth;
  int TextHeight = 0;  // p1 at its width
  int LegendHeight = ViewLayout::LegendHeight;
  int BottomWidth = 0;  // pBottom's client
  int BottomHeight = 24;
  int RateWidth = 0;  // labelRate, sized to its text
  int RateHeight = 0;
  int StarsWidth = 75;
  int StarsHeight = 14;
};

// Logo, Tweak and Form in the view; Text and Legend in Form; Rate and Stars in the bottom bar.
struct THomeLayout {
  TRect Logo, Tweak, Form, Text, Legend, Rate, Stars;
};

THomeLayout HomeLayout(const THomeSizes& sizes);

struct TWin10Sizes {
  TDpiScale Scale;
  int ClientWidth = 0;
  int LogoWidth = 215;  // ImgLogo
  int LogoHeight = 40;
  int FormWidth = Win10FormWidth;
  int TextHeight = 0;  // p1 at its width
  int TokenWidth = 174;
  int TokenHeight = 25;
  int LegendHeight = ViewLayout::LegendHeight;
  int HowWidth = 0;  // lHowToUpgrade, sized to its text
  int HowHeight = 0;
  int BottomWidth = 0;  // pBottom's client
  int BottomHeight = 49;
  int ContinueWidth = 148;
  int ContinueHeight = 35;
  int CheckHeight = 24;
};

// Text and HowToUpgrade in Form; Continue and Check in the bottom bar; the rest in the view.
struct TWin10Layout {
  TRect Logo, Form, Text, WinXP, WinVista, Win7, Win8, Legend, HowToUpgrade, Continue, Check;
};

TWin10Layout Win10Layout(const TWin10Sizes& sizes);

struct TAboutSizes {
  TDpiScale Scale;
  int CoreWidth = 0;  // pCore, which fills the view
  int CoreHeight = 0;
  int PortraitWidth = 90;
  int PortraitHeight = 90;
  int MakerWidth = 90;  // btnCorvane
  int MakerHeight = 90;
  int LinkWidth = 49;  // the four link badges
  int LinkHeight = 46;
  int SepHeight = 3;
  int TextWidth = AboutTextWidth;
  int TextHeight = 0;  // p1 at its width
};

// Form in pCore; Text in the scroll box's content (top 0 is the top of the text, whatever the
// scroll position); everything else in Form.
struct TAboutLayout {
  TRect Form, Sep, Box, Text, Portrait, Maker, AuthorMessage, AuthorProfessional, MakerSocial,
      MakerProfessional;
};

// The separator and the portrait are placed from each other's positions of the previous pass;
// the designed positions below are the pair that a pass leaves where it found them.
TAboutLayout AboutDesigned(const TAboutSizes& sizes);
TAboutLayout AboutLayout(const TAboutSizes& sizes, const TAboutLayout& previous);

}  // namespace ViewLayout

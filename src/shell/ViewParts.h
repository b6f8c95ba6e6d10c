// What the home, Windows-version and about views share: the colour legend of the probe states,
// pictures from the program's resources, and the look of the round link badges.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "kit/KyButton2.h"
#include "kit/KyHeader.h"
#include "shell/ProgramPictures.h"
#include "ui/StdControls.h"

// Opens a web address; the views take the shell's "open", tests a recorder.
using TLinkOpener = std::function<void(const std::wstring& address)>;
TLinkOpener ShellLinkOpener();

// A plain white panel: the "Legend" bar, then a square of each state's colours beside its text.
// The squares take the probe-state colours when the legend is made.
class TViewLegend {
 public:
  TViewLegend(TWinControl& parent, const std::array<std::wstring, 3>& texts);

  TPanel& pLegend;
  TKyHeader& hLegend;
  TShape& legendUnpatched;
  TShape& legendOptional;
  TShape& legendPatched;
  TLabel& Label1;
  TLabel& Label2;
  TLabel& Label3;
};

// The badge look the views' round buttons share: badge mode, hand cursor, no borders, see-through
// corners, the #FAFAFA disc with its 2-px ring and the grey wave.
void SetBadgeLook(TKyButton2& button);

class TKyCustomJustifyLabel;
// Paints the control off screen, so that a control that sizes itself as it paints (the
// justified label, an auto-sized kit label) has its size before the layout reads it, also
// before its window shows.
void PaintOffScreen(TControl& control);
// The height of one line of the justified label's text.
int JustifiedLineHeight(TKyCustomJustifyLabel& label);

// What the home, Windows-version and about views share: the colour legend of the probe states
// and pictures from the program's resources.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "kit/KyButton2.h"
#include "kit/KyHeader.h"
#include "shell/ProgramLook.h"
#include "shell/ProgramPictures.h"
#include "shell/model/Links.h"
#include "ui/StdControls.h"

// Opens a web address; the views take the shell's "open", tests a recorder.
using TLinkOpener = std::function<void(const std::wstring& address)>;
TLinkOpener ShellLinkOpener();

// Makes a control a link to its address (hand cursor, a click opens it through opener, read
// at the click), or, while the link has no address, plain: arrow cursor, no click.
void BindLink(TControl& control, Links::TLink link, const TLinkOpener& opener);

// A plain white panel: the "Legend" bar, then a square of each state's colours beside its text.
// The squares take the probe-state colours when the legend is made.
class TViewLegend {
 public:
  TViewLegend(TWinControl& parent, const std::array<std::wstring, 3>& texts);
  // Once the legend has its width: each line in the legend's font, or a smaller step when the
  // line (a translation) is longer than the legend is wide.
  void FitLines();

  TPanel& pLegend;
  TKyHeader& hLegend;
  TShape& legendUnpatched;
  TShape& legendOptional;
  TShape& legendPatched;
  TLabel& Label1;
  TLabel& Label2;
  TLabel& Label3;

 private:
  // What the lines were last fitted to: the views lay out at every resize, most of them leaving
  // the legend's width as it was.
  struct TFit {
    int Dpi = 0;
    std::array<int, 3> Rooms{};
    std::array<std::wstring, 3> Texts;
    bool operator==(const TFit&) const = default;
  };
  std::optional<TFit> FFitted;
};

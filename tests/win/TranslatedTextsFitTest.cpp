// Every shipped language's texts measured in the font that draws them (the program's own faces,
// registered from resources as the main window registers them) against the room their control
// gives them, with the views built as the program builds them at the main window's smallest
// size. A control of fixed width must hold each text; a control that grows to its text must
// then still keep clear of its neighbours.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TranslatedTexts.h"
#include "UiTestSupport.h"
#include "kit/KyCheckBox.h"
#include "kit/KyLabel.h"
#include "kit/KyMessageBox.h"
#include "kit/KyMessageBoxForm.h"
#include "kit/KyPanel.h"
#include "kit/KyResourceIds.h"
#include "platform/TextConvert.h"
#include "platform/Translation.h"
#include "shell/UntFrameHome.h"
#include "shell/UntFrameWin10.h"
#include "shell/UntLoading.h"
#include "ui/Font.h"

namespace {

using Translation::_;

// The main window's core at its smallest.
constexpr int ViewWidth = 590;
constexpr int ViewHeight = 460;

// The titles the program gives its message boxes.
constexpr const wchar_t* BoxTitles[] = {L"Settings cannot be saved",
                                        L"Changes are not recorded",
                                        L"Change journal damaged",
                                        L"Something went wrong",
                                        L"Some settings could not be read or changed",
                                        L"Create Restore Point",
                                        L"Reload Program",
                                        L"Undo Last Changes",
                                        L"Restore Original Settings",
                                        L"Fix again"};

// One text in one control: the font that draws it and the width it may take.
struct TPlace {
  std::string Control;
  const TFont* Font;
  bool Upper;
  std::wstring Text;
  int Room;
};

// The controls the language changes, built in the language loaded.
class TViews {
 public:
  TViews() {
    FHomeForm = MakeForm(ViewWidth, ViewHeight);
    Home = &FHomeForm->Own<TFrameHome>(FHost);
    FHomeForm->Show();
    Home->OnShow();
    FWin10Form = MakeForm(ViewWidth, ViewHeight);
    Win10 = &FWin10Form->Own<TFrameWin10>(FHost);
    FWin10Form->Show();
    Win10->OnShow();
    FMainForm = MakeForm(ViewWidth, ViewHeight);
    Loading = std::make_unique<TFrmLoading>(*FMainForm);
    FMainForm->Show();
  }
  ~TViews() { Loading.reset(); }

  TFrameHome* Home = nullptr;
  TFrameWin10* Win10 = nullptr;
  std::unique_ptr<TFrmLoading> Loading;

 private:
  TFakeHost FHost;
  std::unique_ptr<TForm> FHomeForm, FWin10Form, FMainForm;
};

void AddLegend(std::vector<TPlace>& places, const std::string& view, TViewLegend& legend) {
  TKyHeader& header = legend.hLegend;
  places.push_back({view + " legend header", &header.Font(), header.LookAndFeel().UpperCase,
                    header.Caption(), header.CaptionRoom()});
  for (TLabel* line : {&legend.Label1, &legend.Label2, &legend.Label3}) {
    places.push_back({view + " legend line", &line->Font(), false, line->Caption(),
                      legend.pLegend.ClientWidth() - line->Left()});
  }
}

void AddButton(std::vector<TPlace>& places, const std::string& control, TKyButton2& button) {
  places.push_back({control, &button.Font(), button.LookAndFeel().Options.Caption.UpperCase,
                    button.Caption(), button.CaptionRoom()});
}

// The places of fixed width in the views, the busy dialog and the message box.
std::vector<TPlace> FixedPlaces(TViews& views, TFrmKyMessageBox& box) {
  std::vector<TPlace> places;
  AddLegend(places, "home", views.Home->Legend);
  AddLegend(places, "Windows-version", views.Win10->Legend);
  TKyCheckBox& check = views.Win10->cWin10;
  places.push_back(
      {"Windows-version check box", &check.Font(), false, check.Caption(), check.CaptionRoom()});
  AddButton(places, "Windows-version continue button", views.Win10->btnContinue);
  TKyLabel& how = views.Win10->lHowToUpgrade;
  places.push_back({"Windows-version upgrade link", &how.LookAndFeel().FontNormal, false,
                    how.Caption(), views.Win10->pForm.Width() - 2 * 8});
  TKyPanel& busy = views.Loading->pBottom;
  places.push_back({"busy dialog bar", &busy.Font(), busy.LookAndFeel().UpperCase, busy.Caption(),
                    busy.Width()});
  for (TControl* control : box.pBottom.Controls()) {
    if (auto* button = dynamic_cast<TKyButton2*>(control))
      AddButton(places, "message box button", *button);
  }
  return places;
}

// A box with every standard button and an icon, laid out at its designed width.
struct TStandardBox {
  explicit TStandardBox(const std::wstring& title = L"-") {
    Item.Caption() = ResourceString(IDS_KY_CONFIRM);
    Item.Title() = title;
    Item.Body() = L"-";
    Item.SetIcon(mbiQuestion);
    for (unsigned id : {IDS_KY_YES, IDS_KY_NO, IDS_KY_OK}) Item.AddButton(ResourceString(id));
    Form = Kit.build(&Item, nullptr, nullptr);
    if (Form) Form->processResize();
  }
  TKyMessageBox Kit;
  TKyMessageBoxItem Item;
  std::unique_ptr<TFrmKyMessageBox> Form;
};

std::string Describe(const std::string& language, const TPlace& place, int needed) {
  std::ostringstream out;
  out << (language.empty() ? "en" : language) << ", " << place.Control << ": \""
      << ToUtf8(Drawn(place.Text, place.Upper)) << "\" needs " << needed << " px, has "
      << place.Room;
  return out.str();
}

TEST_F(TranslatedTextsFit, EveryTextHoldsInItsControlOfFixedWidth) {
  std::vector<std::string> clipped;
  size_t measured = 0;
  for (const std::string& language : Languages()) {
    Load(language);
    TViews views;
    TStandardBox box;
    ASSERT_TRUE(box.Form);
    for (const TPlace& place : FixedPlaces(views, *box.Form)) {
      ASSERT_FALSE(place.Text.empty()) << place.Control;
      ASSERT_GT(place.Room, 0) << place.Control;
      const int needed = ScreenTextWidth(*place.Font, Drawn(place.Text, place.Upper));
      ++measured;
      if (needed > place.Room) clipped.push_back(Describe(language, place, needed));
    }
  }
  EXPECT_GT(measured, Languages().size() * 10);
  std::string list;
  for (const std::string& line : clipped) list += "\n  " + line;
  EXPECT_TRUE(clipped.empty()) << clipped.size() << " texts would be cut:" << list;
}

// How many lines the words take at the width, each line as full as it can be.
int LinesAt(const TFont& font, const std::wstring& text, int width) {
  std::wistringstream words(text);
  std::wstring word, line;
  int lines = 0;
  while (words >> word) {
    const std::wstring longer = line.empty() ? word : line + L" " + word;
    if (!line.empty() && ScreenTextWidth(font, longer) > width) {
      ++lines;
      line = word;
    } else {
      line = longer;
    }
  }
  return lines + (line.empty() ? 0 : 1);
}

// A message box's title goes on as many lines as it needs: every word fits the title's width,
// and the title is as high as its lines.
TEST_F(TranslatedTextsFit, MessageBoxTitlesTakeTheLinesTheyNeed) {
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    Load(language);
    for (const wchar_t* title : BoxTitles) {
      TStandardBox box(_(title));
      ASSERT_TRUE(box.Form);
      TLabel& label = box.Form->lTitle;
      const std::wstring drawn = label.Caption();
      SCOPED_TRACE(ToUtf8(drawn));
      std::wistringstream words(drawn);
      for (std::wstring word; words >> word;)
        EXPECT_LE(ScreenTextWidth(label.Font(), word), label.Width()) << ToUtf8(word);
      const int line = label.HeightFor(1 << 20);
      EXPECT_GE(label.Height(), LinesAt(label.Font(), drawn, label.Width()) * line);
    }
  }
}

// The home view's rating line grows to its text, right-aligned in the bottom bar: it must not
// run into the stars at the bar's left.
TEST_F(TranslatedTextsFit, RatingLineKeepsClearOfTheStars) {
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    Load(language);
    TViews views;
    TFrameHome& home = *views.Home;
    EXPECT_GE(home.labelRate.Width(),
              ScreenTextWidth(home.labelRate.LookAndFeel().FontNormal, home.labelRate.Caption()));
    EXPECT_GE(home.labelRate.Left(), home.ImgStars.Left() + home.ImgStars.Width() + 8)
        << ToUtf8(home.labelRate.Caption());
  }
}

}  // namespace

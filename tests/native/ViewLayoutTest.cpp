// The home, Windows-version and about views' layout at the sizes the window takes: the main
// window's smallest client and a few maximised screens, even and odd widths.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "shell/model/AboutText.h"
#include "shell/model/Links.h"
#include "shell/model/ViewLayout.h"

namespace {

using namespace ViewLayout;

// Centred within a pixel: the room left on each side differs by the odd pixel at most.
void ExpectCentred(const TRect& r, int room, const char* what) {
  const int left = r.Left;
  const int right = room - r.Right;
  EXPECT_LE(std::abs(left - right), 1) << what << ": " << left << " left, " << right << " right";
}

constexpr int ClientWidths[] = {590, 591, 1366, 1920, 1921};

TEST(HomeLayout, LogoCardAndLegendStayCentredAndTheRatingFlushRight) {
  for (int width : ClientWidths) {
    for (int textHeight : {0, 90, 126}) {
      SCOPED_TRACE(testing::Message() << width << " wide, text " << textHeight);
      THomeSizes s;
      s.ClientWidth = width;
      s.TextHeight = textHeight;
      s.BottomWidth = width;
      s.RateWidth = 431;
      s.RateHeight = 18;
      const THomeLayout l = HomeLayout(s);
      ExpectCentred(l.Logo, width, "logo");
      ExpectCentred(l.Form, width, "card");
      EXPECT_EQ(l.Logo.Top, 16);
      EXPECT_EQ(l.Form.Top, l.Logo.Bottom + 16);
      // The legend spans the text's width inside the card, so it is centred with the card.
      EXPECT_EQ(l.Text, TRect::Bounds(16, 16, s.FormWidth - 32, textHeight));
      EXPECT_EQ(l.Legend, TRect::Bounds(16, l.Text.Bottom, s.FormWidth - 32, LegendHeight));
      EXPECT_EQ(l.Form.Height(), l.Legend.Bottom + 4);
      EXPECT_EQ(l.Rate.Right, width - 8) << "flush right with 8 to spare";
      EXPECT_EQ(l.Rate.Top, 3);
      EXPECT_EQ(l.Stars, TRect::Bounds(8, 5, 75, 14));
      EXPECT_EQ(l.Tweak.Left, l.Logo.Right);
      EXPECT_EQ(l.Tweak.Top + l.Tweak.Height() / 2, l.Logo.Top + l.Logo.Height() / 2);
    }
  }
}

TEST(Win10Layout, TokensFormATwoByTwoGridCentredUnderTheWarning) {
  for (int width : ClientWidths) {
    SCOPED_TRACE(width);
    TWin10Sizes s;
    s.ClientWidth = width;
    s.TextHeight = 72;
    s.HowWidth = 100;
    s.HowHeight = 18;
    s.BottomWidth = width;
    const TWin10Layout l = Win10Layout(s);
    ExpectCentred(l.Logo, width, "logo");
    ExpectCentred(l.Form, width, "warning");
    EXPECT_EQ(l.Form.Top, 16 + 40 + 16);
    EXPECT_EQ(l.Form.Height(), 72 + 32);
    EXPECT_EQ(l.Text, TRect::Bounds(16, 16, s.FormWidth - 32, 72));
    // The grid as a whole is centred; 16 apart across, 8 down.
    const TRect grid{l.WinXP.Left, l.WinXP.Top, l.Win8.Right, l.Win8.Bottom};
    ExpectCentred(grid, width, "grid");
    EXPECT_EQ(l.WinXP.Top, l.Form.Bottom + 16);
    EXPECT_EQ(l.WinVista.Left - l.WinXP.Right, 16);
    EXPECT_EQ(l.WinVista.Top, l.WinXP.Top);
    EXPECT_EQ(l.Win7.Top - l.WinXP.Bottom, 8);
    EXPECT_EQ(l.Win7.Left, l.WinXP.Left);
    EXPECT_EQ(l.Win8.Left, l.WinVista.Left);
    EXPECT_EQ(l.Win8.Top, l.Win7.Top);
    for (const TRect& token : {l.WinXP, l.WinVista, l.Win7, l.Win8}) {
      EXPECT_EQ(token.Width(), 174);
      EXPECT_EQ(token.Height(), 25);
    }
    EXPECT_EQ(l.Legend,
              TRect::Bounds(l.Form.Left, l.Win8.Bottom + 16, l.Form.Width(), LegendHeight));
    EXPECT_EQ(l.HowToUpgrade.Right, l.Form.Width() - 8);
    EXPECT_EQ(l.HowToUpgrade.Bottom, l.Form.Height() - 8);
    EXPECT_EQ(l.Continue, TRect::Bounds(width - 148 - 8, 7, 148, 35));
    EXPECT_EQ(l.Check, TRect::Bounds(8, 12, l.Continue.Left - 8, 24));
  }
}

TEST(AboutLayout, TheDesignedPassIsSettledAndTheRowIsCentredAboveTheSeparator) {
  for (int width : ClientWidths) {
    for (int height : {460, 1000}) {
      SCOPED_TRACE(testing::Message() << width << " x " << height);
      TAboutSizes s;
      s.CoreWidth = width;
      s.CoreHeight = height;
      s.TextHeight = 700;
      const TAboutLayout l = AboutDesigned(s);
      const TAboutLayout again = AboutLayout(s, l);
      EXPECT_EQ(again.Sep, l.Sep) << "a second pass moves nothing";
      EXPECT_EQ(again.Portrait, l.Portrait);

      EXPECT_EQ(l.Form, TRect::Bounds(16, 16, width - 32, height - 32));
      const int formWidth = width - 32;
      EXPECT_EQ(l.Sep.Width(), formWidth * 7 / 10);
      ExpectCentred(l.Sep, formWidth, "separator");
      EXPECT_EQ(l.Sep.Top, l.Portrait.Bottom + 8);
      EXPECT_EQ(l.Box, TRect::Bounds(2, l.Sep.Bottom + 16, formWidth - 4,
                                     l.Form.Height() - (l.Sep.Bottom + 16) - 2));
      EXPECT_EQ(l.Text, TRect::Bounds(formWidth / 2 - 225, 0, 450, 700));

      // Left to right: two author buttons, the portrait, the maker's logo, two maker buttons,
      // 8 apart, the whole row centred in the card and on the middle of the room above.
      const TRect row[] = {l.AuthorProfessional, l.AuthorMessage,    l.Portrait, l.Maker,
                           l.MakerSocial,        l.MakerProfessional};
      for (size_t i = 1; i < std::size(row); ++i) EXPECT_EQ(row[i].Left - row[i - 1].Right, 8) << i;
      ExpectCentred(TRect{row[0].Left, 0, row[5].Right, 0}, formWidth, "row");
      for (const TRect& r : row) {
        EXPECT_LE(std::abs((r.Top + r.Bottom) / 2 - l.Sep.Top / 2), 1);
        EXPECT_GE(r.Top, 0);
      }
    }
  }
}

TEST(AboutLayout, APassFromAnotherPlaceSettlesWithinAFewPasses) {
  TAboutSizes s;
  s.CoreWidth = 590;
  s.CoreHeight = 460;
  for (int start : {0, 40, 300}) {
    SCOPED_TRACE(start);
    TAboutLayout l;
    l.Portrait = TRect::Bounds(0, start, 90, 90);
    int passes = 0;
    for (TAboutLayout next = AboutLayout(s, l); next.Portrait != l.Portrait && passes < 10;
         next = AboutLayout(s, l)) {
      l = next;
      ++passes;
    }
    EXPECT_LT(passes, 10);
    EXPECT_GE(l.Portrait.Top, 6);
    EXPECT_LE(l.Portrait.Top, 9);
  }
}

// Every link leads to the project's own site, or to Microsoft's own download page for the
// upgrade; none leads to an address that does not resolve (the reserved example domains).
TEST(Links, EveryLinkOpensTheProjectsSiteOrMicrosoftsDownloadPage) {
  EXPECT_TRUE(Links::ProjectHome.empty() || Links::ProjectHome.starts_with(L"https://"));
  for (int i = 0; i < Links::lnkCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Links::LinkTable[i].Link, i) << "the table is in the order of its links";
    const auto link = static_cast<Links::TLink>(i);
    const std::wstring_view address = Links::LinkAddress(link);
    EXPECT_EQ(address.find(L".example"), std::wstring_view::npos);
    if (link == Links::lnkUpgradeHelp) {
      EXPECT_EQ(address, L"https://www.microsoft.com/software-download/windows11");
    } else if (Links::ProjectHome.empty()) {
      EXPECT_TRUE(address.empty()) << "a link to the project's site while it has none";
    } else {
      EXPECT_TRUE(address.starts_with(Links::ProjectHome)) << "a link off the project's site";
    }
  }
  EXPECT_TRUE(Links::LinkAddress(Links::lnkCount).empty()) << "no address for no link";
}

std::wstring Joined(const std::vector<std::wstring>& lines) {
  std::wstring all;
  for (const std::wstring& line : lines) all += line + L"\n";
  return all;
}

TEST(AboutText, TheFontLicenceIsTheOneInTheFontsNotice) {
  std::ifstream notice(std::string(STILLMARK_SOURCE_DIR) + "/resources/fonts/LICENSE-OpenSans.txt");
  ASSERT_TRUE(notice);
  std::stringstream content;
  content << notice.rdbuf();
  ASSERT_NE(content.str().find("License: Apache-2.0"), std::string::npos);
  ASSERT_NE(content.str().find("copyright (c) 2010-2011, Google Corporation"), std::string::npos);

  const std::wstring text = Joined(AboutText());
  EXPECT_NE(text.find(L"Apache License, Version 2.0"), std::wstring::npos);
  EXPECT_NE(text.find(L"2010-2011 Google Corporation"), std::wstring::npos);
  EXPECT_NE(text.find(L"HKEY_CURRENT_USER\\SOFTWARE\\Corvane\\Stillmark"), std::wstring::npos);
  EXPECT_NE(text.find(L"\"Unfix All\""), std::wstring::npos);
  // What the program keeps on the machine and how to go back with it.
  EXPECT_NE(text.find(L"C:\\ProgramData\\Stillmark\\Journal"), std::wstring::npos);
  EXPECT_NE(text.find(L"\"Undo Last Changes\""), std::wstring::npos);
  // What cannot come back: the data Recall deletes when it is switched off or removed.
  EXPECT_NE(text.find(L"going back restores the setting, not what was deleted"),
            std::wstring::npos);
  // The only address in the text is the licence's; the project's pages are reached by the links.
  size_t at = 0;
  int addresses = 0;
  while ((at = text.find(L"http", at)) != std::wstring::npos) {
    EXPECT_EQ(text.compare(at, 43, L"http://www.apache.org/licenses/LICENSE-2.0)"), 0);
    ++addresses;
    ++at;
  }
  EXPECT_EQ(addresses, 1);
}

}  // namespace

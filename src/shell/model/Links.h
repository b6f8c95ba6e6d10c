// Every web address the program opens, in one table. Stillmark has one page of its own, its
// home page; a link to a kind of page the project does not have (a rating page, a profile on a
// social or professional network) opens the home page too, never another company's page. The
// one page of another company is Microsoft's own, where Windows is downloaded.
#pragma once

#include <array>
#include <string_view>

namespace Links {

// The project's home page. The project has no public address yet, and a link that leads to
// an address that does not resolve is worse than none: while this is empty, every link to the
// project's pages is shown as plain text or picture, with nothing to click. It is the one line
// to change when the project has an address.
inline constexpr std::wstring_view ProjectHome = L"";

// Microsoft's own page for downloading Windows (it answers in the visitor's language).
inline constexpr std::wstring_view WindowsDownload =
    L"https://www.microsoft.com/software-download/windows11";

enum TLink {
  lnkProgramPage,    // the logo badge of the home view
  lnkRating,         // the stars and the rating text of the home view's bottom bar
  lnkUpgradeHelp,    // "How to upgrade" on the Windows-version view
  lnkMakerSite,      // the maker's logo on the about view
  lnkAuthorMessage,  // the about view's link badges, left to right by role
  lnkAuthorProfessional,
  lnkMakerSocial,
  lnkMakerProfessional,
  lnkCount
};

struct TLinkEntry {
  TLink Link;
  std::wstring_view Address;
};

inline constexpr std::array<TLinkEntry, lnkCount> LinkTable{{
    {lnkProgramPage, ProjectHome},
    {lnkRating, ProjectHome},
    {lnkUpgradeHelp, WindowsDownload},
    {lnkMakerSite, ProjectHome},
    {lnkAuthorMessage, ProjectHome},
    {lnkAuthorProfessional, ProjectHome},
    {lnkMakerSocial, ProjectHome},
    {lnkMakerProfessional, ProjectHome},
}};

// The address a link opens; empty when it has none yet (the control is then no link).
std::wstring_view LinkAddress(TLink link);

}  // namespace Links

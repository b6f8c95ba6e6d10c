// Every web address the program opens, in one table. Stillmark has one page of its own, its
// home page; a link to a kind of page the project does not have (a rating page, a profile on a
// social or professional network, an upgrade guide) opens the home page too, never another
// company's page.
#pragma once

#include <array>
#include <string_view>

namespace Links {

// The project's home page. The project has no public address yet: this placeholder, in the
// domain reserved for examples, is the one line to change when it has.
inline constexpr std::wstring_view ProjectHome = L"https://stillmark.example/";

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
    {lnkUpgradeHelp, ProjectHome},
    {lnkMakerSite, ProjectHome},
    {lnkAuthorMessage, ProjectHome},
    {lnkAuthorProfessional, ProjectHome},
    {lnkMakerSocial, ProjectHome},
    {lnkMakerProfessional, ProjectHome},
}};

// The address a link opens.
std::wstring_view LinkAddress(TLink link);

}  // namespace Links

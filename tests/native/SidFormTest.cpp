// A SID given on the command line or read from the journal names the hive that is written: only
// the SID form is taken, before anything is opened.
#include <gtest/gtest.h>

#include <cwchar>

#include "platform/UserHive.h"

namespace {

TEST(SidForm, OnlyTheFormOfASidIsTaken) {
  const struct {
    const wchar_t* Text;
    bool Good;
    const char* Problem;  // a part of the message for a refused one
  } cases[] = {
      {L"S-1-5-21-1004336348-1177238915-682003330-1001", true, ""},
      {L"S-1-5-21-0-0-0-1000", true, ""},  // Wine's one account
      {L"S-1-5-18", true, ""},             // SYSTEM
      {L"S-1-5-21-4294967295-1-2-3", true, ""},
      {L"S-1-281474976710655-1", true, ""},  // the largest authority
      {L"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", true, ""},
      {L"", false, "is not a SID"},
      {L"S-1-5", false, "is not a SID"},
      {L"s-1-5-18", false, "is not a SID"},
      {L"S-2-5-18", false, "revision"},
      {L"S-1-281474976710656-1", false, "authority"},
      {L"S-1-0x5-18", false, "authority"},
      {L"S-1-5-21-4294967296-1-2-3", false, "4294967295"},
      {L"S-1-5-021-1", false, "leading zeros"},
      {L"S-1-5-21--1", false, "leading zeros"},
      {L"S-1-5-21-1-", false, "leading zeros"},
      {L"S-1-5-+21-1", false, "leading zeros"},
      {L"S-1-5-21-1 ", false, "leading zeros"},
      {L"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", false, "more than 15"},
      {L"S-1-5-21-1\\SOFTWARE", false, "not a number"},
      {L"..\\S-1-5-18", false, "is not a SID"},
      {L"current", false, "is not a SID"},
      {L"S-1-5-21-1-2-3-1001\u0661", false, "not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Text, c.Text + std::wcslen(c.Text)));
    const std::string problem = SidFormProblem(c.Text);
    EXPECT_EQ(problem.empty(), c.Good) << problem;
    EXPECT_EQ(IsSidText(c.Text), c.Good);
    if (!c.Good) {
      EXPECT_NE(problem.find(c.Problem), std::string::npos) << problem;
    }
  }
}

TEST(SidForm, AHivePathIsSplitOnlyAtAWellFormedSid) {
  std::wstring sid;
  std::wstring path;
  ASSERT_TRUE(SplitUsersPath(L"S-1-5-18\\SOFTWARE\\Policies", sid, path));
  EXPECT_EQ(sid, L"S-1-5-18");
  EXPECT_EQ(path, L"SOFTWARE\\Policies");
  ASSERT_TRUE(SplitUsersPath(L"S-1-5-18", sid, path));
  EXPECT_EQ(path, L"");
  EXPECT_FALSE(SplitUsersPath(L".DEFAULT\\SOFTWARE", sid, path));
  EXPECT_FALSE(SplitUsersPath(L"\\S-1-5-18\\SOFTWARE", sid, path));
  EXPECT_EQ(UsersPath(L"S-1-5-18", L"SOFTWARE"), L"S-1-5-18\\SOFTWARE");
}

}  // namespace

// The command line's grammar: what each command accepts, and a usage error that names the
// argument at fault for everything else.
#include <gtest/gtest.h>

#include "cli/CliArguments.h"
#include "platform/TextConvert.h"

namespace {

std::vector<std::wstring> Args(std::initializer_list<const char*> args) {
  std::vector<std::wstring> out;
  for (const char* arg : args) out.push_back(FromUtf8(arg));
  return out;
}

TEST(CliArguments, AcceptsEachCommandWithItsOptions) {
  auto fix = ParseArguments(Args({"fix", "--all", "--include-optional", "--dry-run", "--json"}));
  ASSERT_TRUE(fix.Options) << fix.Error;
  EXPECT_EQ(fix.Options->Command, TCliCommand::Fix);
  EXPECT_TRUE(fix.Options->All && fix.Options->IncludeOptional && fix.Options->DryRun &&
              fix.Options->Json);

  auto unfix = ParseArguments(Args({"unfix", "service/DiagTrack", "registry/telemetry"}));
  ASSERT_TRUE(unfix.Options) << unfix.Error;
  EXPECT_EQ(unfix.Options->Ids,
            (std::vector<std::string>{"service/DiagTrack", "registry/telemetry"}));
  EXPECT_FALSE(unfix.Options->All);

  auto list = ParseArguments(Args({"list", "--no-create", "--json"}));
  ASSERT_TRUE(list.Options) << list.Error;
  EXPECT_TRUE(list.Options->NoCreate && list.Options->Json);

  // A description is data, taken whole: blanks, percent signs, quotes and non-ASCII letters.
  auto restore = ParseArguments(Args({"restore-point", "--description", "before %s \"fix\" é"}));
  ASSERT_TRUE(restore.Options) << restore.Error;
  EXPECT_EQ(*restore.Options->Description, FromUtf8("before %s \"fix\" é"));

  auto exported = ParseArguments(
      Args({"export", "--format", "reg", "--all", "--output", "C:\\fleet\\stillmark.reg"}));
  ASSERT_TRUE(exported.Options) << exported.Error;
  EXPECT_EQ(*exported.Options->Output, L"C:\\fleet\\stillmark.reg");

  for (const char* help : {"--help", "-h", "/?"}) {
    auto parsed = ParseArguments(Args({"fix", help}));
    ASSERT_TRUE(parsed.Options) << help;
    EXPECT_EQ(parsed.Options->Command, TCliCommand::Help) << help;
  }
}

TEST(CliArguments, UserNamesTheAccountOfThePerUserValues) {
  const struct {
    const char* Command;
    const char* Value;
    TCliUser User;
    const wchar_t* Sid;
  } cases[] = {
      {"list", "current", TCliUser::Current, L""},
      {"fix", "interactive", TCliUser::Interactive, L""},
      {"unfix", "S-1-5-21-0-0-0-1000", TCliUser::Sid, L"S-1-5-21-0-0-0-1000"},
      {"undo", "S-1-5-18", TCliUser::Sid, L"S-1-5-18"},
      {"explain", "current", TCliUser::Current, L""},
      {"export", "interactive", TCliUser::Interactive, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Command) + " " + c.Value);
    std::vector<std::wstring> args = Args({c.Command, "--user", c.Value});
    if (std::string(c.Command) == "fix" || std::string(c.Command) == "unfix" ||
        std::string(c.Command) == "explain") {
      args.push_back(L"--all");
    }
    if (std::string(c.Command) == "export") {
      for (const wchar_t* more : {L"--all", L"--format", L"reg"}) args.push_back(more);
    }
    const TParsedArguments parsed = ParseArguments(args);
    ASSERT_TRUE(parsed.Options) << parsed.Error;
    EXPECT_EQ(parsed.Options->User, c.User);
    EXPECT_EQ(parsed.Options->UserSid, c.Sid);
  }
  const TParsedArguments none = ParseArguments(Args({"list"}));
  ASSERT_TRUE(none.Options);
  EXPECT_EQ(none.Options->User, TCliUser::Default);
}

TEST(CliArguments, UsageErrorsNameTheArgumentAtFault) {
  const struct {
    std::vector<std::wstring> Args;
    const char* Named;
  } cases[] = {
      {Args({}), "no command"},
      {Args({"frobnicate"}), "'frobnicate'"},
      {Args({"fix", "--everything"}), "'--everything'"},
      {Args({"list", "--all"}), "'--all'"},
      {Args({"list", "registry/telemetry"}), "'registry/telemetry'"},
      {Args({"fix"}), "'--all' or at least one identifier"},
      {Args({"unfix", "--all", "service/DiagTrack"}), "'service/DiagTrack'"},
      {Args({"restore-point", "--description"}), "'--description'"},
      {Args({"restore-point", "--description", ""}), "'--description'"},
      {Args({"export", "--all"}), "'--format reg'"},
      {Args({"export", "--format", "json", "--all"}), "'json'"},
      {Args({"export", "--format", "reg", "--all", "--output"}), "'--output'"},
      {Args({"restore-point", "--dry-run"}), "'--dry-run'"},
      {Args({"FIX", "--all"}), "'FIX'"},
      {Args({"fix", "--all", "--user"}), "'--user' needs a value"},
      {Args({"fix", "--all", "--user", "S-1-5-21-1-2-3-01"}), "'S-1-5-21-1-2-3-01' is not a SID"},
      {Args({"list", "--user", "..\\S-1-5-18"}), "'..\\S-1-5-18' is not a SID"},
      {Args({"list", "--user", "Current"}), "'Current' is not a SID"},
      {Args({"history", "--user", "current"}), "'--user'"},
      {Args({"restore-point", "--user", "current"}), "'--user'"},
  };
  for (const auto& c : cases) {
    const TParsedArguments parsed = ParseArguments(c.Args);
    EXPECT_FALSE(parsed.Options) << c.Named;
    EXPECT_NE(parsed.Error.find(c.Named), std::string::npos) << parsed.Error;
  }
}

}  // namespace

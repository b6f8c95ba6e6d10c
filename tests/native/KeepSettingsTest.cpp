// Keeping settings after updates: `keep on` puts a copy of the command line where only SYSTEM and
// Administrators may write and registers the task that runs it; it refuses a folder or file that
// others could write, own or redirect. (Whose per-user values the task's run mends: UserHiveTest.)
#include <gtest/gtest.h>

#include <functional>

#include "CliTestHost.h"
#include "probes/KeepSettings.h"

namespace {

const std::wstring kFolder = L"C:\\Program Files\\Stillmark";
const std::wstring kCopy = kFolder + L"\\stillmark-cli.exe";
const std::wstring kSource = L"C:\\Users\\alice\\Downloads\\Stillmark\\stillmark-cli.exe";
const std::string kUsers = "BUILTIN\\Users";

class KeepSettings : public ::testing::Test {
 protected:
  TMemoryMachine FMachine;
  TTestCliHost FHost;

  void SetUp() override { FMachine.Files().AddFile(kSource, "the program"); }

  int Run(const std::vector<std::string>& args) { return RunCliOn(FMachine, FHost, args); }

  std::optional<TRegisteredTask> Task() {
    return FMachine.TaskScheduler().Connect()->ReadTask(kKeepTaskFolder, kKeepTaskName);
  }
};

TEST_F(KeepSettings, OnRefusesAFolderOrFileOthersCouldWriteOwnOrRedirect) {
  struct TCase {
    const char* Name;
    std::function<void(TMemoryProgramFiles&)> Plant;
    std::string Refusal;  // empty: accepted
  };
  const std::vector<TCase> cases = {
      {"no folder yet: made with the safe access list", [](TMemoryProgramFiles&) {}, ""},
      {"a proper folder made before", [](TMemoryProgramFiles& files) { files.AddFolder(kFolder); },
       ""},
      {"a folder users may write",
       [](TMemoryProgramFiles& files) {
         files.AddFolder(
             kFolder, TMemoryProgramFiles::kAdministrators,
             {TMemoryProgramFiles::kSystem, TMemoryProgramFiles::kAdministrators, kUsers});
       },
       "C:\\Program Files\\Stillmark is not safe to run as SYSTEM: BUILTIN\\Users can write it"},
      {"a folder someone else owns",
       [](TMemoryProgramFiles& files) { files.AddFolder(kFolder, "PC\\mallory"); },
       "C:\\Program Files\\Stillmark is not safe to run as SYSTEM: it is owned by PC\\mallory, "
       "not by SYSTEM or Administrators"},
      {"a folder that is a link",
       [](TMemoryProgramFiles& files) {
         files.AddFolder(kFolder);
         files.MakeLink(kFolder);
       },
       "C:\\Program Files\\Stillmark is not safe to run as SYSTEM: it is a link or reparse point"},
      {"a folder without an access list",
       [](TMemoryProgramFiles& files) {
         files.AddFolder(kFolder);
         files.HideAccessList(kFolder);
       },
       "it has no access list, so everyone can write it"},
      {"a copy there that users may write (a copy keeps the file's list)",
       [](TMemoryProgramFiles& files) {
         files.AddFolder(kFolder);
         files.AddFile(kCopy, "old", TMemoryProgramFiles::kAdministrators,
                       {TMemoryProgramFiles::kSystem, kUsers});
       },
       "C:\\Program Files\\Stillmark\\stillmark-cli.exe is not safe to run as SYSTEM: "
       "BUILTIN\\Users can write it"},
      {"a link in the copy's place",
       [](TMemoryProgramFiles& files) {
         files.AddFolder(kFolder);
         files.AddFile(kCopy, "elsewhere");
         files.MakeLink(kCopy);
       },
       "stillmark-cli.exe is not safe to run as SYSTEM: it is a link or reparse point"},
      {"nothing to copy beside the running program",
       [](TMemoryProgramFiles& files) { files.Remove(kSource); },
       "there is no C:\\Users\\alice\\Downloads\\Stillmark\\stillmark-cli.exe to copy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryMachine machine;
    machine.Files().AddFile(kSource, "the program");
    c.Plant(machine.Files());
    TTestCliHost host;
    const int exitCode = RunCliOn(machine, host, {"keep", "on"});
    const auto task = machine.TaskScheduler().Connect()->ReadTask(kKeepTaskFolder, kKeepTaskName);
    if (c.Refusal.empty()) {
      EXPECT_EQ(exitCode, CliExit::Done) << host.Err;
      EXPECT_EQ(machine.Files().Content(kCopy), "the program");
      EXPECT_EQ(machine.Files().Writers(kFolder),
                (std::vector<std::string>{TMemoryProgramFiles::kSystem,
                                          TMemoryProgramFiles::kAdministrators}));
      ASSERT_TRUE(task);
      EXPECT_EQ(task->Definition, KeepTaskDefinition(kCopy));
      EXPECT_NE(host.Out.find("keep: on"), std::string::npos) << host.Out;
    } else {
      EXPECT_EQ(exitCode, CliExit::SomeFailed);
      EXPECT_NE(host.Err.find(c.Refusal), std::string::npos) << host.Err;
      EXPECT_FALSE(task) << "no task runs a program others could change";
      EXPECT_NE(machine.Files().Content(kCopy), "the program") << "a refused place gets no copy";
    }
  }
}

TEST_F(KeepSettings, OnAndOffChangeTheSystemOnlyWhenElevatedStatusNeverDoes) {
  FHost.Elevated = false;
  EXPECT_EQ(Run({"keep", "on"}), CliExit::NotElevated);
  EXPECT_FALSE(FMachine.Files().Has(kFolder));
  EXPECT_EQ(Run({"keep", "status"}), CliExit::Done);
  EXPECT_EQ(FHost.Out, "keep: off (no scheduled task \\Stillmark\\Keep settings)\n");
  FHost.Elevated = true;
  ASSERT_EQ(Run({"keep", "on"}), CliExit::Done) << FHost.Err;
  FHost.Elevated = false;
  EXPECT_EQ(Run({"keep", "off"}), CliExit::NotElevated);
  EXPECT_TRUE(Task());

  for (const auto& args : std::vector<std::vector<std::string>>{
           {"keep"}, {"keep", "maybe"}, {"keep", "on", "--json"}, {"unfix", "--all", "--quiet"}}) {
    SCOPED_TRACE(args.back());
    EXPECT_EQ(Run(args), CliExit::BadUsage);
  }
}

TEST_F(KeepSettings, OffRemovesTheTaskTheCopyAndTheFolderAndLeavesARedirectedFolderAlone) {
  ASSERT_EQ(Run({"keep", "on"}), CliExit::Done) << FHost.Err;
  // Turning it on again replaces the task, it does not add a second one.
  ASSERT_EQ(Run({"keep", "on"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(Run({"keep", "off"}), CliExit::Done) << FHost.Err;
  EXPECT_EQ(FHost.Out,
            "keep: off, the scheduled task was removed and so was its copy of "
            "stillmark-cli.exe\n");
  EXPECT_FALSE(Task());
  EXPECT_FALSE(FMachine.Tasks().HasFolder(kKeepTaskFolder));
  EXPECT_FALSE(FMachine.Files().Has(kCopy));
  EXPECT_FALSE(FMachine.Files().Has(kFolder));
  EXPECT_TRUE(FMachine.Files().Has(kSource));
  EXPECT_EQ(Run({"keep", "off"}), CliExit::Done);
  EXPECT_EQ(FHost.Out, "keep: off, there was no scheduled task\n");

  // The folder became a link after keep was turned on: the file behind it is not ours to delete.
  ASSERT_EQ(Run({"keep", "on"}), CliExit::Done) << FHost.Err;
  FMachine.Files().MakeLink(kFolder);
  EXPECT_EQ(Run({"keep", "off"}), CliExit::SomeFailed);
  EXPECT_FALSE(Task());
  EXPECT_TRUE(FMachine.Files().Has(kCopy));
  EXPECT_NE(FHost.Err.find("left in place: C:\\Program Files\\Stillmark is not safe"),
            std::string::npos)
      << FHost.Err;
}

TEST_F(KeepSettings, TheTaskSurvivesItsXmlAsTheSchedulerRewritesIt) {
  struct TCase {
    const char* Name;
    std::wstring Xml;
    TTaskDefinition Expected;
  };
  TTaskDefinition odd = KeepTaskDefinition(L"C:\\Tools & <More>\\stillmark-cli.exe");
  odd.Description = L"Say \"no\" & mean it";
  TTaskDefinition bootOnly = KeepTaskDefinition(kCopy);
  bootOnly.DailyStart.clear();
  TTaskDefinition dailyOnly = KeepTaskDefinition(kCopy);
  dailyOnly.AtStartup = false;
  TTaskDefinition rewritten;
  rewritten.Author = L"Stillmark";
  rewritten.UserId = L"S-1-5-18";
  rewritten.AtStartup = true;
  rewritten.Command = L"C:\\Program Files\\Stillmark\\stillmark-cli.exe";
  rewritten.Arguments = L"fix --drifted --quiet";
  const std::vector<TCase> cases = {
      {"ours", TaskXml(KeepTaskDefinition(kCopy)), KeepTaskDefinition(kCopy)},
      {"escaped text", TaskXml(odd), odd},
      {"start-up only", TaskXml(bootOnly), bootOnly},
      {"daily only", TaskXml(dailyOnly), dailyOnly},
      {"declared, prefixed, reordered, with settings added and every second day not daily",
       L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
       L"<t:Task version=\"1.4\" xmlns:t=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"
       L"<t:Actions Context=\"Author\"><t:Exec><t:Command>\r\n  "
       L"C:\\Program Files\\Stillmark\\stillmark-cli.exe</t:Command>"
       L"<t:Arguments>fix --drifted --quiet</t:Arguments></t:Exec></t:Actions>"
       L"<t:Principals><t:Principal id=\"Author\"><t:UserId>S-1-5-18</t:UserId></t:Principal>"
       L"</t:Principals><t:Triggers><t:BootTrigger/><t:CalendarTrigger>"
       L"<t:StartBoundary>2026-01-01T03:00:00</t:StartBoundary><t:ScheduleByDay>"
       L"<t:DaysInterval>2</t:DaysInterval></t:ScheduleByDay></t:CalendarTrigger></t:Triggers>"
       L"<t:RegistrationInfo><t:Author>Stillmark</t:Author><t:Description/>"
       L"</t:RegistrationInfo><t:Settings><t:Hidden>false</t:Hidden></t:Settings></t:Task>",
       rewritten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TaskFromXml(c.Xml), c.Expected) << ToUtf8(c.Xml);
  }
  EXPECT_EQ(TaskXml(odd).find(L"<More>"), std::wstring::npos) << "text is escaped";
}

TEST_F(KeepSettings, StatusTellsWhatTheTaskRunsItsLastRunAndWhatIsWrongWithIt) {
  struct TCase {
    const char* Name;
    std::function<void(TMemoryMachine&)> Change;
    std::vector<std::string> Lines;  // each must be in the text
  };
  const std::wstring folder = kKeepTaskFolder;
  const std::wstring name = kKeepTaskName;
  const std::vector<TCase> cases = {
      {"never run",
       [](TMemoryMachine&) {},
       {"keep: on (scheduled task \\Stillmark\\Keep settings)\n",
        "runs: \"C:\\Program Files\\Stillmark\\stillmark-cli.exe\" fix --drifted --quiet as "
        "SYSTEM at start-up and daily at 03:00\n",
        "last run: never\n", "never written into SYSTEM's own hive"}},
      {"ran well",
       [&](TMemoryMachine& m) { m.Tasks().SetLastRun(folder, name, "2026-12-17 03:00:12", 0); },
       {"last run: 2026-12-17 03:00:12, result 0 (success)\n"}},
      {"drift left that could not be mended",
       [&](TMemoryMachine& m) { m.Tasks().SetLastRun(folder, name, "2026-12-17 03:00:12", 1); },
       {"last run: 2026-12-17 03:00:12, result 1 (failed)\n"}},
      {"the scheduler does not tell",
       [&](TMemoryMachine& m) {
         m.Tasks().SetLastRun(folder, name, "", 0, "the scheduler answered HRESULT 0x80004001");
       },
       {"last run: not told (the scheduler answered HRESULT 0x80004001)\n"}},
      {"disabled by someone",
       [&](TMemoryMachine& m) { m.Tasks().AddTask(folder, name, false); },
       {"keep: on (scheduled task \\Stillmark\\Keep settings, disabled)\n"}},
      {"the copy deleted",
       [](TMemoryMachine& m) { m.Files().Remove(kCopy); },
       {"warning: C:\\Program Files\\Stillmark\\stillmark-cli.exe is missing"}},
      {"the folder opened to users since",
       [](TMemoryMachine& m) {
         m.Files().AddFolder(kFolder, TMemoryProgramFiles::kAdministrators,
                             {TMemoryProgramFiles::kSystem, kUsers});
       },
       {"warning: C:\\Program Files\\Stillmark is not safe to run as SYSTEM: BUILTIN\\Users can "
        "write it\n"}},
      {"the scheduler keeps no command",
       [&](TMemoryMachine& m) { m.TaskScheduler().Connect()->RegisterTask(folder, name, {}); },
       {"runs: not told by the scheduler\n"}},
      {"pointed at another program",
       [&](TMemoryMachine& m) {
         m.TaskScheduler().Connect()->RegisterTask(
             folder, name, KeepTaskDefinition(L"C:\\Users\\Public\\evil.exe"));
       },
       {"warning: the task runs C:\\Users\\Public\\evil.exe, not C:\\Program "
        "Files\\Stillmark\\stillmark-cli.exe"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TMemoryMachine machine;
    machine.Files().AddFile(kSource, "the program");
    TTestCliHost host;
    ASSERT_EQ(RunCliOn(machine, host, {"keep", "on"}), CliExit::Done) << host.Err;
    c.Change(machine);
    EXPECT_EQ(RunCliOn(machine, host, {"keep", "status"}), CliExit::Done) << host.Err;
    for (const auto& line : c.Lines) EXPECT_NE(host.Out.find(line), std::string::npos) << host.Out;
    EXPECT_EQ(host.Out.find("warning:") != std::string::npos,
              std::string(c.Lines.front()).rfind("warning:", 0) == 0)
        << host.Out;
  }
}

TEST_F(KeepSettings, TheRegistrationsFailureIsReportedAndStatusStaysOff) {
  FMachine.Tasks().FailRegister();
  EXPECT_EQ(Run({"keep", "on"}), CliExit::SomeFailed);
  EXPECT_NE(FHost.Err.find("ITaskFolder::RegisterTask"), std::string::npos) << FHost.Err;
  EXPECT_FALSE(KeepTaskExists(FMachine));
  FMachine.Tasks().FailConnect();
  EXPECT_FALSE(KeepTaskExists(FMachine)) << "a scheduler that cannot be asked: not checked";
  EXPECT_EQ(Run({"keep", "status"}), CliExit::SomeFailed);
}

}  // namespace

// A scheduled task of our own as data: what runs, as whom and when, the XML the scheduler takes
// for it (Task Scheduler schema 1.2), and what a registered task tells of its last run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TTaskDefinition {
  std::wstring Author;
  std::wstring Description;
  std::wstring UserId;  // the account it runs as, "S-1-5-18" for SYSTEM
  bool AtStartup = false;
  // The first start of a daily trigger, local time "2026-01-01T03:00:00"; empty: none.
  std::wstring DailyStart;
  std::wstring Command;
  std::wstring Arguments;
  bool operator==(const TTaskDefinition&) const = default;
};

struct TRegisteredTask {
  TTaskDefinition Definition;
  bool Enabled = true;
  // Whether the scheduler told of the last run at all; when it did not, RunUnknown says why.
  std::string RunUnknown;
  // Local time "2026-12-17 03:00:12"; empty when the task has not run yet.
  std::string LastRun;
  // The exit code (or HRESULT) of the last run.
  uint32_t LastResult = 0;
};

// The XML of the definition: the text elements escaped, no declaration (the scheduler takes the
// text as it is given).
std::wstring TaskXml(const TTaskDefinition& definition);
// The definition read back from a task's XML, as the scheduler may rewrite it (other element
// order, namespaces, added settings). What it does not hold stays empty.
TTaskDefinition TaskFromXml(std::wstring_view xml);

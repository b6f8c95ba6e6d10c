#include "TaskDefinition.h"

#include <utility>

namespace {

std::wstring Escaped(std::wstring_view text) {
  std::wstring out;
  for (const wchar_t c : text) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'"':
        out += L"&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::wstring Unescaped(std::wstring_view text) {
  static constexpr std::pair<std::wstring_view, wchar_t> kEntities[] = {
      {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    if (text[i] == L'&') {
      for (const auto& [entity, c] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += c;
          i += entity.size() - 1;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

// Where the element named tag begins at or after from ("<tag>", "<tag ...>", "<tag/>", with or
// without a namespace prefix); npos when there is none.
size_t FindElement(std::wstring_view xml, std::wstring_view tag, size_t from = 0) {
  for (size_t at = xml.find(L'<', from); at != std::wstring_view::npos;
       at = xml.find(L'<', at + 1)) {
    size_t name = at + 1;
    const size_t end = xml.find_first_of(L" \t\r\n/>", name);
    if (end == std::wstring_view::npos) return std::wstring_view::npos;
    std::wstring_view found = xml.substr(name, end - name);
    if (const size_t colon = found.find(L':'); colon != std::wstring_view::npos) {
      found = found.substr(colon + 1);
    }
    if (found == tag) return at;
  }
  return std::wstring_view::npos;
}

// The text of the first element named tag within [from, to); empty when there is none.
std::wstring ElementText(std::wstring_view xml, std::wstring_view tag, size_t from = 0,
                         size_t to = std::wstring_view::npos) {
  const std::wstring_view part = xml.substr(0, to);
  const size_t at = FindElement(part, tag, from);
  if (at == std::wstring_view::npos) return {};
  const size_t open = part.find(L'>', at);
  if (open == std::wstring_view::npos || part[open - 1] == L'/') return {};
  const size_t close = part.find(L"</", open);
  if (close == std::wstring_view::npos) return {};
  std::wstring_view text = part.substr(open + 1, close - open - 1);
  while (!text.empty() && (text.front() == L' ' || text.front() == L'\n' || text.front() == L'\r' ||
                           text.front() == L'\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\n' || text.back() == L'\r' ||
                           text.back() == L'\t')) {
    text.remove_suffix(1);
  }
  return Unescaped(text);
}

// The end of the element that begins at at (past its closing tag); the end of xml when it is
// not closed.
size_t ElementEnd(std::wstring_view xml, std::wstring_view tag, size_t at) {
  const size_t open = xml.find(L'>', at);
  if (open == std::wstring_view::npos) return xml.size();
  if (xml[open - 1] == L'/') return open + 1;
  for (size_t close = xml.find(L"</", open); close != std::wstring_view::npos;
       close = xml.find(L"</", close + 2)) {
    std::wstring_view name = xml.substr(close + 2);
    name = name.substr(0, name.find(L'>'));
    if (const size_t colon = name.find(L':'); colon != std::wstring_view::npos) {
      name = name.substr(colon + 1);
    }
    if (name == tag) return xml.find(L'>', close) + 1;
  }
  return xml.size();
}

}  // namespace

std::wstring TaskXml(const TTaskDefinition& definition) {
  std::wstring xml =
      L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
      L"  <RegistrationInfo>\n";
  xml += L"    <Author>" + Escaped(definition.Author) + L"</Author>\n";
  xml += L"    <Description>" + Escaped(definition.Description) + L"</Description>\n";
  xml += L"  </RegistrationInfo>\n  <Triggers>\n";
  if (definition.AtStartup) {
    xml += L"    <BootTrigger>\n      <Enabled>true</Enabled>\n    </BootTrigger>\n";
  }
  if (!definition.DailyStart.empty()) {
    xml += L"    <CalendarTrigger>\n      <StartBoundary>" + Escaped(definition.DailyStart) +
           L"</StartBoundary>\n      <Enabled>true</Enabled>\n"
           L"      <ScheduleByDay>\n        <DaysInterval>1</DaysInterval>\n"
           L"      </ScheduleByDay>\n    </CalendarTrigger>\n";
  }
  xml += L"  </Triggers>\n  <Principals>\n    <Principal id=\"Author\">\n";
  xml += L"      <UserId>" + Escaped(definition.UserId) + L"</UserId>\n";
  xml +=
      L"      <RunLevel>HighestAvailable</RunLevel>\n    </Principal>\n  </Principals>\n"
      L"  <Settings>\n"
      L"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
      L"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
      L"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
      // A day missed while the PC was off is made up at the next chance.
      L"    <StartWhenAvailable>true</StartWhenAvailable>\n"
      L"    <ExecutionTimeLimit>PT1H</ExecutionTimeLimit>\n"
      L"    <Enabled>true</Enabled>\n"
      L"  </Settings>\n"
      L"  <Actions Context=\"Author\">\n    <Exec>\n";
  xml += L"      <Command>" + Escaped(definition.Command) + L"</Command>\n";
  if (!definition.Arguments.empty()) {
    xml += L"      <Arguments>" + Escaped(definition.Arguments) + L"</Arguments>\n";
  }
  xml += L"    </Exec>\n  </Actions>\n</Task>\n";
  return xml;
}

TTaskDefinition TaskFromXml(std::wstring_view xml) {
  TTaskDefinition definition;
  definition.Author = ElementText(xml, L"Author");
  definition.Description = ElementText(xml, L"Description");
  definition.UserId = ElementText(xml, L"UserId");
  definition.Command = ElementText(xml, L"Command");
  definition.Arguments = ElementText(xml, L"Arguments");
  const size_t triggers = FindElement(xml, L"Triggers");
  if (triggers != std::wstring_view::npos) {
    const size_t end = ElementEnd(xml, L"Triggers", triggers);
    definition.AtStartup =
        FindElement(xml.substr(0, end), L"BootTrigger", triggers) != std::wstring_view::npos;
    const size_t calendar = FindElement(xml.substr(0, end), L"CalendarTrigger", triggers);
    if (calendar != std::wstring_view::npos) {
      const size_t calendarEnd = ElementEnd(xml, L"CalendarTrigger", calendar);
      // Daily: a calendar trigger scheduled by day, every day.
      const std::wstring interval = ElementText(xml, L"DaysInterval", calendar, calendarEnd);
      if (FindElement(xml.substr(0, calendarEnd), L"ScheduleByDay", calendar) !=
              std::wstring_view::npos &&
          (interval.empty() || interval == L"1")) {
        definition.DailyStart = ElementText(xml, L"StartBoundary", calendar, calendarEnd);
      }
    }
  }
  return definition;
}

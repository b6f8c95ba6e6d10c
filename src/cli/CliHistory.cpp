// `history`: the runs of the change journal, oldest first.
#include <map>
#include <set>

#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "platform/ChangeJournal.h"
#include "platform/TextConvert.h"

bool OpenCliJournal(IPlatform& platform, ICliHost& host, TChangeJournal*& journal) {
  journal = platform.ChangeJournal();
  if (!journal) {
    host.WriteErr("stillmark-cli: no change journal is kept here\n");
    return false;
  }
  if (!journal->Open()) {
    host.WriteErr("stillmark-cli: " + EscapeControls(journal->Error()) + "\n");
    return false;
  }
  for (const auto& notice : journal->TakeNotices()) {
    host.WriteErr("stillmark-cli: " + EscapeControls(notice) + "\n");
  }
  return true;
}

int RunHistory(const TCliOptions& options, IPlatform& platform, ICliHost& host) {
  TChangeJournal* journal = nullptr;
  if (!OpenCliJournal(platform, host, journal)) return CliExit::SomeFailed;
  const TJournalContents contents = journal->ReadAll();
  std::map<uint64_t, size_t> changes;
  std::set<uint64_t> failed(contents.FailedSeqs.begin(), contents.FailedSeqs.end());
  for (const auto& change : contents.Changes) {
    if (failed.count(change.Seq) == 0) ++changes[change.Run];
  }
  int result = CliExit::Done;
  if (options.Json) {
    TJsonWriter json;
    json.BeginObject().Key("command").String("history");
    json.Key("journal").String(journal->Location());
    json.Key("runs").BeginArray();
    for (const auto& run : contents.Runs) {
      json.BeginObject();
      json.Key("id").Number(static_cast<int64_t>(run.Id));
      json.Key("time").String(run.Time);
      json.Key("program").String(run.Program);
      json.Key("account").String(run.Account);
      json.Key("command").String(run.Command);
      json.Key("changes").Number(static_cast<int64_t>(changes[run.Id]));
      json.Key("undoes");
      if (run.Undoes) {
        json.Number(static_cast<int64_t>(*run.Undoes));
      } else {
        json.Null();
      }
      json.Key("ended").Bool(run.Ended);
      json.Key("entryRead").Bool(run.EntryRead);
      json.EndObject();
    }
    json.EndArray();
    json.Key("originals").Number(static_cast<int64_t>(contents.Originals.size()));
    json.Key("problems").BeginArray();
    for (const auto& problem : contents.Problems) json.String(problem.Where);
    json.EndArray().EndObject();
    result = WriteOutOrFail(host, json.Text() + "\n", result);
  } else {
    std::string text;
    for (const auto& run : contents.Runs) {
      text +=
          PadRight(std::to_string(run.Id), 6) + PadRight(EscapeControls(run.Time), 21) +
          PadRight(EscapeControls(run.Program), 14) + PadRight(EscapeControls(run.Account), 16) +
          (run.EntryRead ? EscapeControls(run.Command) : "(its entry could not be read)") + "  (" +
          std::to_string(changes[run.Id]) + (changes[run.Id] == 1 ? " change" : " changes") +
          (run.Ended ? ")\n" : ", cut short)\n");
    }
    text += std::to_string(contents.Runs.size()) +
            (contents.Runs.size() == 1 ? " run, " : " runs, ") +
            std::to_string(contents.Originals.size()) + " originals kept in " +
            EscapeControls(journal->Location()) + "\n";
    result = WriteOutOrFail(host, text, result);
  }
  for (const auto& problem : contents.Problems) {
    host.WriteErr("stillmark-cli: unreadable journal record in " + EscapeControls(problem.Where) +
                  "\n");
  }
  return result;
}

// `undo`: puts back the state before a run, or the originals, and says what was put back, what
// was already so and what was left alone and why.
#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "platform/TextConvert.h"
#include "probes/ChangeUndo.h"
#include "probes/UntRules.h"

namespace {

const char* OutcomeText(TUndoOutcome outcome) {
  switch (outcome) {
    case TUndoOutcome::Restored:
      return "put back";
    case TUndoOutcome::WouldRestore:
      return "would put back";
    case TUndoOutcome::Already:
      return "already as before";
    case TUndoOutcome::ChangedSince:
      return "CHANGED SINCE, kept";
    case TUndoOutcome::NotEmpty:
      return "not empty, kept";
    case TUndoOutcome::Outside:
      return "OUTSIDE, ignored";
    case TUndoOutcome::Failed:
      break;
  }
  return "FAILED";
}

// "run 4", "the originals", "run 4 (finishing run 6)" or "nothing".
std::string UndoneWords(const TUndoResult& result) {
  std::string words = result.ToOriginal ? "the originals"
                      : result.RunId    ? "run " + std::to_string(*result.RunId)
                                        : "nothing";
  if (result.Finishing) words += " (finishing run " + std::to_string(*result.Finishing) + ")";
  return words;
}

std::string UndoJson(const TCliOptions& options, const TUndoResult& result) {
  TJsonWriter json;
  json.BeginObject().Key("command").String("undo");
  json.Key("dryRun").Bool(options.DryRun);
  json.Key("force").Bool(options.Force);
  json.Key("scope").String(result.ToOriginal ? "to-original" : "run");
  json.Key("run");
  if (result.RunId) {
    json.Number(static_cast<int64_t>(*result.RunId));
  } else {
    json.Null();
  }
  json.Key("finishing");
  if (result.Finishing) {
    json.Number(static_cast<int64_t>(*result.Finishing));
  } else {
    json.Null();
  }
  json.Key("results").BeginArray();
  for (const auto& item : result.Items) {
    json.BeginObject();
    json.Key("subject").String(item.Subject);
    json.Key("outcome").String(UndoOutcomeWord(item.Outcome));
    if (!item.Now.empty()) json.Key("now").String(item.Now);
    if (!item.Restore.empty()) json.Key("before").String(item.Restore);
    if (!item.Error.empty()) json.Key("error").String(item.Error);
    json.EndObject();
  }
  json.EndArray();
  json.Key("unread").BeginArray();
  for (const auto& unread : result.Unread) json.String(unread);
  json.EndArray().EndObject();
  return json.Text() + "\n";
}

std::string UndoText(const TCliOptions& options, const TUndoResult& result) {
  std::string text;
  size_t counts[7] = {};
  for (const auto& item : result.Items) {
    ++counts[static_cast<size_t>(item.Outcome)];
    text += PadRight(OutcomeText(item.Outcome), 22) + EscapeControls(item.Subject);
    if (!item.Now.empty()) {
      text += ": " + EscapeControls(item.Now) + " -> " + EscapeControls(item.Restore);
    }
    if (!item.Error.empty()) text += ": " + EscapeControls(item.Error);
    text += "\n";
  }
  const auto count = [&](TUndoOutcome outcome) {
    return std::to_string(counts[static_cast<size_t>(outcome)]);
  };
  text += "undo " + UndoneWords(result) + (options.DryRun ? " (dry run): " : ": ") +
          count(options.DryRun ? TUndoOutcome::WouldRestore : TUndoOutcome::Restored) +
          (options.DryRun ? " would be put back, " : " put back, ") + count(TUndoOutcome::Already) +
          " already as before, " +
          std::to_string(counts[static_cast<size_t>(TUndoOutcome::ChangedSince)] +
                         counts[static_cast<size_t>(TUndoOutcome::NotEmpty)]) +
          " changed since and kept, " + count(TUndoOutcome::Outside) + " outside the catalogue, " +
          count(TUndoOutcome::Failed) + " failed\n";
  return text;
}

// What was left alone, failed or could not be read, one line each on standard error.
void WriteUndoWarnings(const TUndoResult& result, ICliHost& host) {
  if (!result.Note.empty()) host.WriteErr("stillmark-cli: " + EscapeControls(result.Note) + "\n");
  for (const auto& unread : result.Unread) {
    host.WriteErr("stillmark-cli: " + EscapeControls(unread) + "\n");
  }
  for (const auto& item : result.Items) {
    if (item.Outcome == TUndoOutcome::ChangedSince) {
      host.WriteErr("stillmark-cli: " + EscapeControls(item.Subject) +
                    " was changed since Stillmark's change (it is " + EscapeControls(item.Now) +
                    "): left alone; --force puts it back\n");
    } else if (item.Outcome == TUndoOutcome::Outside) {
      host.WriteErr("stillmark-cli: the journal names " + EscapeControls(item.Subject) +
                    ", which is not in the catalogue: ignored\n");
    } else if (item.Outcome == TUndoOutcome::Failed) {
      host.WriteErr("stillmark-cli: " + EscapeControls(item.Subject) +
                    " could not be put back: " + EscapeControls(item.Error) + "\n");
    }
  }
}

}  // namespace

int RunUndoCommand(const TCliOptions& options, IPlatform& platform, ICliHost& host) {
  TChangeJournal* journal = nullptr;
  if (!OpenCliJournal(platform, host, journal)) return CliExit::SomeFailed;
  // A per-user change journalled before accounts were recorded goes to the account --user names.
  if (options.User != TCliUser::Default)
    journal->SetUnnamedUser(platform.Registry().CurrentUserSid());
  TUndoRequest request;
  request.Scope = options.ToOriginal ? TUndoScope::ToOriginal
                  : options.RunId    ? TUndoScope::Run
                                     : TUndoScope::Last;
  request.RunId = options.RunId.value_or(0);
  request.Force = options.Force;
  request.DryRun = options.DryRun;

  // What undo may touch: the catalogue, whatever the journal holds.
  TRegistryPatcherList registry;
  TTaskSchedulerPatcherList folders;
  TServicesPatcher services(platform.Services());
  LoadRegistryRules(registry, platform.Registry(), false);
  LoadTaskSchedulerRules(folders, platform.TaskScheduler());
  LoadServicesRules(services);
  const TUndoCatalogue catalogue(registry, folders, services);

  const TUndoResult result = RunUndo(platform, catalogue, journal->ReadAll(), request);
  for (const auto& problem : result.Problems) {
    host.WriteErr("stillmark-cli: unreadable journal record in " + EscapeControls(problem) + "\n");
  }
  if (!result.Error.empty()) {
    // A run that is not in the journal is a matter of usage; a journal that refused is not.
    if (request.Scope != TUndoScope::Run || result.RunId) {
      host.WriteErr("stillmark-cli: " + EscapeControls(result.Error) + "\n");
      return CliExit::SomeFailed;
    }
    host.WriteErr("stillmark-cli: " + EscapeControls(result.Error) +
                  "\nRun 'stillmark-cli history' for the runs.\n");
    return CliExit::BadUsage;
  }
  int exitCode = result.Unread.empty() ? CliExit::Done : CliExit::SomeFailed;
  for (const auto& item : result.Items) {
    if (UndoOutcomeFails(item.Outcome)) exitCode = CliExit::SomeFailed;
  }
  const int written = WriteOutOrFail(
      host, options.Json ? UndoJson(options, result) : UndoText(options, result), exitCode);
  WriteUndoWarnings(result, host);
  return written;
}

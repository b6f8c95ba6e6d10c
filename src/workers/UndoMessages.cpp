#include "UndoMessages.h"

#include "platform/TextConvert.h"
#include "platform/Translation.h"

using Translation::_;
using Translation::_n;

namespace {

// The number and the words that go with it, chosen by _n for the number.
std::wstring Count(size_t ANumber, const std::wstring& AWords) {
  return std::to_wstring(ANumber) + L" " + AWords;
}

// The last part of a registry path: the full path does not fit a box's line.
std::wstring Leaf(const std::wstring& APath) {
  const size_t end = APath.find_last_not_of(L'\\');
  if (end == std::wstring::npos) return APath;
  const size_t slash = APath.rfind(L'\\', end);
  return APath.substr(slash == std::wstring::npos ? 0 : slash + 1,
                      end - (slash == std::wstring::npos ? 0 : slash + 1) + 1);
}

std::wstring ViewWords(uint32_t AView) {
  return (AView & RegAccess::Wow64_32Key) ? L" (32-bit)" : L" (64-bit)";
}

}  // namespace

std::wstring UndoSubjectWords(const TJournalChange& AChange) {
  switch (AChange.Kind) {
    case TJournalKind::Value:
      return (AChange.Name.empty() ? _(L"(default)") : AChange.Name) + L" " + _(L"in") + L" " +
             Leaf(AChange.Path) + ViewWords(AChange.View);
    case TJournalKind::Key:
      return _(L"key") + L" " + Leaf(AChange.Path) + ViewWords(AChange.View);
    case TJournalKind::Service:
      return _(L"service") + L" " + AChange.Name;
    case TJournalKind::Task:
      return _(L"task") + L" " + AChange.Name;
    case TJournalKind::Run:
    case TJournalKind::Failed:
      break;
  }
  return {};
}

namespace {

std::wstring ChangeLine(const TUndoItem& AItem) {
  const std::wstring subject = UndoSubjectWords(AItem.Target);
  if (AItem.Restore == "absent") return subject + L": " + _(L"removed");
  return subject + L": " + _(L"back to") + L" " + FromUtf8(AItem.Restore);
}

// Why an item is not put back; empty when it is (or already was) as before.
std::wstring LeftAloneLine(const TUndoItem& AItem) {
  const std::wstring subject = UndoSubjectWords(AItem.Target);
  switch (AItem.Outcome) {
    case TUndoOutcome::ChangedSince:
      return subject + L": " + _(L"changed by someone else since (now ") + FromUtf8(AItem.Now) +
             L"), " + _(L"left alone");
    case TUndoOutcome::NotEmpty:
      return subject + L": " + _(L"holds other values now, left alone");
    case TUndoOutcome::Outside:
      return subject + L": " + _(L"not one of Stillmark's settings, ignored");
    case TUndoOutcome::Failed:
      return subject + L": " + FromUtf8(AItem.Error);
    default:
      return {};
  }
}

struct TTally {
  std::vector<std::wstring> Restored;  // put back, or would be in a dry run
  std::vector<std::wstring> LeftAlone;
  size_t Already = 0;
  size_t Failed = 0;
};

TTally Tally(const TUndoResult& AResult) {
  TTally tally;
  for (const TUndoItem& item : AResult.Items) {
    switch (item.Outcome) {
      case TUndoOutcome::Restored:
      case TUndoOutcome::WouldRestore:
        tally.Restored.push_back(ChangeLine(item));
        break;
      case TUndoOutcome::Already:
        ++tally.Already;
        break;
      case TUndoOutcome::Failed:
        ++tally.Failed;
        tally.LeftAlone.push_back(LeftAloneLine(item));
        break;
      default:
        tally.LeftAlone.push_back(LeftAloneLine(item));
        break;
    }
  }
  return tally;
}

}  // namespace

std::vector<std::wstring> CutUndoList(std::vector<std::wstring> ALines, size_t AMaxLines) {
  if (AMaxLines == 0 || ALines.size() <= AMaxLines) return ALines;
  const size_t more = ALines.size() - (AMaxLines - 1);
  ALines.resize(AMaxLines - 1);
  ALines.push_back(_(L"and ") + std::to_wstring(more) + _(L" more"));
  return ALines;
}

std::wstring UndoRunWords(const TJournalContents& AContents, std::optional<uint64_t> ARun) {
  if (ARun) {
    for (const TJournalRun& run : AContents.Runs) {
      if (run.Id != *ARun) continue;
      // "2026-12-16T18:44:38Z" reads as "2026-12-16 18:44 UTC".
      std::wstring when = FromUtf8(run.Time);
      if (when.size() >= 16 && when[10] == L'T')
        when = when.substr(0, 10) + L" " + when.substr(11, 5);
      return L"\u201C" + FromUtf8(run.Command) + L"\u201D " + _(L"of") + L" " + when + L" UTC";
    }
  }
  return _(L"the last run");
}

std::wstring UndoScopeWords(const TJournalContents& AContents, const TUndoResult& AResult) {
  if (AResult.ToOriginal) return _(L"Stillmark");
  return UndoRunWords(AContents, AResult.RunId);
}

TUndoBox UndoQuestion(const TUndoResult& ADryRun, const std::wstring& ARunWords) {
  TUndoBox box;
  if (!ADryRun.Error.empty()) {
    box.Kind = TUndoBoxKind::Error;
    box.Lead = _(L"The last changes cannot be undone: ") + FromUtf8(ADryRun.Error);
    return box;
  }
  if (!ADryRun.RunId && !ADryRun.ToOriginal) {
    box.Lead = _(L"There is nothing to undo: Stillmark has no recorded changes on this computer.");
    return box;
  }
  TTally tally = Tally(ADryRun);
  if (tally.Restored.empty()) {
    box.Lead = _(L"There is nothing to put back: what ") + ARunWords +
               _(L" changed is already as it was before.");
    if (!tally.LeftAlone.empty()) {
      box.Kind = TUndoBoxKind::Warning;
      box.Lead = _(L"There is nothing Stillmark can put back from ") + ARunWords +
                 _(L". These are left alone:");
      box.List = CutUndoList(std::move(tally.LeftAlone), kUndoListLines);
    }
    return box;
  }
  box.Kind = TUndoBoxKind::Question;
  box.Lead = _(L"Undo puts back what was there before ") + ARunWords + L" (" +
             Count(tally.Restored.size(), _n(L"setting", L"settings", tally.Restored.size())) +
             L"):";
  box.List = CutUndoList(std::move(tally.Restored), kUndoListLines);
  if (!tally.LeftAlone.empty()) {
    box.Tail =
        Count(tally.LeftAlone.size(), _n(L"other is", L"others are", tally.LeftAlone.size())) +
        _(L" left alone: changed by someone else since, or not Stillmark's.") + L" ";
  }
  box.Tail += _(L"Put them back now?");
  return box;
}

TUndoBox UndoOutcome(const TUndoResult& AResult, const std::wstring& ARunWords) {
  TUndoBox box;
  if (!AResult.Error.empty()) {
    box.Kind = TUndoBoxKind::Error;
    box.Lead = _(L"The changes could not be undone: ") + FromUtf8(AResult.Error);
    return box;
  }
  TTally tally = Tally(AResult);
  const std::wstring restored =
      tally.Restored.empty()
          ? _(L"Nothing needed putting back")
          : Count(tally.Restored.size(),
                  _n(L"setting was put back as it was before",
                     L"settings were put back as they were before", tally.Restored.size())) +
                L" " + ARunWords;
  if (tally.LeftAlone.empty()) {
    box.Kind = tally.Restored.empty() ? TUndoBoxKind::Information : TUndoBoxKind::Success;
    box.Lead = restored + L".";
    if (tally.Already > 0) {
      box.Lead += L" " + Count(tally.Already, _n(L"other was", L"others were", tally.Already)) +
                  _(L" already as before.");
    }
    return box;
  }
  box.Kind = tally.Failed > 0 ? TUndoBoxKind::Error : TUndoBoxKind::Warning;
  box.Lead = tally.Restored.empty() ? _(L"Nothing was put back:")
                                    : restored + _(L". These were not put back:");
  box.List = CutUndoList(std::move(tally.LeftAlone), kUndoListLines);
  box.Tail =
      _(L"Stillmark puts back only what it left there itself; what someone else changed "
        L"since stays as it is.");
  return box;
}

TUndoBox DriftQuestion(const std::vector<std::wstring>& AProbeNames) {
  TUndoBox box;
  box.Kind = TUndoBoxKind::Question;
  // One sentence with the count in it, so that a language can put the number where it goes.
  const size_t count = AProbeNames.size();
  box.Lead = _n(L"Windows switched {n} setting back on since you last fixed it",
                L"Windows switched {n} settings back on since you last fixed them", count);
  if (const size_t at = box.Lead.find(L"{n}"); at != std::wstring::npos) {
    box.Lead.replace(at, 3, std::to_wstring(count));
  }
  box.Lead += L":";
  box.List = CutUndoList(AProbeNames, kUndoListLines);
  box.Tail = _n(L"Switch it off again?", L"Switch them off again?", count);
  return box;
}

// What the program says around "Undo Last Changes": the question after a dry run (what will be
// put back) and the outcome after the undo (what was put back, what was left alone and why).
// Words only; the main window shows them in its message boxes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ChangeJournal.h"
#include "probes/ChangeUndo.h"

enum class TUndoBoxKind { Information, Question, Success, Warning, Error };

// A box's body is Lead, then the List (when not empty), then Tail.
struct TUndoBox {
  TUndoBoxKind Kind = TUndoBoxKind::Information;
  std::wstring Lead;
  std::vector<std::wstring> List;
  std::wstring Tail;
};

// A box's list holds at most this many lines; a longer one ends with "and N more".
inline constexpr size_t kUndoListLines = 8;

// The lines themselves, or the first ones and "and N more" in the last place.
std::vector<std::wstring> CutUndoList(std::vector<std::wstring> ALines, size_t AMaxLines);

// What a change touches, short enough for a box's line: "AllowTelemetry in DataCollection
// (64-bit)", "key DataCollection (32-bit)", "service DiagTrack", "task Proxy".
std::wstring UndoSubjectWords(const TJournalChange& AChange);

// "“Fix All” of 2026-12-16 18:44 UTC": the run as the user knows it; "the last run" when the
// journal does not name it.
std::wstring UndoRunWords(const TJournalContents& AContents, std::optional<uint64_t> ARun);

// The run the result undoes in words (UndoRunWords), or "Stillmark" when it goes back to the
// originals: "what was there before Stillmark".
std::wstring UndoScopeWords(const TJournalContents& AContents, const TUndoResult& AResult);

// After a dry run of the last run: Question when there is something to put back, else an
// Information (nothing to undo, or all already as before) or an Error (the journal failed).
TUndoBox UndoQuestion(const TUndoResult& ADryRun, const std::wstring& ARunWords);

// After a listing that found drift: the question whether to switch off again the probes named
// (as the tree names them).
TUndoBox DriftQuestion(const std::vector<std::wstring>& AProbeNames);

// After the undo: Success, Warning (something was left alone) or Error (something failed).
TUndoBox UndoOutcome(const TUndoResult& AResult, const std::wstring& ARunWords);

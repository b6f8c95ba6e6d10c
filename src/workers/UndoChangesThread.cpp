#include "UndoChangesThread.h"

#include <exception>
#include <stdexcept>

#include "platform/ChangeJournal.h"
#include "platform/Platform.h"
#include "probes/ChangeUndo.h"
#include "probes/UntRules.h"

TUndoChanges::TUndoChanges(bool ASuspended, IMainWindow& AMainWindow, TUndoScope AScope,
                           TSyncQueue& AQueue)
    : TThread(AQueue), FMainWindow(AMainWindow), FScope(AScope) {
  if (!ASuspended) Start();
}

TUndoChanges::~TUndoChanges() {
  // Execute uses this object's members: it must have returned before they go.
  WaitFor();
}

void TUndoChanges::Execute() {
  TUndoResult result;
  try {
    // Not registered with the busy dialog: this run has no close button.
    Synchronize([this] { FMainWindow.SetMarquee(true); });
    const TUndoPreview preview = PreviewUndo(FScope);
    bool agreed = false;
    Synchronize([&] {
      FMainWindow.SetMarquee(false);
      agreed = FMainWindow.ConfirmUndo(preview);
    });
    if (!agreed || (!preview.Result.RunId && !preview.Result.ToOriginal)) return;
    Synchronize([this] { FMainWindow.SetMarquee(true); });
    IPlatform& platform = CurrentPlatform();
    TChangeJournal* journal = platform.ChangeJournal();
    if (!journal) throw EJournalError("no change journal is kept");
    // The undo is a run too, so that it can be undone in turn.
    const TJournalRunScope run(
        journal, FScope == TUndoScope::ToOriginal ? kOriginalRunCommand : kRunCommand);
    TUndoRequest request;
    if (preview.Result.ToOriginal) {
      request.Scope = TUndoScope::ToOriginal;
    } else {
      request.Scope = TUndoScope::Run;
      // The run the dry run showed, so that what is undone is what the user agreed to.
      request.RunId = *preview.Result.RunId;
    }
    result = RunUndo(platform, InstalledUndoCatalogue(), journal->ReadAll(), request);
  } catch (const std::exception& error) {
    result.Error = error.what();
  }
  Synchronize([&] {
    FMainWindow.SetMarquee(false);
    FMainWindow.ShowUndoOutcome(result);
  });
}

TUndoCatalogue InstalledUndoCatalogue() {
  if (!RegistryPatcherList || !TaskSchedulerPatcherList || !ServicesPatcher) {
    throw std::logic_error("the probe catalogue is not loaded");
  }
  return TUndoCatalogue(*RegistryPatcherList, *TaskSchedulerPatcherList, *ServicesPatcher);
}

TUndoPreview PreviewUndo(TUndoScope AScope) {
  TUndoPreview preview;
  try {
    IPlatform& platform = CurrentPlatform();
    TChangeJournal* journal = platform.ChangeJournal();
    if (!journal) throw EJournalError("no change journal is kept");
    preview.Contents = journal->ReadAll();
    TUndoRequest request;
    request.Scope = AScope;
    request.DryRun = true;
    preview.Result = RunUndo(platform, InstalledUndoCatalogue(), preview.Contents, request);
  } catch (const std::exception& error) {
    preview.Result.Error = error.what();
  }
  return preview;
}

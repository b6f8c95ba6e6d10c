// Program entry: the platform and the probe catalogue, the application, the main window, the
// busy dialog, the message loop.
#include <windows.h>

#include "platform/TimingLog.h"
#include "platform/win32/ComOwners.h"
#include "platform/win32/Win32JournalStore.h"
#include "probes/UntRules.h"
#include "shell/ProgramLanguage.h"
#include "shell/SingleInstance.h"
#include "shell/UntLoading.h"
#include "shell/UntMain.h"
#include "ui/Application.h"

namespace {

// How long a start waits for a copy that is ending (a reload) before it gives way to it.
constexpr DWORD kInstanceWaitMilliseconds = 3000;

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  StartProcess();
  const TSingleInstance instance(kInstanceWaitMilliseconds);
  if (!instance.Owned()) {
    TSingleInstance::ActivateOther();
    return 0;
  }
  // One apartment for the window's thread, for the program's life: without it every picture's
  // decoding would start COM and end it again.
  const TComApartment com;
  // Every change goes through the change journal when it can be kept, so that it can be undone.
  // When it cannot (an unsafe folder, no rights), the program still works, unrecorded, and
  // says so; a damaged journal is kept aside and a fresh one started.
  TWin32JournaledPlatform system("Stillmark");
  TChangeJournal& journal = system.Journal();
  const bool recording = journal.Open();
  SetCurrentPlatform(recording ? &system.Platform() : &system.Unjournaled());
  // Before the first window: every caption is translated as it is made.
  LoadProgramLanguage();
  CreateRules();

  TApplication& application = Application();
  application.Initialize();
  TFrmMain& main = application.CreateForm<TFrmMain>();
  main.SetBusyDialogMaker([&application, &main]() -> TFrmLoading& {
    return application.CreateForm<TFrmLoading>(main);
  });
  main.SetChangeJournal(recording, journal.Error(), journal.TakeNotices());
  TimingLog::MarkWhenPainted("first-paint");
  application.Run();

  // The window has closed: a worker that could not stop then (its step had a box open) ends
  // now, before the windows and the catalogue it reaches go.
  main.StopWorkers();
  main.SetBusyDialog(nullptr);
  main.SetBusyDialogMaker(nullptr);
  application.DestroyForms();
  FreeRules();
  SetCurrentPlatform(nullptr);
  return 0;
}

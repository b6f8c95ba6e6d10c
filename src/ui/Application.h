// The application object: the GUI thread's message loop, its forms, the hidden application
// window (it receives WM_FONTCHANGE), the message filter and the activation handlers. It also
// serves the steps that worker threads hand to the GUI thread, through a message-only window.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "ui/Form.h"
#include "ui/GdiHandles.h"

class TApplication {
 public:
  TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  // Makes this thread the GUI thread: the window that serves handed steps, the priority hook
  // of worker threads, GDI+.
  void Initialize();
  // The hidden application window.
  HWND Handle() const { return FHandle.Get(); }

  // Builds a form owned by the application and runs its OnCreate; the first becomes the main
  // form (the one with the taskbar button whose closing ends the program).
  template <typename T, typename... Args>
  T& CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *form;
    if (!FMainForm) FMainForm = &ref;
    FForms.push_back(std::move(form));
    ref.DoCreate();
    return ref;
  }
  TForm* MainForm() const { return FMainForm; }
  void SetMainForm(TForm* form) { FMainForm = form; }
  // The forms the application owns, in creation order.
  std::vector<TForm*> Forms() const;
  // Frees the forms the application owns, newest first.
  void DestroyForms();

  // Shows the main form and runs the message loop until Terminate.
  void Run();
  // Runs every message waiting now.
  void ProcessMessages();
  // Waits for one message and handles it.
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // Sees every queued message first; set handled to keep it from its window.
  std::function<void(MSG&, bool& handled)> OnMessage;
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
  // After WM_FONTCHANGE reached the application window.
  std::function<void()> OnFontChange;
  // The one boundary for errors no handler caught: a window procedure, a timer or the message
  // loop that raised one answers its message as handled and goes on, and this is called with
  // the error from the message loop, on a clean stack. Errors raised while it runs, or before it
  // was called for an earlier one, are dropped: one report at a time.
  std::function<void(const std::exception_ptr&)> OnException;
  // Called by the boundary's catch blocks.
  void HandleException(std::exception_ptr error) noexcept;

  // Called by forms.
  void Activated(bool active);
  void FormDestroyed(TForm* form);

 private:
  static LRESULT CALLBACK AppWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  bool ProcessMessage(MSG& message);
  void ReportException();

  TWindowHandle FHandle;
  TWindowHandle FSyncWindow;
  std::vector<std::unique_ptr<TForm>> FForms;
  TForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FActive = false;
  std::exception_ptr FPendingError;
  bool FReporting = false;
};

// The application of this process.
TApplication& Application();

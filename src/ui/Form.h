// Top-level windows: borderless or framed, centred on the screen or placed by code, with a
// minimum size, an owner (popup parent), alpha blending of the whole window, Show/Hide,
// ShowModal and Close, and the form events. A frame is a container that fills its parent.
#pragma once

#include <functional>

#include "ui/WinControl.h"

enum TFormBorderStyle { bsNone, bsSizeable, bsDialog };
enum TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

using TCloseEvent = std::function<void(TCloseAction&)>;
using TMouseWheelEvent = std::function<void(TShiftState, int delta, TPoint, bool& handled)>;

class TForm : public TCustomControl {
 public:
  TForm();
  ~TForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition position) { FPosition = position; }
  void SetClientSize(int width, int height);
  void SetCaption(const std::wstring& caption);
  const std::wstring& Caption() const { return FCaption; }

  // Minimum outer size; 0 means none.
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  void SetMinSize(int width, int height);

  // The owner window: the form stays above it and hides and shows with it.
  TForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TForm* parent);

  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool on);
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t value);

  // Shows the form, placing it on its first show as Position says.
  void SetVisible(bool visible) override;
  TModalResult ShowModal();
  bool Modal() const { return FModal; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult result) { FModalResult = result; }
  void Close();

  // Runs OnCreate; the application calls it once the form is built.
  void DoCreate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TMouseWheelEvent OnMouseWheel;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void WndProc(TMessage& message) override;

 private:
  void PlaceOnFirstShow();
  // The main window's DPI became dpi: the program's scale follows it, the controls are laid out
  // again and the window takes the rectangle the system suggests (its own, scaled, without one).
  void TakeDpi(int dpi, const RECT* suggested);
  void ApplyLayered();
  // OnClose; false when it answers caNone.
  bool QueryClose(TCloseAction& action);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TPosition FPosition = poDesigned;
  std::wstring FCaption;
  int FMinWidth = 0;
  int FMinHeight = 0;
  TForm* FPopupParent = nullptr;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 255;
  bool FShownOnce = false;
  bool FModal = false;
  TModalResult FModalResult = mrNone;
};

class TFrame : public TCustomControl {
 public:
  explicit TFrame(TWinControl* parent);
};

// The drawn title bar of the kit's borderless windows: background, textures, icon, title and
// the system buttons; it moves, maximises (to the work area, by bounds), restores, minimises
// and closes its form.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/KyCaptionBar2Classes.h"
#include "kit/KyCaptionBar2Wnd.h"
#include "kit/KyControl.h"

class TForm;
class TKyShadow;

class TKyCustomCaptionBar2 : public TKyControl {
 public:
  using TKyButtonObj = KyCaptionBar2Classes::TKyButtonObj;

  // The owner is the form the bar acts on when it is one.
  explicit TKyCustomCaptionBar2(TWinControl* owner = nullptr);
  ~TKyCustomCaptionBar2() override;

  const std::wstring& Caption() const { return FCaption; }
  void SetCaption(const std::wstring& value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  const KyCaptionBar2Classes::TKyLookAndFeel& LookAndFeel() const { return FLookAndFeel; }
  // An empty glyph picture keeps the glyph that system button has.
  void SetLookAndFeel(const KyCaptionBar2Classes::TKyLookAndFeel& look);
  TKyShadow* Shadow() const { return FShadow; }
  void SetShadow(TKyShadow* value) { FShadow = value; }
  TForm* OwnerForm() const { return FOwnerForm; }
  void SetOwnerForm(TForm* value) { FOwnerForm = value; }
  bool Maximized() const { return FMaximized; }
  void SetMaximizedFlag(bool value) { FMaximized = value; }
  bool MaximizeOnDblClick() const { return FMaximizeOnDblClick; }
  void SetMaximizeOnDblClick(bool value) { FMaximizeOnDblClick = value; }
  TKyButtonObj* FocusedButton() const { return FFocusedButton; }
  void SetFocusedButton(TKyButtonObj* value) { FFocusedButton = value; }
  // Entries in list order: close, maximise, minimise, restore.
  TKyButtonObj& Buttons(int index) const { return *FButtons[size_t(index)]; }
  int ButtonsWidth() const { return FButtonsWidth; }

  TNotifyEvent OnMaximized;
  TNotifyEvent OnMinimized;
  TNotifyEvent OnRestored;
  // When set, the close button calls it instead of closing the form.
  TNotifyEvent OnClose;

  void SetMaximized();
  void SetRestored();
  void MoveForm();
  void ResetButtonState();
  // The first entry in list order whose rectangle holds the point (bar coordinates).
  TKyButtonObj* GetButtonByCoord(int x, int y) const;
  void OnButtonEnter(TKyButtonObj* entry);
  void OnButtonLeave(TKyButtonObj* entry);
  // Places the system buttons for the bar's current size (the first step of every paint).
  void LayoutButtons();

 protected:
  void Paint() override;
  void Resize() override;
  void MouseLeave() override;

 private:
  void CloseClick();
  void MinimizeClick();
  void DrawSystemButton(const TKyButtonObj& entry);
  void DrawTitle();

  TWinControl* FOwner;
  std::unique_ptr<TKyCaptionBar2Wnd> FMessagesHook;
  TForm* FOwnerForm = nullptr;
  bool FMaximized = false;
  TColor FColor;
  KyCaptionBar2Classes::TKyLookAndFeel FLookAndFeel;
  std::wstring FCaption = L"Corvane Caption Bar";
  std::vector<std::unique_ptr<TKyButtonObj>> FButtons;
  TKyButtonObj* FFocusedButton = nullptr;
  TRect FOldFormBound;
  TKyShadow* FShadow = nullptr;
  int FButtonsWidth = 0;
  bool FMaximizeOnDblClick = true;
};

class TKyCaptionBar2 : public TKyCustomCaptionBar2 {
 public:
  using TKyCustomCaptionBar2::TKyCustomCaptionBar2;
};

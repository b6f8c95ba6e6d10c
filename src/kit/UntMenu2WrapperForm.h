// The popup menu's borderless top-most window: flat rows of one height, glyphs, check marks,
// separators, header rows and, when the menu is taller than the work area, scroll rows.
#pragma once

#include <memory>

#include "kit/KyMenu2Classes.h"
#include "kit/KyShadow.h"
#include "ui/Form.h"

class TImageList;
class TKyCustomMenu2;
class TKyPopupMenu2;

class TFrmMenu2Wrapper : public TForm {
 public:
  TFrmMenu2Wrapper(TKyCustomMenu2& owner, TKyPopupMenu2& popupMenu);
  ~TFrmMenu2Wrapper() override;

  bool Initialized() const { return FInitialized; }
  bool ScrollVisible() const { return FScrollVisible; }
  void SetScrollVisible(bool on) { FScrollVisible = on; }
  void SetImages(const TImageList* images) { FImages = images; }
  // Where a row's caption starts: right of the image column.
  int CaptionLeft() const;
  int ScrollPos() const { return FScrollPos; }
  KyMenu2Classes::TKyMenuItem* FocusedButton() const { return FFocusedButton; }

  void OnMouseMove(int x, int y);
  void OnMouseClick(int x, int y);
  void OnScrollUpClick();
  void OnScrollDownClick();
  void ResetFocusButton();
  // Arrow keys move the hover row, Enter runs it, Escape closes the menu.
  void OnKey(unsigned virtualKey);
  // The row whose rectangle holds the point; separators and headers are never hit.
  KyMenu2Classes::TKyMenuItem* RowAtPos(int x, int y);

  TKyShadow KyShadow;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;

 private:
  void FormShow();
  void FormHide();
  void UpdateScrollState();
  void PaintRow(KyMenu2Classes::TKyMenuItem& row);
  void DrawGlyph(KyMenu2Classes::TKyMenuItem& row);
  void Hover(KyMenu2Classes::TKyMenuItem* row);

  TKyCustomMenu2& FOwner;
  bool FFirstShow = true;
  bool FInitialized = false;
  KyMenu2Classes::TKyLookAndFeel& FLookAndFeel;
  TKyPopupMenu2& FPopupMenu;
  bool FScrollVisible = false;
  int FScrollPos = 0;
  int FItemHeight;
  int FCurrentTop = 0;
  KyMenu2Classes::TKyMenuItem* FFocusedButton = nullptr;
  const TImageList* FImages = nullptr;
  bool FCanScrollUp = false;
  bool FCanScrollDown = false;
  std::unique_ptr<KyMenu2Classes::TKyMenuItem> FBtnScrollUp;
  std::unique_ptr<KyMenu2Classes::TKyMenuItem> FBtnScrollDown;
};

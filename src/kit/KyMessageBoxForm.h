// The message box window: drawn caption bar with only a close button, icon, upper-case title,
// justified body with an optional list between two texts, and flat buttons in a bottom bar.
// Enter answers with the first button, Escape closes as the close button does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/KyCaptionBar2.h"
#include "kit/KyJustifyLabel.h"
#include "kit/KyMessageBoxClasses.h"
#include "kit/KyPanel.h"
#include "kit/KyShadow.h"
#include "kit/model/MessageBoxLayout.h"
#include "ui/Form.h"
#include "ui/ListBox.h"
#include "ui/StdControls.h"
#include "ui/Timer.h"

// A list box that never shows a focus rectangle.
class TNoFocusListBox : public TListBox {
 public:
  using TListBox::TListBox;

 protected:
  TOwnerDrawState ItemState(int index) const override {
    return TListBox::ItemState(index) & ~TOwnerDrawState(odFocused);
  }
};

class TFrmKyMessageBox : public TForm {
 public:
  explicit TFrmKyMessageBox(TForm* owner);
  ~TFrmKyMessageBox() override;

  TKyButton2* ClickedButton() const { return FClickedButton; }
  void SetConfig(TKyMessageBoxItem* config) { FConfig = config; }
  void SetList(const std::vector<std::wstring>* list) { FList = list; }
  void SetContent(const std::wstring& content) { FContent = content; }

  // The handler of every button: remembers it and closes the box.
  void OnClick(TKyButton2* sender);
  void processResize();
  void TimerSizeTimer();

  // Designed parts.
  TKyCaptionBar2& NCA;
  TPanel& pCore;
  TImage& ImgIcon;
  TLabel& lTitle;
  TKyPanel& pBottom;
  TTimer TimerSize;
  TKyShadow KyShadow;

  TKyJustifyLabel* Body() const { return FBody; }
  TKyJustifyLabel* BodyFooter() const { return FBodyFooter; }
  // One row a line: an entry too long for the list's width takes several.
  TNoFocusListBox* BodyList() const { return FBodyList; }
  // The entries the list shows, as they were given; none when no list shows.
  std::vector<std::wstring> ListEntries() const;

 protected:
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  void FormShow();
  void FormHide();
  void buildContent();
  void styleBodyControl(TControl& control);
  TMessageBoxLayoutInput LayoutInput() const;
  // The list's entries wrapped to the width the layout gives the list.
  void WrapList();
  void BodyListDrawItem(int index, const TRect& rect, TOwnerDrawState state);

  TForm* FOwner;
  bool FFirstShow = true;
  int FMinHeight = 140;
  TKyButton2* FClickedButton = nullptr;
  TKyMessageBoxItem* FConfig = nullptr;
  const std::vector<std::wstring>* FList = nullptr;
  TKyJustifyLabel* FBody = nullptr;
  TKyJustifyLabel* FBodyFooter = nullptr;
  TNoFocusListBox* FBodyList = nullptr;
  std::vector<TMessageBoxListRow> FListRows;
  std::wstring FContent;
};

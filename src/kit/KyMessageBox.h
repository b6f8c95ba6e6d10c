// The kit's message box component: each operation builds a dialog in the kit's look, shows it
// modally over a parent form and frees it afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/KyMessageBoxClasses.h"
#include "kit/KyMessageBoxForm.h"
#include "ui/Picture.h"
#include "ui/PngImage.h"

enum TKyMessageBoxKind {
  mbkMessage,
  mbkWarning,
  mbkError,
  mbkInformation,
  mbkQuestion,
  mbkSuccess
};

class TKyCustomMessageBox {
 public:
  TKyCustomMessageBox();
  TKyCustomMessageBox(const TKyCustomMessageBox&) = delete;
  TKyCustomMessageBox& operator=(const TKyCustomMessageBox&) = delete;
  virtual ~TKyCustomMessageBox();

  // True when the first button ("&Yes") closed the box. A list, when given, goes where the body
  // holds the list marker.
  bool Question(const std::wstring& title, const std::wstring& body, TForm* popupParent,
                const std::vector<std::wstring>* list = nullptr);
  void ShowMessage(const std::wstring& body, TForm* popupParent);
  void Success(const std::wstring& title, const std::wstring& body, TForm* popupParent,
               const std::vector<std::wstring>* list = nullptr);
  void Error(const std::wstring& title, const std::wstring& body, TForm* popupParent,
             const std::vector<std::wstring>* list = nullptr);
  void Information(const std::wstring& title, const std::wstring& body, TForm* popupParent,
                   const std::vector<std::wstring>* list = nullptr);
  void Warning(const std::wstring& title, const std::wstring& body, TForm* popupParent,
               const std::vector<std::wstring>* list = nullptr);

  // A new box for the item, or none without an item; the caller frees box and item.
  std::unique_ptr<TFrmKyMessageBox> build(TKyMessageBoxItem* item, TForm* popupParent,
                                          const std::vector<std::wstring>* list);
  // Shows the box modally; nothing without a box.
  void run(TFrmKyMessageBox* box);

  TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(TColor color) { FCaptionColor = color; }
  TPicture& CaptionTexture() { return FCaptionTexture; }
  void SetCaptionTexture(const TPicture& picture) { FCaptionTexture.Assign(picture); }

  // Runs after a box is built and before it is shown (tests answer it from here).
  std::function<void(TFrmKyMessageBox&)> OnBoxShown;

 private:
  bool display(TKyMessageBoxKind kind, const std::wstring& title, const std::wstring& body,
               TForm* popupParent, const std::vector<std::wstring>* list);
  static std::unique_ptr<TPngImage> IconPicture(TKyMessageBoxIcon icon);

  TColor FCaptionColor;
  TPicture FCaptionTexture;
};

class TKyMessageBox : public TKyCustomMessageBox {
 public:
  using TKyCustomMessageBox::TKyCustomMessageBox;
};

// A text of the program's string resources, empty when missing.
std::wstring ResourceString(unsigned id);

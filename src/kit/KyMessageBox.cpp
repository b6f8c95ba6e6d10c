#include "kit/KyMessageBox.h"

#include "kit/KyButton2.h"
#include "kit/KyCommon.h"
#include "kit/KyResourceIds.h"
#include "platform/Translation.h"

namespace {

std::wstring ExecutableName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  const size_t slash = name.find_last_of(L"\\/");
  return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

std::wstring Upper(std::wstring text) {
  CharUpperBuffW(text.data(), DWORD(text.size()));
  return text;
}

}  // namespace

std::wstring ResourceString(unsigned id) {
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 && text ? Translation::_(std::wstring_view(text, size_t(length)))
                            : std::wstring();
}

TKyCustomMessageBox::TKyCustomMessageBox() : FCaptionColor(RgbHex(0x1B2530)) {}

TKyCustomMessageBox::~TKyCustomMessageBox() = default;

std::unique_ptr<TPngImage> TKyCustomMessageBox::IconPicture(TKyMessageBoxIcon icon) {
  // Loaded for each box, at the scale the box is made at.
  switch (icon) {
    case mbiSuccess:
      return LoadResourcePng(L"MB_ICONOK");
    case mbiError:
      return LoadResourcePng(L"MB_ICONHAND");
    case mbiWarning:
      return LoadResourcePng(L"MB_ICONWARNING");
    case mbiInformation:
      return LoadResourcePng(L"MB_ICONINFORMATION");
    case mbiQuestion:
      return LoadResourcePng(L"MB_ICONQUESTION");
    default:
      return nullptr;
  }
}

std::unique_ptr<TFrmKyMessageBox> TKyCustomMessageBox::build(
    TKyMessageBoxItem* item, TForm* popupParent, const std::vector<std::wstring>* list) {
  if (!item) return nullptr;
  auto box = std::make_unique<TFrmKyMessageBox>(popupParent);
  box->NCA.SetCaption(Upper(item->Caption()));
  // The box's own window text names it to the system and to assistive tools.
  box->SetCaption(item->Caption());
  box->lTitle.SetCaption(Upper(item->Title()));
  box->SetContent(item->Body());
  box->NCA.SetColor(FCaptionColor);
  if (FCaptionTexture.Assigned()) {
    KyCaptionBar2Classes::TKyLookAndFeel bar = box->NCA.LookAndFeel();
    bar.Textures.Background = FCaptionTexture;
    box->NCA.SetLookAndFeel(bar);
  }
  box->ImgIcon.Picture().Clear();
  if (std::unique_ptr<TPngImage> icon = IconPicture(item->Icon()); icon && !icon->Empty())
    box->ImgIcon.Picture().SetGraphic(std::move(icon));
  for (auto& entry : item->Buttons()) {
    TKyButton2& button = box->pBottom.Own<TKyButton2>();
    button.SetCaption(entry->Caption());
    button.Font().SetName(L"Open Sans Extrabold");
    button.Font().SetHeight(12);
    button.Font().SetQuality(fqClearType);
    button.SetBounds(0, 0, kit::KyScale(100), box->pBottom.Height());
    KyButton2Classes::TKyLookAndFeel look = button.LookAndFeel();
    look.Options.Caption.UpperCase = true;
    look.Options.Caption.Align = cpAlignCenter;
    button.SetLookAndFeel(look);
    TFrmKyMessageBox* form = box.get();
    TKyButton2* self = &button;
    button.OnClick = [form, self] { form->OnClick(self); };
    entry->SetBtn(&button);
  }
  box->SetList(list);
  box->SetConfig(item);
  return box;
}

void TKyCustomMessageBox::run(TFrmKyMessageBox* box) {
  if (!box) return;
  if (OnBoxShown) OnBoxShown(*box);
  box->ShowModal();
}

bool TKyCustomMessageBox::display(TKyMessageBoxKind kind, const std::wstring& title,
                                  const std::wstring& body, TForm* popupParent,
                                  const std::vector<std::wstring>* list) {
  auto item = std::make_unique<TKyMessageBoxItem>();
  const std::wstring ok = ResourceString(IDS_KY_OK);
  switch (kind) {
    case mbkMessage:
      item->Caption() = ExecutableName();
      item->SetIcon(mbiNone);
      item->AddButton(ok);
      break;
    case mbkWarning:
      item->Caption() = ResourceString(IDS_KY_WARNING);
      item->SetIcon(mbiWarning);
      item->AddButton(ok);
      break;
    case mbkError:
      item->Caption() = ResourceString(IDS_KY_ERROR);
      item->SetIcon(mbiError);
      item->AddButton(ok);
      break;
    case mbkInformation:
      item->Caption() = ResourceString(IDS_KY_INFORMATION);
      item->SetIcon(mbiInformation);
      item->AddButton(ok);
      break;
    case mbkQuestion:
      item->Caption() = ResourceString(IDS_KY_CONFIRM);
      item->SetIcon(mbiQuestion);
      item->AddButton(ResourceString(IDS_KY_YES));
      item->AddButton(ResourceString(IDS_KY_NO));
      break;
    case mbkSuccess:
      item->Caption() = Translation::_(L"Success");
      item->SetIcon(mbiSuccess);
      item->AddButton(ok);
      break;
  }
  item->Title() = title;
  item->Body() = body;
  std::unique_ptr<TFrmKyMessageBox> box = build(item.get(), popupParent, list);
  if (!box) return false;
  run(box.get());
  const bool first = !item->Buttons().empty() && box->ClickedButton() &&
                     box->ClickedButton() == item->Buttons().front()->Btn();
  box.reset();
  return kind == mbkQuestion && first;
}

bool TKyCustomMessageBox::Question(const std::wstring& title, const std::wstring& body,
                                   TForm* popupParent, const std::vector<std::wstring>* list) {
  return display(mbkQuestion, title, body, popupParent, list);
}

void TKyCustomMessageBox::ShowMessage(const std::wstring& body, TForm* popupParent) {
  display(mbkMessage, ExecutableName(), body, popupParent, nullptr);
}

void TKyCustomMessageBox::Success(const std::wstring& title, const std::wstring& body,
                                  TForm* popupParent, const std::vector<std::wstring>* list) {
  display(mbkSuccess, title, body, popupParent, list);
}

void TKyCustomMessageBox::Error(const std::wstring& title, const std::wstring& body,
                                TForm* popupParent, const std::vector<std::wstring>* list) {
  display(mbkError, title, body, popupParent, list);
}

void TKyCustomMessageBox::Information(const std::wstring& title, const std::wstring& body,
                                      TForm* popupParent, const std::vector<std::wstring>* list) {
  display(mbkInformation, title, body, popupParent, list);
}

void TKyCustomMessageBox::Warning(const std::wstring& title, const std::wstring& body,
                                  TForm* popupParent, const std::vector<std::wstring>* list) {
  display(mbkWarning, title, body, popupParent, list);
}

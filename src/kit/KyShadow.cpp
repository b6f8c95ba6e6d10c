#include "kit/KyShadow.h"

TKyCustomShadow::TKyCustomShadow(TForm* owner)
    : FOwner(owner),
      FForm(owner),
      FLookAndFeel(std::make_unique<KyShadowClass::TKyLookAndFeel>()) {}

TKyCustomShadow::~TKyCustomShadow() {
  FShadow.reset();
  SetEnabled(false);
}

void TKyCustomShadow::SetEnabled(bool value) {
  if (value == FEnabled || !FForm) return;
  FEnabled = value;
  if (value) {
    FOldBorderStyle = FForm->BorderStyle();
    FForm->SetBorderStyle(bsNone);
    FHook = std::make_unique<TWindowProcHook>(
        *FForm, [this](TMessage& message, const TWndMethod& previous) {
          previous(message);
          if (!FActive || !FShadow) return;
          if (message.Msg == WM_MOVE) FShadow->Follow(false);
          if (message.Msg == WM_SIZE) FShadow->Follow(true);
        });
    if (FActive) SetActive(false);
  } else {
    FHook.reset();
    FForm->SetBorderStyle(FOldBorderStyle);
  }
}

void TKyCustomShadow::CreateShadowWindow() {
  FShadow = std::make_unique<TMaterialShadowForm>(FForm, this);
  FShadow->Handle();
  // Shown without taking the activation from the form.
  FShadow->TWinControl::SetVisible(true);
  FShadow->OnShow();
}

void TKyCustomShadow::SetActive(bool value) {
  if (value == FActive) return;
  if (value) {
    CreateShadowWindow();
  } else {
    FShadow.reset();
  }
  FActive = value;
}

void TKyCustomShadow::SetState(TOwnerFormState value) {
  if (value == FState) return;
  FState = value;
  if (!FActive) return;
  if (value == ofsMaximized) {
    FShadow.reset();
  } else if (!FShadow) {
    CreateShadowWindow();
  }
}

// The drop shadow a borderless form carries: enabling takes over the form's frame, activating
// shows the shadow window, and the caption bar removes it while it maximises the form.
#pragma once

#include <memory>

#include "kit/KyShadowClass.h"
#include "kit/KyShadowForm.h"
#include "ui/Form.h"

class TKyCustomShadow {
 public:
  explicit TKyCustomShadow(TForm* owner);
  TKyCustomShadow(const TKyCustomShadow&) = delete;
  TKyCustomShadow& operator=(const TKyCustomShadow&) = delete;
  virtual ~TKyCustomShadow();

  bool Active() const { return FActive; }
  void SetActive(bool value);
  TOwnerFormState State() const { return FState; }
  void SetState(TOwnerFormState value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  TMaterialShadowForm* Shadow() const { return FShadow.get(); }
  KyShadowClass::TKyLookAndFeel& LookAndFeel() { return *FLookAndFeel; }
  TForm* Form() const { return FForm; }

 private:
  void CreateShadowWindow();

  TForm* FOwner;
  TForm* FForm;
  std::unique_ptr<TMaterialShadowForm> FShadow;
  bool FActive = false;
  bool FEnabled = false;
  TOwnerFormState FState = ofsNormal;
  std::unique_ptr<KyShadowClass::TKyLookAndFeel> FLookAndFeel;
  TFormBorderStyle FOldBorderStyle = bsSizeable;
  std::unique_ptr<TWindowProcHook> FHook;
};

class TKyShadow : public TKyCustomShadow {
 public:
  using TKyCustomShadow::TKyCustomShadow;
};

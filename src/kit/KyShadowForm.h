// The shadow window: a per-pixel-alpha layered window slightly larger than its form, owned by
// it (so above it and hidden with it), with a hole where the form is. It never takes the focus,
// follows the form and, when resizable, lets the user resize the form by its edges.
#pragma once

#include <array>
#include <memory>

#include "kit/KyShadowClass.h"
#include "ui/Bitmap.h"
#include "ui/Form.h"
#include "ui/Timer.h"

class TKyCustomShadow;

class TMaterialShadowForm : public TForm {
 public:
  TMaterialShadowForm(TForm* form, TKyCustomShadow* owner);
  ~TMaterialShadowForm() override;

  // Places the window around the form; redraws when updateShadow is true.
  void Follow(bool updateShadow);
  // First positioning and the start of the fade.
  void OnShow();

  int ShadowSize() const { return FShadowSize; }
  int BorderWidth() const { return FBorderWidthPx; }
  int Alpha() const { return FAlpha; }
  TTimer TimerShow;
  void TimerShowTimer();
  // The composed picture, the window's size (premultiplied).
  const TBitmap& Scene() const { return *ShadowScene; }

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  // Sprites, ring and minimum size at the program's scale, made again when it changed.
  void TakeScale();
  void ShadowWindowProc(TMessage& message, const TWndMethod& previous);
  void ResizeStep();
  void Redraw();
  void DrawRoundedCaps(int w, int h);

  TKyCustomShadow* FOwner;
  std::unique_ptr<TBitmap> ShadowScene;
  TForm* FForm;
  // T, B, L, R, TL, TR, BL, BR
  std::array<std::unique_ptr<TBitmap>, 8> FSprites;
  int FShadowSize = 0;
  bool FResizing = false;
  int FAlpha = 0;
  bool FFirstShow = true;
  std::unique_ptr<TWindowProcHook> FHook;
  int FBorderWidth = 0;    // at 96 dpi
  int FBorderWidthPx = 0;  // and at the scale the sprites were made for
  int FScaleDpi = 0;
  bool FStayOnTop = false;
  int FCornerHeight = 7;
  TBorderCornerMode FBorderMode = bcmNone;
  const KyShadowClass::TKyLookAndFeel* FLookAndFeel;
};

#include "kit/KyShadowForm.h"

#include "kit/KyCommon.h"
#include "kit/KyShadow.h"
#include "kit/model/KyAnimation.h"
#include "kit/model/KyScale.h"
#include "kit/model/KyShadowGeometry.h"
#include "ui/GdiPlus.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

const wchar_t* const kSpriteSuffixes[] = {L"_SPRITE_T",  L"_SPRITE_B",  L"_SPRITE_L",
                                          L"_SPRITE_R",  L"_SPRITE_TL", L"_SPRITE_TR",
                                          L"_SPRITE_BL", L"_SPRITE_BR"};

TRect WindowBounds(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace

TMaterialShadowForm::TMaterialShadowForm(TForm* form, TKyCustomShadow* owner)
    : FOwner(owner), FForm(form), FLookAndFeel(&owner->LookAndFeel()) {
  const KyShadowClass::TKyLookAndFeel& look = *FLookAndFeel;
  FStayOnTop = look.StayOnTop;
  FBorderMode = look.BorderColor == clNone ? bcmNone : look.RoundedBorder;
  FBorderWidth = look.BorderColor == clNone ? 0 : std::max(look.BorderWidth, 0);

  SetBorderStyle(bsNone);
  SetColor(clBlack);
  SetDoubleBuffered(true);
  SetPopupParent(form);
  TimerShow.SetInterval(1);
  TimerShow.OnTimer = [this] { TimerShowTimer(); };

  ShadowScene = std::make_unique<TBitmap>();
  TakeScale();
  FHook = std::make_unique<TWindowProcHook>(*this,
                                            [this](TMessage& message, const TWndMethod& previous) {
                                              ShadowWindowProc(message, previous);
                                            });
}

TMaterialShadowForm::~TMaterialShadowForm() {
  TimerShow.SetEnabled(false);
  ShadowScene.reset();
  FHook.reset();
  // The window goes before the form's own destructor runs, while this object is whole.
  if (HandleAllocated()) DestroyWindow(Handle());
}

void TMaterialShadowForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.ExStyle |= WS_EX_NOACTIVATE | WS_EX_LAYERED;
  if (FStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
}

void TMaterialShadowForm::TakeScale() {
  const TDpiScale scale = ProgramScale();
  if (FScaleDpi == scale.Dpi()) return;
  FScaleDpi = scale.Dpi();
  // The sprites are soft ramps drawn at 96 dpi: stretched to the scale they stay smooth.
  const std::wstring prefix = FLookAndFeel->ShadowMode == smSlim ? L"POPUP" : L"SHADOW";
  for (size_t i = 0; i < FSprites.size(); ++i) {
    LoadResourcePngBitmap(prefix + kSpriteSuffixes[i], FSprites[i]);
    if (!scale.IsIdentity() && !FSprites[i]->Empty()) {
      ResizeBitmap32(FSprites[i].get(), scale.Scale(FSprites[i]->Width()),
                     scale.Scale(FSprites[i]->Height()));
    }
  }
  FShadowSize = FSprites[0]->Height();
  FBorderWidthPx = scale.Scale(FBorderWidth);
  FCornerHeight = scale.Scale(7);
  SetMinSize(kit::ShadowMinimumSize(FForm->MinWidth(), FShadowSize, FBorderWidthPx),
             kit::ShadowMinimumSize(FForm->MinHeight(), FShadowSize, FBorderWidthPx));
}

void TMaterialShadowForm::ShadowWindowProc(TMessage& message, const TWndMethod& previous) {
  switch (message.Msg) {
    case WM_SIZE:
      ResizeStep();
      message.Result = 0;
      return;
    case WM_ACTIVATE:
      if (LOWORD(message.WParam) != WA_INACTIVE) SetActiveWindow(nullptr);
      message.Result = 0;
      return;
    case WM_MOUSEACTIVATE:
      message.Result = MA_NOACTIVATE;
      return;
    case WM_DPICHANGED:
      // The shadow's place and sprites follow its form, not the rectangle the system suggests.
      Follow(true);
      message.Result = 0;
      return;
    case WM_NCHITTEST:
      previous(message);
      if (!FFirstShow && FLookAndFeel->Resizable) {
        message.Result =
            kit::ShadowHitTest({short(LOWORD(message.LParam)), short(HIWORD(message.LParam))},
                               WindowBounds(Handle()), kit::KyScale(kit::kShadowGripDistance));
      }
      return;
    default:
      previous(message);
      return;
  }
}

void TMaterialShadowForm::ResizeStep() {
  if (!FLookAndFeel->Resizable || FResizing || FFirstShow) return;
  FResizing = true;
  try {
    const TRect form = kit::FormBoundsInside(WindowBounds(Handle()), FShadowSize, FBorderWidthPx);
    FForm->SetBounds(form.Left, form.Top, form.Width(), form.Height());
    Redraw();
  } catch (...) {
    FResizing = false;
    throw;
  }
  FResizing = false;
}

void TMaterialShadowForm::OnShow() {
  FFirstShow = false;
  Follow(true);
  if (FLookAndFeel->FadeOnShow) {
    TimerShow.SetEnabled(true);
  } else {
    FAlpha = 255;
    Redraw();
  }
}

void TMaterialShadowForm::TimerShowTimer() {
  const kit::TAnimationStep step = kit::ShadowFadeStep(FAlpha);
  FAlpha = step.Value;
  Redraw();
  if (step.Stop) TimerShow.SetEnabled(false);
}

void TMaterialShadowForm::Follow(bool updateShadow) {
  if (FFirstShow || FResizing) return;
  TakeScale();
  const TRect bounds =
      kit::ShadowBoundsAround(WindowBounds(FForm->Handle()), FShadowSize, FBorderWidthPx);
  // The size change would otherwise run the resize step back into the form.
  FResizing = true;
  SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  FResizing = false;
  if (updateShadow) Redraw();
}

void TMaterialShadowForm::Redraw() {
  if (FFirstShow || !HandleAllocated()) return;
  TWindowDc screen(nullptr);
  const TRect window = WindowBounds(Handle());
  const int w = window.Width(), h = window.Height();
  InitBitmap32(ShadowScene.get(), w, h);
  if (ShadowScene->Empty()) return;
  TCanvas& scene = ShadowScene->Canvas();

  kit::TSpriteSizes sizes;
  TPoint* slots[] = {&sizes.T,  &sizes.B,  &sizes.L,  &sizes.R,
                     &sizes.TL, &sizes.TR, &sizes.BL, &sizes.BR};
  for (size_t i = 0; i < FSprites.size(); ++i) {
    *slots[i] = {FSprites[i]->Width(), FSprites[i]->Height()};
  }
  for (const kit::TSpritePlacement& place : kit::SpritePlacements(sizes, w, h)) {
    const TBitmap& sprite = *FSprites[size_t(place.Sprite)];
    if (sprite.Empty() || place.Target.Width() < 1 || place.Target.Height() < 1) continue;
    TBitmap stretched(sprite);
    ResizeBitmap32(&stretched, place.Target.Width(), place.Target.Height());
    DrawBitmap32(scene, stretched, place.Target.Left, place.Target.Top);
  }

  // The form shows through the hole and takes its own mouse input there.
  const int s = FShadowSize, bw = FBorderWidthPx;
  const TRect hole = kit::ShadowHole(w, h, s, bw);
  {
    TRegionHandle region(CreateRectRgn(0, 0, w, h));
    TRegionHandle cut(CreateRectRgn(hole.Left, hole.Top, hole.Right, hole.Bottom));
    CombineRgn(region.Get(), region.Get(), cut.Get(), RGN_DIFF);
    // The window owns the region once it is set.
    if (SetWindowRgn(Handle(), region.Get(), FALSE)) static_cast<void>(region.Release());
  }

  if (FBorderMode == bcmNone) {
    if (bw > 0) {
      const uint32_t ring = kit::RgbToArgb(ColorToRGB(FLookAndFeel->BorderColor), 255);
      GdiFlush();
      for (int y = s; y < h - s; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(ShadowScene->ScanLine(y));
        for (int x = s; x < w - s; ++x) row[x] = ring;
      }
    }
  } else {
    DrawRoundedCaps(w, h);
  }
  // A region is ignored on a layered window by some systems (Wine): the hole must also be
  // transparent in the picture, or an opaque ring would cover the form.
  GdiFlush();
  for (int y = std::max(hole.Top, 0); y < std::min(hole.Bottom, h); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(ShadowScene->ScanLine(y));
    for (int x = std::max(hole.Left, 0); x < std::min(hole.Right, w); ++x) row[x] = 0;
  }

  const LONG_PTR exStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
  if (!(exStyle & WS_EX_LAYERED)) {
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  }
  if (FLookAndFeel->ShadowColor != clNone)
    TintBitmap32(ShadowScene.get(), FLookAndFeel->ShadowColor);

  POINT position{window.Left, window.Top};
  SIZE size{w, h};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(FAlpha), AC_SRC_ALPHA};
  GdiFlush();
  UpdateLayeredWindow(Handle(), screen.Get(), &position, &size, ShadowScene->Dc(), &source, 0,
                      &blend, ULW_ALPHA);
}

void TMaterialShadowForm::DrawRoundedCaps(int w, int h) {
  const int s = FShadowSize;
  const int capWidth = w - 2 * s;
  const int capHeight = FCornerHeight;
  if (capWidth < 1) return;
  const uint32_t brush = ColorToGPColor(FLookAndFeel->BorderColor);
  const float d = float(kit::KyScale(16));
  const auto cw = float(capWidth), ch = float(capHeight);
  TBitmap cap;
  if (FBorderMode == bcmTop || FBorderMode == bcmBoth) {
    InitBitmap32(&cap, capWidth, capHeight);
    TGpCanvas gp(cap);
    gp.SetAntiAlias(true);
    TGpPath path;
    path.AddArc(-1, -1, d, d, 180, 90);
    path.AddArc(cw - d, -1, d, d, 270, 90);
    path.CloseFigure();
    gp.FillPath(path, brush);
    DrawBitmap32(ShadowScene->Canvas(), cap, s, s - capHeight);
  }
  if (FBorderMode == bcmBottom || FBorderMode == bcmBoth) {
    InitBitmap32(&cap, capWidth, capHeight);
    TGpCanvas gp(cap);
    gp.SetAntiAlias(true);
    TGpPath path;
    path.AddArc(cw - d, ch - d, d, d, 0, 90);
    path.AddArc(-1, ch - d, d, d, 90, 90);
    path.CloseFigure();
    gp.FillPath(path, brush);
    DrawBitmap32(ShadowScene->Canvas(), cap, s, h - s);
  }
}

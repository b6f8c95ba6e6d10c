#include "kit/KyCheckBox.h"

#include <algorithm>

#include "kit/KyColors.h"
#include "kit/KyCommon.h"

namespace {

const TGifImage* AnimatedGif(const TPicture& picture) {
  return dynamic_cast<const TGifImage*>(picture.Graphic());
}

}  // namespace

TKyCustomCheckBox::TKyCustomCheckBox(TWinControl* parent) : TKyControl(parent) {
  SetBounds(Left(), Top(), kit::KyScale(160), kit::KyScale(28));
  Font().SetName(L"Open Sans");
  Font().SetHeight(12);
  Font().SetColor(DefaultFontColor);
  Font().SetQuality(fqClearType);
  FDefaultCaptionColor = Font().Color();
  TKyControl::SetCursor(FEnabledCursor);
  FAnimationTimer.OnTimer = [this] { AnimationTick(); };
}

TKyCustomCheckBox::~TKyCustomCheckBox() { FAnimationTimer.SetEnabled(false); }

void TKyCustomCheckBox::SetLookAndFeel(const KyCheckBox::TLookAndFeel& look) {
  if (SetAndRepaint(FLookAndFeel, look) && !FEnabled)
    Font().SetColor(FLookAndFeel.DisabledCaptionColor);
}

void TKyCustomCheckBox::SetCaption(const std::wstring& caption) {
  SetAndRepaint(FCaption, caption);
}

bool TKyCustomCheckBox::OtherRadioChecked() const {
  if (!FGroup) return false;
  return std::any_of(FGroup->begin(), FGroup->end(), [this](TKyCustomCheckBox* box) {
    return box != this && box->Parent() == Parent() && box->FBehavior.CheckBoxType == ctRadioBox &&
           box->Checked();
  });
}

void TKyCustomCheckBox::SetChecked(bool checked) {
  if (checked == FChecked) return;
  if (FBehavior.CheckBoxType == ctRadioBox && checked && FGroup) {
    for (TKyCustomCheckBox* box : *FGroup)
      if (box != this && box->Parent() == Parent() && box->FBehavior.CheckBoxType == ctRadioBox &&
          box->Checked())
        box->SetChecked(false);
  }
  FChecked = checked;
  Invalidate();
}

void TKyCustomCheckBox::SetCursor(TCursor cursor) {
  FEnabledCursor = cursor;
  TKyControl::SetCursor(cursor);
  Invalidate();
}

void TKyCustomCheckBox::SetCheckEnabled(bool enabled) {
  FEnabled = enabled;
  if (enabled) {
    TKyControl::SetCursor(FEnabledCursor);
    Font().SetColor(FDefaultCaptionColor);
  } else {
    TKyControl::SetCursor(crArrow);
    FDefaultCaptionColor = Font().Color();
    Font().SetColor(FLookAndFeel.DisabledCaptionColor);
  }
  Invalidate();
}

void TKyCustomCheckBox::Click() {
  TKyControl::Click();
  if (!CheckBoxClickChanges(FEnabled, FBehavior.CheckBoxType, OtherRadioChecked())) return;
  if (FBehavior.GIFAnimated && Animating()) return;
  bool animate = false;
  if (FBehavior.GIFAnimated) {
    if (AnimatedGif(FLookAndFeel.ImgUnchecked) && AnimatedGif(FLookAndFeel.ImgChecked)) {
      FGIFScene = FChecked ? FLookAndFeel.ImgChecked : FLookAndFeel.ImgUnchecked;
      FGifMaxCount = AnimatedGif(FGIFScene)->FrameCount();
      FGifCurCount = 0;
      FGifFrame = 0;
      FAnimationTimer.SetInterval(unsigned(std::max(1, FBehavior.GIFAnimationSpeed)));
      FAnimationTimer.SetEnabled(true);
      animate = true;
    } else {
      FBehavior.GIFAnimated = false;
    }
  }
  if (OnBeforeChange) OnBeforeChange();
  SetChecked(!FChecked);
  if (OnChange) OnChange();
  if (!animate) Invalidate();
}

void TKyCustomCheckBox::AnimationTick() {
  const TGifImage* scene = AnimatedGif(FGIFScene);
  if (!scene) {
    FAnimationTimer.SetEnabled(false);
    return;
  }
  switch (CheckBoxGifTick(FGifCurCount, FGifMaxCount)) {
    case TGifTick::End:
      Invalidate();
      FGIFScene.Clear();
      if (OnAnimationEnd) OnAnimationEnd();
      FAnimationTimer.SetEnabled(false);
      break;
    case TGifTick::CountOnly:
      FGifCurCount = 1;
      break;
    case TGifTick::NextFrame:
      FGifFrame = std::min(FGifFrame + 1, scene->FrameCount() - 1);
      ++FGifCurCount;
      Invalidate();
      break;
  }
}

TCheckBoxLayout TKyCustomCheckBox::CurrentLayout() const {
  const KyCheckBox::TLookAndFeel& look = FLookAndFeel;
  const TGifImage* scene = AnimatedGif(FGIFScene);
  const TPicture& picture = FChecked ? look.ImgChecked : look.ImgUnchecked;
  const TImageList* images = look.GlyphImages;
  TCheckBoxLayoutInput in;
  in.Position = look.CheckBoxPosition;
  in.HaveGlyph = images && look.GlyphIndex >= 0;
  in.GlyphPosition = look.GlyphPosition;
  in.BorderMargin = kit::KyScale(look.ImgBorderMargin);
  in.CaptionMargin = kit::KyScale(look.CaptionMarginLeft);
  in.Gap = kit::KyScale(4);
  in.PictureWidth = scene ? scene->Width() : picture.Width();
  in.GlyphWidth = images ? images->Width() : 0;
  in.ClientWidth = ClientWidth();
  return CheckBoxLayout(in, look.ImgUnchecked.Assigned() && look.ImgChecked.Assigned());
}

int TKyCustomCheckBox::CaptionRoom() const {
  const TCheckBoxLayout layout = CurrentLayout();
  return Width() - layout.CaptionRightReserve - layout.CaptionLeft;
}

void TKyCustomCheckBox::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  const int w = ClientWidth();
  const int h = ClientHeight();
  const KyCheckBox::TLookAndFeel& look = FLookAndFeel;
  const TGifImage* scene = AnimatedGif(FGIFScene);
  if (look.TransparentBackground)
    DrawParentBackground(this, canvas.Handle(), true, 0, 0);
  else
    FillRectColor(canvas, ClientRect(), Color());
  const TPicture& picture = FChecked ? look.ImgChecked : look.ImgUnchecked;
  const bool shown = look.ImgUnchecked.Assigned() && look.ImgChecked.Assigned();
  const int iw = scene ? scene->Width() : picture.Width();
  const int ih = scene ? scene->Height() : picture.Height();
  const TImageList* images = look.GlyphImages;
  const bool haveGlyph = images && look.GlyphIndex >= 0;
  const TCheckBoxLayout layout = CurrentLayout();
  if (shown) {
    const int top = h / 2 - ih / 2;
    if (FEnabled && scene) {
      const TBitmap& frame = scene->Frame(FGifFrame);
      frame.Draw(canvas, TRect{layout.PictureX, top, layout.PictureX + iw, h / 2 + ih / 2});
    } else if (FEnabled) {
      canvas.Draw(layout.PictureX, top, *picture.Graphic());
    } else {
      TBitmap grey;
      InitBitmap32(&grey, picture.Width(), picture.Height());
      picture.Graphic()->Draw(grey.Canvas(),
                              TRect::Bounds(0, 0, picture.Width(), picture.Height()));
      GrayscaleBitmap32(&grey);
      grey.DrawTo(canvas.Handle(),
                  TRect::Bounds(layout.PictureX, top, grey.Width(), grey.Height()));
    }
  }
  std::wstring trimmed = FCaption;
  trimmed.erase(0, trimmed.find_first_not_of(L" \t"));
  if (!trimmed.empty()) {
    canvas.Brush.Style = bsClear;
    canvas.Font = Font();
    const int tw = canvas.TextWidth(FCaption);
    const int th = canvas.TextHeight(FCaption);
    const int pad = kit::KyScale(2);
    TRect r{layout.CaptionLeft, h / 2 - th / 2 - pad, Width() - layout.CaptionRightReserve,
            h / 2 + th / 2 + pad};
    canvas.DrawText(FCaption, r, DT_LEFT | DT_WORD_ELLIPSIS);
    if (FBehavior.AutoSizeCaption) {
      const int width = layout.CaptionLeft + tw + layout.AutoSizeExtra;
      if (width != w) SetWidth(width);
    }
  }
  if (haveGlyph) images->Draw(canvas, layout.GlyphX, h / 2 - images->Height() / 2, look.GlyphIndex);
  canvas.Unlock();
}

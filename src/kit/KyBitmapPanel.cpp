#include "kit/KyBitmapPanel.h"

#include "kit/KyCommon.h"

TKyCustomBitmapPanel::TKyCustomBitmapPanel(TWinControl* parent) : TKyControl(parent) {
  SetBounds(Left(), Top(), kit::KyScale(300), kit::KyScale(150));
  SetDoubleBuffered(true);
}

void TKyCustomBitmapPanel::SetBackgroundColor(TColor color) {
  SetAndRepaint(FBackgroundColor, color);
}

void TKyCustomBitmapPanel::SetBackgroundImage(const TBitmap& image) {
  FBackgroundImage = image;
  Invalidate();
}

void TKyCustomBitmapPanel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Lock();
  FillRectColor(canvas, ClientRect(), FBackgroundColor);
  if (FBackgroundImage.Width() > 0 && FBackgroundImage.Height() > 0)
    BitBlt(canvas.Handle(), 0, 0, FBackgroundImage.Width(), FBackgroundImage.Height(),
           FBackgroundImage.Dc(), 0, 0, SRCCOPY);
  canvas.Unlock();
}

#include "kit/KyPanel2.h"

#include "kit/KyCommon.h"

TKyCustomPanel2::TKyCustomPanel2(TWinControl* parent) : TKyControl(parent) {
  SetDoubleBuffered(true);
}

void TKyCustomPanel2::Paint() {
  TCanvas& canvas = Canvas();
  if (!canvas.Handle()) return;
  FillRectColor(canvas, ClientRect(), FLookAndFeel.BackgroundColor);
  const KyPanel2Classes::TKyTexture& texture = FLookAndFeel.Texture;
  if (!IsPictureAssigned(&texture.Picture)) return;
  TilePicture(&canvas, &texture.Picture, Width(), Height(), kit::KyScale(texture.RepeatRect.Left),
              kit::KyScale(texture.RepeatRect.Top), FLookAndFeel.BackgroundColor);
}

// The one place where a size the kit's designs give in pixels at 96 dpi becomes device pixels,
// at the program's scale (ui/model/DpiScale.h). Looks and layouts keep their 96-dpi numbers and
// go through here where they are used, so a change of DPI needs no control to store new sizes.
#pragma once

#include "ui/model/DpiScale.h"

namespace kit {

inline int KyScale(int pixelsAt96Dpi) { return ProgramScale().Scale(pixelsAt96Dpi); }
// The device size of a box at (left, width), both at 96 dpi: neighbours touch at every scale.
inline int KyScaleSize(int leftAt96, int widthAt96) {
  return ProgramScale().Size(leftAt96, widthAt96);
}

// A box designed at 96 dpi, with its edges in device pixels.
inline TRect KyScaleRect(int left, int top, int width, int height) {
  return ProgramScale().Rect(TRect::Bounds(left, top, width, height));
}

}  // namespace kit

#include "ui/model/AlignLayout.h"

#include <algorithm>

void AlignItems(const TRect& client, std::vector<TAlignItem>& items) {
  TRect rest = client;
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (auto& item : items) {
      if (item.Align != pass || !item.Visible) continue;
      const int width = std::max(0, item.Bounds.Width());
      const int height = std::max(0, item.Bounds.Height());
      const int restWidth = std::max(0, rest.Width());
      const int restHeight = std::max(0, rest.Height());
      switch (pass) {
        case alTop:
          item.Bounds = TRect::Bounds(rest.Left, rest.Top, restWidth, height);
          rest.Top += height;
          break;
        case alBottom:
          item.Bounds = TRect::Bounds(rest.Left, rest.Bottom - height, restWidth, height);
          rest.Bottom -= height;
          break;
        case alLeft:
          item.Bounds = TRect::Bounds(rest.Left, rest.Top, width, restHeight);
          rest.Left += width;
          break;
        case alRight:
          item.Bounds = TRect::Bounds(rest.Right - width, rest.Top, width, restHeight);
          rest.Right -= width;
          break;
        default:
          item.Bounds = TRect::Bounds(rest.Left, rest.Top, restWidth, restHeight);
          break;
      }
    }
  }
}

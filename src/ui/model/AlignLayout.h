// Places aligned controls inside a client rectangle, as the platform's class library does:
// top-aligned ones stacked from the top in creation order, then bottom ones from the bottom,
// then left, right, and client-aligned ones fill what remains.
#pragma once

#include <vector>

#include "ui/model/UiTypes.h"

struct TAlignItem {
  TAlign Align = alNone;
  bool Visible = true;
  TRect Bounds;  // in: current bounds; out: the aligned bounds
};

void AlignItems(const TRect& client, std::vector<TAlignItem>& items);

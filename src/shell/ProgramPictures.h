// The program's pictures as the windows take them.
#pragma once

#include <functional>

#include "kit/KyButton2.h"
#include "shell/Pictures.h"
#include "ui/Picture.h"
#include "ui/StdControls.h"

// The picture of the program's resources at the program's scale; empty when it is missing.
TPicture ResourcePicture(const TPictureResource& AResource);

// Gives the picture to ASet at the program's scale now, and again, loaded afresh, each time the
// scale of AHolder (the control that shows it) changes: a picture is never stretched from the
// scale it was loaded at.
void ShowPicture(TControl& AHolder, const TPictureResource& AResource,
                 std::function<void(const TPicture&)> ASet);
// The picture of a picture control; the glyph of a button.
void ShowPicture(TImage& AImage, const TPictureResource& AResource);
void ShowGlyph(TKyButton2& AButton, const TPictureResource& AResource);

// The program's pictures as the windows take them.
#pragma once

#include "shell/Pictures.h"
#include "ui/Picture.h"

// The picture of the program's resources; empty when it is missing.
TPicture ResourcePicture(const TPictureResource& AResource);

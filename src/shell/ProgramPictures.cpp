#include "shell/ProgramPictures.h"

#include "kit/KyCommon.h"

TPicture ResourcePicture(const TPictureResource& AResource) {
  TPicture picture;
  if (auto png = LoadResourcePng(AResource.Name)) picture.SetGraphic(std::move(png));
  return picture;
}

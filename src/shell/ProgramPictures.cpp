#include "shell/ProgramPictures.h"

#include <utility>

#include "kit/KyCommon.h"

TPicture ResourcePicture(const TPictureResource& AResource) {
  TPicture picture;
  if (auto png = LoadResourcePng(AResource.Name)) picture.SetGraphic(std::move(png));
  return picture;
}

void ShowPicture(TControl& AHolder, const TPictureResource& AResource,
                 std::function<void(const TPicture&)> ASet) {
  AHolder.AtEveryScale([AResource, set = std::move(ASet)] { set(ResourcePicture(AResource)); });
}

void ShowPicture(TImage& AImage, const TPictureResource& AResource) {
  ShowPicture(AImage, AResource,
              [&AImage](const TPicture& APicture) { AImage.SetPicture(APicture); });
}

void ShowGlyph(TKyButton2& AButton, const TPictureResource& AResource) {
  ShowPicture(AButton, AResource, [&AButton](const TPicture& APicture) {
    KyButton2Classes::TKyLookAndFeel look = AButton.LookAndFeel();
    look.Glyph.Glyph = APicture;
    AButton.SetLookAndFeel(look);
  });
}

#include "shell/ProgramLook.h"

#include "shell/ProgramPictures.h"

namespace Look {

void SetFontLook(TFont& font, const TFontLook& look) {
  font.SetName(look.Face);
  font.SetHeight(look.Height);
  font.SetColor(look.Color);
  font.SetQuality(fqClearType);
}

void SetBarButtonLook(TKyButton2& AButton, TColor APressed) {
  using namespace KyButton2Classes;
  TKyLookAndFeel& look = AButton.LookAndFeel();
  look.ButtonMode = bmButton;
  look.Background().Colors().SetNormal(Face);
  look.Background().Colors().SetHover(FaceHover);
  look.Background().Colors().SetActive(APressed);
  for (TKyBorder* border : {&look.Borders().BorderLeft(), &look.Borders().BorderTop(),
                            &look.Borders().BorderRight(), &look.Borders().BorderBottom()}) {
    border->SetBorderWidth(1);
    border->Colors().SetNormal(Line);
    border->Colors().SetHover(LineHover);
    border->Colors().SetActive(LineHover);
  }
  TKyCaption& caption = look.Options().Caption();
  caption.SetAlign(cpAlignLeft);
  caption.SetMarginLeft(8);
  caption.SetMarginRight(8);
  caption.SetUpperCase(false);
  caption.Colors().SetNormal(TextGrey);
  caption.Colors().SetHover(TextGrey);
  caption.Colors().SetActive(TextGrey);
  look.Glyph().SetMode(gmGlyph);
  look.Glyph().SetMargin(8);
  look.Glyph().FillOptions().SetNormal(TextGrey);
  look.Glyph().FillOptions().SetHover(TextGrey);
  look.Glyph().FillOptions().SetActive(TextGrey);
  look.Wave().OnNormalColor = FacePressed;
  look.Wave().OnHoverColor = FacePressed;
  look.Bubble().SetVisible(false);
  SetFontLook(AButton.Font(), ButtonText);
}

void SetBadgeLook(TKyButton2& AButton) {
  auto& look = AButton.LookAndFeel();
  look.ButtonMode = bmBadge;
  AButton.SetCursor(crHandPoint);
  AButton.SetTransparent(true);
  look.Borders().SetVisible(false);
  look.Options().Caption().SetVisible(false);
  look.Background().Colors().SetNormal(Face);
  look.Background().Colors().SetHover(BadgeRing);
  look.Background().Colors().SetActive(BadgeRing);
  look.Wave().OnNormalColor = FacePressed;
  look.Wave().OnHoverColor = BadgeWaveHover;
  look.BorderBadge().SetWidth(2);
  look.BorderBadge().Colors().SetNormal(BadgeRing);
  look.BorderBadge().Colors().SetHover(BadgeRingHover);
  look.BorderBadge().Colors().SetActive(BadgeRingHover);
  look.Glyph().SetMode(gmGlyph);
}

void SetViewBackdropLook(TKyPanel2& APanel) {
  KyPanel2Classes::TKyLookAndFeel look = APanel.LookAndFeel();
  look.BackgroundColor = clWhite;
  look.Texture.Picture = ResourcePicture(picViewTexture);
  look.Texture.RepeatRect = {.Left = 0, .Top = 41};
  APanel.SetLookAndFeel(look);
}

void SetCardLook(TKyRoundedPanel& ACard, TColor AFace, TColor ABorder) {
  ACard.SetPanelColor(clWhite);
  ACard.SetLookAndFeel({.BackgroundColor = AFace,
                        .BackgroundAlpha = 255,
                        .BorderRadius = 26,
                        .BorderWidth = 4,
                        .BorderColor = ABorder});
  ACard.SetTransparent(true);
}

}  // namespace Look

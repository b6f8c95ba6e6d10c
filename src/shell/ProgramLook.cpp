#include "shell/ProgramLook.h"

#include "shell/ProgramPictures.h"
#include "shell/model/BarButtons.h"
#include "ui/Dpi.h"

namespace Look {

void SetFontLook(TFont& font, const TFontLook& look) {
  font.SetName(look.Face);
  font.SetHeight(look.Height);
  font.SetColor(look.Color);
  font.SetQuality(fqClearType);
}

void SetBarButtonLook(TKyButton2& AButton, TColor APressed) {
  using namespace KyButton2Classes;
  TKyLookAndFeel look = AButton.LookAndFeel();
  look.ButtonMode = bmButton;
  look.Background.Colors = {Face, FaceHover, APressed};
  for (TKyBorder* border : {&look.Borders.BorderLeft, &look.Borders.BorderTop,
                            &look.Borders.BorderRight, &look.Borders.BorderBottom}) {
    *border = {1, {Line, LineHover, LineHover}};
  }
  TKyCaption& caption = look.Options.Caption;
  caption.Align = cpAlignLeft;
  caption.MarginLeft = 8;
  caption.MarginRight = 8;
  caption.UpperCase = false;
  caption.Colors = {TextGrey, TextGrey, TextGrey};
  look.Glyph.Mode = gmGlyph;
  look.Glyph.Margin = 8;
  look.Glyph.FillOptions = {TextGrey, TextGrey, TextGrey};
  look.Wave = {FacePressed, FacePressed};
  look.Bubble.Visible = false;
  AButton.SetLookAndFeel(look);
  SetFontLook(AButton.Font(), ButtonText);
}

void FitBarButtonWidth(TKyButton2& AButton, int ADesignedWidth) {
  AButton.SetWidth(BarButtons::Width(ScreenTextWidth(AButton.Font(), AButton.Caption()),
                                     ProgramScale(), ADesignedWidth));
}

void SetBadgeLook(TKyButton2& AButton) {
  KyButton2Classes::TKyLookAndFeel look = AButton.LookAndFeel();
  look.ButtonMode = bmBadge;
  AButton.SetCursor(crHandPoint);
  AButton.SetTransparent(true);
  look.Borders.Visible = false;
  look.Options.Caption.Visible = false;
  look.Background.Colors = {Face, BadgeRing, BadgeRing};
  look.Wave = {FacePressed, BadgeWaveHover};
  look.BorderBadge.Width = 2;
  look.BorderBadge.Colors = {BadgeRing, BadgeRingHover, BadgeRingHover};
  look.Glyph.Mode = gmGlyph;
  AButton.SetLookAndFeel(look);
}

void SetGlyph(TKyButton2& AButton, const TPictureResource& AGlyph, bool AFill) {
  KyButton2Classes::TKyLookAndFeel look = AButton.LookAndFeel();
  look.Glyph.Fill = AFill;
  AButton.SetLookAndFeel(look);
  ShowGlyph(AButton, AGlyph);
}

void SetViewBackdropLook(TKyPanel2& APanel) {
  KyPanel2Classes::TKyLookAndFeel look = APanel.LookAndFeel();
  look.BackgroundColor = clWhite;
  look.Texture.RepeatRect = {.Left = 0, .Top = 41};
  APanel.SetLookAndFeel(look);
  ShowPicture(APanel, picViewTexture, [&APanel](const TPicture& ATexture) {
    KyPanel2Classes::TKyLookAndFeel textured = APanel.LookAndFeel();
    textured.Texture.Picture = ATexture;
    APanel.SetLookAndFeel(textured);
  });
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

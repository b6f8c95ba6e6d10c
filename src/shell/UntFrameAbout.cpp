#include "shell/UntFrameAbout.h"

#include "shell/model/AboutText.h"
#include "shell/model/Links.h"
#include "shell/model/ViewLayout.h"

namespace {

// A link badge: the glyph greys on the disc, white on the network's colour under the mouse.
void LinkBadge(TKyButton2& button, const TPictureResource& glyph, uint32_t colour, uint32_t wave) {
  SetBadgeLook(button);
  button.SetBounds(0, 0, 49, 46);
  auto& look = button.LookAndFeel();
  look.Glyph().SetGlyph(ResourcePicture(glyph));
  look.Glyph().SetFill(true);
  look.Glyph().FillOptions().SetNormal(RgbHex(0xEAEAEA));
  look.Glyph().FillOptions().SetHover(clWhite);
  look.Glyph().FillOptions().SetActive(clWhite);
  look.Background().Colors().SetHover(RgbHex(colour));
  look.Background().Colors().SetActive(RgbHex(colour));
  look.Wave().OnHoverColor = RgbHex(wave);
  look.BorderBadge().Colors().SetHover(RgbHex(colour));
  look.BorderBadge().Colors().SetActive(RgbHex(colour));
}

}  // namespace

TFrameAbout::TFrameAbout(TWinControl* AParent, IViewHost& AHost)
    : TFrame(AParent),
      pCore(Own<TKyPanel2>()),
      pForm(pCore.Own<TKyPanel>()),
      ImgPortrait(pForm.Own<TImage>()),
      btnCorvane(pForm.Own<TKyButton2>()),
      btnTwitter(pForm.Own<TKyButton2>()),
      btnLinkedin(pForm.Own<TKyButton2>()),
      btnCorvaneFacebook(pForm.Own<TKyButton2>()),
      btnCorvaneLinkedin(pForm.Own<TKyButton2>()),
      sSep(pForm.Own<TShape>()),
      sb(pForm.Own<TScrollBox>()),
      p1(sb.Own<TKyJustifyLabel>()),
      FHost(AHost) {
  SetColor(clWhite);
  SetDoubleBuffered(true);
  SetBounds(0, 0, 688, 498);

  pCore.SetAlign(alClient);
  pCore.LookAndFeel().SetBackgroundColor(clWhite);
  pCore.LookAndFeel().Texture().SetPicture(ResourcePicture(picViewTexture));
  pCore.LookAndFeel().Texture().RepeatRect().SetLeft(0);
  pCore.LookAndFeel().Texture().RepeatRect().SetTop(41);

  pForm.LookAndFeel().SetMode(pmNormal);
  pForm.LookAndFeel().SetBackgroundColor(clWhite);
  pForm.LookAndFeel().SetBorderColor(RgbHex(0xF7F8F8));
  pForm.LookAndFeel().SetBorderWidth(2);

  const ViewLayout::TAboutLayout designed = ViewLayout::AboutDesigned({});
  ImgPortrait.SetPicture(ResourcePicture(picPortrait));
  ImgPortrait.SetBounds(0, designed.Portrait.Top, picPortrait.Width, picPortrait.Height);
  ImgPortrait.SetCursor(crHandPoint);
  ImgPortrait.OnClick = [this] {
    OpenLink(std::wstring(Links::LinkAddress(Links::lnkAuthorMessage)));
  };

  SetBadgeLook(btnCorvane);
  btnCorvane.SetBounds(0, designed.Portrait.Top, picMakerLogo.Width, picMakerLogo.Height);
  btnCorvane.LookAndFeel().Glyph().SetGlyph(ResourcePicture(picMakerLogo));
  btnCorvane.LookAndFeel().Glyph().SetFill(false);
  btnCorvane.OnClick = [this] { OpenLink(std::wstring(Links::LinkAddress(Links::lnkMakerSite))); };

  struct TBadge {
    TKyButton2& Button;
    const TPictureResource& Glyph;
    uint32_t Colour, Wave;
    Links::TLink Link;
  };
  for (const TBadge& badge : {
           TBadge{btnTwitter, picSocialMessage, 0x03A9F4, 0x0287BF, Links::lnkAuthorMessage},
           TBadge{btnLinkedin, picSocialProfessional, 0x007EBB, 0x006393,
                  Links::lnkAuthorProfessional},
           TBadge{btnCorvaneFacebook, picSocialNetwork, 0x3B5998, 0x2B406C, Links::lnkMakerSocial},
           TBadge{btnCorvaneLinkedin, picSocialProfessional, 0x007EBB, 0x006393,
                  Links::lnkMakerProfessional},
       }) {
    LinkBadge(badge.Button, badge.Glyph, badge.Colour, badge.Wave);
    const Links::TLink link = badge.Link;
    badge.Button.OnClick = [this, link] { OpenLink(std::wstring(Links::LinkAddress(link))); };
  }

  sSep.SetBounds(0, designed.Sep.Top, 100, 3);
  sSep.Pen().Color = RgbHex(0xF7F8F8);
  sSep.Brush().Color = RgbHex(0xF7F8F8);

  sb.SetColor(clWhite);
  // The wheel belongs to the main window, which scrolls the text one line a notch: the box
  // passes it up instead of scrolling its own lines.
  FWheelHook =
      std::make_unique<TWindowProcHook>(sb, [this](TMessage& message, const TWndMethod& previous) {
        if (message.Msg == WM_MOUSEWHEEL) {
          message.Result = DefWindowProcW(sb.Handle(), message.Msg, message.WParam, message.LParam);
          return;
        }
        previous(message);
      });

  p1.SetTransparent(true);
  p1.Font().SetName(L"Open Sans Semibold");
  p1.Font().SetHeight(13);
  p1.Font().SetColor(RgbHex(0x626566));
  p1.Font().SetQuality(fqClearType);
  p1.SetStrings(AboutText());
  p1.SetBounds(0, 0, ViewLayout::AboutTextWidth, 20);
  sb.SetLineSize(JustifiedLineHeight(p1));
}

void TFrameAbout::OnShow() { UpdateLayout(); }

void TFrameAbout::Resize() {
  TFrame::Resize();
  UpdateLayout();
}

void TFrameAbout::UpdateLayout() {
  PaintOffScreen(p1);

  ViewLayout::TAboutSizes sizes;
  sizes.CoreWidth = pCore.ClientWidth();
  sizes.CoreHeight = pCore.ClientHeight();
  sizes.PortraitWidth = ImgPortrait.Width();
  sizes.PortraitHeight = ImgPortrait.Height();
  sizes.MakerWidth = btnCorvane.Width();
  sizes.MakerHeight = btnCorvane.Height();
  sizes.LinkWidth = btnTwitter.Width();
  sizes.LinkHeight = btnTwitter.Height();
  sizes.SepHeight = sSep.Height();
  sizes.TextWidth = p1.Width();
  sizes.TextHeight = p1.Height();
  ViewLayout::TAboutLayout previous;
  previous.Portrait = ImgPortrait.BoundsRect();
  previous.Sep = sSep.BoundsRect();
  const ViewLayout::TAboutLayout l = ViewLayout::AboutLayout(sizes, previous);

  pForm.SetBoundsRect(l.Form);
  sSep.SetBoundsRect(l.Sep);
  sb.SetBoundsRect(l.Box);
  // The text's top is the top of the content: the scroll box keeps its position.
  p1.SetBoundsRect(
      TRect::Bounds(l.Text.Left, l.Text.Top - sb.Position(), l.Text.Width(), l.Text.Height()));
  sb.SetPosition(sb.Position());
  sb.UpdateScrollBar();
  ImgPortrait.SetBoundsRect(l.Portrait);
  btnCorvane.SetBoundsRect(l.Maker);
  btnTwitter.SetBoundsRect(l.AuthorMessage);
  btnLinkedin.SetBoundsRect(l.AuthorProfessional);
  btnCorvaneFacebook.SetBoundsRect(l.MakerSocial);
  btnCorvaneLinkedin.SetBoundsRect(l.MakerProfessional);
}

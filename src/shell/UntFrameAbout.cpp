#include "shell/UntFrameAbout.h"

#include "kit/model/KyScale.h"
#include "shell/ProgramLook.h"
#include "shell/model/AboutText.h"
#include "shell/model/Links.h"
#include "shell/model/ViewLayout.h"

namespace {

// A link badge: the glyph greys on the disc, white on the network's colour under the mouse.
void LinkBadge(TKyButton2& button, const TPictureResource& glyph,
               const Look::TNetworkLook& network) {
  Look::SetBadgeLook(button);
  button.SetBoundsRect(kit::KyScaleRect(0, 0, 49, 46));
  KyButton2Classes::TKyLookAndFeel look = button.LookAndFeel();
  look.Glyph.Fill = true;
  look.Glyph.FillOptions = {Look::BadgeRing, clWhite, clWhite};
  look.Background.Colors.Hover = network.Face;
  look.Background.Colors.Active = network.Face;
  look.Wave.OnHoverColor = network.Wave;
  look.BorderBadge.Colors.Hover = network.Face;
  look.BorderBadge.Colors.Active = network.Face;
  button.SetLookAndFeel(look);
  ShowGlyph(button, glyph);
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
  SetBoundsRect(kit::KyScaleRect(0, 0, 688, 498));

  pCore.SetAlign(alClient);
  Look::SetViewBackdropLook(pCore);

  pForm.SetLookAndFeel(
      {.BackgroundColor = clWhite, .BorderColor = Look::Line, .BorderWidth = 2, .Mode = pmNormal});

  const ViewLayout::TAboutLayout designed = ViewLayout::AboutDesigned({});
  ShowPicture(ImgPortrait, picPortrait);
  ImgPortrait.SetBoundsRect(
      kit::KyScaleRect(0, designed.Portrait.Top, picPortrait.Width, picPortrait.Height));
  BindLink(ImgPortrait, Links::lnkAuthorMessage, OpenLink);

  Look::SetBadgeLook(btnCorvane);
  btnCorvane.SetBoundsRect(
      kit::KyScaleRect(0, designed.Portrait.Top, picMakerLogo.Width, picMakerLogo.Height));
  Look::SetGlyph(btnCorvane, picMakerLogo, false);
  BindLink(btnCorvane, Links::lnkMakerSite, OpenLink);

  struct TBadge {
    TKyButton2& Button;
    const TPictureResource& Glyph;
    const Look::TNetworkLook& Network;
    Links::TLink Link;
  };
  for (const TBadge& badge : {
           TBadge{btnTwitter, picSocialMessage, Look::MessageNetwork, Links::lnkAuthorMessage},
           TBadge{btnLinkedin, picSocialProfessional, Look::ProfessionalNetwork,
                  Links::lnkAuthorProfessional},
           TBadge{btnCorvaneFacebook, picSocialNetwork, Look::SocialNetwork, Links::lnkMakerSocial},
           TBadge{btnCorvaneLinkedin, picSocialProfessional, Look::ProfessionalNetwork,
                  Links::lnkMakerProfessional},
       }) {
    LinkBadge(badge.Button, badge.Glyph, badge.Network);
    BindLink(badge.Button, badge.Link, OpenLink);
  }

  sSep.SetBoundsRect(kit::KyScaleRect(0, designed.Sep.Top, 100, 3));
  sSep.Pen().Color = Look::Line;
  sSep.Brush().Color = Look::Line;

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
  Look::SetFontLook(p1.Font(), Look::BodyText);
  p1.SetStrings(AboutText());
  p1.SetBoundsRect(kit::KyScaleRect(0, 0, ViewLayout::AboutTextWidth, 20));
  sb.SetLineSize(p1.LineHeight());
}

void TFrameAbout::OnShow() { UpdateLayout(); }

void TFrameAbout::Resize() {
  TFrame::Resize();
  UpdateLayout();
}

void TFrameAbout::UpdateLayout() {
  ViewLayout::TAboutSizes sizes;
  sizes.Scale = ProgramScale();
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
  sizes.TextHeight = p1.HeightFor(sizes.TextWidth);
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

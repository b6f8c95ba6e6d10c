#include "shell/model/ViewLayout.h"

namespace ViewLayout {

THomeLayout HomeLayout(const THomeSizes& s) {
  THomeLayout l;
  l.Logo = TRect::Bounds(Centred(s.ClientWidth, s.LogoSize), 16, s.LogoSize, s.LogoSize);
  const int formTop = l.Logo.Bottom + 16;
  l.Text = TRect::Bounds(16, 16, CardTextWidth(s.FormWidth), s.TextHeight);
  l.Legend = TRect::Bounds(l.Text.Left, l.Text.Bottom, l.Text.Width(), s.LegendHeight);
  l.Form =
      TRect::Bounds(Centred(s.ClientWidth, s.FormWidth), formTop, s.FormWidth, l.Legend.Bottom + 4);
  l.Rate = TRect::Bounds(s.BottomWidth - s.RateWidth - 8, Centred(s.BottomHeight, s.RateHeight),
                         s.RateWidth, s.RateHeight);
  l.Stars = TRect::Bounds(8, Centred(s.BottomHeight, s.StarsHeight), s.StarsWidth, s.StarsHeight);
  l.Tweak = TRect::Bounds(l.Logo.Right, l.Logo.Top + s.LogoSize / 2 - s.TweakSize / 2, s.TweakSize,
                          s.TweakSize);
  return l;
}

TWin10Layout Win10Layout(const TWin10Sizes& s) {
  TWin10Layout l;
  l.Logo = TRect::Bounds(Centred(s.ClientWidth, s.LogoWidth), 16, s.LogoWidth, s.LogoHeight);
  l.Text = TRect::Bounds(16, 16, CardTextWidth(s.FormWidth), s.TextHeight);
  l.Form = TRect::Bounds(Centred(s.ClientWidth, s.FormWidth), l.Logo.Bottom + 16, s.FormWidth,
                         s.TextHeight + 32);
  // Two by two, 16 apart across the middle of the view and 8 apart down.
  const int tokensTop = l.Form.Bottom + 16;
  l.WinXP =
      TRect::Bounds(s.ClientWidth / 2 - s.TokenWidth - 8, tokensTop, s.TokenWidth, s.TokenHeight);
  l.WinVista = TRect::Bounds(l.WinXP.Right + 16, tokensTop, s.TokenWidth, s.TokenHeight);
  l.Win7 = TRect::Bounds(l.WinXP.Left, l.WinXP.Bottom + 8, s.TokenWidth, s.TokenHeight);
  l.Win8 = TRect::Bounds(l.WinVista.Left, l.Win7.Top, s.TokenWidth, s.TokenHeight);
  l.Legend = TRect::Bounds(l.Form.Left, l.Win8.Bottom + 16, l.Form.Width(), s.LegendHeight);
  l.HowToUpgrade = TRect::Bounds(l.Form.Width() - s.HowWidth - 8, l.Form.Height() - s.HowHeight - 8,
                                 s.HowWidth, s.HowHeight);
  l.Continue =
      TRect::Bounds(s.BottomWidth - s.ContinueWidth - 8, Centred(s.BottomHeight, s.ContinueHeight),
                    s.ContinueWidth, s.ContinueHeight);
  l.Check =
      TRect::Bounds(8, Centred(s.BottomHeight, s.CheckHeight), l.Continue.Left - 8, s.CheckHeight);
  return l;
}

TAboutLayout AboutDesigned(const TAboutSizes& s) {
  TAboutLayout designed;
  designed.Portrait = TRect::Bounds(0, 8, s.PortraitWidth, s.PortraitHeight);
  designed.Sep = TRect::Bounds(0, designed.Portrait.Bottom + 8, 0, s.SepHeight);
  return AboutLayout(s, designed);
}

TAboutLayout AboutLayout(const TAboutSizes& s, const TAboutLayout& previous) {
  TAboutLayout l;
  l.Form = TRect::Bounds(16, 16, s.CoreWidth - 32, s.CoreHeight - 32);
  const int formWidth = l.Form.Width();
  const int sepWidth = formWidth * 70 / 100;
  l.Sep = TRect::Bounds(Centred(formWidth, sepWidth), previous.Portrait.Bottom + 8, sepWidth,
                        s.SepHeight);
  const int boxTop = l.Sep.Bottom + 16;
  l.Box = TRect::Bounds(2, boxTop, formWidth - 4, l.Form.Height() - boxTop - 2);
  l.Text = TRect::Bounds(Centred(formWidth, s.TextWidth), 0, s.TextWidth, s.TextHeight);
  // One row, centred on the middle of the room above the separator: two author buttons, the
  // portrait, the maker's logo, two maker buttons.
  const int rowMiddle = l.Sep.Top / 2;
  l.Portrait = TRect::Bounds(formWidth / 2 - s.PortraitWidth - 4, rowMiddle - s.PortraitHeight / 2,
                             s.PortraitWidth, s.PortraitHeight);
  l.Maker = TRect::Bounds(l.Portrait.Right + 8, l.Portrait.Top, s.MakerWidth, s.MakerHeight);
  const int linkTop = rowMiddle - s.LinkHeight / 2;
  l.AuthorMessage =
      TRect::Bounds(l.Portrait.Left - s.LinkWidth - 8, linkTop, s.LinkWidth, s.LinkHeight);
  l.AuthorProfessional =
      TRect::Bounds(l.AuthorMessage.Left - s.LinkWidth - 8, linkTop, s.LinkWidth, s.LinkHeight);
  l.MakerSocial = TRect::Bounds(l.Maker.Right + 8, linkTop, s.LinkWidth, s.LinkHeight);
  l.MakerProfessional = TRect::Bounds(l.MakerSocial.Right + 8, linkTop, s.LinkWidth, s.LinkHeight);
  return l;
}

}  // namespace ViewLayout

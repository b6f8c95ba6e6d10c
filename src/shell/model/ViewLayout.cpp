#include "shell/model/ViewLayout.h"

namespace ViewLayout {

THomeLayout HomeLayout(const THomeSizes& s) {
  const auto px = [&s](int at96) { return s.Scale.Scale(at96); };
  THomeLayout l;
  l.Logo = TRect::Bounds(Centred(s.ClientWidth, s.LogoSize), px(16), s.LogoSize, s.LogoSize);
  const int formTop = l.Logo.Bottom + px(16);
  l.Text = TRect::Bounds(px(16), px(16), CardTextWidth(s.FormWidth, s.Scale), s.TextHeight);
  l.Legend = TRect::Bounds(l.Text.Left, l.Text.Bottom, l.Text.Width(), s.LegendHeight);
  l.Form = TRect::Bounds(Centred(s.ClientWidth, s.FormWidth), formTop, s.FormWidth,
                         l.Legend.Bottom + px(4));
  l.Rate = TRect::Bounds(s.BottomWidth - s.RateWidth - px(8), Centred(s.BottomHeight, s.RateHeight),
                         s.RateWidth, s.RateHeight);
  l.Stars =
      TRect::Bounds(px(8), Centred(s.BottomHeight, s.StarsHeight), s.StarsWidth, s.StarsHeight);
  l.Tweak = TRect::Bounds(l.Logo.Right, l.Logo.Top + s.LogoSize / 2 - s.TweakSize / 2, s.TweakSize,
                          s.TweakSize);
  return l;
}

TWin10Layout Win10Layout(const TWin10Sizes& s) {
  const auto px = [&s](int at96) { return s.Scale.Scale(at96); };
  TWin10Layout l;
  l.Logo = TRect::Bounds(Centred(s.ClientWidth, s.LogoWidth), px(16), s.LogoWidth, s.LogoHeight);
  l.Text = TRect::Bounds(px(16), px(16), CardTextWidth(s.FormWidth, s.Scale), s.TextHeight);
  l.Form = TRect::Bounds(Centred(s.ClientWidth, s.FormWidth), l.Logo.Bottom + px(16), s.FormWidth,
                         s.TextHeight + px(32));
  // Two by two, 16 apart across the middle of the view and 8 apart down.
  const int tokensTop = l.Form.Bottom + px(16);
  l.WinXP = TRect::Bounds(s.ClientWidth / 2 - s.TokenWidth - px(8), tokensTop, s.TokenWidth,
                          s.TokenHeight);
  l.WinVista = TRect::Bounds(l.WinXP.Right + px(16), tokensTop, s.TokenWidth, s.TokenHeight);
  l.Win7 = TRect::Bounds(l.WinXP.Left, l.WinXP.Bottom + px(8), s.TokenWidth, s.TokenHeight);
  l.Win8 = TRect::Bounds(l.WinVista.Left, l.Win7.Top, s.TokenWidth, s.TokenHeight);
  l.Legend = TRect::Bounds(l.Form.Left, l.Win8.Bottom + px(16), l.Form.Width(), s.LegendHeight);
  l.HowToUpgrade = TRect::Bounds(l.Form.Width() - s.HowWidth - px(8),
                                 l.Form.Height() - s.HowHeight - px(8), s.HowWidth, s.HowHeight);
  l.Continue =
      TRect::Bounds(s.BottomWidth - s.ContinueWidth - px(8),
                    Centred(s.BottomHeight, s.ContinueHeight), s.ContinueWidth, s.ContinueHeight);
  l.Check = TRect::Bounds(px(8), Centred(s.BottomHeight, s.CheckHeight), l.Continue.Left - px(8),
                          s.CheckHeight);
  return l;
}

TAboutLayout AboutDesigned(const TAboutSizes& s) {
  const auto px = [&s](int at96) { return s.Scale.Scale(at96); };
  TAboutLayout designed;
  designed.Portrait = TRect::Bounds(0, px(8), s.PortraitWidth, s.PortraitHeight);
  designed.Sep = TRect::Bounds(0, designed.Portrait.Bottom + px(8), 0, s.SepHeight);
  return AboutLayout(s, designed);
}

TAboutLayout AboutLayout(const TAboutSizes& s, const TAboutLayout& previous) {
  const auto px = [&s](int at96) { return s.Scale.Scale(at96); };
  TAboutLayout l;
  l.Form = TRect::Bounds(px(16), px(16), s.CoreWidth - px(32), s.CoreHeight - px(32));
  const int formWidth = l.Form.Width();
  const int sepWidth = formWidth * 70 / 100;
  l.Sep = TRect::Bounds(Centred(formWidth, sepWidth), previous.Portrait.Bottom + px(8), sepWidth,
                        s.SepHeight);
  const int boxTop = l.Sep.Bottom + px(16);
  l.Box = TRect::Bounds(px(2), boxTop, formWidth - px(4), l.Form.Height() - boxTop - px(2));
  l.Text = TRect::Bounds(Centred(formWidth, s.TextWidth), 0, s.TextWidth, s.TextHeight);
  // One row, centred on the middle of the room above the separator: two author buttons, the
  // portrait, the maker's logo, two maker buttons.
  const int rowMiddle = l.Sep.Top / 2;
  const int gap = px(8);
  l.Portrait = TRect::Bounds(formWidth / 2 - s.PortraitWidth - px(4),
                             rowMiddle - s.PortraitHeight / 2, s.PortraitWidth, s.PortraitHeight);
  l.Maker = TRect::Bounds(l.Portrait.Right + gap, l.Portrait.Top, s.MakerWidth, s.MakerHeight);
  const int linkTop = rowMiddle - s.LinkHeight / 2;
  l.AuthorMessage =
      TRect::Bounds(l.Portrait.Left - s.LinkWidth - gap, linkTop, s.LinkWidth, s.LinkHeight);
  l.AuthorProfessional =
      TRect::Bounds(l.AuthorMessage.Left - s.LinkWidth - gap, linkTop, s.LinkWidth, s.LinkHeight);
  l.MakerSocial = TRect::Bounds(l.Maker.Right + gap, linkTop, s.LinkWidth, s.LinkHeight);
  l.MakerProfessional =
      TRect::Bounds(l.MakerSocial.Right + gap, linkTop, s.LinkWidth, s.LinkHeight);
  return l;
}

}  // namespace ViewLayout

#include "shell/UntFrameHome.h"

#include "kit/model/KyScale.h"
#include "platform/Translation.h"
#include "shell/ProgramLook.h"
#include "shell/model/Links.h"
#include "shell/model/ViewLayout.h"

using Translation::_;
using Translation::N_;

namespace {

constexpr std::wstring_view HomeText = N_(
    L"Windows 10 by far the most functional, ergonomic, and secure Windows version ever released "
    L"and we seriously advise our users to upgrade to the OS. Unfortunately, Win 10 still "
    L"includes the probes built into Windows operating systems since Win 7 that collect data to "
    L"improve user experience and ease of use. We consider these probes not just annoying, but "
    L"intrusive, so we designed this utility to safely disable them. It also includes rollback "
    L"capability in case you change your mind.");

}  // namespace

TFrameHome::TFrameHome(TWinControl* AParent, IViewHost& AHost)
    : TFrame(AParent),
      pBottom(Own<TPanel>()),
      pCore(Own<TKyPanel2>()),
      btnSMK(pCore.Own<TKyButton2>()),
      btnTweak(pCore.Own<TKyButton2>()),
      pForm(pCore.Own<TKyRoundedPanel>()),
      p1(pForm.Own<TKyJustifyLabel>()),
      Legend(pForm, {_(L"Unpatched items who represent a privacy risk."),
                     _(L"Optional items, recommended to patch only if you need to."),
                     _(L"Patched items, doesn't represent a risk anymore for your privacy.")}),
      ImgStars(pBottom.Own<TImage>()),
      labelRate(pBottom.Own<TKyLabel>()),
      FHost(AHost) {
  SetColor(clWhite);
  SetBoundsRect(kit::KyScaleRect(0, 0, 666, 529));

  pBottom.SetAlign(alBottom);
  pBottom.SetHeight(kit::KyScale(24));
  pBottom.SetColor(Look::BrandBlue);

  pCore.SetAlign(alClient);
  Look::SetViewBackdropLook(pCore);

  Look::SetBadgeLook(btnSMK);
  btnSMK.SetBoundsRect(kit::KyScaleRect(0, 16, picAppLogo.Width, picAppLogo.Height));
  Look::SetGlyph(btnSMK, picAppLogo, false);
  BindLink(btnSMK, Links::lnkProgramPage, OpenLink);

  Look::SetBadgeLook(btnTweak);
  btnTweak.SetBoundsRect(kit::KyScaleRect(0, 0, picTweakGlyph.Width, picTweakGlyph.Height));
  KyButton2Classes::TKyLookAndFeel tweak = btnTweak.LookAndFeel();
  tweak.Glyph.Fill = true;
  tweak.Glyph.FillOptions = {Look::BadgeGlyph, Look::TextGrey, Look::TextGrey};
  btnTweak.SetLookAndFeel(tweak);
  ShowGlyph(btnTweak, picTweakGlyph);
  btnTweak.OnClick = [this] { btnTweakClick(); };

  Look::SetCardLook(pForm, clWhite, Look::CardBorder);
  pForm.SetBoundsRect(kit::KyScaleRect(0, 0, ViewLayout::HomeFormWidth, 200));

  p1.SetTransparent(true);
  Look::SetFontLook(p1.Font(), Look::BodyText);
  p1.SetCaption(_(HomeText));
  p1.SetBoundsRect(kit::KyScaleRect(16, 16, ViewLayout::HomeFormWidth - 32, 20));

  ShowPicture(ImgStars, picRatingStars);
  ImgStars.SetBoundsRect(kit::KyScaleRect(8, 5, picRatingStars.Width, picRatingStars.Height));
  BindLink(ImgStars, Links::lnkRating, OpenLink);

  labelRate.SetCaption(_(L"You like our tools? give us 5 stars on facebook to support us."));
  KyLabelClasses::TKyLookAndFeel rate = labelRate.LookAndFeel();
  rate.UpperCase = true;
  for (TFont* font : {&rate.FontNormal, &rate.FontHover})
    Look::SetFontLook(*font, {Look::Semibold, 13, clWhite});
  rate.HoverSupport = false;
  rate.AutoSize = true;
  labelRate.SetLookAndFeel(rate);
  labelRate.SetLabelColor(Look::BrandBlue);
  labelRate.SetTransparent(false);
  BindLink(labelRate, Links::lnkRating, OpenLink);
}

void TFrameHome::OnShow() { UpdateLayout(); }

void TFrameHome::Resize() {
  TFrame::Resize();
  UpdateLayout();
}

void TFrameHome::btnTweakClick() { FHost.Browse(mvProbes); }

void TFrameHome::UpdateLayout() {
  ViewLayout::THomeSizes sizes;
  sizes.Scale = ProgramScale();
  sizes.ClientWidth = pCore.ClientWidth();
  sizes.LogoSize = btnSMK.Width();
  sizes.TweakSize = btnTweak.Width();
  sizes.FormWidth = pForm.Width();
  sizes.TextHeight = p1.HeightFor(ViewLayout::CardTextWidth(sizes.FormWidth, sizes.Scale));
  sizes.LegendHeight = Legend.pLegend.Height();
  sizes.BottomWidth = pBottom.ClientWidth();
  sizes.BottomHeight = pBottom.ClientHeight();
  sizes.RateWidth = labelRate.Width();
  sizes.RateHeight = labelRate.Height();
  sizes.StarsWidth = ImgStars.Width();
  sizes.StarsHeight = ImgStars.Height();
  const ViewLayout::THomeLayout l = ViewLayout::HomeLayout(sizes);

  btnSMK.SetBoundsRect(l.Logo);
  btnTweak.SetBoundsRect(l.Tweak);
  pForm.SetBoundsRect(l.Form);
  p1.SetBoundsRect(l.Text);
  Legend.pLegend.SetBoundsRect(l.Legend);
  Legend.FitLines();
  labelRate.SetBoundsRect(l.Rate);
  ImgStars.SetBoundsRect(l.Stars);
}

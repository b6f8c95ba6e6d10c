#include "shell/UntFrameWin10.h"

#include "kit/KyCheckBox.h"
#include "kit/KyColors.h"
#include "kit/KyCommon.h"
#include "kit/KySettings.h"
#include "kit/model/KyScale.h"
#include "platform/OsError.h"
#include "platform/Translation.h"
#include "shell/ProgramLook.h"
#include "shell/UntCorvaneLib.h"
#include "shell/model/Links.h"
#include "shell/model/ViewLayout.h"

using Translation::_;
using Translation::N_;

namespace {

constexpr std::wstring_view WarningText = N_(
    L"Stillmark was specially designed for Microsoft Windows 10. Using older versions of Windows "
    L"may affect the safety of your system. It is highly recommended to upgrade your system to "
    L"the latest version of Windows for your safety and for your best user experience.");

struct TTokenLook {
  const wchar_t* Caption;
  const Look::TStateLook& Colors;
  const TPictureResource& Glyph;
};

TKyHeader& Token(TWinControl& parent, const TTokenLook& look) {
  TKyHeader& token = parent.Own<TKyHeader>();
  token.SetBoundsRect(kit::KyScaleRect(0, 0, 174, 25));
  token.SetCaption(look.Caption);
  token.SetDoubleBuffered(true);
  KyHeader::TKyLookAndFeel lf = token.LookAndFeel();
  lf.UpperCase = true;
  lf.Background = {look.Colors.Face, look.Colors.Hover, look.Colors.Pressed};
  lf.FontColor = {look.Colors.Text, look.Colors.Text, look.Colors.Text};
  lf.Glyph.Visible = true;
  // The glyph wears the token's text colour, and the kit's blue under the mouse.
  lf.Glyph.Color = look.Colors.Text;
  lf.Glyph.Hover = GlyphHoverColor;
  lf.Glyph.Active = GlyphActiveColor;
  lf.GlyphLeftMargin = 8;
  lf.GlyphRightMargin = 8;
  token.SetLookAndFeel(lf);
  ShowPicture(token, look.Glyph, [&token](const TPicture& AGlyph) {
    KyHeader::TKyLookAndFeel glyphed = token.LookAndFeel();
    glyphed.Glyph.Glyph = AGlyph;
    token.SetLookAndFeel(glyphed);
  });
  token.Font().SetName(Look::Semibold);
  token.Font().SetHeight(13);
  token.SetBehavior({.Expandable = false, .Animate = true});
  return token;
}

constexpr TTokenLook TokenXP{L"Windows XP", Look::Critical, picTokenCritical};
constexpr TTokenLook TokenVista{L"Windows Vista", Look::Critical, picTokenCritical};
constexpr TTokenLook Token7{L"Windows 7", Look::Acceptable, picTokenAcceptable};
constexpr TTokenLook Token8{L"Windows 8 / 8.1", Look::Safe, picTokenSafe};

}  // namespace

TFrameWin10::TFrameWin10(TWinControl* AParent, IViewHost& AHost)
    : TFrame(AParent),
      IsVistaOrGreater(UntCorvaneLib::IsWindowsVistaOrGreater),
      // Bottom-aligned in this order: the bar at the very bottom, its line above it.
      pBottom(Own<TKyPanel2>()),
      shapeBottom(Own<TShape>()),
      ImgLogo(Own<TImage>()),
      pForm(Own<TKyRoundedPanel>()),
      p1(pForm.Own<TKyJustifyLabel>()),
      lHowToUpgrade(pForm.Own<TKyLabel>()),
      tokenWinXP(Token(*this, TokenXP)),
      tokenWinVista(Token(*this, TokenVista)),
      tokenWin7(Token(*this, Token7)),
      tokenWin8(Token(*this, Token8)),
      Legend(*this,
             {_(L"Version of Windows is critical, you should consider upgrading immediately."),
              _(L"Version of Windows is at this time acceptable but should be upgraded anyway."),
              _(L"Version of Windows is safe to use at the moment.")}),
      cWin10(pBottom.Own<TKyCheckBox>()),
      btnContinue(pBottom.Own<TKyButton2>()),
      FHost(AHost) {
  SetColor(clWhite);
  SetDoubleBuffered(true);
  SetBoundsRect(kit::KyScaleRect(0, 0, 693, 564));

  pBottom.SetAlign(alBottom);
  pBottom.SetHeight(kit::KyScale(49));
  KyPanel2Classes::TKyLookAndFeel bottom = pBottom.LookAndFeel();
  bottom.BackgroundColor = clWhite;
  pBottom.SetLookAndFeel(bottom);

  shapeBottom.SetShape(stLine);
  shapeBottom.SetAlign(alBottom);
  shapeBottom.SetHeight(kit::KyScale(2));
  shapeBottom.Pen().Color = Look::Line;
  shapeBottom.Pen().Width = 2;

  ShowPicture(ImgLogo, picLogoPicture);
  ImgLogo.SetBoundsRect(kit::KyScaleRect(0, 16, picLogoPicture.Width, picLogoPicture.Height));

  Look::SetCardLook(pForm, Look::Critical.Face, Look::Critical.Border);
  pForm.SetBoundsRect(kit::KyScaleRect(0, 72, ViewLayout::Win10FormWidth, 120));

  p1.SetTransparent(false);
  p1.SetColor(Look::Critical.Face);
  Look::SetFontLook(p1.Font(), {Look::Regular, 13, Look::Critical.Text});
  p1.SetCaption(_(WarningText));
  p1.SetBoundsRect(kit::KyScaleRect(16, 16, ViewLayout::Win10FormWidth - 32, 20));

  lHowToUpgrade.SetCaption(_(L"How to upgrade"));
  KyLabelClasses::TKyLookAndFeel how = lHowToUpgrade.LookAndFeel();
  for (TFont* font : {&how.FontNormal, &how.FontHover})
    Look::SetFontLook(*font, {Look::Regular, 13, Look::Critical.Text});
  how.FontHover.SetStyle(fsUnderline);
  how.HoverSupport = true;
  how.AutoSize = true;
  lHowToUpgrade.SetLookAndFeel(how);
  lHowToUpgrade.SetTransparent(true);
  BindLink(lHowToUpgrade, Links::lnkUpgradeHelp, OpenLink);

  cWin10.SetCaption(_(L"Do not display this page again."));
  cWin10.SetChecked(false);
  cWin10.SetColor(clWhite);
  Look::SetFontLook(cWin10.Font(), {Look::Regular, 15, Look::TextTree});
  KyCheckBox::TLookAndFeel box = cWin10.LookAndFeel();
  box.CheckBoxPosition = cbpLeft;
  box.CaptionMarginLeft = 4;
  box.DisabledCaptionColor = Look::TextDisabled;
  cWin10.SetLookAndFeel(box);
  for (const bool checked : {false, true}) {
    ShowPicture(cWin10, checked ? picCheckboxChecked : picCheckboxUnchecked,
                [this, checked](const TPicture& ABox) {
                  KyCheckBox::TLookAndFeel boxed = cWin10.LookAndFeel();
                  (checked ? boxed.ImgChecked : boxed.ImgUnchecked) = ABox;
                  cWin10.SetLookAndFeel(boxed);
                });
  }
  cWin10.SetCursor(crHandPoint);
  cWin10.SetBoundsRect(kit::KyScaleRect(8, 12, 300, 24));
  cWin10.OnChange = [this] { cWin10Change(); };

  btnContinue.SetBoundsRect(kit::KyScaleRect(0, 7, 148, 35));
  btnContinue.SetCaption(_(L"Continue Anyway"));
  btnContinue.SetCursor(crHandPoint);
  Look::SetBarButtonLook(btnContinue, Look::FacePressed);
  Look::SetGlyph(btnContinue, picButtonContinue, true);
  Look::FitBarButtonWidth(btnContinue, 148);
  btnContinue.OnClick = [this] { btnContinueClick(); };
}

void TFrameWin10::OnShow() {
  // Before Vista the page is the end of the road: no way on, no way to silence it. The view
  // fills the main window's core, so the hidden bar's room simply goes to the page.
  const bool bar = IsVistaOrGreater();
  pBottom.SetVisible(bar);
  shapeBottom.SetVisible(bar);
  UpdateLayout();
}

void TFrameWin10::Resize() {
  TFrame::Resize();
  UpdateLayout();
}

void TFrameWin10::btnContinueClick() { FHost.Browse(mvHome); }

void TFrameWin10::cWin10Change() {
  if (FRevertingCheck) return;
  try {
    FHost.KySettings().Write(L"Windows10Nag", cWin10.Checked());
  } catch (const EOSError& error) {
    // The box shows what will happen at the next start: a refused write leaves the old state.
    FRevertingCheck = true;
    cWin10.SetChecked(!cWin10.Checked());
    FRevertingCheck = false;
    FHost.SettingsNotSaved(error);
  }
}

void TFrameWin10::DisableSettingChange() { cWin10.SetEnabled(false); }

void TFrameWin10::UpdateLayout() {
  ViewLayout::TWin10Sizes sizes;
  sizes.Scale = ProgramScale();
  sizes.ClientWidth = ClientWidth();
  sizes.LogoWidth = ImgLogo.Width();
  sizes.LogoHeight = ImgLogo.Height();
  sizes.FormWidth = pForm.Width();
  sizes.TextHeight = p1.HeightFor(ViewLayout::CardTextWidth(sizes.FormWidth, sizes.Scale));
  sizes.TokenWidth = tokenWinXP.Width();
  sizes.TokenHeight = tokenWinXP.Height();
  sizes.LegendHeight = Legend.pLegend.Height();
  sizes.HowWidth = lHowToUpgrade.Width();
  sizes.HowHeight = lHowToUpgrade.Height();
  sizes.BottomWidth = pBottom.ClientWidth();
  sizes.BottomHeight = pBottom.ClientHeight();
  sizes.ContinueWidth = btnContinue.Width();
  sizes.ContinueHeight = btnContinue.Height();
  sizes.CheckHeight = cWin10.Height();
  const ViewLayout::TWin10Layout l = ViewLayout::Win10Layout(sizes);

  ImgLogo.SetBoundsRect(l.Logo);
  pForm.SetBoundsRect(l.Form);
  p1.SetBoundsRect(l.Text);
  tokenWinXP.SetBoundsRect(l.WinXP);
  tokenWinVista.SetBoundsRect(l.WinVista);
  tokenWin7.SetBoundsRect(l.Win7);
  tokenWin8.SetBoundsRect(l.Win8);
  Legend.pLegend.SetBoundsRect(l.Legend);
  Legend.FitLines();
  lHowToUpgrade.SetBoundsRect(l.HowToUpgrade);
  btnContinue.SetBoundsRect(l.Continue);
  cWin10.SetBoundsRect(l.Check);
}

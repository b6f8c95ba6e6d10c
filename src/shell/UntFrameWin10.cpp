#include "shell/UntFrameWin10.h"

#include "kit/KyCheckBox.h"
#include "kit/KyCommon.h"
#include "kit/KySettings.h"
#include "platform/OsError.h"
#include "shell/UntCorvaneLib.h"
#include "shell/model/Links.h"
#include "shell/model/ViewLayout.h"

namespace {

const wchar_t* const WarningText =
    L"Stillmark was specially designed for Microsoft Windows 10. Using older versions of Windows "
    L"may affect the safety of your system. It is highly recommended to upgrade your system to "
    L"the latest version of Windows for your safety and for your best user experience.";

struct TTokenLook {
  const wchar_t* Caption;
  uint32_t Normal, Hover, Pressed, Font;
  const TPictureResource& Glyph;
};

TKyHeader& Token(TWinControl& parent, const TTokenLook& look) {
  TKyHeader& token = parent.Own<TKyHeader>();
  token.SetBounds(0, 0, 174, 25);
  token.SetCaption(look.Caption);
  token.SetDoubleBuffered(true);
  auto& lf = token.LookAndFeel();
  lf.SetUpperCase(true);
  lf.Background().SetNormal(RgbHex(look.Normal));
  lf.Background().SetHover(RgbHex(look.Hover));
  lf.Background().SetActive(RgbHex(look.Pressed));
  lf.FontColor().SetNormal(RgbHex(look.Font));
  lf.FontColor().SetHover(RgbHex(look.Font));
  lf.FontColor().SetActive(RgbHex(look.Font));
  if (std::unique_ptr<TPngImage> glyph = LoadResourcePng(look.Glyph.Name))
    lf.Glyph().SetGlyph(*glyph);
  lf.Glyph().SetVisible(true);
  // The glyph wears the token's text colour, and the kit's blue under the mouse.
  lf.Glyph().SetColor(RgbHex(look.Font));
  lf.Glyph().SetHover(RgbHex(0x00A4DD));
  lf.Glyph().SetActive(RgbHex(0x00A4DD));
  lf.SetGlyphLeftMargin(8);
  lf.SetGlyphRightMargin(8);
  token.Font().SetName(L"Open Sans Semibold");
  token.Font().SetHeight(13);
  token.Behavior().SetExpandable(false);
  token.Behavior().SetAnimate(true);
  return token;
}

constexpr TTokenLook TokenXP{L"Windows XP", 0xF8D7DA, 0xF5C6CB,
                             0xF2B5BB,      0x721C24, picTokenCritical};
constexpr TTokenLook TokenVista{L"Windows Vista", 0xF8D7DA, 0xF5C6CB,
                                0xF2B5BB,         0x721C24, picTokenCritical};
constexpr TTokenLook Token7{L"Windows 7", 0xFFF3CD, 0xFFEEBA,
                            0xFFE79D,     0x856404, picTokenAcceptable};
constexpr TTokenLook Token8{L"Windows 8 / 8.1", 0xD4EDDA, 0xC3E6CB,
                            0xA7DAB3,           0x155724, picTokenSafe};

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
             {L"Version of Windows is critical, you should consider upgrading immediately.",
              L"Version of Windows is at this time acceptable but should be upgraded anyway.",
              L"Version of Windows is safe to use at the moment."}),
      cWin10(pBottom.Own<TKyCheckBox>()),
      btnContinue(pBottom.Own<TKyButton2>()),
      FHost(AHost) {
  SetColor(clWhite);
  SetDoubleBuffered(true);
  SetBounds(0, 0, 693, 564);

  pBottom.SetAlign(alBottom);
  pBottom.SetHeight(49);
  pBottom.LookAndFeel().SetBackgroundColor(clWhite);

  shapeBottom.SetShape(stLine);
  shapeBottom.SetAlign(alBottom);
  shapeBottom.SetHeight(2);
  shapeBottom.Pen().Color = RgbHex(0xF7F8F8);
  shapeBottom.Pen().Width = 2;

  ImgLogo.SetPicture(ResourcePicture(picLogoPicture));
  ImgLogo.SetBounds(0, 16, picLogoPicture.Width, picLogoPicture.Height);

  pForm.SetPanelColor(clWhite);
  pForm.LookAndFeel().SetBackgroundColor(RgbHex(0xF8D7DA));
  pForm.LookAndFeel().SetBackgroundAlpha(255);
  pForm.LookAndFeel().SetBorderRadius(26);
  pForm.LookAndFeel().SetBorderWidth(4);
  pForm.LookAndFeel().SetBorderColor(RgbHex(0xF5C6CB));
  pForm.SetTransparent(true);
  pForm.SetBounds(0, 72, ViewLayout::Win10FormWidth, 120);

  p1.SetTransparent(false);
  p1.SetColor(RgbHex(0xF8D7DA));
  p1.Font().SetName(L"Open Sans");
  p1.Font().SetHeight(13);
  p1.Font().SetColor(RgbHex(0x721C24));
  p1.SetCaption(WarningText);
  p1.SetBounds(16, 16, ViewLayout::Win10FormWidth - 32, 20);

  lHowToUpgrade.SetCaption(L"How to upgrade");
  auto& how = lHowToUpgrade.LookAndFeel();
  for (TFont* font : {&how.FontNormal(), &how.FontHover()}) {
    font->SetName(L"Open Sans");
    font->SetHeight(13);
    font->SetColor(RgbHex(0x721C24));
  }
  how.FontHover().SetStyle(fsUnderline);
  how.SetHoverSupport(true);
  how.SetAutoSize(true);
  lHowToUpgrade.SetTransparent(true);
  lHowToUpgrade.SetCursor(crHandPoint);
  lHowToUpgrade.OnClick = [this] {
    OpenLink(std::wstring(Links::LinkAddress(Links::lnkUpgradeHelp)));
  };

  cWin10.SetCaption(L"Do not display this page again.");
  cWin10.SetChecked(false);
  cWin10.SetColor(clWhite);
  cWin10.Font().SetName(L"Open Sans");
  cWin10.Font().SetHeight(15);
  cWin10.Font().SetColor(RgbHex(0x3C3C3C));
  cWin10.LookAndFeel().SetImgUnchecked(ResourcePicture(picCheckboxUnchecked));
  cWin10.LookAndFeel().SetImgChecked(ResourcePicture(picCheckboxChecked));
  cWin10.LookAndFeel().SetCheckBoxPosition(cbpLeft);
  cWin10.LookAndFeel().SetCaptionMarginLeft(4);
  cWin10.LookAndFeel().SetDisabledCaptionColor(RgbHex(0xA0A0A0));
  cWin10.Behaviour().SetCheckBoxType(ctCheckBox);
  cWin10.SetCursor(crHandPoint);
  cWin10.SetBounds(8, 12, 300, 24);
  cWin10.OnChange = [this] { cWin10Change(); };

  btnContinue.SetBounds(0, 7, 148, 35);
  btnContinue.SetCaption(L"Continue Anyway");
  btnContinue.SetCursor(crHandPoint);
  auto& look = btnContinue.LookAndFeel();
  look.Options().Caption().SetAlign(cpAlignLeft);
  look.Options().Caption().SetMarginLeft(8);
  look.Options().Caption().SetMarginRight(8);
  look.Options().Caption().Colors().SetNormal(RgbHex(0x626566));
  look.Options().Caption().Colors().SetHover(RgbHex(0x626566));
  look.Options().Caption().Colors().SetActive(RgbHex(0x626566));
  look.Glyph().SetGlyph(ResourcePicture(picButtonContinue));
  look.Glyph().SetMode(gmGlyph);
  look.Glyph().SetMargin(8);
  look.Glyph().SetFill(true);
  look.Glyph().FillOptions().SetNormal(RgbHex(0x626566));
  look.Glyph().FillOptions().SetHover(RgbHex(0x626566));
  look.Glyph().FillOptions().SetActive(RgbHex(0x626566));
  look.Background().Colors().SetNormal(RgbHex(0xFAFAFA));
  look.Background().Colors().SetHover(RgbHex(0xF1F3F3));
  look.Background().Colors().SetActive(RgbHex(0xE9EBEB));
  for (KyButton2Classes::TKyBorder* border :
       {&look.Borders().BorderLeft(), &look.Borders().BorderTop(), &look.Borders().BorderRight(),
        &look.Borders().BorderBottom()}) {
    border->SetBorderWidth(1);
    border->Colors().SetNormal(RgbHex(0xF7F8F8));
    border->Colors().SetHover(RgbHex(0xD3DADA));
    border->Colors().SetActive(RgbHex(0xD3DADA));
  }
  look.Wave().OnNormalColor = RgbHex(0xE9EBEB);
  look.Wave().OnHoverColor = RgbHex(0xE9EBEB);
  btnContinue.Font().SetName(L"Open Sans");
  btnContinue.Font().SetHeight(13);
  btnContinue.Font().SetColor(RgbHex(0x626566));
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
  p1.SetBounds(16, 16, pForm.Width() - 32, p1.Height());
  PaintOffScreen(p1);
  PaintOffScreen(lHowToUpgrade);

  ViewLayout::TWin10Sizes sizes;
  sizes.ClientWidth = ClientWidth();
  sizes.LogoWidth = ImgLogo.Width();
  sizes.LogoHeight = ImgLogo.Height();
  sizes.FormWidth = pForm.Width();
  sizes.TextHeight = p1.Height();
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
  lHowToUpgrade.SetBoundsRect(l.HowToUpgrade);
  btnContinue.SetBoundsRect(l.Continue);
  cWin10.SetBoundsRect(l.Check);
}

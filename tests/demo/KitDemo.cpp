// Shows every kit control on one form until it is closed; screenshots are taken from outside
// (tests/demo/screenshot).
#include <windows.h>

#include "KitDemo.h"
#include "kit/KyShadow.h"
#include "shell/UntFontManagerObject.h"
#include "ui/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  Application().Initialize();
  // The faces the kit names, from the executable as the program loads them.
  TFontManager fonts(L"FONTS", Application());
  fonts.loadNewFont(L"OPENSANS_REGULAR", L"Open Sans");
  fonts.loadNewFont(L"OPENSANS_EXTRA_BOLD", L"Open Sans Extrabold");
  fonts.loadNewFont(L"OPENSANS_SEMI_BOLD", L"Open Sans Semibold");
  TForm& form = Application().CreateForm<TForm>();
  form.SetCaption(L"Stillmark kit demo");
  form.SetBounds(20, 40, kit::KyScale(700), kit::KyScale(520));
  form.SetColor(RgbHex(0xFAFAFA));
  TKyShadow shadow(&form);
  TKitDemo demo{form, shadow};
  // The shadow takes over the frame before the first show, and shows itself after it.
  shadow.SetEnabled(true);
  AddKitControls(demo, AddChromeControls(demo));
  form.AlignControls();
  form.Show();
  shadow.SetActive(true);
  const std::unique_ptr<TKitDemoWindows> windows = ShowKitWindows(demo);
  Application().Run();
  shadow.SetActive(false);
  Application().DestroyForms();
  return 0;
}

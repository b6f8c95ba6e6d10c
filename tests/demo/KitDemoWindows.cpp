#include <memory>

#include "KitDemo.h"
#include "shell/ProgramLook.h"

namespace {

void DesignMenu(TKyPopupMenu2& menu) {
  menu.Add(L"Home");
  menu.Add(L"Privacy").Checked = true;
  menu.Add(L"Create Restore Point");
  menu.Add(L"Disabled item").Enabled = false;
  menu.Add(L"About");
  auto& look = menu.LookAndFeel();
  look.Colors.Background = clWhite;
  look.Colors.Border = Look::MenuBorder;
  look.MenuItems.Height = 25;
  look.MenuItems.Colors.Hover = Look::FaceHover;
  look.MenuItems.Colors.FontNormal = Look::MenuText;
  look.MenuItems.Colors.FontHover = Look::MenuTextHover;
  look.MenuItems.Colors.FontDisabled = clSilver;
  look.MinWidth = 200;
  look.Margin = 10;
  Look::SetFontLook(menu.Font(), {Look::Regular, 13, Look::MenuTextHover});
}

}  // namespace

std::unique_ptr<TKitDemoWindows> ShowKitWindows(TKitDemo& demo) {
  auto windows = std::make_unique<TKitDemoWindows>();
  TKitDemoWindows& w = *windows;
  const int right = demo.Form.Left() + demo.Form.Width() + kit::KyScale(20);
  w.Place.SetBounds(right, demo.Form.Top(), kit::KyScale(477), kit::KyScale(300));
  DesignMenu(w.Menu);
  // Once the box is up (its loop is modal), the menu opens below it.
  w.OpenMenu.SetInterval(400);
  w.OpenMenu.OnTimer = [&w, right, top = demo.Form.Top()] {
    w.OpenMenu.SetEnabled(false);
    w.Menu.Popup(right + kit::KyScale(20), top + kit::KyScale(330));
  };
  w.Start.SetInterval(300);
  w.Start.OnTimer = [&w] {
    w.Start.SetEnabled(false);
    w.OpenMenu.SetEnabled(true);
    w.Box.Information(L"A kit message box",
                      L"Every control of the kit is on the form beside; the popup menu is open "
                      L"below this box.",
                      &w.Place);
  };
  w.Start.SetEnabled(true);
  return windows;
}

"""The program on a screen of higher DPI: Wine's LogPixels set to 144 (150 %) or 192 (200 %) in
the test's own prefix. The window has its designed size in device pixels, the caption bar's
buttons and the menu button answer at their scaled places, the probes view's rows are scaled,
and the pictures are the ones made at the scale, drawn one to one. Screenshots are kept as
build/e2e/dpi-*.png beside the 96-dpi views."""

import os
import subprocess

import stillmark_e2e as e2e
from stillmark_e2e import CAPTION, DESIGNED, MENU_BUTTON, MENU_ROWS, ROOT

PICTURES = os.path.join(ROOT, "resources", "pictures")
SELECTION = "#DCEAF5"  # the tree's selected row (Look::TreeSelection)


def set_dpi(dpi):
    """Sets the prefix's DPI and restarts its wineserver, which reads it when it starts."""
    e2e.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
             "REG_DWORD", "/d", str(dpi), "/f"])
    for args in (["-k"], ["-w"], ["-p"]):
        subprocess.run(["wineserver", *args], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)


def scaled(value, dpi):
    """A 96-dpi position in device pixels, rounded as the program rounds (halves up)."""
    return (value * dpi + 48) // 96


def at(point, dpi):
    return tuple(scaled(v, dpi) for v in point)


def column(shot, x, top, bottom):
    """The colours down one column of a screenshot, as one call."""
    text = e2e.run(["convert", shot, "-crop", f"1x{bottom - top}+{x}+{top}", "+repage", "-depth",
                    "8", "txt:-"])
    return [line.split()[2][:7].upper() for line in text.splitlines()[1:]]


def rgba(path):
    """(width, height, bytes) of a picture file or screenshot, 8-bit RGBA."""
    size = e2e.run(["identify", "-format", "%w %h", path]).split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], stdout=subprocess.PIPE,
                          check=True, timeout=60).stdout
    return int(size[0]), int(size[1]), data


def opaque_matches(shot, picture, left, top):
    """How many of the picture's opaque pixels the screenshot shows at (left, top) exactly, and
    how many opaque pixels the picture has."""
    sw, _, shot_data = shot
    pw, ph, data = picture
    matches = total = 0
    for y in range(ph):
        for x in range(pw):
            p = (y * pw + x) * 4
            if data[p + 3] != 255:
                continue
            total += 1
            s = ((top + y) * sw + left + x) * 4
            if shot_data[s:s + 3] == data[p:p + 3]:
                matches += 1
    return matches, total


def check_picture_one_to_one(path, name, left, top):
    """The picture made at the scale lies in the screenshot near (left, top), every opaque pixel
    of it as in the file: drawn one to one, neither stretched up from a smaller one nor
    resampled."""
    shot = rgba(path)
    picture = rgba(os.path.join(PICTURES, name))
    best = max((opaque_matches(shot, picture, left + dx, top + dy), (dx, dy))
               for dx in range(-3, 4) for dy in range(-3, 4))
    (matches, total), offset = best
    if total == 0 or matches < total * 98 // 100:
        raise e2e.CheckFailed(f"{name}: {matches} of {total} opaque pixels shown as made "
                              f"(best offset {offset} from {left},{top})")
    return matches, total


def check_home_at(window, dpi, logo_file):
    """The window at its designed size scaled to the DPI, its home view painted (kept as
    build/e2e/dpi-DPI-home.png) with the logo, 90 x 90 at 96 dpi centred 16 px under the caption
    bar, shown as logo_file was made. Returns the window's size."""
    size = at(DESIGNED, dpi)
    e2e.wait_until(lambda: window.geometry()[2:] == size, 60, f"the window at {size}")
    shot = window.wait_painted(f"dpi-{dpi}-home")
    logo = scaled(90, dpi)
    check_picture_one_to_one(shot, logo_file, size[0] // 2 - logo // 2, scaled(CAPTION + 16, dpi))
    return size


def test_window_at_150_percent():
    """At 144 dpi the window is 885 x 752, the caption bar's buttons maximise and restore it at
    their scaled places, the home view's logo is the 1.5x picture drawn one to one, the menu
    button opens the menu and its Privacy row shows the probes view, whose rows are 39 px
    high."""
    dpi = 144
    set_dpi(dpi)
    with e2e.Program() as program:
        window = program.window()
        size = check_home_at(window, dpi, "app_logo_150.png")

        # Maximise is the middle button of the three 45-px buttons at the right edge; restore
        # takes its place at the right edge of the maximised window.
        def middle_button():
            return (window.geometry()[2] - scaled(45 + 22, dpi), scaled(20, dpi))

        window.click(*middle_button())
        e2e.wait_until(lambda: window.geometry()[2] > size[0], 30, "the window to maximise")
        window.click(*middle_button())
        e2e.wait_until(lambda: window.geometry()[2:] == size, 30, "the window to restore")

        window.click(*at(MENU_BUTTON, dpi))
        # Its width follows its longest caption as the scaled font measures it: near, not exactly,
        # the scaled English width.
        menu = scaled(e2e.MENU_WIDTH, dpi)

        def menus():
            return [g for _, _, g in e2e.visible_windows() if abs(g[2] - menu) <= 12]
        e2e.wait_until(menus, 30, f"a menu about {menu} px wide")
        window.click(*at(MENU_ROWS["Privacy"], dpi))
        e2e.wait_until(lambda: not menus(), 30, "the menu to close")

        # The rows start under the 40-px header; a click on the second row selects it, and the
        # selection covers exactly its 39 device pixels.
        rows_top = scaled(CAPTION + 40, dpi)
        row = scaled(26, dpi)
        x = scaled(e2e.BLANK_X, dpi)
        e2e.wait_until(lambda: not e2e.windows_sized(*at(e2e.BUSY_DIALOG, dpi)), 300,
                       "the listing to end")

        def selected_rows():
            window.click(x, rows_top + row + row // 2)
            shot = window.screenshot("dpi-144-probes")
            colours = column(shot, x, rows_top, rows_top + 3 * row)
            marked = [y for y, colour in enumerate(colours) if colour == SELECTION]
            return marked or None

        marked = e2e.wait_until(selected_rows, 120, "the second row to show as selected")
        if (marked[0], len(marked)) != (row, row) or marked[-1] - marked[0] != row - 1:
            raise e2e.CheckFailed(f"the selected row covers {len(marked)} px from "
                                  f"{marked[0]} below the header; {row} from {row} expected")
        window.screenshot("dpi-144-probes")


def test_window_at_200_percent():
    """At 192 dpi the window is 1180 x 1002 and the home view's logo is the 2x picture drawn one
    to one."""
    set_dpi(192)
    with e2e.Program() as program:
        check_home_at(program.window(), 192, "app_logo_200.png")

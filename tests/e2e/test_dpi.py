"""The program on a screen of higher DPI: Wine's LogPixels set to 144 (150 %) or 192 (200 %) in
the test's own prefix. The window has its designed size in device pixels, the caption bar's
buttons, the menu button, the action menu's rows and a message box's buttons answer at their
scaled places, the busy dialog is centred over the window at its scaled size, the probes view's
rows are scaled, and the pictures are the ones made at the scale, drawn one to one. Screenshots
of every kind of window are kept as build/e2e/dpi-DPI-*.png beside the 96-dpi views."""

import os
import subprocess

import stillmark_e2e as e2e
from stillmark_e2e import (BUSY_DIALOG, CAPTION, DESIGNED, MENU_BUTTON, MENU_ROWS,
                           MESSAGE_BOX_WIDTH, ROOT)

PICTURES = os.path.join(ROOT, "resources", "pictures")
SELECTION = "#DCEAF5"  # the tree's selected row (Look::TreeSelection)
PORTRAIT = (201, CAPTION + 24)  # the about view's portrait, 90 x 90, at the designed size
BOX_BAR = "#055D8D"  # a message box's caption bar
BOX_BUTTON = (100, 45)  # a message box's buttons: the first flush right in the bottom bar
MENU_BUTTON_FACE = "#080B0E"  # the menu button, on every view but the Windows-version one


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
    e2e.set_dpi(dpi)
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
    e2e.set_dpi(192)
    with e2e.Program() as program:
        check_home_at(program.window(), 192, "app_logo_200.png")


def crop(path, geometry, name):
    """Keeps the part of a screen shot that a window covers as build/e2e/<name>.png."""
    x, y, width, height = geometry
    out = os.path.join(e2e.SHOTS, name + ".png")
    e2e.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", out])
    return out


def menus(dpi):
    """The action menus up: their width follows the longest caption as the scaled font measures
    it, near, not exactly, the scaled English width."""
    menu = scaled(e2e.MENU_WIDTH, dpi)
    return [g for _, _, g in e2e.visible_windows() if abs(g[2] - menu) <= 12 and g[3] > menu]


def open_scaled_menu(window, dpi):
    """Clicks the menu button at its scaled place until the menu shows; returns the menu's
    geometry (a busy window ignores the click, so the click is repeated)."""
    def opened():
        if not menus(dpi):
            window.click(*at(MENU_BUTTON, dpi))
            try:
                e2e.wait_until(lambda: menus(dpi), 5, "the action menu")
            except e2e.CheckFailed:
                return None
        return menus(dpi)[0]
    return e2e.wait_until(opened, 120, "the action menu to open")


def choose_scaled(window, dpi, item):
    """Opens the action menu and clicks the item's row at its scaled place; returns once the
    menu has closed, the sign that the click reached a row."""
    open_scaled_menu(window, dpi)
    window.click(*at(MENU_ROWS[item], dpi))
    e2e.wait_until(lambda: not menus(dpi), 30, f"the menu to close after {item}")


def about_shown(window, dpi, name):
    """True once the about view's portrait shows where the view puts it, as its picture at the
    scale was made (build/e2e/<name>.png)."""
    percent = dpi * 100 // 96
    picture = f"portrait_{percent}.png" if percent != 100 else "portrait.png"
    shot = window.screenshot(name)
    try:
        check_picture_one_to_one(shot, picture, *at(PORTRAIT, dpi))
        return True
    except e2e.CheckFailed:
        return False


def scaled_boxes(dpi):
    return e2e.windows_sized(scaled(MESSAGE_BOX_WIDTH, dpi))


def wait_scaled_box(dpi, what):
    """The message box at its scaled width, once its caption bar has painted."""
    def shown():
        boxes = scaled_boxes(dpi)
        if not boxes:
            return None
        box = boxes[0][1]
        place = (box[0] + scaled(300, dpi), box[1] + scaled(5, dpi))  # right of the title
        return box if e2e.screen_pixel(*place) == BOX_BAR else None
    try:
        return e2e.wait_until(shown, 60, what)
    except e2e.CheckFailed as error:
        shot = e2e.screen_shot(f"dpi-{dpi}-no-box")
        sizes = [g for _, _, g in e2e.visible_windows()]
        raise e2e.CheckFailed(f"{error} (windows {sizes}, see {shot})") from None


def check_busy_dialog(window, program, dpi):
    """Privacy lists the probes behind the busy dialog: the program is slowed until the dialog
    has painted, then stopped while it is measured and shot. It is its scaled size, centred over
    the main window (halves rounded down, as the window's own centring does)."""
    busy = at(BUSY_DIALOG, dpi)
    with e2e.Throttle(program.process, slow=False) as throttle:
        open_scaled_menu(window, dpi)
        throttle.slow(True)
        window.click(*at(MENU_ROWS["Privacy"], dpi))
        found = e2e.wait_until(lambda: e2e.windows_sized(*busy), 120, f"a busy dialog {busy}")
        geometry = found[0][1]
        inside = (geometry[0] + scaled(10, dpi), geometry[1] + scaled(10, dpi))
        e2e.wait_until(lambda: e2e.screen_pixel(*inside) == "#FAFAFA", 60,
                       "the busy dialog's background")
        throttle.hold(True)
        try:
            crop(e2e.screen_shot(f"dpi-{dpi}-screen-busy"), geometry, f"dpi-{dpi}-busy")
            left, top, width, height = window.geometry()
            centred = (left + width // 2 - busy[0] // 2, top + height // 2 - busy[1] // 2)
            if abs(geometry[0] - centred[0]) > 1 or abs(geometry[1] - centred[1]) > 1:
                raise e2e.CheckFailed(f"the busy dialog is at {geometry[:2]}, not centred over "
                                      f"the window at {centred}")
        finally:
            throttle.hold(False)
            throttle.slow(False)
    e2e.wait_until(lambda: not e2e.windows_sized(*busy), 300, "the listing to end")
    window.wait_painted(f"dpi-{dpi}-probes-listed")


def check_windows_at(dpi):
    """The program's windows at the DPI, each kept as build/e2e/dpi-DPI-*.png: the action menu,
    opened at the menu button's scaled place, chooses About at its row's scaled place; Restore
    Original Settings at its row asks nothing on a machine without changes and tells so in a
    box whose OK answers at its scaled place; Privacy shows the busy dialog centred at its
    scaled size, then the tree. Then, under Windows 7, the Windows-version view, which has no
    menu button."""
    e2e.set_dpi(dpi)
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted(f"dpi-{dpi}-home")

        menu = open_scaled_menu(window, dpi)
        crop(e2e.screen_shot(f"dpi-{dpi}-screen-menu"), menu, f"dpi-{dpi}-menu")
        window.click(*at(MENU_ROWS["About"], dpi))
        e2e.wait_until(lambda: not menus(dpi), 30, "the menu to close after About")
        e2e.wait_until(lambda: about_shown(window, dpi, f"dpi-{dpi}-about"), 120,
                       "the about view's portrait")
        window.wait_painted(f"dpi-{dpi}-about")

        choose_scaled(window, dpi, "Restore Original Settings")
        box = wait_scaled_box(dpi, "the box telling there is nothing to put back")
        crop(e2e.screen_shot(f"dpi-{dpi}-screen-box"), box, f"dpi-{dpi}-box")
        # OK is flush right in the bottom bar.
        x, y, width, height = box
        ok = (x + width - scaled(BOX_BUTTON[0], dpi) // 2,
              y + height - scaled(BOX_BUTTON[1], dpi) // 2)
        e2e.run(["xdotool", *e2e.pointer_move(*ok), "click", "1"])
        e2e.wait_until(lambda: not scaled_boxes(dpi), 30, "the box to close under OK")

        check_busy_dialog(window, program, dpi)

    e2e.run(["wine", "winecfg", "-v", "win7"])
    with e2e.Program() as program:
        shot = program.window().wait_painted(f"dpi-{dpi}-windows-version")
        if e2e.pixel(shot, *at((40, 4), dpi)) == MENU_BUTTON_FACE:
            raise e2e.CheckFailed("Windows 7 started on the home view, not the version view")


def test_windows_at_150_percent_answer_at_their_scaled_places():
    """At 144 dpi the action menu opens at the menu button's scaled place and its About row,
    clicked at its scaled place, shows the about view (its portrait the 1.5x picture drawn one
    to one); the box Restore Original Settings shows on a machine without changes is closed by
    its OK button at its scaled place; Privacy's busy dialog is 488 x 246, centred over the
    885 x 752 window. Every window is kept as a screenshot."""
    check_windows_at(144)


def test_windows_at_200_percent_answer_at_their_scaled_places():
    """The same at 192 dpi: the about view's portrait is the 2x picture, the busy dialog
    650 x 328, the box's OK button at its 2x place."""
    check_windows_at(192)


def test_undo_question_at_150_percent_lists_and_its_no_answers_at_its_scaled_place():
    """At 144 dpi Fix All, clicked at its scaled place, patches telemetry; Undo Last Changes
    then asks in a box listing what it would put back (kept as
    build/e2e/dpi-144-undo-question.png); No, the second button from the right at its scaled
    place, closes the box and nothing is put back."""
    check_undo_question(144)


def check_undo_question(dpi):
    e2e.set_dpi(dpi)
    busy = at(BUSY_DIALOG, dpi)
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted(f"dpi-{dpi}-undo-home")
        choose_scaled(window, dpi, "Privacy")
        e2e.wait_until(lambda: not e2e.windows_sized(*busy), 300, "the listing to end")
        window.wait_painted(f"dpi-{dpi}-undo-listed")
        window.click(*at(e2e.FIX, dpi))
        e2e.wait_until(lambda: e2e.reg_query(e2e.TELEMETRY_KEY, "AllowTelemetry")
                       == ("REG_DWORD", "0x0") and not e2e.windows_sized(*busy), 300,
                       "Fix All to patch telemetry")

        choose_scaled(window, dpi, "Undo Last Changes")
        box = wait_scaled_box(dpi, "the undo question")
        crop(e2e.screen_shot(f"dpi-{dpi}-screen-undo-question"), box, f"dpi-{dpi}-undo-question")
        x, y, width, height = box
        button = scaled(BOX_BUTTON[0], dpi)
        no = (x + width - button - button // 2, y + height - scaled(BOX_BUTTON[1], dpi) // 2)
        e2e.run(["xdotool", *e2e.pointer_move(*no), "click", "1"])
        e2e.wait_until(lambda: not scaled_boxes(dpi), 30, "the question to close under No")
        # The menu opens only once no box is up: every answer to No has been handled by then.
        open_scaled_menu(window, dpi)
        e2e.run(["xdotool", "key", "Escape"])
        e2e.wait_until(lambda: not menus(dpi), 30, "the menu to close")
        if scaled_boxes(dpi) or e2e.reg_query(e2e.TELEMETRY_KEY, "AllowTelemetry") != (
                "REG_DWORD", "0x0"):
            raise e2e.CheckFailed("No put the settings back or was followed by an outcome box")

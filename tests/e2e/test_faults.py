"""The program under faults: a settings key it may read but not change, a settings key deleted
while it runs, a failure too long for its box, the busy dialog closed by key, and the menu's place
after a menu item opened a box. Each must be told or mended, never left silent."""

import stillmark_e2e as e2e
from stillmark_e2e import (BUSY_DIALOG, MENU_BUTTON, MENU_ROWS, MENU_WIDTH, MESSAGE_BOX_WIDTH,
                           SETTINGS, client_pixel, wait_box)

# The check mark of "High Contrast Colors" (its glyph is drawn 8 px from the menu's left edge).
CONTRAST_MARK = (8 + 8, MENU_ROWS["High Contrast Colors"][1])
# A strip of the about view across its frame's left edge and the menu's bottom edge (client x, y,
# width, height): clear of a box centred over the window and of the box's shadow, where the
# menu's shadow stayed while the box was up.
ABOUT_EDGE = (5, 326, 45, 24)


def open_menu(window):
    window.click(*MENU_BUTTON)
    return e2e.wait_until(lambda: e2e.windows_sized(MENU_WIDTH), 20, "the action menu")[0][1]


def choose(window, item):
    open_menu(window)
    window.click(*MENU_ROWS[item])


def answer_box():
    """Answers the box that is up with its first button and waits until it has gone."""
    for window, _ in e2e.windows_sized(MESSAGE_BOX_WIDTH):
        e2e.run(["xdotool", "windowactivate", "--sync", window.xid])
        e2e.run(["xdotool", "key", "Return"])
    e2e.wait_until(lambda: not e2e.windows_sized(MESSAGE_BOX_WIDTH), 20, "the box to close")


def ends_cleanly(program):
    """A close sent to the program's windows ends it with exit code 0."""
    e2e.run(["wine", "taskkill", "/im", "Stillmark.exe"])
    code = program.exit_code(30)
    if code != 0:
        raise e2e.CheckFailed(f"the program ended with exit code {code}")


def region(path, x, y, width, height):
    """The pixels of a rectangle of a picture, as ImageMagick's text listing."""
    return e2e.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "txt:-"])


def text_right(path, list_right, top, height, search=24):
    """Where a list's text room ends: a scroll bar's left edge (the first column of the last
    pixels with none of the list's white: track, border or thumb all the way down), else the
    list's right edge."""
    columns = {}
    for line in region(path, list_right - search, top, search, height).splitlines()[1:]:
        column = int(line.split(",")[0])
        columns.setdefault(column, set()).add(line.split()[2].upper())
    for column in sorted(columns):
        if "#FFFFFF" not in columns[column]:
            return list_right - search + column
    return list_right


def test_a_read_only_settings_key_is_read_and_told_once():
    """HIGH_CONTRAST = 1 stored in a settings key whose access list grants only reading: the
    program says at start, in one box, that its settings cannot be saved (no other box comes),
    the menu's 'High Contrast Colors' shows the stored check mark, and choosing it changes
    nothing and asks nothing; the value stays 1."""
    e2e.run(["wine", "reg", "add", SETTINGS, "/v", "HIGH_CONTRAST", "/t", "REG_DWORD", "/d", "1",
             "/f"])
    e2e.make_key_read_only(SETTINGS)
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("faults-readonly-start")
        wait_box("the box saying the settings cannot be saved")
        e2e.screen_shot("faults-readonly-told")
        answer_box()
        # The check mark of the stored setting: a ticked box is dark where an empty one is
        # white (the menu's background).
        menu = open_menu(window)
        path = e2e.screen_shot("faults-readonly-menu")
        mark = e2e.pixel(path, menu[0] + CONTRAST_MARK[0], menu[1] + CONTRAST_MARK[1] - 41)
        if mark == "#FFFFFF":
            raise e2e.CheckFailed("the stored High Contrast is not shown checked")
        window.click(*MENU_ROWS["High Contrast Colors"])
        e2e.run(["xdotool", "key", "Escape"])
        e2e.wait_until(lambda: not e2e.windows_sized(MENU_WIDTH), 20, "the menu to close")
        if e2e.windows_sized(MESSAGE_BOX_WIDTH):
            e2e.screen_shot("faults-readonly-second-box")
            raise e2e.CheckFailed("a box came after the item that cannot be saved")
        if e2e.reg_query(SETTINGS, "HIGH_CONTRAST") != ("REG_DWORD", "0x1"):
            raise e2e.CheckFailed(f"HIGH_CONTRAST reads {e2e.reg_query(SETTINGS, 'HIGH_CONTRAST')}")
        ends_cleanly(program)


def test_settings_key_deleted_while_running_is_told_and_the_program_goes_on():
    """The settings key deleted while the program runs, then 'High Contrast Colors': a box says
    the setting could not be saved (instead of an error that kills the window), no reload is
    offered, and the window still answers: its menu opens and a close ends it with exit code 0."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("faults-deleted-start")
        e2e.run(["wine", "reg", "delete", SETTINGS, "/f"])
        if e2e.reg_query(SETTINGS, "HIGH_CONTRAST") is not None:
            raise e2e.CheckFailed("the settings key is still there")
        choose(window, "High Contrast Colors")
        wait_box("the box saying the setting could not be saved")
        e2e.screen_shot("faults-deleted-told")
        if program.process.poll() is not None:
            raise e2e.CheckFailed(f"the program ended with {program.process.returncode}")
        answer_box()
        open_menu(window)
        e2e.run(["xdotool", "key", "Escape"])
        e2e.wait_until(lambda: not e2e.windows_sized(MENU_WIDTH), 20, "the menu to close")
        if e2e.windows_sized(MESSAGE_BOX_WIDTH):
            raise e2e.CheckFailed("a reload was offered for a setting that was not saved")
        ends_cleanly(program)


def test_a_long_failure_line_is_wrapped_in_the_failure_box():
    """A REG_SZ planted where the telemetry probe expects a DWORD: the listing's failure box
    shows its one failure (the value's path and why) on several rows of the list, none of them
    reaching the list's right edge, where the line used to be cut."""
    e2e.plant_telemetry_string()
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("faults-wrap-start")
        choose(window, "Privacy")
        box = wait_box("the failure box of the listing", 240)
        x, y, width, height = box

        def bar_rows():
            """The rows of the list's 2-px bar at its left edge (64 px in, right of the icon),
            as y offsets below the caption bar: 25 a row."""
            column = region(e2e.screen_shot("faults-wrap-box"), x + 64, y + 41, 1,
                            height - 41 - 45)
            return [int(line.split(",")[1].split(":")[0]) for line in column.splitlines()[1:]
                    if "#F7F8F8" in line or "#02A5D6" in line]

        rows = e2e.wait_until(bar_rows, 20, "the failure list to paint")
        if len(rows) < 50:
            raise e2e.CheckFailed(f"the failure takes {len(rows) // 25} row(s): its line is cut")
        # Nothing of the rows' text in the last 10 px of its room (text pixels are dark): the
        # list's edge, or the left border of its scroll bar when the text is longer than the list.
        shot = e2e.screen_shot("faults-wrap-box")
        top, span = y + 41 + rows[0], rows[-1] - rows[0] + 1
        right = text_right(shot, x + width - 8, top, span)
        edge = region(shot, right - 10, top, 10, span)
        dark = [line for line in edge.splitlines()[1:]
                if sum(int(line.split("#")[1][i:i + 2], 16) for i in (0, 2, 4)) < 3 * 160]
        if dark:
            raise e2e.CheckFailed(f"text reaches the list's right edge: {dark[0]}")
        answer_box()
        ends_cleanly(program)


def test_alt_f4_on_the_busy_dialog_stops_the_run_as_its_close_button_does():
    """Alt+F4 on the busy dialog of a listing (the program slowed so that the listing lasts):
    the dialog goes only with the run, which stops at once, and the window is never left
    darkened without it; the window answers again."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("faults-altf4-start")
        sample = (300, 476)  # the probes view's white bottom bar, beside the busy dialog
        choose(window, "Privacy")
        with e2e.Throttle(program.process, run=0.005):
            dialogs = e2e.wait_until(lambda: e2e.windows_sized(*BUSY_DIALOG), 60,
                                     "the busy dialog")
            e2e.run(["xdotool", "windowactivate", "--sync", dialogs[0][0].xid])
            e2e.screen_shot("faults-altf4-busy")
            e2e.run(["xdotool", "key", "alt+F4"])
            e2e.wait_until(lambda: not e2e.windows_sized(*BUSY_DIALOG), 60,
                           "the busy dialog to go")
            # Gone with its run: the live window is back within moments, not when the slowed
            # listing would have ended.
            try:
                e2e.wait_until(lambda: client_pixel(window, *sample) == "#FFFFFF", 10,
                               "the live window after the dialog went")
            finally:
                e2e.screen_shot("faults-altf4-after")
        open_menu(window)
        e2e.run(["xdotool", "key", "Escape"])
        ends_cleanly(program)


def test_the_menus_place_is_painted_again_when_its_item_opens_a_box():
    """On the about view, 'High Contrast Colors' closes the menu and asks 'Reload Program': the
    about view under the menu's place shows again while the box is up (the menu's shadow stayed
    around a white rectangle until the box closed)."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("faults-menu-start")
        choose(window, "About")
        e2e.wait_until(lambda: not e2e.windows_sized(MENU_WIDTH), 20, "the menu to close")
        e2e.run(["xdotool", "mousemove", "0", "0"])
        before = region(window.wait_painted("faults-menu-about"), *ABOUT_EDGE)
        if len(set(line.split()[2] for line in before.splitlines()[1:])) < 2:
            raise e2e.CheckFailed("the about view's frame edge is not where it was expected")
        choose(window, "High Contrast Colors")
        wait_box("the Reload Program box")
        e2e.run(["xdotool", "mousemove", "0", "0"])
        try:
            e2e.wait_until(lambda: region(window.screenshot("faults-menu-box"),
                                          *ABOUT_EDGE) == before, 10,
                           "the about view under the closed menu")
        finally:
            e2e.screen_shot("faults-menu-box-screen")
        # "No": the button left of "Yes", which sits flush right in the bottom bar.
        box, geometry = e2e.windows_sized(MESSAGE_BOX_WIDTH)[0]
        box.click(MESSAGE_BOX_WIDTH - 150, geometry[3] - 22)
        e2e.wait_until(lambda: not e2e.windows_sized(MESSAGE_BOX_WIDTH), 20, "the box to close")
        ends_cleanly(program)

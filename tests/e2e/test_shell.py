"""The main window: its frame, caption bar, menu, views, busy state and commands."""

import os
import re
import subprocess
import time

import stillmark_e2e as e2e
# The window map and the menu helpers live in the harness; these names were defined here before
# and stay importable from here.
from stillmark_e2e import (  # noqa: F401
    BUSY_DIALOG, DESIGNED, MENU_BUTTON, MENU_ROWS, MESSAGE_BOX_WIDTH, SCREEN, SETTINGS,
    WINDOWS10_TICK, busy_dialog_place, client_pixel, darkened, drag, near, open_menu,
    open_menu_and_choose, settled_pixel, start_restore_point_until_busy, wait_busy_dialog,
    windows_sized)


def program_version():
    with open(os.path.join(e2e.ROOT, "CMakeLists.txt"), encoding="utf-8") as source:
        major, minor, release = re.search(r"VERSION (\d+)\.(\d+)\.(\d+)", source.read()).groups()
    return f"{major}.{minor}.{release}"


def test_window_opens_designed_centred_captioned_with_shadow():
    """The main window opens 590 x 501, centred on the screen, titled 'Stillmark ' and the
    program's version; its caption bar is #055D8D with the menu button (#080B0E, left border
    #0183B4) on its left, and the shadow window darkens the screen around it."""
    with e2e.Program() as program:
        window = program.window()
        shot = window.wait_painted("shell-window")
        left, top, width, height = window.geometry()
        if (width, height) != DESIGNED:
            raise e2e.CheckFailed(f"the window is {width} x {height}")
        centre = ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2)
        if abs(left - centre[0]) > 1 or abs(top - centre[1]) > 1:
            raise e2e.CheckFailed(f"the window is at {left},{top}, not centred at {centre}")
        if window.title() != "Stillmark " + program_version():
            raise e2e.CheckFailed(f"the window is titled {window.title()!r}")
        # The bar carries a faint texture: most of a strip without text is the bar's colour.
        histogram = e2e.run(["convert", shot, "-crop", "60x30+420+5", "+repage", "-format", "%c",
                             "histogram:info:"])
        share = sum(int(n) for n, colour in re.findall(r"(\d+):.*?(#[0-9A-F]{6})", histogram)
                    if colour == "#055D8D")
        if share < 60 * 30 // 3:
            raise e2e.CheckFailed(f"the caption bar is not #055D8D: {histogram.strip()}")
        for x, y, expected in ((40, 4, "#080B0E"), (1, 20, "#0183B4")):
            if e2e.pixel(shot, x, y) != expected:
                raise e2e.CheckFailed(f"the menu button at {x},{y} is {e2e.pixel(shot, x, y)}")
        far = e2e.screen_pixel(left - 100, top + height // 2)
        for x, y in ((left - 3, top + height // 2), (left + width + 2, top + height // 2),
                     (left + width // 2, top + height + 2)):
            beside = e2e.screen_pixel(x, y)
            if int(beside[1:3], 16) >= int(far[1:3], 16):
                raise e2e.CheckFailed(f"no shadow at {x},{y}: {beside} against {far}")


def test_window_grows_but_never_below_designed_size():
    """Dragging the shadow's bottom-right corner outwards enlarges the window; dragging it far
    inwards stops at 590 x 501."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("shell-resize")
        left, top, width, height = window.geometry()
        corner = (left + width + 3, top + height + 3)
        drag(corner, (corner[0] + 60, corner[1] + 40))
        # The menu opens only once the drag's last input has been handled.
        e2e.input_arrived(window)
        grown = window.geometry()
        if grown[2] <= width or grown[3] <= height:
            raise e2e.CheckFailed(f"dragging outwards left the window at {grown[2]} x {grown[3]}")
        corner = (grown[0] + grown[2] + 3, grown[1] + grown[3] + 3)
        drag(corner, (corner[0] - 400, corner[1] - 350))
        e2e.input_arrived(window)
        shrunk = window.geometry()
        window.screenshot("shell-resized")
        if (shrunk[2], shrunk[3]) != DESIGNED:
            raise e2e.CheckFailed(f"dragging inwards made the window {shrunk[2]} x {shrunk[3]}")


def test_menu_opens_under_the_button_and_switches_views():
    """The menu button opens the action menu right under it, left edges aligned (its border at
    the window's left edge, 41 px down); Home, Privacy and About each close the menu and leave
    the window answering, and the hidden items never show (eight rows and three separators:
    295 px)."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("shell-menu-before")
        left, top, _, _ = window.geometry()
        window.click(*MENU_BUTTON)
        menus = e2e.wait_until(e2e.menu_shown, 60, "the action menu")
        _, geometry = menus[0]
        e2e.screen_shot("shell-menu")
        if (geometry[0], geometry[1]) != (left, top + 41):
            raise e2e.CheckFailed(f"the menu opened at {geometry[:2]}, not under the button")
        if geometry[3] != 295:
            raise e2e.CheckFailed(f"the menu is {geometry[3]} px high, not 295")
        for item in ("Privacy", "Privacy", "About", "Home", "Privacy", "About"):
            window.click(*MENU_ROWS[item])
            e2e.wait_until(lambda: not e2e.menu_shown(), 30, f"the menu to close after {item}")
            window.screenshot("shell-view-" + item.lower())
            # Privacy lists the probes first; the window takes no clicks until the listing ends.
            e2e.wait_menu_open(window, 300)


def test_restore_point_shows_busy_state_then_the_failure():
    """'Create Restore Point' darkens the window (a #F5F5F5 pixel read as the overlay makes it),
    shows the busy dialog centred over the window without a close button (its corner stays
    #FAFAFA), then under Wine an error box (WMI's CreateRestorePoint fails) over a live window."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("shell-restore-before")
        left, top, _, _ = window.geometry()
        sample = (15, 300)  # left of the home view's card, beside the busy dialog
        before = settled_pixel(window, *sample)
        expected_dark = darkened(before)
        probe = (left + sample[0], top + sample[1])
        with e2e.Throttle(program.process, slow=False) as throttle:
            start_restore_point_until_busy(window, throttle)
            e2e.wait_until(lambda: near(e2e.screen_pixel(*probe), expected_dark), 60,
                           "the overlay")
            throttle.hold(True)  # held still while it is looked at
            e2e.screen_shot("shell-restore-busy")
            dark = client_pixel(window, *sample)
            if not near(dark, expected_dark):
                raise e2e.CheckFailed(f"the window reads {dark} under the overlay, expected "
                                      f"{expected_dark} (from {before})")
            dialogs = windows_sized(*BUSY_DIALOG)
            if not dialogs or dialogs[0][1][:2] != busy_dialog_place(window):
                raise e2e.CheckFailed(f"the busy dialog is not centred over the window: {dialogs}")
            place = busy_dialog_place(window)
            corner = e2e.screen_pixel(place[0] + BUSY_DIALOG[0] - 4 - 16, place[1] + 4 + 16)
            if corner != "#FAFAFA":
                raise e2e.CheckFailed(f"the close button's place reads {corner}: it shows")
        boxes = e2e.wait_until(lambda: windows_sized(MESSAGE_BOX_WIDTH), 60, "the outcome box")
        box = boxes[0][1]
        # The error icon: a dark red disc left of the title (once the box has painted).
        icon_at = (box[0] + 18, box[1] + 65)  # on the disc, beside its white cross
        try:
            e2e.wait_until(lambda: near(e2e.screen_pixel(*icon_at), "#8B0E15", 40), 60,
                           "the error icon")
        finally:
            e2e.screen_shot("shell-restore-outcome")
        if windows_sized(*BUSY_DIALOG):
            raise e2e.CheckFailed("the busy dialog is still up with the outcome")
        e2e.run(["xdotool", "key", "Return"])
        e2e.wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 30, "the box to close")
        e2e.wait_until(lambda: client_pixel(window, *sample) == before, 60,
                       "the live window to come back")
        window.click(*MENU_BUTTON)
        e2e.wait_until(e2e.menu_shown, 60, "the menu: the window is enabled again")


def test_high_contrast_writes_setting_and_reloads():
    """'High Contrast Colors' writes HIGH_CONTRAST = 1 at once, asks 'Reload Program'; Yes
    starts a new instance and ends this one with exit code 0."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("shell-contrast-before")
        open_menu_and_choose(window, "High Contrast Colors")
        e2e.wait_until(lambda: windows_sized(MESSAGE_BOX_WIDTH), 60, "the Reload Program box")
        e2e.screen_shot("shell-contrast-question")
        value = e2e.reg_query(SETTINGS, "HIGH_CONTRAST")
        if value != ("REG_DWORD", "0x1"):
            raise e2e.CheckFailed(f"HIGH_CONTRAST reads {value} before the answer")
        e2e.run(["xdotool", "key", "Return"])
        code = program.exit_code(60)
        if code != 0:
            raise e2e.CheckFailed(f"the old instance ended with exit code {code}")

        # The old process has ended, so a main window now is the new instance's (X may hand
        # it the same window id).
        def new_window():
            ids = e2e.run(["xdotool", "search", "--onlyvisible", "--name", "^Stillmark [0-9]"])
            return ids.split()

        fresh = e2e.Window(e2e.wait_until(new_window, 180, "the new instance's window")[0])
        fresh.wait_painted("shell-contrast-reloaded")
        e2e.run(["wine", "taskkill", "/im", "Stillmark.exe"])


def test_windows7_shows_version_view_unless_dismissed():
    """Under Wine's Windows 7 setting the first view is the Windows-version view, with the menu
    button hidden (the bar's colour where it would be) and a click there opening nothing; with
    'Windows10Nag' = 1 it is the home view with the menu button."""
    e2e.run(["wine", "winecfg", "-v", "win7"])
    e2e.run(["xdotool", "mousemove", "0", "0"])
    with e2e.Program() as program:
        window = program.window()
        shot = window.wait_painted("shell-win7-first")
        if e2e.pixel(shot, 40, 4) == "#080B0E":
            raise e2e.CheckFailed("the menu button shows on the Windows-version view")
        window.click(*MENU_BUTTON)
        # Input is handled in order: once the tick that follows is stored, the click on the
        # button's place has been handled too.
        window.click(*WINDOWS10_TICK)
        e2e.wait_until(lambda: e2e.reg_query(SETTINGS, "Windows10Nag") == ("REG_DWORD", "0x1"),
                       60, "the tick after the click to be stored")
        if e2e.menu_shown():
            raise e2e.CheckFailed("the menu opened on the Windows-version view")
    e2e.set_setting("Windows10Nag", 1)
    e2e.run(["xdotool", "mousemove", "0", "0"])  # not over the menu button: no hover colour
    with e2e.Program() as program:
        window = program.window()
        shot = window.wait_painted("shell-win7-nag")
        if e2e.pixel(shot, 40, 4) != "#080B0E":
            raise e2e.CheckFailed("the menu button is hidden although the warning was dismissed")


def test_closing_during_a_run_ends_cleanly():
    """A close message sent to the program's windows while a restore point is being made ends
    the process with exit code 0, without an outcome box and without a crash."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("shell-close-before")
        with e2e.Throttle(program.process, slow=False) as throttle:
            start_restore_point_until_busy(window, throttle)
            # The close is posted while the program is held, so the worker is certainly still
            # running when it arrives; taskkill only posts it and ends.
            throttle.hold(True)
            closer = subprocess.Popen(["wine", "taskkill", "/im", "Stillmark.exe"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                closer.wait(120)
            finally:
                e2e.end_process(closer)
        start = time.monotonic()
        # A close that hangs never ends; a loaded machine may take a while to end a Wine process.
        code = program.exit_code(60)
        if code != 0:
            raise e2e.CheckFailed(f"the program ended with exit code {code}")
        print(f"ended {time.monotonic() - start:.1f} s after the close")


def test_second_start_gives_way_to_the_running_one():
    """A second start while the program runs ends with exit code 0 and leaves one main window."""
    with e2e.Program() as first:
        first.window().wait_painted("shell-first-instance")
        with e2e.Program() as second:
            code = second.exit_code(30)
            if code != 0:
                raise e2e.CheckFailed(f"the second start ended with exit code {code}")
        ids = e2e.run(["xdotool", "search", "--onlyvisible", "--name", "^Stillmark [0-9]"]).split()
        if len(ids) != 1:
            raise e2e.CheckFailed(f"{len(ids)} main windows after the second start")
        if first.process.poll() is not None:
            raise e2e.CheckFailed("the first instance ended")


def test_session_end_ends_the_program():
    """Ending the Windows session (wineboot --end-session) ends a running program."""
    with e2e.Program() as program:
        program.window().wait_painted("shell-session")
        e2e.run(["wine", "wineboot", "--end-session"], timeout=60)
        code = program.exit_code(30)
        print(f"exit code {code}")

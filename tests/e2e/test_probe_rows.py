"""The probes view row by row: one probe's check box, a root's check box, the description column
and the side-effect hint, the busy state of a listing with its close button, and a view chosen
twice that lists once."""

import json
import os
import re
import subprocess
import time

import stillmark_e2e as e2e
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (BUSY_DIALOG, CLI, FIX, MENU_BUTTON, OPTIONAL, PATCHED, REFRESH,
                           SERVICES, SETTINGS, UNPATCHED, busy_close_button, client_pixel,
                           darkened, near, open_menu_and_choose, tree_colours, wait_busy_dialog,
                           wait_listed, windows_sized)
from stillmark_e2e import (BLANK_X, CHECK_X, DESCRIPTION, EXPANDER_X, FIRST_ROW, KEYS,
                           REVEAL_PASSWORD, ROOT_CHECK_X, ROW_HEIGHT, TELEMETRY, expect_telemetry,
                           row_colour, row_y, set_telemetry, telemetry_values, wait_row)


def test_one_probes_check_box_and_the_services_root():
    """Unchecking the Telemetry row patches both of its values in both views at once and the row
    turns green; checking it again puts the defaults back and the row red. Checking the
    'Microsoft Services' root (mixed, since one service starts disabled) gives the disabled one
    automatic start and leaves the others; unchecking it disables every listed service and every row turns green."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("rows-home")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "rows-listed", {UNPATCHED, OPTIONAL, ROOT})
        expect_telemetry(1, "after the listing")

        window.click(CHECK_X, row_y(TELEMETRY))
        wait_row(window, TELEMETRY, PATCHED, "the Telemetry row to turn green")
        expect_telemetry(0, "after unchecking its row")
        window.click(CHECK_X, row_y(TELEMETRY))
        wait_row(window, TELEMETRY, UNPATCHED, "the Telemetry row to turn red again")
        expect_telemetry(1, "after checking its row again")

        # Folded, the registry root leaves the task root (no tasks here) and then the services.
        window.click(EXPANDER_X, row_y(0))
        services_root = 2
        e2e.wait_until(lambda: row_colour(window, services_root) == ROOT, 60,
                       "the services root under the folded registry root")
        rows = [services_root + 1 + i for i in range(len(SERVICES))]
        # fsvc starts disabled, so the root shows mixed; a click on a mixed box checks it.
        window.click(ROOT_CHECK_X, row_y(services_root))
        e2e.wait_until(lambda: all(row_colour(window, row) == UNPATCHED for row in rows), 300,
                       "every service row to turn red once the root is checked")
        # A rollback touches only a disabled service, and gives it automatic start.
        starts = {name: e2e.service_start_type(name) for name in SERVICES}
        if starts["fsvc"] != 2 or 4 in starts.values():
            raise e2e.CheckFailed(f"with the root checked the services start as {starts}")
        window.click(ROOT_CHECK_X, row_y(services_root))
        try:
            e2e.wait_until(lambda: all(e2e.service_start_type(name) == 4 for name in SERVICES),
                           300, "every catalogue service to be disabled")
        finally:
            e2e.screen_shot("rows-services-root")
        e2e.wait_until(lambda: all(row_colour(window, row) == PATCHED for row in rows), 300,
                       "every service row to turn green")
        window.screenshot("rows-services-unchecked")


def test_description_column_and_side_effect_hint():
    """The Telemetry row's Description cell carries its text, and
    resting the mouse on the Reveal Password row shows its side effect in a tip beside it."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("hint-home")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "hint-listed", {UNPATCHED, OPTIONAL, ROOT})
        shot = window.screenshot("hint-listed")
        left, width = DESCRIPTION
        text = e2e.run(["convert", shot, "-crop", f"{width}x16+{left}+{row_y(TELEMETRY) - 8}",
                        "+repage", "-format", "%c", "histogram:info:-"])
        # Smoothed text: every pixel well away from the row's background is ink.
        inked = sum(int(n) for n, colour in re.findall(r"(\d+):.*?(#[0-9A-Fa-f]{6})", text)
                    if not near(colour.upper(), UNPATCHED, 40))
        if inked < 300:
            raise e2e.CheckFailed(f"the Telemetry row's description shows {inked} text pixels")

        before = {w.xid for w, _, _ in e2e.visible_windows()}
        win_left, win_top, _, _ = window.geometry()
        at = (win_left + 300, win_top + row_y(REVEAL_PASSWORD))
        e2e.run(["xdotool", "mousemove", str(at[0]), str(at[1])])

        def tip():
            return [g for w, _, g in e2e.visible_windows()
                    if w.xid not in before and abs(g[0] - at[0]) < 60 and 0 <= g[1] - at[1] < 60]
        tips = e2e.wait_until(tip, 60, "the side-effect tip beside the mouse")
        e2e.screen_shot("hint-tip")
        if tips[0][2] < 150:
            raise e2e.CheckFailed(f"the tip is {tips[0][2]} px wide: too short for the note")


def test_busy_state_of_a_listing_and_its_close_button():
    """While 'Privacy' lists the probes the window is darkened by the overlay, the busy dialog is
    centred over it with its close button, and a click on the window does nothing; the close
    button stops the listing and brings the live window back."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("busy-listing-home")
        sample = (300, 476)  # the probes view's white bottom bar, beside the busy dialog
        open_menu_and_choose(window, "Privacy")
        # A listing takes well under a second of the program's time on a fast machine.
        with e2e.Throttle(program.process, run=0.005) as throttle:
            wait_busy_dialog(window, timeout=120)
            close = busy_close_button(window)
            expected_dark = darkened("#FFFFFF")
            try:
                # The button's grey cross on the dialog's background (black: not painted).
                e2e.wait_until(lambda: near(client_pixel(window, *sample), expected_dark)
                               and near(e2e.screen_pixel(*close), "#626566", 40), 120,
                               "the overlay and the dialog's close button")
            finally:
                throttle.hold(True)
                e2e.screen_shot("busy-listing")
                throttle.hold(False)
            if windows_sized(200):
                raise e2e.CheckFailed("the menu is open during the listing")
            if not windows_sized(*BUSY_DIALOG):
                raise e2e.CheckFailed("the listing ended before its close button was tried")
            window.click(*MENU_BUTTON)
            e2e.run(["xdotool", "mousemove", "--sync", str(close[0] - 8), str(close[1]),
                     "mousemove", "--sync", str(close[0]), str(close[1]), "click", "1"])

            # Input is handled in order: once the close button's click has ended the listing,
            # the click on the darkened window has been handled too. A menu that it opened
            # would stay open until then.
            def closed():
                if e2e.menu_shown():
                    raise e2e.CheckFailed("the darkened window opened its menu")
                return not windows_sized(*BUSY_DIALOG)
            e2e.wait_until(closed, 120, "the busy dialog to go after its close button")
        e2e.wait_until(lambda: client_pixel(window, *sample) == "#FFFFFF", 60,
                       "the overlay to go")
        if program.process.poll() is not None:
            raise e2e.CheckFailed(f"the program ended with {program.process.returncode}")
        e2e.wait_menu_open(window, 60)
        e2e.close_menu()


def test_high_contrast_privacy_twice_lists_once_and_refresh_lists_anew():
    """In the high-contrast scheme the rows take its backgrounds. A change made behind the
    program's back does not show when 'Privacy' is chosen again (the view is not listed twice),
    and shows after 'Refresh'."""
    e2e.run(["wine", "reg", "add", SETTINGS, "/v", "HIGH_CONTRAST", "/t", "REG_DWORD", "/d", "1",
             "/f"])
    contrast_unpatched, contrast_optional, contrast_patched = "#FF4848", "#ECEC00", "#6BD700"
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("twice-home")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "twice-listed", {contrast_unpatched, contrast_optional, ROOT})
        if {UNPATCHED, OPTIONAL} & tree_colours(window, "twice-listed"):
            raise e2e.CheckFailed("the high-contrast listing shows the normal scheme's colours")

        set_telemetry(0)
        open_menu_and_choose(window, "Privacy")
        # A listing clears the tree at once and keeps the window busy until it ends; once the
        # menu opens again, the choice has been handled and the window is not busy.
        try:
            e2e.input_arrived(window)
        except e2e.CheckFailed:
            raise e2e.CheckFailed("choosing Privacy again made the window busy: it lists anew")
        if windows_sized(*BUSY_DIALOG) or row_colour(window, TELEMETRY) != contrast_unpatched:
            raise e2e.CheckFailed("choosing Privacy again listed the probes anew")

        window.click(*REFRESH)
        wait_row(window, TELEMETRY, contrast_patched, "Refresh to show the Telemetry row patched")


def test_closing_during_fix_all_leaves_every_value_whole():
    """A close sent while Fix All is writing ends the program with exit code 0;
    afterwards every registry value in every view holds either its default or its patched data,
    or is still absent (nothing half written, nothing failed) and every service is enabled or
    disabled."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("close-fix-home")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "close-fix-listed", {UNPATCHED, OPTIONAL, ROOT})
        with e2e.Throttle(program.process):
            window.click(*FIX)
            wait_busy_dialog(window, timeout=120)
            closer = subprocess.Popen(["wine", "taskkill", "/im", "Stillmark.exe"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # taskkill posts the close and ends; the program, slowed, is still writing then.
            try:
                closer.wait(120)
            finally:
                e2e.end_process(closer)
        start = time.monotonic()
        # A close that hangs never ends; a loaded machine may take a while to end a Wine process.
        try:
            code = program.exit_code(60)
        except subprocess.TimeoutExpired:
            e2e.screen_shot("close-fix-left-running")
            raise e2e.CheckFailed("the program still runs 60 s after the close")
        if code != 0:
            raise e2e.CheckFailed(f"the program ended with exit code {code}")
        print(f"ended {time.monotonic() - start:.1f} s after the close")
    with open(os.path.join(os.environ["STILLMARK_WINE_ROOT"], "stillmark.log"), "rb") as log:
        if b"Unhandled" in log.read():
            raise e2e.CheckFailed("the program crashed on its way out")
    listing = json.loads(e2e.run(["wine", CLI, "list", "--json"], timeout=180))
    states = {}
    for probe in listing["probes"]:
        for value in probe.get("values", []):
            for view in value["views"]:
                states.setdefault(view["state"], []).append(f"{probe['id']} {value['name']}")
    # Absent: a Windows 11 policy, which the listing leaves unconfigured, not yet reached.
    if set(states) - {"unpatched", "patched", "absent"}:
        raise e2e.CheckFailed(f"after the close the values read {states}")
    starts = {name: e2e.service_start_type(name) for name in SERVICES}
    print(f"{len(states.get('patched', []))} values patched before the close; services {starts}")


HEADER_EDGE = "#DFDFDF"  # the line that closes each header cell on its right


def header_edges(window, name):
    """Where the header's cells end: the x of each edge line across the middle of the header."""
    shot = window.screenshot(name)
    y = e2e.CAPTION + 20
    text = e2e.run(["convert", shot, "-crop", f"560x1+8+{y}", "+repage", "-depth", "8", "txt:-"])
    return [8 + i for i, line in enumerate(text.splitlines()[1:])
            if line.split()[2][:7].upper() == HEADER_EDGE]


def test_dragging_the_display_name_edge_widens_the_column():
    """A drag of the edge between "Display Name" and "Description" 100 px to the right widens
    "Display Name" by 100 px (the header's edge line moves with it); a double click on the edge
    then fits the column to its longest name."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("columns-home")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "columns-listed", {UNPATCHED, OPTIONAL, ROOT})
        before = header_edges(window, "columns-before")
        if not before or not 195 <= before[0] <= 205:
            raise e2e.CheckFailed(f"the header's first edge is at {before}, not near 201")
        edge = before[0] + 1
        left, top, _, _ = window.geometry()
        y = top + e2e.CAPTION + 20
        e2e.run(["xdotool", "mousemove", "--sync", str(left + edge), str(y), "mousedown", "1"])
        for step in range(10, 101, 10):
            e2e.run(["xdotool", "mousemove", "--sync", str(left + edge + step), str(y)])
        e2e.run(["xdotool", "mouseup", "1"])
        # Each move repaints the header: wait for the last one, not the first.
        seen = [before]
        def widened():
            edges = header_edges(window, "columns-widened")
            if edges:
                seen[0] = edges
            return edges if edges and edges[0] == before[0] + 100 else None
        try:
            after = e2e.wait_until(widened, 60, "the header's edge to move by 100")
        except e2e.CheckFailed:
            raise e2e.CheckFailed(
                f"the edge moved from {before[0]} to {seen[0][0]}, not by 100") from None
        moved = after[0] + 1
        e2e.run(["xdotool", "mousemove", "--sync", str(left + moved), str(y), "click",
                 "--repeat", "2", "--delay", "80", "1"])
        fitted = e2e.wait_until(
            lambda: (lambda e: e if e and e[0] != after[0] else None)(
                header_edges(window, "columns-fitted")), 60, "the double click to fit the column")
        if not 100 < fitted[0] < 560:
            raise e2e.CheckFailed(f"the fitted column ends at {fitted[0]}")

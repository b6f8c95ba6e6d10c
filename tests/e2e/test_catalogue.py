"""The Windows 11 rows of the registry group in the program: listed red, and after Fix All green,
with the optional ones (Find My Device, error reporting, Edge's two policies) left yellow."""

import json
import os
import re

import stillmark_e2e as e2e
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (BUSY_DIALOG, CLI, FIX, OPTIONAL, PATCHED, TREE, UNPATCHED,
                           open_menu_and_choose, wait_listed, windows_sized)

# The tree's rows: the registry root's centre, then one every 26 px; the wheel moves three rows a
# notch (Wine's default). The tree shows 14 rows, fewer than the new ones: 14 notches bring the
# first of them into view, 16 the registry group's last.
FIRST_ROW, ROW_HEIGHT, LINES_PER_NOTCH = 94, 26, 3
VIEWS = ((14, range(45, 56)), (16, range(56, 62)))  # (notches, rows shown); the root is row 0
NEW_ROWS = range(45, 62)


def new_probes():
    """The command line's view of the rows: {row: (id, optional)}, in catalogue order."""
    probes = json.loads(e2e.run(["wine", CLI, "list", "--json"], timeout=180))["probes"]
    registry = [p for p in probes if p["kind"] == "registry"]
    return {row: (registry[row - 1]["id"], registry[row - 1]["optional"]) for row in NEW_ROWS}


def scroll_down(window, notches, name):
    """Scrolls the tree down from its top and returns a screenshot taken once it has settled."""
    x, y, width, height = TREE
    left, top, _, _ = window.geometry()
    e2e.run(["xdotool", "mousemove", str(left + x + width // 2), str(top + y + height // 2)])
    # From the top, whatever a scroll before left; then away, so that no row is hovered.
    e2e.run(["xdotool", "click", "--repeat", "40", "--delay", "20", "4"])
    e2e.run(["xdotool", "click", "--repeat", str(notches), "--delay", "30", "5"])
    e2e.run(["xdotool", "mousemove", str(left + width // 2), str(top + 20)])
    # Wine may still be handling the wheel when xdotool returns: wait for two shots that agree.
    def shot():
        with open(window.screenshot(name), "rb") as file:
            return file.read()
    e2e.wait_steady(shot, f"{name} settled")
    return os.path.join(e2e.SHOTS, name + ".png")


def row_colours(path, row, notches):
    """The colours of one row's horizontal line through its centre in a screenshot."""
    x, _, width, _ = TREE
    y = FIRST_ROW + (row - notches * LINES_PER_NOTCH) * ROW_HEIGHT
    text = e2e.run(["convert", path, "-crop", f"{width}x1+{x}+{y}", "+repage", "-format", "%c",
                    "histogram:info:-"])
    return set(colour.upper() for colour in re.findall(r"#[0-9A-Fa-f]{6}", text))


def wait_rows(window, name, wanted):
    """Waits until every row shows its wanted background, scrolling after each listing."""
    def shown():
        if windows_sized(*BUSY_DIALOG):
            return None
        for notches, rows in VIEWS:
            path = scroll_down(window, notches, f"{name}-{notches}")
            if any(wanted[row] not in row_colours(path, row, notches) for row in rows):
                return None
        return True
    e2e.wait_until(shown, 180, f"the Windows 11 rows showing {wanted}")


def test_privacy_then_fix_all_turns_the_windows_11_rows_green():
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("catalogue-home")
        rows = new_probes()
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "catalogue-listed", {UNPATCHED, OPTIONAL, ROOT})
        wait_rows(window, "catalogue-listed-end",
                  {row: OPTIONAL if optional else UNPATCHED for row, (_, optional) in rows.items()})
        # Looking writes no Windows 11 policy: "not configured" stays so until Fix All.
        recall = e2e.reg_query(r"HKLM\SOFTWARE\Policies\Microsoft\Windows\WindowsAI",
                               "AllowRecallEnablement", 64)
        if recall is not None:
            raise e2e.CheckFailed(f"the listing wrote AllowRecallEnablement {recall}")

        window.click(*FIX)
        wait_listed(window, "catalogue-fixed", {PATCHED, ROOT})
        wait_rows(window, "catalogue-fixed-end",
                  {row: OPTIONAL if optional else PATCHED for row, (_, optional) in rows.items()})
        states = {p["id"]: p["state"] for p in json.loads(
            e2e.run(["wine", CLI, "list", "--json"], timeout=180))["probes"]}
        for row, (probe, optional) in rows.items():
            if states[probe] != ("unpatched" if optional else "patched"):
                raise e2e.CheckFailed(f"after Fix All row {row}, {probe}, is {states[probe]}")

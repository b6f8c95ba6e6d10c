"""The Windows 11 rows of the registry group in the program: listed red, and after Fix All green,
with the two optional ones (Find My Device, Edge's diagnostic data) left yellow."""

import json
import re

import stillmark_e2e as e2e
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (BUSY_DIALOG, CLI, FIX, OPTIONAL, PATCHED, TREE, UNPATCHED,
                           open_menu_and_choose, wait_listed, windows_sized)

# The tree's rows: the registry root's centre, then one every 26 px; the wheel moves three rows a
# notch (Wine's default), so 14 notches bring the registry group's last rows into view.
FIRST_ROW, ROW_HEIGHT, NOTCHES, LINES_PER_NOTCH = 94, 26, 14, 3
TOP_ROW = NOTCHES * LINES_PER_NOTCH
NEW_ROWS = range(45, 56)  # under the registry root, which is row 0


def new_probes():
    """The command line's view of the rows: {row: (id, optional)}, in catalogue order."""
    probes = json.loads(e2e.run(["wine", CLI, "list", "--json"], timeout=180))["probes"]
    registry = [p for p in probes if p["kind"] == "registry"]
    return {row: (registry[row - 1]["id"], registry[row - 1]["optional"]) for row in NEW_ROWS}


def scroll_to_the_end_of_the_registry_group(window):
    x, y, width, height = TREE
    left, top, _, _ = window.geometry()
    e2e.run(["xdotool", "mousemove", str(left + x + width // 2), str(top + y + height // 2)])
    # From the top, whatever a scroll before left; then away, so that no row is hovered.
    e2e.run(["xdotool", "click", "--repeat", "40", "--delay", "20", "4"])
    e2e.run(["xdotool", "click", "--repeat", str(NOTCHES), "--delay", "30", "5"])
    e2e.run(["xdotool", "mousemove", str(left + width // 2), str(top + 20)])


def row_colours(window, name, row):
    """The colours of one row's horizontal line through its centre."""
    path = window.screenshot(name)
    x, _, width, _ = TREE
    y = FIRST_ROW + (row - TOP_ROW) * ROW_HEIGHT
    text = e2e.run(["convert", path, "-crop", f"{width}x1+{x}+{y}", "+repage", "-format", "%c",
                    "histogram:info:-"])
    return set(colour.upper() for colour in re.findall(r"#[0-9A-Fa-f]{6}", text))


def wait_rows(window, name, wanted):
    """Waits until every row shows its wanted background, scrolling after each listing."""
    def shown():
        if windows_sized(*BUSY_DIALOG):
            return None
        scroll_to_the_end_of_the_registry_group(window)
        wrong = {row: colour for row, colour in wanted.items()
                 if colour not in row_colours(window, name, row)}
        return None if wrong else True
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

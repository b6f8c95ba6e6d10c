"""'Keep Settings After Updates' in the action menu: unchecked on a fresh machine; choosing it
copies stillmark-cli.exe into Program Files and registers the scheduled task (the command line's
`keep status` reads it back through the scheduler), says so in a box and shows the item checked;
choosing it again removes the task and the copy."""

import os

import stillmark_e2e as e2e
from stillmark_e2e import CLI, MENU_ROWS, MENU_WIDTH, answer_box

# The item's check mark (its glyph is drawn 8 px from the menu's left edge).
KEEP_MARK = (8 + 8, MENU_ROWS["Keep Settings After Updates"][1])


def copy_path():
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "Program Files", "Stillmark",
                        "stillmark-cli.exe")


def keep_status():
    return e2e.run(["wine", CLI, "keep", "status"], timeout=180)


def mark_checked(window, name):
    """Opens the menu, keeps its picture as build/e2e/<name>.png and tells whether the item is
    ticked (a ticked box is dark where an empty one is the menu's white); the menu stays open."""
    e2e.wait_menu_open(window)
    menu = e2e.windows_sized(MENU_WIDTH)[0][1]
    path = e2e.screen_shot(name)
    # The menu's rows are given in the main window's client coordinates, below the caption bar.
    # A ticked box is filled (its white tick crosses the middle), an empty one white inside.
    x, y = menu[0] + KEEP_MARK[0], menu[1] + KEEP_MARK[1] - 41
    inside = [(x, y), (x - 3, y), (x + 3, y), (x, y - 3), (x, y + 3)]
    return sum(e2e.pixel(path, px, py) != "#FFFFFF" for px, py in inside) >= 3


def test_the_keep_item_registers_and_removes_the_task_and_shows_its_state():
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("keep-start")
        if mark_checked(window, "keep-menu-off"):
            raise e2e.CheckFailed("the item is checked with no task registered")
        window.click(*MENU_ROWS["Keep Settings After Updates"])
        answer_box("keep-on-box")
        status = keep_status()
        # Wine's scheduler keeps the task but not its command (see CliExeTest): only that it is there.
        if not status.startswith("keep: on"):
            raise e2e.CheckFailed(f"keep status after the item was chosen:\n{status}")
        if not os.path.isfile(copy_path()):
            raise e2e.CheckFailed(f"no copy at {copy_path()}")
        if not mark_checked(window, "keep-menu-on"):
            raise e2e.CheckFailed("the item is not checked with the task registered")
        window.click(*MENU_ROWS["Keep Settings After Updates"])
        answer_box("keep-off-box")
        status = keep_status()
        if not status.startswith("keep: off"):
            raise e2e.CheckFailed(f"keep status after the item was chosen again:\n{status}")
        if os.path.exists(copy_path()):
            raise e2e.CheckFailed(f"the copy {copy_path()} is still there")
        if mark_checked(window, "keep-menu-off-again"):
            raise e2e.CheckFailed("the item is still checked after the task was removed")
        e2e.close_menu()

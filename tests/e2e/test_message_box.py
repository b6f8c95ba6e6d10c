"""The kit's message box in the real program: its frame stays as it was made, and a title too
long for its line ends in an ellipsis."""

import stillmark_e2e as e2e
from stillmark_e2e import MESSAGE_BOX_WIDTH, SETTINGS

# The title's line in the box, below the caption bar (41) at the icon's margin (8), right of the
# 48-px icon: x, y, width, height.
TITLE = (64, 41 + 8, MESSAGE_BOX_WIDTH - 64 - 8, 22)

CLOSE_RED = "#E81123"  # the close button under the mouse


def test_message_box_keeps_its_size_when_its_shadow_is_dragged():
    """'High Contrast Colors' asks 'Reload Program' in a message box. Dragging the box's shadow
    by its right edge and by its bottom-right corner leaves the box where and as large as it was:
    the box cannot be resized. The close button turning red under the mouse afterwards is the
    sign that the drags were handled."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("message-box-start")
        e2e.open_menu_and_choose(window, "High Contrast Colors")
        before = e2e.wait_box("the Reload Program box")
        box = e2e.windows_sized(MESSAGE_BOX_WIDTH)[0][0]
        left, top, width, height = before
        edge = (left + width + 3, top + height // 2)
        e2e.drag(edge, (edge[0] + 80, edge[1]))
        corner = (left + width + 3, top + height + 3)
        e2e.drag(corner, (corner[0] + 60, corner[1] + 40))

        def close_button_red():
            # Where the close button is now: the box may have moved or grown meanwhile.
            left, top, width, _ = box.geometry()
            right = left + width
            e2e.run(["xdotool", "mousemove", "--sync", str(right - 22), str(top + 20)])
            return e2e.near(e2e.screen_pixel(right - 40, top + 5), CLOSE_RED)

        try:
            e2e.wait_until(close_button_red, 60, "the close button to turn red under the mouse")
            now = box.geometry()
        except e2e.WindowGone:
            raise e2e.CheckFailed("the box went away while its shadow was dragged") from None
        finally:
            shot = e2e.screen_shot("message-box-dragged")
        if now != before:
            raise e2e.CheckFailed(f"dragging the shadow made the box {now}, it was {before} "
                                  f"(see {shot})")
        e2e.run(["xdotool", "key", "Escape"])
        e2e.wait_until(lambda: not e2e.windows_sized(MESSAGE_BOX_WIDTH), 20, "the box to close")


def ink_columns(path, x, y, width, height):
    """The dark (text) pixels of a rectangle of a picture: {column: set of rows}."""
    listing = e2e.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                       "txt:-"])
    ink = {}
    for line in listing.splitlines()[1:]:
        place, colour = line.split(":")[0], line.split("#")[1][:6]
        if sum(int(colour[i:i + 2], 16) for i in (0, 2, 4)) < 3 * 160:
            column, row = (int(v) for v in place.split(","))
            ink.setdefault(column, set()).add(row)
    return ink


def runs_of(columns):
    """Neighbouring columns grouped: the separate marks of a line of text, left to right."""
    runs = []
    for column in sorted(columns):
        if runs and column == runs[-1][-1] + 1:
            runs[-1].append(column)
        else:
            runs.append([column])
    return runs


def test_a_long_title_ends_in_an_ellipsis():
    """In German the listing's failure box is titled 'EINIGE EINSTELLUNGEN KONNTEN NICHT GELESEN
    ODER GEÄNDERT WERDEN', far wider than its line: the line ends in three dots sitting on the
    text's baseline at its right end, not in a letter cut by the edge."""
    e2e.run(["wine", "reg", "add", SETTINGS, "/v", "Language", "/t", "REG_SZ", "/d", "de", "/f"])
    e2e.plant_telemetry_string()
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("message-box-title-start")
        e2e.open_menu_and_choose(window, "Privacy")
        x, y, _, _ = e2e.wait_box("the failure box of the listing", 240)
        left, top, width, height = TITLE

        def title_ink():
            ink = ink_columns(e2e.screen_shot("message-box-long-title"), x + left, y + top,
                              width, height)
            return ink if len(runs_of(ink)) > 20 else None

        ink = e2e.wait_until(title_ink, 20, "the title to paint")
        shot = e2e.screen_shot("message-box-long-title")
        runs = runs_of(ink)
        baseline = max(max(rows) for rows in ink.values())
        cap_top = min(min(rows) for rows in ink.values())
        dots = runs[-3:]
        dot_rows = [{row for column in run for row in ink[column]} for run in dots]
        if not all(len(run) <= 5 and min(rows) >= baseline - 4
                   for run, rows in zip(dots, dot_rows)):
            raise e2e.CheckFailed(f"the title's last marks are not three dots on its baseline "
                               f"(rows {cap_top}..{baseline}; last marks {dots} with rows "
                               f"{dot_rows}; see {shot})")
        if dots[-1][-1] < width - 30:
            raise e2e.CheckFailed(f"the dots end at {dots[-1][-1]}, short of the line's right end "
                               f"{width} (see {shot})")
        letter_rows = {row for column in runs[-4] for row in ink[column]}
        if max(letter_rows) - min(letter_rows) < 8:
            raise e2e.CheckFailed(f"no letter before the dots (see {shot})")
        for box, _ in e2e.windows_sized(MESSAGE_BOX_WIDTH):
            e2e.run(["xdotool", "windowactivate", "--sync", box.xid])
        e2e.run(["xdotool", "key", "Return"])
        e2e.wait_until(lambda: not e2e.windows_sized(MESSAGE_BOX_WIDTH), 20, "the box to close")

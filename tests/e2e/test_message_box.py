"""The kit's message box in the real program: its frame stays as it was made."""

import stillmark_e2e as e2e
from stillmark_e2e import MESSAGE_BOX_WIDTH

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

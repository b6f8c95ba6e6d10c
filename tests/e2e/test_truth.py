"""The tree never shows a failed write as done: with the first Telemetry key readable but not
writable for the program (an access list that grants only reading), Fix All and the probe's own
check box each end in a failure box, the Telemetry row stays red, and the value stays as it was."""

import os
import subprocess

import stillmark_e2e as e2e
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (BUSY_DIALOG, CHECK_X, FIX, KEYS, MESSAGE_BOX_WIDTH, OPTIONAL, PATCHED,
                           TELEMETRY, UNPATCHED, answer_message_boxes, near, open_menu_and_choose,
                           row_colour, row_y, set_telemetry, wait_listed, windows_sized)

KEY_ACCESS = os.path.join(e2e.ROOT, "build", "win", "tests", "win", "key_access.exe")
READ_ONLY_KEY = KEYS[0]
READ_ONLY, FULL = "D:P(A;;KR;;;WD)", "D:P(A;;KA;;;WD)"


def set_key_access(sddl):
    """Wine honours a key's access list: the program, elevated as it is, may then only read."""
    result = subprocess.run(["wine", KEY_ACCESS, READ_ONLY_KEY, sddl], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=60, check=False)
    if result.returncode != 0:
        raise e2e.CheckFailed(f"key_access {sddl} exited with {result.returncode}")


class ReadOnlyTelemetryKey:
    """Both Telemetry keys switched on, the first one made read-only; every right given back at the
    end, so that the prefix can be cleaned up."""

    def __enter__(self):
        if not os.path.exists(KEY_ACCESS):
            raise e2e.Skipped("build/win/tests/win/key_access.exe is not built")
        set_telemetry(1)
        set_key_access(READ_ONLY)
        # The access list holds: a write of the administrator's own tool is refused too.
        e2e.run(["wine", "reg", "add", READ_ONLY_KEY, "/v", "AllowTelemetry", "/t", "REG_DWORD",
                 "/d", "0", "/f"])
        self.expect_unchanged("after the access list was set")
        return self

    def __exit__(self, *exc):
        set_key_access(FULL)

    @staticmethod
    def expect_unchanged(when):
        for view in (32, 64):
            value = e2e.reg_query(READ_ONLY_KEY, "AllowTelemetry", view)
            if value != ("REG_DWORD", "0x1"):
                raise e2e.CheckFailed(f"{when} AllowTelemetry ({view}-bit view) reads {value}")


BOX_CAPTION = "#055D8D"  # the message box's caption bar


def expect_failure_box(name):
    """Waits for the failure box to be painted, keeps a picture of the screen with it, and
    answers it."""
    def painted():
        boxes = windows_sized(MESSAGE_BOX_WIDTH)
        if not boxes:
            return False
        x, y, _, _ = boxes[0][1]
        return near(e2e.screen_pixel(x + 10, y + 10), BOX_CAPTION)
    e2e.wait_until(painted, 180, "the failure box")
    e2e.screen_shot(name)
    e2e.wait_until(answer_message_boxes, 30, "the failure box to be answered")
    e2e.wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 30, "the failure box to close")


def expect_telemetry_row_red(window, when):
    e2e.wait_until(lambda: not windows_sized(*BUSY_DIALOG), 180, "the run to end")
    colour = e2e.wait_until(lambda: row_colour(window, TELEMETRY) in (UNPATCHED, PATCHED) and
                            row_colour(window, TELEMETRY), 30, "the Telemetry row to be painted")
    if colour != UNPATCHED:
        raise e2e.CheckFailed(f"{when} the Telemetry row shows {colour}, not red")


def listed_privacy(program, name):
    """The main window once Privacy has listed the probes, with no failure told: the key can be
    read."""
    window = program.window()
    window.wait_painted(f"{name}-home")
    open_menu_and_choose(window, "Privacy")
    wait_listed(window, f"{name}-listed", {UNPATCHED, OPTIONAL, ROOT})
    if windows_sized(MESSAGE_BOX_WIDTH):
        raise e2e.CheckFailed("the listing reported a key that can be read")
    return window


def test_fix_all_with_a_read_only_key_tells_the_failure_and_stays_red():
    """Fix All with the DataCollection policy key read-only: a failure box, the Telemetry row
    still red after the listing that follows, every other registry row green, and AllowTelemetry
    in that key still 1 in both views."""
    with ReadOnlyTelemetryKey() as key:
        with e2e.Program() as program:
            window = listed_privacy(program, "truth")
            window.click(*FIX)
            expect_failure_box("truth-fix-all-failure")
            wait_listed(window, "truth-fixed", {PATCHED, UNPATCHED, ROOT})
            expect_telemetry_row_red(window, "after Fix All")
            window.screenshot("truth-fixed")
            key.expect_unchanged("after Fix All")


def test_the_probes_check_box_with_a_read_only_key_tells_the_failure_and_stays_red():
    """Unchecking the Telemetry row with the DataCollection policy key read-only: a failure box,
    the row stays red with its box checked, and AllowTelemetry in that key is still 1."""
    with ReadOnlyTelemetryKey() as key:
        with e2e.Program() as program:
            window = listed_privacy(program, "truth-box")
            window.click(CHECK_X, row_y(TELEMETRY))
            expect_failure_box("truth-box-failure")
            expect_telemetry_row_red(window, "after unchecking its box")
            window.screenshot("truth-box-after")
            key.expect_unchanged("after unchecking its box")

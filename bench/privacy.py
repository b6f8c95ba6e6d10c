"""Run by bench/privacy inside scripts/with-wine: the probes view's listing, click to painted
tree, against the floor of its system calls. Both sides are timed by their own timing logs; the
time seen from outside, by polling the screen, is printed beside."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import stillmark_e2e as e2e  # noqa: E402
from test_probe_rows import row_y, BLANK_X, REFRESH  # noqa: E402
from test_probes import UNPATCHED  # noqa: E402
from test_shell import open_menu_and_choose, busy_dialog_place  # noqa: E402
from timing_log import TimingLog, first, print_comparison  # noqa: E402

FLOOR = os.path.join(e2e.ROOT, "build", "win", "bench", "bench_Win32CliFloor.exe")
# The last registry row in view: painted once the tree has all of its rows.
LAST_ROW = 13
# The listing's steps as the program's log names them, each timed from the one before.
STEPS = [("busy state shown", "listing-busy"), ("registry read", "listing-registry"),
         ("tasks read", "listing-tasks"), ("services read", "listing-services"),
         ("last step and paint", "tree-painted")]
FLOOR_STEPS = [("registry", "floor-registry"), ("tasks", "floor-tasks"),
               ("services", "floor-services")]


def floor_round(log):
    """The floor's own figures, from its log: the whole, then its steps."""
    log.clear()
    out = os.path.join(os.environ["STILLMARK_WINE_ROOT"], "floor.out")
    with open(out, "wb") as sink:  # a file, not a pipe: Wine's side processes keep pipes open
        subprocess.run(["wine", FLOOR, "list-timed"], stdout=sink, stderr=subprocess.DEVNULL,
                       check=True, env=log.env())
    moments = log.wait_for("floor-services")
    times = [first(moments, "floor-begin")] + [first(moments, name) for _, name in FLOOR_STEPS]
    return times[-1] - times[0], [b - a for a, b in zip(times, times[1:])]


def one_listing(window, place, log):
    """The listing's time from the program's log, its steps, and from the screen."""
    left, top, _, _ = window.geometry()
    probe = (left + BLANK_X, top + row_y(LAST_ROW))
    dialog = (place[0] + 10, place[1] + 10)
    seen = len(log.moments())
    start = time.monotonic()
    window.click(*REFRESH)
    # The tree is cleared first, then filled; done once the row is back and the dialog gone. A
    # listing faster than one screen poll is never seen cleared: its log says it ended instead.
    while e2e.screen_pixel(*probe) == UNPATCHED:
        if any(name == "tree-painted" for name, _ in log.moments()[seen:]):
            break
        if time.monotonic() - start > 30:
            raise SystemExit("the listing never cleared the tree")
    while e2e.screen_pixel(*probe) != UNPATCHED or e2e.screen_pixel(*dialog) == "#FAFAFA":
        if time.monotonic() - start > 120:
            raise SystemExit("the listing never finished")
    screen = time.monotonic() - start
    moments = log.wait_for("tree-painted", seen)
    times = [first(moments, "refresh-click")] + [first(moments, name) for _, name in STEPS]
    return times[-1] - times[0], [b - a for a, b in zip(times, times[1:])], screen


def main():
    rounds = int(sys.argv[1])
    program_log = TimingLog("stillmark-timing.log")
    floor_log = TimingLog("floor-timing.log")
    os.environ["STILLMARK_TIMING_LOG"] = program_log.windows_path()
    with e2e.Compositor(), e2e.Program() as program:
        window = program.window()
        window.wait_painted("bench-privacy-home")
        open_menu_and_choose(window, "Privacy")  # the first listing also writes the defaults
        place = busy_dialog_place(window)
        e2e.wait_until(lambda: window.wait_painted("bench-privacy") and
                       e2e.screen_pixel(place[0] + 10, place[1] + 10) != "#FAFAFA", 120,
                       "the first listing")
        floor_round(floor_log)  # warm-up
        listings, steps, screens, floors, floor_steps = [], [], [], [], []
        for _ in range(rounds):
            time.sleep(1.0)
            listing, listing_steps, screen = one_listing(window, place, program_log)
            listings.append(listing)
            steps.append(listing_steps)
            screens.append(screen)
            whole, parts = floor_round(floor_log)
            floors.append(whole)
            floor_steps.append(parts)
    extra = [("Stillmark, from the screen", screens, 1000)]
    extra += [(f"Stillmark: {label}", [s[i] for s in steps], 1000)
              for i, (label, _) in enumerate(STEPS)]
    extra += [(f"floor: {label}", [s[i] for s in floor_steps], 1000)
              for i, (label, _) in enumerate(FLOOR_STEPS)]
    print_comparison("Refresh to the painted tree", listings, floors,
                     "floor (the same reads, no window)", 2, extra)


if __name__ == "__main__":
    main()

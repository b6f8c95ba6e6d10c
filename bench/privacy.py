"""Run by bench/privacy inside scripts/with-wine: the probes view's listing, click to painted
tree, against the floor of its system calls."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import stillmark_e2e as e2e  # noqa: E402
from test_probe_rows import row_y, BLANK_X, REFRESH  # noqa: E402
from test_probes import UNPATCHED  # noqa: E402
from test_shell import open_menu_and_choose, busy_dialog_place  # noqa: E402

FLOOR = os.path.join(e2e.ROOT, "build", "win", "bench", "bench_Win32CliFloor.exe")
# The last registry row in view: painted once the tree has all of its rows.
LAST_ROW = 13


def floor_ms():
    out = os.path.join(os.environ["STILLMARK_WINE_ROOT"], "floor.out")
    with open(out, "wb") as sink:  # a file, not a pipe: Wine's side processes keep pipes open
        subprocess.run(["wine", FLOOR, "list-timed"], stdout=sink, stderr=subprocess.DEVNULL,
                       check=True)
    with open(out, encoding="ascii") as result:
        return float(result.read().split()[-1])


def one_listing(window, place):
    left, top, _, _ = window.geometry()
    probe = (left + BLANK_X, top + row_y(LAST_ROW))
    dialog = (place[0] + 10, place[1] + 10)
    start = time.monotonic()
    window.click(*REFRESH)
    # The tree is cleared first, then filled; done once the row is back and the dialog gone.
    while e2e.screen_pixel(*probe) == UNPATCHED:
        if time.monotonic() - start > 30:
            raise SystemExit("the listing never cleared the tree")
    while e2e.screen_pixel(*probe) != UNPATCHED or e2e.screen_pixel(*dialog) == "#FAFAFA":
        if time.monotonic() - start > 120:
            raise SystemExit("the listing never finished")
    return time.monotonic() - start


def main():
    rounds = int(sys.argv[1])
    with e2e.Compositor(), e2e.Program() as program:
        window = program.window()
        window.wait_painted("bench-privacy-home")
        open_menu_and_choose(window, "Privacy")  # the first listing also writes the defaults
        place = busy_dialog_place(window)
        e2e.wait_until(lambda: window.wait_painted("bench-privacy") and
                       e2e.screen_pixel(place[0] + 10, place[1] + 10) != "#FAFAFA", 120,
                       "the first listing")
        floor_ms()  # warm-up
        listings, floors = [], []
        for _ in range(rounds):
            time.sleep(1.0)
            listings.append(one_listing(window, place) * 1000)
            floors.append(floor_ms())
    listing, floor = statistics.median(listings), statistics.median(floors)
    print(f"Refresh to the painted tree (median of {rounds}): Stillmark {listing:.0f} ms, "
          f"floor (the same reads in a row, no window) {floor:.0f} ms, ratio "
          f"{listing / floor:.2f} (goal 2)")


if __name__ == "__main__":
    main()

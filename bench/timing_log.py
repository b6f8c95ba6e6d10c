"""The program's timing log (src/platform/TimingLog.h) as the benchmarks read it: lines of
"NAME MICROS", MICROS on the system clock; and the figures they print."""

import os
import statistics
import time


class TimingLog:
    """One log file, named to a Windows process through STILLMARK_TIMING_LOG."""

    def __init__(self, name):
        self.path = os.path.join(os.environ["STILLMARK_WINE_ROOT"], name)
        self.clear()

    def clear(self):
        open(self.path, "w", encoding="ascii").close()

    def windows_path(self):
        # Wine's Z: drive is the host's root.
        return "Z:" + self.path.replace("/", "\\")

    def env(self):
        return dict(os.environ, STILLMARK_TIMING_LOG=self.windows_path())

    def moments(self):
        """Every (name, seconds) written so far, in order."""
        with open(self.path, encoding="ascii") as log:
            lines = [line.split() for line in log.read().splitlines()]
        return [(words[0], int(words[1]) / 1e6) for words in lines if len(words) == 2]

    def wait_for(self, name, after=0, timeout=60):
        """The moments from index `after` on, once one named `name` is among them."""
        start = time.monotonic()
        while True:
            moments = self.moments()[after:]
            if any(n == name for n, _ in moments):
                return moments
            if time.monotonic() - start > timeout:
                raise SystemExit(f"{self.path}: no {name!r} after {timeout} s")
            time.sleep(0.01)


def first(moments, name):
    return next(t for n, t in moments if n == name)


def spread(values, unit=1000, digits=0):
    """'min / median / max' of the values (seconds times unit)."""
    low, mid, high = min(values), statistics.median(values), max(values)
    return " / ".join(f"{v * unit:.{digits}f}" for v in (low, mid, high))


def print_comparison(title, program, floor, floor_name, goal, extra=()):
    """Both sides' figures (seconds), min / median / max, and the ratio of the medians beside the
    round-by-round ratios."""
    rounds = len(program)
    ratios = [p / f for p, f in zip(program, floor)]
    print(f"{title}, {rounds} rounds, ms (min / median / max):")
    print(f"  Stillmark, its timing log:          {spread(program)}")
    print(f"  {floor_name + ', its timing log:':35} {spread(floor)}")
    print(f"  ratio of the medians: {statistics.median(program) / statistics.median(floor):.2f}"
          f" (round by round {spread(ratios, 1, 2)}; goal {goal})")
    for label, values, unit in extra:
        print(f"  {label + ':':35} {spread(values, unit, 0 if unit == 1000 else 1)}")

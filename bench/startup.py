"""Run by bench/startup inside scripts/with-wine: start-up and idle memory of Stillmark.exe
against a minimal Win32 window. Start-up is timed by each program's own timing log, from the
process's creation to its first complete paint; the time seen from outside, by polling the
screen, is printed beside."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import stillmark_e2e as e2e  # noqa: E402
from timing_log import TimingLog, first, print_comparison, spread  # noqa: E402

PROGRAMS = {
    "Stillmark": e2e.EXE,
    "minimal window": os.path.join(e2e.ROOT, "build", "win", "bench", "bench_Win32MinimalWindow.exe"),
}
SCREEN = (1280, 1024)
SIZE = (590, 501)  # at 96 dpi
# A point of the caption bar at 96 dpi (away from its title; texture stripes show little there).
PROBE = (150, 20)
probe = PROBE


def scaled(value, dpi):
    """A 96-dpi length in device pixels, rounded as the program rounds (halves up)."""
    return (value * dpi + 48) // 96


def probe_at(dpi):
    width, height = (scaled(v, dpi) for v in SIZE)
    return ((SCREEN[0] - width) // 2 + scaled(PROBE[0], dpi),
            (SCREEN[1] - height) // 2 + scaled(PROBE[1], dpi))


def caption_painted():
    colour = e2e.screen_pixel(*probe)
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return all(abs(a - b) <= 24 for a, b in zip(rgb, (0x05, 0x5D, 0x8D)))


def peak_working_set_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_run(exe, log):
    """Start-up from the log, from the screen, and the idle peak working set."""
    if caption_painted():
        raise SystemExit("the screen already shows the caption colour where it is measured")
    log.clear()
    start = time.monotonic()
    process = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=log.env())
    try:
        while not caption_painted():
            if time.monotonic() - start > 60:
                raise SystemExit(f"{exe}: no painted window after 60 s")
            time.sleep(0.002)
        screen = time.monotonic() - start
        moments = log.wait_for("first-paint")
        logged = first(moments, "first-paint") - first(moments, "process-start")
        time.sleep(2.0)  # idle
        memory = peak_working_set_kib(process.pid)
    finally:
        e2e.end_process(process)
    while caption_painted():
        time.sleep(0.05)
    return logged, screen, memory


def measure(rounds, dpi, log):
    """Start-up and memory of both programs at one DPI, printed."""
    global probe
    e2e.set_dpi(dpi)
    probe = probe_at(dpi)
    for exe in PROGRAMS.values():
        one_run(exe, log)  # warm-up: the first start of a prefix loads more than later ones
    results = {name: [] for name in PROGRAMS}
    for _ in range(rounds):
        for name, exe in PROGRAMS.items():
            results[name].append(one_run(exe, log))
    floor = "minimal window"
    figure = {name: [[r[i] for r in runs] for i in range(3)] for name, runs in results.items()}
    print(f"At {dpi} dpi ({dpi * 100 // 96} %):")
    print_comparison("process start to first complete paint", figure["Stillmark"][0],
                     figure[floor][0], floor, 1.5,
                     [("Stillmark, from the screen", figure["Stillmark"][1], 1000),
                      (f"{floor}, from the screen", figure[floor][1], 1000)])
    memory = {name: figure[name][2] for name in PROGRAMS}
    print(f"peak working set once idle, {rounds} rounds, MiB (min / median / max): Stillmark "
          f"{spread(memory['Stillmark'], 1 / 1024, 1)}, {floor} {spread(memory[floor], 1 / 1024, 1)}, "
          f"ratio of the medians "
          f"{statistics.median(memory['Stillmark']) / statistics.median(memory[floor]):.2f} "
          f"(goal 1.5)")


def main():
    rounds = int(sys.argv[1])
    dpis = [int(v) for v in sys.argv[2:]] or [96]
    log = TimingLog("startup-timing.log")
    for dpi in dpis:
        measure(rounds, dpi, log)


if __name__ == "__main__":
    main()

"""Run by bench/startup inside scripts/with-wine: start-up and idle memory of Stillmark.exe
against a minimal Win32 window."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import stillmark_e2e as e2e  # noqa: E402

PROGRAMS = {
    "Stillmark": e2e.EXE,
    "minimal window": os.path.join(e2e.ROOT, "build", "win", "bench", "bench_Win32MinimalWindow.exe"),
}
SCREEN = (1280, 1024)
SIZE = (590, 501)
# A point of the caption bar (away from its title and texture stripes show little there).
PROBE = ((SCREEN[0] - SIZE[0]) // 2 + 150, (SCREEN[1] - SIZE[1]) // 2 + 20)


def caption_painted():
    colour = e2e.screen_pixel(*PROBE)
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return all(abs(a - b) <= 24 for a, b in zip(rgb, (0x05, 0x5D, 0x8D)))


def peak_working_set_kib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_run(exe):
    if caption_painted():
        raise SystemExit("the screen already shows the caption colour where it is measured")
    start = time.monotonic()
    process = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not caption_painted():
            if time.monotonic() - start > 60:
                raise SystemExit(f"{exe}: no painted window after 60 s")
            time.sleep(0.002)
        elapsed = time.monotonic() - start
        time.sleep(2.0)  # idle
        memory = peak_working_set_kib(process.pid)
    finally:
        e2e.end_process(process)
    while caption_painted():
        time.sleep(0.05)
    return elapsed, memory


def main():
    rounds = int(sys.argv[1])
    for exe in PROGRAMS.values():
        one_run(exe)  # warm-up: the first start of a prefix loads more than later ones
    results = {name: [] for name in PROGRAMS}
    for _ in range(rounds):
        for name, exe in PROGRAMS.items():
            results[name].append(one_run(exe))
    times = {name: statistics.median(r[0] for r in runs) for name, runs in results.items()}
    memory = {name: statistics.median(r[1] for r in runs) for name, runs in results.items()}
    floor = "minimal window"
    print(f"start-up to first painted window (median of {rounds}): Stillmark "
          f"{times['Stillmark'] * 1000:.0f} ms, {floor} {times[floor] * 1000:.0f} ms, "
          f"ratio {times['Stillmark'] / times[floor]:.2f} (goal 1.5)")
    print(f"peak working set, idle (median of {rounds}): Stillmark {memory['Stillmark'] / 1024:.1f} MiB, "
          f"{floor} {memory[floor] / 1024:.1f} MiB, ratio {memory['Stillmark'] / memory[floor]:.2f} "
          f"(goal 1.3)")


if __name__ == "__main__":
    main()

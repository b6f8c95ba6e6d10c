"""Drives the real Stillmark.exe under Wine and Xvfb: start it, find its window, click at client
coordinates, take screenshots, sample pixels, read the registry back. Every process a test starts
is ended by PID when the test ends, also when a check fails.

Run inside scripts/with-wine (which gives the prefix, the display and STILLMARK_WINE_ROOT)."""

import os
import re
import signal
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXE = os.path.join(ROOT, "build", "win", "Stillmark.exe")
SHOTS = os.path.join(ROOT, "build", "e2e")


class CheckFailed(Exception):
    pass


def run(args, timeout=60):
    """Runs a command to completion and returns its standard output as text."""
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            timeout=timeout, check=False)
    return result.stdout.decode("utf-8", "replace")


def wait_until(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise CheckFailed(f"timed out after {timeout} s waiting for {what}")


class Compositor:
    """xcompmgr on the test's display, so that semi-transparent pixels blend."""

    def __enter__(self):
        self.process = subprocess.Popen(["xcompmgr"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        end_process(self.process)


def end_process(process, grace=5):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Window:
    """An X window found by its title."""

    def __init__(self, xid):
        self.xid = xid

    def title(self):
        return run(["xdotool", "getwindowname", self.xid]).strip()

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        text = run(["xdotool", "getwindowgeometry", "--shell", self.xid])
        values = dict(line.split("=", 1) for line in text.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def click(self, x, y, button=1):
        """Clicks at client coordinates."""
        left, top, _, _ = self.geometry()
        run(["xdotool", "mousemove", str(left + x), str(top + y)])
        time.sleep(0.05)
        run(["xdotool", "click", str(button)])

    def screenshot(self, name):
        """Saves the window's pixels as build/e2e/<name>.png and returns the path."""
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, name + ".png")
        left, top, width, height = self.geometry()
        run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage",
             path])
        return path

    def wait_painted(self, name, timeout=60):
        """Screenshots the window until it shows more than one colour (it has painted)."""
        def painted():
            path = self.screenshot(name)
            colours = run(["convert", path, "-format", "%k", "info:"]).strip()
            return path if colours.isdigit() and int(colours) > 1 else None

        return wait_until(painted, timeout, "the window's first paint")


def pixel(path, x, y):
    """The colour of one pixel of a picture, as '#RRGGBB'."""
    text = run(["convert", path, "-format", f"%[hex:p{{{x},{y}}}]", "info:"]).strip()
    return "#" + text[:6].upper()


class Program:
    """Stillmark.exe running in the test's prefix."""

    def __init__(self, args=()):
        self.args = list(args)

    def __enter__(self):
        log = open(os.path.join(os.environ["STILLMARK_WINE_ROOT"], "stillmark.log"), "ab")
        self.process = subprocess.Popen(["wine", EXE, *self.args], stdout=log,
                                        stderr=subprocess.STDOUT)
        log.close()
        return self

    def __exit__(self, *exc):
        end_process(self.process)

    def window(self, title=r"^Stillmark [0-9]", timeout=60):
        """The first visible window whose title matches (the main window's by default)."""
        def find():
            ids = run(["xdotool", "search", "--onlyvisible", "--name", title]).split()
            return ids[0] if ids else None

        return Window(wait_until(find, timeout, f"a window titled {title!r}"))

    def exit_code(self, timeout=30):
        return self.process.wait(timeout)


def reg_query(key, name, view=64):
    """The data of a registry value as reg.exe prints it, or None when it is missing."""
    text = run(["wine", "reg", "query", key, "/v", name, f"/reg:{view}"])
    match = re.search(r"^\s*" + re.escape(name) + r"\s+(REG_\w+)\s*(.*?)\s*$", text,
                      re.MULTILINE | re.IGNORECASE)
    return (match.group(1), match.group(2)) if match else None


def service_start_type(name):
    """The start type of a service, read from its key (Wine's sc.exe has no qc)."""
    value = reg_query(f"HKLM\\SYSTEM\\CurrentControlSet\\Services\\{name}", "Start")
    return int(value[1], 16) if value else None

"""Drives the real Stillmark.exe under Wine and Xvfb: start it, find its window, click at client
coordinates, take screenshots, sample pixels, read the registry back. Every process a test starts
is ended by PID when the test ends, also when a check fails.

Run inside scripts/with-wine (which gives the prefix, the display and STILLMARK_WINE_ROOT)."""

import os
import re
import signal
import subprocess
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# STILLMARK_EXE runs the tests against another build (an older one, to see a test fail).
EXE = os.environ.get("STILLMARK_EXE") or os.path.join(ROOT, "build", "win", "Stillmark.exe")
SHOTS = os.path.join(ROOT, "build", "e2e")


class CheckFailed(Exception):
    pass


class Skipped(Exception):
    """The test cannot run in this checkout (what it needs is not built yet); not a failure."""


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
        """Screenshots the window until it shows more than one colour and two shots in a row
        agree: a loaded machine paints the caption bar, the views and their children apart."""
        last = [None]

        def painted():
            path = self.screenshot(name)
            facts = run(["convert", path, "-format", "%k %#", "info:"]).split()
            if len(facts) != 2 or not facts[0].isdigit() or int(facts[0]) <= 1:
                return None
            if facts[1] == last[0]:
                return path
            last[0] = facts[1]
            time.sleep(0.3)
            return None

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


class Throttle:
    """Lets the program run `run` s in every 0.1 s, so that a run of a fraction of a second lasts
    long enough to be looked at and clicked in; hold() stops it outright while pixels are read,
    slow(False) lets it run at full speed until slowed again."""

    def __init__(self, process, run=0.01, slow=True):
        self.pid = process.pid
        self.run = run
        self.running = True
        self.held = threading.Event()
        self.slowed = threading.Event()
        if slow:
            self.slowed.set()
        self.thread = threading.Thread(target=self._cycle, daemon=True)

    def _cycle(self):
        try:
            while self.running:
                if self.held.is_set():
                    os.kill(self.pid, signal.SIGSTOP)
                    time.sleep(0.02)
                    continue
                os.kill(self.pid, signal.SIGCONT)
                if not self.slowed.is_set():
                    time.sleep(0.02)
                    continue
                time.sleep(self.run)
                os.kill(self.pid, signal.SIGSTOP)
                time.sleep(0.1 - self.run)
        except ProcessLookupError:
            pass  # the program has ended

    def hold(self, value):
        if value:
            self.held.set()
            time.sleep(0.15)  # the cycle has stopped the program
        else:
            self.held.clear()

    def slow(self, value):
        if value:
            self.slowed.set()
        else:
            self.slowed.clear()

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.running = False
        self.thread.join()
        try:
            os.kill(self.pid, signal.SIGCONT)
        except ProcessLookupError:
            pass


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


def visible_windows():
    """Every mapped window of the display: [(Window, title, (x, y, width, height))]."""
    found = []
    for xid in run(["xdotool", "search", "--onlyvisible", "--name", ""]).split():
        window = Window(xid)
        try:
            found.append((window, window.title(), window.geometry()))
        except KeyError:
            pass  # the window went away in the meantime
    return found


def screen_shot(name):
    """Saves the whole screen as build/e2e/<name>.png and returns the path."""
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name + ".png")
    run(["import", "-window", "root", path])
    return path


class _Screen:
    """Reads single pixels of the display straight from the X server (much faster than a
    screenshot, so that short-lived states can be caught)."""

    def __init__(self):
        import ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.c_void_p
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XGetPixel.restype = ctypes.c_ulong
        self.x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x11.XDestroyImage = None  # a macro in Xlib; the image is freed with XFree
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise CheckFailed("cannot open the X display")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        image = self.x11.XGetImage(self.display, self.root, x, y, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise CheckFailed(f"cannot read the screen at {x},{y}")
        value = self.x11.XGetPixel(image, 0, 0)
        # The image's own data and structure: XDestroyImage is a macro, so free both by hand.
        import ctypes
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]
        self.x11.XFree(data)
        self.x11.XFree(image)
        return f"#{value & 0xFFFFFF:06X}"


_screen = None


def screen_pixel(x, y):
    """The colour of one pixel of the display now, as '#RRGGBB'."""
    global _screen
    if _screen is None:
        _screen = _Screen()
    return _screen.pixel(x, y)


def windows_sized(width, height=None):
    """The visible windows of that width (and height): [(Window, (x, y, width, height))]."""
    return [(w, g) for w, _, g in visible_windows()
            if g[2] == width and (height is None or g[3] == height)]


KEY_ACCESS = os.path.join(ROOT, "build", "win", "tests", "win", "key_access.exe")


def make_key_read_only(key):
    """Gives a registry key (HKCU\\... or HKLM\\...) an access list that lets everyone read it
    and nobody change it, as an administrator might; Wine enforces it on every later open."""
    if not os.path.exists(KEY_ACCESS):
        raise Skipped("build/win/tests/win/key_access.exe is not built")
    code = subprocess.run(["wine", KEY_ACCESS, key], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=60, check=False).returncode
    if code != 0:
        raise CheckFailed(f"key_access could not make {key} read-only: error {code}")

"""Drives the real Stillmark.exe under Wine and Xvfb: start it, find its window, click at client
coordinates, take screenshots, sample pixels, read the registry back. Every process a test starts
is ended by PID when the test ends, also when a check fails.

Run inside scripts/with-wine (which gives the prefix, the display and STILLMARK_WINE_ROOT)."""

import json
import os
import re
import signal
import subprocess
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# STILLMARK_EXE runs the tests against another build (an older one, to see a test fail).
EXE = os.environ.get("STILLMARK_EXE") or os.path.join(ROOT, "build", "win", "Stillmark.exe")
# Where screenshots go; runs side by side each name their own folder.
SHOTS = os.environ.get("STILLMARK_E2E_SHOTS") or os.path.join(ROOT, "build", "e2e")


class CheckFailed(Exception):
    pass


class WindowGone(CheckFailed, KeyError):
    """The X window no longer exists (a KeyError as well, for callers that caught the missing
    geometry that way)."""

    def __str__(self):
        return Exception.__str__(self)


class Skipped(Exception):
    """The test cannot run in this checkout (what it needs is not built yet); not a failure."""


def run(args, timeout=60):
    """Runs a command to completion and returns its standard output as text."""
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            timeout=timeout, check=False)
    return result.stdout.decode("utf-8", "replace")


def wait_until(predicate, timeout, what):
    """Polls predicate until it gives something true and returns that; fails after timeout s."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise CheckFailed(f"timed out after {timeout} s waiting for {what}")


def wait_steady(read, what, timeout=60, pause=0.3):
    """Reads until two reads pause s apart agree (and are not None); returns that reading."""
    last = [None]

    def steady():
        value = read()
        if value is not None and value == last[0]:
            return [value]
        last[0] = value
        time.sleep(pause)
        return None

    return wait_until(steady, timeout, what)[0]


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
        if not all(k in values for k in ("X", "Y", "WIDTH", "HEIGHT")):
            raise WindowGone(f"the window {self.xid} is gone (it answers no geometry)")
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def pid(self):
        """The Linux process that owns the window (Wine sets _NET_WM_PID), or None."""
        text = run(["xdotool", "getwindowpid", self.xid]).strip()
        return int(text) if text.isdigit() else None

    def click(self, x, y, button=1):
        """Clicks at client coordinates (the pointer is where it should be before the press)."""
        left, top, _, _ = self.geometry()
        run(["xdotool", *pointer_move(left + x, top + y), "click", str(button)])

    def screenshot(self, name):
        """Saves the window's pixels as build/e2e/<name>.png and returns the path."""
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, name + ".png")
        left, top, width, height = self.geometry()
        run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage",
             path])
        return path

    def wait_painted(self, name, timeout=120):
        """Screenshots the window until it shows more than one colour, two shots in a row agree
        and its program has nothing left to run: a loaded machine paints the caption bar, the
        views and their children apart, and may keep the program waiting for a processor
        between two shots."""
        last = [None]
        pid = self.pid()

        def painted():
            path = self.screenshot(name)
            facts = run(["convert", path, "-format", "%k %#", "info:"]).split()
            if len(facts) != 2 or not facts[0].isdigit() or int(facts[0]) <= 1:
                return None
            if facts[1] == last[0] and (pid is None or process_idle(pid)):
                return path
            last[0] = facts[1]
            time.sleep(0.3)
            return None

        return wait_until(painted, timeout, "the window's first paint")


def _thread_states(pid):
    """The scheduler states (R, S, D, T...) of every thread of a process; empty once it ended."""
    states = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return states
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/stat", encoding="ascii") as stat:
                # The name in parentheses may hold spaces: the state follows its closing one.
                states.append(stat.read().rsplit(")", 1)[1].split()[0])
        except (FileNotFoundError, IndexError):
            pass
    return states


def process_idle(pid):
    """True when no thread of the process runs or waits for a processor (it waits for input)."""
    states = _thread_states(pid)
    return bool(states) and not any(state in ("R", "D") for state in states)


def process_stopped(pid):
    """True when every thread of the process is stopped by a signal."""
    states = _thread_states(pid)
    return bool(states) and all(state in ("T", "t") for state in states)


def pixel(path, x, y):
    """The colour of one pixel of a picture, as '#RRGGBB'."""
    text = run(["convert", path, "-format", f"%[hex:p{{{x},{y}}}]", "info:"]).strip()
    return "#" + text[:6].upper()


class Program:
    """Stillmark.exe running in the test's prefix."""

    def __init__(self, args=()):
        self.args = list(args)

    def __enter__(self):
        # scripts/view-pictures shoots the views in each shipped language through the program's
        # Language setting.
        language = os.environ.get("STILLMARK_E2E_LANGUAGE")
        if language:
            run(["wine", "reg", "add", SETTINGS, "/v", "Language", "/t", "REG_SZ", "/d", language,
                 "/f"])
        log = open(os.path.join(os.environ["STILLMARK_WINE_ROOT"], "stillmark.log"), "ab")
        self.process = subprocess.Popen(["wine", EXE, *self.args], stdout=log,
                                        stderr=subprocess.STDOUT)
        log.close()
        return self

    def __exit__(self, *exc):
        end_process(self.process)

    def window(self, title=r"^Stillmark [0-9]", timeout=180):
        """The first visible window of this program whose title matches (the main window's by
        default)."""
        def find():
            for xid in run(["xdotool", "search", "--onlyvisible", "--name", title]).split():
                if Window(xid).pid() in (self.process.pid, None):
                    return xid
            return None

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
            wait_until(lambda: process_stopped(self.pid), 10, "the program to stop")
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


def service_start_types(names):
    """{name: start type}, read until two reads agree: under load one reg.exe read can come back
    empty, and a test that then reads again to word its failure names a value it never judged."""
    return wait_steady(lambda: {name: service_start_type(name) for name in names},
                       "the services' start types")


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


def set_dpi(dpi):
    """Sets the prefix's DPI (Wine's LogPixels) and restarts its wineserver, which reads it when it
    starts."""
    run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
         "REG_DWORD", "/d", str(dpi), "/f"])
    for args in (["-k"], ["-w"], ["-p"]):
        subprocess.run(["wineserver", *args], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=False)


def screen_shot(name):
    """Saves the whole screen as build/e2e/<name>.png and returns the path."""
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name + ".png")
    run(["import", "-window", "root", path])
    return path


def pointer_move(x, y):
    """xdotool's words that move the pointer to a screen point and wait until it is there; none
    when it is there already (a synchronous move to where the pointer is waits 15 s for a motion
    that never comes)."""
    facts = dict(line.split("=", 1) for line in
                 run(["xdotool", "getmouselocation", "--shell"]).split() if "=" in line)
    if facts.get("X") == str(x) and facts.get("Y") == str(y):
        return []
    return ["mousemove", "--sync", str(x), str(y)]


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


# The program's window map: sizes that tell its windows apart, and places in the main window's
# client coordinates at its designed size.
SETTINGS = r"HKCU\Software\Corvane\Stillmark"
SCREEN = (1280, 1024)  # scripts/with-wine's Xvfb screen
DESIGNED = (590, 501)
CAPTION = 41  # the caption bar above the views
BUSY_DIALOG = (325, 164)
MESSAGE_BOX_WIDTH = 477
# The English action menu: its longest row, "Keep Settings After Updates", widens it past the
# designed 200 px.
MENU_WIDTH = 206
# Action menu rows (the menu opens under the button).
MENU_BUTTON = (30, 20)
MENU_ROWS = {"Home": (60, 63), "Privacy": (60, 88), "Create Restore Point": (60, 138),
             "Undo Last Changes": (60, 163), "Restore Original Settings": (60, 188),
             "Keep Settings After Updates": (60, 213), "High Contrast Colors": (60, 262),
             "About": (60, 312)}
# The probes view: the bottom bar's buttons and the tree's rows below its header.
FIX = (532, 476)
UNFIX = (428, 476)
REFRESH = (58, 476)
TREE = (2, CAPTION + 40, 570, 501 - CAPTION - 40 - 51)
# Row backgrounds by state; ROOT_ROW is a group's row (ROOT is the checkout).
UNPATCHED, OPTIONAL, PATCHED, ROOT_ROW = "#F8D7DA", "#FFF3CD", "#D4EDDA", "#EEF2F3"
# The Windows-version view's bottom bar: its check box and "Continue Anyway".
WINDOWS10_TICK = (20, 501 - 49 + 24)
WINDOWS10_CONTINUE = (590 - 8 - 60, 501 - 49 + 24)

CLI = os.path.join(ROOT, "build", "win", "stillmark-cli.exe")
SERVICES = ["DcpSvc", "DiagTrack", "fsvc", "SensrSvc", "SensorService", "bthserv", "WerSvc",
            "dmwappushservice"]
TELEMETRY_KEY = r"HKLM\SOFTWARE\Policies\Microsoft\Windows\DataCollection"


def near(colour, expected, tolerance=6):
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(expected[i:i + 2], 16) for i in (1, 3, 5)]
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def darkened(colour):
    """What the busy overlay (#111921 at 170 of 255) makes of a colour."""
    rgb = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{(c * 85 + o * 170) // 255:02X}"
                         for c, o in zip(rgb, (0x11, 0x19, 0x21)))


def client_pixel(window, x, y):
    left, top, _, _ = window.geometry()
    return screen_pixel(left + x, top + y)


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


def menu_shown():
    return windows_sized(MENU_WIDTH)


def settled_pixel(window, x, y):
    """A pixel of the window once its views have painted: read until two reads agree."""
    def read():
        colour = client_pixel(window, x, y)
        return colour if colour != "#000000" else None
    return wait_steady(read, f"the window's pixel at {x},{y} to settle")


def open_menu(window, timeout=5):
    """Clicks the menu button; true once the menu shows (a busy window ignores the click, so
    callers that wait out a run try again). A menu already open counts: a click that came late
    has opened it."""
    if menu_shown():
        return True
    window.click(*MENU_BUTTON)
    try:
        wait_until(menu_shown, timeout, "the action menu")
        return True
    except CheckFailed:
        return False


def wait_menu_open(window, timeout=120):
    """Opens the action menu, trying again while the window ignores clicks."""
    wait_until(lambda: open_menu(window), timeout, "the action menu to open")


def close_menu(timeout=30):
    """Closes the open action menu with Escape and waits until it has gone."""
    run(["xdotool", "key", "Escape"])
    wait_until(lambda: not menu_shown(), timeout, "the action menu to close")


def open_menu_and_choose(window, item, timeout=120):
    """Opens the action menu and chooses item; returns once the menu has closed, which is the
    sign that the choice arrived."""
    wait_menu_open(window, timeout)
    window.click(*MENU_ROWS[item])
    wait_until(lambda: not menu_shown(), 30, f"the menu to close after {item}")


def input_arrived(window):
    """Waits until the window has handled every input sent so far: the action menu opens (input
    is handled in order) and closes again. For checks that something did not happen."""
    wait_menu_open(window)
    close_menu()


def busy_dialog_place(window):
    """Where the busy dialog shows: centred over the window (integer halves)."""
    left, top, width, height = window.geometry()
    return (left + width // 2 - BUSY_DIALOG[0] // 2, top + height // 2 - BUSY_DIALOG[1] // 2)


def busy_close_button(window):
    """The screen point at the middle of the busy dialog's close button."""
    place = busy_dialog_place(window)
    return (place[0] + BUSY_DIALOG[0] - 4 - 16, place[1] + 4 + 16)


def wait_busy_dialog(window, timeout=20):
    """Waits until the busy dialog's background shows where the dialog belongs; it may be up
    for well under a second, so the screen is read pixel by pixel rather than listed."""
    x, y = busy_dialog_place(window)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if screen_pixel(x + 10, y + 10) == "#FAFAFA":
            return
    screen_shot("no-busy-dialog")
    raise CheckFailed(f"timed out after {timeout} s waiting for the busy dialog")


def start_restore_point_until_busy(window, throttle, attempts=3):
    """Chooses 'Create Restore Point' until its busy state is seen. Under Wine the call fails
    within a fraction of a second, so the program is throttled from the click on; should the
    busy state still come and go between two readings of the screen, the outcome box is
    answered and the request made again."""
    for attempt in range(attempts):
        wait_menu_open(window)
        throttle.slow(True)
        window.click(*MENU_ROWS["Create Restore Point"])
        try:
            wait_busy_dialog(window, timeout=60)
            return
        except CheckFailed:
            if attempt == attempts - 1:
                raise
            throttle.slow(False)
            wait_until(lambda: windows_sized(MESSAGE_BOX_WIDTH), 60, "the outcome box")
            run(["xdotool", "key", "Return"])
            wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 30, "the box to go")


def wait_box(what, timeout=30):
    """The message box that is up (x, y, width, height), once it has painted (the box is fully
    transparent until its text is measured: its caption bar's colour shows then)."""
    def shown():
        boxes = windows_sized(MESSAGE_BOX_WIDTH)
        if not boxes:
            return None
        box = boxes[0][1]
        return box if screen_pixel(box[0] + 300, box[1] + 5) == "#055D8D" else None
    return wait_until(shown, timeout, what)


def drag(start, end):
    """Drags with the left button from one screen point to another in ten steps."""
    run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1"])
    steps = 10
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        run(["xdotool", "mousemove", "--sync", str(x), str(y)])
    run(["xdotool", "mouseup", "1"])


def answer_message_boxes():
    """Answers every kit message box that is up; returns how many there were."""
    boxes = windows_sized(MESSAGE_BOX_WIDTH)
    for window, _ in boxes:
        run(["xdotool", "windowactivate", "--sync", window.xid])
        run(["xdotool", "key", "Return"])
    return len(boxes)


def answer_box(name, timeout=60):
    """Waits for a kit message box, keeps its picture as build/e2e/<name>.png and answers it with
    its first button (Yes or OK)."""
    wait_until(lambda: windows_sized(MESSAGE_BOX_WIDTH), timeout, f"the box {name}")
    boxes = windows_sized(MESSAGE_BOX_WIDTH)
    screen_shot(name)
    run(["xdotool", "windowactivate", "--sync", boxes[0][0].xid])
    run(["xdotool", "key", "Return"])
    wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 60, f"the box {name} to go")


def set_setting(name, value):
    """Stores one of the program's own DWORD settings."""
    run(["wine", "reg", "add", SETTINGS, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f"])


def maximise(window):
    """Maximises the window by a double click on its caption bar and waits for the new size."""
    left, top, width, _ = window.geometry()
    run(["xdotool", "mousemove", "--sync", str(left + width // 2), str(top + 20), "click",
         "--repeat", "2", "--delay", "80", "1"])
    wait_until(lambda: window.geometry()[2] > width, 30, "the window to maximise")


def listed_registry_probes():
    """The registry probes as the command line reads them now: {id: (state, optional)}."""
    text = run(["wine", CLI, "list", "--json"], timeout=180)
    probes = json.loads(text)["probes"]
    return {p["id"]: (p["state"], p["optional"]) for p in probes if p["kind"] == "registry"}


def tree_colours(window, name):
    """The colours the tree's rows show now (a screenshot kept as build/e2e/<name>.png)."""
    path = window.screenshot(name)
    x, y, width, height = TREE
    text = run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format",
                "%c", "histogram:info:-"])
    return set(colour.upper() for colour in re.findall(r"#[0-9A-Fa-f]{6}", text))


def wait_listed(window, name, wanted, timeout=300):
    """Waits until the busy dialog is gone and the tree shows every colour of wanted."""
    def listed():
        if windows_sized(*BUSY_DIALOG):
            return None
        return wanted <= tree_colours(window, name)
    wait_until(listed, timeout, f"the tree showing {sorted(wanted)}")


# Rows of the tree in client coordinates: the first root's centre, then one every 26 px.
FIRST_ROW, ROW_HEIGHT = 94, 26
CHECK_X, ROOT_CHECK_X, EXPANDER_X = 44, 26, 8
BLANK_X = 192  # between the name and the description: the row's own background
DESCRIPTION = (204, 360)  # left edge and width of the description cell
TELEMETRY, REVEAL_PASSWORD = 1, 2  # rows under the expanded registry root
KEYS = [r"HKLM\SOFTWARE\Policies\Microsoft\Windows\DataCollection",
        r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\DataCollection"]


def row_y(row):
    return FIRST_ROW + row * ROW_HEIGHT


def row_colour(window, row):
    return client_pixel(window, BLANK_X, row_y(row))


def wait_row(window, row, colour, what):
    wait_until(lambda: row_colour(window, row) == colour and not windows_sized(*BUSY_DIALOG),
                   300, what)


def telemetry_values():
    """AllowTelemetry's data in both keys and both views, as reg.exe prints it."""
    return {(key, view): reg_query(key, "AllowTelemetry", view)
            for key in KEYS for view in (32, 64)}


def set_telemetry(data):
    for key in KEYS:
        for view in (32, 64):
            run(["wine", "reg", "add", key, "/v", "AllowTelemetry", "/t", "REG_DWORD", "/d",
                     str(data), "/f", f"/reg:{view}"])


def expect_telemetry(data, when):
    values = telemetry_values()
    wrong = {place: value for place, value in values.items() if value != ("REG_DWORD", hex(data))}
    if wrong:
        raise CheckFailed(f"{when} AllowTelemetry reads {wrong}, not {data}")


def plant_telemetry_string():
    """A REG_SZ where the telemetry probe expects a DWORD, in both views."""
    for view in (32, 64):
        run(["wine", "reg", "add", TELEMETRY_KEY, "/v", "AllowTelemetry", "/t", "REG_SZ", "/d",
             "planted", "/f", f"/reg:{view}"])

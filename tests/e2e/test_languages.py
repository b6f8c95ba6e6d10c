"""The program in its users' languages: Windows' display language (the prefix's locale) chooses
the translation, and the program's Language setting overrides it."""

import contextlib
import os

import stillmark_e2e as e2e
from stillmark_e2e import (BUSY_DIALOG, MENU_BUTTON, MENU_ROWS, MENU_WIDTH, MESSAGE_BOX_WIDTH,
                           SETTINGS, windows_sized)

# What each language calls the windows the test can read by name: the busy dialog and the
# message box that a failed restore point shows under Wine.
WORDS = {
    "de": {"busy": "Bitte warten", "error": "Fehler"},
    "ru": {"busy": "\u041f\u043e\u0434\u043e\u0436\u0434\u0438\u0442\u0435",
           "error": "\u041e\u0448\u0438\u0431\u043a\u0430"},
    "fr": {"busy": "Veuillez patienter", "error": "Erreur"},
    "en": {"busy": "Please wait", "error": "Error"},
}


@contextlib.contextmanager
def unix_locale(name):
    """Wine takes a process's locale, and with it Windows' display language, from LC_ALL."""
    before = os.environ.get("LC_ALL")
    os.environ["LC_ALL"] = name
    try:
        yield
    finally:
        if before is None:
            del os.environ["LC_ALL"]
        else:
            os.environ["LC_ALL"] = before


def new_menu(before):
    """The action menu among the windows not in before: it grows past its least width to fit
    its longest row, so it is found as the narrowest new window at least that wide."""
    shown = [(g[2] * g[3], w, g) for w, _, g in e2e.visible_windows()
             if w.xid not in before and g[2] >= MENU_WIDTH]
    return min(shown, key=lambda s: s[0])[1:] if shown else None


def open_menu(window):
    """Opens the action menu (trying again while the window ignores clicks); its geometry."""
    before = {w.xid for w, _, _ in e2e.visible_windows()}

    def click_and_look():
        menu = new_menu(before)
        if menu:
            return menu
        window.click(*MENU_BUTTON)
        try:
            return e2e.wait_until(lambda: new_menu(before), 5, "the action menu")
        except e2e.CheckFailed:
            return None

    return e2e.wait_until(click_and_look, 120, "the action menu to open"), before


def choose(window, item):
    (menu, geometry), before = open_menu(window)
    window.click(*MENU_ROWS[item])
    e2e.wait_until(lambda: new_menu(before) is None, 30, f"the menu to close after {item}")
    return geometry


def busy_dialog_name(program, window, attempts=3):
    """Chooses 'Create Restore Point' with the program throttled, so that its busy dialog stays
    up long enough to be read, and returns the dialog's name. Under Wine the call fails within
    a fraction of a second: a busy state missed is tried again after its outcome box."""
    with e2e.Throttle(program.process, slow=False) as throttle:
        for attempt in range(attempts):
            (_, _), before = open_menu(window)
            throttle.slow(True)
            window.click(*MENU_ROWS["Create Restore Point"])
            try:
                e2e.wait_until(lambda: windows_sized(*BUSY_DIALOG), 60, "the busy dialog")
                throttle.hold(True)
                name = named_window(BUSY_DIALOG)
                throttle.hold(False)
                if name:
                    return name
            except e2e.CheckFailed:
                if attempt == attempts - 1:
                    raise
            throttle.slow(False)
            if attempt < attempts - 1 and not windows_sized(*BUSY_DIALOG):
                e2e.wait_until(lambda: windows_sized(MESSAGE_BOX_WIDTH), 60, "the outcome box")
                e2e.run(["xdotool", "key", "Return"])
                e2e.wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 30, "the box to go")
    return None


def named_window(size, width_only=False):
    boxes = windows_sized(size) if width_only else windows_sized(*size)
    return boxes[0][0].title() if boxes else None


def walk(language, tag):
    """Starts the program, shoots the home view, the action menu and the probes view after a
    listing, then makes a restore point (which fails under Wine) and checks that the busy dialog
    and the error box are named in the language."""
    words = WORDS[language]
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted(f"lang-{tag}-home")
        (_, geometry), before = open_menu(window)
        e2e.screen_shot(f"lang-{tag}-menu")
        e2e.run(["xdotool", "key", "Escape"])
        e2e.wait_until(lambda: new_menu(before) is None, 30, "the menu to close")
        if language != "en" and geometry[2] <= MENU_WIDTH:
            raise e2e.CheckFailed(f"the {language} menu is {geometry[2]} px wide: its longest row "
                                  "should have widened it")
        choose(window, "Privacy")
        e2e.wait_listed(window, f"lang-{tag}-probes", {e2e.UNPATCHED, e2e.ROOT_ROW})
        window.screenshot(f"lang-{tag}-probes")
        busy = busy_dialog_name(program, window)
        if busy != words["busy"]:
            raise e2e.CheckFailed(f"the busy dialog is named {busy!r}, not {words['busy']!r}")
        e2e.wait_until(lambda: windows_sized(MESSAGE_BOX_WIDTH), 120, "the error box")
        title = e2e.wait_steady(lambda: named_window(MESSAGE_BOX_WIDTH, True), "the box's name")
        e2e.screen_shot(f"lang-{tag}-box")
        if title != words["error"]:
            raise e2e.CheckFailed(f"the error box is named {title!r}, not {words['error']!r}")
        e2e.run(["xdotool", "key", "Return"])
        e2e.wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 30, "the box to close")


def test_german_and_russian_display_language_translate_the_windows():
    """With the prefix's locale German, then Russian, the busy dialog and the error box of a
    failed restore point carry German, then Russian names; the home view, the action menu, the
    probes view after a listing and the box are kept as build/e2e/lang-*.png."""
    for language, locale in (("de", "de_DE.UTF-8"), ("ru", "ru_RU.UTF-8")):
        with unix_locale(locale):
            walk(language, language)


def test_language_setting_chooses_french_whatever_the_locale():
    """Language = fr in the program's settings key gives French under a German locale; en
    gives English."""
    with unix_locale("de_DE.UTF-8"):
        e2e.run(["wine", "reg", "add", SETTINGS, "/v", "Language", "/t", "REG_SZ", "/d", "fr",
                 "/f"])
        walk("fr", "fr-setting")
        e2e.run(["wine", "reg", "add", SETTINGS, "/v", "Language", "/t", "REG_SZ", "/d", "en",
                 "/f"])
        walk("en", "en-setting")

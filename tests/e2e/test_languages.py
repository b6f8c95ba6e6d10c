"""The program in its users' languages: Windows' display language (the prefix's locale) chooses
the translation, and the program's Language setting overrides it."""

import contextlib
import os

import stillmark_e2e as e2e
from stillmark_e2e import (BUSY_DIALOG, MESSAGE_BOX_WIDTH, SETTINGS, open_menu_and_choose,
                           start_restore_point_until_busy, wait_menu_open, windows_sized)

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
        wait_menu_open(window)
        e2e.screen_shot(f"lang-{tag}-menu")
        e2e.close_menu()
        open_menu_and_choose(window, "Privacy")
        e2e.wait_listed(window, f"lang-{tag}-probes", {e2e.UNPATCHED, e2e.ROOT_ROW})
        window.screenshot(f"lang-{tag}-probes")
        with e2e.Throttle(program.process, slow=False) as throttle:
            start_restore_point_until_busy(window, throttle)
            throttle.hold(True)
            busy = named_window(BUSY_DIALOG)
            throttle.hold(False)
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

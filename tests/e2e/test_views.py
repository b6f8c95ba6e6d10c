"""The home, Windows-version and about views in the real program: at the designed 590 x 501 and
maximised, in both colour schemes, the version view under Wine's older Windows settings, and
the about text under the wheel. Every view's screenshot is kept in build/e2e/views-*.png."""

import time

import stillmark_e2e as e2e
from stillmark_e2e import (CAPTION, WINDOWS10_CONTINUE, WINDOWS10_TICK, SETTINGS, maximise,
                           open_menu_and_choose, set_setting)

BAR = "#055D8D"
LEGEND = {  # fill colours of the legend squares: unpatched, optional, patched
    0: ("#F8D7DA", "#FFF3CD", "#D4EDDA"),
    1: ("#FF4848", "#ECEC00", "#6BD700"),
}
TOKENS = ("#F8D7DA", "#F8D7DA", "#FFF3CD", "#D4EDDA")  # XP, Vista, 7, 8: never the scheme's


def light(colour, floor=0xB0):
    return all(int(colour[i:i + 2], 16) > floor for i in (1, 3, 5))


def column(shot, x, top, bottom):
    """The colours down one column of a screenshot, as one call."""
    text = e2e.run(["convert", shot, "-crop", f"1x{bottom - top}+{x}+{top}", "+repage", "-depth",
                    "8", "txt:-"])
    return [line.split()[2][:7].upper() for line in text.splitlines()[1:]]


def row(shot, y, left, right):
    text = e2e.run(["convert", shot, "-crop", f"{right - left}x1+{left}+{y}", "+repage", "-depth",
                    "8", "txt:-"])
    return [line.split()[2][:7].upper() for line in text.splitlines()[1:]]


def check_caption_bar(shot, width):
    """The bar's light ink is the menu glyph, the centred title and the system buttons on the
    right, and nothing between them: no part of the bar kept from an earlier size."""
    gaps = ((70, width // 2 - 90), (width // 2 + 90, width - 150))
    for left, right in gaps:
        for y in range(12, 29, 2):
            ink = [left + x for x, c in enumerate(row(shot, y, left, right)) if light(c)]
            if ink:
                raise e2e.CheckFailed(f"the caption bar shows ink at x {ink[0]}..{ink[-1]}, y {y}, "
                                      f"away from its title and buttons (width {width})")


def check_home(shot, width, height, scheme):
    """Logo ring and card border centred, the legend's squares in the scheme's colours, the
    rating bar #055D8D with its light text ending flush right, the caption bar painted whole."""
    check_caption_bar(shot, width)
    middle = width // 2
    if e2e.pixel(shot, middle, CAPTION + 17) != "#EAEAEA":
        raise e2e.CheckFailed(f"no logo ring at the middle top: {e2e.pixel(shot, middle, CAPTION + 17)}")
    card_top = CAPTION + 16 + 90 + 16
    if e2e.pixel(shot, middle, card_top + 1) != "#EEEEEE":
        raise e2e.CheckFailed(f"no card border at the middle: {e2e.pixel(shot, middle, card_top + 1)}")
    card_left = middle - 260
    for x in (card_left + 1, width - card_left - 2):
        if e2e.pixel(shot, x, card_top + 60) != "#EEEEEE":
            raise e2e.CheckFailed(f"the card's side border is not at {x}: the card is off centre")
    down = column(shot, card_left + 16 + 8, card_top, height - 24)
    found = [c for c in LEGEND[scheme] if c in down]
    order = sorted(found, key=down.index)
    if order != list(LEGEND[scheme]):
        raise e2e.CheckFailed(f"legend squares {order}, expected {LEGEND[scheme]}")
    if e2e.pixel(shot, 100, height - 12) != BAR:
        raise e2e.CheckFailed(f"the rating bar reads {e2e.pixel(shot, 100, height - 12)}")
    ink = [x for y in range(height - 20, height - 4) for x, c in
           enumerate(row(shot, y, width - 40, width)) if light(c)]
    right = width - 40 + max(ink) if ink else -1
    if not width - 8 - 12 <= right < width - 8:
        raise e2e.CheckFailed(f"the rating text ends at {right}, not flush right in {width}")


def choose(window, item, name):
    """Chooses a view from the action menu; returns its picture (build/e2e/<name>.png) once the
    window has painted it."""
    open_menu_and_choose(window, item)
    return window.wait_painted(name)


def test_home_and_about_at_designed_and_maximised_in_both_schemes():
    """In each colour scheme the home view (590 x 501, then maximised) shows the logo and the
    card centred, the legend squares in the scheme's colours and the rating text flush right;
    the about view is shot at both sizes too."""
    for scheme in (0, 1):
        set_setting("HIGH_CONTRAST", scheme)
        name = "high-contrast" if scheme else "normal"
        with e2e.Program() as program:
            window = program.window()
            window.wait_painted(f"views-home-{name}-590x501")
            shot = window.screenshot(f"views-home-{name}-590x501")
            check_home(shot, 590, 501, scheme)
            choose(window, "About", f"views-about-{name}-590x501")
            choose(window, "Home", f"views-home-{name}-590x501")
            maximise(window)
            window.wait_painted(f"views-home-{name}-maximised")
            _, _, width, height = window.geometry()
            shot = window.screenshot(f"views-home-{name}-maximised")
            check_home(shot, width, height, scheme)
            choose(window, "About", f"views-about-{name}-maximised")


def token_rows(shot, width):
    """The tops of the two token rows: token colours down the XP token's column where the gap
    between the two columns of the grid is white (the warning card above is rose there)."""
    x = width // 2 - 8 - 174 + 160
    down = column(shot, x, CAPTION + 100, CAPTION + 300)
    gap = column(shot, width // 2, CAPTION + 100, CAPTION + 300)
    inside = [c in TOKENS and g == "#FFFFFF" for c, g in zip(down, gap)]
    tops = [i for i, on in enumerate(inside) if on and (i == 0 or not inside[i - 1])]
    return [CAPTION + 100 + t for t in tops]


def check_tokens(shot, width):
    rows = token_rows(shot, width)
    if len(rows) != 2:
        raise e2e.CheckFailed(f"token rows at {rows}")
    middle = width // 2
    cells = [(middle - 8 - 14, rows[0]), (middle + 8 + 160, rows[0]),
             (middle - 8 - 14, rows[1]), (middle + 8 + 160, rows[1])]
    for (x, y), expected in zip(cells, TOKENS):
        if e2e.pixel(shot, x, y + 3) != expected:
            raise e2e.CheckFailed(f"token at {x},{y} reads {e2e.pixel(shot, x, y + 3)}, not {expected}")
    for x in (middle - 8 - 174 - 1, middle + 8 + 174):
        if e2e.pixel(shot, x, rows[0] + 3) in TOKENS:
            raise e2e.CheckFailed(f"the grid reaches {x}: it is not centred")


def test_windows7_version_view_tick_and_continue():
    """Under Windows 7 the version view shows the four tokens in a centred two-by-two grid in
    their own colours (both schemes); ticking "Do not display this page again." writes
    Windows10Nag = 1 and the next start opens the home view; cleared again, "Continue Anyway"
    shows the home view and the menu button."""
    e2e.run(["wine", "winecfg", "-v", "win7"])
    for scheme in (1, 0):
        set_setting("HIGH_CONTRAST", scheme)
        name = "high-contrast" if scheme else "normal"
        with e2e.Program() as program:
            window = program.window()
            window.wait_painted(f"views-windows-version-{name}-590x501")
            shot = window.screenshot(f"views-windows-version-{name}-590x501")
            check_tokens(shot, 590)
            if scheme == 0:
                window.click(*WINDOWS10_TICK)
                e2e.wait_until(lambda: e2e.reg_query(SETTINGS, "Windows10Nag")
                               == ("REG_DWORD", "0x1"), 60, "Windows10Nag = 1 after the tick")
                window.wait_painted("views-windows-version-ticked")
            maximise(window)
            window.wait_painted(f"views-windows-version-{name}-maximised")
            width = window.geometry()[2]
            shot = window.screenshot(f"views-windows-version-{name}-maximised")
            check_tokens(shot, width)
    with e2e.Program() as program:
        window = program.window()
        shot = window.wait_painted("views-win7-after-tick")
        shot = window.screenshot("views-win7-after-tick")
        if e2e.pixel(shot, 40, 4) != "#080B0E" or e2e.pixel(shot, 295, CAPTION + 17) != "#EAEAEA":
            raise e2e.CheckFailed("the next start did not open the home view")
    set_setting("Windows10Nag", 0)
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("views-win7-continue-before")
        window.click(*WINDOWS10_CONTINUE)
        shots = []

        def home_shown():
            shots.append(window.screenshot("views-win7-continued"))
            return (e2e.pixel(shots[-1], 40, 4) == "#080B0E"
                    and e2e.pixel(shots[-1], 295, CAPTION + 17) == "#EAEAEA")
        try:
            e2e.wait_until(home_shown, 60, "the home view after Continue Anyway")
        except e2e.CheckFailed:
            if e2e.pixel(shots[-1], 40, 4) != "#080B0E":
                raise e2e.CheckFailed("the menu button did not show after Continue Anyway")
            raise e2e.CheckFailed("Continue Anyway did not show the home view")


def test_windows_xp_version_view_has_no_bottom_bar():
    """Under Windows XP the version view offers neither the check box nor "Continue Anyway":
    the bottom of the view is white."""
    # The 64-bit prefix knows XP as its 64-bit edition, version 5.2.
    e2e.run(["wine", "winecfg", "-v", "winxp64"])
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("views-windows-version-xp")
        shot = window.screenshot("views-windows-version-xp")
        check_tokens(shot, 590)
        for x, y in ((20, 501 - 25), (590 - 60, 501 - 25), (295, 501 - 50)):
            if e2e.pixel(shot, x, y) != "#FFFFFF":
                raise e2e.CheckFailed(f"the bottom bar shows at {x},{y}: {e2e.pixel(shot, x, y)}")


def signature(shot, x, y, width, height):
    return e2e.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format",
                    "%#", "info:"]).strip()


def test_about_scrolls_one_line_per_wheel_notch():
    """Each wheel notch over the about text moves it up by one line of text (15 to 22 px) and a
    notch back brings it back."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("views-about-scroll-before")
        before = choose(window, "About", "views-about-scroll-before")
        area = (60, CAPTION + 200, 460, 120)  # inside the text, clear of the scroll bar
        left, top, _, _ = window.geometry()
        e2e.run(["xdotool", "mousemove", "--sync", str(left + 295), str(top + 400), "click", "5"])

        def scrolled():
            shot = window.screenshot("views-about-scroll-after")
            moved = signature(shot, *area)
            return moved if moved != signature(before, *area) else None
        target = e2e.wait_steady(scrolled, "the text to move after one notch")
        moved = [dy for dy in range(0, 40)
                 if signature(before, area[0], area[1] + dy, area[2], area[3]) == target]
        if not moved or not 15 <= moved[0] <= 22:
            raise e2e.CheckFailed(f"one notch moved the text by {moved}")
        e2e.run(["xdotool", "click", "4"])
        try:
            e2e.wait_until(lambda: signature(window.screenshot("views-about-scroll-back"), *area)
                           == signature(before, *area), 60, "the text to come back")
        except e2e.CheckFailed:
            raise e2e.CheckFailed("a notch back did not bring the text back")

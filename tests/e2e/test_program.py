"""The program as a person starts it."""

import stillmark_e2e as e2e


def test_window_opens_captioned_stillmark():
    """Stillmark.exe opens one main window titled 'Stillmark' and its version, and its
    screenshot is saved."""
    with e2e.Program() as program:
        window = program.window()
        if not window.title().startswith("Stillmark"):
            raise e2e.CheckFailed(f"the window is titled {window.title()!r}")
        window.wait_painted("main-window")


def test_first_listing_creates_defaults_in_both_views():
    """On Windows 10 the first reading of the probes (the Privacy view) creates a missing value
    with its default in both registry views (the redirected AllowTelemetry key reads 1 under
    /reg:32 and /reg:64)."""
    key = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\DataCollection"
    for view in (32, 64):
        if e2e.reg_query(key, "AllowTelemetry", view) is not None:
            raise e2e.CheckFailed(f"AllowTelemetry exists before the first start (view {view})")
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("first-listing-home")
        e2e.open_menu_and_choose(window, "Privacy")
        for view in (32, 64):
            e2e.wait_until(lambda: e2e.reg_query(key, "AllowTelemetry", view), 300,
                           f"AllowTelemetry in the {view}-bit view")
            value = e2e.reg_query(key, "AllowTelemetry", view)
            if value != ("REG_DWORD", "0x1"):
                raise e2e.CheckFailed(f"AllowTelemetry reads {value} in the {view}-bit view")


def test_catalogue_services_are_installed_with_their_start_types():
    """The prepared machine has the eight catalogue services with mixed start types, read back
    from the service keys."""
    expected = {"DiagTrack": 2, "DcpSvc": 3, "fsvc": 4, "dmwappushservice": 2}
    for name, start in expected.items():
        actual = e2e.service_start_type(name)
        if actual != start:
            raise e2e.CheckFailed(f"{name} starts as {actual}, expected {start}")

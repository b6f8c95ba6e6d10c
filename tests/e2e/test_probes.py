"""The probes view on the prepared machine: the listing and its colours, Fix All, Unfix All and a
value of the wrong type, each read back from the registry and the services by the command line."""

import json
import os
import re

import stillmark_e2e as e2e
from test_shell import open_menu_and_choose, windows_sized, BUSY_DIALOG, MESSAGE_BOX_WIDTH

CLI = os.path.join(e2e.ROOT, "build", "win", "stillmark-cli.exe")
SERVICES = ["DcpSvc", "DiagTrack", "fsvc", "SensrSvc", "SensorService", "bthserv", "WerSvc",
            "dmwappushservice"]
# The bottom bar's buttons and the tree's rows below its header, in client coordinates.
FIX = (532, 476)
UNFIX = (428, 476)
TREE = (2, 41 + 40, 570, 501 - 41 - 40 - 51)
UNPATCHED, OPTIONAL, PATCHED, ROOT = "#F8D7DA", "#FFF3CD", "#D4EDDA", "#EEF2F3"
TELEMETRY_KEY = r"HKLM\SOFTWARE\Policies\Microsoft\Windows\DataCollection"


def listed_registry_probes():
    """The registry probes as the command line reads them now: {id: (state, optional)}."""
    text = e2e.run(["wine", CLI, "list", "--json"], timeout=180)
    probes = json.loads(text)["probes"]
    return {p["id"]: (p["state"], p["optional"]) for p in probes if p["kind"] == "registry"}


def tree_colours(window, name):
    """The colours the tree's rows show now (a screenshot kept as build/e2e/<name>.png)."""
    path = window.screenshot(name)
    x, y, width, height = TREE
    text = e2e.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-format",
                    "%c", "histogram:info:-"])
    return set(colour.upper() for colour in re.findall(r"#[0-9A-Fa-f]{6}", text))


def wait_listed(window, name, wanted, timeout=180):
    """Waits until the busy dialog is gone and the tree shows every colour of wanted."""
    def listed():
        if windows_sized(*BUSY_DIALOG):
            return None
        return wanted <= tree_colours(window, name)
    e2e.wait_until(listed, timeout, f"the tree showing {sorted(wanted)}")


def answer_message_boxes():
    """Answers every kit message box that is up; returns how many there were."""
    boxes = windows_sized(MESSAGE_BOX_WIDTH)
    for window, _ in boxes:
        e2e.run(["xdotool", "windowactivate", "--sync", window.xid])
        e2e.run(["xdotool", "key", "Return"])
    return len(boxes)


def test_listing_fix_all_and_unfix_all_read_back():
    """Privacy lists the probes coloured by state (unpatched, optional and root rows); Fix All
    patches every non-optional registry probe in both views and disables every installed
    catalogue service, and the tree turns green; Unfix All puts every value back to its default,
    optional ones included, and the services on automatic start."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("probes-home")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "probes-listed", {UNPATCHED, OPTIONAL, ROOT})

        window.click(*FIX)
        wait_listed(window, "probes-fixed", {PATCHED, ROOT})
        for probe, (state, optional) in listed_registry_probes().items():
            if state != ("unpatched" if optional else "patched"):
                raise e2e.CheckFailed(f"after Fix All {probe} is {state}")
        for name in SERVICES:
            if e2e.service_start_type(name) != 4:
                raise e2e.CheckFailed(f"after Fix All {name} starts as {e2e.service_start_type(name)}")
        if UNPATCHED in tree_colours(window, "probes-fixed"):
            raise e2e.CheckFailed("a row is still unpatched after Fix All")

        window.click(*UNFIX)
        wait_listed(window, "probes-unfixed", {UNPATCHED, ROOT})
        for probe, (state, _) in listed_registry_probes().items():
            if state != "unpatched":
                raise e2e.CheckFailed(f"after Unfix All {probe} is {state}")
        for name in SERVICES:
            if e2e.service_start_type(name) != 2:
                raise e2e.CheckFailed(
                    f"after Unfix All {name} starts as {e2e.service_start_type(name)}")


def test_a_value_of_the_wrong_type_is_reported_and_the_rest_is_fixed():
    """A REG_SZ planted where the telemetry probe expects a DWORD: the listing still shows the
    other probes and a message box tells of the failure; Fix All patches every other probe and
    reports that one again, leaving the planted value alone."""
    for view in (32, 64):
        e2e.run(["wine", "reg", "add", TELEMETRY_KEY, "/v", "AllowTelemetry", "/t", "REG_SZ",
                 "/d", "planted", "/f", f"/reg:{view}"])
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("wrong-type-home")
        open_menu_and_choose(window, "Privacy")
        e2e.wait_until(answer_message_boxes, 180, "the message box naming the failed probe")
        wait_listed(window, "wrong-type-listed", {UNPATCHED, ROOT})

        window.click(*FIX)
        e2e.wait_until(answer_message_boxes, 180, "the failure of Fix All")
        wait_listed(window, "wrong-type-fixed", {PATCHED, ROOT})
        for probe, (state, optional) in listed_registry_probes().items():
            if probe == "registry/telemetry":
                if state not in ("error", "other"):
                    raise e2e.CheckFailed(f"the planted probe reads {state}")
            elif state != ("unpatched" if optional else "patched"):
                raise e2e.CheckFailed(f"after Fix All {probe} is {state}")
        if e2e.reg_query(TELEMETRY_KEY, "AllowTelemetry") != ("REG_SZ", "planted"):
            raise e2e.CheckFailed("the planted value was changed")

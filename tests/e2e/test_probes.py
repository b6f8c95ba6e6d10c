"""The probes view on the prepared machine: the listing and its colours, Fix All, Unfix All and a
value of the wrong type, each read back from the registry and the services by the command line."""

import stillmark_e2e as e2e
# The window map and these helpers live in the harness; they stay importable from here.
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (  # noqa: F401
    BUSY_DIALOG, CLI, FIX, MESSAGE_BOX_WIDTH, OPTIONAL, PATCHED, SERVICES, TELEMETRY_KEY, TREE,
    UNFIX, UNPATCHED, answer_message_boxes, listed_registry_probes, open_menu_and_choose,
    tree_colours, wait_listed, windows_sized)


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
        starts = e2e.service_start_types(SERVICES)
        if set(starts.values()) != {4}:
            raise e2e.CheckFailed(f"after Fix All the services start as {starts}")
        if UNPATCHED in tree_colours(window, "probes-fixed"):
            raise e2e.CheckFailed("a row is still unpatched after Fix All")

        window.click(*UNFIX)
        wait_listed(window, "probes-unfixed", {UNPATCHED, ROOT})
        for probe, (state, _) in listed_registry_probes().items():
            if state != "unpatched":
                raise e2e.CheckFailed(f"after Unfix All {probe} is {state}")
        starts = e2e.service_start_types(SERVICES)
        if set(starts.values()) != {2}:
            raise e2e.CheckFailed(f"after Unfix All the services start as {starts}")


def test_a_value_of_the_wrong_type_is_reported_and_the_rest_is_fixed():
    """A REG_SZ planted where the telemetry probe expects a DWORD: the listing still shows the
    other probes and a message box tells of the failure; Fix All patches every other probe and
    reports that one again, leaving the planted value alone."""
    e2e.plant_telemetry_string()
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("wrong-type-home")
        open_menu_and_choose(window, "Privacy")
        e2e.wait_until(answer_message_boxes, 300, "the message box naming the failed probe")
        wait_listed(window, "wrong-type-listed", {UNPATCHED, ROOT})

        window.click(*FIX)
        e2e.wait_until(answer_message_boxes, 300, "the failure of Fix All")
        wait_listed(window, "wrong-type-fixed", {PATCHED, ROOT})
        for probe, (state, optional) in listed_registry_probes().items():
            if probe == "registry/telemetry":
                if state not in ("error", "other"):
                    raise e2e.CheckFailed(f"the planted probe reads {state}")
            elif state != ("unpatched" if optional else "patched"):
                raise e2e.CheckFailed(f"after Fix All {probe} is {state}")
        if e2e.reg_query(TELEMETRY_KEY, "AllowTelemetry") != ("REG_SZ", "planted"):
            raise e2e.CheckFailed("the planted value was changed")

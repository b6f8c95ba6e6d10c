"""Undo Last Changes in the program: the listing, Fix All, then the menu item asks what it will
put back, does it, reports the outcome, and the registry and the services read back as before
Fix All."""

import stillmark_e2e as e2e
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (FIX, MESSAGE_BOX_WIDTH, PATCHED, SERVICES, TELEMETRY_KEY, UNPATCHED,
                           answer_box, listed_registry_probes, open_menu_and_choose,
                           tree_colours, wait_listed, windows_sized)


def machine_state():
    """What Fix All changes, as the system holds it now."""
    return {
        "probes": listed_registry_probes(),
        "telemetry": {view: e2e.reg_query(TELEMETRY_KEY, "AllowTelemetry", view)
                      for view in (32, 64)},
        "services": e2e.service_start_types(SERVICES),
    }


def test_undo_last_changes_puts_back_the_state_before_fix_all():
    """Privacy lists (creating the values it misses), Fix All patches; 'Undo Last Changes' asks,
    Yes puts back every value in both views and every service's start type as they were before
    Fix All, an outcome box reports it, and the tree is listed anew (unpatched again)."""
    with e2e.Program() as program:
        window = program.window()
        window.wait_painted("undo-home")
        if windows_sized(MESSAGE_BOX_WIDTH):
            e2e.screen_shot("undo-unexpected-notice")
            raise e2e.CheckFailed("a box showed at start: the change journal could not be kept")
        open_menu_and_choose(window, "Privacy")
        wait_listed(window, "undo-listed", {UNPATCHED, ROOT})
        before = machine_state()

        window.click(*FIX)
        wait_listed(window, "undo-fixed", {PATCHED, ROOT})
        fixed = machine_state()
        if fixed == before:
            raise e2e.CheckFailed("Fix All changed nothing that this test reads back")

        open_menu_and_choose(window, "Undo Last Changes")
        answer_box("undo-question")
        answer_box("undo-outcome", timeout=300)
        wait_listed(window, "undo-relisted", {UNPATCHED, ROOT})
        after = machine_state()
        for part in before:
            if after[part] != before[part]:
                differs = {k: (after[part].get(k), v) for k, v in before[part].items()
                           if after[part].get(k) != v}
                raise e2e.CheckFailed(f"after the undo the {part} differ (now, before): {differs}")
        if PATCHED in tree_colours(window, "undo-tree-after"):
            raise e2e.CheckFailed("the tree still shows patched rows after the undo")

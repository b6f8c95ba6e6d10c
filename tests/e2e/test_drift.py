"""What Windows switches back on behind the program's back after Fix All: the next start names it
in one box and mends exactly that on Yes, and a start after that asks nothing. 'Restore Original
Settings' then leaves the machine's policy values and keys as they were before the program ran."""

import json
import os

import stillmark_e2e as e2e
from stillmark_e2e import ROOT_ROW as ROOT
from stillmark_e2e import (BUSY_DIALOG, CLI, FIX, MESSAGE_BOX_WIDTH, PATCHED, UNPATCHED,
                           answer_box, open_menu_and_choose, wait_listed, windows_sized)

SEARCH_POLICY = r"HKLM\SOFTWARE\Policies\Microsoft\Windows\Windows Search"
# Three values set back in the views they live in and one service put back on automatic, as a
# feature update does: (key, value, data, view), and the service's name.
PLANTED_VALUES = [
    (e2e.TELEMETRY_KEY, "AllowTelemetry", 1, 64),
    (r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Search", "CortanaEnabled", 1, 32),
    (SEARCH_POLICY, "DisableWebSearch", 0, 64),
]
PLANTED_SERVICE = "DiagTrack"
AUTOMATIC, DISABLED = 2, 4
# What the command line names for them: probe id and what is there now.
DRIFTED = {("registry/telemetry", "1"), ("registry/microsoft-cortana", "1"),
           ("registry/taskbar-search-on-web", "0"), ("service/DiagTrack", "automatic")}


def cli_json(*args):
    return json.loads(e2e.run(["wine", CLI, *args, "--json"], timeout=180))


def planted_state():
    """The planted subjects as the system holds them now."""
    values = {(key, name, view): e2e.reg_query(key, name, view)
              for key, name, _, view in PLANTED_VALUES}
    return values, e2e.service_start_type(PLANTED_SERVICE)


def machine_state():
    return {"probes": {p["id"]: p["state"] for p in cli_json("list")["probes"]},
            "services": e2e.service_start_types(e2e.SERVICES)}


def plant_values(values):
    for key, name, data, view in values:
        e2e.run(["wine", "reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(data), "/f",
                 f"/reg:{view}"])


def plant_drift():
    plant_values(PLANTED_VALUES)
    e2e.run(["wine", "reg", "add", rf"HKLM\SYSTEM\CurrentControlSet\Services\{PLANTED_SERVICE}",
             "/v", "Start", "/t", "REG_DWORD", "/d", str(AUTOMATIC), "/f"])
    # The service manager reads start types from the registry only when it starts: end this
    # session (the registry is saved then) so that the next one sees the planted start type.
    e2e.run(["wineserver", "-k"])
    e2e.run(["wineserver", "-w"], timeout=60)


def close_program(program):
    e2e.run(["wine", "taskkill", "/im", "Stillmark.exe"])
    code = program.exit_code(60)
    if code != 0:
        raise e2e.CheckFailed(f"the program ended with exit code {code}")


def wait_quiet(window, program, name):
    """Waits until the listing has ended and the program has had time to ask what it asks after
    it: the busy dialog gone and the program idle in two readings a second apart."""
    pid = window.pid() or program.process.pid

    def quiet():
        idle = not windows_sized(*BUSY_DIALOG) and e2e.process_idle(pid)
        return idle or None
    e2e.wait_steady(quiet, f"{name}: the program to go quiet", timeout=120, pause=1.0)


def start_privacy(name):
    program = e2e.Program()
    program.__enter__()
    window = program.window()
    window.wait_painted(f"{name}-home")
    open_menu_and_choose(window, "Privacy")
    return program, window


def fix_all_then_close():
    """A first start: Privacy lists, Fix All fixes everything, the program is closed."""
    program, window = start_privacy("drift-first")
    try:
        wait_listed(window, "drift-first-listed", {UNPATCHED, ROOT})
        window.click(*FIX)
        wait_listed(window, "drift-first-fixed", {PATCHED, ROOT})
        wait_quiet(window, program, "after Fix All")
        if windows_sized(MESSAGE_BOX_WIDTH):
            e2e.screen_shot("drift-first-unexpected-box")
            raise e2e.CheckFailed("a box showed after Fix All on the first start")
        close_program(program)
    finally:
        program.__exit__(None, None, None)


def test_drift_is_named_on_the_next_start_and_yes_mends_exactly_it():
    """Fix All, close; three values set back in their views and DiagTrack put back on automatic;
    the command line names those four. The next start asks, after the listing, 'Windows switched
    4 settings back on since you last fixed them:' over the four probes' names; Yes mends them in
    one 'Fix again' run of four changes (registry and start type read back as Fix All left them),
    and a start after that asks nothing."""
    fix_all_then_close()
    fixed_planted = planted_state()
    fixed = machine_state()
    plant_drift()
    if planted_state() == fixed_planted:
        raise e2e.CheckFailed("planting the drift changed nothing")
    drift = cli_json("drift")
    named = {(item["id"], item["now"]) for item in drift["drifted"]}
    if named != DRIFTED or len(drift["drifted"]) != len(DRIFTED):
        raise e2e.CheckFailed(f"the command line names {drift['drifted']}, not {DRIFTED}")

    program, window = start_privacy("drift-second")
    try:
        # The box's words are looked at in its picture; that Yes answered the drift question is
        # read back from the machine and the journal below.
        e2e.wait_box("the drift question", timeout=300)
        answer_box("drift-question")
        e2e.wait_until(lambda: planted_state() == fixed_planted, 300,
                       "the planted subjects to read back as Fix All left them")
        wait_quiet(window, program, "after Fix again")
        if windows_sized(MESSAGE_BOX_WIDTH):
            e2e.screen_shot("drift-second-unexpected-box")
            raise e2e.CheckFailed("a box showed after Fix again")
        window.screenshot("drift-second-mended")
        close_program(program)
    finally:
        program.__exit__(None, None, None)
    if machine_state() != fixed:
        raise e2e.CheckFailed(f"after Fix again the machine reads {machine_state()}, "
                              f"after Fix All it read {fixed}")
    if e2e.service_start_type(PLANTED_SERVICE) != DISABLED:
        raise e2e.CheckFailed(f"{PLANTED_SERVICE} is not disabled again")
    runs = cli_json("history")["runs"]
    again = [run for run in runs if run["command"] == "Fix again"]
    if len(again) != 1 or again[0]["changes"] != len(DRIFTED):
        raise e2e.CheckFailed(f"the journal's 'Fix again' runs: {again}")

    program, window = start_privacy("drift-third")
    try:
        wait_listed(window, "drift-third-listed", {PATCHED, ROOT})
        wait_quiet(window, program, "the third start's listing")
        if windows_sized(MESSAGE_BOX_WIDTH):
            shot = e2e.screen_shot("drift-third-unexpected-box")
            raise e2e.CheckFailed(f"the third start asked something (see {shot})")
        close_program(program)
    finally:
        program.__exit__(None, None, None)


def answer_no(name):
    """Waits for the drift question, keeps its picture and answers No (left of Yes)."""
    e2e.wait_box(f"the box {name}", timeout=300)
    e2e.screen_shot(name)
    box, geometry = windows_sized(MESSAGE_BOX_WIDTH)[0]
    box.click(MESSAGE_BOX_WIDTH - 150, geometry[3] - 22)
    e2e.wait_until(lambda: not windows_sized(MESSAGE_BOX_WIDTH), 60, f"the box {name} to go")


def start_and_expect(name, question):
    """Starts the program and opens Privacy; with question, answers the drift question No, else
    checks that nothing is asked once the listing has ended."""
    program, window = start_privacy(name)
    try:
        if question:
            answer_no(f"{name}-question")
        else:
            wait_listed(window, f"{name}-listed", {PATCHED, ROOT})
        wait_quiet(window, program, name)
        if windows_sized(MESSAGE_BOX_WIDTH):
            shot = e2e.screen_shot(f"{name}-unexpected-box")
            raise e2e.CheckFailed(f"{name}: a box showed (see {shot})")
        close_program(program)
    finally:
        program.__exit__(None, None, None)


def test_declined_drift_is_not_asked_about_again_until_it_changes():
    """Fix All, close; one value set back: the next start asks about 1 setting and No leaves it
    as it is; a start after that asks nothing; a second value set back changes the drift, and
    the next start asks again."""
    fix_all_then_close()
    telemetry, cortana = PLANTED_VALUES[0], PLANTED_VALUES[1]
    plant_values([telemetry])
    start_and_expect("drift-declined", question=True)
    if e2e.reg_query(telemetry[0], telemetry[1], telemetry[3]) != ("REG_DWORD", "0x1"):
        raise e2e.CheckFailed("No mended the drift all the same")
    start_and_expect("drift-declined-again", question=False)
    plant_values([cortana])
    start_and_expect("drift-changed", question=True)


def export_registry(roots):
    """{key: {value: data}} for the given keys (HKLM ones in both views, spelt as reg.exe exports
    them, in upper case, a 32-bit view's with " (32)" after it); a key that is missing exports
    nothing."""
    folder = os.environ["STILLMARK_WINE_ROOT"]
    keys = {}
    for root in sorted(roots):
        for view in (64, 32) if root.startswith("HKEY_LOCAL_MACHINE") else (64,):
            path = os.path.join(folder, "export.reg")
            if os.path.exists(path):
                os.remove(path)
            e2e.run(["wine", "reg", "export", root, "Z:" + path.replace("/", "\\"), "/y",
                     f"/reg:{view}"], timeout=180)
            if not os.path.exists(path):
                continue
            with open(path, encoding="utf-16") as file:
                text = file.read()
            suffix = " (32)" if view == 32 else ""
            current = None
            for line in text.splitlines():
                if line.startswith("[") and line.endswith("]"):
                    name = line[1:-1].upper().replace("\\WOW6432NODE", "", 1) + suffix
                    current = keys.setdefault(name, {})
                elif current is not None and "=" in line:
                    name, data = line.split("=", 1)
                    current[name.strip('"').upper()] = data
    return keys


def catalogue_places():
    """The catalogue's keys with every parent below the hive, its values (as export_registry
    spells them), and the keys under the hives' top keys that hold them (what is exported)."""
    keys, values, roots = set(), set(), set()
    for probe in cli_json("list")["probes"]:
        for value in probe.get("values", []):
            hive = "HKEY_LOCAL_MACHINE" if value["hive"] == "HKLM" else "HKEY_CURRENT_USER"
            path = (hive + value["key"]).upper()
            parts = path.split("\\")
            roots.add("\\".join(parts[:3]))
            machine = hive == "HKEY_LOCAL_MACHINE"
            for view in value["views"]:
                suffix = " (32)" if view["view"] == "32-bit" and machine else ""
                for depth in range(3, len(parts) + 1):
                    keys.add("\\".join(parts[:depth]) + suffix)
                values.add((path + suffix, value["name"].upper()))
    return keys, values, roots


def catalogue_view(exported, keys, values):
    return ({key for key in keys if key in exported},
            {place: exported[place[0]][place[1]] for place in values
             if place[0] in exported and place[1] in exported[place[0]]})


def expect_as_before(before, after, when):
    created = sorted(after[0] - before[0])
    removed = sorted(before[0] - after[0])
    changed = {place: (after[1].get(place), data) for place, data in before[1].items()
               if after[1].get(place) != data}
    added = {place: data for place, data in after[1].items() if place not in before[1]}
    if created or removed or changed or added:
        raise e2e.CheckFailed(f"{when}: {len(added)} values left behind {sorted(added)[:6]}, "
                              f"{len(created)} keys left behind {created[:6]}, values changed "
                              f"(now, before) {changed}, keys gone {removed}")


def test_restore_original_settings_leaves_no_policy_value_or_key_behind():
    """On a machine with none of the policy values: Privacy lists (creating what Windows 10
    misses), Fix All writes them all; 'Restore Original Settings' asks, puts back and reports.
    While its outcome shows, and again once the view has listed the probes anew, the catalogue's
    values and keys are exactly as before the first start: no value and no key the program
    created is left (reg export read back)."""
    keys, values, roots = catalogue_places()
    print(f"exported: {sorted(roots)}")
    before = catalogue_view(export_registry(roots), keys, values)
    policies = [place for place in before[1] if "\\POLICIES\\" in place[0]]
    if policies:
        raise e2e.CheckFailed(f"the fresh machine already has policy values: {policies}")

    program, window = start_privacy("restore")
    try:
        wait_listed(window, "restore-listed", {UNPATCHED, ROOT})
        window.click(*FIX)
        wait_listed(window, "restore-fixed", {PATCHED, ROOT})
        fixed = catalogue_view(export_registry(roots), keys, values)
        if fixed == before:
            raise e2e.CheckFailed("Fix All changed nothing that this test reads back")
        e2e.wait_menu_open(window)
        e2e.screen_shot("restore-menu")
        window.click(*e2e.MENU_ROWS["Restore Original Settings"])
        answer_box("restore-question")
        # While the outcome shows the program has done nothing since the restore.
        e2e.wait_box("the restore's outcome", timeout=300)
        expect_as_before(before, catalogue_view(export_registry(roots), keys, values),
                         "after the restore")
        answer_box("restore-outcome")
        wait_listed(window, "restore-relisted", {UNPATCHED, ROOT})
        wait_quiet(window, program, "after the restore")
        close_program(program)
    finally:
        program.__exit__(None, None, None)
    # Listed anew, the machine still has none of them.
    expect_as_before(before, catalogue_view(export_registry(roots), keys, values),
                     "after the restore and the listing after it")

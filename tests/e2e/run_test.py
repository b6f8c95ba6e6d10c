"""Runs one end-to-end test inside the prefix that scripts/with-wine made for it.

Usage: run_test.py MODULE FUNCTION. Prints 'PASS name: what it checked', 'FAIL name: why' or 'SKIP name: why' and
exits 0 or 1, or 2 when the test was skipped."""

import importlib
import os
import subprocess
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import stillmark_e2e as e2e  # noqa: E402


def main():
    module_name, function_name = sys.argv[1], sys.argv[2]
    test = getattr(importlib.import_module(module_name), function_name)
    what = " ".join((test.__doc__ or "").split())
    subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), "prepare-machine")],
                   check=True)
    try:
        with e2e.Compositor():
            test()
    except e2e.Skipped as reason:
        print(f"SKIP {function_name}: {reason}")
        return 2
    except Exception as error:  # every failure is reported with the test's name
        print(f"FAIL {function_name}: {error}")
        if not isinstance(error, e2e.CheckFailed):
            traceback.print_exc()
        return 1
    print(f"PASS {function_name}: {what}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

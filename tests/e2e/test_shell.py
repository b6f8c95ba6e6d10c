"""The main window: its frame, caption bar, menu, views, busy state and commands."""

import subprocess
import time

import stillmark_e2e as e2e


def test_explore():
    """exploration"""
    with e2e.Program() as program:
        window = program.window()
        shot = window.wait_painted("shell-explore")
        print(window.title(), window.geometry())
        subprocess.run(["import", "-window", "root", "/work/wt/shell/build/e2e/shell-root.png"])
        window.click(30, 20)
        time.sleep(1.5)
        subprocess.run(["import", "-window", "root", "/work/wt/shell/build/e2e/shell-menu.png"])

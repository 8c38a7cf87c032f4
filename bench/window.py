#!/usr/bin/env python3
"""The main thread of a browser window while a pane navigates into a flat folder of
200,000 entries and back: the longest stall of the event loop (goal: below 50 ms), set
against `ls -f` listing the same folder in the same run, which is the work the pane must
keep off its main thread. Runs offscreen.

    python3 bench/window.py [RUNS]
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-window-bench")
runs = sys.argv[1] if len(sys.argv) > 1 else "5"

subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-window-bench"], check=True, stdout=subprocess.DEVNULL)
flat = benchlib.fixture("flat-200k", "--flat")
out = subprocess.run([BENCH, flat, runs], check=True, capture_output=True, text=True).stdout
fields = {k: float(v) for k, v in (item.split("=") for item in out.split())}
ls_seconds, _ = benchlib.measure(["ls", "-f", flat], runs=5)
print(f"navigate into {int(fields['children'])} entries and back: longest main-thread stall "
      f"{fields['stall_ms']:.1f} ms (worst run {fields['worst_stall_ms']:.1f} ms; goal < 50 ms), "
      f"scan landed after {fields['land_in_ms']:.0f} ms; ls -f {ls_seconds * 1000:.0f} ms; "
      f"stall / listing ratio {fields['stall_ms'] / (ls_seconds * 1000):.2f}")

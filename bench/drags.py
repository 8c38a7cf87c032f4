#!/usr/bin/env python3
"""A cable dragged from a jack across a list pane, and a pane header dragged over the drop
zones of a list pane, on a flat folder of 100,000 files in a 1280 x 800 window, offscreen:
the longest main-thread stall of each drag (goal <= 16 ms) and the mean time of one drag
step, set against the same steps with the whole window repainted each time (what an overlay
without bounded repaints costs), in the same run; and the share of the window that each step
repainted.

    python3 bench/drags.py [RUNS]
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-drags-bench")
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5

subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-drags-bench"], check=True, stdout=subprocess.DEVNULL)
flat = benchlib.fixture("flat-100k", "--entries", "100000", "--flat")
results = []
for _ in range(runs):
    results.append(benchlib.fields([BENCH, flat, "200"]))


def field(name, pick=statistics.median):
    return pick(r[name] for r in results)


for kind, label in (("cable", "cable drag"), ("header", "header drag over the drop zones")):
    step, full = field(f"{kind}_step_ms"), field(f"{kind}_full_step_ms")
    print(f"{label} over {int(field('rows'))} rows: longest stall {field(f'{kind}_stall_ms', min):.1f} ms min / "
          f"{field(f'{kind}_stall_ms'):.1f} ms median of {runs} runs (goal <= 16 ms; whole-window repaints "
          f"{field(f'{kind}_full_stall_ms'):.1f} ms); step {step:.2f} ms, p95 {field(f'{kind}_p95_step_ms'):.2f} ms, "
          f"against {full:.2f} ms with the whole window repainted (ratio {step / full:.2f}x); "
          f"{field(f'{kind}_share') * 100:.1f} % of the window repainted per step")

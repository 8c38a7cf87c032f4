#!/usr/bin/env python3
"""The Peek styles that open folders inside themselves, on a display (Xvfb or the
desktop's): a click at depth 5 on a folder of 1,000 entries, from the click to the new
level's first frame (goal < 100 ms), and the frames per second of the animation bringing
it in (goal >= 50); against the list view expanding the same folder's row in the same run.
Then the floating and zooming styles against Drill Down on the same folder: a click on big
(1,000 entries) to the first frame, the frame rate of what moves (goal >= 50: Zoom Fill's
fly-away and pour, Rail Drill's pour of 120 tiles, Zoom Open's panel, the popover), the
time the way back spends grabbing its pictures (goal <= 10 ms), and 120 tiles flying away
in Zoom Fill. Runs interleave the styles and the list; the figures are the median and the
minimum.

    DISPLAY=:25 python3 bench/peek-styles.py [RUNS]
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-peek-styles-bench")
STYLES = ["Drill Down", "Columns Drill", "Rows Drill", "Row Expand", "Card Stack", "Conveyor", "Peek Tabs"]
LEVEL_STYLES = ["Drill Down", "Zoom Fill", "Rail Drill", "Zoom Open", "Popover Chain"]
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5

subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-peek-styles-bench"], check=True, stdout=subprocess.DEVNULL)


def fixture():
    """ROOT/d1/…/d5/big: each level holds the next one among 9 sibling folders and 10
    files; big holds 1,000 entries, 200 of them folders of three files."""
    root = os.path.join(benchlib.OUT, "peek-depth5")
    done = os.path.join(root, ".done")
    if os.path.exists(done):
        return root
    level = root
    for depth in range(1, 6):
        os.makedirs(os.path.join(level, f"d{depth}"), exist_ok=True)
        for i in range(9):
            os.makedirs(os.path.join(level, f"s{depth}-{i}"), exist_ok=True)
        for i in range(10):
            open(os.path.join(level, f"f{depth}-{i}.txt"), "w").close()
        level = os.path.join(level, f"d{depth}")
    big = os.path.join(level, "big")
    for i in range(200):
        sub = os.path.join(big, f"folder{i:03}")
        os.makedirs(sub, exist_ok=True)
        for k in range(3):
            open(os.path.join(sub, f"part{k}.txt"), "w").close()
    for i in range(800):
        open(os.path.join(big, f"file{i:03}.txt"), "w").close()
    open(done, "w").close()
    return root


def once(*args):
    """The figures of one run, or None when it failed: the bench ended with an error (a
    wait for a frame or a row that never came ends it with one)."""
    done = subprocess.run([BENCH, *args], capture_output=True, text=True)
    if done.returncode != 0:
        return None
    return {k: float(v) for k, v in (item.split("=") for item in done.stdout.split())}


def succeeded(label, results):
    """The runs of `results` that did not fail, and the words that say how many failed;
    when all failed, says so and gives no runs."""
    ok = [r for r in results if r is not None]
    failed = len(results) - len(ok)
    if not ok:
        print(f"{label}: all {failed} runs failed")
    return ok, (f"; {failed} of {len(results)} runs failed, left out" if failed else "")


def ratio(value, base):
    return f"{value / base:.2f}x" if base else "n/a (no baseline)"


root = fixture()
results = {style: [] for style in STYLES}
lists = []
for _ in range(runs):
    lists.append(once("list", root))
    for style in STYLES:
        results[style].append(once("style", style, root))

lists, failed = succeeded("list view expanding big", lists)
list_ms = statistics.median(r["shown_ms"] for r in lists) if lists else None
if lists:
    shown = [r["shown_ms"] for r in lists]
    print(f"list view expanding big ({int(lists[0]['rows'])} rows): shown after median "
          f"{list_ms:.1f} ms (min {min(shown):.1f}){failed}")
for style in STYLES:
    ok, failed = succeeded(style, results[style])
    if not ok:
        continue
    shown = [r["shown_ms"] for r in ok]
    fps = [r["fps"] for r in ok]
    print(f"{style}: click at depth 5 on big shown after median {statistics.median(shown):.1f} ms "
          f"(min {min(shown):.1f}; goal < 100), ratio to the list view "
          f"{ratio(statistics.median(shown), list_ms)}; animation median "
          f"{statistics.median(fps):.0f} fps (min {min(fps):.0f}; goal >= 50){failed}")

levels = {style: [] for style in LEVEL_STYLES}
flies = []
for _ in range(runs):
    for style in LEVEL_STYLES:
        levels[style].append(once("level", style, root))
    flies.append(once("fly", root))

drill = [r for r in levels["Drill Down"] if r is not None]
drill_ms = statistics.median(r["shown_ms"] for r in drill) if drill else None
for style in LEVEL_STYLES:
    ok, failed = succeeded(f"{style} (click on big from the level of d5)", levels[style])
    if not ok:
        continue
    shown = [r["shown_ms"] for r in ok]
    fps = [r["fps"] for r in ok]
    grabs = [r["grab_ms"] for r in ok if r["grab_ms"] >= 0]
    grab = (f"; way back grabs median {statistics.median(grabs):.2f} ms (max {max(grabs):.2f}; goal <= 10)"
            if grabs else "")
    print(f"{style}: click on big (from the level of d5) first frame after median "
          f"{statistics.median(shown):.1f} ms (min {min(shown):.1f}), ratio to Drill Down "
          f"{ratio(statistics.median(shown), drill_ms)}; moving median {statistics.median(fps):.0f} fps "
          f"(min {min(fps):.0f}; goal >= 50){grab}{failed}")
flies, failed = succeeded("Zoom Fill, tiles flying away", flies)
if flies:
    fly = [r["fps"] for r in flies]
    print(f"Zoom Fill, {int(flies[0]['tiles'])} tiles flying away: median {statistics.median(fly):.0f} fps "
          f"(min {min(fly):.0f}; goal >= 50){failed}")

#!/usr/bin/env python3
"""Peek mode against peers doing the same file-system work in the same run:

- the items of a folder of 1,000 folders holding 1,000 entries each (each folder is
  listed to count its entries) against `ls -f` of those 1,000 folders (goal <= 1.2x);
- a render of the Peek mode view of a folder of 1,000 items, offscreen (goal <= 300 ms);
- 120 tiles pouring in on a window of an X display (DISPLAY, e.g. Xvfb): frames painted
  per second (goal >= 50).

Runs alternate between tolvane and the peer; min and median are reported. The machine
may be shared: read the ratios, not the times.

    DISPLAY=:24 python3 bench/peek.py [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-peek-bench")
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7

subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-peek-bench"], check=True, stdout=subprocess.DEVNULL)


def folders_of_entries(name, folders, entries):
    """`folders` folders of `entries` empty files each, made once under bench/out."""
    root = os.path.join(benchlib.OUT, name)
    stamp = os.path.join(root, ".fixture-stamp")
    want = f"{folders} {entries}\n"
    if os.path.exists(stamp) and open(stamp).read() == want:
        return root
    os.makedirs(root, exist_ok=True)
    for f in range(folders):
        folder = os.path.join(root, f"folder {f:04d}")
        os.makedirs(folder, exist_ok=True)
        for e in range(entries):
            with open(os.path.join(folder, f"entry-{e}.txt"), "w"):
                pass
    with open(stamp, "w") as out:
        out.write(want)
    return root


env = dict(os.environ, LC_ALL="C.UTF-8")
tree = folders_of_entries("peek-1000x1000", 1000, 1000)
folders = sorted(os.path.join(tree, f) for f in os.listdir(tree) if not f.startswith("."))
ours, peer = [], []
benchlib.fields([BENCH, "items", tree, "1"], env)  # warm the caches
subprocess.run(["ls", "-f", *folders], check=True, stdout=subprocess.DEVNULL)
for _ in range(runs):
    ours.append(benchlib.fields([BENCH, "items", tree, "1"], env)["items_min_ms"])
    start = time.perf_counter()
    subprocess.run(["ls", "-f", *folders], check=True, stdout=subprocess.DEVNULL, env=env)
    peer.append((time.perf_counter() - start) * 1000)
print(f"labChildItems of 1000 folders x 1000 entries: min {min(ours):.1f} ms, median "
      f"{statistics.median(ours):.1f} ms; ls -f of the same folders: min {min(peer):.1f} ms, median "
      f"{statistics.median(peer):.1f} ms; ratio {min(ours) / min(peer):.2f}x (min), "
      f"{statistics.median(ours) / statistics.median(peer):.2f}x (median) (goal <= 1.2x)")

def items_folder(name):
    """1,000 items: every third a file, the others folders of three files, made once."""
    root = os.path.join(benchlib.OUT, name)
    stamp = os.path.join(root, ".fixture-stamp")
    if os.path.exists(stamp):
        return root
    os.makedirs(root, exist_ok=True)
    for i in range(1000):
        path = os.path.join(root, f"item {i:04d}" + ("" if i % 3 else ".txt"))
        if i % 3:
            os.makedirs(path, exist_ok=True)
            for c in range(3):
                open(os.path.join(path, f"child-{c}.txt"), "w").close()
        else:
            open(path, "w").close()
    open(stamp, "w").close()
    return root


items_folder = items_folder("peek-1000-items")
offscreen = dict(env, QT_QPA_PLATFORM="offscreen", HOME=os.path.join(benchlib.OUT, "peek-home"))
os.makedirs(offscreen["HOME"], exist_ok=True)
r = benchlib.fields([BENCH, "render", items_folder, str(runs)], offscreen)
print(f"render of a folder of {int(r['items'])} items (a third files, the rest folders of 3): "
      f"min {r['render_min_ms']:.0f} ms, median {r['render_median_ms']:.0f} ms (goal <= 300 ms); "
      f"reading its items {r['read_ms']:.0f} ms")

if os.environ.get("DISPLAY"):
    xenv = dict(env, QT_QPA_PLATFORM="xcb", HOME=offscreen["HOME"])
    pours = [benchlib.fields([BENCH, "pour", "120"], xenv) for _ in range(3)]
    fps = sorted(p["fps"] for p in pours)
    print(f"120 tiles pouring in: {fps[0]:.0f} to {fps[-1]:.0f} frames per second, median "
          f"{statistics.median(fps):.0f} (goal >= 50)")
else:
    print("pour: no DISPLAY, skipped")

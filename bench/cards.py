#!/usr/bin/env python3
"""The cards of the computer root, offscreen, each set against a peer measured in the same run:

- a collapsed Downloads card of 10,000 files is one strip that realises only the tiles it
  shows: opening the computer root in icon mode with it, against opening it with a
  Downloads folder of 100 files plus one one-level scan of the 10,000 (goal <= 1.3x);
- a drive breakdown tile of a folder of 5,000 top-level entries: one repaint, steady and
  right after an info-changed post (goal <= 1 ms);
- the first breakdown of "/": the time until its legend first shows and until its largest
  child's size shows, against `du -s --apparent-size -B1 -l` of that child (goal <= 1.5x).
  The scan of "/" runs at utility priority and the folder sizes at background priority.

    python3 bench/cards.py [RUNS] [--no-root-drive]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-cards-bench")
args = [a for a in sys.argv[1:] if not a.startswith("--")]
runs = int(args[0]) if args else 5

subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-cards-bench"], check=True, stdout=subprocess.DEVNULL)


def fields(argv, env=None):
    out = benchlib.output(argv, env).splitlines()
    values = {k: float(v) for k, v in (item.split("=") for item in out[0].split())}
    return values, out[1:]


def home_with_downloads(count):
    """A home folder whose Downloads folder holds `count` small files."""
    home = tempfile.mkdtemp(prefix="tolvane-cards-bench-")
    downloads = os.path.join(home, "Downloads")
    os.makedirs(downloads)
    for i in range(count):
        with open(os.path.join(downloads, f"download-{i:05}.txt"), "wb") as f:
            f.write(b"x" * (i % 97))
    return home


def root_env(home):
    env = dict(os.environ, HOME=home, QT_QPA_PLATFORM="offscreen", TOLVANE_BACKGROUND="1",
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    for var in ("TOLVANE_SETTINGS", "TOLVANE_PINNED", "TOLVANE_PALETTE", "TOLVANE_SIDEBAR", "XDG_DOWNLOAD_DIR"):
        env.pop(var, None)
    return env


big, small = home_with_downloads(10000), home_with_downloads(100)
try:
    big_ms, small_ms, scan_ms, tiles = [], [], [], 0
    for _ in range(runs):  # interleaved, the machine is shared
        values, _ = fields([BENCH, "root"], root_env(big))
        big_ms.append(values["shown_ms"])
        tiles = max(tiles, int(values["strip_tiles"]))
        small_ms.append(fields([BENCH, "root"], root_env(small))[0]["shown_ms"])
        scan_ms.append(fields([BENCH, "scan", os.path.join(big, "Downloads")])[0]["scan_ms"])
    b, s, c = statistics.median(big_ms), statistics.median(small_ms), statistics.median(scan_ms)
    print(f"computer root in icon mode, collapsed Downloads card: 10,000 items {b:.0f} ms "
          f"(min {min(big_ms):.0f}), 100 items {s:.0f} ms (min {min(small_ms):.0f}) + one-level scan "
          f"of the 10,000 {c:.0f} ms (min {min(scan_ms):.0f}); ratio {b / (s + c):.2f}x of the medians, "
          f"{min(big_ms) / (min(small_ms) + min(scan_ms)):.2f}x of the minimums (goal <= 1.3x); "
          f"{tiles} strip tiles realised")
finally:
    shutil.rmtree(big, ignore_errors=True)
    shutil.rmtree(small, ignore_errors=True)

tree = benchlib.fixture("top-5000", "--entries", "20000", "--top", "5000")
values, _ = fields([BENCH, "breakdown", tree])
print(f"breakdown tile of {int(values['children'])} top-level entries: repaint "
      f"{values['steady_repaint_ms'] * 1000:.0f} us steady, right after an info-changed post (the rows "
      f"worked out again) median {values['fresh_repaint_ms'] * 1000:.0f} us, worst of 21 "
      f"{values['fresh_worst_ms'] * 1000:.0f} us (goal <= 1 ms)")

if "--no-root-drive" not in sys.argv:
    # A first run finds the largest child and warms the file system's caches for both.
    _, rest = fields([BENCH, "breakdown", "/"])
    largest = rest[0] if rest else ""
    if not largest:
        raise SystemExit('bench failed: the breakdown of "/" named no largest child')
    start = time.perf_counter()
    du = subprocess.run(["du", "-s", "--apparent-size", "-B1", "-l", largest], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode
    du_ms = (time.perf_counter() - start) * 1000
    # du ends with 1 when some entries could not be read (or vanished meanwhile) but still
    # walks the rest; anything else is a failed run.
    if du not in (0, 1):
        raise SystemExit(benchlib.failure(["du", "-s", "--apparent-size", "-B1", "-l", largest], du))
    values, _ = fields([BENCH, "breakdown", "/"])
    print(f'breakdown of "/": legend after {values["first_rows_ms"]:.0f} ms, its largest child {largest} '
          f'sized after {values["largest_ms"]:.0f} ms (du -s of it {du_ms:.0f} ms, ratio '
          f'{values["largest_ms"] / du_ms:.2f}x, goal <= 1.5x), every child sized after '
          f'{values["all_known_ms"]:.0f} ms' + ("; du reported unreadable entries" if du else ""))

#!/usr/bin/env python3
"""Folder sizes and volumes: folderSizeWalk of the 200,000-entry tree against
`du -s --apparent-size -B1 -l` (the same single-threaded physical walk; du also adds the
folders' own sizes), FolderSizes.size for 50 sibling folders queued at once against walking
them one after another, VolumeList.mounted() with one volume that never answers, and the
walk's peak memory for 200,000 and 1,000,000 entries (the walking process's own, and GNU time's
figure beside it).

    python3 bench/folder-sizes.py [--no-million]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-services-bench")


def du_seconds(path, runs=7):
    argv = ["du", "-s", "--apparent-size", "-B1", "-l", path]
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-services-bench"], check=True, stdout=subprocess.DEVNULL)

tree = benchlib.fixture("tree-200k")
walk = benchlib.fields([BENCH, "walk", tree, "7"])
du = du_seconds(tree)
process, process_rss = benchlib.measure([BENCH, "walk", tree, "1"], runs=7)
print(f"folderSizeWalk 200k: {walk['walk_seconds'] * 1000:.1f} ms in process "
      f"({process * 1000:.1f} ms as a process), du {du * 1000:.1f} ms, "
      f"ratio {walk['walk_seconds'] / du:.2f}x ({process / du:.2f}x as a process)")

siblings = benchlib.fixture("tree-50x200k", "--top", "50")
queue = benchlib.fields([BENCH, "queue", siblings, "5"])
print(f"FolderSizes.size of {int(queue['folders'])} siblings queued at once: "
      f"{queue['queued_seconds'] * 1000:.1f} ms, one after another {queue['one_by_one_seconds'] * 1000:.1f} ms, "
      f"ratio {queue['queued_seconds'] / queue['one_by_one_seconds']:.2f}")

hang = benchlib.fields([BENCH, "volumes-hang"])
print(f"VolumeList.mounted() with one hanging probe: {hang['mounted_seconds']:.3f} s "
      f"({int(hang['volumes'])} volumes listed; bound 3.2 s)")

if "--no-million" not in sys.argv:
    million = benchlib.fixture("tree-1m", "--entries", "1000000")
    big = benchlib.fields([BENCH, "walk", million, "1"])
    _, big_rss = benchlib.run_once([BENCH, "walk", million, "1"])
    # The walking process's own peak (its VmHWM), and GNU time's figure for the same walk.
    print(f"folderSizeWalk peak RSS: {int(walk['peak_rss_kib'])} KiB for 200,000 entries, "
          f"{int(big['peak_rss_kib'])} KiB for 1,000,000 ({big['walk_seconds'] * 1000:.0f} ms); "
          f"GNU time: {process_rss} KiB and {big_rss} KiB")

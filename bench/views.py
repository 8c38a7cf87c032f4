#!/usr/bin/env python3
"""The list and icon views of a pane and the thumbnail service, offscreen, each set against a peer
tool doing the same file-system work in the same run:

- a flat folder of 100,000 files: time from navigation to the rows on screen (against
  `ls -l`, which reads and sorts the same entries), the longest main-thread stall while
  the rows land, while scrolling page by page to the end and while leaving the folder
  (goal < 50 ms), and the memory of a row, its node included (against the peak memory
  of `ls -l` per entry);
- a folder of 2,000 subfolders holding 100,000 entries: the longest stall while their
  sizes arrive and the list is scrolled through (against `du -s` of the same folders);
- 10,000 photo-sized JPEG images: thumbnails asked for a screenful at a time, as a fast
  scroll does (against ImageMagick's `mogrify -thumbnail` on 500 of them, per image).

    python3 bench/views.py [RUNS]
"""
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-views-bench")
runs = int(sys.argv[1]) if len(sys.argv) > 1 else 3

subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-views-bench"], check=True, stdout=subprocess.DEVNULL)


def bench(mode, folder):
    """The median of each field over the runs."""
    results = []
    for _ in range(runs):
        out = subprocess.run([BENCH, mode, folder], check=True, capture_output=True, text=True).stdout
        results.append({k: float(v) for k, v in (item.split("=") for item in out.split())})
    return {k: statistics.median(r[k] for r in results) for k in results[0]}, results


env = dict(os.environ, LC_ALL="C.UTF-8")
flat = benchlib.fixture("flat-100k", "--entries", "100000", "--flat")
nav, all_nav = bench("navigate", flat)
ls_seconds, ls_rss = benchlib.measure(["ls", "-l", flat], runs=5, env=env)
worst = max(max(r["land_stall_ms"], r["scroll_stall_ms"], r["back_stall_ms"]) for r in all_nav)
print(f"list of {int(nav['rows'])} rows: on screen {nav['shown_ms']:.0f} ms after navigating "
      f"(ls -l {ls_seconds * 1000:.0f} ms, ratio {nav['shown_ms'] / (ls_seconds * 1000):.2f}x); "
      f"longest stall: landing {nav['land_stall_ms']:.1f} ms, scrolling to the end "
      f"{nav['scroll_stall_ms']:.1f} ms ({nav['scroll_ms'] / 1000:.1f} s for every page), leaving "
      f"{nav['back_stall_ms']:.1f} ms; worst of all runs {worst:.1f} ms (goal < 50 ms); "
      f"{nav['bytes_per_row']:.0f} bytes of heap per row with its node, of which the node "
      f"{nav['node_bytes_per_row']:.0f} (ls -l peak memory "
      f"{ls_rss * 1024 / 100000:.0f} bytes per entry, ratio {nav['bytes_per_row'] / (ls_rss * 1024 / 100000):.2f}x)")

tree = benchlib.fixture("sizes-2000x100k", "--entries", "100000", "--top", "2000")
sizes, _ = bench("sizes", tree)
folders = sorted(glob.glob(os.path.join(tree, "*")))
start = time.perf_counter()
subprocess.run(["du", "-s", "--apparent-size", "-B1", "-l", *folders], check=True, stdout=subprocess.DEVNULL)
du_seconds = time.perf_counter() - start
print(f"folder sizes of {int(sizes['folders'])} subfolders: all known after {sizes['all_known_ms']:.0f} ms "
      f"(du -s {du_seconds * 1000:.0f} ms, ratio {sizes['all_known_ms'] / (du_seconds * 1000):.2f}x), longest "
      f"stall {sizes['sizes_stall_ms']:.1f} ms while they arrived (goal < 50 ms), "
      f"{int(sizes['cell_refreshes'])} size-cell refreshes")

images = os.path.join(benchlib.OUT, "images-10k")
os.makedirs(images, exist_ok=True)
thumbs, _ = bench("thumbs", images)
sample = sorted(glob.glob(os.path.join(images, "*.jpg")))[:500]
with tempfile.TemporaryDirectory() as out:
    start = time.perf_counter()
    subprocess.run(["mogrify", "-path", out, "-define", "jpeg:size=128x128", "-thumbnail", "64x64", *sample],
                   check=True)
    peer_ms = (time.perf_counter() - start) * 1000 / len(sample)
print(f"thumbnails of {int(thumbs['images'])} images: all answered after {thumbs['all_ms']:.0f} ms, "
      f"{thumbs['per_image_ms']:.3f} ms per image (mogrify {peer_ms:.3f} ms per image, ratio "
      f"{thumbs['per_image_ms'] / peer_ms:.2f}x), longest stall {thumbs['thumbs_stall_ms']:.1f} ms")

# The icon view on the same fixtures, against the list view of the same run.
icon, all_icon = bench("icon", flat)
icon_worst = max(r["scroll_stall_ms"] for r in all_icon)
print(f"icon view of {int(icon['items'])} items: on screen {icon['shown_ms']:.0f} ms after navigating "
      f"(list view {nav['shown_ms']:.0f} ms, ratio {icon['shown_ms'] / nav['shown_ms']:.2f}x; ls -l ratio "
      f"{icon['shown_ms'] / (ls_seconds * 1000):.2f}x); layout of all sections {icon['layout_ms']:.2f} ms "
      f"(goal <= 30 ms); longest stall: landing {icon['land_stall_ms']:.1f} ms, scrolling page by page "
      f"to the end and back {icon['scroll_stall_ms']:.1f} ms ({icon['scroll_ms'] / 1000:.1f} s), worst of "
      f"all runs {icon_worst:.1f} ms (goal <= 16 ms); main-thread CPU of the worst page "
      f"{icon['icon_page_cpu_ms']:.1f} ms (list view {icon['list_page_cpu_ms']:.1f} ms, ratio "
      f"{icon['icon_page_cpu_ms'] / icon['list_page_cpu_ms']:.2f}x); {int(icon['widgets'])} widgets and "
      f"{int(icon['cells'])} tile cells in the view")

icon_sizes, _ = bench("iconsizes", tree)
print(f"icon view while {int(icon_sizes['folders'])} folder sizes arrive: all known after "
      f"{icon_sizes['all_known_ms']:.0f} ms (du -s ratio {icon_sizes['all_known_ms'] / (du_seconds * 1000):.2f}x), "
      f"longest stall {icon_sizes['sizes_stall_ms']:.1f} ms (goal <= 16 ms)")

previews, _ = bench("iconthumbs", images)
print(f"icon view of {int(previews['images'])} photos with previews: {int(previews['top_decoded'])} decoded for "
      f"the first screen, {int(previews['middle_decoded'])} more after a jump to the middle, whose "
      f"{int(previews['shown'])} previews were all shown after {previews['middle_ms']:.0f} ms (mogrify "
      f"{previews['shown'] * peer_ms:.0f} ms for as many, ratio "
      f"{previews['middle_ms'] / max(previews['shown'] * peer_ms, 1e-9):.2f}x), "
      f"{int(previews['after_scroll_decoded'])} more after a fast scroll of 20 pages; longest stall "
      f"{previews['thumbs_stall_ms']:.1f} ms")

#!/usr/bin/env python3
"""The list and icon views of a pane and the thumbnail service, offscreen, each set against a peer
tool doing the same file-system work in the same run:

- a flat folder of 100,000 files: time from navigation to the rows on screen (against
  `ls -l`, which reads and sorts the same entries), the longest main-thread stall while
  the rows land, while scrolling page by page to the end and while leaving the folder
  (goal < 50 ms), and memory: the peak RSS of the window per row against the peak RSS
  of `ls -l` per entry (the same measure on both sides), with the heap per row beside it;
- a folder of 2,000 subfolders holding 100,000 entries: the time until the sizes of the
  subfolders on screen are shown, the view kept still (against `du -s` of the same
  folders), and the longest stall meanwhile;
- the icon view of the flat folder: End from the first tile shows the last one and Home the
  first again, each within one frame (goal <= 16 ms), with only the tiles on screen realised
  (against the same keys in the list view);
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


def bench(mode, folder, *extra):
    """The median of each field over the runs."""
    results = []
    for _ in range(runs):
        results.append(benchlib.fields([BENCH, mode, folder, *extra]))
    return {k: statistics.median(r[k] for r in results) for k in results[0]}, results


env = dict(os.environ, LC_ALL="C.UTF-8")
flat = benchlib.fixture("expand/flat-100k", "--entries", "100000", "--flat")
nav, all_nav = bench("navigate", flat)
ls_seconds, ls_rss = benchlib.measure(["ls", "-l", flat], runs=5, env=env)
worst = max(max(r["land_stall_ms"], r["scroll_stall_ms"], r["back_stall_ms"]) for r in all_nav)
ls_per_entry = ls_rss * 1024 / 100000
rss_per_row = nav["peak_rss_kib"] * 1024 / nav["rows"]
rss_growth_per_row = (nav["peak_rss_kib"] - nav["start_rss_kib"]) * 1024 / nav["rows"]
print(f"list of {int(nav['rows'])} rows: on screen {nav['shown_ms']:.0f} ms after navigating "
      f"(ls -l {ls_seconds * 1000:.0f} ms, ratio {nav['shown_ms'] / (ls_seconds * 1000):.2f}x); "
      f"longest stall: landing {nav['land_stall_ms']:.1f} ms, scrolling to the end "
      f"{nav['scroll_stall_ms']:.1f} ms ({nav['scroll_ms'] / 1000:.1f} s for every page), leaving "
      f"{nav['back_stall_ms']:.1f} ms; worst of all runs {worst:.1f} ms (goal < 50 ms); {benchlib.load()}")
print(f"memory: peak RSS {nav['peak_rss_kib']:.0f} KiB = {rss_per_row:.0f} bytes per row "
      f"({rss_growth_per_row:.0f} of them grown with the folder, {nav['start_rss_kib']:.0f} KiB before it); "
      f"ls -l peak RSS {ls_rss} KiB = {ls_per_entry:.0f} bytes per entry; ratio {rss_per_row / ls_per_entry:.2f}x "
      f"(grown only: {rss_growth_per_row / ls_per_entry:.2f}x); heap {nav['bytes_per_row']:.0f} bytes per row, "
      f"of which the node {nav['node_bytes_per_row']:.0f}")

tree = benchlib.fixture("sizes-2000x100k", "--entries", "100000", "--top", "2000")
with tempfile.NamedTemporaryFile("r") as visible_list:
    sizes, _ = bench("sizes", tree, visible_list.name)
    visible = [line.strip() for line in open(visible_list.name) if line.strip()]
du_times = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run(["du", "-s", "--apparent-size", "-B1", "-l", *visible], check=True, stdout=subprocess.DEVNULL)
    du_times.append(time.perf_counter() - start)
du_ms = statistics.median(du_times) * 1000
print(f"folder sizes of the {int(sizes['visible'])} subfolders on screen (of 2,000), the view still: rows on "
      f"screen {sizes['rows_ms']:.0f} ms after navigating, sizes known after {sizes['known_ms']:.0f} ms and shown "
      f"after {sizes['shown_ms']:.0f} ms (the announcement is coalesced to one per 0.3 s; walks run two per lane "
      f"at idle priority), {sizes['shown_ms'] - sizes['rows_ms']:.0f} ms after the rows; du -s of the same folders "
      f"{du_ms:.0f} ms (ratio {(sizes['shown_ms'] - sizes['rows_ms']) / du_ms:.2f}x from the rows on screen); "
      f"longest stall {sizes['sizes_stall_ms']:.1f} ms (goal < 50 ms); {benchlib.load()}")

# du -s of all 2,000 folders, for the icon view that walks them all.
start = time.perf_counter()
subprocess.run(["du", "-s", "--apparent-size", "-B1", "-l", *sorted(glob.glob(os.path.join(tree, "*")))], check=True,
               stdout=subprocess.DEVNULL)
du_seconds = time.perf_counter() - start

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

key_worst = max(max(r["end_stall_ms"], r["home_stall_ms"]) for r in all_icon)
end_always = all(r["end_shown"] == 1 for r in all_icon)
home_always = all(r["home_shown"] == 1 for r in all_icon)
print(f"icon view keys on {int(icon['items'])} items, from the first tile: End shows the last tile "
      f"{'in every run' if end_always else 'NOT in every run'}, {icon['end_ms']:.2f} ms for the key and its paint "
      f"(list view {icon['list_end_ms']:.2f} ms, ratio {icon['end_ms'] / icon['list_end_ms']:.2f}x), "
      f"{int(icon['end_cells'])} cells realised for {int(icon['end_on_screen'])} tiles on screen; Home shows the "
      f"first tile {'in every run' if home_always else 'NOT in every run'}, {icon['home_ms']:.2f} ms (list view "
      f"{icon['list_home_ms']:.2f} ms, ratio {icon['home_ms'] / icon['list_home_ms']:.2f}x), "
      f"{int(icon['home_cells'])} cells for {int(icon['home_on_screen'])} tiles; longest stall of the keys in all "
      f"runs {key_worst:.1f} ms (goal <= 16 ms)")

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

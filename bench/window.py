#!/usr/bin/env python3
"""The window's main thread and its start-up, each against a peer in the same run:

- a pane navigating into a flat folder of 200,000 entries and back: the longest stall of
  the event loop (goal < 50 ms) against `ls -l` of the folder (the same status reads and
  sort), and the time the scan lands as a figure of its own;
- a 100,000-entry folder expanded in place in the list and in the column view: the
  longest stall (goal <= 50 ms) and the time its rows land;
- launch on a 100,000-file folder: the time until the window is mapped, against
  PCManFM-Qt on the same folder (goal <= 1.2x), interleaved. Needs an X display of its own
  with a window manager in DISPLAY (for example Xvfb and twm); skipped without one.

Offscreen for the first two.

    python3 bench/window.py [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

BENCH = os.path.join(benchlib.ROOT, "build", "tolvane-window-bench")
runs = sys.argv[1] if len(sys.argv) > 1 else "5"
offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def fields(argv):
    return benchlib.fields(argv, offscreen)


subprocess.run(["cmake", "--build", os.path.join(benchlib.ROOT, "build"), "--target",
                "tolvane-window-bench"], check=True, stdout=subprocess.DEVNULL)
flat = benchlib.fixture("flat-200k", "--flat")
# Alone in its parent: the pane on the parent walks no other fixture for its folder sizes.
hundred = benchlib.fixture("expand/flat-100k", "--entries", "100000", "--flat")

nav = fields([BENCH, flat, runs])
ls_seconds, _ = benchlib.measure(["ls", "-l", flat], runs=5, env=dict(os.environ, LC_ALL="C.UTF-8"))
print(f"navigate into {int(nav['children'])} entries and back: longest main-thread stall "
      f"{nav['stall_ms']:.1f} ms median (worst run {nav['worst_stall_ms']:.1f} ms; goal < 50 ms); "
      f"the scan landed after {nav['land_in_ms']:.0f} ms; ls -l {ls_seconds * 1000:.0f} ms; "
      f"stall / ls -l {nav['stall_ms'] / (ls_seconds * 1000):.2f}; {benchlib.load()}")

for view in ("list", "column"):
    got = fields([BENCH, "--expand", view, hundred, runs])
    print(f"expand {int(got['children'])} entries in place, {view} view: longest main-thread stall "
          f"{got['stall_ms']:.1f} ms median (worst run {got['worst_stall_ms']:.1f} ms; goal <= 50 ms); "
          f"rows landed after {got['land_ms']:.0f} ms; {benchlib.load()}")


def visible_windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                          capture_output=True, text=True).stdout.split()


def mapped_seconds(argv, env):
    """Seconds from the start of `argv` until a new window is mapped on the display. Each
    program runs on a session bus of its own (PCManFM-Qt hands its request to a running
    instance on the bus it finds, and quits without a window when there is none)."""
    before = set(visible_windows())
    start = time.perf_counter()
    process = subprocess.Popen(["dbus-run-session", "--", *argv], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        while time.perf_counter() - start < 30:
            if set(visible_windows()) - before:
                return time.perf_counter() - start
            if process.poll() is not None:
                raise SystemExit(benchlib.failure(argv, process.returncode) + " (before its window was mapped)")
            time.sleep(0.005)
        raise SystemExit(f"bench failed: no window from {' '.join(argv)} within 30 s")
    finally:
        benchlib.stop_group(process)
        while set(visible_windows()) - before:
            time.sleep(0.05)


if not os.environ.get("DISPLAY"):
    print("launch: no DISPLAY (an X server with a window manager): comparison skipped")
elif benchlib.have("pcmanfm-qt") and benchlib.have("xdotool") and benchlib.have("dbus-run-session"):
    launch_runs = int(runs)
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), LC_ALL="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        peers = {"tolvane": [benchlib.TOLVANE, hundred], "pcmanfm-qt": ["pcmanfm-qt", hundred]}
        for argv in peers.values():
            mapped_seconds(argv, env)  # warm the caches
        times = {name: [] for name in peers}
        for _ in range(launch_runs):
            for name, argv in peers.items():
                times[name].append(mapped_seconds(argv, env))
        ratio = statistics.median(times["tolvane"]) / statistics.median(times["pcmanfm-qt"])
        print(f"launch on {hundred.rsplit('/', 1)[-1]} until the window is mapped: tolvane "
              f"{benchlib.ms(times['tolvane'])}, pcmanfm-qt {benchlib.ms(times['pcmanfm-qt'])} (min / median "
              f"of {launch_runs}, interleaved); ratio {ratio:.2f}x median, "
              f"{min(times['tolvane']) / min(times['pcmanfm-qt']):.2f}x min (goal <= 1.2x); {benchlib.load()}")

"""Shared helpers of the benchmarks: timing commands against a peer in the same run."""
import os
import statistics
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOLVANE = os.path.join(ROOT, "build", "tolvane")
OUT = os.path.join(ROOT, "bench", "out")


def fixture(name, *extra):
    """The path of a fixture tree made by make-fixture.py (made on first use)."""
    path = os.path.join(OUT, name)
    subprocess.run([os.path.join(ROOT, "bench", "make-fixture.py"), path, *extra], check=True,
                   stdout=subprocess.DEVNULL)
    return path


def run_once(argv, env=None):
    """Wall seconds and peak RSS (KiB, from GNU time) of one run, output discarded."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name, *argv],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env).returncode
        wall = time.perf_counter() - start
        if status != 0:
            raise SystemExit(f"failed: {argv}")
        return wall, int(report.read().split()[-1])


def measure(argv, runs=10, warmup=2, env=None):
    """Median wall seconds and the largest peak RSS over `runs` runs after warm-up."""
    for _ in range(warmup):
        run_once(argv, env)
    walls, rss = [], 0
    for _ in range(runs):
        wall, peak = run_once(argv, env)
        walls.append(wall)
        rss = max(rss, peak)
    return statistics.median(walls), rss


def compare(label, ours, peer, runs=10, env=None):
    """Measures both commands alternately-ish (ours first, then the peer) and prints the ratio."""
    t_ours, rss_ours = measure(ours, runs, env=env)
    t_peer, rss_peer = measure(peer, runs, env=env)
    print(f"{label}: tolvane {t_ours * 1000:.1f} ms, peer {t_peer * 1000:.1f} ms, "
          f"ratio {t_ours / t_peer:.2f}x  (peak RSS {rss_ours} KiB vs {rss_peer} KiB)")
    return t_ours, t_peer, rss_ours

#!/usr/bin/env python3
"""`tolvane search` over a 1,000,000-entry tree: the time to its first line and to its
end against find doing the same stat work (find -printf %s) and fd (which reads no status,
so it is a bound rather than a peer of equal work), interleaved; the peak memory of a
broad query (hundreds of thousands of matches) against the 64 MB goal; `--help` start-up
against `ls --help`.

    python3 bench/search.py [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
tree = os.path.realpath(benchlib.fixture("tree-1m", "--entries", "1000000"))
query = "photo"
env = dict(os.environ, LC_ALL="C.UTF-8")
FD = "fdfind" if benchlib.shutil.which("fdfind") else "fd"


def first_and_total(argv):
    """Seconds to the first line of output and to the end of the run; a run that fails ends
    the bench."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdout=subprocess.PIPE, env=env)
    process.stdout.readline()
    first = time.perf_counter() - start
    for _ in process.stdout:
        pass
    if process.wait() != 0:
        raise SystemExit(benchlib.failure(argv, process.returncode))
    return first, time.perf_counter() - start


commands = {
    "tolvane": [benchlib.TOLVANE, "search", tree, query],
    "find": ["find", "-H", tree, "-iname", f"*{query}*", "-printf", "%y %s %p\\n"],
}
if benchlib.have(FD):
    commands["fd"] = [FD, "--ignore-case", "--no-ignore", query, tree]
for argv in commands.values():  # warm the caches
    first_and_total(argv)
firsts = {name: [] for name in commands}
totals = {name: [] for name in commands}
for _ in range(runs):
    for name, argv in commands.items():
        first, total = first_and_total(argv)
        firsts[name].append(first)
        totals[name].append(total)
print(f"search '{query}' in 1,000,000 entries (min / median of {runs}, interleaved; {benchlib.load()}):")
for name in commands:
    print(f"  {name:8} first line {benchlib.ms(firsts[name])}, all {benchlib.ms(totals[name])}")
med = {name: statistics.median(totals[name]) for name in commands}
print(f"  first line goal <= 50 ms: tolvane median {statistics.median(firsts['tolvane']) * 1000:.0f} ms; "
      f"total ratio vs find {med['tolvane'] / med['find']:.2f}x median, "
      f"{min(totals['tolvane']) / min(totals['find']):.2f}x min (goal <= 1.0x)"
      + (f"; vs fd {med['tolvane'] / med['fd']:.2f}x (fd reads no status: a bound)" if "fd" in med else ""))

# Memory: a broad query, and a query that matches nothing (the tree is still read whole).
broad = "e"
result = benchlib.interleave({
    "broad": ([benchlib.TOLVANE, "search", tree, broad], env),
    "none": ([benchlib.TOLVANE, "search", tree, "no-such-name-anywhere"], env),
    "find-broad": (["find", "-H", tree, "-iname", f"*{broad}*", "-printf", "%y %s %p\\n"], env),
}, runs=2)
matches = benchlib.output([benchlib.TOLVANE, "search", tree, broad], env).count("\n") - 2
print(f"peak RSS: broad query '{broad}' ({matches} matches) {result['broad'][1]} KiB (goal <= 65536 KiB), "
      f"no match {result['none'][1]} KiB; find on the broad query {result['find-broad'][1]} KiB")

benchlib.compare("--help start-up", [benchlib.TOLVANE, "--help"], ["ls", "--help"], runs=20, env=env)

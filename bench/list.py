#!/usr/bin/env python3
"""`tolvane list` with folder sizes on, over 20 folders that hold 200,000 entries in all and
over a 1,000,000-entry tree, against gdu (non-interactive, apparent sizes, one file system)
warm and cold (the caches dropped before every run), interleaved; peak memory against
gdu's; and `tolvane list` of a flat folder of 10,000 files against `ls -l`.

    python3 bench/list.py [RUNS]
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 5
tree = benchlib.fixture("tree-20x200k", "--top", "20")
million = benchlib.fixture("tree-1m", "--entries", "1000000")
flat = benchlib.fixture("flat-10k", "--entries", "10000", "--flat")


def gdu(path):
    return ["gdu", "-n", "-p", "-c", "-a", "-x", path]


with tempfile.TemporaryDirectory() as home:
    # Default settings: every info module on, folders first, by name.
    env = dict(os.environ, LC_ALL="C.UTF-8", HOME=home,
               TOLVANE_SETTINGS=os.path.join(home, "settings.toml"))
    for label, path in (("200,000 entries in 20 folders", tree), ("1,000,000 entries", million)):
        benchlib.compare(f"list with folder sizes, {label}, warm", [benchlib.TOLVANE, "list", path], gdu(path),
                         runs=runs, env=env)
        benchlib.compare(f"list with folder sizes, {label}, cold", [benchlib.TOLVANE, "list", path], gdu(path),
                         runs=max(2, runs // 2), env=env, cold=True)
    benchlib.compare("list of 10,000 files", [benchlib.TOLVANE, "list", flat], ["ls", "-l", flat], env=env)

#!/usr/bin/env python3
"""`tolvane list` with folder sizes on, over 20 folders that hold 200,000 entries in all,
against `du` summing the same folders; and `tolvane list` of a flat folder of 10,000
files against `ls -l`."""
import glob
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

tree = benchlib.fixture("tree-20x200k", "--top", "20")
flat = benchlib.fixture("flat-10k", "--entries", "10000", "--flat")

with tempfile.TemporaryDirectory() as home:
    # Default settings: every info module on, folders first, by name.
    env = dict(os.environ, LC_ALL="C.UTF-8", HOME=home,
               TOLVANE_SETTINGS=os.path.join(home, "settings.toml"))
    folders = sorted(glob.glob(os.path.join(tree, "*")))
    benchlib.compare("list with folder sizes", [benchlib.TOLVANE, "list", tree],
                     ["du", "-s", "--apparent-size", "-B1", "-l", *folders], runs=5, env=env)
    benchlib.compare("list of 10,000 files", [benchlib.TOLVANE, "list", flat], ["ls", "-l", flat], env=env)

#!/usr/bin/env python3
"""`tolvane search` over the 200,000-entry tree against find doing the same stat work,
`--help` start-up against `ls --help`, and search's peak memory per node."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import benchlib  # noqa: E402

tree = benchlib.fixture("tree-200k")
query = "photo"
env = dict(os.environ, LC_ALL="C.UTF-8")

benchlib.compare("search", [benchlib.TOLVANE, "search", tree, query],
                 ["find", tree, "-iname", f"*{query}*", "-printf", "%y %s %p\\n"], env=env)
_, _, rss = benchlib.compare("--help start-up", [benchlib.TOLVANE, "--help"], ["ls", "--help"], runs=40, env=env)

# Memory: the peak RSS of a search that matches nothing (the tree is still read whole),
# less the RSS of a start-up, per node of the tree.
nodes = int(subprocess.run(["find", tree, "-mindepth", "1"], capture_output=True).stdout.count(b"\n"))
_, search_rss = benchlib.measure([benchlib.TOLVANE, "search", tree, "no-such-name-anywhere"], runs=3, env=env)
_, base_rss = benchlib.measure([benchlib.TOLVANE, "search", "/nonexistent", "q"], runs=3, env=env)
print(f"memory: {(search_rss - base_rss) * 1024 / nodes:.0f} bytes per node "
      f"({nodes} nodes, peak {search_rss} KiB, start-up {base_rss} KiB)")

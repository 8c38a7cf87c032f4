"""Shared helpers of the benchmarks: timing commands against a peer in the same run.

Repetitions of tolvane and its peer are interleaved (A B A B …), so a change in the load
of the machine hits both alike, and every figure is given as min and median."""
import os
import shutil
import signal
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


def have(program):
    """True when `program` can be run; otherwise says that its comparison is skipped."""
    if shutil.which(program):
        return True
    print(f"{program} is not installed: its comparison is skipped")
    return False


def drop_caches():
    """Empties the kernel's page, dentry and inode caches; False when that is refused."""
    try:
        subprocess.run(["sync"], check=True)
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def load():
    """The machine's load averages, for the report."""
    return "load %.1f %.1f %.1f" % os.getloadavg()


def group_members(group):
    """The processes of the process group `group` that are still running (not zombies)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                # pid (comm) state ppid pgrp …; the name may hold spaces and parentheses.
                state, _, pgrp = f.read().rsplit(")", 1)[1].split()[:3]
        except (OSError, IndexError, ValueError):
            continue
        if int(pgrp) == group and state != "Z":
            members.append(int(entry))
    return members


def stop_group(process, timeout=10):
    """Ends `process`, started with `start_new_session=True`, and every process of its group:
    SIGTERM to the group, then waits until none of them runs any more, not only the leader
    (a peer may still be writing its configuration after SIGTERM), so that what they use can
    be removed next. What still runs after `timeout` seconds gets SIGKILL."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    process.wait()
    deadline = time.monotonic() + timeout
    while members := group_members(process.pid):
        if time.monotonic() > deadline:
            for pid in members:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        time.sleep(0.02)


def failure(argv, status, errors=""):
    """The words that end a bench whose run of `argv` failed: its exit status and the last
    lines it wrote to standard error."""
    what = f"exit status {status}" if status >= 0 else f"signal {-status}"
    tail = "".join(f"\n  {line}" for line in errors.strip().splitlines()[-5:])
    return f"bench failed: {' '.join(argv)} ended with {what}; no figure is given for it{tail}"


def output(argv, env=None):
    """The standard output of one run of `argv`; a run that fails ends the bench (see
    failure), so that a failed run is never read as a result."""
    done = subprocess.run(argv, capture_output=True, text=True, errors="replace", env=env)
    if done.returncode != 0:
        raise SystemExit(failure(argv, done.returncode, done.stderr))
    return done.stdout


def fields(argv, env=None):
    """The "key=value" fields of the first line a bench program prints (see output)."""
    line = output(argv, env).split("\n", 1)[0]
    return {k: float(v) for k, v in (item.split("=") for item in line.split())}


def run_once(argv, env=None):
    """Wall seconds and peak RSS (KiB) of one run, output discarded; a run that fails ends
    the bench. The peak is GNU time's %M: the ru_maxrss of its own child, the program itself
    (it also holds the peak of time's forked image, about 1 MB, which exec replaced)."""
    with tempfile.NamedTemporaryFile("r") as report, tempfile.TemporaryFile("w+", errors="replace") as errors:
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-q", "-f", "%M", "-o", report.name, *argv],
                                stdout=subprocess.DEVNULL, stderr=errors, env=env).returncode
        wall = time.perf_counter() - start
        if status != 0:
            errors.seek(0)
            raise SystemExit(failure(argv, status, errors.read()))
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


def interleave(commands, runs, warmup=1, before=None):
    """Runs each of `commands` (name -> (argv, env)) in turn, `runs` rounds after `warmup`
    rounds; `before` is called before every measured run (to drop caches). Returns
    name -> (list of wall seconds, largest peak RSS in KiB)."""
    for _ in range(warmup):
        for argv, env in commands.values():
            run_once(argv, env)
    walls = {name: [] for name in commands}
    rss = {name: 0 for name in commands}
    for _ in range(runs):
        for name, (argv, env) in commands.items():
            if before:
                before()
            wall, peak = run_once(argv, env)
            walls[name].append(wall)
            rss[name] = max(rss[name], peak)
    return {name: (walls[name], rss[name]) for name in commands}


def ms(values):
    """min / median of seconds, in milliseconds."""
    return f"{min(values) * 1000:.0f} / {statistics.median(values) * 1000:.0f} ms"


def compare(label, ours, peer, runs=10, env=None, cold=False):
    """Times tolvane and a peer interleaved and prints min / median of each with the ratio
    of the medians (and of the minimums) and both peak RSS. With `cold`, the caches are
    dropped before every run (no warm-up); when that is refused, nothing is measured."""
    if not have(peer[0]):
        return None
    if cold and not drop_caches():
        print(f"{label}: dropping the caches was refused (needs root): cold comparison skipped")
        return None
    result = interleave({"tolvane": (ours, env), "peer": (peer, env)}, runs, warmup=0 if cold else 1,
                        before=drop_caches if cold else None)
    (t_ours, rss_ours), (t_peer, rss_peer) = result["tolvane"], result["peer"]
    ratio = statistics.median(t_ours) / statistics.median(t_peer)
    print(f"{label}: tolvane {ms(t_ours)}, {os.path.basename(peer[0])} {ms(t_peer)} (min / median of {runs}, "
          f"interleaved); ratio {ratio:.2f}x median, {min(t_ours) / min(t_peer):.2f}x min; "
          f"peak RSS {rss_ours} KiB vs {rss_peer} KiB ({rss_ours / rss_peer:.2f}x); {load()}")
    return statistics.median(t_ours), statistics.median(t_peer), rss_ours, rss_peer

#!/usr/bin/env python3
"""Where the window's resident memory goes: runs one program (bench_levels by default) and
samples its /proc/PID/smaps while it runs, keeping the sample with the largest total
resident size, then prints that sample grouped by mapping.

    tools/bench/rss_breakdown.py BUILD LEVEL [--every MS] [--top N] [-- extra args]

It runs BUILD/bench_levels LEVEL under its own Xvfb. Mappings are grouped by file (shared
libraries, fonts, the shader cache), and the anonymous ones as [heap], [stack] and
[anon] (the software renderer's buffers, thread stacks and our own large allocations).
Sampling misses short peaks between samples; the program's own peak_rss_mb (getrusage)
is printed beside the largest sample for comparison.
"""
import collections
import json
import os
import subprocess
import sys
import time


def read_smaps(pid):
    groups = collections.Counter()
    name = None
    try:
        with open("/proc/%d/smaps" % pid) as f:
            for line in f:
                head = line.split(None, 1)[0]
                if "-" in head and not head.endswith(":"):
                    parts = line.split()
                    name = parts[5] if len(parts) > 5 else "[anon]"
                elif head == "Rss:":
                    groups[name] += int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError, PermissionError):
        return None
    return groups


def find_child(root, exe):
    """The pid of the process named `exe` below `root` (xvfb-run starts a shell first)."""
    todo = [root]
    while todo:
        pid = todo.pop()
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().strip() == exe[:15]:
                    return pid
            with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
                todo += [int(c) for c in f.read().split()]
        except (FileNotFoundError, ProcessLookupError):
            pass
    return None


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        i = args.index("--")
        extra = args[i + 1:]
        args = args[:i]
    every, top = 0.02, 25
    if "--every" in args:
        i = args.index("--every")
        every = float(args[i + 1]) / 1000.0
        del args[i:i + 2]
    if "--top" in args:
        i = args.index("--top")
        top = int(args[i + 1])
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    build, level = args
    exe = "bench_levels"
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", os.path.join(build, exe), level] + extra
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    best, pid = None, None
    while proc.poll() is None:
        if pid is None:
            pid = find_child(proc.pid, exe)
        if pid is not None:
            g = read_smaps(pid)
            if g and (best is None or sum(g.values()) > sum(best.values())):
                best = g
        time.sleep(every)
    out = proc.stdout.read().strip().splitlines()
    figures = next((json.loads(l) for l in reversed(out) if l.startswith("{")), {})
    if not best:
        sys.exit("no sample taken")
    total = sum(best.values())
    print("largest sample %.1f MB (peak_rss_mb %s)" % (total / 1024.0, figures.get("peak_rss_mb")))
    for name, kb in best.most_common(top):
        print("%8.1f MB  %s" % (kb / 1024.0, name))


if __name__ == "__main__":
    main()

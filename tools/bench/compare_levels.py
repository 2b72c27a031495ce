#!/usr/bin/env python3
"""Runs bench_levels of two builds side by side, interleaved so both see the same machine.

    tools/bench/compare_levels.py BEFORE_BUILD AFTER_BUILD [--runs 3] [--levels 1,2,3,4,5]

Each run of each level starts a fresh process of each build under its own Xvfb (as
bench_levels is run by hand), one after the other. Prints, per level and figure, the median
and the min-max of the runs for both builds, as a Markdown table.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

FIGURES = ["fps", "frame_ms_p99", "first_frame_ms", "startup_ms", "peak_rss_mb"]


def run(build, level):
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", build + "/bench_levels", str(level)]
    # A fresh data folder for each run (a first start, as bench_levels makes its own), removed
    # afterwards whichever build ran: older builds leave theirs behind.
    data = tempfile.mkdtemp(prefix="twinroll-compare-")
    try:
        env = dict(os.environ, TWINROLL_DATA_DIR=data)
        out = subprocess.run(cmd, capture_output=True, text=True, env=env).stdout.strip().splitlines()
    finally:
        shutil.rmtree(data, ignore_errors=True)
    for line in reversed(out):
        if line.startswith("{"):
            return json.loads(line)
    sys.exit("bench_levels %s %d printed no figures" % (build, level))


def summary(values):
    return "%.1f (%.1f-%.1f)" % (statistics.median(values), min(values), max(values))


def main():
    args = sys.argv[1:]
    runs, levels = 3, [1, 2, 3, 4, 5]
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    if "--levels" in args:
        i = args.index("--levels")
        levels = [int(x) for x in args[i + 1].split(",")]
        del args[i:i + 2]
    if len(args) != 2:
        sys.exit(__doc__)
    before, after = args
    got = {(b, l): [] for b in (before, after) for l in levels}
    for _ in range(runs):
        for level in levels:
            for build in (before, after):
                got[(build, level)].append(run(build, level))
    print("| level | figure | before | after |")
    print("|---|---|---|---|")
    for level in levels:
        for f in FIGURES:
            b = [r[f] for r in got[(before, level)]]
            a = [r[f] for r in got[(after, level)]]
            print("| %d | %s | %s | %s |" % (level, f, summary(b), summary(a)))


if __name__ == "__main__":
    main()

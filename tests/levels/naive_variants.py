#!/usr/bin/env python3
"""Plays a level with 24 variants of the naive input script and says which complete it.

    naive_variants.py SIM LEVEL... [--jobs N]

Every variant holds right from 0.5 s + shift and swaps the balls every 6 s; it jumps every
0.9, 1.3 or 2.0 s (a 0.15 s press) or never, and its whole schedule starts shifted by 0,
0.44, 0.88, 1.32, 1.76 or 2.2 s: 6 shifts x 4 jump rhythms. A level that knows its idea is
completed by none of them. Each level is played as its replay is (build index N + 1, from a
saved record with CurrentLevel N). Exit status 1 when a variant completes a level or a run
fails.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SHIFTS = [0.0, 0.44, 0.88, 1.32, 1.76, 2.2]
JUMPS = [0.9, 1.3, 2.0, None]
LENGTH = 60.0


def script(shift, jump):
    events = [{"t": round(0.5 + shift, 3), "key": "right", "down": True}]
    if jump:
        t = 1.0 + shift
        while t < 57.0:
            events.append({"t": round(t, 3), "key": "up", "down": True})
            events.append({"t": round(t + 0.15, 3), "key": "up", "down": False})
            t += jump
    t = 6.05 + shift
    while t < 57.0:
        events.append({"t": round(t, 3), "tap": "SwapButton"})
        t += 6.0
    events.sort(key=lambda e: e["t"])
    events.append({"t": LENGTH, "end": True})
    return events


def play(sim, level, shift, jump, root):
    name = "l%d_s%.2f_j%s" % (level, shift, jump or "none")
    folder = os.path.join(root, name)
    os.makedirs(os.path.join(folder, "data"))
    path = os.path.join(folder, "script.json")
    with open(path, "w") as f:
        json.dump(script(shift, jump), f)
    report = os.path.join(folder, "report.json")
    env = dict(os.environ, TWINROLL_DATA_DIR=os.path.join(folder, "data"),
               TWINROLL_DEVICE_ID="replay-device", TWINROLL_LOG="off")
    run = subprocess.run([sim, "--scene", str(level + 1), "--save", "CurrentLevel=%d" % level,
                          "--script", path, "--seconds", str(LENGTH + 2), "--report", report],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if run.returncode != 0 or not os.path.exists(report):
        return name, "simulator failed"
    data = json.load(open(report))
    events = [a.get("name") for a in data.get("analytics", [])]
    if "Lv_Start%d" % level not in events:
        return name, "did not start"
    if "Lv_Com%d" % level in events:
        return name, "COMPLETED"
    revive = min([p["t"] for p in data.get("pages", []) if p["page"] == "RewinPage"], default=None)
    return name, "revive page at %.2f s" % revive if revive is not None else "not completed"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sim")
    ap.add_argument("levels", type=int, nargs="+")
    ap.add_argument("--jobs", type=int, default=6)
    args = ap.parse_args()
    status = 0
    with tempfile.TemporaryDirectory(prefix="twinroll-variants-") as root, \
            ThreadPoolExecutor(args.jobs) as pool:
        runs = [(level, s, j) for level in args.levels for s in SHIFTS for j in JUMPS]
        results = list(pool.map(lambda r: play(args.sim, *r, root), runs))
    for level in args.levels:
        mine = [(n, r) for n, r in results if n.startswith("l%d_" % level)]
        done = [n for n, r in mine if r == "COMPLETED"]
        bad = [(n, r) for n, r in mine if r in ("simulator failed", "did not start")]
        for n, r in mine:
            print("%-22s %s" % (n, r))
        print("level %d: %d of %d variants complete it" % (level, len(done), len(mine)))
        if done or bad:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())

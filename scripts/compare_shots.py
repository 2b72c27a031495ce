#!/usr/bin/env python3
"""Compares two folders of PNG frames of the same name (before/after a renderer change).

    scripts/compare_shots.py BEFORE_DIR AFTER_DIR [--diff OUT_DIR]

Prints, for each frame, how many pixels differ at all and how many differ by more than 8 of
255 in some channel (ImageMagick's compare -fuzz), and a total line. With --diff it writes an
image of the differences beside each pair that is not identical.
"""
import os
import subprocess
import sys


def count(a, b, fuzz, out="null:"):
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, a, b, out],
                       capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        sys.exit("compare failed on %s: %s" % (a, r.stderr.strip()))


def main():
    args = sys.argv[1:]
    diff = None
    if "--diff" in args:
        i = args.index("--diff")
        diff = args[i + 1]
        del args[i:i + 2]
        os.makedirs(diff, exist_ok=True)
    if len(args) != 2:
        sys.exit(__doc__)
    before, after = args
    names = sorted(n for n in os.listdir(before) if n.endswith(".png"))
    same = 0
    for n in names:
        a, b = os.path.join(before, n), os.path.join(after, n)
        if not os.path.exists(b):
            print("%-24s missing in %s" % (n, after))
            continue
        exact = count(a, b, "0")
        coarse = count(a, b, "3.2%")
        if exact == 0:
            same += 1
        elif diff:
            count(a, b, "0", os.path.join(diff, n))
        print("%-24s %8d pixels differ, %8d by more than 8/255" % (n, exact, coarse))
    print("%d of %d frames identical" % (same, len(names)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes deuteranopia and tritanopia versions of a picture (Machado, Oliveira and Fernandes
2009 simulation matrices at full severity, through ImageMagick's -color-matrix), so a
screenshot can be checked for cues that only colour carries.

    python3 tools/preview/colourblind.py IN.png        # writes IN-deuteranopia.png, IN-tritanopia.png
"""
import subprocess
import sys

MATRICES = {
    "deuteranopia": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def main(args):
    if len(args) != 1 or not args[0].endswith(".png"):
        print(__doc__.strip())
        return 2
    src = args[0]
    for name, m in MATRICES.items():
        out = src[:-4] + "-" + name + ".png"
        matrix = " ".join("%g" % v for row in m for v in row)
        subprocess.run(["convert", src, "-color-matrix", matrix, out], check=True)
        print(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

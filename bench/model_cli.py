#!/usr/bin/env python3
"""rhombic-calc model against nec2c alone on the same deck, and the band view side by side
against one frequency alone: wall times, the median of several runs.

Usage: model_cli.py RHOMBIC_CALC [RUNS]
The deck is the one model writes: a stand-in engine (a shell script given by --engine)
keeps a copy of it and runs nec2c on it, so nec2c alone is timed on those very bytes. A
second stand-in hands back nec2c's stored output at once: model's run on it is the
project's own part (deck, process, reading, figures, text) with no engine time in it.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SITE = ["--frequency", "14.2", "--max-width", "150", "--max-length", "400"]
BAND = "7.1,10.1,14.2,18.1,21.2,24.9,28.5"


def wall(command, runs):
    """The median wall time of `runs` runs of `command`, in seconds."""
    times = []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - start)
    return statistics.median(times), min(times), max(times)


def main():
    calc = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    nec2c = shutil.which("nec2c")
    with tempfile.TemporaryDirectory(prefix="rhombic-bench-") as work:
        keeper = os.path.join(work, "keep.sh")
        with open(keeper, "w") as f:   # nec2c -i DECK -o OUT, the deck kept
            f.write(f"#!/bin/sh\ncp \"$2\" {work}/model.nec\nexec {nec2c} \"$@\"\n")
        os.chmod(keeper, 0o755)
        subprocess.run([calc, "model"] + SITE + ["--engine", keeper], check=True,
                       stdout=subprocess.DEVNULL)
        deck = os.path.join(work, "model.nec")
        out = os.path.join(work, "model.out")
        model = wall([calc, "model"] + SITE, runs)
        alone = wall([nec2c, "-i", deck, "-o", out], runs)
        print(f"model, 14.2 MHz:          median {model[0]:.3f} s ({model[1]:.3f} to {model[2]:.3f})")
        print(f"nec2c alone, same deck:   median {alone[0]:.3f} s ({alone[1]:.3f} to {alone[2]:.3f})")
        print(f"the project's part:       {model[0] - alone[0]:.3f} s, "
              f"{100 * (model[0] - alone[0]) / model[0]:.1f} % of the total")
        print(f"output of nec2c:          {os.path.getsize(out)} bytes")
        canned = os.path.join(work, "canned.sh")
        with open(canned, "w") as f:   # the stored output, at once: the project's part alone
            f.write(f"#!/bin/sh\ncp {out} \"$4\"\n")
        os.chmod(canned, 0o755)
        own = wall([calc, "model"] + SITE + ["--engine", canned], 4 * runs)
        print(f"model on a canned engine: median {own[0]:.3f} s ({own[1]:.3f} to {own[2]:.3f}), "
              f"{100 * own[0] / (own[0] + alone[0]):.1f} % of model with nec2c")
        band = wall([calc, "model"] + SITE + ["--frequencies", BAND, "--jobs", "7"], runs)
        serial = wall([calc, "model"] + SITE + ["--frequencies", BAND, "--jobs", "1"], runs)
        for mhz in BAND.split(","):
            one = wall([calc, "model"] + SITE + ["--frequencies", mhz], runs)
            print(f"  {mhz:>5} MHz alone:        median {one[0]:.3f} s")
        print(f"band of 7, --jobs 7:      median {band[0]:.3f} s ({band[1]:.3f} to {band[2]:.3f})")
        print(f"band of 7, --jobs 1:      median {serial[0]:.3f} s ({serial[1]:.3f} to {serial[2]:.3f})")


if __name__ == "__main__":
    main()

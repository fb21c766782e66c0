#!/usr/bin/env python3
"""rhombic-calc optimize against the number of nec2c processes at once.

Usage: optimize_bench.py RHOMBIC_CALC [--quick | --path] [JOBS...]

Runs the first site (14.2 MHz, 150 m x 400 m, 20 m over average ground, terminated, the axis
at 10 degrees) once for each JOBS (default: 1, 4 and the processors this process may use)
and prints the evaluations, the batches, the wall time and the speed-up over the first, and
whether every output was the same. --quick: the 7.1 MHz site of 100 m x 300 m, whose runs
take a tenth of the time, with 1 and 4 jobs (the short pass CTest runs). --path: the path's
goal from JO31 to PM95 on 20, 15 and 10 m, 150 m x 400 m at 15, 20, 25 and 30 m, with 1 job
and all (half an hour with one). Prints the load average before and after each run.
Reports figures; fails only when a run fails or the outputs differ.
"""
import json
import os
import subprocess
import sys
import time


def main():
    tool = sys.argv[1]
    quick = "--quick" in sys.argv[2:]
    path = "--path" in sys.argv[2:]
    jobs = [word for word in sys.argv[2:] if word not in ("--quick", "--path")]
    everything = str(len(os.sched_getaffinity(0)))
    if not jobs:
        jobs = ["1", "4"] if quick else ["1", everything] if path else ["1", "4", everything]
    site = (["--frequency", "7.1", "--max-width", "100", "--max-length", "300"] if quick else
            ["--from", "JO31", "--to", "PM95", "--frequency", "20m,15m,10m", "--max-width",
             "150", "--max-length", "400", "--height", "15,20,25,30"] if path else
            ["--frequency", "14.2", "--max-width", "150", "--max-length", "400"])
    outputs = []
    first = None
    print(f"{'jobs':>5} {'evaluations':>12} {'batches':>8} {'wall (s)':>9} {'speed-up':>9} "
          f"{'load before, after':>19}")
    for count in jobs:
        load = os.getloadavg()[0]
        start = time.monotonic()
        run = subprocess.run([tool, "optimize", *site, "--format", "json", "--jobs", count],
                             capture_output=True, text=True)
        wall = time.monotonic() - start
        if run.returncode != 0:
            print(f"--jobs {count}: status {run.returncode}: {run.stderr}")
            return 1
        search = json.loads(run.stdout)["search"]
        first = first or wall
        print(f"{count:>5} {search['evaluations']:>12} {search['batches']:>8} {wall:>9.2f} "
              f"{first / wall:>9.2f} {load:>9.1f}, {os.getloadavg()[0]:.1f}")
        outputs.append(run.stdout)
    same = all(output == outputs[0] for output in outputs)
    print("the same output for every --jobs:", "yes" if same else "NO")
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The peak memory of a command's whole process tree: the resident sets of the command and
every process below it, summed, sampled every tenth of a second. After SECONDS (if given)
the command gets SIGINT, as from Ctrl-C. Prints the peak, the most engines seen at once, the
status and the last lines of standard error; the temporary folder must be empty after.

Usage: tree_peak.py [--stop-after SECONDS] COMMAND...
"""
import os
import signal
import subprocess
import sys
import tempfile
import time


def tree(root):
    """`root` and the processes below it (by their parents in /proc)."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as stat:
                parents[int(pid)] = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            pass
    found, frontier = {root}, [root]
    while frontier:
        parent = frontier.pop()
        for pid, up in parents.items():
            if up == parent and pid not in found:
                found.add(pid)
                frontier.append(pid)
    return found


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    arguments = sys.argv[1:]
    stop_after = None
    if arguments[:1] == ["--stop-after"]:
        stop_after, arguments = float(arguments[1]), arguments[2:]
    scratch = tempfile.mkdtemp(prefix="rhombic-tree-peak-")
    start = time.monotonic()
    process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True, env=dict(os.environ, TMPDIR=scratch))
    peak_kb, most_engines, stopped = 0, 0, False
    while process.poll() is None:
        pids = tree(process.pid)
        peak_kb = max(peak_kb, sum(resident_kb(pid) for pid in pids))
        most_engines = max(most_engines, len(pids) - 1)
        if stop_after is not None and not stopped and time.monotonic() - start > stop_after:
            process.send_signal(signal.SIGINT)
            stopped = True
        time.sleep(0.1)
    err = process.stderr.read()
    left = os.listdir(scratch)
    os.rmdir(scratch) if not left else None
    print(f"peak of the process tree: {peak_kb / 1024:.0f} MB; at most {most_engines} engines "
          f"at once; {time.monotonic() - start:.1f} s; status {process.returncode}; "
          f"left in TMPDIR: {left}")
    print("standard error:", err.strip().splitlines()[-3:])


if __name__ == "__main__":
    main()

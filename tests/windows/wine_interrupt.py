#!/usr/bin/env python3
"""Stops rhombic-calc.exe under wine, in tmux, while its engine runs, and checks what is left.

Usage: wine_interrupt.py RHOMBIC_CALC_EXE STAND_IN_ENGINE_EXE

Each case starts rhombic-calc.exe in an 80x25 tmux pane with the stand-in engine
(tests/windows/stand_in_engine.cpp) as --engine, told to hang. Once every engine the case
expects is running (each says so in the log of its scratch folder), the case stops the run
as a user would, with Ctrl-C in the console (wine shows no window to close, and tmux sends
no Ctrl-Break: doc/windows-checklist.md has those). Then the program must have
ended with the status of the case, said what the case expects on standard error, and left
no scratch folder in wine's temporary folder and no engine running. Prints one line a case
and exits 1 if any went wrong. WINEPREFIX names the prefix, which must exist, with a
wineserver of its own running.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
DEADLINE_S = 60          # generous: wine under load can take seconds to start
POLL_S = 0.05
SITE = ["--frequency", "14.2", "--max-width", "150", "--max-length", "400"]
# ExitProcess(STATUS_CONTROL_C_EXIT), as wine gives it to the shell: its low byte
CONTROL_EXIT = 0xC000013A & 0xFF

# name, the command's words, engines running before Ctrl-C, the exit status, a text standard
# error must hold
CASES = [
    ("model, Ctrl-C while the engine hangs", ["model"] + SITE, 1, CONTROL_EXIT, ""),
    ("model over three frequencies, Ctrl-C while three engines hang",
     ["model"] + SITE + ["--frequencies", "14.0,14.2,14.35", "--jobs", "3"], 3, CONTROL_EXIT, ""),
    ("optimize, Ctrl-C: the search stops and ends with what it has",
     ["optimize"] + SITE + ["--jobs", "2"], 2, 130, "stopped"),
]


def temporary_folder():
    user = os.environ.get("USER") or "root"
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", user, "Temp")


def scratch_folders():
    """The runner's folders: rhombic- and 16 hexadecimal digits."""
    folder = temporary_folder()
    return [os.path.join(folder, name) for name in os.listdir(folder)
            if re.fullmatch(r"rhombic-[0-9a-f]{16}", name)]


def hanging_engines():
    """The scratch folders whose engine has said it hangs."""
    count = 0
    for folder in scratch_folders():
        try:
            with open(os.path.join(folder, "engine.log")) as log:
                count += "hanging" in log.read()
        except OSError:
            pass
    return count


def engines_running(stand_in):
    """The stand-in's processes, as the runner starts them (wine shows their Windows path)."""
    pattern = re.escape(os.path.basename(stand_in)) + " -i model.nec"
    result = subprocess.run(["pgrep", "-f", pattern], capture_output=True, text=True)
    return result.stdout.split()


def wait_until(test):
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(POLL_S)
    return test()


def run_case(case, calc, stand_in, socket, folder):
    name, words, engines, status, said = case
    err_path = os.path.join(folder, "err")
    # wine in place of the shell (which Ctrl-C would end too), its pane kept when it ends
    command = " ".join("'%s'" % word for word in [WINE, calc] + words + ["--engine", stand_in])
    command = "RHOMBIC_STAND_IN=hang exec %s 2> %s" % (command, err_path)
    tmux = ["tmux", "-L", socket, "-f", "/dev/null"]
    subprocess.run(tmux + ["start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
                           "new-session", "-d", "-x", "80", "-y", "25", "-s", "case", "sh", "-c",
                           command], check=True)
    problems = []
    if not wait_until(lambda: hanging_engines() >= engines):
        problems.append("%d of %d engines started" % (hanging_engines(), engines))
    subprocess.run(tmux + ["send-keys", "-t", "case", "C-c"], check=True)

    def end():
        """The exit status once the program has ended, else None."""
        shown = subprocess.run(tmux + ["display-message", "-p", "-t", "case",
                                       "#{pane_dead} #{pane_dead_status}"],
                               capture_output=True, text=True).stdout.split()
        return int(shown[1]) if len(shown) == 2 and shown[0] == "1" else None

    if not wait_until(lambda: end() is not None):
        problems.append("no end")
    elif end() != status:
        problems.append("status %d, not %d" % (end(), status))
    with open(err_path) as file:
        err = file.read()
    if said not in err:
        problems.append("standard error %r does not say %r" % (err, said))
    if not wait_until(lambda: not scratch_folders() and not engines_running(stand_in)):
        problems.append("left behind: folders %s, engines %s" %
                        (scratch_folders(), engines_running(stand_in)))
    subprocess.run(tmux + ["kill-server"], capture_output=True)
    print("%s: %s" % (name, "; ".join(problems) if problems else "ended, nothing left"))
    return not problems


def main():
    calc, stand_in = (os.path.abspath(path) for path in sys.argv[1:3])
    # folders an earlier run of the check left when it was itself killed: the cases count
    # the engines that hang by their folders
    for stale in scratch_folders():
        shutil.rmtree(stale, ignore_errors=True)
    socket = "rhombic-wine-stop-%d" % os.getpid()
    with tempfile.TemporaryDirectory() as folder:
        try:
            good = [run_case(case, calc, stand_in, socket, folder) for case in CASES]
        finally:
            subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
    sys.exit(0 if all(good) else 1)


if __name__ == "__main__":
    main()

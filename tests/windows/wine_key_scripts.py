#!/usr/bin/env python3
"""Types key scripts into rhombic.exe under wine, in tmux, and prints each final screen.

Usage: wine_key_scripts.py RHOMBIC_EXE KEY_SCRIPTS_JSON NATIVE_TOOL WINE_JSONL

Each key script of KEY_SCRIPTS_JSON (tests/web/key_scripts.json) runs in an 80x25 tmux pane;
its final screen goes into WINE_JSONL as one JSON line in the form of
tests/web/script_screens.cpp, with "waited": whether the ended program waited for a key. NATIVE_TOOL (the native rhombic_script_screens) gives the
native screens of each script and of its beginnings: the harness waits for each beginning to
be on the screen before it types on, and for the final one before it reads the screen. Every
final screen must equal the native one: all cells, the cursor's visibility and, where it is
visible, its place (wine's console leaves the terminal's cursor where it last wrote while it is
hidden), and how the run ended. The program owns its console alone under wine, as when it is
double-clicked, so the console closes with it: an end on a cleared screen must close it at once,
with no key; an end on a screen with something to read (a failure report) must show it with
"Press a key to close this window" on the line below and wait for a key. Prints the
differences and exits 1 if there are any.
WINEPREFIX names the prefix, which must exist.

Wine's ways, which the harness follows:
- Esc is sent alone, with a pause after it: Esc and the next key in one read are Alt+key;
- Ctrl-C is sent only once what came before it is on the screen, and after a pause: the
  control handler gets it, and keys still queued are thrown away;
- Home and End are sent as ESC [ H and ESC [ F, the only forms wine reads;
- nothing is typed before the first screen is there;
- the pane stays, with its last screen, once the program has ended.
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import time

WINE = "/usr/lib/wine/wine64"
ROWS, COLUMNS = 25, 80
DEADLINE_S = 60          # generous: wine under load can take seconds to start
POLL_S = 0.05
PAUSE_S = 0.3            # a gap in the input, so that wine reads what follows separately
WORKERS = 4
PRESS_KEY_LINE = "Press a key to close this window"

NAMED = {"ret": ["Enter"], "bs": ["BSpace"], "tab": ["Tab"], "sp": ["Space"],
         "left": ["Left"], "right": ["Right"], "up": ["Up"], "down": ["Down"],
         "ins": ["IC"], "del": ["DC"], "home": ["-l", "\x1b[H"], "end": ["-l", "\x1b[F"],
         "lt": ["-l", "<"]}
NAMED.update({"f%d" % n: ["F%d" % n] for n in range(1, 13)})


def tokens(script):
    """The keys of a key-script step: (name or None, text)."""
    for match in re.finditer(r"<([a-z0-9-]+)>|([^<]+)", script):
        if match.group(1):
            yield match.group(1), match.group(0)
        else:
            for character in match.group(2):
                yield None, character


class Pane:
    def __init__(self, socket, name, exe, status_path):
        self.socket, self.name = socket, name
        command = "%s %s; echo $? > %s" % (WINE, exe, status_path)
        # the pane kept, without a line of tmux's own, once the program has ended
        self.tmux("start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
                  "set-option", "-g", "remain-on-exit-format", "", ";",
                  "new-session", "-d", "-x", str(COLUMNS), "-y", str(ROWS), "-s", name,
                  "sh", "-c", command)
        self.status_path = status_path

    def tmux(self, *words, capture=False):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(words),
                                check=False, capture_output=True, text=True)
        return result.stdout if capture else None

    def send(self, *words):
        self.tmux("send-keys", "-t", self.name, *words)

    def screen(self):
        """(rows, cursor, cursorVisible), or None when the pane has gone."""
        text = self.tmux("capture-pane", "-p", "-t", self.name, capture=True)
        place = self.tmux("display-message", "-p", "-t", self.name,
                          "#{cursor_y} #{cursor_x} #{cursor_flag}", capture=True).split()
        if len(place) != 3:
            return None
        rows = (text.split("\n") + [""] * ROWS)[:ROWS]
        rows = [row.ljust(COLUMNS)[:COLUMNS] for row in rows]
        return rows, [int(place[0]) + 1, int(place[1]) + 1], place[2] == "1"

    def wait_for(self, wanted):
        """Waits until the screen is `wanted` (rows, cursor, visibility); gives the last seen."""
        seen = None
        end = time.monotonic() + DEADLINE_S
        while time.monotonic() < end:
            seen = self.screen()
            if same_screen(seen, wanted) or (wanted is None and seen and
                                             any(row.strip() for row in seen[0])):
                return seen
            time.sleep(POLL_S)
        return seen

    def status(self, wait):
        end = time.monotonic() + (DEADLINE_S if wait else 0)
        while True:
            try:
                with open(self.status_path) as file:
                    text = file.read().strip()
                if text:
                    return int(text)
            except FileNotFoundError:
                pass
            if time.monotonic() >= end:
                return None
            time.sleep(POLL_S)

    def close(self):
        self.tmux("kill-session", "-t", self.name)


def native_screens(tool, lines):
    """The native build's final screens of the script lines, by line."""
    result = subprocess.run([tool], input="".join(line + "\n" for line in lines),
                            capture_output=True, text=True, check=True)
    return [json.loads(line) for line in result.stdout.splitlines()]


def as_tool_line(steps):
    parts = []
    for kind, text in steps:
        parts.append({"keys": "k", "paste": "p", "restart": "r"}[kind] + text)
    return "\t".join(parts)


def shown(screen):
    return screen["rows"], screen["cursor"], screen["cursorVisible"]


def same_screen(seen, wanted):
    """The same cells and cursor visibility, and the same cursor place where it is visible."""
    if seen is None or wanted is None:
        return False
    rows, cursor, visible = seen
    return rows == wanted[0] and visible == wanted[2] and (not visible or cursor == wanted[1])


def holds_text(screen):
    return any(row.strip() for row in screen["rows"])


def wine_end(native):
    """What wine's console must show where the native run shows `native`, and whether it waits
    for a key: a run ended on a screen with something to read gets the line below it, with the
    console's cursor, given back visible, after it; a cleared screen closes at once, and where
    its cursor was left is not asked."""
    if not (native["ended"] and holds_text(native)):
        return shown(native), False
    rows, cursor, _ = shown(native)
    row = cursor[0] + (1 if cursor[1] != 1 else 0)   # the fresh line the end starts
    rows = list(rows)
    rows[row - 1] = PRESS_KEY_LINE.ljust(COLUMNS)
    return (rows, [row, len(PRESS_KEY_LINE) + 1], True), True


def same_end(wine, native):
    wanted, waits = wine_end(native)
    return (same_screen(shown(wine), wanted) and wine["ended"] == native["ended"] and
            wine["exitStatus"] == native["exitStatus"] and
            (not native["ended"] or wine["waited"] == waits))


def step_kind(step):
    if isinstance(step, str):
        return "keys"
    return "paste" if "paste" in step else "restart"


def step_text(step):
    """The step's text in the native tool's notation ("\\n" for a line feed in a paste)."""
    if isinstance(step, str):
        return step
    return step["paste"].replace("\n", "\\n") if "paste" in step else ""


def run_case(index, case, exe, tool, socket, folder):
    steps = [(step_kind(step), step_text(step)) for step in case["steps"]]
    # the runs between restarts, each a list of (kind, text, steps so far)
    runs, current = [], []
    for position, (kind, text) in enumerate(steps):
        if kind == "restart":
            runs.append(current)
            current = []
        else:
            current.append((kind, text, position))
    runs.append(current)

    def beginning(position, extra_keys=""):
        """The native screen after steps[:position] and then `extra_keys`."""
        line = steps[:position] + ([("keys", extra_keys)] if extra_keys else [])
        return native_screens(tool, [as_tool_line(line)])[0]

    def ends_here(position, typed):
        """Whether the native run has ended after `typed` (only Enter or a letter ends one)."""
        if not typed or typed[-1:] not in (">", "n", "N"):
            return False
        return beginning(position, typed)["ended"]

    result = None
    for number, run in enumerate(runs):
        status_path = os.path.join(folder, "status-%d-%d" % (index, number))
        pane = Pane(socket, "s%d-%d" % (index, number), exe, status_path)
        try:
            pane.wait_for(None)   # the first screen
            for kind, text, position in run:
                if kind == "paste":
                    pane.send("-l", text.replace("\\n", "\n"))
                    continue
                typed = ""
                for name, token in tokens(text):
                    if ends_here(position, typed):
                        # natively the rest is typed to a program that has ended; here it
                        # would be the key the ended program waits for before its console
                        # closes
                        break
                    if name == "c-c":
                        # everything before it on the screen, and a gap, before the Ctrl-C
                        pane.wait_for(shown(beginning(position, typed)))
                        time.sleep(PAUSE_S)
                        pane.send("C-c")
                        time.sleep(PAUSE_S)
                    elif name == "esc":
                        pane.send("Escape")
                        time.sleep(PAUSE_S)
                    elif name is not None:
                        pane.send(*NAMED[name])
                    else:
                        pane.send("-l", token)
                    typed += token
            expected = beginning(run[-1][2] + 1) if run else beginning(0)
            wanted, waits = wine_end(expected)
            ended, exit_status, waited = False, -1, False
            if expected["ended"] and not waits:
                # the console closes at once: the end first, then its screen
                exit_status = pane.status(wait=True)
                seen = pane.screen()
            else:
                seen = pane.wait_for(wanted)
                exit_status = pane.status(wait=False)
            if expected["ended"] and waits and exit_status is None:
                # the program waits for a key before its console closes: send it
                waited = True
                pane.send("x")
                exit_status = pane.status(wait=True)
            if exit_status is not None:
                ended = True
            else:
                exit_status = -1
            rows, cursor, visible = seen if seen else ([" " * COLUMNS] * ROWS, [0, 0], False)
            if expected["ended"] and not waits:
                cursor, visible = expected["cursor"], expected["cursorVisible"]   # not asked
            result = {"rows": rows, "cursor": cursor, "cursorVisible": visible,
                      "ended": ended, "exitStatus": exit_status, "waited": waited,
                      "problem": ""}
        finally:
            pane.close()
    return result


def main():
    exe, scripts_path, tool, wine_path = sys.argv[1:5]
    cases = json.load(open(scripts_path))
    socket = "rhombic-wine-%d" % os.getpid()
    with tempfile.TemporaryDirectory() as folder:
        try:
            with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
                results = list(pool.map(
                    lambda item: run_case(item[0], item[1], exe, tool, socket, folder),
                    enumerate(cases)))
        finally:
            subprocess.run(["tmux", "-L", socket, "kill-server"], capture_output=True)
    with open(wine_path, "w") as out:
        for result in results:
            out.write(json.dumps(result, separators=(",", ":")) + "\n")
    natives = native_screens(tool, [as_tool_line([(step_kind(step), step_text(step))
                                                  for step in case["steps"]])
                                    for case in cases])
    different = 0
    for case, wine, native in zip(cases, results, natives):
        if same_end(wine, native):
            continue
        different += 1
        print("%s: differs from the native run" % case["name"], file=sys.stderr)
        (rows, cursor, visible), waits = wine_end(native)
        wanted = dict(native, rows=rows, cursor=cursor, cursorVisible=visible, waited=waits)
        for key in ("cursor", "cursorVisible", "ended", "exitStatus", "waited"):
            if wine[key] != wanted[key]:
                print("  %s: wine %s, native %s" % (key, wine[key], wanted[key]),
                      file=sys.stderr)
        for number, (mine, theirs) in enumerate(zip(wine["rows"], rows), 1):
            if mine != theirs:
                print("  row %d wine:   %r\n  row %d native: %r" % (number, mine.rstrip(),
                                                                    number, theirs.rstrip()),
                      file=sys.stderr)
    print("%d of %d key scripts gave the native final screen under wine" %
          (len(cases) - different, len(cases)))
    ends = [wine_end(native)[1] for native in natives if native["ended"]]
    print("of the runs that ended, %d on a cleared screen closed the console at once and %d on "
          "a failure report said \"%s\" and waited for a key" %
          (ends.count(False), ends.count(True), PRESS_KEY_LINE))
    sys.exit(1 if different else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""rhombic-calc model and pattern through the real nec2c: what the built antenna is known to
do, the checks that refuse a model NEC gets wrong, the plots, and the ways out.

Usage: model_runs.py RHOMBIC_CALC CASE [WORK_DIR]
CASE is one of the names in CASES; each is a CTest entry of its own, so that the runs go
side by side. Exit status 0 when all holds, 1 on a failure, 77 when nec2c (or, for the plot,
xmllint or Chromium) is not installed.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from tool_checks import NOT_INSTALLED, check, design_options, finish, run

SITE_14 = design_options("14.2", "150", "400")
# Maxima at 14.2 MHz that give each count a side.
SITES_AT_14_2 = {9: ("80", "1000"), 31: ("150", "400"), 55: ("1000", "1000")}
LOW_3_6 = design_options("3.6", "592", "1578")
SVG = "{http://www.w3.org/2000/svg}"


def model(calc, options, *more):
    """The model's JSON record, read; None (and a failure) when it did not give one."""
    made = run([calc, "model"] + options + list(more) + ["--format", "json"])
    if not check(made.returncode == 0, f"{options} {more}: status {made.returncode}: {made.stderr}"):
        return None
    return json.loads(made.stdout)


def between(name, value, low, high):
    check(value is not None and low <= value <= high, f"{name} {value} not in {low}..{high}")


def terminated_14(calc, _work):
    """The Must-show figures, and at 1500 W PEP on 100 W resistors (7.5 by the screen's
    rule, which refuses them) what each takes and the networks that hold."""
    record = model(calc, SITE_14, "--pep", "1500", "--resistor-watts", "100")
    if record is None:
        return
    print({k: record[k] for k in ("peak_dbi", "peak_elevation_deg", "peak_azimuth_deg",
                                  "front_to_back_db", "feed_resistance_ohm",
                                  "termination_share")})
    between("peak", record["peak_dbi"], 16.4, 17.0)
    between("peak elevation", record["peak_elevation_deg"], 10, 11.5)
    between("peak azimuth", abs(record["peak_azimuth_deg"]), 7, 9.5)
    check(record["split"] is True, "the beam is not split")
    at_10 = next(e for e in record["elevations"] if e["elevation_deg"] == 10)
    check(at_10["axis_dbi"] < 0, f"on the axis at 10 degrees {at_10['axis_dbi']} dBi")
    check(record["front_to_back_db"] >= 20, f"F/B {record['front_to_back_db']}")
    between("feed resistance", record["feed_resistance_ohm"], 650, 850)
    between("termination share", record["termination_share"], 0.36, 0.44)
    shares = sum(record[k] for k in ("sky_share", "termination_share", "wire_loss_share",
                                     "ground_loss_share"))
    check(abs(shares - 1) < 1e-3, f"the power shares add up to {shares}")
    check(record["screen_network"]["outcome"] == "too_few", "the screen's network is not refused")
    each = record["termination_share"] * 1500 / 7.5
    check(abs(record["watts_each"] - each) < 1e-3 * each
          and abs(record["rating_share_each"] - each / 100) < 1e-5,
          f"each resistor {record['watts_each']} W, not {each}")
    networks = record["networks"]
    check(len(networks) >= 1 and all(n["watts_each"] <= 100 and
                                     abs(n["total_ohm"] - 800) <= 16 for n in networks),
          f"networks {networks}")
    # CSV carries the resistors' fields too, the same values
    made = run([calc, "model"] + SITE_14 + ["--pep", "1500", "--resistor-watts", "100",
                                            "--format", "csv"])
    rows = made.stdout.splitlines()
    if check(made.returncode == 0 and len(rows) == 2, f"CSV: {made.returncode} {made.stderr}"):
        row = dict(zip(rows[0].split(","), rows[1].split(",")))
        for name in ("termination_w", "watts_each", "rating_share_each"):
            check(name in row and float(row[name]) == record[name], f"CSV {name}: {row.get(name)}")
        check(row.get("screen_network_outcome") == "too_few", "CSV: the screen's network")


def unterminated_14(calc, _work):
    record = model(calc, SITE_14, "--unterminated")
    if record is not None:
        print("F/B", record["front_to_back_db"])
        between("F/B", record["front_to_back_db"], 2, 7)
        check(record["termination_share"] == 0, "an unterminated rhombus loses power in none")


def average_gain(count):
    def case(calc, _work):
        record = model(calc, design_options("14.2", *SITES_AT_14_2[count]), "--check")
        if record is not None:
            check(record["design"]["quarter_waves"] == count, "not the count of the case")
            print(f"{count} quarter waves: average gain {record['average_gain_test_db']} dB")
            between("average gain", record["average_gain_test_db"], -0.2, 0.2)
    return case


def low_3_6(calc, _work):
    refused = run([calc, "model"] + LOW_3_6)
    check(refused.returncode == 1 and refused.stdout == "",
          f"over average ground at 20 m: status {refused.returncode}")
    check("feed resistance > 0" in refused.stderr and "more height" in refused.stderr
          and "poor ground" in refused.stderr, f"no check and remedy in: {refused.stderr}")
    print(refused.stderr.strip())
    record = model(calc, LOW_3_6, "--ground", "poor")
    check(record is not None and record["valid"] is True, "over poor ground: not valid")


def band_rows(calc, _work):
    """A band view: one row a frequency, in the order given, the same at any --jobs; a
    frequency the checks refuse has a row with its failed check and no figures, named on
    standard error; the status is 0 while any frequency has figures, 1 when none has."""
    options = SITE_14 + ["--frequencies", "21.2,14.2,80m,10m"]
    made = run([calc, "model"] + options + ["--jobs", "3", "--format", "csv"])
    alone = run([calc, "model"] + SITE_14 + ["--frequencies", "21.2", "--format", "csv"])
    check(made.returncode == 0, f"status {made.returncode}: {made.stderr}")
    check(made.stderr.startswith("rhombic-calc: model: 3.6 MHz: the model is invalid")
          and made.stderr.count("\n") == 1, f"not one line for 3.6 MHz: {made.stderr}")
    rows = made.stdout.splitlines()
    header = rows[0].split(",")
    fields = [dict(zip(header, row.split(","))) for row in rows[1:]]
    check([f["frequency_mhz"] for f in fields] == ["21.2", "14.2", "3.6", "28.5"],
          f"rows {[f['frequency_mhz'] for f in fields]}")
    check([f["valid"] for f in fields] == ["true", "true", "false", "true"]
          and fields[2]["peak_dbi"] == "", "the invalid row is not without figures")
    check(alone.stdout.splitlines()[1] == rows[1], "a row depends on the runs beside it")
    check(fields[2]["failed_check"] == "0 < efficiency <= 100 %", f"row {fields[2]}")
    one = run([calc, "model"] + options + ["--jobs", "1", "--format", "csv"])
    check(one.stdout == made.stdout, "--jobs 1 gives another output")
    text = run([calc, "model"] + SITE_14 + ["--frequencies", "80m,3.7"])
    check(text.returncode == 1, f"every band invalid, status {text.returncode}")
    check("     3.6  invalid: the check 0 < efficiency <= 100 % fails" in text.stdout.splitlines(),
          f"no row naming the check: {text.stdout}")


def pattern_plot(calc, work):
    """The azimuth plot's marked peak direction is the figures' peak azimuth; xmllint takes
    the SVG and headless Chromium draws it, the red mark where the SVG puts it."""
    if shutil.which("xmllint") is None or not os.access("/usr/bin/chromium", os.X_OK):
        print("xmllint or chromium is not installed")
        return NOT_INSTALLED
    from plan_render import render, png_pixels
    record = model(calc, SITE_14)
    for cut in ("azimuth", "elevation"):
        made = run([calc, "pattern"] + SITE_14 + ["--plot", cut])
        check(made.returncode == 0, f"{cut}: {made.stderr}")
        path = os.path.join(work, cut + ".svg")
        with open(path, "w") as f:
            f.write(made.stdout)
        lint = run(["xmllint", "--noout", path])
        check(lint.returncode == 0 and lint.stderr == "", f"{cut}: xmllint: {lint.stderr}")
        root = ElementTree.fromstring(made.stdout)
        mark = next((e for e in root.iter(SVG + "line") if e.get("id") == "peak-direction"), None)
        if not check(mark is not None, f"{cut}: no peak direction marked"):
            continue
        wanted = record["peak_azimuth_deg" if cut == "azimuth" else "peak_elevation_deg"]
        check(abs(float(mark.get("data-angle")) - wanted) < 0.01,
              f"{cut}: marked {mark.get('data-angle')}, the figures say {wanted}")
        png = os.path.join(work, cut + ".png")
        window = f"{float(root.get('width')):.0f},{float(root.get('height')):.0f}"
        status, err = render(path, png, work, window)
        if not check(status == 0 and os.path.exists(png), f"{cut}: chromium {status}: {err[-300:]}"):
            continue
        _, _, channels, rows = png_pixels(png)
        # three quarters of the way out along the mark: the mark's red, drawn by Chromium
        x1, y1, x2, y2 = (float(mark.get(a)) for a in ("x1", "y1", "x2", "y2"))
        x, y = x1 + 0.75 * (x2 - x1), y1 + 0.75 * (y2 - y1)
        red = False
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                px = rows[int(y) + dy][(int(x) + dx) * channels:(int(x) + dx) * channels + 3]
                red = red or (px[0] > 150 and px[1] < 90 and px[2] < 90)
        check(red, f"{cut}: no red mark at ({x:.0f}, {y:.0f}) in Chromium's drawing")
    csv = run([calc, "pattern"] + SITE_14)
    rows = csv.stdout.splitlines()
    check(rows[0] == "elevation_deg,azimuth_deg,gain_dbi" and len(rows) > 8000,
          f"the pattern CSV: {rows[:2]} and {len(rows)} rows")


def given_rhombus(calc, _work):
    """The design's side and angle given as a rhombus: the same wires, so the same figures."""
    design = model(calc, SITE_14)
    given = model(calc, ["--frequency", "14.2", "--side", str(design["design"]["side_m"]),
                         "--leg-angle", "54"])
    if design is None or given is None:
        return
    check(given["design"]["width_m"] == design["design"]["width_m"]
          and given["design"]["length_m"] == design["design"]["length_m"],
          f"another rhombus: {given['design']}")
    for key in ("peak_dbi", "peak_azimuth_deg", "front_to_back_db", "feed_resistance_ohm"):
        check(given[key] == design[key], f"{key}: {given[key]} against {design[key]}")


def progress_line(calc, _work):
    """With standard error a terminal, a progress line rewritten in place and cleared at the
    end; with it a pipe (band_rows), none."""
    import pty
    controller, terminal = pty.openpty()
    process = subprocess.Popen([calc, "model"] + SITE_14 + ["--frequencies", "14.2,21.2",
                                                            "--format", "csv"],
                               stdout=subprocess.PIPE, stderr=terminal)
    os.close(terminal)
    written = b""
    while True:
        try:
            chunk = os.read(controller, 4096)
        except OSError:   # the terminal's other end closed: the program has ended
            break
        if not chunk:
            break
        written += chunk
    out, _ = process.communicate(timeout=120)
    os.close(controller)
    check(process.returncode == 0 and out.count(b"\n") == 3, f"status {process.returncode}")
    check(b"\r" + b"rhombic-calc: 1 of 2 engine runs done\x1b[K" in written
          and b"\r" + b"rhombic-calc: 2 of 2 engine runs done\x1b[K" in written
          and written.endswith(b"\r\x1b[K"), f"the terminal got {written!r}")


def missing_engine(calc, _work):
    made = run([calc, "model"] + SITE_14 + ["--engine", "/nonexistent/nec2c"])
    check(made.returncode == 3 and made.stdout == "", f"status {made.returncode}")
    check("apt-get install nec2c" in made.stderr and made.stderr.count("\n") == 1,
          f"not one line saying how to install it: {made.stderr!r}")


def signalled(calc, work):
    """SIGTERM mid-run: the engines stop, the scratch folders go, the status is the signal's."""
    scratch = os.path.join(work, "tmp")
    os.makedirs(scratch)
    environment = dict(os.environ, TMPDIR=scratch)
    process = subprocess.Popen([calc, "model"] + SITE_14 + ["--frequencies", "hf"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
    deadline = time.monotonic() + 60
    while not os.listdir(scratch) and time.monotonic() < deadline and process.poll() is None:
        time.sleep(0.01)
    check(os.listdir(scratch) != [], "no scratch folder seen while it ran")
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=60)
    check(process.returncode == -signal.SIGTERM, f"status {process.returncode}")
    check(os.listdir(scratch) == [], f"left behind: {os.listdir(scratch)}")
    check(gone_soon(processes_in(scratch)), "an engine runs on")
    done = subprocess.run([calc, "model"] + SITE_14, capture_output=True, env=environment)
    check(done.returncode == 0 and os.listdir(scratch) == [], "a finished run leaves files")


FAKE_ENGINE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hosts",
                           "fake_engine.sh")


def default_signals():
    """For the child: the stop signals at their defaults, whatever the caller ignores (a
    signal ignored from the start stays ignored in rhombic-calc, as a shell's background job
    expects)."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(number, signal.SIG_DFL)
    import resource
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))   # SIGQUIT's end writes no core file


def processes_in(folder):
    """The processes whose working folder lies in `folder`: engines left behind."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{pid}/cwd").startswith(folder):
                found.append(pid)
        except OSError:
            pass
    return found


def running(pid):
    """Whether `pid` runs (a zombie waiting to be reaped does not)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def gone_soon(pids):
    """Whether every one of `pids` has ended within a few seconds."""
    deadline = time.monotonic() + 10
    while any(running(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.01)
    return not any(running(pid) for pid in pids)


def stop_signals(calc, work):
    """SIGINT, SIGTERM, SIGHUP (the terminal closes) and SIGQUIT while a stand-in engine runs
    with a child of its own: the process ends by that signal, no scratch folder is left and
    neither the engine nor its child runs on."""
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
        scratch = os.path.join(work, f"tmp-{number}")
        children = os.path.join(work, f"children-{number}")
        os.makedirs(scratch)
        environment = dict(os.environ, TMPDIR=scratch, FAKE_ENGINE_DOES="child",
                           FAKE_ENGINE_CHILD=children)
        process = subprocess.Popen([calc, "model"] + SITE_14 + ["--frequencies", "14.2,21.2",
                                                                "--engine", FAKE_ENGINE],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env=environment, preexec_fn=default_signals)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and process.poll() is None and not (
                os.path.exists(children) and len(open(children).read().split()) == 2):
            time.sleep(0.01)
        check(process.poll() is None, f"signal {number}: the run ended before the signal")
        process.send_signal(number)
        process.wait(timeout=60)
        check(process.returncode == -number, f"signal {number}: status {process.returncode}")
        check(os.listdir(scratch) == [], f"signal {number}: left behind: {os.listdir(scratch)}")
        pids = open(children).read().split() if os.path.exists(children) else []
        check(len(pids) == 2 and gone_soon(pids), f"signal {number}: the children {pids} run on")
        check(gone_soon(processes_in(scratch)), f"signal {number}: an engine runs on")


def jobs_1000(calc, work):
    """70 frequencies with --jobs 1000: every row, no abort, nothing left behind."""
    scratch = os.path.join(work, "tmp")
    os.makedirs(scratch)
    frequencies = ",".join(f"{14 + n * 0.01:.2f}" for n in range(70))
    made = subprocess.run([calc, "model"] + SITE_14 + ["--frequencies", frequencies, "--jobs",
                                                       "1000", "--format", "csv"],
                          capture_output=True, text=True, timeout=600,
                          env=dict(os.environ, TMPDIR=scratch))
    check(made.returncode == 0, f"status {made.returncode}: {made.stderr[-500:]}")
    check(made.stdout.count("\n") == 71, f"{made.stdout.count(chr(10))} lines")
    check(os.listdir(scratch) == [], f"left behind: {os.listdir(scratch)}")
    check(processes_in(scratch) == [], "an engine runs on")


def long_tmpdir(calc, work):
    """A temporary folder of 200 characters: nec2c gets names relative to its folder."""
    scratch = os.path.join(work, "t" * (200 - len(work) - 1))
    os.makedirs(scratch)
    check(len(scratch) == 200, f"{len(scratch)} characters")
    made = subprocess.run([calc, "model"] + SITE_14, capture_output=True, text=True,
                          timeout=300, env=dict(os.environ, TMPDIR=scratch))
    check(made.returncode == 0 and "Peak gain:" in made.stdout,
          f"status {made.returncode}: {made.stderr}")
    check(os.listdir(scratch) == [], f"left behind: {os.listdir(scratch)}")


def too_large(calc, _work):
    """A deck the engine cannot hold is refused before anything starts, status 2, one line
    naming its size, the limit and a remedy."""
    cases = [
        # the 8010-segment deck under a budget of 500 MB
        (["--frequency", "30", "--side", "1000", "--leg-angle", "30", "--memory-budget", "500"],
         "30 MHz: the deck is too large for the engine: 8010 segments, which take nec2c about "
         "1045 MB, over the memory budget of 500 MB (--memory-budget): model a lower frequency "
         "or a smaller antenna, or raise the budget with --memory-budget MB"),
        (["--frequency", "30", "--side", "2000", "--leg-angle", "30"],
         "over the limit of 10000 segments: model a lower frequency or a smaller antenna"),
    ]
    for options, said in cases:
        for command in ("model", "pattern"):
            made = run([calc, command] + options + ["--engine", FAKE_ENGINE])
            check(made.returncode == 2 and made.stdout == "" and made.stderr.count("\n") == 1,
                  f"{command} {options}: status {made.returncode}: {made.stderr}")
            check(said in made.stderr, f"{command} {options}: {made.stderr}")


def flood(calc, work):
    """An engine that writes without end is stopped at the output limit: status 4, one line,
    and the program's memory stays far below what it wrote."""
    import resource
    scratch = os.path.join(work, "tmp")
    os.makedirs(scratch)
    def bounded():   # should the program's own limit fail, the disk still does not fill
        resource.setrlimit(resource.RLIMIT_FSIZE, (1 << 30, 1 << 30))
    made = subprocess.run([calc, "model"] + SITE_14 + ["--engine", FAKE_ENGINE],
                          capture_output=True, text=True, timeout=120, preexec_fn=bounded,
                          env=dict(os.environ, TMPDIR=scratch, FAKE_ENGINE_DOES="flood"))
    check(made.returncode == 4 and "more than the 64 MB of output the program reads" in made.stderr,
          f"status {made.returncode}: {made.stderr}")
    peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
    check(peak_mb < 64, f"a peak of {peak_mb:.0f} MB")
    check(os.listdir(scratch) == [], f"left behind: {os.listdir(scratch)}")
def path_modes(calc, _work):
    """--from --to: each of the path's modes carries the axis gains at the ends of its range,
    the same as the model gives with those elevations asked for by --elevation; the
    elevation table itself stays the one asked for; the text names the path and each mode."""
    record = model(calc, SITE_14, "--from", "FN31", "--to", "JO01", "--layer-heights", "300")
    if record is None:
        return
    modes = record["path_modes"]
    check(record["path"]["short_path"]["distance_km"] == 5539.067 and len(modes) > 2,
          f"the path: {record['path']['short_path']}, {len(modes)} modes")
    check([row["elevation_deg"] for row in record["elevations"]] == [5, 10, 15, 20],
          f"the elevation table: {record['elevations']}")
    ends = [str(mode[end]) for mode in modes[:3]
            for end in ("low_elevation_deg", "high_elevation_deg")]
    asked = model(calc, SITE_14, "--elevation", ",".join(ends))
    if asked is None:
        return
    gains = [mode[end] for mode in modes[:3] for end in ("low_axis_dbi", "high_axis_dbi")]
    check(gains == [row["axis_dbi"] for row in asked["elevations"]],
          f"the modes' gains {gains} against {asked['elevations']}")
    text = run([calc, "model"] + SITE_14 + ["--from", "FN31", "--to", "JO01"])
    check(text.returncode == 0 and "The short path, 5539.1 km at bearing 51.7 deg" in text.stdout
          and "\n  2F2   3.8 to 9.4 deg" in text.stdout, f"the text: {text.stdout[-900:]}")
    print(f"{modes[0]['mode']}: {gains[0]} dBi; {modes[1]['mode']}: {gains[2]} to {gains[3]} dBi")
def convergence(calc, _work):
    """--convergence: each figure at lambda/20, /30 and /40 with its spread and the digits it
    supports; the gain barely moves, the feed impedance by tens of ohms, shown to the ten."""
    record = model(calc, ["--frequency", "14.2", "--side", "206.63", "--leg-angle", "29.12"],
                   "--convergence")
    if record is None:
        return
    spreads = {entry["figure"]: entry for entry in record["convergence"]}
    check(len(spreads) == 18, f"the figures: {sorted(spreads)}")
    check(spreads["peak_dbi"]["at_20"] == record["peak_dbi"], f"not the model's own: {spreads['peak_dbi']}")
    between("peak spread", spreads["peak_dbi"]["spread"], 0, 0.1)
    between("reactance spread", spreads["feed_reactance_ohm"]["spread"], 10, 200)
    check(spreads["feed_reactance_ohm"]["supported"].endswith("0"), f"{spreads['feed_reactance_ohm']}")
    # the spread beside each figure, and the text to the digits of the run's own spreads
    check(record["feed_reactance_ohm_spread"] == spreads["feed_reactance_ohm"]["spread"] and
          "split_spread" not in record, "the spreads beside the figures")
    text = run([calc, "model", "--frequency", "14.2", "--side", "206.63", "--leg-angle", "29.12",
                "--convergence"])
    feed = next((line for line in text.stdout.splitlines() if line.startswith("Feed impedance:")), "")
    check(feed == f"Feed impedance:     {spreads['feed_resistance_ohm']['supported']} - "
                  f"j{spreads['feed_reactance_ohm']['supported'].lstrip('-')} ohm", f"the text: {feed}")


def on_site(calc, _work):
    """On the real site (150 x 400 m at bearing 45, a 10 m margin, aimed by --from --to):
    model, pattern and nec take design's design there; model's record has design's placement
    and the path's modes; the deck is design's rhombus, the pattern its run."""
    site = SITE_14 + ["--site-bearing", "45", "--from", "51.45,-0.97", "--to", "47,30",
                      "--margin", "10"]
    designed = run([calc, "design"] + site + ["--format", "json"])
    if not check(designed.returncode == 0, f"design: {designed.stderr}"):
        return
    design = json.loads(designed.stdout)
    record = model(calc, site)
    if record is None:
        return
    check(record["design"]["quarter_waves"] == design["quarter_waves"] == 19,
          f"model's design {record['design']['quarter_waves']}, design's {design['quarter_waves']}")
    check(record["placement"] == design["placement"], f"the placement: {record['placement']}")
    check(abs(record["placement"]["axis_bearing_deg"] - 90.219) < 5e-4 and record["path_modes"],
          f"the axis {record['placement']['axis_bearing_deg']}, {len(record['path_modes'])} modes")
    given = model(calc, ["--frequency", "14.2", "--side", str(design["side_m"]),
                         "--leg-angle", str(design["leg_angle_deg"])])
    if given is not None:
        check(given["peak_dbi"] == record["peak_dbi"],
              f"the figures {record['peak_dbi']} against the rhombus by itself {given['peak_dbi']}")
    deck = run([calc, "nec"] + site)
    check(deck.returncode == 0 and "19 quarter waves a side" in deck.stdout,
          f"nec: {deck.returncode} {deck.stderr} {deck.stdout[:300]}")
    pattern = run([calc, "pattern"] + site)
    check(pattern.returncode == 0 and pattern.stdout.count("\n") > 100,
          f"pattern: {pattern.returncode} {pattern.stderr}")


CASES = {
    "convergence": convergence,
    "terminated_14": terminated_14,
    "unterminated_14": unterminated_14,
    "average_gain_9": average_gain(9),
    "average_gain_31": average_gain(31),
    "average_gain_55": average_gain(55),
    "low_3_6": low_3_6,
    "band_rows": band_rows,
    "pattern_plot": pattern_plot,
    "given_rhombus": given_rhombus,
    "progress_line": progress_line,
    "missing_engine": missing_engine,
    "signalled": signalled,
    "stop_signals": stop_signals,
    "jobs_1000": jobs_1000,
    "long_tmpdir": long_tmpdir,
    "too_large": too_large,
    "flood": flood,
    "path_modes": path_modes,
    "on_site": on_site,
}


STAND_IN_CASES = ("missing_engine", "stop_signals", "too_large", "flood")


def main():
    calc, name = sys.argv[1], sys.argv[2]
    if name not in STAND_IN_CASES and shutil.which("nec2c") is None:
        print("nec2c is not installed")
        return NOT_INSTALLED
    with tempfile.TemporaryDirectory(prefix="rhombic-model-") as work:
        if CASES[name](calc, work) == NOT_INSTALLED:
            return NOT_INSTALLED
    return finish(f"{name} holds")


if __name__ == "__main__":
    sys.exit(main())

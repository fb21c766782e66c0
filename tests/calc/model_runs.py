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
    done = subprocess.run([calc, "model"] + SITE_14, capture_output=True, env=environment)
    check(done.returncode == 0 and os.listdir(scratch) == [], "a finished run leaves files")


def convergence(calc, _work):
    """--convergence: each figure at lambda/20, /30 and /40 with its spread and the digits it
    supports; the gain barely moves, the feed impedance by tens of ohms, shown to the ten."""
    record = model(calc, ["--frequency", "14.2", "--side", "206.63", "--leg-angle", "29.12"],
                   "--convergence")
    if record is None:
        return
    spreads = {entry["figure"]: entry for entry in record["convergence"]}
    check(len(spreads) == 15, f"the figures: {sorted(spreads)}")
    check(spreads["peak_dbi"]["at_20"] == record["peak_dbi"], f"not the model's own: {spreads['peak_dbi']}")
    between("peak spread", spreads["peak_dbi"]["spread"], 0, 0.1)
    between("reactance spread", spreads["feed_reactance_ohm"]["spread"], 10, 200)
    check(spreads["feed_reactance_ohm"]["supported"].endswith("0"), f"{spreads['feed_reactance_ohm']}")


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
}


def main():
    calc, name = sys.argv[1], sys.argv[2]
    if name != "missing_engine" and shutil.which("nec2c") is None:
        print("nec2c is not installed")
        return NOT_INSTALLED
    with tempfile.TemporaryDirectory(prefix="rhombic-model-") as work:
        if CASES[name](calc, work) == NOT_INSTALLED:
            return NOT_INSTALLED
    return finish(f"{name} holds")


if __name__ == "__main__":
    sys.exit(main())

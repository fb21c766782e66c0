#!/usr/bin/env python3
"""rhombic-calc optimize through the real nec2c: one case a run.

Usage: optimize_runs.py RHOMBIC_CALC CASE WORK_DIR

Cases:
  twenty-metres  14.2 MHz on 150 m x 400 m: the design fits, 19.2 dBi or more on the axis at
                 10 degrees within 150 evaluations, beside the table's split beam; the deck,
                 plan and plot it writes.
  forty-metres   7.1 MHz on 100 m x 300 m: a design that fits with 12.8 dBi or more on the
                 axis at its peak elevation, the table's refused as too wide; the same bytes
                 with --jobs 1 and --jobs 8, and on a second run.
  bands          14.2, 21.2 and 28.5 MHz on 60 m x 160 m, the worst of them: figures for each
                 band, the goal the worst band's axis gain.
  rating         7.1 MHz, the peak goal, 1500 W on 100 W resistors: the design's resistors
                 within their rating, where the best design without the rating is not; the
                 rating and the height in the search's record.
  nothing-rated  the same site through nec2c with a termination that takes 2.25 times the
                 power (tests/calc/hot_termination_engine.py): no design qualifies, and the
                 line says what would, bigger resistors or more of them.
  interrupt      Ctrl-C (SIGINT) during the search: the best so far, status 130, no scratch
                 folder and no engine left.
  turned-site    28.5 MHz on a CSV outline, 60 m x 160 m with its length at bearing 30, the
                 target (--from, --to) at bearing 65.5, a 5 m margin: every pole of the best
                 design at least 5 m inside the outline, the axis at the path's bearing, the
                 site plan and the stake-out written; the same bytes with --jobs 1 and 8.
  path           JO31 to PM95 on 14.2 MHz, 60 m x 160 m at 15 and 20 m: the goal the mean
                 axis gain over the lowest two modes' degrees, as the best's full model gives
                 it, the path and the bearing in the records; the same bytes with --jobs 1
                 and --jobs 8.
  reproduce      14.2 and 7.1 MHz on 100 m x 300 m: the model command printed for each
                 frequency gives the figures optimize reports, every one both name (skipped,
                 77, in a build without the model command); the quarter waves at each
                 frequency; the best design's average-gain test at each.
  feet           7.1 MHz on 328 ft x 984 ft at 65 ft with --feet: the lengths in and out in
                 feet, the model command in metres.
Exit status 0 when all holds, 1 on a failure, 77 when nec2c is not installed.
"""
import json
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)


def optimize(tool, arguments, env=None):
    run = subprocess.run([tool, "optimize", *arguments], capture_output=True, text=True,
                         env=env, timeout=600)
    return run


def json_run(tool, arguments):
    run = optimize(tool, [*arguments, "--format", "json"])
    check(run.returncode == 0, f"{arguments}: status {run.returncode}: {run.stderr}")
    return json.loads(run.stdout) if run.returncode == 0 else None


def fits(design, width, length):
    return design["width_m"] <= width and design["length_m"] <= length


def twenty_metres(tool, work):
    deck, plan, plot = (os.path.join(work, name) for name in ("best.nec", "plan.svg", "plot.svg"))
    site = ["--frequency", "14.2", "--max-width", "150", "--max-length", "400", "--jobs", "8"]
    result = json_run(tool, [*site, "--deck", deck, "--plan", plan, "--plot", plot])
    if result is None:
        return
    search, best, table = result["search"], result["best"], result["table"]
    check(search["end"] == "converged", f"the search ended {search['end']}")
    check(search["evaluations"] <= 150, f"{search['evaluations']} evaluations")
    check(fits(best, 150, 400), f"the design does not fit: {best}")
    band = best["bands"][0]
    check(band["axis_at_10_dbi"] >= 19.2, f"{band['axis_at_10_dbi']} dBi on the axis at 10")
    check(abs(band["axis_at_10_dbi"] - search["goal_dbi"]) <= 0.05,
          f"the full model's {band['axis_at_10_dbi']} against the search's {search['goal_dbi']}")
    table_band = table["bands"][0]
    check(table["quarter_waves"] == 31 and table["leg_angle_deg"] == 54, f"table: {table}")
    check(table_band["split"] is True and table_band["axis_at_10_dbi"] < 0,
          f"the table's beam: {table_band}")
    with open(deck) as file:
        text = file.read()
    check(f"side {best['side_m']} m, leg angle {best['leg_angle_deg']} degrees" in text,
          "the deck is not the best design's")
    for svg in (plan, plot):
        try:
            ElementTree.parse(svg)
        except (OSError, ElementTree.ParseError) as error:
            check(False, f"{svg}: {error}")
    text_run = optimize(tool, site)
    check("best design: side " + str(best["side_m"]) in text_run.stdout, "the text's design")
    check("table" in text_run.stdout.split("\n")[next(
        i for i, line in enumerate(text_run.stdout.split("\n")) if line.startswith("14.2 MHz"))],
        "the text has no table column")


def forty_metres(tool, work):
    site = ["--frequency", "7.1", "--max-width", "100", "--max-length", "300", "--format", "json"]
    runs = [optimize(tool, [*site, "--jobs", jobs]) for jobs in ("1", "8", "8")]
    for run in runs:
        check(run.returncode == 0, f"status {run.returncode}: {run.stderr}")
    check(runs[0].stdout == runs[1].stdout, "--jobs 1 and --jobs 8 differ")
    check(runs[1].stdout == runs[2].stdout, "two runs with --jobs 8 differ")
    if runs[0].returncode != 0:
        return
    result = json.loads(runs[0].stdout)
    best = result["best"]
    check(fits(best, 100, 300), f"the design does not fit: {best}")
    band = best["bands"][0]
    check(band["axis_at_peak_elevation_dbi"] >= 12.8,
          f"{band['axis_at_peak_elevation_dbi']} dBi on the axis at the peak elevation")
    check(result["table"].get("refused") == "too_wide", f"the table's design: {result['table']}")


def inside_by(point, corners):
    """How far `point` lies inside the convex outline `corners` (negative: outside)."""
    least = None
    for (ax, ay), (bx, by) in zip(corners, corners[1:] + corners[:1]):
        ex, ey = bx - ax, by - ay
        # the signed distance to the edge's line, positive on the outline's side (clockwise)
        distance = ((point[0] - ax) * ey - (point[1] - ay) * ex) / math.hypot(ex, ey)
        least = distance if least is None else min(least, distance)
    return least


def turned_site(tool, work):
    along = (math.sin(math.radians(30)), math.cos(math.radians(30)))
    across = (along[1], -along[0])   # to the right of the length: the corners run clockwise
    corners = [(0.0, 0.0), (160 * along[0], 160 * along[1]),
               (160 * along[0] + 60 * across[0], 160 * along[1] + 60 * across[1]),
               (60 * across[0], 60 * across[1])]
    outline = os.path.join(work, "turned.csv")
    with open(outline, "w") as file:
        file.write("x_m,y_m\n" + "".join(f"{x!r},{y!r}\n" for x, y in corners))
    ends = ["--from", "51.45,-0.97", "--to", "55,40"]
    path = subprocess.run([tool, "path", *ends, "--format", "json"], capture_output=True,
                          text=True)
    check(path.returncode == 0, f"path: {path.stderr}")
    bearing = json.loads(path.stdout)["short_path"]["bearing_deg"] if path.returncode == 0 else None
    line = ["--frequency", "28.5", "--site", outline, *ends, "--margin", "5", "--format", "json"]
    runs = []
    for jobs in ("1", "8"):
        files = [os.path.join(work, f"{jobs}_{name}") for name in ("plan.svg", "poles.csv")]
        runs.append((optimize(tool, [*line, "--jobs", jobs, "--plan", files[0],
                                     "--stakeout", files[1]]), files))
    for run, _files in runs:
        check(run.returncode == 0, f"status {run.returncode}: {run.stderr}")
    if any(run.returncode != 0 for run, _files in runs):
        return
    check(runs[0][0].stdout == runs[1][0].stdout, "--jobs 1 and --jobs 8 differ")
    for name in range(2):
        with open(runs[0][1][name], "rb") as one, open(runs[1][1][name], "rb") as eight:
            check(one.read() == eight.read(), f"{runs[0][1][name]}: --jobs 1 and 8 differ")
    placement = json.loads(runs[0][0].stdout)["placement"]
    check(bearing is not None and abs(placement["axis_bearing_deg"] - bearing) <= 5e-4,
          f"the axis at {placement['axis_bearing_deg']}, the path's bearing {bearing}")
    for pole in placement["poles"].values():
        room = inside_by((pole["x_m"], pole["y_m"]), corners)
        check(room >= 5 - 1e-3, f"a pole {room} m inside the outline: {pole}")
    with open(runs[0][1][1]) as file:
        check(len(file.read().splitlines()) == 5, "the stake-out's four poles")
    ElementTree.parse(runs[0][1][0])


def bands(tool, work):
    frequencies = [14.2, 21.2, 28.5]
    result = json_run(tool, ["--frequency", "14.2,21.2,28.5", "--max-width", "60",
                             "--max-length", "160", "--over", "worst"])
    if result is None:
        return
    best = result["best"]
    check([band["frequency_mhz"] for band in best["bands"]] == frequencies, "the bands")
    check(fits(best, 60, 160), f"the design does not fit: {best}")
    axis = [band["axis_at_10_dbi"] for band in best["bands"]]
    check(abs(min(axis) - result["search"]["goal_dbi"]) <= 0.05,
          f"the goal {result['search']['goal_dbi']} is not the worst band's {axis}")
    table = result["table"]["bands"] if "refused" not in result["table"] else []
    for band in best["bands"] + table:
        check("peak_dbi" in band and "feed_resistance_ohm" in band, f"no figures: {band}")
    check([band["quarter_waves"] for band in best["bands"]] ==
          sorted(band["quarter_waves"] for band in best["bands"]), "the quarter waves a band")


def path(tool, work):
    arguments = ["--from", "JO31", "--to", "PM95", "--frequency", "20m", "--max-width", "60",
                 "--max-length", "160", "--height", "15,20", "--format", "json"]
    runs = [optimize(tool, [*arguments, "--jobs", jobs]) for jobs in ("1", "8")]
    for run in runs:
        check(run.returncode == 0, f"status {run.returncode}: {run.stderr}")
    check(runs[0].stdout == runs[1].stdout, "--jobs 1 and --jobs 8 differ")
    if runs[0].returncode != 0:
        return
    result = json.loads(runs[0].stdout)
    search, best = result["search"], result["best"]
    check(search["goal"] == "path" and round(search["path"]["aim_bearing_deg"], 1) == 37.5,
          f"the search's path: {search}")
    modes = search["goal_modes"]
    check([mode["mode"] for mode in modes] == ["3F2", "5E"], f"the goal's modes: {modes}")
    check(best["aim_bearing_deg"] == search["path"]["aim_bearing_deg"] and best["height_m"] in (15, 20), f"best: {best}")
    band = best["bands"][0]
    check(abs(band["path_goal_dbi"] - search["goal_dbi"]) <= 0.05,
          f"the full model's {band['path_goal_dbi']} against the search's {search['goal_dbi']}")
    check("mode_3F2_dbi" in band and "mode_5E_dbi" in band, f"the modes' gains: {band}")


def rating(tool, work):
    site = ["--frequency", "7.1", "--max-width", "100", "--max-length", "300", "--goal", "peak"]
    rated = json_run(tool, [*site, "--pep", "1500", "--resistor-watts", "100"])
    free = json_run(tool, [*site, "--pep", "1500", "--resistor-watts", "1000"])
    if rated is None or free is None:
        return
    check(rated["best"]["bands"][0]["rating_share_each"] <= 1,
          f"over its rating: {rated['best']['bands'][0]['rating_share_each']}")
    unrated_share = free["best"]["bands"][0]["termination_share"]
    check(unrated_share > 0.5, f"the best design unrated takes only {unrated_share}: no test")
    check(rated["search"]["goal_dbi"] <= free["search"]["goal_dbi"], "the rating gained gain")
    check(rated["search"]["rated_resistor_w"] == 100 and rated["search"]["rated_pep_w"] == 1500
          and rated["search"]["heights"] == [{"height_m": 20}], f"the search: {rated['search']}")
    text = optimize(tool, [*site, "--pep", "1500", "--resistor-watts", "100"])
    goal = text.stdout.split("\n")[1]
    check(goal.endswith(f", at a height of 20 m, each of the {rated['search']['rated_resistors']:g} "
                        "resistors of 100 W within its rating at 1500 W PEP"), f"the goal: {goal}")


def nothing_rated(tool, work):
    engine = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hot_termination_engine.py")
    run = optimize(tool, ["--frequency", "7.1", "--max-width", "100", "--max-length", "300",
                          "--pep", "1500", "--resistor-watts", "100", "--engine", engine])
    check(run.returncode == 1 and run.stdout == "", f"status {run.returncode}: {run.stdout}")
    check(re.search(r"no design keeps its 8 resistors of 100 W within their rating .* needs "
                    r"resistors of at least [0-9.]+ W each, or [0-9]+ resistors of 100 W "
                    r"\([0-9]+ strings? of [0-9]+ x [0-9.]+ ohm\)", run.stderr),
          f"what would qualify: {run.stderr}")


def engines_using(folder):
    """The processes whose command line names `folder`."""
    found = []
    for pid in os.listdir("/proc"):
        if pid.isdigit():
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as file:
                    if folder.encode() in file.read():
                        found.append(pid)
            except OSError:
                pass
    return found


def interrupt(tool, work):
    scratch = tempfile.mkdtemp(prefix="rhombic-optimize-interrupt-")
    env = dict(os.environ, TMPDIR=scratch)
    process = subprocess.Popen([tool, "optimize", "--frequency", "14.2", "--max-width", "150",
                                "--max-length", "400", "--jobs", "4"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
    # past the first batch (32 candidates): more scratch folders than that seen
    seen = set()
    deadline = time.monotonic() + 300
    while len(seen) <= 36 and time.monotonic() < deadline and process.poll() is None:
        seen.update(os.listdir(scratch))
        time.sleep(0.02)
    check(process.poll() is None, "the search ended before it was interrupted")
    process.send_signal(signal.SIGINT)
    out, err = process.communicate(timeout=120)
    check(process.returncode == 130, f"status {process.returncode}: {err}")
    check("search: stopped after" in out, f"no best so far: {out[:300]}")
    check("best design: side" in out and "peak gain" in out, "the best design's figures")
    check("stopped" in err, f"standard error: {err}")
    check(os.listdir(scratch) == [], f"left behind: {os.listdir(scratch)}")
    check(engines_using(scratch) == [], "an engine still runs")
    shutil.rmtree(scratch, ignore_errors=True)


def flat(record, into=None):
    """The named values of a JSON object and the objects in it, one level deep."""
    into = {} if into is None else into
    for name, value in record.items():
        if isinstance(value, dict):
            flat(value, into)
        elif isinstance(value, list) and value and isinstance(value[0], dict) and name == "rows":
            flat(value[0], into)
        else:
            into.setdefault(name, value)
    return into


def reproduce(tool, work):
    # the lowest frequency last: the counts and the records name each frequency's own
    site = ["--frequency", "14.2,7.1", "--max-width", "100", "--max-length", "300"]
    text = optimize(tool, site)
    check(text.returncode == 0, f"status {text.returncode}: {text.stderr}")
    probe = subprocess.run([tool, "model", "--help"], capture_output=True, text=True)
    if probe.returncode != 0:
        print("no model command in this build")
        return 77
    result = json_run(tool, site)
    lines = text.stdout.split("\n")
    # the quarter waves a side at each frequency, the table's odd count at the lowest
    counts = [re.match(r"  ([0-9.]+) quarter waves a side at ([0-9.]+) MHz$", line)
              for line in lines]
    counts = [(float(found[1]), found[2]) for found in counts if found]
    check([mhz for _count, mhz in counts] == ["14.2", "7.1"] and
          abs(counts[0][0] - 2 * counts[1][0]) < 1e-3, f"the best's counts: {counts}")
    check(result["table"].get("refused") == "too_wide", "the table's design fits: no counts")
    check(result["best"]["quarter_waves_at_mhz"] == 7.1 and
          result["best"]["quarter_waves"] == result["best"]["bands"][1]["quarter_waves"],
          f"the best's count at the lowest frequency: {result['best']}")
    # the average-gain test of the best design at each frequency, as model --check's
    for band in result["best"]["bands"]:
        check(band["average_gain_test_passed"] is True and abs(band["average_gain_test_db"]) <= 0.2,
              f"{band['frequency_mhz']} MHz: the test {band.get('average_gain_test_db')}")
    check(all(band.get("average_gain_test_db") is None for band in result["table"]["bands"]),
          "the table's design has no test")
    check(text.stdout.count("    within 0.2 dB ") == 2, "the text's test lines")
    commands = lines[lines.index("the same rhombus by itself:") + 1:]
    commands = [line.split()[1:] for line in commands if line.strip()]
    check(len(commands) == 2, f"the model commands: {commands}")
    for command, band in zip(commands, result["best"]["bands"]):
        run = subprocess.run([tool, *command, "--format", "json"], capture_output=True,
                             text=True, timeout=300)
        check(run.returncode == 0, f"{command}: status {run.returncode}: {run.stderr}")
        if run.returncode != 0:
            continue
        model = flat(json.loads(run.stdout))
        # every figure both name: the one table names them alike
        shared = [name for name in band if name in model and name != "quarter_waves"]
        check(len(shared) >= 19, f"{command[2]} MHz: only {shared} in common")
        for name in shared:
            check(model[name] == band[name],
                  f"{command[2]} MHz {name}: model {model[name]}, optimize {band[name]}")
    return None


def feet(tool, work):
    """--feet: the site, the height and every length shown in feet, the search in metres."""
    site = ["--frequency", "7.1", "--max-width", "328", "--max-length", "984", "--height", "65",
            "--feet"]
    result = json_run(tool, site)
    text = optimize(tool, site)
    if result is None:
        return
    best = result["best"]
    check("side_m" not in best and best["width_ft"] <= 328 and best["length_ft"] <= 984 and
          abs(best["height_ft"] - 65) < 1e-3, f"the best in feet: {best}")
    check(abs(result["search"]["heights"][0]["height_ft"] - 65) < 1e-3, "the heights in feet")
    lines = text.stdout.split("\n")
    check(text.returncode == 0 and re.search(r" ft wide and [0-9.]+ ft long$", lines[0]) and
          lines[1].endswith(" ft") and f"side {best['side_ft']} ft," in text.stdout,
          f"the text in feet: {text.stdout[:400]}")
    command = lines[lines.index("the same rhombus by itself:") + 1].split()
    side_m = float(command[command.index("--side") + 1])
    check(abs(side_m / 0.3048 - best["side_ft"]) < 0.01, f"the model command's side {side_m} m")


CASES = {"twenty-metres": twenty_metres, "forty-metres": forty_metres, "bands": bands,
         "rating": rating, "interrupt": interrupt, "reproduce": reproduce,
         "nothing-rated": nothing_rated, "turned-site": turned_site, "path": path, "feet": feet}


def main():
    tool, case, work = sys.argv[1], sys.argv[2], sys.argv[3]
    if shutil.which("nec2c") is None:
        print("nec2c is not installed")
        return 77
    os.makedirs(work, exist_ok=True)
    if CASES[case](tool, work) == 77 and not FAILURES:
        return 77
    for failure in FAILURES:
        print("FAIL:", failure)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())

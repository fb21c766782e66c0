#!/usr/bin/env python3
"""rhombic-calc path beside GeographicLib's own GeodSolve (Debian's geographiclib-tools): for
each pair the distance and the bearings printed are GeodSolve's, rounded to the same digits;
the long path found reaches the far end by GeodSolve's direct problem; the near-antipodal
pairs carry the note on the unstable bearing. Then the refused positions and options.

Usage: path_runs.py RHOMBIC_CALC
Exit status 0 when all holds, 1 on a failure, 77 when GeodSolve is not installed.
"""
import json
import shutil
import subprocess
import sys
from decimal import ROUND_HALF_EVEN, Decimal

from tool_checks import NOT_INSTALLED, check, finish, run

# (from, to, the same places in degrees for GeodSolve, nearly antipodal)
PAIRS = [
    ("JO31", "PM95", "51.5 7 35.5 139", False),
    ("FN31", "JO01", "41.5 -73 51.5 1", False),
    ("JO31", "JN45", "51.5 7 45.5 9", False),         # under 1,000 km
    ("JO31", "AD48", "51.5 7 -51.5 -171", True),      # 2 degrees of longitude off the antipode
    ("JO31", "AD38", "51.5 7 -51.5 -173", True),      # the antipode itself
]

BAD_POSITIONS = ["", "JO3", "JS31", "JO31le12ab34", "51.5", "91,0", "0,181", "51 60 N 0 E",
                 "51 30 E 7 N", "51.5;7"]


def tenth(text):
    """A decimal text rounded to a tenth, ties to even: "37.48139" -> "37.5"."""
    return str(Decimal(text).quantize(Decimal("0.1"), rounding=ROUND_HALF_EVEN))


def bearing(text):
    """GeodSolve's azimuth (-180 to 180) as a bearing of 0 to 360, to a tenth."""
    value = Decimal(text)
    if value < 0:
        value += 360
    shown = tenth(str(value))
    return "0.0" if shown in ("360.0", "-0.0") else shown


def reverse(text):
    """The bearing opposite GeodSolve's azimuth, to a tenth."""
    return bearing(str(Decimal(text) + 180 if Decimal(text) <= 0 else Decimal(text) - 180))


def geodsolve_line(arguments, line):
    """GeodSolve's answer for one input line, its fields."""
    made = subprocess.run(["GeodSolve", "-p", "0"] + arguments, input=line + "\n",
                          capture_output=True, text=True, timeout=60)
    assert made.returncode == 0, made.stderr
    return made.stdout.split()


def check_pair(calc, start, end, degrees, antipodal):
    name = f"{start} -> {end}"
    text = run([calc, "path", "--from", start, "--to", end])
    record = run([calc, "path", "--from", start, "--to", end, "--format", "json"])
    if not check(text.returncode == 0 and record.returncode == 0,
                 f"{name}: status {text.returncode}, {record.returncode}: {text.stderr}"):
        return
    lines = text.stdout.splitlines()
    path = json.loads(record.stdout)
    azimuth, back, metres = geodsolve_line(["-i"], degrees)
    short = (f"Short path: {tenth(str(Decimal(metres) / 1000))} km, bearing {bearing(azimuth)} "
             f"deg, bearing back {reverse(back)} deg")
    check(lines[1] == short, f"{name}: {lines[1]!r}, GeodSolve gives {short!r}")
    print(f"{name}: {lines[1]}  |  GeodSolve -i: azi1 {azimuth} azi2 {back} s12 {metres} m")

    # the long path: GeodSolve's direct problem from the start along the bearing and the length
    # printed in the record reaches the far end, and arrives opposite the bearing back
    long_path = path["long_path"]
    check(path["long_path_found"], f"{name}: no long path found")
    lat1, lon1, lat2, lon2 = degrees.split()
    direct = f"{lat1} {lon1} {long_path['bearing_deg']} {long_path['distance_km'] * 1000}"
    reached_lat, reached_lon, arrival = geodsolve_line([], direct)
    miss = geodsolve_line(["-i"], f"{reached_lat} {reached_lon} {lat2} {lon2}")[2]
    check(float(miss) < 50, f"{name}: the long path ends {miss} m from the far end")
    turned = (float(arrival) + 180) % 360 - long_path["bearing_back_deg"]
    check(abs((turned + 180) % 360 - 180) < 0.01,
          f"{name}: the long path arrives at {arrival}, bearing back {long_path['bearing_back_deg']}")
    print(f"  {lines[2]}  |  GeodSolve direct ends {miss} m off")

    note = any(line.startswith("Note: the ends are nearly antipodal") for line in lines)
    check(note == antipodal and path["bearing_unstable"] == antipodal,
          f"{name}: the note on the unstable bearing {'missing' if antipodal else 'given'}")
    modes = [line.strip() for line in lines if line.startswith("    ")]
    print("  modes: " + "; ".join(modes))


def check_refusals(calc):
    for position in BAD_POSITIONS:
        made = run([calc, "path", "--from", position, "--to", "JO31"])
        lines = made.stderr.splitlines()
        check(made.returncode == 2 and len(lines) == 1 and "a position is a locator" in made.stderr
              and made.stdout == "", f"--from {position!r}: {made.returncode} {made.stderr!r}")
    for options, message in [
            (["--from", "JO31"], "--to is missing"),
            (["--from", "JO31", "--to", "JO31"], "the same place"),
            (["--from", "JO31", "--to", "PM95", "--layer-heights", "400,250"], "--layer-heights"),
            (["--from", "JO31", "--to", "PM95", "--layer-heights", "0"], "--layer-heights"),
            (["--from", "JO31", "--to", "PM95", "--min-elevation", "35"], "--min-elevation"),
            (["--from", "JO31", "--to", "PM95", "--frequency", "14.2"], "not an option of path")]:
        made = run([calc, "path"] + options)
        check(made.returncode == 2 and message in made.stderr and made.stderr.count("\n") == 1,
              f"path {options}: {made.returncode} {made.stderr!r}")


def main():
    calc = sys.argv[1]
    if shutil.which("GeodSolve") is None:
        print("GeodSolve is not installed (apt-get install geographiclib-tools)")
        return NOT_INSTALLED
    for start, end, degrees, antipodal in PAIRS:
        check_pair(calc, start, end, degrees, antipodal)
    check_refusals(calc)
    return finish("path: every pair as GeodSolve gives it, every refusal one line")


if __name__ == "__main__":
    sys.exit(main())

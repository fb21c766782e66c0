#!/usr/bin/env python3
"""The NEC-2 decks of rhombic-calc at one frequency, run through nec2c.

Usage: nec_decks.py RHOMBIC_CALC MHZ [--analyse] [--no-engine]

For 9, 31 and 55 quarter waves a side, terminated and not (the unterminated deck at a height
and with a wire of its own): the deck's form (cards, fields, columns), its GW cards read back
against the design, the height and the wire radius, the segment and corner-wire lengths, and
a run of nec2c with exit status 0 and no error; --no-engine leaves nec2c out and checks the
decks alone. With --analyse, the terminated 31-quarter-wave model 20 m over average ground
is held to what a terminated rhombic does: input resistance 700-900 ohm, 30-50 % of the
input power in the termination, front-to-back 8 dB or more, the strongest lobe within 20
degrees of the direction from the feed to the termination.
Exit status 0 when all holds, 1 on a failure, 77 when nec2c is not installed.
"""
import math
import os
import re
import shutil
import sys
import tempfile

from tool_checks import NOT_INSTALLED, check, design_options, design_record, finish, run

LIGHT_SPEED = 299.792458   # m/us: the wavelength in m is this / MHz
CARD_ORDER = ["CM", "CE", "GW", "GS", "GE", "GN", "LD", "EX", "FR", "RP", "EN"]
INTEGER_FIELDS = {"GW": 2, "GS": 2, "GE": 1, "GN": 4, "LD": 4, "EX": 4, "FR": 4, "RP": 4}
INTEGER = re.compile(r"^-?[0-9]+$")
REAL = re.compile(r"^-?([0-9]+\.[0-9]*(E[-+]?[0-9]+)?|[0-9]+E[-+]?[0-9]+)$")
# Maxima at 14.2 MHz that give each count, scaled with the wavelength.
SITES_AT_14_2 = {9: (80, 1000), 31: (150, 400), 55: (1000, 1000)}
# The ground cards of each --ground.
GROUND_CARDS = {
    "average": "GE 1\nGN 2 0 0 0 13.0 0.005\n",
    "poor": "GE 1\nGN 2 0 0 0 5.0 0.001\n",
    "good": "GE 1\nGN 2 0 0 0 20.0 0.03\n",
    "perfect": "GE 1\nGN 1\n",
    "free": "GE 0\nGN -1\n",
}

def check_form(name, deck):
    """Cards in order, blank-separated fields, integer fields written as integers."""
    lines = deck.split("\n")
    check(lines[-1] == "", f"{name}: the deck does not end in a newline")
    order = []
    for line in lines[:-1]:
        check(len(line) <= 78, f"{name}: a card longer than 78 columns: {line}")
        check("\t" not in line, f"{name}: a tab in: {line}")
        check(line == line.strip() and "  " not in line, f"{name}: stray blanks in: {line}")
        mnemonic = line[:2]
        check(mnemonic in CARD_ORDER, f"{name}: card {mnemonic} in: {line}")
        if not order or order[-1] != mnemonic:
            order.append(mnemonic)
        fields = line.split()[1:]
        if mnemonic in INTEGER_FIELDS:
            count = INTEGER_FIELDS[mnemonic]
            for field in fields[:count]:
                check(INTEGER.match(field), f"{name}: integer field {field!r} in: {line}")
            for field in fields[count:]:
                check(REAL.match(field), f"{name}: real field {field!r} in: {line}")
        if mnemonic not in ("CM", "CE"):
            check("'" not in line and "!" not in line, f"{name}: an inline comment: {line}")
    check(order == [c for c in CARD_ORDER if c in order] and order[0] == "CM"
          and order[-1] == "EN", f"{name}: cards out of order: {order}")
    check("SY" not in order, f"{name}: SY symbols")


def read_wires(deck):
    """Tag -> (segments, start, end, radius), in metres: scaled by the GS card if any."""
    scale = 1.0
    for line in deck.splitlines():
        if line.startswith("GS "):
            scale = float(line.split()[3])
    wires = {}
    for line in deck.splitlines():
        if line.startswith("GW "):
            f = line.split()
            wires[int(f[1])] = (int(f[2]), tuple(scale * float(v) for v in f[3:6]),
                                tuple(scale * float(v) for v in f[6:9]), scale * float(f[9]))
    return wires


def check_geometry(name, deck, expected, mhz, tolerance=0.01, height_m=20.0,
                   wire_diameter_mm=2.0):
    """The corners from the GW cards against the design; every wire at the height, of the
    wire's radius, in segments of lambda/20 at most."""
    wires = read_wires(deck)
    check(sorted(wires) == [1, 2, 3, 4, 5, 6], f"{name}: tags {sorted(wires)}")
    wavelength = LIGHT_SPEED / float(mhz)
    radius_m = wire_diameter_mm / 2000
    for tag, (segments, start, end, radius) in wires.items():
        check(math.dist(start, end) / segments <= wavelength / 20,
              f"{name}: tag {tag} has segments longer than lambda/20")
        # the cards hold 7 digits
        check(all(math.isclose(z, height_m, rel_tol=1e-6) for z in (start[2], end[2])),
              f"{name}: tag {tag} at z {start[2]}, {end[2]}, not the height {height_m} m")
        check(math.isclose(radius, radius_m, rel_tol=1e-6),
              f"{name}: tag {tag} of radius {radius} m, not {radius_m} m")
    check(wires[1][0] == 1 and wires[4][0] == 1, f"{name}: the corner wires are not 1 segment")
    for tag in (1, 4):   # lambda/40: shorter ones overstate the gain of the wide rhombi
        corner = math.dist(wires[tag][1], wires[tag][2])
        check(abs(corner - wavelength / 40) <= 1e-5 * wavelength,
              f"{name}: corner wire {tag} is {corner} long, not lambda/40")
    # The feed and the termination span the two acute corners; the legs meet at the others.
    feed = [(a + b) / 2 for a, b in zip(wires[1][1], wires[1][2])]
    far = [(a + b) / 2 for a, b in zip(wires[4][1], wires[4][2])]
    up, down = wires[2][2], wires[5][2]
    check(wires[3][1] == up and wires[6][1] == down, f"{name}: the legs do not meet")
    check(wires[1][2] == wires[2][1] and wires[3][2] == wires[4][1]
          and wires[4][2] == wires[5][1] and wires[6][2] == wires[1][1],
          f"{name}: the loop is not closed")
    measured = {"length_m": math.dist(feed, far), "width_m": math.dist(up, down)}
    for corner, side in ((feed, up), (up, far), (far, down), (down, feed)):
        measured.setdefault("sides", []).append(math.dist(corner, side))
    for key in ("length_m", "width_m"):
        check(abs(measured[key] - expected[key]) <= tolerance,
              f"{name}: {key} {measured[key]} against {expected[key]}")
    for side in measured["sides"]:
        check(abs(side - expected["side_m"]) <= tolerance,
              f"{name}: a side of {side} against {expected['side_m']}")
    check(feed[0] < far[0] and abs(feed[1]) < 1e-9 and abs(far[1]) < 1e-9,
          f"{name}: the feed is not at -x and the termination at +x")


def numbers(line):
    """The numbers at the start of `line`, up to the first word that is none; None if none."""
    values = []
    for word in line.split():
        try:
            values.append(float(word))
        except ValueError:
            break
    return values or None


def table_after(lines, title, skip, columns):
    """The rows of numbers that follow the line holding `title`, after `skip` header lines."""
    start = next(i for i, line in enumerate(lines) if title in line) + 1 + skip
    rows = []
    for line in lines[start:]:
        values = numbers(line)
        if values is None or len(values) < columns:
            if rows:
                break
            continue
        rows.append(values)
    return rows


def analyse(out):
    lines = out.splitlines()
    source = table_after(lines, "ANTENNA INPUT PARAMETERS", 2, 11)[0]
    resistance, reactance = source[6], source[7]
    input_power = float(re.search(r"INPUT POWER\s*=\s*(\S+)", out).group(1))
    currents = table_after(lines, "CURRENTS AND LOCATION", 3, 10)
    load_current = next(row[8] for row in currents if int(row[1]) == 4)
    load_share = 0.5 * load_current ** 2 * 800 / input_power
    pattern = [(row[0], row[1], row[4])
               for row in table_after(lines, "RADIATION PATTERNS", 4, 5)]
    gains = {(theta, phi % 360): gain for theta, phi, gain in pattern}
    theta, phi, peak = max(pattern, key=lambda p: p[2])
    back = gains[(theta, (phi + 180) % 360)]
    return {
        "input_resistance_ohm": resistance,
        "input_reactance_ohm": reactance,
        "load_share": load_share,
        "peak_gain_dbi": peak,
        "peak_elevation_deg": 90 - theta,
        "peak_azimuth_deg": (phi + 180) % 360 - 180,
        "front_to_back_db": peak - back,
    }


def run_engine(name, deck, work):
    """nec2c on the deck: exit status 0, no error, a pattern. Gives its output."""
    deck_path = os.path.join(work, re.sub(r"[^a-z0-9]+", "-", name.lower()) + ".nec")
    out_path = deck_path[:-4] + ".out"
    with open(deck_path, "w") as f:
        f.write(deck)
    ran = run(["nec2c", "-i" + deck_path, "-o" + out_path])
    with open(out_path) as f:
        out = f.read()
    check(ran.returncode == 0, f"{name}: nec2c exit status {ran.returncode}")
    for text in (ran.stdout, ran.stderr, out):
        check("ERROR" not in text.upper(), f"{name}: nec2c reports an error")
    check("RADIATION PATTERNS" in out, f"{name}: no pattern in nec2c's output")
    return out


def main():
    calc, mhz = sys.argv[1], sys.argv[2]
    analysing = "--analyse" in sys.argv[3:]
    engine = "--no-engine" not in sys.argv[3:]
    if engine and shutil.which("nec2c") is None:
        print("nec2c is not installed")
        return NOT_INSTALLED
    scale = 14.2 / float(mhz)
    with tempfile.TemporaryDirectory(prefix="rhombic-nec-") as work:
        for count, (width, length) in SITES_AT_14_2.items():
            sizes = [f"{width * scale:.6g}", f"{length * scale:.6g}"]
            expected = design_record(calc, mhz, *sizes)
            check(expected["quarter_waves"] == count,
                  f"{mhz} MHz {sizes}: {expected['quarter_waves']} quarter waves, not {count}")
            for termination, height_m, wire_diameter_mm in (("--terminated", 20.0, 2.0),
                                                            ("--unterminated", 7.5, 3.25)):
                name = f"{mhz} MHz, {count} quarter waves, {termination[2:]}"
                line = [calc, "nec"] + design_options(mhz, *sizes) + [termination]
                if termination == "--unterminated":
                    line += ["--height", str(height_m), "--wire-diameter", str(wire_diameter_mm)]
                made = run(line)
                if not check(made.returncode == 0 and made.stderr == "",
                             f"{name}: rhombic-calc: {made.returncode} {made.stderr}"):
                    continue
                deck = made.stdout
                check(run(line).stdout == deck, f"{name}: a second run gives other bytes")
                check_form(name, deck)
                check_geometry(name, deck, expected, mhz, height_m=height_m,
                               wire_diameter_mm=wire_diameter_mm)
                check(("LD 4 4 1 1 800.0 0.0" in deck) == (termination == "--terminated"),
                      f"{name}: the termination load")
                check(GROUND_CARDS["average"] in deck, f"{name}: not over average ground")
                if not engine:
                    continue
                out = run_engine(name, deck, work)
                if analysing and count == 31 and termination == "--terminated":
                    figures = analyse(out)
                    print(f"{name}, 20 m over average ground:")
                    for key, value in figures.items():
                        print(f"  {key} = {value:.3f}")
                    check(700 <= figures["input_resistance_ohm"] <= 900,
                          "input resistance outside 700-900 ohm")
                    check(0.30 <= figures["load_share"] <= 0.50,
                          "the termination takes less than 30 % or more than 50 %")
                    check(figures["front_to_back_db"] >= 8, "front-to-back below 8 dB")
                    check(abs(figures["peak_azimuth_deg"]) <= 20,
                          "the strongest lobe is more than 20 degrees off the axis")
        if analysing:   # every other ground, on the smallest design
            sizes = [f"{v * scale:.6g}" for v in SITES_AT_14_2[9]]
            for ground, cards in GROUND_CARDS.items():
                name = f"{mhz} MHz, 9 quarter waves, ground {ground}"
                made = run([calc, "nec"] + design_options(mhz, *sizes) + ["--ground", ground])
                check(made.returncode == 0, f"{name}: rhombic-calc: {made.stderr}")
                check_form(name, made.stdout)
                check(cards in made.stdout, f"{name}: not the cards {cards!r}")
                check(f"CM ground {ground}: " in made.stdout, f"{name}: the ground's comment")
                if engine:
                    run_engine(name, made.stdout, work)
            # Far outside radio: the deck keeps its form, its lengths scaled by a GS card.
            for far_mhz, unit in (("1E30", "1.0E-27"), ("0.01", "1.0E3")):
                name = f"{far_mhz} MHz"
                made = run([calc, "nec"] + design_options(far_mhz, "1E6", "1E6"))
                check(made.returncode == 0, f"{name}: rhombic-calc: {made.stderr}")
                check_form(name, made.stdout)
                check(f"\nGS 0 0 {unit}\n" in made.stdout, f"{name}: no GS card for {unit} m")
                expected = design_record(calc, far_mhz, "1E6", "1E6")
                check_geometry(name, made.stdout, expected, far_mhz,
                               tolerance=1e-6 * expected["length_m"])   # 7 digits a length
    return finish("all decks hold", f"{mhz} MHz: ")


if __name__ == "__main__":
    sys.exit(main())

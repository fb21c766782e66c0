#!/usr/bin/env python3
"""The plan drawings of rhombic-calc: well-formed SVG 1.1, labelled with the results
screen's own numbers, the four poles where the design record puts them, the site's outline
(and a warning on standard error for the design too wide for it), the rhombus drawn to its
scale bar with the design record's length, width and sides, and drawn by headless Chromium
into a PNG that is not blank.

Usage: plan_render.py RHOMBIC_CALC OUTPUT_DIR [--no-render]
The PNGs are left in OUTPUT_DIR to look at; --no-render leaves Chromium out. Exit status 0
when all holds, 1 on a failure, 77 when xmllint or Chromium is not installed.
"""
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zlib

from tool_checks import NOT_INSTALLED, check, design_options, design_record, finish, run

CHROMIUM = "/usr/bin/chromium"
SVG = "{http://www.w3.org/2000/svg}"
# (name, frequency, max width, max length, drawn by Chromium)
CASES = [
    ("fitted", "14.2", "150", "400", True),
    ("too_wide", "14.2", "60", "50", False),
    ("exponent_form", "100000", "1", "1", True),
    ("tiny", "1E30", "1", "1", False),
]
# The results screen's line for each label, and the label's words.
LABELS = [("Wirelength on each side", "side {} m"), ("The antennas maximum with", "width {} m"),
          ("The antennas maximum length", "length {} m"),
          ("The antennas Leg Angle", "leg angle {} degrees")]

def page_point(text):
    x, y = text.split(",")
    return float(x), float(y)


def check_geometry(name, root, record):
    """The rhombus read back from the drawing: its corners on the page, measured with the
    scale bar, against the design record's length, width and side."""
    polygons = list(root.iter(SVG + "polygon"))
    if not check(len(polygons) == 1, f"{name}: {len(polygons)} polygons, not the one rhombus"):
        return
    corners = [page_point(p) for p in polygons[0].get("points").split()]
    if not check(len(corners) == 4, f"{name}: a polygon of {len(corners)} corners"):
        return
    # Round the rhombus from the feed (left) over the upper corner.
    feed, up, far, down = corners
    bars = [e for e in root.iter(SVG + "line") if e.get("stroke-width") == "3"]
    labels = [e.text for e in root.iter(SVG + "text") if re.fullmatch(r"[0-9.E-]+ m", e.text)]
    if not check(len(bars) == 1 and len(labels) == 1, f"{name}: no one scale bar and label"):
        return
    bar = bars[0]
    bar_px = float(bar.get("x2")) - float(bar.get("x1"))
    px_per_m = bar_px / float(labels[0][:-2])
    # Each page position is written to 0.01 px: the bar's rounding scales with the measure.
    def near(measured_px, metres, what):
        expected_px = metres * px_per_m
        slack = 0.015 + expected_px * 0.01 / bar_px
        check(abs(measured_px - expected_px) <= slack,
              f"{name}: the drawn {what} is {measured_px / px_per_m:.6g} m, the design's "
              f"{metres:.6g} m")
    check(feed[0] < up[0] < far[0] and up[1] < feed[1] < down[1],
          f"{name}: the corners are not feed, upper, far, lower: {corners}")
    check(abs(feed[1] - far[1]) < 0.015 and abs(up[0] - down[0]) < 0.015,
          f"{name}: the diagonals are not along the page's axes: {corners}")
    check(abs(up[0] - (feed[0] + far[0]) / 2) < 0.015
          and abs(feed[1] - (up[1] + down[1]) / 2) < 0.015,
          f"{name}: the diagonals do not halve each other: {corners}")
    near(far[0] - feed[0], record["length_m"], "length")
    near(down[1] - up[1], record["width_m"], "width")
    for at, to in ((feed, up), (up, far), (far, down), (down, feed)):
        near(math.dist(at, to), record["side_m"], "side")
    marks = {(float(c.get("cx")), float(c.get("cy"))) for c in root.iter(SVG + "circle")}
    check(marks == set(corners), f"{name}: the marks {marks} are not on the corners")
    sites = [e for e in root.iter(SVG + "rect") if e.get("fill") == "none"]
    if check(len(sites) == 1, f"{name}: {len(sites)} site outlines"):
        near(float(sites[0].get("width")), record["max_length_m"], "site length")
        near(float(sites[0].get("height")), record["max_width_m"], "site width")


def png_pixels(path):
    """Width, height and the rows of RGB(A) bytes of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, f"PNG form {header}"
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                line[x] = (line[x] + near) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def dark_share(path):
    """The share of pixels darker than mid-grey."""
    width, height, channels, rows = png_pixels(path)
    dark = 0
    for row in rows:
        for x in range(0, width * channels, channels):
            if row[x] + row[x + 1] + row[x + 2] < 3 * 128:
                dark += 1
    return dark / (width * height)


def render(svg_path, png_path, work, window="1040,600"):
    """Headless Chromium draws the file in a window of `window` pixels ("width,height");
    waits for it to end, leaves nothing running."""
    command = [CHROMIUM, "--headless", "--disable-gpu", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--no-first-run",
               "--user-data-dir=" + os.path.join(work, "profile"),
               "--window-size=" + window, "--screenshot=" + png_path, "file://" + svg_path]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               start_new_session=True)
    try:
        _, err = browser.communicate(timeout=120)
    finally:
        try:   # helpers of the browser's own group, if any outlived it
            os.killpg(browser.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        browser.wait()
    return browser.returncode, err.decode(errors="replace")


def main():
    calc, output = sys.argv[1], sys.argv[2]
    rendering = "--no-render" not in sys.argv[3:]
    if shutil.which("xmllint") is None or (rendering and not os.access(CHROMIUM, os.X_OK)):
        print("xmllint or chromium is not installed")
        return NOT_INSTALLED
    os.makedirs(output, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="rhombic-plan-") as work:
        for name, mhz, width, length, drawn in CASES:
            sizes = design_options(mhz, width, length)
            made = run([calc, "plan"] + sizes)
            warned = "warning: the design does not fit the site: too wide" in made.stderr
            if not check(made.returncode == 0 and (made.stderr == "" or warned)
                         and warned == (name == "too_wide"), f"{name}: {made.stderr}"):
                continue
            svg_path = os.path.join(work, name + ".svg")
            with open(svg_path, "w") as f:
                f.write(made.stdout)
            lint = run(["xmllint", "--noout", svg_path])
            check(lint.returncode == 0 and lint.stderr == "", f"{name}: xmllint: {lint.stderr}")
            root = ElementTree.fromstring(made.stdout)
            check(root.tag == SVG + "svg" and root.get("version") == "1.1",
                  f"{name}: the root is {root.tag} version {root.get('version')}")
            check(made.stdout.isascii(), f"{name}: not ASCII")
            texts = [t.text for t in root.iter(SVG + "text")]
            screen = run([calc, "design"] + sizes).stdout
            for line_label, words in LABELS:
                value = re.search(re.escape(line_label) + r" *= (\S+)", screen).group(1)
                check(words.format(value) in texts, f"{name}: no label {words.format(value)!r}")
            check(any(t.endswith(" m") and t[0].isdigit() for t in texts),
                  f"{name}: no scale bar label")
            check("feed" in texts and "termination" in texts,
                  f"{name}: the feed and termination corners are not marked")
            record = design_record(calc, mhz, width, length)
            check_geometry(name, root, record)
            poles = [t for t in texts if t.startswith("(") and t.endswith(") m")]
            check(len(poles) == 4 and len(list(root.iter(SVG + "circle"))) == 4,
                  f"{name}: not four poles marked: {poles}")
            for pole in poles:   # each at a corner of the record, to the label's two decimals
                x, y = (float(v) for v in pole[1:-3].split(", "))
                check(any(abs(x - c["x_m"]) <= 0.005 + 1e-9 * abs(x)
                          and abs(y - c["y_m"]) <= 0.005 + 1e-9 * abs(y)
                          for c in record["corners"].values()), f"{name}: pole {pole}")
            site = [t for t in texts if t.startswith("site ")]
            check(len(site) == 1 and len(list(root.iter(SVG + "rect"))) == 2,
                  f"{name}: no site outline and its size")
            if drawn and rendering:
                png_path = os.path.join(output, name + ".png")
                if os.path.exists(png_path):
                    os.remove(png_path)
                status, err = render(svg_path, png_path, work)
                if not check(status == 0 and os.path.exists(png_path),
                             f"{name}: chromium exit status {status}: {err[-400:]}"):
                    continue
                share = dark_share(png_path)
                print(f"{name}: {share:.2%} of the PNG's pixels are drawn")
                check(0.002 < share < 0.5, f"{name}: the PNG is blank or black ({share:.2%})")
    return finish("the plans hold")


if __name__ == "__main__":
    sys.exit(main())

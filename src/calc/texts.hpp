// The command-line tool's own texts: the program name and the help around its grounds.
#pragma once

#include <string_view>

namespace rhombic {

// A view of a string literal, so it stays valid for the whole run and needs no owner. The literals
// below spell the program's name out for themselves, in the usage line and in the Windows remedy,
// so changing this constant alone leaves them with the old name.
inline constexpr std::string_view toolName = "rhombic-calc";

// What helps where the NEC-2 engine is not found, on the system the program is built for:
// the Windows zip holds nec2c.exe beside rhombic-calc.exe, where it is looked for first.
#ifdef _WIN32
inline constexpr std::string_view engineRemedy =
    "put nec2c.exe from the zip beside rhombic-calc.exe, or name it with --engine PATH";
#else
// Both branches define the same name, so code that uses it needs no test of the platform. The text
// starts in lower case and has no full stop, which lets it follow other words in a message; keep
// both branches in that form. The help's last part repeats the apt-get hint under exit status 3,
// and that text is the same on every platform, so a change of the package or of --engine has to be
// made there too. The same part also lists the stake-out formats that readSiteOption accepts, csv,
// gpx, kml and geojson, and the two lists must agree.
inline constexpr std::string_view engineRemedy =
    "install it (Debian and Ubuntu: apt-get install nec2c), or name it with --engine PATH";
#endif

// The help's head, before the list of commands; each command's lines are in the table of
// commands.
inline constexpr std::string_view helpHead =
    "Usage: rhombic-calc COMMAND OPTION...\n"
    "The calculations of the interactive rhombic program, for scripts.\n"
    "\n"
    "Commands:\n";
// After the commands, up to the list of grounds.
inline constexpr std::string_view helpBeforeGrounds =
    "\n"
    "Formats: text, the lines of the interactive program's screen (the default of\n"
    "design and termination); json, one object a design, an array for a sweep;\n"
    "csv, a header row and one row a design (the default of sweep and pattern).\n"
    "\n"
    "Deck defaults: --height 20 (metres above the ground), --wire-diameter 2\n"
    "(millimetres, copper), --ground average, --terminated (800 ohm at the far\n"
    "corner). Grounds (Sommerfeld/Norton for the three real ones):\n";
// Here the help lists the grounds, a line each: "  average  relative permittivity 13, ...".
inline constexpr std::string_view helpAfterGrounds =
    "\n"
    "Values are decimal numbers (digits, a point, an E or D exponent: 14.2, 1.5E2)\n"
    "greater than 0, read and stored as the interactive program reads and stores\n"
    "them. The gains are the program's fixed design table, with no reference\n"
    "stated; a NEC model of the deck shows the antenna's real gain, pattern and\n"
    "impedance.\n"
    "\n"
    "Model options: --frequencies LIST, the built antenna at each frequency\n"
    "(values and bands: 160m 80m 40m 30m 20m 17m 15m 12m 10m 6m, hf for 80m to\n"
    "10m), one row each; --jobs N engines at once (default: one a core);\n"
    "--elevation LIST the elevations of the gain table (default 5,10,15,20);\n"
    "--check adds the free-space lossless average-gain test (0 dB when the model\n"
    "is accurate); --pep and --resistor-watts add what each resistor takes;\n"
    "--engine PATH the NEC-2 engine (default nec2c on PATH).\n"
    "\n"
    "Engine limits (model, pattern, optimize): --memory-budget MB, the memory\n"
    "the engines running at once may take (default: half the memory available),\n"
    "each deck's need estimated from its segments; a deck over it, or over 10000\n"
    "segments, is refused (optimize leaves such designs out and says how many).\n"
    "--engine-timeout SECONDS, how long one engine run may take before it is\n"
    "stopped (default 7200).\n"
    "\n"
    "--feet (design, sweep, nec, plan, model, pattern, optimize): the site, the\n"
    "height and the side in feet, and every length shown in feet (0.3048 m\n"
    "exactly); the calculation stays in metres, and so do the deck's cards.\n"
    "\n"
    "The real site (design, plan, nec, model, pattern, optimize): --site FILE, a\n"
    "GeoJSON Polygon in longitude and latitude (its ring closed) or a CSV of\n"
    "corners x,y in metres east and north of the reference corner, in place of\n"
    "--max-width and --max-length; or the rectangle with --site-bearing DEG, the\n"
    "bearing of its length. --axis-bearing DEG the rhombus's axis toward the\n"
    "target, or --from POS --to POS [--long-path] the path's bearing instead (one\n"
    "of them needed with --site), turned up to --bearing-tolerance DEG (default\n"
    "0); --margin M each pole at least M inside the outline; --origin LAT,LON the\n"
    "reference corner on the map; --stakeout FILE the poles as CSV, GPX, KML or\n"
    "GeoJSON, by the file's extension or --stakeout-format csv|gpx|kml|geojson;\n"
    "--height M the poles' height.\n"
    "\n"
    "  --output FILE  the output into FILE, byte for byte, not on standard output\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "Exit status: 0 done, 1 an arithmetic failure in a calculation or a model\n"
    "that fails a validity check (optimize: or no design), 2 a usage error, 3 no\n"
    "NEC-2 engine (install nec2c: apt-get install nec2c), 4 the engine failed or\n"
    "its output could not be read or it ran past --engine-timeout, 130 stopped\n"
    "by Ctrl-C (optimize reports the best so far).\n";

}  // namespace rhombic

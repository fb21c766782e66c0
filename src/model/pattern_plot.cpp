// The pattern's CSV and SVG. Every number goes through the writers' decimal texts
// (real_text), so the text is the same in every locale.
#include "model/pattern_plot.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "export/real_text.hpp"

namespace rhombic {
namespace {

constexpr double size = 640;          // the plot's square, in SVG units
constexpr double centre = size / 2;
constexpr double outerRadius = 270;   // the peak's ring
constexpr double legendLine = 20;
constexpr double lowestDb = -40;      // below the peak: drawn at the centre ring
constexpr double degree = std::numbers::pi / 180;

// The handbooks' log-periodic scale: each 2 dB down is 0.89 of the radius.
double radiusAt(double belowPeakDb) {
    return outerRadius * std::pow(0.89, -std::max(belowPeakDb, lowestDb) / 2);
}

double wrapped(double azimuth) {
    double value = std::fmod(azimuth, 360.0);
    if (value > 180) value -= 360;
    if (value <= -180) value += 360;
    return value;
}

std::string coordinate(double value) { return fixedText(value, 1); }

// A point of the plot: the azimuth plot has the axis up and azimuth counterclockwise (NEC's
// phi seen from above); the elevation plot the horizon ahead to the right, the zenith up.
std::pair<double, double> plotPoint(PlotCut cut, double angleDeg, double radius) {
    if (cut == PlotCut::Azimuth) {
        return {centre - radius * std::sin(angleDeg * degree), centre - radius * std::cos(angleDeg * degree)};
    }
    return {centre + radius * std::cos(angleDeg * degree), centre - radius * std::sin(angleDeg * degree)};
}

std::string pointText(std::pair<double, double> point) {
    return coordinate(point.first) + "," + coordinate(point.second);
}

std::string line(std::pair<double, double> from, std::pair<double, double> to, std::string_view style) {
    return "<line x1=\"" + coordinate(from.first) + "\" y1=\"" + coordinate(from.second) + "\" x2=\"" +
           coordinate(to.first) + "\" y2=\"" + coordinate(to.second) + "\" " + std::string(style) + "/>\n";
}

std::string text(double x, double y, std::string_view words, std::string_view anchor = "start") {
    return "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" text-anchor=\"" +
           std::string(anchor) + "\">" + std::string(words) + "</text>\n";
}

std::string signedDeg(double value) {
    std::string text = value > 0 ? "+" : "";
    text += fixedText(value, 1);
    return text;
}

// The document's head for a plot `height` high: the XML declaration, the svg element and a
// white background.
std::string svgHead(double height) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + coordinate(size) + "\" height=\"" +
           coordinate(height) + "\" viewBox=\"0 0 " + coordinate(size) + " " + coordinate(height) +
           "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    return svg;
}

// Rings, labelled in dBi from the peak's `peakDbi`: the peak's, -3 dB (dashed), -10, -20 and
// -30 dB; half rings above the ground on `halfCircle`.
std::string rings(PlotCut cut, bool halfCircle, double peakDbi) {
    std::string svg;
    for (const double below : {0.0, -3.0, -10.0, -20.0, -30.0}) {
        const double radius = radiusAt(below);
        const std::string style = below == -3.0 ? " stroke-dasharray=\"6,4\"" : "";
        if (halfCircle) {
            svg += "<path d=\"M " + pointText(plotPoint(cut, 0, radius)) + " A " + coordinate(radius) + "," +
                   coordinate(radius) + " 0 0 0 " + pointText(plotPoint(cut, 180, radius)) +
                   "\" fill=\"none\" stroke=\"#888\"" + style + "/>\n";
        } else {
            svg += "<circle cx=\"" + coordinate(centre) + "\" cy=\"" + coordinate(centre) + "\" r=\"" +
                   coordinate(radius) + "\" fill=\"none\" stroke=\"#888\"" + style + "/>\n";
        }
        svg += text(centre + 3, centre - radius - 3, fixedText(peakDbi + below, 1) + " dBi");
    }
    return svg;
}

// Spokes every 30 degrees with their angles; up to 180 only on `halfCircle`.
std::string spokes(PlotCut cut, bool halfCircle) {
    std::string svg;
    for (int angle = 0; angle < 360; angle += 30) {
        if (halfCircle && angle > 180) break;
        svg += line(plotPoint(cut, angle, 0), plotPoint(cut, angle, outerRadius), "stroke=\"#ccc\"");
        const std::pair<double, double> label = plotPoint(cut, angle, outerRadius + 14);
        const double shown = cut == PlotCut::Azimuth ? wrapped(angle) : (angle > 180 ? angle - 360 : angle);
        svg += text(label.first, label.second + 4, fixedText(shown, 0), "middle");
    }
    return svg;
}

// The beam axis (in azimuth), and the direction of the `peak`.
std::string directions(PlotCut cut, const Lobe& peak) {
    std::string svg;
    if (cut == PlotCut::Azimuth) {
        svg += line(plotPoint(cut, 180, outerRadius), plotPoint(cut, 0, outerRadius),
                    "stroke=\"#06c\" stroke-dasharray=\"2,3\"");
        svg += text(centre + 4, centre - outerRadius + 14, "axis");
    }
    const double peakAngle = cut == PlotCut::Azimuth ? peak.direction.azimuthDeg : peak.direction.elevationDeg;
    svg += line(plotPoint(cut, 0, 0), plotPoint(cut, peakAngle, outerRadius),
                "stroke=\"#c00\" id=\"peak-direction\" data-angle=\"" + fixedText(peakAngle, 2) + "\"");
    return svg;
}

// The pattern itself, through the `peak`, in dB below it; left open on `halfCircle`. Nothing
// for a cut with no points.
std::string patternPath(const NecOutput& output, PlotCut cut, const Lobe& peak, bool halfCircle) {
    const std::vector<CutPoint> points = cut == PlotCut::Azimuth
                                             ? azimuthCut(output, peak.direction.elevationDeg)
                                             : elevationCut(output, peak.direction.azimuthDeg);
    std::string path;
    for (const CutPoint& point : points) {
        path += (path.empty() ? "M " : " L ") +
                pointText(plotPoint(cut, point.angleDeg, radiusAt(point.gainDbi - peak.gainDbi)));
    }
    if (path.empty()) return "";
    return "<path d=\"" + path + (halfCircle ? "" : " Z") + "\" fill=\"none\" stroke=\"#c00\" stroke-width=\"1.5\"/>\n";
}

// The legend's six lines from `top` down: the cut under `title`, the peak and its lobes, the
// axis, the beamwidths, the F/B and F/R, and the feed impedance.
std::string legend(const ModelFigures& figures, PlotCut cut, std::string_view title, double top) {
    const Lobe& peak = figures.peak;
    std::string svg;
    double y = top;
    const auto add = [&](const std::string& words) {
        svg += text(20, y, words);
        y += legendLine;
    };
    add(std::string(title) + (cut == PlotCut::Azimuth
                                  ? ": azimuth at " + fixedText(peak.direction.elevationDeg, 1) + " deg elevation"
                                  : ": elevation through azimuth " + signedDeg(peak.direction.azimuthDeg) + " deg"));
    std::string lobes;
    for (const Lobe& lobe : figures.lobes) {
        lobes += (lobes.empty() ? "" : " and ") + signedDeg(lobe.direction.azimuthDeg);
    }
    add("Peak " + fixedText(peak.gainDbi, 2) + " dBi at " + fixedText(peak.direction.elevationDeg, 1) +
        " deg elevation, azimuth " + lobes + " deg");
    add("On the axis at that elevation " + fixedText(figures.axisAtPeakElevationDbi, 2) + " dBi");
    add("Beamwidth (-3 dB) " + fixedText(figures.azimuthBeamwidthDeg, 1) + " deg in azimuth, " +
        fixedText(figures.elevationBeamwidthDeg, 1) + " deg in elevation");
    add("F/B " + fixedText(figures.frontToBackDb, 1) + " dB, F/R " + fixedText(figures.frontToRearDb, 1) + " dB");
    const std::complex<double> z = figures.feed.impedanceOhm;
    add("Feed impedance " + fixedText(z.real(), 1) + (z.imag() < 0 ? " - j" : " + j") +
        fixedText(std::fabs(z.imag()), 1) + " ohm");
    return svg;
}

}  // namespace

std::string patternCsv(const NecOutput& output) {
    std::string csv = "elevation_deg,azimuth_deg,gain_dbi\n";
    std::set<std::pair<long, long>> written;   // in hundredths of a degree
    for (const PatternTable& table : output.patterns) {
        for (int p = 0; p < table.phiCount; ++p) {
            for (int t = 0; t < table.thetaCount; ++t) {
                const double elevation = 90 - table.thetaDeg(t);
                // The zenith is one direction whatever the phi: written at azimuth 0.
                const bool zenith = std::fabs(elevation - 90) < 1e-9;
                const double azimuth = zenith ? 0 : wrapped(table.phiDeg(p));
                const std::pair<long, long> key{std::lround(elevation * 100),
                                                std::lround(std::fabs(azimuth) >= 180 ? 18000 : azimuth * 100)};
                if (!written.insert(key).second) continue;
                csv += fixedText(elevation, 2) + "," + fixedText(azimuth, 2) + "," +
                       fixedText(table.at(t, p).totalDb, 2) + "\n";
            }
        }
    }
    return csv;
}

std::string patternSvg(const NecOutput& output, const ModelFigures& figures, PlotCut cut,
                       std::string_view title) {
    const bool freeSpace = output.environment == Environment::FreeSpace;
    const bool halfCircle = cut == PlotCut::Elevation && !freeSpace;
    const double plotHeight = halfCircle ? centre + 40 : size;   // the legend below it
    std::string svg = svgHead(plotHeight + 7 * legendLine);
    svg += rings(cut, halfCircle, figures.peak.gainDbi);
    svg += spokes(cut, halfCircle);
    svg += directions(cut, figures.peak);
    svg += patternPath(output, cut, figures.peak, halfCircle);
    svg += legend(figures, cut, title, plotHeight + legendLine);
    svg += "</svg>\n";
    return svg;
}

std::string elevationModeBands(std::span<const HopMode> modes, std::span<const HopMode> goal) {
    std::string svg = "<g class=\"mode-bands\">\n";
    for (const HopMode& mode : modes) {
        // the goal's modes may be clipped to the window: the same layer and hops
        const bool aimed = std::any_of(goal.begin(), goal.end(), [&](const HopMode& aim) {
            return aim.layer == mode.layer && aim.hops == mode.hops;
        });
        double low = static_cast<double>(mode.lowElevationDeg);
        double high = static_cast<double>(mode.highElevationDeg);
        if (high - low < 0.5) {   // one elevation, or nearly: half a degree about it
            const double middle = (low + high) / 2;
            low = middle - 0.25;
            high = middle + 0.25;
        }
        const std::pair<double, double> centrePoint{centre, centre};
        svg += "<path d=\"M " + pointText(centrePoint) + " L " +
               pointText(plotPoint(PlotCut::Elevation, low, outerRadius)) + " A " +
               coordinate(outerRadius) + "," + coordinate(outerRadius) + " 0 0 0 " +
               pointText(plotPoint(PlotCut::Elevation, high, outerRadius)) +
               " Z\" fill=\"" + (aimed ? "#e0a43a" : "#8fa7d6") + "\" fill-opacity=\"" +
               (aimed ? "0.35" : "0.2") + "\" stroke=\"none\"/>\n";
        const std::pair<double, double> label =
            plotPoint(PlotCut::Elevation, (low + high) / 2, outerRadius + 8);
        svg += text(label.first, label.second + 4, modeName(mode));
    }
    return svg + "</g>\n";
}

std::string patternTitle(const Worksheet& sheet, Single frequencyMHz) {
    return resultText(widen(sheet.quarterWaves)) + " quarter waves at " +
           resultText(widen(sheet.legAngleDeg)) + " degrees, " + shortestText(frequencyMHz) +
           " MHz";
}

}  // namespace rhombic

// The one description of a model's figures: each one's record name, text label, unit, digits
// and where ModelFigures holds it, for every writer of them (model's text, JSON and CSV,
// optimize's report, the page). Pure.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/records.hpp"
#include "model/figures.hpp"
#include "model/rhombus_goal.hpp"

namespace rhombic {

// What a figure measures, and so how it is written: a share is a fraction in the records
// and a percentage in the text; a flag is true or false, "yes" or "no".
enum class FigureUnit { Dbi, Db, Deg, Ohm, Swr, Share, Watts, Flag };

// How many digits a figure's text carries. A figure's spread is how far it moves when the
// legs are cut into lambda/20, lambda/30 and lambda/40 segments; its text keeps the digits
// down to the power of ten at or below the spread, and never more than `decimals`.
struct FigureDigits {
    FigureUnit unit;
    int decimals;          // the most the text shows (of the percentage, for a share)
    double usualSpread;    // the largest spread measured on the worked designs, in the
                           // record's unit: the digits shown where the run measured none
    double resolution;     // the finest step the figure is found to: the refinement's 0.25
                           // degree for a direction; 0 where only `decimals` limit it
    double offBeamSpread = 0;   // a gain on the axis where the beam points elsewhere: the
                                // spread measured there, in place of the usual one
};

enum class Figure {
    PeakGain, PeakElevation, PeakAzimuth, Split, AxisAtPeakElevation, FrontToBack,
    FrontToRear, AzimuthBeamwidth, ElevationBeamwidth, FeedResistance, FeedReactance,
    SwrOn600, SwrOn800, SwrOn50Via12To1, SwrOn50Via16To1, SkyShare, TerminationShare,
    WireLossShare, GroundLossShare,
};

struct FigureDescription {
    Figure figure;
    std::string_view name;         // the records': "feed_resistance_ohm"
    std::string_view spreadName;   // its spread's, beside it where measured
    std::string_view label;        // the text's: "feed resistance (ohm)"
    int depth;                     // 1 for a detail of the figure above it, in the text
    FigureDigits digits;
    double (*value)(const ModelFigures&);
};

// The figures of one model, in the order the reports show them.
extern const std::array<FigureDescription, 19> figureTable;

// The row of figureTable for `figure`.
const FigureDescription& describe(Figure figure);

// The gains at each elevation asked for, as model lists them (axis_dbi) and optimize names
// them one by one (axis_at_10_dbi, with the elevation's text in place of the braces).
struct ElevationFigureDescription {
    std::string_view name;       // "axis_dbi"
    std::string_view flatName;   // "axis_at_{}_dbi"
    std::string_view label;      // "on the axis at {} deg (dBi)"
    int depth;
    FigureDigits digits;
    double (*value)(const ElevationGain&);
};
extern const std::array<ElevationFigureDescription, 3> elevationFigureTable;

// `pattern` with the braces replaced by `elevation`.
std::string atElevation(std::string_view pattern, std::string_view elevation);

// What each resistor of a rated termination network takes, from the share of the power in
// the termination.
struct ResistorFigureDescription {
    std::string_view name;    // "watts_each"
    std::string_view label;   // "each resistor at full carrier (W)"
    int depth;
    FigureDigits digits;
    double (*value)(const PowerShares&, const TerminationRating&);
};
extern const std::array<ResistorFigureDescription, 3> resistorFigureTable;

// One figure at the three densities, its spread (the largest less the smallest), in the
// record's unit.
struct FigureSpread {
    const FigureDescription* figure;
    std::array<double, 3> values;
    double spread = 0;
};
using FigureSpreads = std::vector<FigureSpread>;

// The spread measured for `figure`, none where `spreads` lacks it or there are none.
std::optional<double> spreadOf(const FigureSpreads* spreads, Figure figure);

// `value` with only the digits `spread` supports, at most `decimals`: rounded to the power
// of ten at or below the spread (783.7 with a spread of 45: "780"; -82.9 with 52: "-80";
// and 28.49 with 2.2: "28"; 19.47 with 0: "19.47").
std::string supportedText(double value, double spread, int decimals);

// `value` as a text shows it: a percentage for a share, "yes" or "no" for a flag,
// "infinite" for an SWR without end, with the digits that `spread` supports, or where none
// was measured the usual spread (the off-beam one for a gain `offBeam`, on the axis where
// the beam points elsewhere); never finer than the resolution.
std::string figureText(const FigureDigits& digits, double value,
                       std::optional<double> spread = std::nullopt, bool offBeam = false);

// The text of a gain at an elevation, the axis's off the beam where the best direction
// there is not the axis.
std::string elevationText(const ElevationFigureDescription& description, const ElevationGain& gain);

// The text of `figure` of `figures`, with the digits of its spread in `spreads`, where
// measured (see figureText).
std::string figureText(Figure figure, const ModelFigures& figures,
                       const FigureSpreads* spreads = nullptr);

// The text of a resistor figure for `rating`, with the digits that the termination's share
// supports (its spread in `spreads`, else its usual one) carried through to the figure.
std::string resistorText(const ResistorFigureDescription& description, const PowerShares& power,
                         const TerminationRating& rating, const FigureSpreads* spreads = nullptr);

// A figure's field in a record: its value to `significant` digits (a share as a fraction,
// a flag true or false); none without a value or where it is not finite (an infinite SWR).
RecordField figureField(std::string_view name, FigureUnit unit, std::optional<double> value,
                        int significant = 6);

// Every figure of the table as fields, each none without `figures`, and beside each one the
// spread measured for it where `spreads` has it.
Record figureRecord(const ModelFigures* figures, const FigureSpreads* spreads = nullptr,
                    int significant = 6);

// The gains at one elevation as the fields of a list's item: elevation_deg, axis_dbi,
// best_dbi, best_azimuth_deg; each gain none without `gain`.
Record elevationRecord(std::string_view elevationText, const ElevationGain* gain,
                       int significant = 6);

// The resistor figures as fields for `rating`, each none without `power`.
Record resistorRecord(const PowerShares* power, const TerminationRating& rating,
                      int significant = 6);

// The texts of the same figures as fields of words, under the same names: for a reader that
// shows them as they are ("810", "40.0", "yes").
Record figureTexts(const ModelFigures& figures, const FigureSpreads* spreads = nullptr);
Record elevationTexts(const ElevationGain& gain);
Record resistorTexts(const PowerShares& power, const TerminationRating& rating,
                     const FigureSpreads* spreads = nullptr);

}  // namespace rhombic

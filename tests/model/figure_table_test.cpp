// The figures' table: each row reads its own figure under its own name, and a figure's text
// keeps only the digits its spread supports.
#include "model/figure_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <string_view>

namespace rhombic {
namespace {

// A model whose every figure differs from every other, so a row that reads the wrong one
// shows.
ModelFigures distinctFigures() {
    ModelFigures f;
    f.peak = {16.63, {10.75, 8.25}};
    f.split = true;
    f.axisAtPeakElevationDbi = -15.85;
    f.frontToBackDb = 28.29;
    f.frontToRearDb = 17.58;
    f.azimuthBeamwidthDeg = 5.73;
    f.elevationBeamwidthDeg = 10.01;
    // Filled by position: the impedance, then the SWR on 600 ohm, on 800 ohm, and on 50 ohm via 12
    // to 1 and via 16 to 1. Reordering the members would shift these values.
    f.feed = {{813.52, -133.23}, 1.43, 1.18, 1.44, 1.19};
    f.power.skyShare = 0.389;
    f.power.terminationShare = 0.4;
    f.power.wireLossShare = 0.062;
    f.power.groundLossShare = 0.149;
    return f;
}

TEST(FigureTable, EachRowReadsItsOwnFigureUnderItsOwnName) {
    struct Row {
        std::string_view name;
        double value;
    };
    const Row rows[] = {
        {"peak_dbi", 16.63},          {"peak_elevation_deg", 10.75},
        {"peak_azimuth_deg", 8.25},   {"split", 1},
        {"axis_at_peak_elevation_dbi", -15.85},  {"front_to_back_db", 28.29},
        {"front_to_rear_db", 17.58},  {"beamwidth_azimuth_deg", 5.73},
        {"beamwidth_elevation_deg", 10.01},      {"feed_resistance_ohm", 813.52},
        {"feed_reactance_ohm", -133.23},         {"swr_600", 1.43},
        {"swr_800", 1.18},            {"swr_50_via_12_to_1", 1.44},
        {"swr_50_via_16_to_1", 1.19}, {"sky_share", 0.389},
        {"termination_share", 0.4},   {"wire_loss_share", 0.062},
        {"ground_loss_share", 0.149},
    };
    // An ASSERT, because the loop indexes rows by the table's size: a figure added to the table
    // but not here would read past the end.
    ASSERT_EQ(std::size(rows), figureTable.size());
    const ModelFigures figures = distinctFigures();
    std::set<std::string_view> labels;
    for (std::size_t n = 0; n < figureTable.size(); ++n) {
        const FigureDescription& row = figureTable[n];
        SCOPED_TRACE(std::string(rows[n].name));
        EXPECT_EQ(row.name, rows[n].name);
        EXPECT_EQ(row.value(figures), rows[n].value);
        // Compares addresses, so describe has to return the table's own row for a figure, not a
        // copy or a neighbouring row.
        EXPECT_EQ(&describe(row.figure), &row);
        EXPECT_EQ(row.spreadName,
                  row.digits.unit == FigureUnit::Flag ? "" : std::string(row.name) + "_spread");
        EXPECT_TRUE(labels.insert(row.label).second) << "a label used twice";
    }
}

// The spread's power of ten gives the last digit kept: 45.0 gives 10, so 783.7 becomes 780, and
// 2.23 gives 1, so 28.49 becomes 28. The decimals cap this: a spread of 0.0655 would allow
// hundredths, but one decimal leaves 8.5.
TEST(SupportedText, RoundsToThePowerOfTenAtOrBelowTheSpread) {
    struct Case {
        double value, spread;
        int decimals;
        std::string_view text;
    };
    // The step lies exactly at a power of ten: 9.99 still keeps whole ohms, 10.0 only tens. 8.25
    // is an exact tie in binary and goes to the even 8.2, while 8.35 is stored slightly below its
    // decimal value and goes to 8.3.
    const Case cases[] = {
        {783.7, 45.0, 1, "780"},     {-82.86, 51.9, 1, "-80"},   {28.49, 2.23, 2, "28"},
        {19.47, 0.0, 2, "19.47"},    {26.28, 0.03, 2, "26.28"},  {10.5, 0.25, 2, "10.5"},
        {8.513, 0.0655, 1, "8.5"},   {8.513, 0.1, 1, "8.5"},     {8.513, 0.11, 1, "8.5"},
        {813.7, 9.99, 1, "814"},     {813.7, 10.0, 1, "810"},    {1.336, 0.0082, 2, "1.34"},
        {8.25, 0.25, 2, "8.2"},      {8.35, 0.25, 2, "8.3"},     {-133.23, 45.2, 1, "-130"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(supportedText(c.value, c.spread, c.decimals), c.text);
    }
}

TEST(FigureText, KeepsTheDigitsTheSpreadSupports) {
    const double infinite = std::numeric_limits<double>::infinity();
    struct Case {
        std::string_view why;
        Figure figure;
        double value;
        // Empty means not measured, and the figure's usual spread applies; 0.0 is a measurement of
        // no change. So a front-to-back of 28.49 reads "28" with the first and "28.49" with the
        // second.
        std::optional<double> spread;
        std::string_view text;
    };
    const Case cases[] = {
        {"a feed's usual spread of tens of ohms", Figure::FeedResistance, 813.52, {}, "810"},
        {"a reactance to the ten too", Figure::FeedReactance, -133.23, {}, "-130"},
        {"a measured spread of ohms", Figure::FeedResistance, 813.52, 5.0, "814"},
        {"F/B to the whole dB", Figure::FrontToBack, 28.49, {}, "28"},
        {"F/B measured steady", Figure::FrontToBack, 28.49, 0.0, "28.49"},
        {"the peak to nec2c's own 0.01 dB", Figure::PeakGain, 16.63, {}, "16.63"},
        {"the axis in the beam as the peak", Figure::AxisAtPeakElevation, 19.47, {}, "19.47"},
        {"a direction no finer than the refinement", Figure::PeakElevation, 10.75, 0.0, "10.8"},
        {"a direction's measured spread", Figure::PeakElevation, 10.75, 1.5, "11"},
        {"a share in percent", Figure::TerminationShare, 0.40017, {}, "40.0"},
        {"a share's spread in its own unit", Figure::GroundLossShare, 0.1489, 0.011, "15"},
        {"an SWR without end", Figure::SwrOn600, infinite, {}, "infinite"},
        {"an SWR on 800 ohm to 0.1", Figure::SwrOn800, 1.1803, {}, "1.2"},
        {"a flag", Figure::Split, 1, {}, "yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.why));
        // Shares are given as fractions but shown in percent, and their spread is scaled alike:
        // 0.011 becomes 1.1 %, which supports whole percents, so 0.1489 reads "15".
        EXPECT_EQ(figureText(describe(c.figure).digits, c.value, c.spread), c.text);
    }
    // the axis off the beam, where the peak or the best of an elevation lies elsewhere: in
    // the null between two lobes it moves with the segmentation
    ModelFigures figures = distinctFigures();   // the peak at azimuth 8.25
    figures.axisAtPeakElevationDbi = -15.86;
    EXPECT_EQ(figureText(Figure::AxisAtPeakElevation, figures), "-15.9");
    // Only the azimuth changes; the peak's gain stays at 16.63, far above the axis. The direction
    // of the peak therefore decides the digits, not how close the two gains are.
    figures.peak.direction.azimuthDeg = 0;
    EXPECT_EQ(figureText(Figure::AxisAtPeakElevation, figures), "-15.86");
    const ElevationFigureDescription& axis = elevationFigureTable[0];
    EXPECT_EQ(elevationText(axis, ElevationGain{10, -11.92, {16.58, {10, -8.5}}}), "-11.9");
    EXPECT_EQ(elevationText(axis, ElevationGain{10, 19.43, {19.43, {10, 0}}}), "19.43");
    const FigureSpreads spreads{{&describe(Figure::FeedReactance), {}, 0.5}};
    // The spread of 0.5 listed for the reactance supports tenths, in place of the usual tens that
    // gave "-130" above.
    EXPECT_EQ(figureText(Figure::FeedReactance, figures, &spreads), "-133.2");
    EXPECT_EQ(figureText(Figure::FeedResistance, figures, &spreads), "810");   // not measured
}

TEST(FigureText, AResistorsDigitsAreTheTerminationSharesCarriedThrough) {
    PowerShares power;
    power.terminationShare = 0.40017;
    const TerminationRating rating{16.666666, 1000, 30};   // 24.01 W each, 80.0 % of 30 W
    const ResistorFigureDescription& each = resistorFigureTable[1];
    ASSERT_EQ(each.name, "watts_each");
    EXPECT_EQ(resistorText(each, power, rating), "24.0");   // 0.2 % of 1000 W over 16.7: 0.12 W
    const FigureSpreads wide{{&describe(Figure::TerminationShare), {}, 0.02}};
    // The spread goes through the same arithmetic as the value: 0.02 of 1000 W over 16.67
    // resistors is 1.2 W, so whole watts. Against the 30 W rating that is 4 %, so whole percents
    // below.
    EXPECT_EQ(resistorText(each, power, rating, &wide), "24");
    EXPECT_EQ(resistorText(resistorFigureTable[2], power, rating, &wide), "80");
}

TEST(FigureRecord, EveryFigureWithItsSpreadBesideItAndNoneWithoutFigures) {
    ModelFigures figures = distinctFigures();
    // JSON has no number for infinity, so the record has to write null here.
    figures.feed.swrOn800 = std::numeric_limits<double>::infinity();
    const FigureSpreads spreads{{&describe(Figure::FeedResistance), {}, 44.99}};
    // Only the resistance has a spread listed, so only it is followed by a "_spread" field; the
    // reactance is followed directly by swr_600.
    const std::string json = jsonObject(figureRecord(&figures, &spreads));
    EXPECT_TRUE(json.starts_with("{\"peak_dbi\":16.63,\"peak_elevation_deg\":10.75,"
                                 "\"peak_azimuth_deg\":8.25,\"split\":true,")) << json;
    EXPECT_NE(json.find("\"feed_resistance_ohm\":813.52,\"feed_resistance_ohm_spread\":44.99,"
                        "\"feed_reactance_ohm\":-133.23,\"swr_600\":1.43,\"swr_800\":null,"),
              std::string::npos) << json;
    EXPECT_TRUE(json.ends_with("\"ground_loss_share\":0.149}")) << json;
    for (const RecordField& field : figureRecord(nullptr)) {
        EXPECT_EQ(field.kind, RecordField::Kind::None) << field.name;
    }
    // emplace_back returns a reference to the new element, whose address is used at once; it would
    // not outlast a later growth of atElevations. The elevation goes in as text and comes out as a
    // bare JSON number.
    EXPECT_EQ(jsonObject(elevationRecord("10", &figures.atElevations.emplace_back(
                                                   ElevationGain{10, -11.92, {16.58, {10, -8.5}}}))),
              "{\"elevation_deg\":10,\"axis_dbi\":-11.92,\"best_dbi\":16.58,"
              "\"best_azimuth_deg\":-8.5}");
    EXPECT_EQ(atElevation(elevationFigureTable[0].flatName, "7.5"), "axis_at_7.5_dbi");
}

}  // namespace
}  // namespace rhombic

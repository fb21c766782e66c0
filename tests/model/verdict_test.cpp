// The verdict sentence in both spellings, on figures made by hand at the roundings that
// matter, and on the stored nec2c run of the 14.2 MHz design, whose beam is split.
#include "model/verdict.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "model/nec_output.hpp"
#include "model_test_data.hpp"

namespace rhombic {
namespace {

// Passes figures, made by hand or read from a stored run, to modelVerdict and compares the
// sentence and the seekBetter flag. The split flag decides the wording: a split beam is described
// by its azimuth and the gain on the axis, an unsplit one by its gain and elevation. For a split
// case the peak is set 20 dB above the axis gain, so a sentence that quoted the peak's gain would
// not match.
ModelFigures madeFigures(bool split, double axisDbi, double elevationDeg, double azimuthDeg) {
    ModelFigures figures;
    figures.split = split;
    figures.axisAtPeakElevationDbi = axisDbi;
    figures.peak = {split ? axisDbi + 20 : axisDbi, {elevationDeg, azimuthDeg}};
    return figures;
}

// The rows pin the rounding and the signs: -18.79 reads -18.8, an azimuth of -8.04 reads 8 because
// only its size counts, and -0.04 reads 0.0 with no minus left over. The typographic sentences
// take U+2212 for the minus and a degree sign for the word.
TEST(ModelVerdict, SaysWhereTheBeamGoesInEitherSpelling) {
    struct VerdictCase {
        std::string_view name;
        ModelFigures figures;
        std::string_view plain;
        std::string_view typographic;
        bool seekBetter;
    };
    const VerdictCase cases[] = {
        {"split, the lobe on the negative side", madeFigures(true, -18.79, 11, -8.04),
         "This design splits its beam 8 degrees either side of the axis: -18.8 dBi straight ahead.",
         "This design splits its beam 8\u00b0 either side of the axis: \u221218.8 dBi straight "
         "ahead.",
         true},
        {"split, a gain that rounds to no minus", madeFigures(true, -0.04, 12, 9.6),
         "This design splits its beam 10 degrees either side of the axis: 0.0 dBi straight ahead.",
         "This design splits its beam 10\u00b0 either side of the axis: 0.0 dBi straight ahead.",
         true},
        {"on the axis", madeFigures(false, 19.37, 10.6, 0),
         "On the axis, 19.4 dBi at 11 degrees.", "On the axis, 19.4 dBi at 11\u00b0.", false},
        {"on the axis, below 0 dBi", madeFigures(false, -1.26, 4.4, 0.5),
         "On the axis, -1.3 dBi at 4 degrees.", "On the axis, \u22121.3 dBi at 4\u00b0.", false},
    };
    for (const VerdictCase& c : cases) {
        // A failed EXPECT lets the loop go on, so the trace tells which row it came from.
        SCOPED_TRACE(c.name);
        const Verdict plain = modelVerdict(c.figures, VerdictSymbols::Plain);
        EXPECT_EQ(plain.sentence, c.plain);
        EXPECT_EQ(plain.seekBetter, c.seekBetter);
        EXPECT_EQ(modelVerdict(c.figures, VerdictSymbols::Typographic).sentence, c.typographic);
    }
}

TEST(ModelVerdict, OfTheStoredRunOfTheTablesDesignIsASplitBeam) {
    const std::variant<NecOutput, OutputError> parsed =
        parseNecOutput(storedOutput("terminated_14.2.out"));
    // Stops here on a parse error, since std::get below would throw on the other alternative.
    ASSERT_TRUE(std::holds_alternative<NecOutput>(parsed));
    FigureRequest request;
    request.termination = TerminationLoad{};
    const FiguresResult result = modelFigures(std::get<NecOutput>(parsed), request);
    ASSERT_TRUE(std::holds_alternative<ModelFigures>(result));
    const Verdict verdict = modelVerdict(std::get<ModelFigures>(result), VerdictSymbols::Plain);
    EXPECT_EQ(verdict.sentence, "This design splits its beam 8 degrees either side of the axis: "
                                "-19.1 dBi straight ahead.");
    EXPECT_TRUE(verdict.seekBetter);
}

}  // namespace
}  // namespace rhombic

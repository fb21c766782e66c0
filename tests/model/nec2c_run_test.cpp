// rhombic-calc's own decks run through the real nec2c and read back into figures: what the
// built antenna is known to do. Skipped where nec2c is not installed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/nec_engine.hpp"
#include "hosts/posix_process.hpp"
#include "model/figures.hpp"
#include "model/nec_output.hpp"
#include "model_test_data.hpp"
#include "support/tool_run.hpp"

namespace rhombic {
namespace {

// The deck of `arguments` (after "nec") through nec2c, and its figures.
FiguresResult modelled(const std::vector<std::string>& arguments, bool terminated) {
    std::vector<std::string> command{"nec"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolRun deck = runTool(calcPath(), command);
    EXPECT_EQ(deck.status, 0) << deck.err;
    PosixProcessRunner runner;
    NecEngine engine(runner, runner.findProgram("", "nec2c").value_or("nec2c"));
    const EngineResult run = engine.run(deck.out);
    EXPECT_EQ(run.outcome, EngineOutcome::Done) << run.message;
    std::variant<NecOutput, OutputError> parsed = parseNecOutput(run.text);
    if (const OutputError* error = std::get_if<OutputError>(&parsed)) {
        ADD_FAILURE() << error->message;
        return FigureError{error->message};
    }
    FigureRequest request;
    if (terminated) request.termination = TerminationLoad{};
    return modelFigures(std::get<NecOutput>(parsed), request);
}

class Nec2cRun : public testing::Test {
protected:
    void SetUp() override {
        if (!PosixProcessRunner().findProgram("", "nec2c")) GTEST_SKIP() << "nec2c is not installed";
    }
};

const std::vector<std::string> site14{"--frequency", "14.2", "--max-width", "150", "--max-length", "400"};

TEST_F(Nec2cRun, TerminatedDesignAt14MHzOverAverageGround) {
    const FiguresResult result = modelled(site14, true);
    ASSERT_TRUE(std::holds_alternative<ModelFigures>(result));
    expectTerminatedDesignAt14MHz(std::get<ModelFigures>(result));
}

TEST_F(Nec2cRun, UnterminatedDesignAt14MHzRadiatesBothWays) {
    std::vector<std::string> arguments = site14;
    arguments.push_back("--unterminated");
    const FiguresResult result = modelled(arguments, false);
    ASSERT_TRUE(std::holds_alternative<ModelFigures>(result));
    const ModelFigures& figures = std::get<ModelFigures>(result);
    EXPECT_GE(figures.frontToBackDb, 2);
    EXPECT_LE(figures.frontToBackDb, 7);
    EXPECT_EQ(figures.power.terminationShare, 0);
}

// 31 quarter waves at 3.6 MHz: NEC's Sommerfeld average ground gives a negative feed
// resistance at 20 m, and at 30 m a plausible impedance with more sky than radiated power;
// over the poor ground the model holds.
TEST_F(Nec2cRun, LowAt3Point6MHzRefusedOverAverageGroundValidOverPoor) {
    struct Case {
        std::string_view height;
        std::string_view ground;
        std::optional<ValidityCheck> failed;
    };
    const Case cases[] = {{"20", "average", ValidityCheck::FeedResistancePositive},
                          {"30", "average", ValidityCheck::SkyPowerWithinRadiated},
                          {"20", "poor", std::nullopt}};
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.height) + " m " + std::string(test.ground));
        const FiguresResult result =
            modelled({"--frequency", "3.6", "--max-width", "592", "--max-length", "1578",
                      "--height", std::string(test.height), "--ground", std::string(test.ground)},
                     true);
        if (test.failed) {
            ASSERT_TRUE(std::holds_alternative<InvalidModel>(result));
            EXPECT_EQ(std::get<InvalidModel>(result).check, *test.failed);
        } else {
            EXPECT_TRUE(std::holds_alternative<ModelFigures>(result));
        }
    }
}

}  // namespace
}  // namespace rhombic

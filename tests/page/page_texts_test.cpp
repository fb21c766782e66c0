// The page's texts against rhombic-calc's output for the same inputs, byte for byte, and the
// program telling a listener which design its results screen shows.
#include "page/page_texts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc.hpp"
#include "export/calculation.hpp"
#include "export/grounds.hpp"
#include "export/records.hpp"
#include "flow/program.hpp"
#include "screen/headless_terminal.hpp"
#include "support/key_script.hpp"
#include "support/scripted_run.hpp"

namespace rhombic {
namespace {

// The site and the options are each given twice, as values for the page and as words for
// rhombic-calc. The two must state the same numbers, or the comparison says nothing about the
// texts.
struct PageCase {
    std::string_view name;
    SiteEntries site;
    std::vector<std::string> siteArguments;   // the same entries as rhombic-calc's options
    ModelOptions options;
    std::vector<std::string> modelArguments;  // the same options for `nec`
};

// The two overflow cases lie on either side of Single's largest value, about 3.4e38. A quarter
// wave is 75 / MHz metres: at 3.5e-36 MHz about 2.1e37, so nine of them, 1.9e38, still fit and a
// design exists, though longer sums of wire do not; at 1e-37 MHz it is 7.5e38, so the calculation
// fails before there is a design.
const std::vector<PageCase> pageCases{
    {"WorkedCase", {14.2f, 150.0f, 400.0f},
     {"--frequency", "14.2", "--max-width", "150", "--max-length", "400"}, {}, {}},
    {"HeightGroundAndUnterminated", {7.05f, 80.0f, 200.0f},
     {"--frequency", "7.05", "--max-width", "80", "--max-length", "200"},
     {12.5f, {}, Ground::Poor, false},
     {"--height", "12.5", "--ground", "poor", "--unterminated"}},
    {"DefaultsGivenOutright", {21.0f, 1000.0f, 1000.0f},
     {"--frequency", "21", "--max-width", "1000", "--max-length", "1000"},
     {20.0f, {}, Ground::Average, true},
     {"--height", "20", "--ground", "average", "--terminated"}},
    {"TooWide", {3.6f, 10.0f, 500.0f},
     {"--frequency", "3.6", "--max-width", "10", "--max-length", "500"},
     {{}, {}, Ground::Free, {}}, {"--ground", "free"}},
    // the screen shows this design; its record's leg wire overflows
    {"LegWireOverflows", {3.5e-36f, 1.0f, 1.0f},
     {"--frequency", "3.5E-36", "--max-width", "1", "--max-length", "1"}, {}, {}},
    {"QuarterWaveOverflows", {1e-37f, 1.0f, 1.0f},
     {"--frequency", "1E-37", "--max-width", "1", "--max-length", "1"}, {}, {}},
};

// The model's options are added on request, for `nec` alone among the three commands used here.
// The format is added for `design`, because the page's record is compared as JSON.
CalcRun calcRun(std::string_view command, const PageCase& c, bool withModel) {
    std::vector<std::string> arguments{"rhombic-calc", std::string(command)};
    arguments.insert(arguments.end(), c.siteArguments.begin(), c.siteArguments.end());
    if (command == "design") arguments.insert(arguments.end(), {"--format", "json"});
    if (withModel) {
        arguments.insert(arguments.end(), c.modelArguments.begin(), c.modelArguments.end());
    }
    return runCalc(arguments);
}

// The page's text, or none exactly where rhombic-calc fails with status 1.
void expectSameAsCalc(const std::optional<std::string>& text, const CalcRun& run) {
    if (run.status == 1) {
        EXPECT_FALSE(text.has_value());
        return;
    }
    // A status other than 0 or 1 is a failure of the case itself, shown with rhombic-calc's own
    // message. An ASSERT here leaves this helper and not the test, so the remaining texts of the
    // case are still compared.
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, run.out);
}

TEST(PageText, IsWhatRhombicCalcWritesForTheSameInputs) {
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.name);
        // The model options go to pageText for the record and the plan too, while calcRun leaves
        // them out. The case with its own height and ground therefore also shows that these two
        // texts do not depend on them.
        expectSameAsCalc(pageText(PageText::Record, c.site, c.options), calcRun("design", c, false));
        expectSameAsCalc(pageText(PageText::Deck, c.site, c.options), calcRun("nec", c, true));
        expectSameAsCalc(pageText(PageText::Plan, c.site, c.options), calcRun("plan", c, false));
    }
}

TEST(PageText, PlotTitleNamesTheRhombusAndFrequency) {
    const ModelOptions defaults;
    EXPECT_EQ(pageText(PageText::PlotTitle, {14.2f, 150.0f, 400.0f}, defaults),
              "31 quarter waves at 54 degrees, 14.2 MHz");
    // A given side need not be a whole count of quarter waves: 160 m at 14.2 MHz is 160 * 14.2 /
    // 75 = 30.293, written as 30.29.
    EXPECT_EQ(givenRhombusText(PageText::PlotTitle, {14.2f, 150.0f, 400.0f}, 160.0f, 50.5f,
                               defaults),
              "30.29 quarter waves at 50.5 degrees, 14.2 MHz");
}

// The table's design optimize models beside the best: the screen's, none where the screen
// shows no design or the calculation fails.
TEST(TableRhombus, IsTheDesignTablesOrNone) {
    const DesignResult worked = calculateDesign(14.2f, 150.0f, 400.0f);
    const DesignResult outside = calculateDesign(21.0f, 1000.0f, 1000.0f);
    struct TableCase {
        std::string_view name;
        SiteEntries site;
        std::optional<Single> sideM;   // none: no rhombus
        Single legAngleDeg;
    };
    for (const TableCase& c : std::vector<TableCase>{
             {"Fitted", {14.2f, 150.0f, 400.0f}, worked.sheet.sideLengthM, worked.sheet.legAngleDeg},
             {"OutsideTheRange", {21.0f, 1000.0f, 1000.0f}, outside.sheet.sideLengthM,
              outside.sheet.legAngleDeg},
             {"TooWide", {3.6f, 10.0f, 500.0f}, std::nullopt, 0},
             {"QuarterWaveOverflows", {1e-37f, 1.0f, 1.0f}, std::nullopt, 0}}) {
        SCOPED_TRACE(c.name);
        const std::optional<RhombusShape> shape = tableRhombus(c.site);
        // Stops the test on a mismatch, so that past the next line both the shape and the expected
        // side are there to be dereferenced.
        ASSERT_EQ(shape.has_value(), c.sideM.has_value());
        if (!shape) continue;
        EXPECT_EQ(shape->sideM, *c.sideM);
        EXPECT_EQ(shape->legAngleDeg, c.legAngleDeg);
    }
}

// Each call as text: "shown <record>" ("shown " alone for a record that failed), "gone".
class RecordingListener final : public ResultsListener {
public:
    // The record is made during the call, from the sheet as it is shown. A record that cannot be
    // made still leaves an entry, so the order of shown and gone stays visible.
    void designShown(const Worksheet& sheet, SearchOutcome outcome) override {
        calls.push_back("shown " + designJson({sheet, outcome}).value_or(""));
    }
    void designGone() override { calls.push_back("gone"); }
    std::vector<std::string> calls;
};

TEST(ResultsListener, HearsOfEachDesignShownAndOfItsGoing) {
    // In the scripts the first "n" declines the termination screen and leads to the three antenna
    // entries. After the results, "y" starts a new calculation at the frequency and "n" ends the
    // program.
    const std::string worked = "14.2<ret>150<ret>400<ret>";
    const std::string overflowing = "3.5E-36<ret>1<ret>1<ret>";
    const std::string workedRecord = runCalc({"rhombic-calc", "design", "--frequency", "14.2",
                                              "--max-width", "150", "--max-length", "400",
                                              "--format", "json"}).out;
    struct ListenCase {
        std::string_view name;
        std::string script;
        std::vector<std::string> calls;
        bool ended;
    };
    // A design goes when its results are answered, with "y" or with "n". A script that stops on
    // the results leaves the last design showing, so its list ends in "shown" with no "gone" after
    // it.
    const std::vector<ListenCase> cases{
        {"WaitingOnTheResults", "n" + worked, {"shown " + workedRecord}, false},
        {"ANewCalculation", "n" + worked + "y", {"shown " + workedRecord, "gone"}, false},
        {"TwoDesignsAndTheEnd", "n" + worked + "y" + overflowing + "n",
         {"shown " + workedRecord, "gone", "shown ", "gone"}, true},
        {"RefusedEntryShowsNoDesign", "n" + std::string("0<ret>"), {}, false},
    };
    for (const ListenCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessTerminal terminal(parseKeyScript(c.script));
        RecordingListener listener;
        const RunResult run = runProgramOn(terminal, &listener);
        EXPECT_EQ(listener.calls, c.calls);
        EXPECT_EQ(run.ended, c.ended);
        if (c.ended) {
            EXPECT_EQ(run.exitStatus, 0);
        }
    }
}

TEST(ResultsListener, LeavesTheScreensAsTheyAre) {
    // This design is chosen because its record overflows inside the listener while the screen can
    // still show it. If that failure reached the program, the screen would differ from the run
    // without a listener, or the run would end instead of waiting for a key.
    const std::string script = "n3.5E-36<ret>1<ret>1<ret>";
    RecordingListener listener;
    HeadlessTerminal terminal(parseKeyScript(script));
    const RunResult heard = runProgramOn(terminal, &listener);
    EXPECT_EQ(heard.screen, runScript(script).screen);
    EXPECT_TRUE(heard.waitingForKey);
}

}  // namespace
}  // namespace rhombic

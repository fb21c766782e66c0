// JSON and CSV records against the Worksheet of the same calculation, for a few thousand
// generated inputs, and every JSON output read back by Python's json.tool.
#include "export/records.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/calc.hpp"
#include "support/tool_run.hpp"
#include "numbers/number_parse.hpp"
#include "sheet/worksheet.hpp"
#include "design/quarter_wave_search.hpp"
#include "termination/termination.hpp"

namespace rhombic {
namespace {

constexpr int generatedDesigns = 3000;
constexpr int generatedTerminations = 1000;

// Where the object that opens at `at` closes, just past its "}".
std::size_t objectEnd(const std::string& json, std::size_t at) {
    int depth = 0;
    do {
        if (json[at] == '{') ++depth;
        if (json[at] == '}') --depth;
        ++at;
    } while (depth > 0 && at < json.size());
    return at;
}

// The fields of a one-line JSON object of numbers, words, flags, nulls and objects, as text.
std::map<std::string, std::string> fieldsOf(const std::string& json) {
    std::map<std::string, std::string> fields;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    std::size_t at = 1;
    while (at < json.size() && json[at] == '"') {
        const std::size_t nameEnd = json.find('"', at + 1);
        const std::size_t valueStart = nameEnd + 2;
        const std::size_t valueEnd = json[valueStart] == '{' ? objectEnd(json, valueStart)
                                                             : json.find_first_of(",}", nameEnd);
        fields[json.substr(at + 1, nameEnd - at - 1)] =
            json.substr(valueStart, valueEnd - valueStart);
        at = valueEnd + 1;
    }
    return fields;
}

// A number field read back as a Single; NaN for text that is no number.
Single readBack(const std::string& text) {
    Single value = std::nanf("");
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc{} || read.ptr != text.data() + text.size()) return std::nanf("");
    return value;
}

// The value as the interactive program keeps a typed number.
Single typed(const std::string& text) {
    return storeSingle(parseNumber(text), CheckSite::OptionValue);
}

// A positive decimal spread over `decades` decades from 10^lowest, in one of the
// program's spellings: "14.2", "1.42E1", "142d-1".
std::string generated(std::mt19937& random, double lowest, double decades) {
    std::uniform_real_distribution<double> spread(0, decades);
    const auto value = static_cast<float>(std::pow(10.0, lowest + spread(random)));
    std::string text = shortestText(value);
    switch (random() % 3) {
    case 0: return text;
    case 1: {   // the exponent form, as to_chars writes it but with "E"
        char buffer[32];
        const std::to_chars_result written =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
        std::string scientific(buffer, written.ptr);
        scientific[scientific.find('e')] = 'E';
        return scientific;
    }
    default: {   // "D" and a shifted point: 14.2 -> "142D-1"
        const std::size_t point = text.find('.');
        if (point == std::string::npos || text.find('e') != std::string::npos) return text;
        const std::size_t shift = text.size() - point - 1;
        return text.erase(point, 1) + "D-" + std::to_string(shift);
    }
    }
}

class GeneratedRecords : public testing::Test {
protected:
    // Every JSON output, one a line, for json.tool at the end.
    void keep(const std::string& json) { jsonLines_ += json; }
    void TearDown() override {
        if (jsonLines_.empty()) return;
        // one file a test and a process: CTest runs tests side by side, and other builds'
        // runs of the same test may share the temporary folder
        const std::string path = testing::TempDir() + "rhombic-calc-" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 "-" + std::to_string(::getpid()) + ".jsonl";
        std::ofstream(path) << jsonLines_;
        try {
            const ToolRun check = runTool("python3", {"-m", "json.tool", "--json-lines", path});
            EXPECT_EQ(check.status, 0) << "json.tool refused a line of " << path << ": "
                                       << check.err;
        } catch (const std::runtime_error& problem) {
            ADD_FAILURE() << problem.what() << ": python3 reads the JSON back; scripts/test "
                          << "installs it";
        }
        std::remove(path.c_str());
    }
    std::string jsonLines_;
};

TEST_F(GeneratedRecords, DesignJsonAndCsvHoldTheWorksheetValues) {
    std::mt19937 random(20261222);
    for (int n = 0; n < generatedDesigns; ++n) {
        // HF and far beyond: 1E-3 to 1E6 MHz, sites from 1 m to 10 km
        const std::string frequency = generated(random, -3, 9);
        const std::string width = generated(random, 0, 4);
        const std::string length = generated(random, 0, 4);
        SCOPED_TRACE(frequency + " " + width + " " + length);
        Worksheet sheet;
        sheet.frequencyMHz = typed(frequency);
        sheet.maxWidthM = typed(width);
        sheet.maxLengthM = typed(length);
        const SearchOutcome outcome = searchQuarterWaves(sheet);

        const std::vector<std::string> line{"rhombic-calc", "design", "--frequency", frequency,
                                            "--max-width", width, "--max-length", length};
        std::vector<std::string> jsonLine = line;
        jsonLine.insert(jsonLine.end(), {"--format", "json"});
        const CalcRun json = runCalc(jsonLine);
        ASSERT_EQ(json.status, 0) << json.err;
        keep(json.out);
        std::map<std::string, std::string> fields = fieldsOf(json.out);
        ASSERT_EQ(fields.size(), 14u);
        std::string word(1, '"');
        word += outcomeWord(outcome);
        word += '"';
        EXPECT_EQ(fields["outcome"], word);
        const bool fits = outcome != SearchOutcome::TooWide && outcome != SearchOutcome::TooLong;
        EXPECT_EQ(fields["fits_site"], fits ? "true" : "false");
        // the poles at the halves of the length and the width, which halving gives exactly
        const std::string halfLength = shortestText(sheet.antennaLengthM / 2);
        const std::string halfWidth = shortestText(sheet.antennaWidthM / 2);
        EXPECT_EQ(fields["corners"], "{\"feed\":{\"x_m\":-" + halfLength + ",\"y_m\":0},"
                                     "\"far\":{\"x_m\":" + halfLength + ",\"y_m\":0},"
                                     "\"up\":{\"x_m\":0,\"y_m\":" + halfWidth + "},"
                                     "\"down\":{\"x_m\":0,\"y_m\":-" + halfWidth + "}}");
        const std::vector<std::pair<std::string, Single>> expected{
            {"frequency_mhz", sheet.frequencyMHz},
            {"max_width_m", sheet.maxWidthM},
            {"max_length_m", sheet.maxLengthM},
            {"quarter_waves", sheet.quarterWaves},
            {"leg_wire_m", sheet.sideLengthM * 2},   // doubling a Single is exact
            {"side_m", sheet.sideLengthM},
            {"leg_angle_deg", sheet.legAngleDeg},
            {"gain_unterminated_db", sheet.gainUnterminatedDb},
            {"gain_terminated_db", sheet.gainTerminatedDb},
            {"width_m", sheet.antennaWidthM},
            {"length_m", sheet.antennaLengthM}};
        for (const auto& [name, value] : expected) {
            EXPECT_EQ(readBack(fields[name]), value) << name << " = " << fields[name];
            EXPECT_EQ(fields[name], shortestText(value)) << name;   // the shortest text
        }

        if (n % 10 == 0) {   // CSV: the same texts in the same order
            std::vector<std::string> csvLine = line;
            csvLine.insert(csvLine.end(), {"--format", "csv"});
            const CalcRun csv = runCalc(csvLine);
            const std::string row = csv.out.substr(csv.out.find('\n') + 1);
            std::string fromJson;
            for (const char* name : {"frequency_mhz", "max_width_m", "max_length_m"}) {
                fromJson += fields[name] + ",";
            }
            fromJson += std::string(outcomeWord(outcome)) + (fits ? ",true" : ",false");
            for (std::size_t at = 3; at < expected.size(); ++at) {
                fromJson += "," + fields[expected[at].first];
            }
            fromJson += ",-" + halfLength + ",0," + halfLength + ",0,0," + halfWidth + ",0,-" +
                        halfWidth;
            EXPECT_EQ(row, fromJson + "\n");
            const std::string header = csv.out.substr(0, csv.out.find('\n'));
            EXPECT_EQ(header.substr(header.find(",length_m,") + 1),
                      "length_m,corners_feed_x_m,corners_feed_y_m,corners_far_x_m,"
                      "corners_far_y_m,corners_up_x_m,corners_up_y_m,corners_down_x_m,"
                      "corners_down_y_m");
        }
    }
}

TEST_F(GeneratedRecords, TerminationJsonHoldsTheWorksheetValues) {
    std::mt19937 random(1000);
    for (int n = 0; n < generatedTerminations; ++n) {
        const std::string pep = generated(random, 0, 5);     // 1 W to 100 kW
        const std::string watts = generated(random, 0, 3);   // 1 W to 1 kW
        SCOPED_TRACE(pep + " " + watts);
        Worksheet sheet;
        sheet.pepWatts = typed(pep);
        sheet.resistorWatts = typed(watts);
        const NetworkOutcome outcome = computeNetwork(sheet);

        const CalcRun json = runCalc({"rhombic-calc", "termination", "--pep", pep,
                                      "--resistor-watts", watts, "--format", "json"});
        ASSERT_EQ(json.status, 0) << json.err;
        keep(json.out);
        std::map<std::string, std::string> fields = fieldsOf(json.out);
        ASSERT_EQ(fields.size(), 7u);
        EXPECT_EQ(readBack(fields["pep_w"]), sheet.pepWatts);
        EXPECT_EQ(readBack(fields["resistor_w"]), sheet.resistorWatts);
        EXPECT_EQ(readBack(fields["resistors"]), sheet.resistorCount);
        EXPECT_EQ(readBack(fields["per_string"]), sheet.resistorsPerString);
        if (outcome == NetworkOutcome::Network) {
            EXPECT_EQ(fields["outcome"], "\"network\"");
            EXPECT_EQ(readBack(fields["resistor_ohm"]), sheet.resistorOhms);
            EXPECT_EQ(readBack(fields["total_ohm"]), sheet.totalOhms);
        } else {
            EXPECT_EQ(fields["outcome"], "\"too_few\"");
            EXPECT_EQ(fields["resistor_ohm"], "null");
            EXPECT_EQ(fields["total_ohm"], "null");
        }
    }
}

TEST_F(GeneratedRecords, SweepJsonIsOneArray) {
    const CalcRun sweep =
        runCalc({"rhombic-calc", "sweep", "--from", "1.8", "--to", "54", "--step", "0.25",
                 "--max-width", "200", "--max-length", "500", "--format", "json"});
    ASSERT_EQ(sweep.status, 0);
    keep(sweep.out);
    EXPECT_EQ(sweep.out.front(), '[');
    EXPECT_EQ(sweep.out.find('\n'), sweep.out.size() - 1);   // on one line
}

}  // namespace
}  // namespace rhombic

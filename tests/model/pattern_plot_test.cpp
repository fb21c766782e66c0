// The pattern's CSV and polar plots of the stored 14.2 MHz run; the plots read by xmllint.
#include "model/pattern_plot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "export/real_text.hpp"
#include "model_test_data.hpp"

namespace rhombic {
namespace {

class StoredPattern : public testing::Test {
protected:
    void SetUp() override {
        std::variant<NecOutput, OutputError> parsed = parseNecOutput(storedOutput("terminated_14.2.out"));
        ASSERT_TRUE(std::holds_alternative<NecOutput>(parsed));
        output = std::get<NecOutput>(std::move(parsed));
        FigureRequest request;
        request.termination = TerminationLoad{};
        FiguresResult result = modelFigures(output, request);
        ASSERT_TRUE(std::holds_alternative<ModelFigures>(result));
        figures = std::get<ModelFigures>(std::move(result));
    }
    NecOutput output;
    ModelFigures figures;
};

TEST_F(StoredPattern, CsvHasEachDirectionOnce) {
    const std::string csv = patternCsv(output);
    EXPECT_EQ(csv.rfind("elevation_deg,azimuth_deg,gain_dbi\n", 0), 0u);
    EXPECT_NE(csv.find("\n11.00,8.00,16.85\n"), std::string::npos);   // the peak, fine table
    EXPECT_NE(csv.find("\n0.00,0.00,-999.99\n"), std::string::npos);  // the horizon
    EXPECT_EQ(csv.find("\n90.00,5.00,"), std::string::npos);          // the zenith once, at 0
    // 19 x 72 of the sky with the zenith once, the fine front's own 17 x 29 less the sky's
    // points in it (4 x 5), the rear's 5 x 17 less the sky's 1 x 4.
    const std::size_t rows = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) - 1;
    EXPECT_EQ(rows, (18 * 72 + 1) + (17 * 29 - 4 * 5) + (5 * 17 - 4));
}

TEST_F(StoredPattern, PlotsAreWellFormedAndMarkThePeakOfTheFigures) {
    struct Case {
        PlotCut cut;
        std::string_view name;
        std::string angle;
    };
    const Case cases[] = {{PlotCut::Azimuth, "azimuth", fixedText(figures.peak.direction.azimuthDeg, 2)},
                          {PlotCut::Elevation, "elevation", fixedText(figures.peak.direction.elevationDeg, 2)}};
    const bool haveXmllint = std::system("xmllint --version > /dev/null 2>&1") == 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string svg = patternSvg(output, figures, test.cut, "14.2 MHz, 150 x 400 m");
        EXPECT_NE(svg.find("id=\"peak-direction\" data-angle=\"" + test.angle + "\""), std::string::npos);
        EXPECT_NE(svg.find("Peak 16.85 dBi at 11.0 deg elevation, azimuth +8.0 and -8.0 deg"),
                  std::string::npos);
        EXPECT_NE(svg.find("stroke-dasharray=\"6,4\""), std::string::npos);   // the -3 dB ring
        EXPECT_NE(svg.find(">13.9 dBi<"), std::string::npos);                 // labelled in dBi
        if (!haveXmllint) continue;
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("rhombic_pattern_" + std::string(test.name) + ".svg");
        std::ofstream(file) << svg;
        EXPECT_EQ(std::system(("xmllint --noout " + file.string()).c_str()), 0);
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace rhombic

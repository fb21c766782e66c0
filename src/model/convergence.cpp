// The spreads, one a figure of the figures' table.
#include "model/convergence.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "export/real_text.hpp"

namespace rhombic {

// Each pointer is dereferenced unchecked, so all three must be set, in the order of
// convergenceDensities: later code takes values[0] as the lambda/20 run.
FigureSpreads figureSpreads(const std::array<const ModelFigures*, 3>& figures) {
    FigureSpreads spreads;
    for (const FigureDescription& figure : figureTable) {
        if (figure.digits.unit == FigureUnit::Flag) continue;
        // Points at the row in figureTable, which has static storage, so the spreads may outlive
        // this call.
        FigureSpread spread{&figure, {}, 0};
        for (std::size_t n = 0; n < figures.size(); ++n) spread.values[n] = figure.value(*figures[n]);
        const auto [low, high] = std::minmax_element(spread.values.begin(), spread.values.end());
        spread.spread = *high - *low;
        spreads.push_back(spread);
    }
    return spreads;
}

RecordField convergenceList(const FigureSpreads& spreads, int significant) {
    // Paired with the values by index, so a change to convergenceDensities has to be matched here.
    constexpr std::array<std::string_view, 3> atNames{"at_20", "at_30", "at_40"};
    std::vector<Record> records;
    for (const FigureSpread& spread : spreads) {
        Record record{{"figure", RecordField::Kind::Word, std::string(spread.figure->name)},
                      {"label", RecordField::Kind::Word, std::string(spread.figure->label)}};
        for (std::size_t n = 0; n < spread.values.size(); ++n) {
            record.push_back(figureField(atNames[n], spread.figure->digits.unit,
                                         spread.values[n], significant));
        }
        // Db stands for any unit here, since figureField treats only Flag differently; a share's
        // spread stays a fraction.
        record.push_back(figureField("spread", FigureUnit::Db, spread.spread, significant));
        // the spread in the text's unit (a share's in percent), to two digits
        const double scale = spread.figure->digits.unit == FigureUnit::Share ? 100 : 1;
        record.push_back({"spread_text", RecordField::Kind::Word,
                          generalText(scale * spread.spread, 2)});
        // The measured spread replaces the usual one, but the figure's resolution still limits the
        // digits: 783.7 with a spread of 45 gives "780", while a direction that did not move
        // counts as 0.25 and keeps one decimal.
        record.push_back({"supported", RecordField::Kind::Word,
                          figureText(spread.figure->digits, spread.values[0], spread.spread)});
        records.push_back(std::move(record));
    }
    return recordList("convergence", records);
}

}  // namespace rhombic

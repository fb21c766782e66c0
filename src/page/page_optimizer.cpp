// The page's search: the search replayed on the values known, a batch of quick decks a step.
#include "page/page_optimizer.hpp"

#include <atomic>
#include <span>
#include <variant>

#include "export/real_text.hpp"
#include "model/nec_output.hpp"

namespace rhombic {
namespace {

std::string number(double value) { return generalText(value, 17); }

std::string evaluationJson(const RhombusEvaluation& best) {
    return "{\"side_m\":" + number(best.candidate.sideM) +
           ",\"leg_angle_deg\":" + number(best.candidate.legAngleDeg) +
           ",\"height_m\":" + number(best.candidate.heightM) +
           ",\"goal_dbi\":" + number(*best.value) + "}";
}

Single heightOf(const ModelOptions& options) { return options.heightM.value_or(defaultHeightM); }

}  // namespace

PageOptimizer::PageOptimizer(const PageSearchInputs& inputs)
    : inputs_(inputs),
      space_(siteSearchSpace(inputs.site.frequencyMHz, inputs.site.maxWidthM,
                             inputs.site.maxLengthM, {heightOf(inputs.options)})) {}

std::vector<std::string> PageOptimizer::step() {
    batch_.clear();
    std::atomic<bool> stop = false;
    RhombusSearchSettings settings;
    settings.stop = &stop;
    settings.progress = [&](const RhombusSearchProgress& progress) {
        budget_ = progress.budget;
        if (!stop.load()) {   // a batch that was run, not the one asked for
            evaluations_ = progress.evaluations;
            best_ = progress.best;
        }
    };
    const RhombusSearchResult result =
        searchRhombus(space_, settings, [&](std::span<const RhombusCandidate> batch) {
            std::vector<std::optional<double>> values;
            for (const RhombusCandidate& candidate : batch) {
                const auto known = values_.find(
                    {candidate.sideM, candidate.legAngleDeg, candidate.heightM});
                if (known == values_.end()) break;
                values.push_back(known->second);
            }
            if (values.size() == batch.size()) return values;
            // a candidate not yet run: this batch is the step's, and the replay ends here
            batch_.assign(batch.begin(), batch.end());
            stop = true;
            return std::vector<std::optional<double>>(batch.size());
        });
    std::vector<std::string> decks;
    if (batch_.empty()) {
        result_ = result;
        evaluations_ = result.evaluations;
        best_ = result.best;
        return decks;
    }
    for (const RhombusCandidate& candidate : batch_) {
        // one height, given explicitly as rhombic-calc's search gives it
        ModelOptions options = inputs_.options;
        options.heightM = heightOf(inputs_.options);
        decks.push_back(quickDeck(inputs_.site.frequencyMHz, inputs_.site.maxWidthM,
                                  inputs_.site.maxLengthM, candidate, options, inputs_.goal,
                                  pageDeckVersion()));
    }
    return decks;
}

void PageOptimizer::take(std::size_t index, std::string_view necOutput) {
    if (index >= batch_.size()) return;
    const RhombusCandidate& candidate = batch_[index];
    std::optional<QuickFigures> run;
    if (!necOutput.empty()) {
        const std::variant<NecOutput, OutputError> parsed = parseNecOutput(necOutput);
        if (const NecOutput* output = std::get_if<NecOutput>(&parsed)) {
            run = readQuick(*output, inputs_.goal, std::nullopt);
        }
    }
    const std::optional<QuickFigures> runs[] = {run};
    values_[{candidate.sideM, candidate.legAngleDeg, candidate.heightM}] =
        candidateGoal(runs, inputs_.goal.over).value;
}

std::string PageOptimizer::stateJson() const {
    std::string json = "{\"evaluations\":" + std::to_string(evaluations_) +
                       ",\"budget\":" + std::to_string(budget_) +
                       ",\"best\":" + (best_ ? evaluationJson(*best_) : std::string("null"));
    if (result_) {
        json += ",\"end\":\"" + std::string(searchEndWord(result_->end)) +
                "\",\"batches\":" + std::to_string(result_->batches);
    }
    return json + "}";
}

std::optional<std::string> PageOptimizer::bestText(PageText which) const {
    if (!result_ || !result_->best) return std::nullopt;
    const RhombusCandidate& best = result_->best->candidate;
    ModelOptions options = inputs_.options;
    options.heightM = heightOf(inputs_.options);
    return givenRhombusText(which, inputs_.site, latticeSingle(best.sideM),
                            latticeSingle(best.legAngleDeg), options);
}

}  // namespace rhombic

// The checks of a line's options together, that several commands share: the real site's aim,
// --site against the rectangle, the options a command needs, an option idle without another,
// the modelling inputs' ranges, and two outputs naming one file. Each gives its message.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/commands/shared_options.hpp"
#include "calc/option_ids.hpp"
#include "export/model_ranges.hpp"
#include "numbers/numbers.hpp"
#include "path/path_plan.hpp"

namespace rhombic {

struct CommandEntry;

// What the checks see of a line: its command and the options given.
struct LineGiven {
    const CommandEntry& form;
    OptionSet given;
};

// What the path's ends do on a command: design and plan take them only to aim the rhombus
// (and any of them makes the real site), nec and pattern to aim it on a real site given
// otherwise, model and optimize also for the path's modes.
enum class PathEnds { MakeTheSite, AimOnTheSite, AimAndModes };

// What is wrong with the real site's aim, if anything: the bearing from --axis-bearing or from
// --to, never both; a path has two ends, and they are two places. Marks `site` given where
// the ends make it.
std::optional<std::string> siteAimProblem(PathEnds ends, const LineGiven& line,
                                          SiteOptions& site,
                                          const std::optional<PathRequest>& path);

// --site against the rectangle it stands for; with --site, the rectangle counts as given.
std::optional<std::string> siteOrRectangle(LineGiven& line);

// The first option the command needs and the line lacks.
std::optional<std::string> missingOption(const LineGiven& line);

// An option given without one it needs, or two that exclude each other.
std::optional<std::string> optionsTogether(const LineGiven& line);

// An option of the path given without both of its ends.
std::optional<std::string> pathWithoutEnds(const LineGiven& line);

// One modelling input and its physical range.
using RangedInput = std::pair<const ModelRange*, Single>;

// The deck's inputs: each height, then the wire's diameter where given.
std::vector<RangedInput> deckInputs(std::span<const Single> heightsM,
                                    std::optional<Single> wireDiameterMm);

// The first of `inputs` outside its range, then the first of `bandMHz` (--frequencies).
std::optional<std::string> outsideRanges(const std::vector<RangedInput>& inputs,
                                         std::span<const Single> bandMHz = {});

// A file the run writes, by its option: "--output" and its path; empty when not asked for.
using NamedOutput = std::pair<std::string_view, const std::string*>;

// Two of `outputs` naming one file.
std::optional<std::string> outputsApart(const LineGiven& line,
                                        std::span<const NamedOutput> outputs);

}  // namespace rhombic

// The long options of rhombic-calc by number, and the groups of them that several commands
// take; a set of options is a set of bits.
#pragma once

#include <cstdint>

namespace rhombic {

enum OptionId : int {   // getopt_long's values for the long options, past every character
    FrequencyOption = 256,
    MaxWidthOption,
    MaxLengthOption,
    PepOption,
    ResistorWattsOption,
    FromOption,
    ToOption,
    StepOption,
    HeightOption,
    WireDiameterOption,
    GroundOption,
    FormatOption,
    TerminatedOption,
    UnterminatedOption,
    BuildableOption,
    SeriesOption,
    SideOption,
    LegAngleOption,
    FrequenciesOption,
    JobsOption,
    ElevationOption,
    EngineOption,
    CheckOption,
    ConvergenceOption,
    PlotOption,
    FeetOption,
    OutputOption,
    GoalOption,
    OverOption,
    DeckOption,
    PlanOption,
    MemoryBudgetOption,
    EngineTimeoutOption,
    LongPathOption,
    LayerHeightsOption,
    MinElevationOption,
    SiteOption,
    SiteBearingOption,
    AxisBearingOption,
    BearingToleranceOption,
    MarginOption,
    OriginOption,
    StakeoutOption,
    StakeoutFormatOption,
    ModesOption,
    HelpOption,
    VersionOption,
};

// A set of options as bits: more than 32 options, so 64 bits.
using OptionSet = std::uint64_t;

constexpr OptionSet bit(OptionId id) { return OptionSet{1} << (id - FrequencyOption); }

constexpr OptionSet siteOptions = bit(MaxWidthOption) | bit(MaxLengthOption);
constexpr OptionSet designOptions = bit(FrequencyOption) | siteOptions;
// The real site's options; --site stands in for --max-width and --max-length.
constexpr OptionSet realSiteOptions = bit(SiteOption) | bit(SiteBearingOption) |
                                     bit(AxisBearingOption) | bit(BearingToleranceOption) |
                                     bit(MarginOption) | bit(OriginOption) |
                                     bit(StakeoutOption) | bit(StakeoutFormatOption);
constexpr OptionSet modelOptions = bit(HeightOption) | bit(WireDiameterOption) |
                                  bit(GroundOption) | bit(TerminatedOption) |
                                  bit(UnterminatedOption);

constexpr OptionSet givenRhombusOptions = bit(SideOption) | bit(LegAngleOption);
constexpr OptionSet engineOptions = modelOptions | siteOptions | givenRhombusOptions |
                                   bit(EngineOption) | bit(FormatOption) | bit(FeetOption) |
                                   bit(MemoryBudgetOption) | bit(EngineTimeoutOption);

constexpr OptionSet pathOptions = bit(LongPathOption) | bit(LayerHeightsOption) |
                                 bit(MinElevationOption) | bit(FormatOption);

constexpr OptionSet optimizeOptions =
    modelOptions | bit(FormatOption) | bit(PepOption) | bit(ResistorWattsOption) |
    bit(GoalOption) | bit(ElevationOption) | bit(OverOption) | bit(JobsOption) |
    bit(DeckOption) | bit(PlanOption) | bit(PlotOption) | bit(EngineOption) |
    bit(MemoryBudgetOption) | bit(EngineTimeoutOption) | bit(FromOption) | bit(ToOption) |
    pathOptions | bit(ModesOption) | bit(FeetOption);

// The path's ends and way round: on a command with the real site, the bearing to aim at.
constexpr OptionSet pathEnds = bit(FromOption) | bit(ToOption);
constexpr OptionSet siteAimOptions = realSiteOptions | pathEnds | bit(LongPathOption);

}  // namespace rhombic

// The fatal run failures: their codes, the fixed location of every check, and the report.
#pragma once

namespace rhombic {

enum class FailureCode : int {
    InvalidOperation = 5,   // also a console position off the screen
    Overflow = 6,           // a store past the largest Single; a number with no text
    DivisionByZero = 11,
};

// Every check in the program has its own fixed location number, shown after "pgm-ctr:".
// Each enumerator is used at exactly one place in the sources.
enum class CheckSite : int {
    // sheet/ and flow/
    ScreenHeadMove = 100,
    QuestionMove = 101,
    PromptMove = 102,
    IntroFirstMove = 110,
    IntroSecondMove = 111,
    PepEntry = 120,
    ResistorWattsEntry = 121,
    FrequencyEntry = 122,
    MaxWidthEntry = 123,
    MaxLengthEntry = 124,
    // design/
    QuarterWavesStart = 200,
    QuarterWave = 201,
    SideLength = 202,
    AntennaWidth = 203,
    AntennaLength = 204,
    QuarterWavesCap = 205,
    QuarterWavesUp = 206,
    QuarterWavesDown = 207,
    ShowQuarterWaves = 211,
    ShowLegWire = 212,
    ShowSideWire = 213,
    ShowLegAngle = 214,
    ShowGainUnterminated = 215,
    ShowGainTerminated = 216,
    ShowWidth = 217,
    ShowLength = 218,
    // termination/
    ResistorCount = 300,
    ResistorsPerString = 301,
    ResistorOhms = 302,
    TotalOhms = 303,
    TotalOhmsRounded = 304,
    TerminationWatts = 305,
    FirstResultMove = 310,
    SecondResultMove = 311,
    ThirdResultMove = 312,
    ShowResistorCount = 320,
    ShowResistorOhms = 321,
    ShowResistorsPerString = 322,
    ShowTotalOhms = 323,
    BuildableResistorOhms = 330,
    BuildableTotalOhms = 331,
    BuildableWattsEach = 332,
    BuildableRatingShare = 333,
    // model/
    LatticeValue = 350,
    // calc/
    OptionValue = 400,
    SweepFrequency = 401,
    RecordLegWire = 402,
    RecordHalfMeasure = 403,
    GivenQuarterWaves = 404,
    ModelTerminationWatts = 405,
    FeetToMetres = 406,
    MetresToFeet = 407,
    OptimizeScreenLoad = 408,
    OptimizeNeededLoad = 409,
    OptimizeSiteLength = 410,
    OptimizeSiteWidth = 411,
    // page/
    PageBandFrequency = 450,
    PageTerminationWatts = 451,
    PageSiteLength = 452,
    PageSiteWidth = 453,
    PageHalfPep = 454,
    // path/
    PositionLatitude = 500,
    PositionLongitude = 501,
    PathDistance = 502,
    PathBearing = 503,
    PathBearingBack = 504,
    LongPathDistance = 505,
    LongPathBearing = 506,
    LongPathBearingBack = 507,
    BearingTurn = 508,
    HopElevation = 509,
};

// Whoever shows the report and ends the run; the Console binds itself while it exists.
class FailureReporter {
public:
    virtual ~FailureReporter() = default;
    [[noreturn]] virtual void reportRunFailure(FailureCode code, CheckSite site) = 0;
};

// While it exists, reportRunFailure calls `reporter`; when it goes, the reporter bound before
// it (or none) is bound again. Precondition: bindings end in the reverse order of their start.
class ReporterBinding {
public:
    explicit ReporterBinding(FailureReporter& reporter);
    ~ReporterBinding();
    ReporterBinding(const ReporterBinding&) = delete;
    ReporterBinding& operator=(const ReporterBinding&) = delete;

private:
    FailureReporter& reporter_;
    FailureReporter* previous_;
};

// Writes "Error", the code, " at pgm-ctr:" and the location on a new line, then ends the
// program with status 0. Precondition: a reporter is bound.
[[noreturn]] void reportRunFailure(FailureCode code, CheckSite site);

}  // namespace rhombic

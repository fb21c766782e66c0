// On the real site the design is designOnSite's, placed where it has the most room, and the
// stake-out goes beside the output; off it, the table's design for the site's rectangle.
#include "calc/commands/design/design_commands.hpp"

#include <variant>

#include "calc/commands/shared_output.hpp"
#include "calc/exit_status.hpp"
#include "calc/site_command.hpp"
#include "design/quarter_wave_search.hpp"
#include "export/plan_drawing.hpp"
#include "export/records.hpp"
#include "export/screen_lines.hpp"
#include "export/stakeout.hpp"

namespace rhombic {
namespace {

// `request`'s design on its real site, written by `write(result, site, placed)`, with the
// stake-out file; or the run that refuses the site.
template <typename Write>
CalcRun onSite(std::string_view command, const SiteDesignRequest& request,
               std::optional<Single> poleHeightM, Write write) {
    // Lengths are in metres here even when the line was in feet, since the readers' checks have
    // converted them: a height of 30 ft arrives as about 9.144. Without --height the default
    // height stands in.
    const SiteAsk ask{command, request.frequencyMHz, request.maxWidthM, request.maxLengthM,
                      request.site, request.path, request.unit,
                      static_cast<double>(poleHeightM.value_or(defaultHeightM))};
    // Each step gives either its result or a finished run that refuses the site, and that run is
    // returned unchanged. The variants are named locals because `site`, `result` and `placed`
    // below refer into them.
    std::variant<SiteSetup, CalcRun> taken = takeSite(ask);
    if (CalcRun* refused = std::get_if<CalcRun>(&taken)) return *refused;
    const SiteSetup& site = std::get<SiteSetup>(taken);
    std::variant<SiteDesigned, CalcRun> designed = designedOnSite(ask, site);
    if (CalcRun* refused = std::get_if<CalcRun>(&designed)) return *refused;
    const auto& [result, placed] = std::get<SiteDesigned>(designed);
    // The empty third field is where runPlan and runNec put siteWarning when there is no real
    // site.
    return {doneStatus, write(result, site, placed), {}, request.outputPath,
            stakeoutFiles(ask, site, placed)};
}

// Takes the rectangle in metres and ignores any pole height. The result stays in metres until a
// caller converts it with designIn.
DesignResult tableDesign(const SiteDesignRequest& request) {
    return calculateDesign(request.frequencyMHz, request.maxWidthM, request.maxLengthM);
}

}  // namespace

CalcRun runDesign(const DesignRequest& request, FailureReporter& failures) {
    if (request.site.given) {
        // Capturing by reference is sound because onSite calls the writer before it returns and
        // does not keep it.
        return onSite("design", request, request.poleHeightM,
                      [&](const DesignResult& result, const SiteSetup&, const SitePlacement& placed) {
                          // The placement joins the record as a group of its own. Text output gets
                          // it as placementText after the design's lines instead, and the other
                          // formats append nothing, as their record already holds it.
                          Record record = designRecord(result);
                          record.push_back(recordGroup("placement", placed.record));
                          return singleOutput(
                              request.format,
                              [&] { return designLines(result, failures); },
                              [&] { return record; }) +
                                 (request.format == OutputFormat::Text ? placementText(placed.record)
                                                                       : std::string());
                      });
    }
    const DesignResult design = tableDesign(request);
    // shownDesignLines takes the design in metres together with the unit, while designRecord takes
    // one that designIn has already converted. Passing the converted design to both would mix the
    // two.
    return {doneStatus,
            singleOutput(
                request.format, [&] { return shownDesignLines(design, request.unit, failures); },
                [&] { return designRecord(designIn(design, request.unit), request.unit); }),
            {}, request.outputPath};
}

CalcRun runPlan(const PlanRequest& request) {
    if (request.site.given) {
        // The drawing on the real site needs only the result's sheet, beside the site and the
        // placement.
        return onSite("plan", request, request.poleHeightM,
                      [](const DesignResult& result, const SiteSetup& site,
                         const SitePlacement& placed) { return sitePlanOf(site, result.sheet, placed); });
    }
    const DesignResult design = tableDesign(request);
    return {doneStatus, planDrawing(designIn(design, request.unit), request.unit),
            siteWarning("plan", design, request.unit), request.outputPath};
}

CalcRun runNec(const NecRequest& request, std::string_view version) {
    if (request.site.given) {
        // The height for the site comes from the deck options, the same ones necDeck receives, so
        // a given --height serves both.
        return onSite("nec", request, request.model.heightM,
                      [&](const DesignResult& result, const SiteSetup&, const SitePlacement&) {
                          return necDeck(result, request.model, version);
                      });
    }
    const DesignResult design = tableDesign(request);
    // The deck is written from the unconverted design, so --feet leaves its lengths in metres; the
    // unit reaches only the warning.
    return {doneStatus, necDeck(design, request.model, version),
            siteWarning("nec", design, request.unit), request.outputPath};
}

}  // namespace rhombic

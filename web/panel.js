// The panel beside the terminal: the design that the results screen shows (the program says
// which, as its JSON record; the page never reads the screen), its plan, its model over the
// chosen ground and its files. Every text comes from the program's own code, through the
// C functions of src/page/web_exports.cpp on an instance of the program that never runs.
//
// The model runs in the NEC engine's worker (nec_engine.js): its nec2c on the deck, then the
// model code of rhombic-calc (rhombic_model.wasm) on nec2c's output, so typing never waits.
//
//   const panel = new RhombicPanel(calculator)   calculator: a promise of that instance
//   panel.showDesign(record)   the record's JSON text; "" when the design has no record;
//                              null when no design is on the screen
//   panel.shown                for whoever drives the page: { record, texts, options,
//                              figures, optimized }, figures the model's (page/page_model.hpp)
//                              once it has run on the deck of texts, else null; optimized
//                              the optimizer's last result once its best design is modelled:
//                              { state, texts, figures }, state the search's
//                              (page/page_optimizer.hpp), texts and figures the best design's
//   panel.optimizer            the RhombicOptimizer that the button runs (optimizer.js)
"use strict";
(function () {
  const pageText = { record: 0, deck: 1, plan: 2, figuresDeck: 3 };
  // rhombic-calc's defaults: controls left at them give its output with no option.
  const defaultHeightM = 20;
  const defaultGround = "average";
  const modelDelayMs = 250;
  const goalElevationDeg = 10;

  const outcomeWords = {
    fitted: "fits the site",
    outside_range: "outside the table of 9 to 55 quarter waves",
    too_wide: "too wide for the site at the fewest quarter waves",
    too_long: "too long for the site at the fewest quarter waves",
  };

  // A height as rhombic-calc reads a plain decimal: a number of metres above 0, or null.
  function heightOf(text) {
    if (!/^\s*(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?\s*$/.test(text)) return null;
    const metres = Math.fround(Number(text));
    return metres > 0 && Number.isFinite(metres) ? metres : null;
  }

  function metres(text) { return Number(text).toFixed(2) + " m"; }

  function element(id) { return document.getElementById(id); }

  function showSvg(container, svgText) {
    const parsed = new DOMParser().parseFromString(svgText, "image/svg+xml");
    container.replaceChildren(document.importNode(parsed.documentElement, true));
  }

  function degrees(value) { return `${Math.round(value)}\u00b0`; }

  // The figures as the panel shows them.
  function figureTexts(figures) {
    const reactance = figures.feed_reactance_ohm;
    const azimuth = figures.split ? `\u00b1${degrees(Math.abs(figures.peak_azimuth_deg))}`
                                  : degrees(figures.peak_azimuth_deg);
    return {
      peakGain: `${figures.peak_dbi.toFixed(2)} dBi`,
      peakDirection: `${degrees(figures.peak_elevation_deg)} up, ${azimuth} off the axis`,
      axisGain: `${figures.axis_at_peak_elevation_dbi.toFixed(2)} dBi`,
      frontToBack: `${figures.front_to_back_db.toFixed(1)} dB`,
      feedImpedance: `${figures.feed_resistance_ohm.toFixed(0)} ` +
        `${reactance < 0 ? "\u2212" : "+"} j${Math.abs(reactance).toFixed(0)} \u03a9`,
      swr: figures.swr_600 === null ? "\u221e" : `${figures.swr_600.toFixed(2)} on 600 \u03a9`,
    };
  }

  class RhombicPanel {
    constructor(calculator) {
      this.calculator_ = calculator;
      this.calc_ = null;
      this.site_ = null;      // the record of the design on the screen, parsed
      this.urls_ = [];
      this.shown = { record: null, texts: null, options: null, figures: null, optimized: null };
      this.engine_ = new NecEngine();
      this.optimizer = new RhombicOptimizer({ engines: RhombicOptimizer.defaultEngines() });
      this.bestEngine_ = new NecEngine();
      this.optimizeInputs_ = null;   // the search the button would start, as the controls stand
      this.optimizing_ = 0;          // the latest search's number: an older one's answer is dropped
      this.searching_ = false;
      this.bestUrls_ = [];
      element("optimize-button").addEventListener("click", () => this.optimize_());
      element("optimize-cancel").addEventListener("click", () => this.cancelOptimize_("cancelled"));
      this.modelRuns_ = 0;       // the latest run's number: an older run's answer is dropped
      this.modelling_ = false;
      this.modelTimer_ = null;
      this.groundsFilled_ = false;
      for (const id of ["height", "ground", "terminated"]) {
        element(id).addEventListener("input", () => this.update_());
      }
      element("model-controls").addEventListener("submit", (event) => event.preventDefault());
    }

    showDesign(record) {
      this.shown.record = record;
      if (record === null || record === "") {
        this.site_ = null;
        element("panel-design").hidden = true;
        element("panel-summary").textContent = record === null
          ? "When the results screen shows a design, its plan, its model and its files " +
            "appear here."
          : "The design on the screen has no record: its leg wire is past the largest " +
            "number the program keeps.";
        this.shown.texts = null;
        this.stopModel_();
        this.optimizeInputs_ = null;
        this.cancelOptimize_("");
        return;
      }
      this.site_ = JSON.parse(record);
      this.calculator_.then((calc) => {
        this.calc_ = calc;
        this.fillGrounds_();
        if (this.shown.record === record) this.update_();
      }, () => {
        element("panel-summary").textContent = "The panel could not start the calculator.";
      });
    }

    fillGrounds_() {
      if (this.groundsFilled_) return;
      const select = element("ground");
      for (let index = 0; ; ++index) {
        const name = this.calc_._rhombicGroundName(index);
        if (!name) break;
        const option = document.createElement("option");
        option.value = String(index);
        option.textContent = this.calc_.UTF8ToString(name);
        option.selected = option.textContent === defaultGround;
        select.appendChild(option);
      }
      this.groundsFilled_ = true;
    }

    // The texts for the design on the screen and the controls as they stand.
    update_() {
      const site = this.site_;
      if (!site || !this.calc_) return;
      const heightInput = element("height");
      const heightM = heightOf(heightInput.value);
      heightInput.setAttribute("aria-invalid", String(heightM === null));
      element("height-note").hidden = heightM !== null;
      const groundSelect = element("ground");
      const ground = groundSelect.selectedOptions[0]?.textContent ?? defaultGround;
      const terminated = element("terminated").checked;
      const options = {
        heightM: heightM !== null && heightM !== defaultHeightM ? heightM : null,
        ground: ground !== defaultGround ? ground : null,
        terminated: terminated ? null : false,
      };
      const text = (which) => {
        const at = this.calc_._rhombicPageText(
          which, site.frequency_mhz, site.max_width_m, site.max_length_m,
          options.heightM ?? 0, options.heightM !== null ? 1 : 0,
          options.ground !== null ? Number(groundSelect.value) : -1,
          options.terminated === null ? -1 : 0);
        return at ? this.calc_.UTF8ToString(at) : null;
      };
      const texts = {
        record: text(pageText.record),
        deck: heightM !== null ? text(pageText.deck) : null,
        // the deck rhombic-calc model runs for its figures: the same figures as it prints
        figuresDeck: heightM !== null ? text(pageText.figuresDeck) : null,
        plan: text(pageText.plan),
      };
      this.shown.texts = texts;
      this.shown.options = options;
      this.showSummary_(site);
      this.showPlan_(texts.plan);
      this.offerFiles_(site, texts);
      element("panel-design").hidden = false;
      this.model_(site, texts.figuresDeck, terminated, heightM, ground);
      this.offerOptimize_(texts.deck === null ? null : {
        frequencyMHz: site.frequency_mhz, maxWidthM: site.max_width_m,
        maxLengthM: site.max_length_m, heightM: options.heightM ?? 0,
        heightGiven: options.heightM !== null ? 1 : 0,
        ground: options.ground !== null ? Number(groundSelect.value) : -1,
        terminated: options.terminated === null ? -1 : 0, goal: 0,
        elevationDeg: goalElevationDeg,
        title: `${heightM} m over ${ground} ground`, terminatedDeck: terminated,
      });
    }

    stopModel_() {
      ++this.modelRuns_;
      this.shown.figures = null;
      if (this.modelling_) this.engine_.cancel();
      this.modelling_ = false;
    }

    showModelState_(state, text) {
      const label = element("model-state");
      label.className = `state ${state}`;
      label.textContent = text;
    }

    showFigures_(texts) {
      for (const cell of document.querySelectorAll("#figures dd")) {
        cell.textContent = texts ? texts[cell.dataset.figure] : "\u2013";
      }
    }

    // The two plots of `figures`, or in their place `note`.
    showPlots_(figures, note = "") {
      for (const [id, svg] of [["azimuth-plot", figures?.azimuthSvg],
                               ["elevation-plot", figures?.elevationSvg]]) {
        const drawing = element(id).querySelector(".plot-drawing");
        if (svg) {
          drawing.classList.remove("placeholder");
          showSvg(drawing, svg);
        } else {
          drawing.classList.add("placeholder");
          drawing.textContent = note;
        }
      }
    }

    // The deck through the engine and the figures of its output; only the latest counts.
    model_(site, deck, terminated, heightM, ground) {
      this.stopModel_();
      this.showFigures_(null);
      if (deck === null) {
        this.showPlots_(null, "no pattern without a deck");
        this.showModelState_("", "no deck to model");
        return;
      }
      this.showPlots_(null, "the pattern comes with the model");
      const run = this.modelRuns_;
      const title = `${site.frequency_mhz} MHz, ${site.quarter_waves} quarter waves, ` +
                    `${heightM} m over ${ground} ground`;
      this.modelling_ = true;
      this.showModelState_("running", "modelling\u2026");
      // a moment's grace, so that typing a height starts one model, not one a keystroke
      clearTimeout(this.modelTimer_);
      this.modelTimer_ = setTimeout(() => {
        if (run === this.modelRuns_) this.runModel_(run, deck, terminated, title);
      }, modelDelayMs);
    }

    runModel_(run, deck, terminated, title) {
      this.engine_.run(deck, { figures: { terminated, title } }).then((result) => {
        if (run !== this.modelRuns_) return;
        this.modelling_ = false;
        const figures = JSON.parse(result.figures.json);
        if (figures.invalid || figures.error) {
          this.showPlots_(null, "no pattern: the model failed");
          this.showModelState_("failed", figures.invalid
            ? `not valid: ${figures.invalid} (${figures.detail})` : figures.error);
          return;
        }
        this.shown.figures = figures;
        this.showFigures_(figureTexts(figures));
        this.showPlots_(result.figures);
        this.showModelState_("done", `modelled in ${(result.elapsedMs / 1000).toFixed(1)} s`);
      }, (error) => {
        if (run !== this.modelRuns_ || error.cancelled) return;
        this.modelling_ = false;
        this.showPlots_(null, "no pattern: the engine failed");
        this.showModelState_("failed", error.message);
      });
    }

    // New inputs end the search of the old ones and its result; the button offers the new.
    offerOptimize_(inputs) {
      const same = JSON.stringify(inputs) === JSON.stringify(this.optimizeInputs_);
      this.optimizeInputs_ = inputs;
      if (!same) this.cancelOptimize_("");
      element("optimize-button").disabled = inputs === null || this.searching_;
    }

    showOptimizeState_(state, text) {
      const label = element("optimize-state");
      label.className = `state ${state}`;
      label.textContent = text;
    }

    optimize_() {
      const inputs = this.optimizeInputs_;
      if (!inputs || this.searching_) return;
      const run = ++this.optimizing_;
      this.searching_ = true;
      this.shown.optimized = null;
      element("optimize-result").hidden = true;
      element("optimize-button").disabled = true;
      element("optimize-progress").hidden = false;
      const bar = element("optimize-progress").querySelector("progress");
      bar.removeAttribute("value");
      this.showOptimizeState_("running", "starting the search\u2026");
      this.optimizer.run(inputs, ({ done, budget, best }) => {
        if (run !== this.optimizing_) return;
        bar.max = budget || 1;
        bar.value = Math.min(done, bar.max);
        this.showOptimizeState_("running", `${done} of at most ${budget} runs` + (best
          ? `, best so far ${best.goal_dbi.toFixed(2)} dBi at side ${best.side_m.toFixed(2)} m, ` +
            `${best.leg_angle_deg.toFixed(2)}\u00b0` : ""));
      }).then((result) => {
        if (run !== this.optimizing_) return;
        this.showBest_(run, inputs, result);
      }, (error) => {
        if (run !== this.optimizing_ || error.cancelled) return;
        this.endOptimize_();
        this.showOptimizeState_("failed", error.message);
      });
    }

    endOptimize_() {
      this.searching_ = false;
      element("optimize-progress").hidden = true;
      element("optimize-button").disabled = this.optimizeInputs_ === null;
    }

    // Stops the search and the best design's model; `note` says why ("" says nothing).
    cancelOptimize_(note) {
      ++this.optimizing_;
      this.optimizer.cancel();
      this.bestEngine_.cancel();
      this.endOptimize_();
      this.shown.optimized = null;
      element("optimize-result").hidden = true;
      this.showOptimizeState_(note ? "failed" : "", note ? "The search was cancelled." : "");
    }

    // The best design: its summary, plan and files at once, its figures once its deck is run.
    showBest_(run, inputs, { state, texts, runs, elapsedMs }) {
      const best = state.best;
      const seconds = (elapsedMs / 1000).toFixed(1);
      if (!best || !texts.record) {
        this.endOptimize_();
        this.showOptimizeState_("failed", state.end === "nothing_fits"
          ? "No rhombus of a wavelength a side fits this site."
          : `No design found (${state.end}, ${runs} runs).`);
        return;
      }
      const rhombus = JSON.parse(texts.record);
      const corners = rhombus.corners;
      element("best-summary").textContent =
        `Side ${rhombus.side_m.toFixed(2)} m, leg angle ${rhombus.leg_angle_deg.toFixed(2)}\u00b0 ` +
        `(${rhombus.quarter_waves.toFixed(2)} quarter waves), ` +
        `${metres(rhombus.width_m)} \u00d7 ${metres(rhombus.length_m)}; poles from the centre: ` +
        `feed x ${corners.feed.x_m.toFixed(2)} m, far x ${corners.far.x_m.toFixed(2)} m, ` +
        `sides y \u00b1${corners.up.y_m.toFixed(2)} m. ` +
        `${best.goal_dbi.toFixed(2)} dBi on the axis at ${inputs.elevationDeg}\u00b0 up.`;
      const plan = element("best-plan").querySelector(".plot-drawing");
      plan.classList.remove("placeholder");
      showSvg(plan, texts.plan);
      this.offerBestFiles_(inputs, rhombus, texts);
      this.showBestFigures_(null);
      element("optimize-result").hidden = false;
      this.showOptimizeState_("running",
        `${state.evaluations} runs in ${state.batches} batches (${seconds} s, ${state.end}); ` +
        "modelling the best design\u2026");
      const title = `best rhombus, side ${rhombus.side_m} m, leg angle ` +
                    `${rhombus.leg_angle_deg} deg, ${inputs.frequencyMHz} MHz, ${inputs.title}`;
      this.bestEngine_.run(texts.figuresDeck, { figures: { terminated: inputs.terminatedDeck, title } })
        .then((result) => {
          if (run !== this.optimizing_) return;
          this.endOptimize_();
          const figures = JSON.parse(result.figures.json);
          if (figures.invalid || figures.error) {
            this.showOptimizeState_("failed", figures.invalid
              ? `the best design is not valid: ${figures.invalid}` : figures.error);
            return;
          }
          this.showBestFigures_(figures);
          for (const [id, svg] of [["best-azimuth-plot", result.figures.azimuthSvg],
                                   ["best-elevation-plot", result.figures.elevationSvg]]) {
            const drawing = element(id).querySelector(".plot-drawing");
            drawing.classList.remove("placeholder");
            showSvg(drawing, svg);
          }
          this.shown.optimized = { state, texts, figures };
          this.showOptimizeState_("done",
            `${state.evaluations} runs in ${state.batches} batches, ${seconds} s (${state.end})`);
        }, (error) => {
          if (run !== this.optimizing_ || error.cancelled) return;
          this.endOptimize_();
          this.showOptimizeState_("failed", error.message);
        });
    }

    // The best design's figures beside those of the design on the screen.
    showBestFigures_(figures) {
      const best = figures ? figureTexts(figures) : null;
      const table = this.shown.figures ? figureTexts(this.shown.figures) : null;
      for (const cell of document.querySelectorAll("#best-figures td")) {
        const which = cell.dataset.best ? best : table;
        cell.textContent = which ? which[cell.dataset.best ?? cell.dataset.table] : "\u2013";
      }
    }

    offerBestFiles_(inputs, rhombus, texts) {
      for (const url of this.bestUrls_) URL.revokeObjectURL(url);
      this.bestUrls_ = [];
      const base = `rhombic-${inputs.frequencyMHz}MHz-best`;
      for (const [id, content, name, type] of [
        ["best-deck", texts.deck, `${base}.nec`, "text/plain"],
        ["best-plan-file", texts.plan, `${base}-plan.svg`, "image/svg+xml"],
        ["best-record", texts.record, `${base}.json`, "application/json"]]) {
        const link = element(id);
        const url = URL.createObjectURL(new Blob([content], { type }));
        this.bestUrls_.push(url);
        link.href = url;
        link.download = name;
      }
    }

    showSummary_(site) {
      const summary = element("panel-summary");
      summary.replaceChildren();
      const strong = document.createElement("strong");
      strong.textContent = `${site.frequency_mhz} MHz`;
      const outcome = document.createElement("span");
      outcome.className = "outcome";
      outcome.textContent = outcomeWords[site.outcome] ?? site.outcome;
      summary.append(strong,
        ` \u00b7 ${site.quarter_waves} quarter waves a side \u00b7 ` +
        `${metres(site.width_m)} \u00d7 ${metres(site.length_m)} on a site of ` +
        `${metres(site.max_width_m)} \u00d7 ${metres(site.max_length_m)} \u00b7 `, outcome);
    }

    showPlan_(svgText) {
      const drawing = element("plan-drawing");
      if (!svgText) {
        drawing.textContent = "No plan for this design.";
        return;
      }
      showSvg(drawing, svgText);
    }

    offerFiles_(site, texts) {
      for (const url of this.urls_) URL.revokeObjectURL(url);
      this.urls_ = [];
      const base = `rhombic-${site.frequency_mhz}MHz`;
      const offer = (id, content, name, type) => {
        const link = element(id);
        if (content === null) {
          link.removeAttribute("href");
          link.setAttribute("aria-disabled", "true");
          return;
        }
        const url = URL.createObjectURL(new Blob([content], { type }));
        this.urls_.push(url);
        link.href = url;
        link.download = name;
        link.removeAttribute("aria-disabled");
      };
      offer("download-deck", texts.deck, `${base}.nec`, "text/plain");
      offer("download-plan", texts.plan, `${base}-plan.svg`, "image/svg+xml");
      offer("download-record", texts.record, `${base}.json`, "application/json");
    }
  }

  self.RhombicPanel = RhombicPanel;
})();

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
//                              figures, necOutput, refinedOutput, optimized }, figures the
//                              model's (page/page_model.hpp) once it has run on the deck of
//                              texts, else null, necOutput what nec2c wrote for them and
//                              refinedOutput for the refinement's deck, denserOutputs
//                              with the convergence the denser decks' (each { output,
//                              refinedOutput }), else null; optimized the
//                              optimizer's last result once its best design is modelled:
//                              { state, texts, figures, necOutput, refinedOutput, goal,
//                              tableFigures }, goal OptimizerGoal.shown (optimizer.js), state
//                              the search's (page/page_optimizer.hpp), texts, figures and
//                              nec2c's output the best design's, tableFigures those of the
//                              table's design beside it (null where it is refused)
//                              bands: the band view's rows once modelled, each { band,
//                              frequencyMHz, figures, necOutput } (figures as above, or
//                              { invalid, detail, remedy } or { error }); resistors: the
//                              resistors' JSON (page/page_resistors.hpp) as shown, or null
//   panel.optimizer            the RhombicOptimizer that the button runs (optimizer.js)
"use strict";
(function () {
  const pageText = { record: 0, deck: 1, plan: 2, figuresDeck: 3, plotTitle: 4 };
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

  // A number of the panel's own fields: a plain decimal as rhombic-calc reads one, with a
  // decimal point or a decimal comma ("12.5", "12,5", "1,25e1"); null for anything else
  // ("1,2,3", "1.2,5", "12 m"). The terminal keeps its own reading of what is typed there.
  function decimalOf(text) {
    const plain = text.trim().replace(/^(\d*),(\d*)(?=$|[eE])/, "$1.$2");
    if (!/^(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/.test(plain)) return null;
    return Number(plain);
  }

  // A height in metres or a power in watts: a number above 0 as a Single, or null.
  function positiveOf(text) {
    const number = decimalOf(text);
    if (number === null) return null;
    const metres = Math.fround(number);
    return metres > 0 && Number.isFinite(metres) ? metres : null;
  }

  function noNetworkRow(load) {
    const line = document.createElement("tr");
    const td = document.createElement("td");
    td.colSpan = 4;
    td.className = "invalid";
    td.textContent = `No network of these resistors takes ${load} W within their rating.`;
    line.appendChild(td);
    return line;
  }

  const svgSpace = "http://www.w3.org/2000/svg";

  function svgElement(name, attributes, text) {
    const node = document.createElementNS(svgSpace, name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // The band view's chart: the peak gain (bars, left scale) and the SWR on 600 ohm (line,
  // right scale) on each band; a band without figures is marked "invalid" in its place.
  // Drawn for a width of 400, with text of 13 units, so that it reads at 400 px.
  function bandChart(rows) {
    const width = 400;
    const height = 230;
    const left = 40;
    const right = 40;
    const top = 26;
    const bottom = 36;
    const plotHeight = height - top - bottom;
    const valid = rows.filter((row) => !row.figures.invalid && !row.figures.error);
    const gains = valid.map((row) => row.figures.peak_dbi);
    const swrs = valid.map((row) => row.figures.swr_600).filter((swr) => swr !== null);
    const gainTop = Math.max(5, Math.ceil(Math.max(0, ...gains) / 5) * 5);
    const swrTop = Math.max(2, Math.ceil(Math.max(1, ...swrs)));
    const step = (width - left - right) / Math.max(1, rows.length);
    const x = (at) => left + step * (at + 0.5);
    const gainY = (dbi) => top + plotHeight * (1 - Math.max(0, dbi) / gainTop);
    const swrY = (swr) => top + plotHeight * (1 - (Math.min(swr, swrTop) - 1) / (swrTop - 1));
    const svg = svgElement("svg", { viewBox: `0 0 ${width} ${height}`, "font-size": 13,
                                    "font-family": "sans-serif" });
    svg.appendChild(svgElement("rect", { width, height, fill: "#15181d" }));
    for (let tick = 0; tick <= 4; ++tick) {
      const y = top + plotHeight * tick / 4;
      svg.appendChild(svgElement("line", { x1: left, x2: width - right, y1: y, y2: y,
                                           stroke: "#2b3039" }));
      svg.appendChild(svgElement("text", { x: left - 4, y: y + 4, "text-anchor": "end",
                                           fill: "#e0a43a" }, String(gainTop * (4 - tick) / 4)));
      svg.appendChild(svgElement("text", { x: width - right + 4, y: y + 4, fill: "#8fd3ff" },
                                 (1 + (swrTop - 1) * (4 - tick) / 4).toFixed(1)));
    }
    svg.appendChild(svgElement("text", { x: 4, y: 15, fill: "#e0a43a" }, "peak dBi"));
    svg.appendChild(svgElement("text", { x: width - 4, y: 15, "text-anchor": "end",
                                         fill: "#8fd3ff" }, "SWR 600 \u03a9"));
    const points = [];
    rows.forEach((row, at) => {
      svg.appendChild(svgElement("text", { x: x(at), y: height - bottom + 16,
                                           "text-anchor": "middle", fill: "#d5d9df" },
                                 row.band));
      if (row.figures.invalid || row.figures.error) {
        svg.appendChild(svgElement("text", { x: x(at), y: top + plotHeight - 6,
                                             "text-anchor": "middle", fill: "#ef7a6d",
                                             "font-size": 11 }, "invalid"));
        points.push(null);
        return;
      }
      const y = gainY(row.figures.peak_dbi);
      svg.appendChild(svgElement("rect", { x: x(at) - step * 0.3, y, width: step * 0.6,
                                           height: top + plotHeight - y, fill: "#e0a43a",
                                           opacity: 0.85 }));
      points.push(row.figures.swr_600 === null ? null : [x(at), swrY(row.figures.swr_600)]);
    });
    let path = "";
    let pen = false;
    for (const point of points) {
      if (!point) { pen = false; continue; }
      path += `${pen ? "L" : "M"}${point[0].toFixed(1)},${point[1].toFixed(1)}`;
      pen = true;
      svg.appendChild(svgElement("circle", { cx: point[0], cy: point[1], r: 3.5,
                                             fill: "#8fd3ff" }));
    }
    if (path) {
      svg.appendChild(svgElement("path", { d: path, fill: "none", stroke: "#8fd3ff",
                                           "stroke-width": 2 }));
    }
    svg.appendChild(svgElement("text", { x: width / 2, y: height - 4, "text-anchor": "middle",
                                         fill: "#8a929e", "font-size": 11 },
                               "band (bars: peak gain; line: SWR on 600 \u03a9)"));
    return svg;
  }

  function metres(text) { return Number(text).toFixed(2) + " m"; }

  function element(id) { return document.getElementById(id); }

  function showSvg(container, svgText) {
    const parsed = new DOMParser().parseFromString(svgText, "image/svg+xml");
    container.replaceChildren(document.importNode(parsed.documentElement, true));
  }

  // A figure's text as rhombic-calc model prints it (the digits the model supports), its
  // minus the typographic one.
  function shown(text) { return text.replace(/^-/, "\u2212"); }
  function shownSwr(text) { return text === "infinite" ? "\u221e" : text; }

  // The figures as the panel shows them, from the texts the model code gives them; the
  // band* ones are the cells of the optimizer's table of the best at each frequency.
  function figureTexts(figures) {
    const t = figures.texts;
    const azimuth = figures.split ? `\u00b1${t.peak_azimuth_deg.replace(/^-/, "")}\u00b0`
                                  : `${shown(t.peak_azimuth_deg)}\u00b0`;
    return {
      peakGain: `${shown(t.peak_dbi)} dBi`,
      peakDirection: `${t.peak_elevation_deg}\u00b0 up, ${azimuth} off the axis`,
      bandPeak: `${shown(t.peak_dbi)} dBi at ${t.peak_elevation_deg}\u00b0`,
      bandFrontToBack: `${shown(t.front_to_back_db)} dB`,
      bandSwr: shownSwr(t.swr_600),
      axisGain: `${shown(t.axis_at_peak_elevation_dbi)} dBi`,
      frontToBack: `${shown(t.front_to_back_db)} dB, ${shown(t.front_to_rear_db)} dB`,
      beamwidth: `${t.beamwidth_azimuth_deg}\u00b0 azimuth, ` +
        `${t.beamwidth_elevation_deg}\u00b0 elevation`,
      feedImpedance: `${shown(t.feed_resistance_ohm)} ` +
        `${t.feed_reactance_ohm.startsWith("-") ? "\u2212" : "+"} ` +
        `j${t.feed_reactance_ohm.replace(/^-/, "")} \u03a9`,
      swr: `${shownSwr(t.swr_600)} on 600 \u03a9, ${shownSwr(t.swr_800)} on 800 \u03a9`,
      swr50: `${shownSwr(t.swr_50_via_12_to_1)} via 12:1, ` +
        `${shownSwr(t.swr_50_via_16_to_1)} via 16:1`,
    };
  }

  // Where the input power goes, as rhombic-calc model names the shares.
  const budgetParts = [
    { share: "sky_share", name: "sky", colour: "#7fc48a" },
    { share: "termination_share", name: "termination", colour: "#e0a43a" },
    { share: "wire_loss_share", name: "wire loss", colour: "#8fa7d6" },
    { share: "ground_loss_share", name: "ground loss", colour: "#ef7a6d" },
  ];

  // The pattern plots: their figure, cut (as rhombic-calc pattern --plot names it), and name.
  const modelPlots = [
    { id: "azimuth-plot", cut: "azimuth", svg: "azimuthSvg", name: "Azimuth" },
    { id: "elevation-plot", cut: "elevation", svg: "elevationSvg", name: "Elevation" },
  ];
  const bestPlots = [
    { id: "best-azimuth-plot", cut: "azimuth", svg: "azimuthSvg", name: "Azimuth of the best" },
    { id: "best-elevation-plot", cut: "elevation", svg: "elevationSvg",
      name: "Elevation of the best" },
  ];

  // Object URLs of one group of downloads, given back together.
  class Offers {
    constructor() { this.urls_ = []; }
    url(content, type) {
      const url = URL.createObjectURL(new Blob([content], { type }));
      this.urls_.push(url);
      return url;
    }
    clear() {
      for (const url of this.urls_) URL.revokeObjectURL(url);
      this.urls_ = [];
    }
  }

  // The full-size view of one plot, with its downloads.
  class PlotViewer {
    constructor() {
      this.dialog_ = element("plot-viewer");
      element("viewer-close").addEventListener("click", () => this.dialog_.close());
      this.dialog_.addEventListener("click", (event) => {   // a click beside the plot
        if (event.target === this.dialog_) this.dialog_.close();
      });
    }
    open({ title, svg, svgLink, csvLink }) {
      element("viewer-title").textContent = title;
      showSvg(element("viewer-drawing"), svg);
      for (const [id, link] of [["viewer-svg", svgLink], ["viewer-csv", csvLink]]) {
        element(id).href = link.href;
        element(id).download = link.download;
      }
      if (!this.dialog_.open) this.dialog_.showModal();
    }
  }

  class RhombicPanel {
    constructor(calculator) {
      this.calculator_ = calculator;
      this.calc_ = null;
      this.site_ = null;      // the record of the design on the screen, parsed
      this.urls_ = [];
      this.plotOffers_ = new Offers();
      this.bestPlotOffers_ = new Offers();
      this.viewer_ = new PlotViewer();
      this.shown = { record: null, texts: null, options: null, figures: null, necOutput: null,
                     refinedOutput: null, denserOutputs: null, optimized: null, bands: null,
                     resistors: null };
      this.engine_ = new NecEngine();
      this.optimizer = new RhombicOptimizer({ engines: RhombicOptimizer.defaultEngines() });
      this.goal_ = new OptimizerGoal(calculator);   // the search's goal, path and site
      this.optimizeInputs_ = null;   // the search the button would start, as the controls stand
      this.optimizing_ = 0;          // the latest search's number: an older one's answer is dropped
      this.searching_ = false;
      this.bestUrls_ = [];
      element("optimize-button").addEventListener("click", () => this.optimize_());
      element("optimize-cancel").addEventListener("click", () => this.cancelOptimize_("cancelled"));
      element("verdict-seek").addEventListener("click", () => {
        element("optimize").scrollIntoView({ block: "nearest" });
        this.optimize_();
      });
      this.modelRuns_ = 0;       // the latest run's number: an older run's answer is dropped
      this.modelling_ = false;
      this.modelTimer_ = null;
      this.groundsFilled_ = false;
      for (const id of ["height", "ground", "terminated", "convergence"]) {
        element(id).addEventListener("input", () => this.update_());
      }
      element("model-controls").addEventListener("submit", (event) => event.preventDefault());
      this.bandPool_ = null;       // the band view's engines while it models
      this.bandRuns_ = 0;          // the latest band view's number: an older one's is dropped
      this.bandInputs_ = null;     // the decks the button would model, as the controls stand
      element("bands-button").addEventListener("click", () => this.modelBands_());
      for (const id of ["pep", "resistor-watts", "series"]) {
        element(id).addEventListener("input", () => this.showResistors_());
      }
      element("resistor-controls").addEventListener("submit", (event) => event.preventDefault());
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
        this.offerBands_(null);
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
      const heightM = positiveOf(heightInput.value);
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
      // the deck options as the program's texts take them, after the site
      const deckArgs = [options.heightM ?? 0, options.heightM !== null ? 1 : 0,
                        options.ground !== null ? Number(groundSelect.value) : -1,
                        options.terminated === null ? -1 : 0];
      const siteArgs = [site.frequency_mhz, site.max_width_m, site.max_length_m];
      const kept = (at) => (at ? this.calc_.UTF8ToString(at) : null);
      const text = (which) => kept(this.calc_._rhombicPageText(which, ...siteArgs, ...deckArgs));
      const texts = {
        record: text(pageText.record),
        deck: heightM !== null ? text(pageText.deck) : null,
        // the deck rhombic-calc model runs for its figures: the same figures as it prints
        figuresDeck: heightM !== null ? text(pageText.figuresDeck) : null,
        plan: text(pageText.plan),
        plotTitle: text(pageText.plotTitle),
      };
      this.shown.texts = texts;
      this.shown.options = options;
      this.showSummary_(site);
      this.showPlan_(texts.plan);
      this.offerFiles_(site, texts);
      element("panel-design").hidden = false;
      // with the convergence, the decks of legs of lambda/30 and lambda/40 beside it
      const denser = element("convergence").checked && texts.figuresDeck !== null
        ? [1, 2].map((index) => kept(this.calc_._rhombicConvergenceDeck(index, ...siteArgs,
                                                                         ...deckArgs)))
        : null;
      this.model_(site, texts.figuresDeck, terminated, texts.plotTitle,
                  denser && !denser.includes(null) ? denser : null);
      this.offerBands_(heightM === null ? null : {
        site, terminated, title: texts.plotTitle, args: deckArgs,
      });
      this.offerOptimize_(texts.deck === null ? null : {
        frequencyMHz: site.frequency_mhz, maxWidthM: site.max_width_m,
        maxLengthM: site.max_length_m, heightM: options.heightM ?? 0,
        heightGiven: options.heightM !== null ? 1 : 0,
        ground: options.ground !== null ? Number(groundSelect.value) : -1,
        terminated: options.terminated === null ? -1 : 0, goal: 0,
        elevationDeg: goalElevationDeg, terminatedDeck: terminated,
      });
    }

    stopModel_() {
      ++this.modelRuns_;
      this.shown.figures = null;
      this.shown.necOutput = null;
      this.shown.refinedOutput = null;
      this.shown.denserOutputs = null;
      if (this.modelling_) this.engine_.cancel();
      this.modelling_ = false;
    }

    showModelState_(state, text) {
      const label = element("model-state");
      label.className = `state ${state}`;
      label.textContent = text;
    }

    // The figures, the verdict above them, the elevation table and the power budget; with
    // none, dashes and nothing else.
    showFigures_(figures) {
      const texts = figures ? figureTexts(figures) : null;
      for (const cell of document.querySelectorAll("#figures dd")) {
        cell.textContent = texts ? texts[cell.dataset.figure] : "\u2013";
      }
      element("verdict").hidden = !figures;
      element("verdict-text").textContent = figures ? figures.verdict : "";
      const seek = element("verdict-seek");
      seek.hidden = !figures?.seek_better;
      seek.textContent = figures?.seek_better ? `${figures.seek_better} \u2192` : "";
      const rows = (figures?.elevations ?? []).map((at) => {
        const row = document.createElement("tr");
        for (const text of [`${at.elevation_deg}\u00b0`, `${shown(at.texts.axis_dbi)} dBi`,
                            `${shown(at.texts.best_dbi)} dBi`,
                            `${shown(at.texts.best_azimuth_deg)}\u00b0`]) {
          const cell = document.createElement("td");
          cell.textContent = text;
          row.appendChild(cell);
        }
        return row;
      });
      element("elevation-table").querySelector("tbody").replaceChildren(...rows);
      const budget = element("power-budget");
      budget.querySelector(".budget-bar").replaceChildren(...(figures ? budgetParts : []).map(
        (part) => {
          const bar = document.createElement("span");
          bar.style.width = `${Math.max(0, 100 * figures[part.share])}%`;
          bar.style.background = part.colour;
          return bar;
        }));
      budget.querySelector(".budget-legend").replaceChildren(...(figures ? budgetParts : []).map(
        (part) => {
          const item = document.createElement("li");
          const swatch = document.createElement("span");
          swatch.className = "swatch";
          swatch.style.background = part.colour;
          item.append(swatch, `${part.name} ${figures.texts[part.share]} %`);
          return item;
        }));
      element("elevation-table").hidden = !figures;
      budget.hidden = !figures;
      this.showConvergence_(figures?.convergence ?? null);
      this.showResistors_(figures);
    }

    // Each figure at the three densities, its spread and its text; hidden without them.
    showConvergence_(spreads) {
      const table = element("convergence-table");
      table.hidden = !spreads;
      const value = (spread, name) => {
        const number = spread[name];
        if (number === null) return "\u221e";
        const scaled = spread.figure.endsWith("_share") ? 100 * number : number;
        return String(Number(scaled.toPrecision(5))).replace(/^-/, "\u2212");
      };
      table.querySelector("tbody").replaceChildren(...(spreads ?? []).map((spread) => {
        const row = document.createElement("tr");
        for (const text of [spread.label, value(spread, "at_20"), value(spread, "at_30"),
                            value(spread, "at_40"), spread.spread_text,
                            shown(spread.supported)]) {
          const cell = document.createElement("td");
          cell.textContent = text;
          row.appendChild(cell);
        }
        return row;
      }));
    }

    // The pattern plots `plots` of a model (`result` its figures from the engine's worker),
    // each with its full-size view and its downloads under `base`; with no result, `note`
    // in their place.
    showPatternPlots_(plots, offers, result, base, note) {
      offers.clear();
      for (const plot of plots) {
        const figure = element(plot.id);
        const drawing = figure.querySelector(".plot-drawing");
        let actions = figure.querySelector(".plot-actions");
        if (!actions) {
          actions = document.createElement("div");
          actions.className = "plot-actions";
          actions.innerHTML = '<button type="button" class="full">Full size</button>' +
            '<a class="svg" download>SVG</a><a class="csv" download>CSV</a>';
          figure.appendChild(actions);
          const open = () => {
            if (!drawing.classList.contains("placeholder")) {
              this.viewer_.open(figure.viewerContent);
            }
          };
          actions.querySelector(".full").addEventListener("click", open);
          drawing.addEventListener("click", open);
        }
        const svg = result?.[plot.svg];
        actions.hidden = !svg;
        if (!svg) {
          drawing.classList.add("placeholder");
          drawing.removeAttribute("title");
          drawing.textContent = note;
          figure.viewerContent = null;
          continue;
        }
        drawing.classList.remove("placeholder");
        drawing.title = "Open full size";
        showSvg(drawing, svg);
        const svgLink = actions.querySelector(".svg");
        svgLink.href = offers.url(svg, "image/svg+xml");
        svgLink.download = `${base}-${plot.cut}.svg`;
        const csvLink = actions.querySelector(".csv");
        csvLink.href = offers.url(result.patternCsv, "text/csv");
        csvLink.download = `${base}-pattern.csv`;
        figure.viewerContent = { title: plot.name, svg, svgLink, csvLink };
      }
    }

    // The two plots of `result`, or in their place `note`.
    showPlots_(result, note = "") {
      const base = this.site_ ? `rhombic-${this.site_.frequency_mhz}MHz` : "rhombic";
      this.showPatternPlots_(modelPlots, this.plotOffers_, result, base, note);
    }

    showRemedy_(text) {
      const remedy = element("model-remedy");
      remedy.hidden = !text;
      remedy.textContent = text ? `Remedy: ${text}` : "";
    }

    // The deck through the engine and the figures of its output; only the latest counts.
    model_(site, deck, terminated, title, denser) {
      this.stopModel_();
      this.showFigures_(null);
      this.showRemedy_("");
      if (deck === null) {
        this.showPlots_(null, "no pattern without a deck");
        this.showModelState_("", "no deck to model");
        return;
      }
      this.showPlots_(null, "the pattern comes with the model");
      const run = this.modelRuns_;
      this.modelling_ = true;
      this.showModelState_("running", "modelling\u2026");
      // a moment's grace, so that typing a height starts one model, not one a keystroke
      clearTimeout(this.modelTimer_);
      this.modelTimer_ = setTimeout(() => {
        if (run === this.modelRuns_) this.runModel_(run, deck, terminated, title, denser);
      }, modelDelayMs);
    }

    runModel_(run, deck, terminated, title, denser) {
      const figuresAsked = denser ? { terminated, title, denser } : { terminated, title };
      this.engine_.run(deck, { figures: figuresAsked }).then((result) => {
        if (run !== this.modelRuns_) return;
        this.modelling_ = false;
        const figures = JSON.parse(result.figures.json);
        if (figures.invalid || figures.error) {
          this.showPlots_(null, "no pattern: the model failed");
          this.showModelState_("failed", figures.invalid
            ? `not valid: ${figures.invalid} (${figures.detail})` : figures.error);
          if (figures.invalid) this.showRemedy_(figures.remedy);
          return;
        }
        this.shown.figures = figures;
        this.shown.necOutput = result.output;
        this.shown.refinedOutput = result.refinedOutput;
        this.shown.denserOutputs = result.denserOutputs;
        this.showFigures_(figures);
        this.showPlots_(result.figures);
        const seconds = (result.elapsedMs / 1000).toFixed(1);
        this.showModelState_("done", denser
          ? `modelled at three densities in ${seconds} s` +
            (figures.convergence ? "" : ", the denser ones without figures")
          : `modelled in ${seconds} s`);
      }, (error) => {
        if (run !== this.modelRuns_ || error.cancelled) return;
        this.modelling_ = false;
        this.showPlots_(null, "no pattern: the engine failed");
        this.showModelState_("failed", error.message);
      });
    }

    // New inputs end the band view of the old ones; the button offers the new.
    offerBands_(inputs) {
      const same = JSON.stringify(inputs) === JSON.stringify(this.bandInputs_);
      this.bandInputs_ = inputs;
      if (same) return;
      this.stopBands_();
      element("bands-result").hidden = true;
      element("bands-button").disabled = inputs === null;
      this.showBandsState_("", "");
    }

    stopBands_() {
      ++this.bandRuns_;
      if (this.bandPool_) this.bandPool_.cancel();
      this.bandPool_ = null;
      this.shown.bands = null;
    }

    showBandsState_(state, text) {
      const label = element("bands-state");
      label.className = `state ${state}`;
      label.textContent = text;
    }

    // Each band's deck (from the program) through a pool of engines, then the chart and the
    // table; a band whose model is invalid is a row of its own, its check named.
    modelBands_() {
      const inputs = this.bandInputs_;
      if (!inputs || !this.calc_) return;
      this.stopBands_();
      const run = this.bandRuns_;
      const { site, terminated, title, args } = inputs;
      const bands = [];
      for (let index = 0; ; ++index) {
        const name = this.calc_._rhombicBandName(index);
        if (!name) break;
        const deck = this.calc_._rhombicBandDeck(index, site.frequency_mhz, site.max_width_m,
                                                 site.max_length_m, ...args);
        bands.push({ band: this.calc_.UTF8ToString(name),
                     frequencyMHz: this.calc_._rhombicBandFrequency(index),
                     deck: deck ? this.calc_.UTF8ToString(deck) : null });
      }
      const runs = bands.filter((band) => band.deck !== null)
        .map((band) => ({ deck: band.deck, figures: { terminated, title } }));
      const pool = new NecPool(Math.min(runs.length || 1, RhombicOptimizer.defaultEngines()));
      this.bandPool_ = pool;
      element("bands-button").disabled = true;
      let done = 0;
      this.showBandsState_("running", `modelling 0 of ${runs.length} bands\u2026`);
      const started = performance.now();
      pool.runAll(runs, () => {
        if (run === this.bandRuns_) {
          this.showBandsState_("running", `modelling ${++done} of ${runs.length} bands\u2026`);
        }
      }).then((results) => {
        if (run !== this.bandRuns_) return;
        this.bandPool_ = null;
        pool.cancel();
        element("bands-button").disabled = false;
        let next = 0;
        const rows = bands.map(({ band, frequencyMHz, deck }) => {
          if (deck === null) {
            return { band, frequencyMHz, figures: { error: "no deck" }, necOutput: null };
          }
          const result = results[next++];
          if (result instanceof Error) {
            return { band, frequencyMHz, figures: { error: result.message }, necOutput: null };
          }
          return { band, frequencyMHz, figures: JSON.parse(result.figures.json),
                   necOutput: result.output };
        });
        this.shown.bands = rows;
        this.showBands_(rows);
        this.showBandsState_("done",
          `${runs.length} bands in ${((performance.now() - started) / 1000).toFixed(1)} s`);
      }, (error) => {
        if (run !== this.bandRuns_ || error.cancelled) return;
        this.showBandsState_("failed", error.message);
      });
    }

    showBands_(rows) {
      element("bands-chart").replaceChildren(bandChart(rows));
      element("bands-table").querySelector("tbody").replaceChildren(...rows.map((row) => {
        const line = document.createElement("tr");
        const cell = (text, className = "") => {
          const td = document.createElement("td");
          td.textContent = text;
          if (className) td.className = className;
          line.appendChild(td);
          return td;
        };
        cell(row.band);
        cell(String(Math.fround(row.frequencyMHz).toPrecision(6).replace(/\.?0+$/, "")));
        const f = row.figures;
        if (f.invalid || f.error) {
          const note = cell(f.invalid ? `not valid: ${f.invalid}` : f.error, "invalid");
          note.colSpan = 7;
          if (f.invalid) note.title = `${f.detail}. Remedy: ${f.remedy}`;
          return line;
        }
        const t = f.texts;
        cell(shown(t.peak_dbi));
        cell(`${f.peak_elevation_deg.toFixed(0)}\u00b0`);
        cell(shown(t.axis_at_peak_elevation_dbi));
        cell(shown(t.front_to_back_db));
        cell(`${shown(t.feed_resistance_ohm)}${t.feed_reactance_ohm.startsWith("-") ? "\u2212" : "+"}` +
             `j${t.feed_reactance_ohm.replace(/^-/, "")}`);
        cell(shownSwr(t.swr_600));
        cell(t.termination_share);
        return line;
      }));
      element("bands-result").hidden = false;
    }

    // The resistors for the PEP and the rating typed, on the model's share of the power in
    // the termination (`figures`, the model's; the shown ones when not given).
    showResistors_(figures = this.shown.figures) {
      const pepInput = element("pep");
      const ratingInput = element("resistor-watts");
      const pep = positiveOf(pepInput.value);
      const rating = positiveOf(ratingInput.value);
      const typed = pepInput.value.trim() !== "" || ratingInput.value.trim() !== "";
      for (const [input, value] of [[pepInput, pep], [ratingInput, rating]]) {
        input.setAttribute("aria-invalid", String(typed && value === null));
      }
      element("resistor-note").hidden = !typed || (pep !== null && rating !== null);
      const result = element("resistor-result");
      this.shown.resistors = null;
      if (pep === null || rating === null || !figures || !this.calc_) {
        result.hidden = true;
        return;
      }
      const resistors = JSON.parse(this.calc_.UTF8ToString(this.calc_._rhombicResistors(
        pep, rating, Number(element("series").value), figures.termination_share)));
      this.shown.resistors = resistors;
      if (resistors.error) {
        element("screen-network").textContent = `No network: ${resistors.error}.`;
        element("resistor-load").textContent = "";
        for (const id of ["model-networks", "buildable-networks"]) {
          element(id).querySelector("tbody").replaceChildren();
        }
        result.hidden = false;
        return;
      }
      const screen = resistors.screen_network;
      element("screen-network").textContent = screen.outcome === "network"
        ? `The termination screen: ${screen.resistors} resistors of ${screen.resistor_ohm} \u03a9, ` +
          `${screen.per_string} a string, ${screen.total_ohm} \u03a9 in all.`
        : `The termination screen: too few resistors (${screen.resistors}) for a network.`;
      element("resistor-load").textContent =
        `At full carrier the termination takes ${figures.texts.termination_share} % of ` +
        `${pep} W, ${resistors.texts.termination_w} W: each of the ${screen.resistors} ` +
        `resistors ${resistors.texts.watts_each} W, ` +
        `${resistors.texts.rating_share_each} % of its rating.`;
      const networkRows = (networks, load) => (networks.length === 0
        ? [noNetworkRow(load)]
        : networks.map((network) => {
          const line = document.createElement("tr");
          for (const text of [
            String(network.resistors),
            `${network.strings} \u00d7 ${network.in_series} \u00d7 ${network.resistor_ohm} \u03a9`,
            `${network.total_ohm.toFixed(1)} \u03a9`,
            `${network.watts_each.toFixed(2)} W, ${(100 * network.rating_share).toFixed(0)} %`]) {
            const td = document.createElement("td");
            td.textContent = text;
            line.appendChild(td);
          }
          return line;
        }));
      element("model-networks").querySelector("tbody").replaceChildren(
        ...networkRows(resistors.networks, resistors.termination_w));
      element("buildable-networks").querySelector("tbody").replaceChildren(
        ...networkRows(resistors.buildable.networks, resistors.buildable.load_w));
      result.hidden = false;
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
      if (!this.optimizeInputs_ || this.searching_) return;
      const goal = this.goal_.inputs();
      if (goal.problem) {
        this.showOptimizeState_("failed", `${goal.problem}.`);
        return;
      }
      const inputs = { ...this.optimizeInputs_, ...goal };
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
        this.showOptimizeState_("failed", error.refused
          ? `This search cannot be made: ${error.refused}.` : error.message);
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
      this.goal_.clear();
      this.endOptimize_();
      this.shown.optimized = null;
      element("optimize-result").hidden = true;
      this.showOptimizeState_(note ? "failed" : "", note ? "The search was cancelled." : "");
    }

    // The best design: its summary, plan, files and figures at the first frequency, then
    // the goal's: each frequency, the path, the placement and the stake-out.
    showBest_(run, inputs, result) {
      const { state, texts, runs, elapsedMs } = result;
      const best = state.best;
      const seconds = (elapsedMs / 1000).toFixed(1);
      this.endOptimize_();
      if (!best || !texts.record) {
        this.showOptimizeState_("failed", state.end === "nothing_fits"
          ? "No rhombus of a wavelength a side fits this site."
          : `No design found (${state.end}, ${runs} runs): every design tried was an invalid ` +
            "model or over the resistors' rating.");
        return;
      }
      const rhombus = JSON.parse(texts.record);
      const corners = rhombus.corners;
      element("best-summary").textContent =
        `Side ${rhombus.side_m.toFixed(2)} m, leg angle ${rhombus.leg_angle_deg.toFixed(2)}\u00b0 ` +
        `(${rhombus.quarter_waves.toFixed(2)} quarter waves), ` +
        `${metres(rhombus.width_m)} \u00d7 ${metres(rhombus.length_m)}, ` +
        `${best.height_m} m high; poles from the centre: ` +
        `feed x ${corners.feed.x_m.toFixed(2)} m, far x ${corners.far.x_m.toFixed(2)} m, ` +
        `sides y \u00b1${corners.up.y_m.toFixed(2)} m. ` +
        `${best.goal_dbi.toFixed(2)} dBi: ${this.goal_.words(inputs)}.`;
      const plan = element("best-plan").querySelector(".plot-drawing");
      plan.classList.remove("placeholder");
      showSvg(plan, texts.plan);
      this.offerBestFiles_(inputs, rhombus, texts);
      const first = result.bands[0];
      const figures = first.figures;
      element("optimize-result").hidden = false;
      if (figures.invalid || figures.error) {
        this.showBestFigures_(null, result.table?.figures ?? null);
        element("best-verdict").hidden = true;
        this.showPatternPlots_(bestPlots, this.bestPlotOffers_, null, "",
                               "no pattern: the model failed");
        this.showOptimizeState_("failed", figures.invalid
          ? `the best design is not valid: ${figures.invalid}` : figures.error);
        return;
      }
      this.showBestFigures_(figures, result.table?.figures ?? null);
      element("best-verdict").textContent = figures.verdict;
      element("best-verdict").hidden = false;
      this.showPatternPlots_(bestPlots, this.bestPlotOffers_, first.result.figures,
                             `rhombic-${inputs.frequencies[0] ?? inputs.frequencyMHz}MHz-best`, "");
      this.goal_.showResult(result);
      this.shown.optimized = { state, texts, figures, necOutput: first.result.output,
                               refinedOutput: first.result.refinedOutput, goal: this.goal_.shown,
                               tableFigures: result.table?.figures ?? null };
      this.showOptimizeState_("done",
        `${state.evaluations} runs in ${state.batches} batches, ${seconds} s (${state.end})`);
    }

    // The best design's figures beside those of the table's design as rhombic-calc
    // optimize models it (`tableFigures`; on a real site the site's own design, not the
    // screen's), "–" for a design without figures.
    showBestFigures_(figures, tableFigures) {
      const modelled = (f) => (f && !f.invalid && !f.error ? figureTexts(f) : null);
      const best = modelled(figures);
      const table = modelled(tableFigures);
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

  RhombicPanel.decimalOf = decimalOf;   // for the optimizer's goal fields (optimizer.js)
  RhombicPanel.figureTexts = figureTexts;   // and for its table of the best at each frequency
  RhombicPanel.shownText = shown;
  self.RhombicPanel = RhombicPanel;
})();

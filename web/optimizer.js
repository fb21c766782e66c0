// The page's side of the optimizer: the search (optimizer_worker.js) in a worker of its own,
// its batches run on a pool of NEC engines (nec_engine.js), each its own worker, so the page
// only passes texts between them and typing never waits. Engines the batch leaves idle run
// the decks the search is likely to ask for next, as rhombic-calc does. Once the search has
// ended, the pool models the best design at each frequency. cancel() ends every one of them.
//
//   const optimizer = new RhombicOptimizer({ engines })   engines: the pool's size, as
//     RhombicOptimizer.defaultEngines() gives it for this machine
//   optimizer.run(inputs, onProgress) -> Promise of { state, texts, report, bands, table,
//     runs, elapsedMs, engineMs }
//     inputs as optimizer_worker.js's start, with terminatedDeck (whether the deck has the
//     termination); state, texts and report as the worker gives them; bands: the best
//     design's model at each frequency, { frequencyMHz, figures (parsed, or { error }),
//     result (NecEngine's, null where it failed), extra (the path goal's gains and what each
//     resistor takes, optimizer_worker.js's bandFigures; {} with neither) }; table: the
//     table's design modelled as rhombic-calc optimize models it beside the best, at the
//     first frequency, as a band is (null where it is refused); engineMs:
//     nec2c's own time summed over the runs
//     onProgress({ done, budget, best }) after each run
//     rejects with { cancelled: true } after cancel(), { refused: text } for inputs the
//     search cannot take, or an Error
//   optimizer.cancel()
//   optimizer.workers()   how many of its workers are running (0 when idle)
//
//   const pool = new NecPool(size)   size engines, each its own worker
//   pool.runAll([{ deck, figures }, ...], onRun, ahead) -> Promise of each run's result or
//     error; ahead: runs to make only on engines left idle, none once the others have all
//     ended (null for each one not started)
//   pool.cancel(), pool.workers(), pool.engineMs (nec2c's time summed over the runs)
//
//   withModuleTexts(module, [text, ...], (pointer, ...) => value) -> value   texts into an
//     emscripten module's memory for its C functions, each a NUL-terminated UTF-8 string
//     freed once `use` returns; for the page and for optimizer_worker.js, which loads this
//     file for it
//
// OptimizerGoal, the optimizer's goal on the panel: what rhombic-calc optimize takes beyond
// the site and the deck (the goal and its elevation, the frequencies and how they fold, the
// heights, the resistors' rating, the path between two places and the real site as an
// outline), read from the controls; and what the search's result says of them: the best design at each
// frequency, the path and its modes, the placement on the site and the stake-out files.
// Every figure and file comes from the program's code (optimizer_worker.js); this reads the
// fields and shows.
//
//   const goal = new OptimizerGoal(calculator)   calculator: a promise of the page's program
//     instance (rhombic.js), for the path shown as it is typed
//   goal.inputs() -> the goal's part of optimizer_worker.js's start, or { problem }
//   goal.words(inputs) -> what the search maximises, in words
//   goal.showResult(result) / goal.clear()   result as RhombicOptimizer.run gives it
//   goal.shown   the last result's { bands, report, stakeout } once shown, else null
"use strict";
(function () {
  // Runs decks on `size` engines, each taking the next deck as it comes free, so that none
  // waits while a deck of the batch is left.
  class NecPool {
    constructor(size) {
      this.engines_ = Array.from({ length: size }, () => new NecEngine());
      this.engineMs = 0;   // nec2c's own time over every run that ended well
    }

    // Each run of `runs` ({ deck, figures } as NecEngine.run takes them): its result, or its
    // NecEngineError where it failed; onRun after each one of them. Then those of `ahead`,
    // each started only on an engine free while a run of `runs` has not ended: its result,
    // its error, or null where it was not started. Rejects only when cancelled.
    runAll(runs, onRun = () => {}, ahead = []) {
      const results = new Array(runs.length + ahead.length).fill(null);
      const all = [...runs, ...ahead];
      let next = 0;
      let ended = 0;   // of `runs`
      const drive = (engine) => {
        if (next >= all.length || (next >= runs.length && ended === runs.length)) {
          return Promise.resolve();
        }
        const index = next++;
        return engine.run(all[index].deck, { figures: all[index].figures })
          .then((result) => { results[index] = result; this.engineMs += result.elapsedMs; },
                (error) => { if (error.cancelled) throw error; results[index] = error; })
          .then(() => {
            if (index < runs.length) {
              ++ended;
              onRun();
            }
            return drive(engine);
          });
      };
      return Promise.all(this.engines_.map(drive)).then(() => results);
    }

    // The output of each deck of `decks` in order, "" where nec2c failed; then that of each
    // of `ahead`, null where it was not run.
    runBatch(decks, onRun, ahead = []) {
      return this.runAll(decks.map((deck) => ({ deck })), onRun,
                         ahead.map((deck) => ({ deck })))
        .then((results) => results.map((result, index) => (result === null && index >= decks.length
          ? null : result.output ?? "")));
    }

    cancel() { for (const engine of this.engines_) engine.cancel(); }

    workers() { return this.engines_.filter((engine) => engine.worker_ !== null).length; }
  }

  class RhombicOptimizer {
    // The pool's size for this machine: an engine for each processor the browser reports.
    static defaultEngines() {
      return Math.max(1, navigator.hardwareConcurrency || 1);
    }

    constructor({ engines }) {
      this.size_ = engines;
      this.pool_ = null;
      this.worker_ = null;
      this.reject_ = null;
    }

    run(inputs, onProgress) {
      this.cancel();
      const started = performance.now();
      const pool = new NecPool(this.size_);
      const worker = new Worker("optimizer_worker.js");
      this.pool_ = pool;
      this.worker_ = worker;
      let runs = 0;
      return new Promise((resolve, reject) => {
        this.reject_ = reject;
        const fail = (error) => { this.stop_(); reject(error); };
        const live = () => this.worker_ === worker;
        worker.onerror = (event) => {
          event.preventDefault();
          fail(new Error(`the optimizer did not load: ${event.message || "optimizer_worker.js"}`));
        };
        let ended = null;   // the search's end while the best design is modelled
        worker.onmessage = (event) => {
          const message = event.data;
          if (message.error) { fail(new Error(message.error)); return; }
          if (message.refused) { fail({ refused: message.refused }); return; }
          if (message.bandFigures) {
            ended.bands.forEach((band, index) => { band.extra = message.bandFigures[index]; });
            this.stop_();
            resolve(ended);
            return;
          }
          if (message.done) {
            const { done: state, texts, report } = message;
            this.modelBest_(pool, inputs, texts, report).then((models) => {
              if (!live()) return;
              const bands = models.slice(0, texts.bands?.length ?? 0);
              const table = texts.table ? models[bands.length] ?? null : null;
              ended = { state, texts, report, bands, table, runs,
                        elapsedMs: performance.now() - started, engineMs: pool.engineMs };
              if (bands.length > 0) {
                worker.postMessage({ bandFigures: bands.map((band) => ({
                  output: band.result?.output ?? "",
                  terminationShare: band.figures.termination_share ?? 0 })) });
                return;
              }
              this.stop_();
              resolve(ended);
            }, (error) => { if (!error.cancelled) fail(error); });
            return;
          }
          const { batch, ahead, state } = message;
          onProgress({ done: state.evaluations, budget: state.budget, best: state.best });
          pool.runBatch(batch, () => {
            ++runs;
            onProgress({ done: runs, budget: state.budget, best: state.best });
          }, ahead).then((outputs) => {
            if (live()) {
              worker.postMessage({ outputs: outputs.slice(0, batch.length),
                                   ahead: outputs.slice(batch.length) });
            }
          }, (error) => { if (!error.cancelled) fail(error); });
        };
        worker.postMessage({ start: inputs });
      });
    }

    // The best design's figures deck at each frequency through the pool, and the table's
    // design's at the first beside them: each band's figures, or { error } where the engine
    // failed; the table's as the bands' last (none where it is refused).
    modelBest_(pool, inputs, texts, report) {
      if (!texts.record) return Promise.resolve([]);
      const decks = [...texts.bands, ...(texts.table ? [texts.table] : [])];
      const runs = decks.map((band) => ({
        deck: band.figuresDeck,
        figures: { terminated: inputs.terminatedDeck, title: band.plotTitle } }));
      return pool.runAll(runs).then((results) => results.map((result, index) => {
        const frequencyMHz = report.frequencies_mhz[index < texts.bands.length ? index : 0];
        if (result instanceof Error) {
          return { frequencyMHz, figures: { error: result.message }, result: null, extra: {} };
        }
        return { frequencyMHz, figures: JSON.parse(result.figures.json), result, extra: {} };
      }));
    }

    cancel() {
      const reject = this.reject_;
      this.stop_();
      if (reject) reject({ cancelled: true });
    }

    workers() {
      return (this.worker_ ? 1 : 0) + (this.pool_ ? this.pool_.workers() : 0);
    }

    stop_() {
      if (this.worker_) this.worker_.terminate();
      if (this.pool_) this.pool_.cancel();
      this.worker_ = null;
      this.pool_ = null;
      this.reject_ = null;
    }
  }

  // Each text of `texts` into `module`'s memory while `use` runs on their pointers.
  function withModuleTexts(module, texts, use) {
    const pointers = texts.map((value) => {
      const size = module.lengthBytesUTF8(value) + 1;
      const at = module._malloc(size);
      module.stringToUTF8(value, at, size);
      return at;
    });
    try {
      return use(...pointers);
    } finally {
      for (const at of pointers) module._free(at);
    }
  }

  const stakeoutKinds = [
    { format: "csv", name: "CSV", type: "text/csv", ext: "csv" },
    { format: "gpx", name: "GPX", type: "application/gpx+xml", ext: "gpx" },
    { format: "kml", name: "KML", type: "application/vnd.google-earth.kml+xml", ext: "kml" },
    { format: "geojson", name: "GeoJSON", type: "application/geo+json", ext: "geojson" },
  ];

  function element(id) { return document.getElementById(id); }

  // A number of the panel's fields, a decimal point or a decimal comma; null for anything else.
  function decimal(text) { return RhombicPanel.decimalOf(text); }

  function signed(value, decimals) { return value.toFixed(decimals).replace(/^-/, "\u2212"); }

  // The entries of a list field: apart by blanks or semicolons, or by a comma and a blank
  // ("14.2 21.2", "14,2; 21,2", "20m, 15m"), so that a decimal comma stays one number's.
  function entriesOf(text) { return text.trim().split(/\s*;\s*|,\s+|\s+/).filter((x) => x); }

  class OptimizerGoal {
    constructor(calculator) {
      this.calc_ = null;
      this.bands_ = null;     // name -> MHz, as the program reads the bands' names
      this.urls_ = [];
      this.shown = null;
      calculator.then((calc) => {
        this.calc_ = calc;
        this.bands_ = new Map();
        for (let index = 0; ; ++index) {
          const name = calc._rhombicBandName(index);
          if (!name) break;
          this.bands_.set(calc.UTF8ToString(name), calc._rhombicBandFrequency(index));
        }
        this.showPath_();
      }, () => {});
      for (const id of ["path-from", "path-to", "path-modes"]) {
        element(id).addEventListener("input", () => this.showPath_());
      }
      element("goal-kind").addEventListener("input", () => {
        element("goal-elevation").disabled = element("goal-kind").value !== "axis";
      });
      element("goal-controls").addEventListener("submit", (event) => event.preventDefault());
      // an outline file, chosen or dropped: its text into the outline's field
      const take = (file) => {
        if (!file) return;
        file.text().then((text) => {
          element("site-outline").value = text;
          this.showSite_(`${file.name}: ${text.length} bytes`);
        });
      };
      element("site-file").addEventListener("change", (event) => take(event.target.files[0]));
      const zone = element("site-controls");
      zone.addEventListener("dragover", (event) => {
        event.preventDefault();
        zone.classList.add("dropping");
      });
      zone.addEventListener("dragleave", () => zone.classList.remove("dropping"));
      zone.addEventListener("drop", (event) => {
        event.preventDefault();
        zone.classList.remove("dropping");
        take(event.dataTransfer.files[0]);
      });
      element("site-outline").addEventListener("input", () => this.showSite_(""));
      // the path's modes on the model card's elevation plot too, each time it is drawn
      this.modeBands_ = "";
      const drawing = element("elevation-plot")?.querySelector(".plot-drawing");
      if (drawing) {
        new MutationObserver(() => markModes(element("elevation-plot"), this.modeBands_))
          .observe(drawing, { childList: true });
      }
    }

    // A list field's Singles (MHz take band names too); null with `problem` set where an
    // entry is none of them.
    list_(id, what, bands) {
      const values = [];
      for (const entry of entriesOf(element(id).value)) {
        const band = bands ? this.bands_?.get(entry.toLowerCase()) : undefined;
        const number = band ?? decimal(entry);
        const single = number === null ? null : Math.fround(number);
        if (single === null || !(single > 0) || !Number.isFinite(single)) {
          return { problem: `${what}: "${entry}" is not a number above 0` +
                            (bands ? " or a band (80m to 10m)" : "") +
                            "; give them apart by blanks or semicolons, with a decimal point or comma" };
        }
        values.push(single);
      }
      return { values };
    }

    // A number field: its Single at least `low` (above it when `above`), `empty` when blank;
    // { problem } for anything else.
    number_(id, what, { low = 0, above = false, empty = null, whole = false } = {}) {
      const text = element(id).value.trim();
      if (text === "") return { value: empty };
      const number = decimal(text);
      const value = number === null ? null : Math.fround(number);
      if (value === null || !Number.isFinite(value) || value < low || (above && value === low) ||
          (whole && !Number.isInteger(value))) {
        return { problem: `${what} is ${whole ? "a whole number" : "a number"} ` +
                          `${above ? "above" : "of at least"} ${low}, with a decimal point or comma` };
      }
      return { value };
    }

    inputs() {
      const fields = [
        ["elevation", this.number_("goal-elevation", "The goal's elevation", { above: true, empty: 10 })],
        ["frequencies", this.list_("goal-frequencies", "The frequencies", true)],
        ["heights", this.list_("goal-heights", "The heights", false)],
        ["pep", this.number_("goal-pep", "The PEP", { above: true })],
        ["rating", this.number_("goal-resistor-watts", "The resistors' rating", { above: true })],
        ["modes", this.number_("path-modes", "The modes", { low: 1, empty: 2, whole: true })],
        ["margin", this.number_("site-margin", "The margin", { empty: 0 })],
        ["tolerance", this.number_("site-tolerance", "The bearing's tolerance", { empty: 0 })],
        ["bearing", this.number_("site-bearing", "The bearing", { empty: null })],
      ];
      const got = {};
      for (const [name, field] of fields) {
        if (field.problem) return this.refuse_(field.problem);
        got[name] = field.values ?? field.value;
      }
      if ((got.pep === null) !== (got.rating === null)) {
        return this.refuse_("The PEP and the resistors' rating go together: give both, or neither");
      }
      if (got.elevation > 89) return this.refuse_("The goal's elevation is at most 89\u00b0");
      if (got.tolerance > 90) return this.refuse_("The bearing's tolerance is at most 90\u00b0");
      const from = element("path-from").value.trim();
      const to = element("path-to").value.trim();
      if ((from === "") !== (to === "")) {
        return this.refuse_("The path needs both places: your locator and the target's");
      }
      const outline = element("site-outline").value;
      this.refuse_("");
      return {
        goal: element("goal-kind").value === "peak" ? 1 : 0,
        elevationDeg: got.elevation,
        over: element("goal-over").value === "mean" ? 1 : 0,
        frequencies: got.frequencies,
        heights: got.heights,
        pepWatts: got.pep ?? 0,
        resistorWatts: got.rating ?? 0,
        path: from ? { from, to, modes: got.modes } : null,
        site: outline.trim() ? { outline, marginM: got.margin, toleranceDeg: got.tolerance,
                                 axisBearingDeg: got.bearing } : null,
      };
    }

    refuse_(problem) {
      element("goal-note").hidden = !problem;
      element("goal-note").textContent = problem;
      return { problem };
    }

    words(inputs) {
      const over = inputs.frequencies.length > 1
        ? (inputs.over === 1 ? ", the mean of the frequencies" : ", the worst of the frequencies")
        : "";
      if (inputs.path) {
        return `the mean gain on the axis over the path's lowest ${inputs.path.modes} ` +
               `mode${inputs.path.modes === 1 ? "" : "s"}${over}`;
      }
      return (inputs.goal === 1 ? "the peak gain in the front sector"
        : `the gain on the axis at ${inputs.elevationDeg}\u00b0 up`) + over;
    }

    // The path as typed: its length, bearing and modes, or what is wrong with a place.
    showPath_() {
      const summary = element("path-summary");
      const from = element("path-from").value.trim();
      const to = element("path-to").value.trim();
      if (!this.calc_ || !from || !to) {
        summary.textContent = "";
        this.modeBands_ = "";
        markModes(element("elevation-plot"), "");
        return;
      }
      const modes = this.number_("path-modes", "", { low: 1, empty: 2, whole: true }).value ?? 2;
      const [path, bands] = withModuleTexts(this.calc_, [from, to], (a, b) => [
        JSON.parse(this.calc_.UTF8ToString(this.calc_._rhombicPath(a, b))),
        this.calc_.UTF8ToString(this.calc_._rhombicPathModeBands(a, b, modes))]);
      summary.textContent = path.error ? `The path: ${path.error}.` : pathWords(path);
      this.modeBands_ = bands;
      markModes(element("elevation-plot"), bands);
    }

    showSite_(note) { element("site-summary").textContent = note; }

    clear() {
      for (const url of this.urls_) URL.revokeObjectURL(url);
      this.urls_ = [];
      this.shown = null;
      element("best-goal").hidden = true;
    }

    showResult(result) {
      this.clear();
      const { bands, report, texts } = result;
      const rows = bands.map((band) => {
        const row = document.createElement("tr");
        const f = band.figures;
        const cells = [`${band.frequencyMHz} MHz`];
        let pathCell = -1;   // its modes' gains may wrap
        if (f.invalid || f.error) {
          cells.push(f.invalid ? `not valid: ${f.invalid}. ${f.remedy ?? ""}` : f.error);
        } else {
          // each as rhombic-calc optimize's text shows it
          const shown = RhombicPanel.figureTexts(f);
          cells.push(shown.bandPeak, shown.axisGain, shown.bandFrontToBack, shown.feedImpedance,
                     shown.bandSwr);
          const extra = band.extra ?? {};
          const texts = extra.texts ?? {};
          if (report.path) {   // the goal, then each mode's: "12.31 dBi: 2F2 12.05, 3F2 12.56"
            const gain = (name) => (texts[name] === undefined || texts[name] === "-"
              ? "\u2013" : RhombicPanel.shownText(texts[name]));
            const modes = report.goal_modes.map((mode) => `${mode.mode} ${gain(`mode_${mode.mode}_dbi`)}`);
            pathCell = cells.push(`${gain("path_goal_dbi")} dBi: ${modes.join(", ")}`) - 1;
          }
          if (texts.watts_each !== undefined) {
            cells.push(`${texts.watts_each} W, ${texts.rating_share_each} %`);
          }
        }
        for (const [index, text] of cells.entries()) {
          const cell = document.createElement(index === 0 ? "th" : "td");
          cell.textContent = text;
          if (cells.length === 2 && index === 1) cell.colSpan = 7;
          if (index === pathCell) cell.className = "path";
          row.appendChild(cell);
        }
        return row;
      });
      const head = ["", "Peak", "On the axis", "F/B", "Feed", "SWR 600 \u03a9"];
      if (report.path) head.push("On the path");
      if (bands.some((band) => band.extra?.watts_each !== undefined)) head.push("Each resistor");
      const headRow = document.createElement("tr");
      for (const text of head) {
        const cell = document.createElement("th");
        cell.textContent = text;
        headRow.appendChild(cell);
      }
      element("best-bands").querySelector("thead").replaceChildren(headRow);
      element("best-bands").querySelector("tbody").replaceChildren(...rows);
      element("best-path").hidden = !report.path;
      if (report.path) {
        const modes = report.goal_modes.map((mode) =>
          `${mode.mode} (${mode.sampled_from_deg === mode.sampled_to_deg ? mode.sampled_from_deg
            : `${mode.sampled_from_deg}\u2013${mode.sampled_to_deg}`}\u00b0)`).join(", ");
        element("best-path").textContent =
          `${pathWords({ ...report.path, modes: [] })} The goal: the modes ${modes}.`;
      }
      const placement = report.placement;
      element("best-placement").hidden = !placement;
      if (placement) {
        const turn = placement.turn_deg === 0 ? "as asked"
          : `turned ${signed(placement.turn_deg, 1)}\u00b0 from the bearing asked`;
        const poles = Object.entries(placement.poles).map(([name, pole]) =>
          `${name} ${pole.along_m.toFixed(2)} m along, ${pole.across_m.toFixed(2)} m across`);
        element("best-placement").textContent =
          `On the site: the axis at ${placement.axis_bearing_deg.toFixed(1)}\u00b0 (${turn}), ` +
          `the poles ${placement.margin_m} m or more inside the outline, measured from the ` +
          `reference corner along its first edge: ${poles.join("; ")}.`;
      }
      const links = element("best-stakeout");
      links.replaceChildren();
      for (const kind of stakeoutKinds) {
        const content = texts.stakeout[kind.format];
        if (content === null) continue;
        const item = document.createElement("li");
        const link = document.createElement("a");
        link.id = `best-stakeout-${kind.format}`;
        const url = URL.createObjectURL(new Blob([content], { type: kind.type }));
        this.urls_.push(url);
        link.href = url;
        link.download = `rhombic-${bands[0]?.frequencyMHz ?? ""}MHz-poles.${kind.ext}`;
        link.textContent = `Stake-out ${kind.name}`;
        item.appendChild(link);
        links.appendChild(item);
      }
      links.hidden = links.childElementCount === 0;
      markModes(element("best-elevation-plot"), texts.modeBands);
      element("best-goal").hidden = false;
      this.shown = { bands, report, stakeout: texts.stakeout };
    }
  }

  // The path's modes (`bands`, an SVG group; "" for none) on the elevation plot of `figure`
  // as shown and in its full-size view, in place of any marked before; its file stays as
  // rhombic-calc pattern writes it.
  function markModes(figure, bands) {
    const plot = figure?.querySelector(".plot-drawing svg");
    if (!plot) return;
    for (const old of plot.querySelectorAll(".mode-bands")) old.remove();
    const view = figure.viewerContent;
    if (view) {
      const plain = view.svg.replace(/<g class="mode-bands">[^]*?<\/g>\n/, "");
      figure.viewerContent = { ...view, svg: plain.replace(/<\/svg>\s*$/, `${bands}</svg>\n`) };
    }
    if (!bands) return;
    const marks = new DOMParser().parseFromString(
      `<svg xmlns="http://www.w3.org/2000/svg">${bands}</svg>`, "image/svg+xml");
    plot.appendChild(document.importNode(marks.documentElement.firstElementChild, true));
  }

  const modesShown = 6;   // the lowest; the rest as a count

  // "6127.8 km at a bearing of 293.2° (the short path); modes 3E 1.5°, 2F2 2.2–7.3°, ... and
  // 20 more up to 35°."
  function pathWords(path) {
    const way = path.way === "long" ? path.long_path : path.short_path;
    const all = path.modes ?? [];
    const modes = all.slice(0, modesShown).map((mode) => `${mode.mode} ` +
      (mode.low_elevation_deg === mode.high_elevation_deg ? `${mode.low_elevation_deg.toFixed(1)}\u00b0`
        : `${mode.low_elevation_deg.toFixed(1)}\u2013${mode.high_elevation_deg.toFixed(1)}\u00b0`));
    return `${way.distance_km.toFixed(1)} km at a bearing of ${path.aim_bearing_deg.toFixed(1)}\u00b0` +
      ` (the ${path.way} path)` + (modes.length ? `; modes ${modes.join(", ")}` : "") +
      (all.length > modesShown ? ` and ${all.length - modesShown} more up to ` +
        `${path.highest_elevation_deg}\u00b0.` : ".");
  }


  self.withModuleTexts = withModuleTexts;
  self.NecPool = NecPool;
  self.RhombicOptimizer = RhombicOptimizer;
  self.OptimizerGoal = OptimizerGoal;
})();

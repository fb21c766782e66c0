// The page's side of the optimizer: the search (optimizer_worker.js) in a worker of its own,
// its batches run on a pool of NEC engines (nec_engine.js), each its own worker, so the page
// only passes texts between them and typing never waits. cancel() ends every one of them.
//
//   const optimizer = new RhombicOptimizer({ engines })   engines: the pool's size, as
//     RhombicOptimizer.defaultEngines() gives it for this machine
//   optimizer.run(inputs, onProgress) -> Promise of { state, texts, runs, elapsedMs, engineMs }
//     engineMs: nec2c's own time summed over the runs, for the share the engines were busy
//     inputs as optimizer_worker.js's start; onProgress({ done, budget, best }) after each run
//     rejects with { cancelled: true } after cancel(), or an Error
//   optimizer.cancel()
//   optimizer.workers()   how many of its workers are running (0 when idle)
//
//   const pool = new NecPool(size)   size engines, each its own worker
//   pool.runAll([{ deck, figures }, ...], onRun) -> Promise of each run's result or error
//   pool.cancel(), pool.workers(), pool.engineMs (nec2c's time summed over the runs)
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
    // NecEngineError where it failed; onRun after each one. Rejects only when cancelled.
    runAll(runs, onRun = () => {}) {
      const results = new Array(runs.length).fill(null);
      let next = 0;
      const drive = (engine) => {
        if (next >= runs.length) return Promise.resolve();
        const index = next++;
        return engine.run(runs[index].deck, { figures: runs[index].figures })
          .then((result) => { results[index] = result; this.engineMs += result.elapsedMs; },
                (error) => { if (error.cancelled) throw error; results[index] = error; })
          .then(() => { onRun(); return drive(engine); });
      };
      return Promise.all(this.engines_.map(drive)).then(() => results);
    }

    // The output of each deck in order, "" where nec2c failed.
    runBatch(decks, onRun) {
      return this.runAll(decks.map((deck) => ({ deck })), onRun)
        .then((results) => results.map((result) => result.output ?? ""));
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
        worker.onerror = (event) => {
          event.preventDefault();
          fail(new Error(`the optimizer did not load: ${event.message || "optimizer_worker.js"}`));
        };
        worker.onmessage = (event) => {
          const message = event.data;
          if (message.error) { fail(new Error(message.error)); return; }
          if (message.done) {
            this.stop_();
            resolve({ state: message.done, texts: message.texts, runs,
                      elapsedMs: performance.now() - started, engineMs: pool.engineMs });
            return;
          }
          const { batch, state } = message;
          onProgress({ done: state.evaluations, budget: state.budget, best: state.best });
          pool.runBatch(batch, () => {
            ++runs;
            onProgress({ done: runs, budget: state.budget, best: state.best });
          }).then((outputs) => {
            if (this.worker_ === worker) worker.postMessage({ outputs });
          }, (error) => { if (!error.cancelled) fail(error); });
        };
        worker.postMessage({ start: inputs });
      });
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

  self.NecPool = NecPool;
  self.RhombicOptimizer = RhombicOptimizer;
})();

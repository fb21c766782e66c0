// The page's side of the optimizer: the search (optimizer_worker.js) in a worker of its own,
// its batches run on a pool of NEC engines (nec_engine.js), each its own worker, so the page
// only passes texts between them and typing never waits. cancel() ends every one of them.
//
//   const optimizer = new RhombicOptimizer({ engines })   engines: the pool's size, as
//     RhombicOptimizer.defaultEngines() gives it for this machine
//   optimizer.run(inputs, onProgress) -> Promise of { state, texts, runs, elapsedMs }
//     inputs as optimizer_worker.js's start; onProgress({ done, budget, best }) after each run
//     rejects with { cancelled: true } after cancel(), or an Error
//   optimizer.cancel()
//   optimizer.workers()   how many of its workers are running (0 when idle)
"use strict";
(function () {
  // Runs decks on `size` engines, each taking the next deck as it comes free.
  class NecPool {
    constructor(size) {
      this.engines_ = Array.from({ length: size }, () => new NecEngine());
      this.busy_ = 0;
    }

    // The output of each deck in order, "" where nec2c failed; onRun after each one.
    runBatch(decks, onRun) {
      const outputs = new Array(decks.length).fill("");
      let next = 0;
      const drive = (engine) => {
        if (next >= decks.length) return Promise.resolve();
        const index = next++;
        return engine.run(decks[index]).then((result) => { outputs[index] = result.output; },
          (error) => { if (error.cancelled) throw error; })
          .then(() => { onRun(); return drive(engine); });
      };
      return Promise.all(this.engines_.map(drive)).then(() => outputs);
    }

    cancel() { for (const engine of this.engines_) engine.cancel(); }

    workers() { return this.engines_.filter((engine) => engine.worker_ !== null).length; }
  }

  class RhombicOptimizer {
    // The pool's size for this machine: one core left for the page, and no more than six.
    static defaultEngines() {
      return Math.max(1, Math.min(6, (navigator.hardwareConcurrency || 2) - 1));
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
                      elapsedMs: performance.now() - started });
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

  self.RhombicOptimizer = RhombicOptimizer;
})();

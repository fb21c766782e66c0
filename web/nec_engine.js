// The page's side of the NEC-2 engine: NecEngine runs input decks through nec2c in a Web
// Worker (nec_worker.js) and gives back the text nec2c writes; cancel() stops whatever runs.
// Never blocks the page; nothing is asked of the network beyond the page's own files.
//
//   const engine = new NecEngine();
//   engine.run(deckText, { onRunning, figures }) -> Promise of { output, status: 0, elapsedMs,
//     figures }: with figures { terminated, title, denser }, the panel's figures and plots of the
//     output as the worker reads them (nec_worker.js)
//     rejects with a NecEngineError: .message nec2c's error, .status its exit status (null
//     when the engine broke or did not load), .output what it wrote, .cancelled
//   engine.cancel()   ends the worker; runs not finished reject with .cancelled true. The next
//                     run starts a fresh worker.
"use strict";
(function () {
  class NecEngineError extends Error {
    constructor(message, { status = null, output = "", cancelled = false } = {}) {
      super(message);
      this.name = "NecEngineError";
      this.status = status;
      this.output = output;
      this.cancelled = cancelled;
    }
  }

  class NecEngine {
    // workerUrl: the worker's script, beside the page by default.
    constructor(workerUrl = "nec_worker.js") {
      this.workerUrl_ = workerUrl;
      this.worker_ = null;
      this.pending_ = new Map();   // id -> { resolve, reject, onRunning }
      this.nextId_ = 1;
    }

    // Runs `deck` (the text of an input deck); onRunning is called once nec2c has started on
    // it, after the engine has loaded.
    run(deck, { onRunning, figures } = {}) {
      const id = this.nextId_++;
      return new Promise((resolve, reject) => {
        this.pending_.set(id, { resolve, reject, onRunning });
        this.startedWorker_().postMessage({ id, deck: String(deck), figures });
      });
    }

    // Stops the worker at once, mid-run or not; every unfinished run rejects as cancelled.
    cancel() {
      this.stop_(new NecEngineError("the model was cancelled", { cancelled: true }));
    }

    // The worker, started on the first run and after a cancel.
    startedWorker_() {
      if (!this.worker_) {
        const worker = new Worker(this.workerUrl_);
        worker.onmessage = (event) => this.answer_(event.data);
        // The worker's script failed to load or threw outside a run.
        worker.onerror = (event) => {
          event.preventDefault();
          const reason = event.message || this.workerUrl_;
          this.stop_(new NecEngineError(`the NEC engine did not load: ${reason}`));
        };
        this.worker_ = worker;
      }
      return this.worker_;
    }

    answer_(message) {
      const run = this.pending_.get(message.id);
      if (!run) return;
      if (message.state === "running") {
        if (run.onRunning) run.onRunning();
        return;
      }
      this.pending_.delete(message.id);
      if (message.status === 0) {
        run.resolve({ output: message.output, refinedOutput: message.refinedOutput,
                      denserOutputs: message.denserOutputs ?? null, status: 0,
                      elapsedMs: message.elapsedMs, figures: message.figures });
      } else {
        run.reject(new NecEngineError(message.error,
                                      { status: message.status, output: message.output }));
      }
    }

    stop_(error) {
      if (this.worker_) this.worker_.terminate();
      this.worker_ = null;
      const runs = [...this.pending_.values()];
      this.pending_.clear();
      for (const run of runs) run.reject(error);
    }
  }

  self.NecEngine = NecEngine;
  self.NecEngineError = NecEngineError;
})();

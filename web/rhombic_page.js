// The page's side of the calculator: an 80x25 xterm.js terminal and the program's host port.
// The program (rhombic.js, rhombic.wasm) writes VT bytes and reads the bytes the terminal
// sends for each key, exactly as in a real terminal; see src/hosts/web_terminal.hpp. It tells
// the panel (panel.js) which design its results screen shows.
"use strict";
(function () {
  const screenElement = document.getElementById("screen");
  const statusElement = document.getElementById("status");
  const frameElement = document.getElementById("screen-frame");
  // A file that did not load has been reported in the screen's place (index.html).
  if (window.rhombicLoadFailures.length > 0 || typeof Terminal !== "function" ||
      typeof createRhombic !== "function" || typeof RhombicPanel !== "function" ||
      typeof NecEngine !== "function") {
    if (window.rhombicLoadFailures.length === 0) window.rhombicFileFailed("its scripts");
    return;
  }

  // Light grey on black, the program's only colours; the cursor in the same grey. A steady
  // cursor: a blinking one keeps the page drawing while it waits (about 5 % of a core).
  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    scrollback: 0,
    cursorBlink: false,
    fontSize: 16,
    theme: { background: "#000000", foreground: "#aaaaaa", cursor: "#aaaaaa",
             cursorAccent: "#000000" },
  });
  terminal.open(screenElement);

  // The whole terminal, always: on a window narrower than its 80 columns it is scaled down
  // from its corner, and its frame takes the scaled size, so nothing is cut off.
  function fitScreen() {
    screenElement.style.transform = "";
    const width = screenElement.offsetWidth;
    const height = screenElement.offsetHeight;
    const room = document.getElementById("workspace").clientWidth - 32 - 2;
    const scale = Math.min(1, room / width);
    screenElement.style.transform = scale < 1 ? `scale(${scale})` : "";
    frameElement.style.width = `${Math.floor(width * scale)}px`;
    frameElement.style.height = `${Math.floor(height * scale)}px`;
  }
  fitScreen();
  window.addEventListener("resize", fitScreen);
  // For whoever drives the page (its tests): the terminal, whose buffer holds the screen, and
  // what the program does: state "running"; "waiting" for a key with no input left and its
  // screen drawn; "ended" with its last screen drawn, and then its exitStatus; design, the
  // record of the design the results screen shows ("" when it has none), else null.
  const shown = { terminal, state: "running", exitStatus: null, runs: 0, design: null,
                  panel: null };
  window.rhombicPage = shown;
  function setState(state) { shown.state = state; }
  // Sets `state` once the terminal has drawn everything written before, unless the program
  // has moved on meanwhile.
  function setStateWhenDrawn(state, stillSo) {
    terminal.write("", () => { if (stillSo()) setState(state); });
  }

  // Input bytes not yet taken by the program, and the program's wait for more, if any.
  const encoder = new TextEncoder();
  let pending = [];
  let wakeWaiter = null;
  let waits = 0;       // counts the program's waits, so a stale "waiting" is never set
  let ended = false;   // keys typed after the end go nowhere
  terminal.onData((data) => {
    if (ended) return;
    for (const byte of encoder.encode(data)) pending.push(byte);
    setState("running");
    if (wakeWaiter) wakeWaiter(true);
  });

  // The port of one run of the program.
  function makeHost() {
    return {
      write(bytes) { terminal.write(bytes); },
      // Copies the oldest input bytes into `buffer`, as many as fit; gives their count.
      takeInput(buffer) {
        const count = Math.min(buffer.length, pending.length);
        buffer.set(pending.slice(0, count));
        pending = pending.slice(count);
        return count;
      },
      // Settles with true once input waits, or with false after timeoutMs (never when < 0).
      waitForInput(timeoutMs) {
        if (pending.length > 0) return Promise.resolve(true);
        const wait = ++waits;
        const woken = new Promise((resolve) => {
          let timer = null;
          wakeWaiter = (cameIn) => {
            wakeWaiter = null;
            if (timer !== null) clearTimeout(timer);
            resolve(cameIn);
          };
          if (timeoutMs >= 0) timer = setTimeout(() => wakeWaiter(false), timeoutMs);
        });
        // Only now, with the waiter in place: right after a key the terminal may draw at once
        // and call back before this returns.
        if (timeoutMs < 0) setStateWhenDrawn("waiting", () => wait === waits && wakeWaiter !== null);
        return woken;
      },
      ended(status) { showEnded(status); },
      design(record) {
        shown.design = record;
        panel.showDesign(record);
      },
    };
  }

  // One compiled module for every run; each run gets a fresh instance. Compiled from the
  // bytes, so that a server that does not know the type of .wasm files serves it as well.
  const compiled = fetch("rhombic.wasm")
    .then((response) => {
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      return response.arrayBuffer();
    })
    .then((bytes) => WebAssembly.compile(bytes));
  compiled.catch((error) => window.rhombicFileFailed("rhombic.wasm", error.message));

  function instantiate(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receive(instance, null));
    return {};
  }
  // The panel's calculator: an instance of the same program whose main never runs, so that
  // its exported functions never meet the sleeping stack of the program on the screen.
  const calculator = compiled.then(() => createRhombic({
    noInitialRun: true,
    instantiateWasm: instantiate,
    print() {},
    printErr(text) { console.error(text); },
  }));
  const panel = new RhombicPanel(calculator);
  shown.panel = panel.shown;

  function start() {
    pending = [];
    wakeWaiter = null;
    ended = false;
    terminal.reset();
    panel.showDesign(null);
    statusElement.textContent = "";
    setState("running");
    createRhombic({
      host: makeHost(),
      instantiateWasm: instantiate,
      print() {},
      printErr(text) { console.error(text); },
    });
    shown.runs += 1;
    terminal.focus();
  }

  // The program has ended: its last screen stays; the page offers a new start.
  function showEnded(status) {
    ended = true;
    setStateWhenDrawn("ended", () => true);
    shown.exitStatus = status;
    statusElement.textContent = "The program has ended. ";
    const again = document.createElement("button");
    again.type = "button";
    again.id = "start-again";
    again.textContent = "Start again";
    again.addEventListener("click", start);
    statusElement.appendChild(again);
    again.focus();
  }

  start();
})();

// The game's module, compiled from the head while the rest of the page is
// read and laid out: the response the preload above already asked for,
// compiled as it streams in. The page's script instantiates it.
"use strict";

window.tarvolCompiled = WebAssembly.compileStreaming(fetch("tarvol-module.wasm", { credentials: "same-origin" }));

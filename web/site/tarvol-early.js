// The game's module, compiled from the head while the rest of the page is
// read and laid out: the response the preload above already asked for,
// compiled as it streams in. A host that sends it as another type than
// application/wasm, which the streaming compiler refuses, still gets it
// compiled, from the whole response. The page's script instantiates it, or
// shows why it cannot.
"use strict";

window.tarvolCompiled = fetch("tarvol-module.wasm", { credentials: "same-origin" }).then((response) => {
  if (!response.ok) throw new Error(`tarvol-module.wasm: ${response.status} ${response.statusText}`.trim());
  const type = (response.headers.get("Content-Type") ?? "").split(";")[0].trim().toLowerCase();
  return type === "application/wasm"
    ? WebAssembly.compileStreaming(response)
    : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
});
// The page's script takes the failure; until it does, this keeps the
// browser from calling it unhandled.
window.tarvolCompiled.catch(() => {});

// The page around the game's module: it shows what the game writes and
// hands the player's events to the game, as the desktop's Qt shell does.
// The rules, the pictures, the keyboard's cell and every spoken text are
// the module's (web/page_window.cpp); nothing here decides a move.
"use strict";

(() => {
  const FIELD = 161;
  const CELL = 16;
  const PERIODS = [300, 200]; // T1, the sinking ship; T2, the falling shell
  const $ = (id) => document.getElementById(id);

  // A screen narrower than the window, a phone held upright: the window and
  // the About window scaled down to its width, at its top, so that both
  // fields show whole and no finger has to pan. The step is the largest
  // that keeps each field pixel a whole square of device pixels (2 x 2 at
  // a ratio of 3, as 390 CSS pixels of 3 leave room for 361), the width
  // itself only where no whole step fits; a wider screen keeps the window
  // as it is.
  const WIDTH = 541;
  const fit = () => {
    const root = document.documentElement;
    const width = root.clientWidth;
    if (width >= WIDTH) {
      for (const name of ["--fit", "--fit-left", "--fit-top"]) root.style.removeProperty(name);
      return;
    }
    const steps = Math.floor((width * devicePixelRatio) / WIDTH);
    const scale = steps > 0 ? steps / devicePixelRatio : width / WIDTH;
    root.style.setProperty("--fit", String(scale));
    // On a whole CSS pixel: the field pixels then start on device pixels.
    root.style.setProperty("--fit-left", `${Math.floor((width - WIDTH * scale) / 2)}px`);
    root.style.setProperty("--fit-top", "0px");
  };
  fit();
  addEventListener("resize", fit);

  // The two fields, each in a frame under its heading, which also names its
  // grid for a screen reader.
  const SIDES = [["P1", "Name1", "IPole1", "People"], ["P2", "Name2", "IPole2", "Computer"]];
  for (const [side, [frame, heading, image, caption]] of SIDES.entries()) {
    const title = document.createElement("div");
    title.id = heading;
    title.className = "panel heading";
    title.dataset.bevel = "raised raised 1";
    title.append(Object.assign(document.createElement("span"), { textContent: caption }));
    const field = document.createElement("div");
    field.id = image;
    field.className = "field";
    field.dataset.side = String(side);
    const canvas = Object.assign(document.createElement("canvas"), { width: FIELD, height: FIELD });
    canvas.setAttribute("aria-hidden", "true");
    const keyframe = Object.assign(document.createElement("div"), { className: "keyframe", hidden: true });
    const grid = Object.assign(document.createElement("div"), { className: "grid", tabIndex: 0 });
    grid.setAttribute("role", "grid");
    grid.setAttribute("aria-label", caption);
    grid.setAttribute("aria-rowcount", "10");
    grid.setAttribute("aria-colcount", "10");
    field.append(canvas, keyframe, grid);
    $(frame).append(title, field);
  }

  // The classic bevels, one ring a pixel: the top and left edges in one
  // colour, the bottom and right (and the corners there) in the other.
  const BEVEL = { raised: ["#fff", "#808080"], lowered: ["#808080", "#fff"] };
  for (const panel of document.querySelectorAll("[data-bevel]")) {
    const [outer, inner, width] = panel.dataset.bevel.split(" ");
    let inset = 0;
    const rings = [];
    for (const kind of [outer, inner]) {
      if (kind === "none") continue;
      for (let i = 0; i < Number(width); i++, inset++) {
        const ring = document.createElement("div");
        ring.className = "ring";
        ring.style.inset = `${inset}px`;
        ring.style.boxShadow = `inset -1px -1px ${BEVEL[kind][1]}, inset 1px 1px ${BEVEL[kind][0]}`;
        rings.push(ring);
      }
    }
    panel.prepend(...rings);
    panel.style.setProperty("--frame", `${inset}px`);
  }

  const fields = [$("IPole1"), $("IPole2")];
  const grids = fields.map((f) => f.querySelector(".grid"));
  const frames = fields.map((f) => f.querySelector(".keyframe"));
  const contexts = fields.map((f) => f.querySelector("canvas").getContext("2d", { alpha: false }));
  const texts = [$("Info").querySelector("span"), $("Schet"), $("ss"), $("SB0").querySelector("span"),
    $("SB1").querySelector("span")];
  const regions = [...$("announcement").children];
  let spoken = 0;
  const dialog = $("Form1");
  const gameMenu = $("NGameMenu");

  // The cells of each grid, named by the module as the desktop names them.
  // The module names all two hundred in its first picture; the cells are
  // made just after the frame that shows it (the page's first layout then
  // holds a third of the elements), with the names kept until then.
  const cells = [[], []];
  const names = [new Array(100).fill(""), new Array(100).fill("")];
  const makeCells = () => {
    for (const [side, grid] of grids.entries()) {
      for (let row = 1; row <= 10; row++) {
        const line = document.createElement("div");
        line.setAttribute("role", "row");
        line.setAttribute("aria-rowindex", String(row));
        for (let col = 1; col <= 10; col++) {
          const cell = document.createElement("div");
          cell.setAttribute("role", "gridcell");
          cell.setAttribute("aria-colindex", String(col));
          cell.setAttribute("aria-label", names[side][(row - 1) * 10 + col - 1]);
          // The names are Ukrainian; the grid's own, People or Computer, not.
          cell.lang = "uk";
          cell.id = `cell-${side}-${col}-${row}`;
          cell.style.left = `${(col - 1) * CELL}px`;
          cell.style.top = `${(row - 1) * CELL}px`;
          line.append(cell);
          cells[side].push(cell);
        }
        grid.append(line);
      }
    }
  };

  let module = null;
  const timers = [0, 0];
  const pictures = [null, null];

  // What the module calls (web/page_window.cpp).
  const page = {
    setText(id, text) {
      if (id < texts.length) texts[id].textContent = text;
      else (id === 5 ? $("Schet") : $("ss")).setAttribute("aria-label", text);
    },
    // Called only when a timer is switched: a running one keeps its rhythm.
    setTimer(id, enabled) {
      clearInterval(timers[id]);
      timers[id] = enabled ? setInterval(() => module._tarvol_tick(id), PERIODS[id]) : 0;
    },
    // Straight from the module's memory: its RGBA copy of the field.
    paint(side, pointer, x, y, width, height) {
      const buffer = module.HEAPU8.buffer;
      if (!pictures[side] || pictures[side].data.buffer !== buffer || pictures[side].pointer !== pointer) {
        pictures[side] = new ImageData(new Uint8ClampedArray(buffer, pointer, FIELD * FIELD * 4), FIELD, FIELD);
        pictures[side].pointer = pointer;
      }
      contexts[side].putImageData(pictures[side], 0, 0, x, y, width, height);
    },
    cellName(side, col, row, name) {
      const at = (row - 1) * 10 + col - 1;
      if (cells[side].length) cells[side][at].setAttribute("aria-label", name);
      else names[side][at] = name;
    },
    // Into the live region not used last time, the other one emptied:
    // Chromium, given a fresh node with the same words in the same region,
    // now and then tells a screen reader only of the old node's removal,
    // and the words said again go unheard (and tarvol.css makes the two
    // regions' texts differ for a screen reader that drops a repeat).
    announce(text) {
      const said = document.createElement("div");
      said.textContent = text;
      regions[spoken].replaceChildren();
      spoken = 1 - spoken;
      regions[spoken].replaceChildren(said);
    },
  };

  // Pointer: as the desktop's, a move over either field goes to the game
  // relative to that field; while the left button pressed on a field is
  // held, the moves stay that field's (pointer capture), other buttons
  // capture nothing.
  let held = null;
  const fieldAt = (x, y) => document.elementFromPoint(x, y)?.closest(".field") ?? null;
  const pixel = (field, e) => {
    const box = field.getBoundingClientRect();
    return [Math.floor(((e.clientX - box.left) * FIELD) / box.width),
      Math.floor(((e.clientY - box.top) * FIELD) / box.height)];
  };
  const sideOf = (field) => Number(field.dataset.side);
  const target = (e) => {
    if (!(e.buttons & 1)) held = null;
    return held ?? fieldAt(e.clientX, e.clientY);
  };
  const move = (field, e) => {
    keyed[sideOf(field)] = false;
    showFrames();
    module._tarvol_move(...pixel(field, e));
  };
  const press = (e) => {
    if (e.button === 0) held = fieldAt(e.clientX, e.clientY);
    if (held) held.setPointerCapture(e.pointerId);
    const field = target(e);
    if (field) module._tarvol_press(sideOf(field));
  };
  const client = $("client");
  client.addEventListener("pointerdown", (e) => {
    if (!module) return;
    closeMenu(false);
    const field = fieldAt(e.clientX, e.clientY);
    if (e.pointerType === "touch") {
      // A tap is the move onto the cell, then the click.
      if (!field) return;
      e.preventDefault();
      move(field, e);
      module._tarvol_press(sideOf(field));
      return;
    }
    if (field) e.preventDefault();
    press(e);
  });
  client.addEventListener("pointermove", (e) => {
    if (!module || e.pointerType === "touch") return;
    // A second button pressed while another is down comes as a move.
    if (e.button >= 0 && e.buttons & [1, 4, 2][e.button]) {
      press(e);
      return;
    }
    const field = target(e);
    if (field) move(field, e);
  });
  client.addEventListener("pointerup", (e) => {
    if (e.button === 0) held = null;
  });
  client.addEventListener("contextmenu", (e) => {
    if (e.target.closest(".field")) e.preventDefault();
  });

  // Keys: each field keeps its keyboard cell; the module turns a key into
  // the move and the click a mouse would make. The frame shows on the
  // focused field from the first key until the mouse moves over it.
  const KEYS = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Home: 4, End: 5, PageUp: 6, PageDown: 7,
    " ": -1, Enter: -1 };
  const keyed = [false, false];
  let lastField = 0;
  const showFrames = () => {
    for (const side of [0, 1]) {
      const cell = module ? module._tarvol_key_cell(side) : 0x0101;
      const col = cell & 0xff, row = cell >> 8;
      frames[side].style.left = `${(col - 1) * CELL - 1}px`;
      frames[side].style.top = `${(row - 1) * CELL - 1}px`;
      frames[side].hidden = !(keyed[side] && document.activeElement === grids[side]);
      grids[side].setAttribute("aria-activedescendant", `cell-${side}-${col}-${row}`);
    }
  };
  const readerKeys = {
    KeyS: () => module._tarvol_say_summary(),
    KeyL: () => module._tarvol_say_last_shots(),
    KeyR: () => module._tarvol_say_again(),
    KeyJ: () => {
      if (module._tarvol_jump_to_last_shot()) {
        keyed[0] = true;
        grids[0].focus();
      }
    },
  };
  for (const [side, grid] of grids.entries()) {
    grid.addEventListener("focus", () => {
      lastField = side;
      showFrames();
    });
    grid.addEventListener("blur", showFrames);
    grid.addEventListener("keydown", (e) => {
      if (!module || e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.key in KEYS) {
        e.preventDefault();
        keyed[side] = true;
        module._tarvol_key(side, KEYS[e.key]);
      } else if (e.code in readerKeys) {
        e.preventDefault();
        readerKeys[e.code]();
      } else if (e.key === "Tab") {
        keyed[1 - side] = true;
      }
      showFrames();
    });
  }
  // F10, or Alt pressed and released with no other key between.
  let altAlone = false;
  document.addEventListener("keydown", (e) => {
    if (!keyed[lastField] && !dialog.open) {
      keyed[lastField] = true;
      showFrames();
    }
    altAlone = e.key === "Alt" && (altAlone || !e.repeat);
    if (e.key === "F10" || e.key === "Alt") e.preventDefault();
    if (e.key === "F10" && !dialog.open) openMenuBar();
  });
  document.addEventListener("keyup", (e) => {
    if (e.key === "Alt" && altAlone && !dialog.open) openMenuBar();
    altAlone = false;
  });

  // The menu bar: Game (New, Exit) and Reference; F10 or Alt reaches it,
  // then the arrows, Enter and Escape.
  const bar = [$("NGame"), $("NHelp")];
  const items = [$("NNew"), $("N2")];
  const openMenuBar = () => bar[0].focus();
  const openMenu = () => {
    gameMenu.hidden = false;
    bar[0].setAttribute("aria-expanded", "true");
    items[0].focus();
  };
  const closeMenu = (refocus) => {
    gameMenu.hidden = true;
    bar[0].setAttribute("aria-expanded", "false");
    if (refocus) grids[lastField].focus();
  };
  const commands = {
    NNew: () => module?._tarvol_new_game(),
    N2: () => exitGame(),
    NHelp: () => showAbout(),
  };
  const run = (id) => {
    closeMenu(id !== "NHelp");
    commands[id]();
  };
  bar[0].addEventListener("click", () => (gameMenu.hidden ? openMenu() : closeMenu(true)));
  for (const button of [bar[1], ...items]) button.addEventListener("click", () => run(button.id));
  $("MainMenu1").addEventListener("keydown", (e) => {
    const inMenu = items.includes(document.activeElement);
    const list = inMenu ? items : bar;
    const at = list.indexOf(document.activeElement);
    const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -1, ArrowDown: 1 }[e.key];
    if (e.key === "Escape") closeMenu(true);
    else if (inMenu && (e.key === "ArrowUp" || e.key === "ArrowDown")) list[(at + step + 2) % 2].focus();
    else if (!inMenu && (e.key === "ArrowLeft" || e.key === "ArrowRight")) list[(at + step + 2) % 2].focus();
    else if (!inMenu && e.key === "ArrowDown" && at === 0) openMenu();
    else if (e.key === "Enter" || e.key === " ") {
      if (document.activeElement === bar[0]) openMenu();
      else run(document.activeElement.id);
    } else return;
    e.preventDefault();
    e.stopPropagation();
  });
  document.addEventListener("pointerdown", (e) => {
    if (!e.target.closest("#MainMenu1")) closeMenu(false);
  });

  // Reference: the About window, modal; the game's timers run on behind it.
  const showAbout = () => dialog.showModal();
  $("Form1Close").addEventListener("click", () => dialog.close());
  dialog.addEventListener("keydown", (e) => {
    // Enter on the notices' link follows it.
    if (e.key === "Enter" && e.target.id !== "Notices") {
      e.preventDefault();
      dialog.close();
    }
  });
  dialog.addEventListener("close", () => grids[lastField].focus());

  // Game > Exit: the game ends here and now, as the program would; its
  // window shows how to play again. An installed game's own window closes.
  const exitGame = () => {
    for (const id of [0, 1]) clearInterval(timers[id]);
    module = null;
    $("client").hidden = true;
    $("MainMenu1").hidden = true;
    $("ended").hidden = false;
    $("again").focus();
    if (matchMedia("(display-mode: standalone)").matches) window.close();
  };
  $("again").addEventListener("click", () => location.reload());

  // A page that cannot start says why in the window, not with two black
  // fields, and the console has the error itself.
  let failed = false;
  const fail = (error) => {
    if (failed) return;
    failed = true;
    console.error("Tarvol could not start:", error);
    for (const id of [0, 1]) clearInterval(timers[id]);
    module = null;
    $("client").hidden = true;
    $("MainMenu1").hidden = true;
    $("failed").textContent = `The game could not be loaded (${error?.message ?? error}). ` +
      "Check the connection, then reload the page.";
    $("failed").hidden = false;
  };

  // A new version took over while this page plays the one it loaded with:
  // the page says so and the next load runs it; the game goes on.
  if ("serviceWorker" in navigator) {
    let controller = navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener("controllerchange", () => {
      if (controller) $("update").hidden = false;
      controller = navigator.serviceWorker.controller;
    });
  }
  // The service worker keeps the site for play offline; it begins to
  // fetch only after the first frame, which it would otherwise slow. A page
  // served from the kept site asks at once whether there is a newer
  // version; offline the asking fails, and the kept version plays on.
  const keepOffline = () => {
    if (!("serviceWorker" in navigator)) return;
    const kept = navigator.serviceWorker.controller;
    kept?.postMessage("loaded");
    navigator.serviceWorker.register("sw.js").then(
      (registration) => kept && registration.update().catch(() => {}),
      (error) => console.warn("Tarvol will not be kept for play offline:", error));
  };

  // The same calendar second deals the same game as the desktop program.
  TarvolModule({
    page,
    // The module the head's script compiled (tarvol-early.js).
    instantiateWasm(imports, receive) {
      Promise.resolve(window.tarvolCompiled)
        .then((compiled) => WebAssembly.instantiate(compiled, imports))
        .then(receive)
        .catch(fail);
      return {};
    },
    onAbort: (why) => fail(new Error(String(why))),
  }).then((loaded) => {
    module = loaded;
    module._tarvol_start(Math.floor(Date.now() / 1000));
    showFrames();
    performance.mark("tarvol-playable");
    document.documentElement.dataset.playable = "";
    // A task queued while the frame is being made runs once it is painted.
    requestAnimationFrame(() => setTimeout(() => {
      makeCells();
      keepOffline();
    }));
  }).catch(fail);
})();

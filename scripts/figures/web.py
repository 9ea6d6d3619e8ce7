#!/usr/bin/python3
"""Figures of the browser's site in Debian's headless Chromium (a benchmark:
it prints, it does not judge):

- what the first playable view transfers, compressed: every file the page
  fetched before it was playable with its fonts loaded, each as gzip -9
  (what a static host that compresses sends) and as it is;
- time to the first playable frame against a bare page with one canvas
  drawn by one script, measured in the same run, alternating, each load in
  a fresh browser context (nothing cached);
- the main thread's work while idle, for both pages, over IDLE_SECONDS.

  usage: scripts/figures/web.py SITE_DIR [RUNS] [IDLE_SECONDS]
"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tests", "web"))
from cdp import Browser, Server  # noqa: E402

# The yardstick: a page, a script, one canvas of a field's size filled from
# a pixel buffer, and the same mark when it is on the screen.
BARE_HTML = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bare</title><script src="bare.js" defer></script></head>
<body><canvas width="161" height="161"></canvas></body></html>
"""
BARE_JS = """"use strict";
const canvas = document.querySelector("canvas");
const picture = new ImageData(161, 161);
picture.data.fill(255);
canvas.getContext("2d").putImageData(picture, 0, 0);
performance.mark("tarvol-playable");
document.documentElement.dataset.playable = "";
"""
READY = "document.documentElement?.dataset.playable !== undefined"
# The first playable frame is on the screen once the main thread has
# painted the frame after the mark (both fields drawn, input taken): a task
# queued from that frame's animation callbacks runs after its paint. The
# same hook for both pages, set before their own scripts run.
SHOWN = """(() => {
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name === "tarvol-playable") {
      requestAnimationFrame(() => setTimeout(() => { window.tarvolShown = performance.now(); }));
    }
    return entry;
  };
})();"""
# From the navigation's start: the mark (the game drew both fields and
# takes input) and the frame that shows it painted.
PLAYABLE = ("new Promise(function wait(done) { if (window.tarvolShown === undefined) "
            "setTimeout(() => wait(done), 5); else done([performance.getEntriesByName('tarvol-playable')[0]"
            ".startTime, window.tarvolShown]); })")


def load(browser, url, network=False):
    page = browser.page()
    if network:
        page.send("Network.enable")
    page.send("Page.addScriptToEvaluateOnNewDocument", {"source": SHOWN})
    page.send("Page.navigate", {"url": url})
    page.wait_for(READY, url)
    return page


def transfer(browser, url, site):
    start = len(browser.events)
    page = load(browser, url, network=True)
    page.evaluate("document.fonts.ready.then(() => true)")
    page.evaluate(PLAYABLE)
    fetched = sorted({e["params"]["request"]["url"][len(url):] or "index.html"
                      for e in browser.events[start:] if e.get("method") == "Network.requestWillBeSent"})
    page.close()
    rows, packed, plain = [], 0, 0
    for name in fetched:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        size = len(gzip.compress(data, 9, mtime=0))
        rows.append((name, size, len(data)))
        packed += size
        plain += len(data)
    return rows, packed, plain


def idle(browser, url, seconds):
    page = load(browser, url)
    page.evaluate(PLAYABLE)
    page.send("Performance.enable")
    time.sleep(1)  # the load's own work done

    def task_seconds():
        metrics = page.send("Performance.getMetrics")["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")

    before = task_seconds()
    time.sleep(seconds)
    busy = task_seconds() - before
    page.close()
    return busy * 1000 / seconds  # ms of main-thread work per second


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    idle_seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    bare_site = tempfile.mkdtemp(prefix="tarvol-bare-")
    with open(os.path.join(bare_site, "index.html"), "w") as f:
        f.write(BARE_HTML)
    with open(os.path.join(bare_site, "bare.js"), "w") as f:
        f.write(BARE_JS)
    game_server, bare_server = Server(site), Server(bare_site)
    game_url, bare_url = game_server.start(), bare_server.start()
    browser = Browser()
    try:
        rows, packed, plain = transfer(browser, game_url, site)
        print("Transfer before the first playable frame (files the page fetched, fonts loaded):")
        for name, size, raw in rows:
            print(f"  {name:32} {size / 1024:7.1f} KB gzip -9  ({raw / 1024:.1f} KB as it is)")
        print(f"  {'total':32} {packed / 1024:7.1f} KB gzip -9  ({plain / 1024:.1f} KB as it is)")

        times = {"game": [], "bare": []}
        load(browser, game_url).close()  # Chromium's own first start out of the way
        for _ in range(runs):
            for name, url in (("game", game_url), ("bare", bare_url)):
                page = load(browser, url)
                times[name].append(page.evaluate(PLAYABLE))
                page.close()
        for what, at in (("First playable frame on the screen", 1), ("Both fields drawn (the mark)", 0)):
            game = statistics.median(t[at] for t in times["game"])
            bare = statistics.median(t[at] for t in times["bare"])
            print(f"{what}, median of {runs} cold loads: {game:.1f} ms; bare page with one canvas {bare:.1f} ms; "
                  f"ratio {game / bare:.2f}")

        print(f"Main-thread work while idle ({idle_seconds:g} s): game {idle(browser, game_url, idle_seconds):.2f} "
              f"ms/s, bare page {idle(browser, bare_url, idle_seconds):.2f} ms/s")
    finally:
        browser.close()
        game_server.stop()
        bare_server.stop()
        shutil.rmtree(bare_site)


if __name__ == "__main__":
    main()

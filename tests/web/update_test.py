#!/usr/bin/python3
"""The browser's site over its life, in Debian's headless Chromium: a new
version deployed reaches a returning player, the first visit fetches the
rest of the site only after the first frame and each file once, a page
that cannot start says why, and `make serve` sends what a host should.

  usage: tests/web/update_test.py SITE_DIR [TEST ...]

Each test serves copies of the site from a server of its own, which plays
the host: what it sends as Cache-Control and as the module's type, how old
its files are, and which version it holds (a "deploy" is a second version
of the site written beside the first, which the server then serves).
"""

import http.server
import importlib.util
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import traceback
import urllib.request

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import ROOT, Browser, Failure, Server  # noqa: E402
from driver import check  # noqa: E402

LAYOUT = os.path.join(ROOT, "web", "build", "site.py")
DAY = 24 * 3600
MONTH = 30 * DAY
# The files of the site the first frame does not show, which the service
# worker keeps for later.
LATER = ["/about.jpg", "/notices.html", "/icon-192.png", "/icon-512.png", "/fonts/LiberationSerif-Regular.woff2",
         "/fonts/LiberationSans-Bold.woff2", "/fonts/P052-Bold.woff2"]
TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".woff2": "font/woff2",
         ".js": "text/javascript", ".css": "text/css", ".html": "text/html; charset=utf-8"}

TESTS = []


def test(function):
    TESTS.append(function)
    return function


class Host:
    """A static host on a free port: it serves whatever folder `root` names
    at the time, each answer noted with its time, status and length."""

    def __init__(self, root, cache_control=None, wasm_type="application/wasm"):
        self.root = root
        self.log = []
        host = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES,
                              ".wasm": wasm_type}

            def __init__(self, *args):
                super().__init__(*args, directory=host.root)

            def send_response(self, code, message=None):
                self.noted = [code, 0, ""]
                super().send_response(code, message)

            def send_header(self, keyword, value):
                if keyword == "Content-Length":
                    self.noted[1] = int(value)
                elif keyword == "Content-type":
                    self.noted[2] = value
                super().send_header(keyword, value)

            def end_headers(self):
                if cache_control:
                    self.send_header("Cache-Control", cache_control)
                host.log.append((time.time(), self.path.split("?", 1)[0], *self.noted))
                super().end_headers()

            def log_message(self, format, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def version_of(site):
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        return re.search(r'const VERSION = "([^"]+)"', f.read()).group(1)


def copy(site, target, age=0):
    shutil.copytree(site, target)
    if age:
        when = time.time() - age
        for folder, _, names in os.walk(target):
            for name in names:
                os.utime(os.path.join(folder, name), (when, when))
    return target


def second_version(site, target, age=0):
    """The site as the next build makes it: another title, another About
    picture (half as wide), longer notices, and the service worker's list
    and version written by the build's own code."""
    copy(site, target)
    with open(os.path.join(target, "notices.html"), "a", encoding="utf-8") as f:
        f.write("<!-- the second version -->\n")
    page = os.path.join(target, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    check(text.count("<title>Tarvol v.1.0</title>") == 1, "the page's title is not Tarvol v.1.0")
    with open(page, "w", encoding="utf-8") as f:
        f.write(text.replace("<title>Tarvol v.1.0</title>", "<title>Tarvol v.2.0</title>"))
    picture = Image.open(os.path.join(target, "about.jpg"))
    picture.resize((picture.width // 2, picture.height // 2)).save(os.path.join(target, "about.jpg"))
    found = importlib.util.spec_from_file_location("web_site", LAYOUT)
    layout = importlib.util.module_from_spec(found)
    found.loader.exec_module(layout)
    layout.service_worker(target)
    check(version_of(target) != version_of(site), "the second version has the first one's version")
    return copy(target, target + "-dated", age) if age else target


def playable(page):
    """Until the page now loaded shows its first playable frame."""
    page.wait_for("document.readyState !== 'loading' && window.tarvolEarlier === undefined"
                  " && document.documentElement.dataset.playable !== undefined", "the first playable frame", 30)


def reload(page):
    page.evaluate("window.tarvolEarlier = true")
    page.send("Page.reload")
    playable(page)


def served(page, path):
    """The length of what the page gets for `path` now."""
    return page.evaluate(f"fetch({json.dumps(path)}).then(r => r.arrayBuffer()).then(b => b.byteLength)")


def about_picture_width(page):
    """The About picture's width as the page loads it now, the window
    opened from the menu bar and closed again."""
    box = page.box("#NHelp")
    page.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
    page.wait_for("document.getElementById('Image1').complete"
                  " && document.getElementById('Image1').naturalWidth > 0", "the About picture")
    width = page.evaluate("document.getElementById('Image1').naturalWidth")
    page.key("Escape")
    page.wait_for("!document.getElementById('Form1').open", "the About window to close")
    return width


@test
def a_new_version_reaches_a_returning_player(browser, site, scratch):
    """After one visit and a deploy, the next load is the kept version and
    says in one line that a new one is ready; an About window opened then
    still shows that version's picture; the reload after it runs the new
    version, and the old version's cache is gone. On a host that lets the
    browser keep every file ten minutes, and on one that sends no
    Cache-Control with month-old files (kept three days by the browser's
    own rule), the deploy keeping its build's dates, a day later."""
    first_width = Image.open(os.path.join(site, "about.jpg")).width
    for name, cache_control, age in (("max-age", "max-age=600", 0), ("dated", None, MONTH)):
        old = copy(site, os.path.join(scratch, f"{name}-1"), age)
        new = second_version(site, os.path.join(scratch, f"{name}-2"), age and age - DAY)
        host = Host(old, cache_control)
        context = browser.send("Target.createBrowserContext")["browserContextId"]
        try:
            visit = browser.page(context)
            visit.open(host.url)
            visit.wait_for("navigator.serviceWorker.controller !== null", "the service worker", timeout=30)
            visit.close()
            host.root = new
            page = browser.page(context)
            page.open(host.url)
            check(page.evaluate("document.title") == "Tarvol v.1.0", f"{name}: the first load after the deploy "
                  f"is {page.evaluate('document.title')!r}, not the kept version")
            page.wait_for("!document.getElementById('update').hidden", f"{name}: the line of the new version", 60)
            line = page.evaluate("document.getElementById('update').getBoundingClientRect().height")
            check(0 < line <= 18, f"{name}: the new version's line is {line} pixels high")
            width = about_picture_width(page)
            check(width == first_width, f"{name}: the open page's About picture is {width} wide, not its "
                  f"version's {first_width}")
            size = served(page, "notices.html")
            check(size == os.path.getsize(os.path.join(old, "notices.html")),
                  f"{name}: the open page gets notices of {size} bytes, not its version's")
            reload(page)
            title = page.evaluate("document.title")
            check(title == "Tarvol v.2.0", f"{name}: the reload after the deploy runs {title!r}")
            check(page.evaluate("document.getElementById('update').hidden"), f"{name}: the new version says "
                  "a new version is ready")
            # What the service worker answers now (the About window's picture
            # may come from the browser's memory, where the last document of
            # this tab left it).
            size = served(page, "about.jpg")
            check(size == os.path.getsize(os.path.join(new, "about.jpg")),
                  f"{name}: the new version gets an About picture of {size} bytes, not its own")
            page.wait_for(f"caches.keys().then(names => !names.includes({json.dumps(version_of(old))})"
                          f" && names.includes({json.dumps(version_of(new))}))",
                          f"{name}: the old version's cache to go", timeout=30)
        finally:
            browser.send("Target.disposeBrowserContext", {"browserContextId": context})
            host.stop()


@test
def the_first_visit_keeps_the_rest_after_the_first_frame(browser, site, scratch):
    """Nothing but what the first frame needs is asked for before it, the
    service worker included; then it keeps the rest, each file fetched whole at most once
    and the page by one address only."""
    host = Host(copy(site, os.path.join(scratch, "first")))
    context = browser.send("Target.createBrowserContext")["browserContextId"]
    try:
        page = browser.page(context)
        page.open(host.url)
        frame = page.evaluate("performance.timeOrigin + performance.getEntriesByName('tarvol-playable')[0].startTime")
        page.wait_for("navigator.serviceWorker.controller !== null", "the service worker", timeout=30)
        log = list(host.log)
        early = sorted({path for at, path, *_ in log if at * 1000 < frame and path in LATER + ["/sw.js"]})
        check(not early, f"asked for before the first frame: {', '.join(early)}")
        whole = [path for _, path, status, *_ in log if status == 200]
        twice = sorted({path for path in whole if whole.count(path) > 1})
        check(not twice, f"fetched whole more than once: {', '.join(twice)}")
        check(all(path != "/index.html" for _, path, *_ in log), "the page fetched again as index.html")
        missing = sorted(set(LATER) - set(whole))
        check(not missing, f"not kept: {', '.join(missing)}")
        before = sum(length for at, _, status, length, _ in log if status == 200 and at * 1000 < frame)
        total = sum(length for _, _, status, length, _ in log if status == 200)
        print(f"  first visit: {before / 1000:.1f} KB before the first frame, {total / 1000:.1f} KB in all "
              f"({len(log)} requests)", flush=True)
    finally:
        browser.send("Target.disposeBrowserContext", {"browserContextId": context})
        host.stop()


@test
def a_module_of_another_type_still_plays(browser, site, scratch):
    """A host that sends the module as application/octet-stream: the page
    compiles it from the whole response and plays, with nothing said on
    the console."""
    host = Host(copy(site, os.path.join(scratch, "octet")), wasm_type="application/octet-stream")
    try:
        page = browser.page()
        page.open(host.url)
        sent = {path: kind for _, path, _, _, kind in host.log}
        check(sent.get("/tarvol-module.wasm") == "application/octet-stream", f"the module went out as {sent}")
        page.wait_for("document.querySelectorAll('[role=gridcell]').length === 200", "the grids' cells")
        check(page.text("SB2") == "Tarvol developers" and page.evaluate("document.getElementById('failed').hidden"),
              "the page does not play")
        page.close()
    finally:
        host.stop()


def missing(site):
    os.remove(os.path.join(site, "tarvol-module.wasm"))


def not_a_module(site):
    with open(os.path.join(site, "tarvol-module.wasm"), "wb") as f:
        f.write(b"<!DOCTYPE html><p>Not found</p>\n")


@test
def a_page_that_cannot_start_says_why(browser, site, scratch):
    """The module missing, or not a module: the window says the game could
    not be loaded and why, where the fields would be, and the console has
    the error."""
    for spoil, shown, logged in ((missing, "404", "404"), (not_a_module, "WebAssembly", "CompileError")):
        folder = copy(site, os.path.join(scratch, spoil.__name__))
        spoil(folder)
        host = Host(folder)
        try:
            browser.events.clear()
            page = browser.page()
            page.send("Page.navigate", {"url": host.url})
            page.wait_for("document.getElementById('failed')?.hidden === false", f"{spoil.__name__}: the page's message")
            text = page.text("failed")
            check(text.startswith("The game could not be loaded") and shown in text,
                  f"{spoil.__name__}: the page says {text!r}")
            check(page.evaluate("document.getElementById('client').hidden"), f"{spoil.__name__}: the fields show")
            page.send("Target.getTargets")
            said = browser.complaints()
            check(any("Tarvol could not start" in line and logged in line for line in said),
                  f"{spoil.__name__}: the console said {said}")
            page.close()
            browser.events.clear()
        finally:
            host.stop()


@test
def serve_sends_what_a_host_should(browser, site, scratch):
    """`make serve`'s server: no framing by other sites anywhere, the page
    and the service worker asked again each time, the module as
    application/wasm."""
    server = Server(site)
    url = server.start()
    try:
        for path, cache_control, kind in (("", "no-cache", "text/html"), ("index.html", "no-cache", "text/html"),
                                          ("sw.js", "no-cache", "text/javascript"),
                                          ("tarvol-module.wasm", None, "application/wasm"),
                                          ("fonts/P052-Bold.woff2", None, "font/woff2")):
            with urllib.request.urlopen(url + path) as answer:
                headers = answer.headers
                answer.read()
            check(headers.get("Content-Security-Policy") == "frame-ancestors 'none'",
                  f"/{path}: Content-Security-Policy {headers.get('Content-Security-Policy')!r}")
            check(headers.get("Cache-Control") == cache_control,
                  f"/{path}: Cache-Control {headers.get('Cache-Control')!r}, not {cache_control!r}")
            check(headers.get_content_type() == kind, f"/{path}: {headers.get_content_type()}, not {kind}")
    finally:
        server.stop()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    wanted = sys.argv[2:]
    browser = Browser()
    failed = []
    try:
        for function in TESTS:
            if wanted and function.__name__ not in wanted:
                continue
            browser.events.clear()
            started = time.monotonic()
            scratch = tempfile.mkdtemp(prefix="tarvol-update-")
            try:
                function(browser, site, scratch)
                browser.send("Target.getTargets")
                complaints = browser.complaints()
                if complaints:
                    raise Failure("the console: " + "; ".join(complaints))
                print(f"PASS {function.__name__} ({time.monotonic() - started:.1f} s)", flush=True)
            except Exception as error:  # noqa: BLE001 - every failure is reported, then the next test runs
                failed.append(function.__name__)
                print(f"FAIL {function.__name__}: {error}", flush=True)
                if not isinstance(error, Failure):
                    traceback.print_exc()
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
    finally:
        browser.close()
    if failed:
        sys.exit(f"{len(failed)} update test(s) failed: {', '.join(failed)}")


if __name__ == "__main__":
    main()

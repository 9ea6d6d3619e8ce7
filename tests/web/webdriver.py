"""WebKitGTK's MiniBrowser, driven through WebKitWebDriver (classic
WebDriver over HTTP), on an X server of its own: WebKitGTK has no headless
mode, and its screenshot call hangs under Xvfb, so the screen is read from
the X server itself (xwd).

Classic WebDriver has no script run before the page's own, nor the
console: the site is served from a copy whose page loads `preload.js`
first, which each page writes, and which also keeps what the page said to
the console, its uncaught exceptions, its refused loads and its Content
Security Policy's violations for the test to read. Network errors of
fetches and the service worker's own console are not seen."""

import glob
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from PIL import Image

import driver
from driver import Failure, Unsupported

# Kept before the page's script sees anything: what it said.
LISTEN = """
window.tarvolSaid = [];
for (const level of ["error", "warn", "assert"]) {
  const say = console[level].bind(console);
  console[level] = (...words) => {
    if (level !== "assert" || !words[0]) tarvolSaid.push(`console.${level}: ${words.join(" ")}`);
    say(...words);
  };
}
addEventListener("error", (e) => tarvolSaid.push(e.message ? `exception: ${e.message}`
  : `not loaded: ${e.target.src || e.target.href}`), true);
addEventListener("unhandledrejection", (e) => tarvolSaid.push(`rejected: ${e.reason}`));
document.addEventListener("securitypolicyviolation", (e) => tarvolSaid.push(`refused: ${e.violatedDirective}`));
"""
SAID = "window.tarvolSaid ? tarvolSaid.splice(0) : []"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """A private Xvfb and WebKitWebDriver; each page is a session of its
    own, a MiniBrowser of its own with nothing kept from another."""

    name = "webkit"
    binary = "WebKitWebDriver"

    def __init__(self):
        found = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser") + glob.glob("/usr/lib/*/webkitgtk-6.0/MiniBrowser"))
        if not found:
            raise Failure("no MiniBrowser (libwebkit2gtk-4.1-0) beside WebKitWebDriver")
        self.minibrowser = found[0]
        self.site = None
        self.said = []
        self.current = None
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.display = ":" + self.xvfb.stdout.readline().strip()
        self.port = free_port()
        self.process = subprocess.Popen([shutil.which(self.binary), f"--port={self.port}"],
                                        env={**os.environ, "DISPLAY": self.display, "WEBKIT_DISABLE_COMPOSITING_MODE": "1",
                                             "WEBKIT_DISABLE_DMABUF_RENDERER": "1", "LIBGL_ALWAYS_SOFTWARE": "1"},
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while True:
            try:
                self.call("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    self.close()
                    raise Failure("WebKitWebDriver did not start")
                time.sleep(0.1)

    def call(self, method, path, body=None, timeout=60):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}{path}", method=method,
                                         data=json.dumps(body).encode() if body is not None else None,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return json.load(reply)["value"]
        except urllib.error.HTTPError as error:
            value = json.load(error)["value"]
            raise Failure(f"{method} {path}: {value.get('error')}: {value.get('message')}") from None

    def serve(self, site):
        """The copy of the site to serve: its page loads preload.js first."""
        self.site = tempfile.mkdtemp(prefix="tarvol-webkit-site-")
        shutil.copytree(site, self.site, dirs_exist_ok=True)
        index = os.path.join(self.site, "index.html")
        with open(index) as f:
            page = f.read()
        if "<script" not in page:
            raise Failure("the page has no script to load preload.js before")
        with open(index, "w") as f:
            f.write(page.replace("<script", '<script src="preload.js"></script><script', 1))
        return self.site

    def page(self, default_context=False):
        if self.current:
            self.current.close()
        self.current = Page(self)
        return self.current

    def complaints(self):
        if self.current:
            self.current.listen()
        said, self.said = self.said, []
        return said

    def close(self):
        if self.current:
            try:
                self.current.close()
            except Exception:  # noqa: BLE001 - closing what is left
                pass
        for process in (self.process, self.xvfb):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.site:
            shutil.rmtree(self.site, ignore_errors=True)


class Page(driver.WebDriverActions, driver.Page):
    def __init__(self, browser):
        self.browser = browser
        self.scripts = [LISTEN]
        session = browser.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": browser.minibrowser, "args": ["--automation"]}}}})
        self.session = f"/session/{session['sessionId']}"
        self.closed = False

    def call(self, method, path, body=None, timeout=60):
        return self.browser.call(method, self.session + path, body, timeout)

    def listen(self):
        if not self.closed:
            self.browser.said += self.evaluate(SAID) or []

    def close(self):
        if self.closed:
            return
        self.listen()
        self.closed = True
        self.browser.call("DELETE", self.session)
        if self.browser.current is self:
            self.browser.current = None

    def evaluate(self, expression, wait=True):
        script = ("const done = arguments[arguments.length - 1];"
                  f"{driver.as_json(expression)}.then(done, (e) => done(JSON.stringify({{thrown: String(e)}})));")
        try:
            value = self.call("POST", "/execute/async", {"script": script, "args": []})
        except Failure as error:
            if not any(word in str(error) for word in ("SyntaxError", "Unexpected token")):
                raise
            # Statements, not an expression: run for what they do.
            self.call("POST", "/execute/sync", {"script": expression, "args": []})
            return None
        value = json.loads(value) if isinstance(value, str) else None
        if isinstance(value, dict) and set(value) == {"thrown"}:
            raise Failure(f"{expression}: {value['thrown']}")
        return value

    def preload(self, source):
        self.scripts.append(source)
        with open(os.path.join(self.browser.site, "preload.js"), "w") as f:
            f.write("\n".join(self.scripts))

    def metrics(self, width, height, scale=1, mobile=False):
        if scale != 1:
            raise Unsupported("has no device pixel ratio but 1 under Xvfb")
        if not os.path.exists(os.path.join(self.browser.site, "preload.js")):
            self.preload("")
        # The window: the viewport and the toolbar above it.
        rect = self.call("GET", "/window/rect")
        inner = self.evaluate("[innerWidth, innerHeight]")
        self.call("POST", "/window/rect", {"x": 0, "y": 0, "width": width + rect["width"] - inner[0],
                                          "height": height + rect["height"] - inner[1]})

    def open(self, url):
        self.call("POST", "/url", {"url": url})
        self.loaded()

    def reload(self):
        self.listen()
        self.call("POST", "/refresh", {})
        self.loaded()

    def shoot(self, box=None):
        """The X server's screen where the viewport is on it."""
        left, top = self.evaluate("[screenX + (outerWidth - innerWidth) / 2, screenY + outerHeight - innerHeight]")
        # The page's last frame made, then on the X screen: until two grabs
        # running are the same.
        self.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")
        screen, deadline = None, time.monotonic() + 20
        while True:
            grab = subprocess.run(["xwd", "-root", "-silent", "-display", self.browser.display],
                                  stdout=subprocess.PIPE, check=True).stdout
            if grab == screen:
                break
            if time.monotonic() > deadline:
                raise Failure("the X screen did not settle")
            screen = grab
        screen = xwd_picture(screen)
        width, height = self.evaluate("[innerWidth, innerHeight]")
        box = box or (0, 0, width, height)
        x, y, w, h = (round(v) for v in box)
        return screen.crop((left + x, top + y, left + x + w, top + y + h))

    def perform(self, source):
        self.call("POST", "/actions", {"actions": [source]})


def xwd_picture(data):
    """An X window dump of a 24-bit screen as a picture (its colour map
    unused: a true-colour screen's pixels are their colours)."""
    fields = [int.from_bytes(data[i:i + 4], "big") for i in range(0, 100, 4)]
    header, depth, width, height, byte_order, bits, line, colours = (
        fields[0], fields[3], fields[4], fields[5], fields[7], fields[11], fields[12], fields[19])
    if depth != 24 or bits not in (24, 32):
        raise Failure(f"the X screen is {depth} bits deep in {bits}-bit pixels, not 24")
    start = header + colours * 12
    mode = {(24, 0): "BGR", (24, 1): "RGB", (32, 0): "BGRX", (32, 1): "XRGB"}[bits, byte_order]
    return Image.frombytes("RGB", (width, height), data[start:start + line * height], "raw", mode, line)


__all__ = ["Browser", "Failure", "Unsupported"]

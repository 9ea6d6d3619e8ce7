"""What the browser tests ask of a browser, whichever engine it is: the
site served on this machine for it (web/build/serve.py), and a page with
the few calls the tests make. Each engine's driver (cdp.py for Chromium,
bidi.py for Firefox, webdriver.py for WebKit) implements them."""

import json
import os
import re
import subprocess
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Failure(Exception):
    pass


class Unsupported(Exception):
    """The engine's driver cannot do what the test asks (a device pixel
    ratio, a finger, an accessibility tree): the test is skipped there."""


class Server:
    """The site on a free port of 127.0.0.1, until stopped."""

    def __init__(self, site):
        self.site = site
        self.process = None
        self.url = None

    def start(self, port=0):
        self.process = subprocess.Popen([os.path.join(ROOT, "web", "build", "serve.py"), self.site, str(port)],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"http://[0-9.:]+/", line)
        if not found:
            raise Failure(f"the server did not say where it serves: {line!r}")
        self.url = found.group(0)
        return self.url

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)


def end(process):
    """Stops a browser, killing it if it does not stop within ten seconds."""
    try:
        process.terminate()
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def check(condition, message):
    if not condition:
        raise Failure(message)


def first_line(stream, pattern, what, timeout=60):
    """The first match of `pattern` in what a starting browser writes."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        line = stream.readline()
        if not line:
            break
        found = re.search(pattern, line)
        if found:
            return found.group(1)
    raise Failure(f"{what} did not start")


def snapped(box, ratio):
    """A box of CSS pixels on whole device pixels: a scaled window's boxes
    fall between them by a layout unit or so, where the browser paints on
    the nearest."""
    left, top = round(box[0] * ratio), round(box[1] * ratio)
    right, bottom = round((box[0] + box[2]) * ratio), round((box[1] + box[3]) * ratio)
    return left / ratio, top / ratio, (right - left) / ratio, (bottom - top) / ratio


# The keys the tests press, as WebDriver names them (a letter is itself).
WEBDRIVER_KEYS = {
    "Tab": "\ue004", "Enter": "\ue007", "Escape": "\ue00c", "Space": " ", "F10": "\ue03a", "Alt": "\ue00a",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Home": "\ue011", "End": "\ue010", "PageUp": "\ue00e", "PageDown": "\ue00f",
}
WEBDRIVER_BUTTONS = {"left": 0, "middle": 1, "right": 2}


def as_json(expression):
    """A script of WebDriver's that hands back the expression's value
    (awaited) as JSON, so that no engine's own form of values is needed."""
    return f"(async () => JSON.stringify(await ({expression})))()"


class Page:
    """The calls the tests make that every engine's page shares."""

    def wait_for(self, expression, what, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}")

    def settle(self, quiet=1.2, limit=60):
        """Until nothing the page shows has changed for `quiet` seconds: the
        game's timers tick every 200 or 300 ms while anything moves."""
        probe = ("[...document.querySelectorAll('canvas')].map(c => c.toDataURL()).join()"
                 " + document.getElementById('client').innerText")
        last, since, deadline = None, time.monotonic(), time.monotonic() + limit
        while time.monotonic() < deadline:
            now = self.evaluate(probe)
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return
            time.sleep(0.1)
        raise Failure("the page did not settle")

    def loaded(self):
        # A loaded machine's engines compile the module slowly: a minute,
        # not the twenty seconds that any other wait is given.
        self.wait_for("document.documentElement?.dataset.playable !== undefined", "the first playable frame", 60)

    def box(self, selector):
        """The element's border box in CSS pixels of the viewport."""
        return self.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                             ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")

    def text(self, element_id):
        return self.evaluate(f"document.getElementById({json.dumps(element_id)}).textContent")

    def said(self):
        return self.evaluate("document.getElementById('announcement').textContent")

    def click(self, x, y):
        self.mouse("move", x, y)
        self.mouse("down", x, y, "left")
        self.mouse("up", x, y, "left")

    # What only some engines' drivers can tell.
    def ax_nodes(self):
        raise Unsupported("its driver reads no accessibility tree")

    def installability(self):
        """The manifest's errors, its icons' sizes and what keeps the site
        from being installed, or None where the engine cannot tell."""
        return None

class WebDriverActions:
    """The pointer, touch and keys as WebDriver's actions, which BiDi and
    classic WebDriver share; `perform` sends one source of them."""

    def mouse(self, kind, x, y, button=None):
        action = {"move": {"type": "pointerMove", "x": round(x), "y": round(y)},
                  "down": {"type": "pointerDown", "button": WEBDRIVER_BUTTONS.get(button, 0)},
                  "up": {"type": "pointerUp", "button": WEBDRIVER_BUTTONS.get(button, 0)}}[kind]
        # A button goes down or up where the last move left the pointer.
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [action]})

    def tap(self, x, y):
        self.perform({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                      "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                  {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def key(self, name):
        value = WEBDRIVER_KEYS.get(name, name.lower())
        self.perform({"type": "key", "id": "keyboard",
                      "actions": [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]})

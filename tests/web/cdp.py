"""Debian's headless Chromium, driven through its DevTools protocol, and the
browser's site served on this machine for it (scripts/web-serve.py)."""

import base64
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

import websocket
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class Failure(Exception):
    pass


class Server:
    """The site on a free port of 127.0.0.1, until stopped."""

    def __init__(self, site):
        self.site = site
        self.process = None
        self.url = None

    def start(self, port=0):
        self.process = subprocess.Popen([os.path.join(ROOT, "scripts", "web-serve.py"), self.site, str(port)],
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


class Browser:
    """One headless Chromium; each page opens in a browser context of its
    own (no shared cache, storage or service worker) unless told to share."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="tarvol-chromium-")
        args = [shutil.which("chromium") or "/usr/bin/chromium", "--headless=new", "--remote-debugging-port=0",
                f"--user-data-dir={self.profile}", "--no-first-run", "--no-default-browser-check",
                "--disable-gpu", "--hide-scrollbars", "--mute-audio", "--disable-extensions",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--force-color-profile=srgb", "--font-render-hinting=none", "about:blank"]
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.process = subprocess.Popen(args, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        deadline = time.monotonic() + 60
        url = None
        while time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            if found:
                url = found.group(1)
                break
        if url is None:
            self.close()
            raise Failure("Chromium did not open its DevTools port")
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)
        raise Failure(f"{method}: no answer")

    # What the console and the log said: every error and warning of the
    # page fails the test that caused it.
    def complaints(self):
        said = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "warning", "assert"):
                said.append(f"console.{params['type']}: " +
                            " ".join(str(a.get("value", a.get("description"))) for a in params.get("args", [])))
            elif method == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                said.append(f"exception: {details.get('exception', {}).get('description', details.get('text'))}")
            elif method == "Log.entryAdded" and params.get("entry", {}).get("level") in ("error", "warning"):
                entry = params["entry"]
                said.append(f"log {entry['level']}: {entry.get('text')} {entry.get('url', '')}")
        return said

    def page(self, context=None, default_context=False):
        """A new page; in the browser's own profile with `default_context`
        (the only one where a site can be installed), otherwise in a browser
        context of its own unless one is given."""
        params = {"url": "about:blank"}
        if not default_context:
            params["browserContextId"] = context or self.send("Target.createBrowserContext")["browserContextId"]
        target = self.send("Target.createTarget", params)["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, session, target, context)

    def close(self):
        try:
            self.process.terminate()
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, session, target, context):
        self.browser = browser
        self.session = session
        self.target = target
        self.context = context
        for domain in ("Page", "Runtime", "Log", "Accessibility"):
            self.send(f"{domain}.enable")

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def evaluate(self, expression, wait=True):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": wait, "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, what, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}")

    def clock(self, second):
        """The calendar clock stopped at `second`, as faketime stops the
        desktop program's (the page's timers run on their own clock)."""
        self.send("Page.addScriptToEvaluateOnNewDocument",
                  {"source": f"Date.now = () => {second * 1000};"})

    def metrics(self, width, height, scale=1, mobile=False):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})

    def open(self, url):
        self.send("Page.navigate", {"url": url})
        self.wait_for("document.documentElement?.dataset.playable !== undefined", "the first playable frame")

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

    def box(self, selector):
        """The element's border box in CSS pixels of the viewport."""
        return self.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                             ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")

    def shoot(self, box=None):
        """The screen's pixels, device pixels, of the box in CSS pixels."""
        params = {"format": "png", "captureBeyondViewport": False}
        if box:
            # On whole device pixels: a scaled window's boxes fall between them
            # by a layout unit or so, where the browser paints on the nearest.
            ratio = self.evaluate("devicePixelRatio")
            left, top = round(box[0] * ratio), round(box[1] * ratio)
            right, bottom = round((box[0] + box[2]) * ratio), round((box[1] + box[3]) * ratio)
            params["clip"] = {"x": left / ratio, "y": top / ratio, "width": (right - left) / ratio,
                              "height": (bottom - top) / ratio, "scale": 1}
        data = self.send("Page.captureScreenshot", params)["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def text(self, element_id):
        return self.evaluate(f"document.getElementById({json.dumps(element_id)}).textContent")

    def said(self):
        return self.evaluate("document.getElementById('announcement').textContent")

    # Input, as the browser gets it from a mouse, a keyboard or a finger.
    def mouse(self, kind, x, y, button="none", buttons=0):
        self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button, "buttons": buttons,
                                               "clickCount": 1 if kind != "mouseMoved" else 0})

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, "left", 1)
        self.mouse("mouseReleased", x, y, "left", 0)

    def tap(self, x, y):
        self.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    KEYS = {
        "Tab": ("Tab", "Tab", 9), "Enter": ("Enter", "Enter", 13), "Escape": ("Escape", "Escape", 27),
        "Space": (" ", "Space", 32), "F10": ("F10", "F10", 121), "Alt": ("Alt", "AltLeft", 18), "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37),
        "ArrowUp": ("ArrowUp", "ArrowUp", 38), "ArrowRight": ("ArrowRight", "ArrowRight", 39),
        "ArrowDown": ("ArrowDown", "ArrowDown", 40), "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
        "PageUp": ("PageUp", "PageUp", 33), "PageDown": ("PageDown", "PageDown", 34),
    }

    def key(self, name):
        if name in self.KEYS:
            key, code, number = self.KEYS[name]
        else:  # a letter
            key, code, number = name.lower(), f"Key{name.upper()}", ord(name.upper())
        common = {"key": key, "code": code, "windowsVirtualKeyCode": number}
        text = {"text": key} if len(key) == 1 else {}
        self.send("Input.dispatchKeyEvent", {"type": "keyDown", **common, **text})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", **common})

    def ax_nodes(self):
        return self.send("Accessibility.getFullAXTree")["nodes"]

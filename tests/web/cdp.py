"""Debian's headless Chromium, driven through its DevTools protocol."""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time

import websocket
from PIL import Image

import driver
from driver import ROOT, Failure, Server, Unsupported  # noqa: F401 - the tests' names for them


class Browser:
    """One headless Chromium; each page opens in a browser context of its
    own (no shared cache, storage or service worker) unless told to share."""

    name = "chromium"
    binary = "chromium"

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
        try:
            url = driver.first_line(self.process.stderr, r"DevTools listening on (ws://\S+)", "Chromium's DevTools port")
        except Failure:
            self.close()
            raise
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
        time.sleep(0.2)  # what the pages said last comes after the test's last answer
        self.send("Target.getTargets")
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
        self.events.clear()
        return said

    def serve(self, site):
        return site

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
        driver.end(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page(driver.Page):
    def __init__(self, browser, session, target, context):
        self.browser = browser
        self.session = session
        self.target = target
        self.context = context
        self.held = 0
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

    def preload(self, source):
        """A script run before the page's own in every document it opens."""
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def metrics(self, width, height, scale=1, mobile=False):
        """The screen: its CSS pixels and device pixel ratio; `mobile`, a
        phone's, whose page sets its viewport and which has touch."""
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def open(self, url):
        self.send("Page.navigate", {"url": url})
        self.loaded()

    def reload(self):
        self.send("Page.reload")
        self.loaded()

    def installability(self):
        manifest = self.send("Page.getAppManifest")
        icons = {icon["sizes"] for icon in manifest.get("manifest", {}).get("icons", [])}
        return manifest["errors"], icons, self.send("Page.getInstallabilityErrors")["installabilityErrors"]

    def shoot(self, box=None):
        """The screen's pixels, device pixels, of the box in CSS pixels."""
        params = {"format": "png", "captureBeyondViewport": False}
        if box:
            left, top, width, height = driver.snapped(box, self.evaluate("devicePixelRatio"))
            params["clip"] = {"x": left, "y": top, "width": width, "height": height, "scale": 1}
        data = self.send("Page.captureScreenshot", params)["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    # Input, as the browser gets it from a mouse, a keyboard or a finger.
    BUTTONS = {"left": 1, "right": 2, "middle": 4}
    KINDS = {"move": "mouseMoved", "down": "mousePressed", "up": "mouseReleased"}

    def mouse(self, kind, x, y, button=None):
        """A move, or a button going down or up; a move carries the buttons
        held."""
        if kind == "down":
            self.held |= self.BUTTONS[button]
        elif kind == "up":
            self.held &= ~self.BUTTONS[button]
        self.send("Input.dispatchMouseEvent", {"type": self.KINDS[kind], "x": x, "y": y, "button": button or "none",
                                               "buttons": self.held, "clickCount": 0 if kind == "move" else 1})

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

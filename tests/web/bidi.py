"""Debian's Firefox ESR, headless, driven through WebDriver BiDi, which it
speaks on its remote debugging port."""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket
from PIL import Image

import driver
from driver import Failure, Unsupported


class Browser:
    """One headless Firefox; each page opens in a user context of its own
    (no shared cache, storage or service worker) unless told to share."""

    name = "firefox"
    binary = "firefox-esr"

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="tarvol-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            # Nothing fetched from elsewhere: no experiments, no block lists.
            for name, value in [("app.normandy.enabled", "false"),
                                ("messaging-system.rsexperimentloader.enabled", "false"),
                                ("browser.safebrowsing.update.enabled", "false"),
                                ("services.settings.server", '"http://127.0.0.1:9/"')]:
                prefs.write(f"user_pref({json.dumps(name)}, {value});\n")
        self.process = subprocess.Popen(
            [shutil.which(self.binary), "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True, env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
        try:
            url = driver.first_line(self.process.stderr, r"WebDriver BiDi listening on (ws://\S+)", "Firefox's BiDi port")
        except Failure:
            self.close()
            raise
        # Firefox goes on writing to its error stream; unread, the pipe would
        # fill and stop it.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.socket = websocket.create_connection(url + "/session", timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send("session.new", {"capabilities": {"alwaysMatch": {"acceptInsecureCerts": False}}})
        self.send("session.subscribe", {"events": ["log.entryAdded"]})

    def send(self, method, params=None, timeout=30):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if reply.get("type") == "error":
                    raise Failure(f"{method}: {reply.get('error')}: {reply.get('message')}")
                return reply.get("result", {})
            if reply.get("type") == "event":
                self.events.append(reply)
        raise Failure(f"{method}: no answer")

    def complaints(self):
        time.sleep(0.2)  # what the pages said last comes after the test's last answer
        self.send("browsingContext.getTree", {"maxDepth": 0})
        said = []
        for event in self.events:
            entry = event.get("params", {})
            if event.get("method") == "log.entryAdded" and entry.get("level") in ("error", "warn"):
                said.append(f"{entry.get('type')} {entry['level']}: {entry.get('text')}")
        self.events.clear()
        return said

    def serve(self, site):
        return site

    def page(self, default_context=False):
        params = {"type": "tab"}
        if not default_context:
            params["userContext"] = self.send("browser.createUserContext")["userContext"]
        context = self.send("browsingContext.create", params)["context"]
        return Page(self, context, params.get("userContext"))

    def close(self):
        driver.end(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page(driver.WebDriverActions, driver.Page):
    def __init__(self, browser, context, user_context):
        self.browser = browser
        self.context = context
        self.user_context = user_context
        self.ratio = 1

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, timeout)

    def close(self):
        self.send("browsingContext.close", {"context": self.context})
        if self.user_context:
            self.send("browser.removeUserContext", {"userContext": self.user_context})

    def evaluate(self, expression, wait=True):
        """The value of a script (an expression, or statements and their
        last one's value), awaited."""
        reply = self.send("script.evaluate", {"expression": expression, "awaitPromise": True,
                                              "target": {"context": self.context}, "resultOwnership": "none",
                                              "serializationOptions": {"maxObjectDepth": 20}})
        if reply.get("type") == "exception":
            raise Failure(f"{expression}: {reply['exceptionDetails'].get('text')}")
        return plain(reply["result"])

    def preload(self, source):
        self.send("script.addPreloadScript", {"functionDeclaration": f"() => {{ {source} }}",
                                               "contexts": [self.context]})

    def metrics(self, width, height, scale=1, mobile=False):
        # No phone's viewport: the page sees a window of the phone's size;
        # touch comes as a finger's pointer all the same.
        self.ratio = scale
        self.send("browsingContext.setViewport", {"context": self.context, "viewport": {"width": width, "height": height},
                                                  "devicePixelRatio": scale})

    def open(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"}, timeout=60)
        self.loaded()

    def reload(self):
        self.send("browsingContext.reload", {"context": self.context, "wait": "complete"}, timeout=60)
        self.loaded()

    def shoot(self, box=None):
        """The screen's pixels, device pixels, of the box in CSS pixels: cut
        from the whole viewport's, since Firefox rounds a clip's fractions
        its own way, a device pixel off the page's."""
        data = self.send("browsingContext.captureScreenshot", {"context": self.context, "origin": "viewport"})["data"]
        picture = Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")
        if box:
            left, top, width, height = (round(v * self.ratio) for v in driver.snapped(box, self.ratio))
            picture = picture.crop((left, top, left + width, top + height))
        return picture

    def perform(self, source):
        self.send("input.performActions", {"context": self.context, "actions": [source]})


def plain(value):
    """A value as BiDi sends it, as Python's: lists, dicts, strings, numbers,
    None for what has no such form."""
    kind, inner = value.get("type"), value.get("value")
    if kind in ("string", "boolean"):
        return inner
    if kind == "number":
        return inner if not isinstance(inner, str) else float(inner.replace("Infinity", "inf"))
    if kind in ("array", "set"):
        return [plain(v) for v in inner or []]
    if kind in ("object", "map"):
        return {key if isinstance(key, str) else plain(key): plain(v) for key, v in inner or []}
    return None


__all__ = ["Browser", "Failure", "Unsupported"]

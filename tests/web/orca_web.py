#!/usr/bin/python3
"""The browser's site under the real Orca, in Chromium or Firefox ESR with
a window of their own: what Orca speaks when the page is entered by Tab as
soon as it has loaded, on an arrow in the grid, and for the same
announcement said again and again. Not part of `make test-web`: a desktop
browser and a screen reader take their time to start and are at the mercy
of both's timing; run it by hand after a change to what the page exposes
(docs/accessibility.md says what it heard).

  usage: tests/web/orca_web.py SITE_DIR

TARVOL_BROWSER=firefox plays it in Firefox ESR (by default Chromium);
TARVOL_ORCA_VERBOSE=1 prints all that Orca said; TARVOL_ORCA_DEBUG=FILE
keeps Orca's debug log, where it says why it chose focus or browse mode
and which live-region events it dropped.

The private desktop, speech-dispatcher and Orca are the desktop Orca
test's (tests/e2e/orca_session.py); the keys are typed with xdotool into
the browser's window, each once Orca has spoken for the one before. Exit
status 0 passed, 1 failed, 77 skipped (Orca, speech-dispatcher, xdotool
or the browser missing).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))

import websocket  # noqa: E402
from atspi_session import SKIPPED, Session  # noqa: E402
from cdp import Browser, Server  # noqa: E402
from orca_session import QUICK, Failure, Orca, Speech  # noqa: E402

_STARTED = time.monotonic()


def say(text):
    print(f"{time.monotonic() - _STARTED:5.1f} s  {text}", flush=True)


class DesktopChromium(Browser):
    """Chromium with a window on the session's display, its accessibility
    on, driven through the same DevTools protocol as the headless one."""

    def __init__(self, session, url):
        self.profile = tempfile.mkdtemp(prefix="tarvol-chromium-")
        args = [shutil.which("chromium"), "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--mute-audio",
                "--disable-extensions", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--force-renderer-accessibility", "--window-size=800,600",
                "--window-position=0,0", f"--app={url}"]
        if os.getuid() == 0:
            args.insert(1, "--no-sandbox")
        env = dict(session.env, ACCESSIBILITY_ENABLED="1", GTK_MODULES="gail:atk-bridge")
        self.process = session.spawn(args, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
        url = None
        deadline = time.monotonic() + 60
        while url is None and time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            found = re.search(r"DevTools listening on (ws://\S+)", line)
            url = found.group(1) if found else None
        if url is None:
            raise Failure("Chromium did not open its DevTools port")
        # What it says from now on is read and let go, so that it never
        # waits on a full pipe.
        threading.Thread(target=self.process.stderr.read, daemon=True).start()
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def close(self):
        self.socket.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def key(session, speech, name, wanted, what):
    mark = speech.mark()
    subprocess.run(["xdotool", "key", name], env=session.env, check=True)
    return speech.wait_for(mark, wanted, QUICK, what)


def open_in_chromium(session, url):
    # The page alone in its window, as an installed site opens: the first
    # Tab goes into the page, not to the browser's toolbar.
    browser = DesktopChromium(session, url)
    target = next(t for t in browser.send("Target.getTargets")["targetInfos"] if t["type"] == "page")
    sid = browser.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})["sessionId"]
    deadline = time.monotonic() + 30
    while not browser.send("Runtime.evaluate", {
            "expression": "document.querySelectorAll('[role=gridcell]').length === 200",
            "returnByValue": True}, session=sid)["result"].get("value"):
        if time.monotonic() > deadline:
            raise Failure("the page did not make its cells")
        time.sleep(0.1)
    return browser, "chromium"


class DesktopFirefox:
    """Firefox ESR in kiosk mode (the page alone, no toolbar), a profile of
    its own that asks nothing on its first start."""

    def __init__(self, session, url):
        self.profile = tempfile.mkdtemp(prefix="tarvol-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.aboutwelcome.enabled", "false"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"'),
                                ("accessibility.force_disabled", "0")):
                prefs.write(f'user_pref("{name}", {value});\n')
        env = dict(session.env, GNOME_ACCESSIBILITY="1", MOZ_ENABLE_WAYLAND="0")
        session.spawn([shutil.which("firefox-esr") or shutil.which("firefox"), "--no-remote", "--profile",
                       self.profile, "--kiosk", url], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        shutil.rmtree(self.profile, ignore_errors=True)


def play(session, speech, url, engine):
    mark = speech.mark()
    if engine == "firefox":
        browser, window_class = DesktopFirefox(session, url), "firefox"
    else:
        browser, window_class = open_in_chromium(session, url)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", window_class],
                                env=session.env, stdout=subprocess.PIPE, text=True, check=True).stdout.split()[-1]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=session.env, check=True)
        # The Tab as soon as the page has loaded, where Orca would start to
        # read it through (and then stay in browse mode on a Tab).
        speech.wait_for(mark, "Finished loading", 60, "that the page has loaded")
        say("Tab: onto the people's grid, in focus mode")
        entered = speech.mark()
        key(session, speech, "Tab", "X=1, Y=1", "the first cell on Tab")
        speech.wait_for(mark, lambda line: line.startswith("Focus mode"), QUICK, "that it is in focus mode")
        said = speech.since(entered)
        others = [line for line in said if "X=" in line and "X=1, Y=1" not in line]
        if others:
            raise Failure(f"on Tab Orca read other cells too: {said}")
        say(f"  heard {said}")
        mark = speech.mark()
        say("Right: the next cell, at once")
        key(session, speech, "Right", "X=2, Y=1", "the cell on the right")
        say(f"  heard {speech.since(mark)}")
        say("S, then R and S again and again: the same words, each time heard")
        summary = "Гру ще не почато"
        for name in ("s", "r", "r", "s", "r", "s", "s", "r"):
            mark = speech.mark()
            key(session, speech, name, summary, f"the summary again on {name}")
            said = [line for line in speech.since(mark) if summary in line]
            if len(said) != 1:
                raise Failure(f"{name}: Orca said the summary {len(said)} times: {speech.since(mark)}")
        say("  heard each of them once")
        translate = [line for line in speech.lines() if "Translate" in line]
        if translate:
            raise Failure(f"the browser offers to translate the page: {translate}")
    finally:
        browser.close()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    engine = os.environ.get("TARVOL_BROWSER", "chromium")
    browser = {"chromium": ["chromium"], "firefox": ["firefox-esr", "firefox"]}.get(engine)
    if browser is None:
        sys.exit(f"TARVOL_BROWSER is chromium or firefox, not {engine!r}")
    missing = [tool for tool in ("orca", "speech-dispatcher", "xdotool") if shutil.which(tool) is None]
    missing += [] if any(shutil.which(name) for name in browser) else [browser[0]]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} missing")
        return SKIPPED
    server = Server(os.path.abspath(sys.argv[1]))
    url = server.start()
    folder = tempfile.mkdtemp(prefix="tarvol-orca-web-")
    session = None
    speech = None
    try:
        session = Session()
        speech = Speech(session, folder)
        debug = os.environ.get("TARVOL_ORCA_DEBUG")
        if debug:
            # Orca's own log of what it decided, for a failure to be read.
            spawn = session.spawn
            session.spawn = lambda argv, **kw: spawn([*argv, "--debug-file", os.path.abspath(debug)], **kw)
        Orca(session, folder, speech)
        if debug:
            session.spawn = spawn
        play(session, speech, url, engine)
    except Failure as error:
        print(f"FAILED: {error}", file=sys.stderr)
        if speech is not None:
            print("Orca said:\n  " + "\n  ".join(speech.lines()[-40:]), file=sys.stderr)
        return 1
    finally:
        if speech is not None and os.environ.get("TARVOL_ORCA_VERBOSE"):
            print("Orca said:\n  " + "\n  ".join(speech.lines()))
        if session is not None:
            session.close()
        server.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print("PASSED")
    return 0


if __name__ == "__main__":
    sys.exit(main())

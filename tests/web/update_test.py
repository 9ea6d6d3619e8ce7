#!/usr/bin/python3
"""The browser's site over its life: `make serve` sends what a host should.

  usage: tests/web/update_test.py SITE_DIR [TEST ...]
"""

import os
import shutil
import sys
import tempfile
import time
import traceback
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Failure, Server  # noqa: E402

TESTS = []


def test(function):
    TESTS.append(function)
    return function


def check(condition, message):
    if not condition:
        raise Failure(message)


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

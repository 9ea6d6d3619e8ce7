#!/usr/bin/python3
"""Serves the browser's site on this machine only and prints its address.

  usage: web/build/serve.py SITE_DIR [PORT]

PORT 0 takes any free port. Each file goes out with its proper type (a
WebAssembly module must be application/wasm for the browser to compile it
as it downloads) and with the headers docs/web.md asks of a host; the
server stops on Ctrl+C or SIGTERM.
"""

import functools
import http.server
import signal
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".woff2": "font/woff2",
        ".js": "text/javascript",
        ".css": "text/css",
        ".html": "text/html; charset=utf-8",
    }

    # The page and the service worker are asked of the server each time, so
    # that a new version is seen at once; no other site may frame the page,
    # which a policy in a meta tag cannot forbid.
    FRESH = ("/", "/index.html", "/sw.js")

    def end_headers(self):
        self.send_header("Content-Security-Policy", "frame-ancestors 'none'")
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith(self.FRESH):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8000
    handler = functools.partial(Handler, directory=sys.argv[1])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(f"Tarvol is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops it)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Lays out the browser's site: the page (web/site/) as one file, with its
style and its scripts (emscripten's loader and the page's own) written
into it, the game's module as emscripten built it, the About picture, the icon at the sizes a home screen
asks for, the layout's fonts from Debian's font packages with their notices,
the web app manifest and the service worker with the list of every file.

  usage: web/build/site.py MODULE_DIR SITE_DIR

The same inputs give the same site byte for byte: the service worker's
version is a digest of the other files.
"""

import base64
import hashlib
import html
import json
import logging
import os
import shutil
import subprocess
import sys

from PIL import Image
from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The free fonts that stand in for the layout's families on the desktop
# (app/widgets/fonts.cpp): each file in the first of its folders that has it
# (Liberation 2 is in liberation2/ in Debian 12 and in liberation/ from
# Debian 13 on), with the Debian package that holds it there.
FONT_FILES = [
    (("truetype/liberation2", "truetype/liberation"), "LiberationSans-Regular.ttf"),
    (("truetype/liberation2", "truetype/liberation"), "LiberationSans-Bold.ttf"),
    (("truetype/liberation2", "truetype/liberation"), "LiberationSerif-Regular.ttf"),
    (("opentype/urw-base35",), "URWBookman-Demi.otf"),
    (("opentype/urw-base35",), "P052-Bold.otf"),
    (("opentype/comic-neue",), "ComicNeue-Regular.otf"),
    (("opentype/comic-neue",), "ComicNeue-Bold.otf"),
]


def installed_fonts():
    """(package, path) of each font file, or an exit naming the one missing."""
    fonts = []
    for folders, name in FONT_FILES:
        paths = [os.path.join("/usr/share/fonts", folder, name) for folder in folders]
        path = next((p for p in paths if os.path.isfile(p)), None)
        if path is None:
            sys.exit(f"no font {name} in {', '.join(paths)} (scripts/install-deps.sh installs it)")
        owner = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True, check=True).stdout
        fonts.append((owner.split(":", 1)[0], path))
    return fonts


# What the page writes: Latin, Ukrainian and Russian letters, the
# apostrophe and punctuation of the messages. Everything else of the fonts
# is left out of the copy, which is what keeps them small.
UNICODES = [*range(0x20, 0x7F), *range(0xA0, 0x100), *range(0x400, 0x460), 0x490, 0x491, *range(0x2010, 0x2027),
            0x2032, 0x2039, 0x203A, 0x20AC, 0x2116, 0x2122, 0x2715]

STYLE = "tarvol.css"
EARLY = "tarvol-early.js"  # in the head: the module's compiling begins
SCRIPTS = ["tarvol-module.js", "tarvol.js"]  # emscripten's loader, then the page's own
ICON_SIZES = [32, 192, 512]


# Qt places a line of these by their Windows ascent and descent, where a
# browser takes their hhea ones (ascent 724 and 720 of 1000 against 1093
# and 1120): the served cuts carry the Windows ones in hhea too, so that a
# caption centred in its panel stands where the desktop's does in every
# engine (WebKit knows no ascent-override).
WINDOWS_LINE = {"URWBookman-Demi.otf", "P052-Bold.otf"}


def subset_font(source, target):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=UNICODES)
    subsetter.subset(font)
    if os.path.basename(source) in WINDOWS_LINE:
        line, windows = font["hhea"], font["OS/2"]
        line.ascent, line.descent, line.lineGap = windows.usWinAscent, -windows.usWinDescent, 0
    font.flavor = "woff2"
    font.save(target, reorderTables=False)


def icons(site):
    # Whole multiples of the 32 x 32 pixel art, pixel for pixel.
    art = Image.open(os.path.join(ROOT, "assets", "tarvol.xpm")).convert("RGBA")
    for size in ICON_SIZES:
        art.resize((size, size), Image.NEAREST).save(os.path.join(site, f"icon-{size}.png"), optimize=True)


def notices(site, fonts):
    parts = ["<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Tarvol: notices</title>"
             "<meta name=\"viewport\" content=\"width=device-width\"></head><body>\n<h1>Notices</h1>\n"
             "<p>The page draws its texts with these fonts, copied from Debian's packages of them and cut down "
             "to the letters the game writes (by fontTools' subsetter, into WOFF2: the files served here are "
             "that modified form; their source is each font as its package ships it, named below); the game's "
             "module holds emscripten's C and C++ runtime.</p>\n<ul>\n" +
             "".join(f"<li>fonts/{os.path.splitext(os.path.basename(source))[0]}.woff2: {html.escape(source)} "
                     f"of the Debian package {package}</li>\n" for package, source in fonts) + "</ul>\n"]
    packages = sorted({package for package, _ in fonts}) + ["emscripten"]
    for package in packages:
        with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
            text = f.read()
        parts.append(f"<h2>{package}</h2>\n<pre>{html.escape(text)}</pre>\n")
    with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
        parts.append(f"<h2>Tarvol</h2>\n<pre>{html.escape(f.read())}</pre>\n")
    parts.append("</body></html>\n")
    with open(os.path.join(site, "notices.html"), "w", encoding="utf-8") as f:
        f.write("".join(parts))


def manifest(site):
    data = {
        "name": "Tarvol",
        "short_name": "Tarvol",
        "description": "Naval battle against the computer",
        "lang": "en",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "landscape",
        "background_color": "#c0c0c0",
        "theme_color": "#a6caf0",
        "icons": [{"src": f"icon-{size}.png", "sizes": f"{size}x{size}", "type": "image/png"}
                  for size in ICON_SIZES],
    }
    with open(os.path.join(site, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def inlined(html_text, old, new):
    if html_text.count(old) != 1:
        sys.exit(f"web/site/index.html: expected {old!r} once")
    return html_text.replace(old, new)


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def page(module, site):
    """index.html with its style and scripts in it: the first frame waits
    for no other file but the module and the fonts. The page's Content
    Security Policy allows exactly these three blocks by their digests, and
    still no other inline script or style."""
    def read(directory, name):
        with open(os.path.join(directory, name), encoding="utf-8") as f:
            return f.read()

    text = read(os.path.join(ROOT, "web", "site"), "index.html")
    style = "\n" + read(os.path.join(ROOT, "web", "site"), STYLE)
    early = "\n" + read(os.path.join(ROOT, "web", "site"), EARLY)
    script = "\n" + read(module, SCRIPTS[0]) + "\n" + read(os.path.join(ROOT, "web", "site"), SCRIPTS[1])
    for block, closing in ((style, "</style"), (early, "</script"), (script, "</script")):
        if closing in block.lower():
            sys.exit(f"the page's {closing[2:]} holds {closing}")
    text = inlined(text, f'<link rel="stylesheet" href="{STYLE}">\n', f"<style>{style}</style>\n")
    text = inlined(text, f'<script src="{EARLY}"></script>\n', f"<script>{early}</script>\n")
    for name in SCRIPTS:
        text = inlined(text, f'<script src="{name}" defer></script>\n', "")
    # At the end of the body, where a deferred script would run.
    text = inlined(text, "</body>", f"<script>{script}</script>\n</body>")
    text = inlined(text, "script-src 'self' 'wasm-unsafe-eval';",
                   f"script-src 'self' 'wasm-unsafe-eval' {csp_hash(early)} {csp_hash(script)};")
    text = inlined(text, "style-src 'self';", f"style-src 'self' {csp_hash(style)};")
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(text)


def service_worker(site):
    files = sorted(name for name in os.listdir(site) if os.path.isfile(os.path.join(site, name)) and name != "sw.js")
    files += sorted(f"fonts/{name}" for name in os.listdir(os.path.join(site, "fonts")))
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode())
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(ROOT, "web", "site", "sw.js"), encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", "tarvol-" + digest.hexdigest()[:16])
    # The page once, by the address it is asked by first.
    text = text.replace("@FILES@", json.dumps(["./"] + [name for name in files if name != "index.html"]))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    # fontTools names every table it drops for want of a subsetter (FFTM, a
    # font editor's time stamps).
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    module, site = sys.argv[1:]
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(os.path.join(site, "fonts"))
    page(module, site)
    shutil.copyfile(os.path.join(module, "tarvol-module.wasm"), os.path.join(site, "tarvol-module.wasm"))
    shutil.copyfile(os.path.join(ROOT, "assets", "about.jpg"), os.path.join(site, "about.jpg"))
    fonts = installed_fonts()
    for _, source in fonts:
        name = os.path.splitext(os.path.basename(source))[0] + ".woff2"
        subset_font(source, os.path.join(site, "fonts", name))
    icons(site)
    notices(site, fonts)
    manifest(site)
    service_worker(site)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The game's pictures for the README and the AppStream data, taken from the
real program in the X server of DISPLAY (scripts/environments/with-xvfb.sh gives a private
one, with no window manager) and played with xdotool:

  empty-board.png       the main window as it opens
  game-in-progress.png  a fleet set out and a few shots exchanged
  about.png             the About window

The game seeds its random numbers with the second it starts in; the program
runs under Debian's faketime with the calendar clock stopped at one second
(the monotonic clock that drives its timers runs on), so the computer hides
the same fleet and aims at the same cells every time, and the pictures are
the same pixel for pixel on the same system.

  usage: scripts/screenshots.py PROGRAM OUT_DIR
         scripts/screenshots.py --compare DIR PROGRAM OUT_DIR

With --compare it also compares every picture with the one of the same name
in DIR pixel by pixel and fails on any difference, leaving the new pictures
and, for each that differs, NAME-difference.png (the differing pixels in
red) in OUT_DIR. DIR/RELEASE names the Debian release the pictures were
taken on (the program writes it beside the pictures it takes); on another
release the letters of the main window's texts may be drawn otherwise, by
its FreeType and its versions of the fonts, and are held only to their
place, within two pixels: every other pixel, the fields, the tiles, the frames
and the colours, must still be the same.
"""

import argparse
import calendar
import ctypes
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops
from Xlib import X, display
from Xlib.protocol import event

# The second the program's clock stands at, in UTC.
CLOCK = (2026, 12, 15, 9, 0, 0)

SIDE = 10
CELL = 16
CLIENT_WIDTH, CLIENT_HEIGHT = 541, 285
IPOLE1 = (20, 52)  # the fields' top left corners in the client area
IPOLE2 = (348, 52)
# Ten cells of the player's fleet, none next to another.
FLEET = [(1, 1), (3, 1), (5, 1), (7, 2), (9, 1), (1, 4), (4, 4), (2, 8), (6, 7), (9, 9)]
# Where the layout puts its controls in the client area: left, top, width,
# height.
LAYOUT = {
    "Panel1": (0, 0, 541, 266), "P1": (16, 24, 169, 193), "Name1": (20, 28, 161, 24), "IPole1": (20, 52, 161, 161),
    "P2": (344, 24, 169, 193), "Name2": (348, 28, 161, 24), "IPole2": (348, 52, 161, 161),
    "Panel2": (200, 24, 129, 114), "Panel3": (202, 26, 125, 55), "Label1": (204, 28, 121, 24),
    "Schet": (204, 52, 121, 27), "Panel4": (202, 81, 125, 32), "ss": (202, 113, 125, 23),
    "Info": (10, 222, 521, 34), "SB": (0, 266, 541, 19), "SB0": (0, 268, 50, 17), "SB1": (50, 268, 50, 17),
    "SB2": (100, 268, 300, 17),
}
# The controls of the main window that show text, with the width of their
# frame. Another rasteriser (a browser's, another release's FreeType and
# fonts) draws their letters its own way, but in the same place; every other
# pixel stays the same.
TEXTS = {"Name1": 2, "Name2": 2, "Label1": 0, "Schet": 0, "Panel4": 1, "ss": 0, "Info": 1, "SB0": 1, "SB1": 1,
         "SB2": 1}
# The file beside the pictures that names the Debian release they were
# taken on, where every pixel must be the same.
RELEASE_FILE = "RELEASE"


def glibc_cells(seed):
    """The cells (column, row) that the game draws one after another from
    one seed: its generator repeats GNU libc's rand() after srand(seed), the
    column drawn first."""
    libc = ctypes.CDLL("libc.so.6")
    libc.srand(ctypes.c_uint(seed))
    while True:
        col = libc.rand() % SIDE + 1
        yield col, libc.rand() % SIDE + 1


def difference_mask(a, b):
    """The pixels in which two pictures of one size differ, in any channel by
    however little, as a mask."""
    red, green, blue = ImageChops.difference(a, b).split()
    return ImageChops.lighter(ImageChops.lighter(red, green), blue).point(lambda v: 255 if v else 0)


def differing(a, b):
    """How many pixels of two pictures of one size differ, and where."""
    mask = difference_mask(a, b)
    return sum(1 for v in mask.getdata() if v), mask.getbbox()


def ink_box(picture):
    """Where a control's letters are: the pixels not of its background (its
    top-left pixel)."""
    background = Image.new("RGB", picture.size, picture.getpixel((0, 0)))
    return ImageChops.difference(picture, background).getbbox()


# How far the letters' edges may lie apart on another release: Debian 13's
# FreeType draws URW Bookman's 16-pixel capitals (the fields' captions) two
# pixels taller than Debian 12's, the rest within one.
LETTERS_APART = 2


def letters_apart(a, b, top):
    """Compares two pictures of the main window (its client area `top` pixels
    down) by the rule for another release's rasteriser: in each text
    control the letters cover the same box within LETTERS_APART pixels, and
    they are blanked; the faults found, and the two pictures as blanked."""
    a, b, faults = a.copy(), b.copy(), []
    for name, frame in TEXTS.items():
        left, y, width, height = LAYOUT[name]
        y += top
        inside = (left + frame, y + frame, left + width - frame, y + height - frame)
        ink = [ink_box(picture.crop(inside)) for picture in (a, b)]
        if (ink[0] is None) != (ink[1] is None) or (ink[0] and any(abs(p - q) > LETTERS_APART
                                                                   for p, q in zip(*ink))):
            faults.append(f"{name}: its letters cover {ink[0]}, in the committed picture {ink[1]}")
        for picture in (a, b):
            picture.paste((0, 0, 0), (left, y, left + width, y + height))
    return faults, a, b


def os_release():
    with open("/etc/os-release", encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return fields.get("VERSION_CODENAME", "").strip('"')


def near(a, b):
    return abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1


def computer_fleet(seed):
    """The fleet the computer hides after the player's tenth ship, when
    nothing was drawn before: cells drawn until ten stand apart."""
    fleet = []
    for cell in glibc_cells(seed):
        if all(not near(cell, ship) for ship in fleet):
            fleet.append(cell)
            if len(fleet) == SIDE:
                return fleet


class Program:
    def __init__(self, path):
        self.x = display.Display()
        self.runtime = tempfile.mkdtemp()
        env = dict(os.environ, TZ="UTC", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                   QT_ENABLE_HIGHDPI_SCALING="0", XDG_RUNTIME_DIR=self.runtime, FAKETIME_DONT_FAKE_MONOTONIC="1")
        env.pop("WAYLAND_DISPLAY", None)
        clock = "%04d-%02d-%02d %02d:%02d:%02d" % CLOCK
        self.process = subprocess.Popen(["faketime", "-f", clock, path], env=env)
        self.main = self.find("^Tarvol v\\.1\\.0$")
        self.left, self.top, width, height = self.geometry(self.main)
        if width != CLIENT_WIDTH:
            sys.exit(f"the main window is {width} pixels wide, not {CLIENT_WIDTH}")
        self.menu_bar = height - CLIENT_HEIGHT  # above the client area

    def find(self, title):
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                               capture_output=True, text=True, timeout=30, check=True)
        return int(found.stdout.split()[0])

    def geometry(self, window):
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                               capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def shoot(self, window):
        left, top, width, height = self.geometry(window)
        root = self.x.screen().root
        raw = root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF).data
        return Image.frombytes("RGB", (width, height), raw, "raw", "BGRX")

    def settled(self, window, quiet=1.5, limit=60):
        """The window's picture once it has not changed for `quiet` seconds:
        the game's timers tick every 200 or 300 ms while anything moves."""
        last, since, deadline = None, time.monotonic(), time.monotonic() + limit
        while time.monotonic() < deadline:
            shot = self.shoot(window)
            if last is None or ImageChops.difference(shot, last).getbbox() is not None:
                last, since = shot, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return shot
            time.sleep(0.1)
        sys.exit("the window did not settle")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True)

    def click_cell(self, field, cell):
        x = self.left + field[0] + (cell[0] - 1) * CELL + CELL // 2
        y = self.top + self.menu_bar + field[1] + (cell[1] - 1) * CELL + CELL // 2
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)
        self.xdotool("click", 1)

    def keys(self, *keys):
        self.xdotool("windowfocus", "--sync", self.main)
        self.xdotool("key", "--delay", 100, *keys)

    def ask_to_close(self, window):
        """What a close button does: WM_DELETE_WINDOW to the window."""
        target = self.x.create_resource_object("window", window)
        target.send_event(event.ClientMessage(
            window=target, client_type=self.x.intern_atom("WM_PROTOCOLS"),
            data=(32, [self.x.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0])))
        self.x.sync()

    def close(self, windows):
        """Closes the windows, the main window last, and the program with
        them; stops it when it does not end."""
        try:
            for window in windows:
                self.ask_to_close(window)
                time.sleep(0.3)
            self.process.wait(timeout=10)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            os.rmdir(self.runtime)
        if self.process.returncode != 0:
            sys.exit(f"the program ended with status {self.process.returncode}, not 0")


def take(program_path):
    shots = {}
    program = Program(program_path)
    windows = [program.main]
    try:
        # The pointer over the score block, where it marks no cell.
        program.xdotool("mousemove", "--sync", program.left + 260, program.top + program.menu_bar + 40)
        shots["empty-board"] = program.settled(program.main)

        program.keys("F10", "Down", "Return")  # Game > New
        for cell in FLEET:
            program.click_cell(IPOLE1, cell)
        program.settled(program.main)
        # Two of the computer's ships sunk, then a miss, which hands the
        # turn to the computer until it misses too.
        hidden = computer_fleet(calendar.timegm(CLOCK))
        water = next((c, r) for r in range(SIDE, 0, -1) for c in range(SIDE, 0, -1)
                     if all(not near((c, r), ship) for ship in hidden))
        for target in [hidden[0], hidden[3], water]:
            program.click_cell(IPOLE2, target)
            program.settled(program.main)
        shots["game-in-progress"] = program.settled(program.main)

        program.keys("F10", "Right", "Return")  # Reference
        about = program.find("^Reference$")
        windows.insert(0, about)
        shots["about"] = program.settled(about)
    finally:
        program.close(windows)
    return shots


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--compare", metavar="DIR")
    parser.add_argument("program")
    parser.add_argument("out")
    args = parser.parse_args()

    shots = take(args.program)
    os.makedirs(args.out, exist_ok=True)
    faults = []
    if not args.compare:
        with open(os.path.join(args.out, RELEASE_FILE), "w", encoding="utf-8") as f:
            f.write(os_release() + "\n")
    else:
        with open(os.path.join(args.compare, RELEASE_FILE), encoding="utf-8") as f:
            taken_on = f.read().strip()
        # Elsewhere the letters may be drawn otherwise (FreeType, the fonts'
        # versions), and are held to their place; the rest, fields, tiles,
        # frames and colours, is the same everywhere.
        exact = os_release() == taken_on
        print(f"comparing with the pictures taken on {taken_on}: "
              + ("every pixel" if exact else "every pixel but the letters of the main window's texts, "
                 f"which are held to their place within {LETTERS_APART} pixels"))
    for name, shot in shots.items():
        path = os.path.join(args.out, name + ".png")
        shot.save(path, optimize=True)
        print(f"{path}: {shot.width} x {shot.height}")
        if not args.compare:
            continue
        with Image.open(os.path.join(args.compare, name + ".png")) as committed:
            committed = committed.convert("RGB")
            if committed.size != shot.size:
                faults.append(f"{name}: the program draws {shot.size[0]} x {shot.size[1]}, "
                              f"the committed picture is {committed.size[0]} x {committed.size[1]}")
                continue
            ours, theirs = shot, committed
            if not exact and name != "about":
                top = shot.height - CLIENT_HEIGHT
                letter_faults, ours, theirs = letters_apart(shot, committed, top)
                faults.extend(f"{name}: {fault}" for fault in letter_faults)
            count, box = differing(theirs, ours)
            if box is None:
                continue
            difference = difference_mask(theirs, ours)
            marked = shot.copy()
            marked.paste((255, 0, 0), mask=difference)
            marked.save(os.path.join(args.out, name + "-difference.png"))
            faults.append(f"{name}: {count} pixels differ, within {box} (left, top, right, bottom); "
                          f"see {os.path.join(args.out, name + '-difference.png')}")
    if faults:
        print("The committed pictures no longer match what the program draws (`make screenshots` "
              "takes them again):\n  " + "\n  ".join(faults), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()

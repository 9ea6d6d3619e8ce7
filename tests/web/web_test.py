#!/usr/bin/python3
"""The browser's site played in each engine from Debian's packages,
against the site served on 127.0.0.1: Chromium through its DevTools
protocol, Firefox ESR through WebDriver BiDi, WebKitGTK's MiniBrowser
through WebKitWebDriver; every test once in each.

The desktop's pictures are the committed screenshots (docs/screenshots/),
which the test Screenshots.MatchWhatTheProgramDraws keeps equal to what the
desktop program draws under a calendar clock stopped at one second; this
test stops the page's calendar clock at the same second, so the page deals
the same game, and plays the same moves.

  usage: tests/web/web_test.py SITE_DIR [--engine=NAME ...] [TEST ...]

Each test opens its own page in a browser context of its own; any console
error or warning, any uncaught exception, fails the test it happened in. A
test that asks what an engine's driver cannot do (a device pixel ratio,
touch, an accessibility tree) is skipped in that engine, saying why. An
engine whose browser is not installed is skipped, and fails the run in CI
(CI=true).
"""

import calendar
import os
import shutil
import subprocess
import sys
import time
import traceback

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bidi  # noqa: E402
import cdp  # noqa: E402
import webdriver  # noqa: E402
from driver import ROOT, Failure, Server, Unsupported, check  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "scripts"))
from screenshots import CLOCK, FLEET, IPOLE1, IPOLE2, LAYOUT, computer_fleet, differing, ink_box, near  # noqa: E402

SHOTS = os.path.join(ROOT, "docs", "screenshots")
SECOND = calendar.timegm(CLOCK)
HIDDEN = computer_fleet(SECOND)
# The desktop's menu bar, above its client area in its screenshots.
MENU_BAR = Image.open(os.path.join(SHOTS, "empty-board.png")).height - 285
FIELD = 161
CELL = 16
# The controls that show text at start-up, with the width of their frame:
# the browser's rasteriser draws the letters its own way, but in the same
# place within a pixel; every other pixel of the client area is the
# desktop's.
TEXTS = {"Name1": 2, "Name2": 2, "Label1": 0, "Schet": 0, "Panel4": 1, "ss": 0, "SB2": 1}
WATER = next((c, r) for r in range(10, 0, -1) for c in range(10, 0, -1) if all(not near((c, r), s) for s in HIDDEN))

TESTS = []


def test(function):
    TESTS.append(function)
    return function


def desktop_field(name, field):
    shot = Image.open(os.path.join(SHOTS, name)).convert("RGB")
    left, top = field
    return shot.crop((left, top + MENU_BAR, left + FIELD, top + MENU_BAR + FIELD))


class Game:
    """A page of the site with its calendar clock stopped at the desktop
    screenshots' second."""

    def __init__(self, browser, url, scale=1, size=(700, 400), mobile=False, default_context=False):
        self.page = browser.page(default_context=default_context)
        # The calendar clock stopped at the desktop's second, as faketime
        # stops the desktop program's (the page's timers run on their own
        # clock); the page's intervals: how many were started for each
        # period, and which still run.
        self.page.preload(f"Date.now = () => {SECOND * 1000};" + """
            window.started = {}; window.running = new Set();
            const set = window.setInterval, clear = window.clearInterval;
            window.setInterval = (f, period) => {
              const id = set(f, period);
              started[period] = (started[period] || 0) + 1;
              running.add(id);
              return id;
            };
            window.clearInterval = (id) => { running.delete(id); clear(id); };""")
        self.page.metrics(*size, scale=scale, mobile=mobile)
        self.page.open(url)
        # The grids' cells come just after the first frame.
        self.page.wait_for("document.querySelectorAll('[role=gridcell]').length === 200", "the grids' cells")
        self.fields = {side: self.page.box(f"#IPole{side + 1}") for side in (0, 1)}

    def centre(self, side, cell):
        box = self.fields[side]
        step = box[2] / FIELD * CELL  # a cell's CSS pixels, fewer on a screen the window is scaled to
        return box[0] + (cell[0] - 0.5) * step, box[1] + (cell[1] - 0.5) * step

    def click_cell(self, side, cell):
        self.page.click(*self.centre(side, cell))

    def tap_cell(self, side, cell):
        self.page.tap(*self.centre(side, cell))

    def menu(self, item):
        """A menu command chosen with the mouse."""
        if item != "NHelp":
            self.page.click(*centre_of(self.page.box("#NGame")))
        self.page.click(*centre_of(self.page.box(f"#{item}")))

    def field_picture(self, side):
        return self.page.shoot(self.fields[side])


def centre_of(box):
    return box[0] + box[2] / 2, box[1] + box[3] / 2


def keys_to(page, start, goal):
    """The arrows from one keyboard cell to another."""
    col, row = start
    while col != goal[0]:
        page.key("ArrowRight" if goal[0] > col else "ArrowLeft")
        col += 1 if goal[0] > col else -1
    while row != goal[1]:
        page.key("ArrowDown" if goal[1] > row else "ArrowUp")
        row += 1 if goal[1] > row else -1


@test
def fields_are_the_desktops_pixel_for_pixel(browser, url):
    """The fields of the page, as the screen shows them at a device pixel
    ratio of 1, byte for byte the desktop program's: at start-up, and after
    the moves of the desktop's screenshot (a fleet, two hits, a miss and the
    computer's turn that follows)."""
    game = Game(browser, url)
    for side, at in enumerate((IPOLE1, IPOLE2)):
        count, box = differing(game.field_picture(side), desktop_field("empty-board.png", at))
        check(count == 0, f"field {side + 1} at start-up: {count} pixels differ from the desktop's, within {box}")
    game.menu("NNew")
    for cell in FLEET:
        game.click_cell(0, cell)
    game.page.settle()
    for target in [HIDDEN[0], HIDDEN[3], WATER]:
        game.click_cell(1, target)
        game.page.settle()
    for side, at in enumerate((IPOLE1, IPOLE2)):
        count, box = differing(game.field_picture(side), desktop_field("game-in-progress.png", at))
        check(count == 0, f"field {side + 1} in play: {count} pixels differ from the desktop's, within {box}")


@test
def the_layout_is_the_desktop_client_areas(browser, url):
    """Every control where the desktop's layout has it, and every pixel of
    the client area but the letters the desktop's, at start-up."""
    game = Game(browser, url)
    client = game.page.box("#client")
    check(client[2:] == [541, 285], f"the client area is {client[2]} x {client[3]}, not 541 x 285")
    for name, want in LAYOUT.items():
        box = game.page.box(f"#{name}")
        got = (box[0] - client[0], box[1] - client[1], box[2], box[3])
        check(got == want, f"{name} is at {got}, the desktop's at {want}")
    game.page.evaluate("document.fonts.ready.then(() => true)")
    shot = game.page.shoot(client)
    desktop = Image.open(os.path.join(SHOTS, "empty-board.png")).convert("RGB").crop((0, MENU_BAR, 541, MENU_BAR + 285))
    for name, frame in TEXTS.items():
        left, top, width, height = LAYOUT[name]
        inside = (left + frame, top + frame, left + width - frame, top + height - frame)
        ink = [ink_box(picture.crop(inside)) for picture in (shot, desktop)]
        check(ink[1] is not None and ink[0] is not None and all(abs(a - b) <= 1 for a, b in zip(*ink)),
              f"{name}: its letters cover {ink[0]}, on the desktop {ink[1]} (left, top, right, bottom)")
        for picture in (shot, desktop):
            picture.paste((0, 0, 0), (left, top, left + width, top + height))
    count, box = differing(shot, desktop)
    check(count == 0, f"{count} pixels of the client area differ from the desktop's, within {box}")


@test
def denser_screens_scale_the_fields_by_whole_pixels(browser, url):
    """At 2 and 3 device pixels a CSS pixel (a phone held landscape, with
    touch) every field pixel is a sharp square of 2 x 2 or 3 x 3 of the
    desktop's colour, and the whole window fits the screen."""
    plain = desktop_field("empty-board.png", IPOLE1)
    for scale, size, mobile in [(2, (1200, 700), False), (3, (844, 390), True)]:
        game = Game(browser, url, scale=scale, size=size, mobile=mobile)
        window = game.page.box("#window")
        check(window[0] >= 0 and window[1] >= 0 and window[0] + window[2] <= size[0] and
              window[1] + window[3] <= size[1], f"the window {window} does not fit a {size} screen")
        if mobile:  # a double tap on a field is two shots, never a zoom
            gestures = game.page.evaluate("[...document.querySelectorAll('.field')]"
                                          ".map(f => getComputedStyle(f).touchAction)")
            check(gestures == ["none", "none"], f"the fields let the browser take gestures: {gestures}")
        shot = game.field_picture(0)
        want = plain.resize((FIELD * scale, FIELD * scale), Image.NEAREST)
        check(shot.size == want.size, f"at {scale}: the field is {shot.size}, not {want.size}")
        count, box = differing(shot, want)
        check(count == 0, f"at {scale}: {count} device pixels are not the field's pixels scaled, within {box}")
        game.page.close()


@test
def a_portrait_phone_shows_both_fields_and_plays_by_touch(browser, url):
    """A phone held upright (390 x 844 CSS pixels at 3): the window scaled
    to its width without panning, both fields wholly on the screen, each
    field pixel a sharp 2 x 2 square; a fleet and a hit by touch."""
    width, height = 390, 844
    game = Game(browser, url, scale=3, size=(width, height), mobile=True)
    page = game.page
    wide = page.evaluate("[document.documentElement.scrollWidth, document.documentElement.scrollHeight]")
    check(wide[0] <= width and wide[1] <= height, f"the page is {wide[0]} x {wide[1]}: the phone must pan")
    for side, box in game.fields.items():
        check(box[0] >= 0 and box[1] >= 0 and box[0] + box[2] <= width and box[1] + box[3] <= height,
              f"field {side + 1} at {box} is not wholly on a {width} x {height} screen")
    shot = game.field_picture(0)
    want = desktop_field("empty-board.png", IPOLE1).resize((FIELD * 2, FIELD * 2), Image.NEAREST)
    check(shot.size == want.size, f"the field is {shot.size} device pixels, not {want.size}")
    count, box = differing(shot, want)
    check(count == 0, f"{count} device pixels are not the field's pixels doubled, within {box}")
    place_by_touch(game)
    check(page.text("Info") == "Ви стріляєте першим!", f"after ten ships the message line reads {page.text('Info')!r}")
    fire_by_touch(game, HIDDEN[0])
    page.settle()
    check(page.text("ss") == "10 : 9", f"after a hit ships afloat read {page.text('ss')!r}")
    game.menu("NHelp")
    about = page.box("#Form1")
    check(about[0] >= 0 and about[0] + about[2] <= width, f"the About window {about} is wider than the screen")


def place_by_mouse(game):
    game.menu("NNew")
    for cell in FLEET:
        game.click_cell(0, cell)


def fire_by_mouse(game, cell):
    game.click_cell(1, cell)


def place_by_keys(game):
    page = game.page
    for key in ("F10", "Alt"):  # each reaches the menu bar; Escape leaves it
        page.key(key)
        check(page.evaluate("document.activeElement.id") == "NGame", f"{key} does not reach the menu bar")
        page.key("Escape")
        check(page.evaluate("document.activeElement.id") != "NGame", "Escape does not leave the menu bar")
    page.key("Alt")
    page.key("ArrowDown")  # Game's menu, on New
    page.key("Enter")
    # The command hands the keys back to the field they came from.
    check(page.evaluate("document.activeElement.getAttribute('aria-label')") == "People",
          "after Game > New the keys are not on the field People")
    at = (1, 1)
    for cell in FLEET:
        keys_to(page, at, cell)
        page.key("Space")
        at = cell


def fire_by_keys(game, cell):
    page = game.page
    page.key("Tab")  # to Computer
    check(page.evaluate("document.activeElement.getAttribute('aria-label')") == "Computer",
          "Tab does not go on to the field Computer")
    page.key("Home")
    page.key("PageUp")
    keys_to(page, (1, 1), cell)
    page.key("Enter")


def place_by_touch(game):
    game.page.tap(*centre_of(game.page.box("#NGame")))
    game.page.tap(*centre_of(game.page.box("#NNew")))
    for cell in FLEET:
        game.tap_cell(0, cell)


def fire_by_touch(game, cell):
    game.tap_cell(1, cell)


@test
def a_fleet_and_a_shot_by_mouse_keys_and_touch(browser, url):
    """Game > New, the ten ships, then a hit, each way a player has: the
    person's field shows the fleet as the desktop's does, the status bar the
    cell, the score the sunk ship; a click next to a ship is refused."""
    want = desktop_field("game-in-progress.png", IPOLE1)
    for way, place, fire in [("mouse", place_by_mouse, fire_by_mouse), ("keys", place_by_keys, fire_by_keys),
                             ("touch", place_by_touch, fire_by_touch)]:
        game = Game(browser, url, mobile=way == "touch")
        place(game)
        check(game.page.text("Info") == "Ви стріляєте першим!", f"{way}: after ten ships the message line reads "
              f"{game.page.text('Info')!r}")
        check(game.page.text("ss") == "10 : 10", f"{way}: ships afloat read {game.page.text('ss')!r}")
        fire(game, HIDDEN[0])
        game.page.settle()
        check(game.page.text("ss") == "10 : 9", f"{way}: after a hit ships afloat read {game.page.text('ss')!r}")
        check((game.page.text("SB0"), game.page.text("SB1")) == (f"X={HIDDEN[0][0]}", f"Y={HIDDEN[0][1]}"),
              f"{way}: the status bar reads {game.page.text('SB0')!r} {game.page.text('SB1')!r}")
        people = game.field_picture(0)
        # The computer has not fired yet: the person's field is the fleet
        # alone, which the desktop's picture shows apart from its shots.
        for cell in FLEET:
            left, top = (cell[0] - 1) * CELL + 1, (cell[1] - 1) * CELL + 1
            box = (left, top, left + 15, top + 15)
            count, _ = differing(people.crop(box), want.crop(box))
            check(count == 0, f"{way}: the ship at {cell} is not drawn as the desktop draws it")
        game.page.close()


# Drags, as the desktop's: button, from (field, cell), to (field, cell),
# what the status bar reads after it, and the cell that a click where it
# ended (no move between) places a ship on or fires at, None for nothing.
# Fields: 0 People, 1 Computer.
DRAGS = [
    # Left: the moves stay with the field where the button went down (pointer
    # capture), in its coordinates, column 10 beyond its right edge.
    ("left", (0, (2, 3)), (1, (3, 4)), "X=10 Y=4", (1, (10, 4))),
    ("left", (1, (5, 5)), (0, (3, 7)), " ", None),
    # Any other button: the moves go to the field under the pointer.
    ("right", (0, (2, 3)), (1, (3, 4)), "X=3 Y=4", (1, (3, 4))),
    ("middle", (0, (2, 3)), (1, (3, 4)), "X=3 Y=4", (1, (3, 4))),
    ("right", (1, (5, 5)), (0, (3, 7)), "X=3 Y=7", (0, (3, 7))),
]


@test
def only_the_left_button_keeps_a_drag_on_its_field(browser, url):
    """A drag from one field onto the other: a held left button keeps the
    moves with the field it went down on, any other button does not; the
    click that follows acts on the cell the game took."""
    for button, (from_side, from_cell), (to_side, to_cell), status, clicked in DRAGS:
        game = Game(browser, url)
        game.menu("NNew")
        if to_side == 1:  # aiming; placing when it ends on the person's field
            for cell in FLEET:
                game.click_cell(0, cell)
        page = game.page
        start, end = game.centre(from_side, from_cell), game.centre(to_side, to_cell)
        page.mouse("move", *start)
        page.mouse("down", *start, button)
        for i in range(1, 9):
            page.mouse("move", start[0] + (end[0] - start[0]) * i / 8, start[1] + (end[1] - start[1]) * i / 8)
        page.mouse("up", *end, button)
        case = f"{button} from {from_side}{from_cell} onto {to_side}{to_cell}"
        got = f"{page.text('SB0')} {page.text('SB1')}"
        check(got == status, f"{case}: the status bar reads {got!r}, not {status!r}")
        names = "[...document.querySelectorAll('[role=gridcell]')].map(c => c.getAttribute('aria-label'))"
        before = page.evaluate(names)
        page.mouse("down", *end, "left")
        page.mouse("up", *end, "left")
        page.settle()
        changed = [(i // 100, (i % 100 % 10 + 1, i % 100 // 10 + 1))
                   for i, (a, b) in enumerate(zip(before, page.evaluate(names))) if a != b]
        # A shot also changes the person's field when the computer answers.
        changed = [c for c in changed if clicked is None or c[0] == clicked[0]]
        check(changed == ([clicked] if clicked else []), f"{case}: the click changed {changed}, not {clicked}")
        page.close()


@test
def a_whole_game_to_a_win(browser, url):
    """The desktop screenshot's game played on to the person's win: each
    hidden ship fired at in turn; the score goes to 1 : 0, the next game's
    placement begins, and the live region says so."""
    game = Game(browser, url)
    place_by_mouse(game)
    game.page.settle()
    for target in [HIDDEN[0], HIDDEN[3], WATER] + [s for s in HIDDEN if s not in (HIDDEN[0], HIDDEN[3])]:
        check(game.page.text("Schet") == "0 : 0", f"the score reads {game.page.text('Schet')!r} before the last ship")
        game.click_cell(1, target)
        game.page.settle()
    check(game.page.text("Schet") == "1 : 0", f"after the last ship the score reads {game.page.text('Schet')!r}")
    check(game.page.text("Info").startswith("Розставте"), f"the message line reads {game.page.text('Info')!r}")
    said = game.page.said()
    check("Ви перемогли!" in said and "Нова гра." in said, f"the live region says {said!r}")


@test
def the_about_window(browser, url):
    """Reference opens the About window modally over the running game, with
    its picture and texts; the game's timers run on behind it; Escape and
    Enter close it, and it shows the same each time."""
    game = Game(browser, url)
    place_by_mouse(game)
    game.page.settle()
    game.click_cell(1, HIDDEN[0])  # a shell falls, a ship sinks: half a second or more
    game.menu("NHelp")
    page = game.page
    check(page.evaluate("document.getElementById('Form1').matches(':modal')"), "the About window is not modal")
    page.wait_for("document.getElementById('Image1').complete", "the portrait")
    image = page.evaluate("(() => { const i = document.getElementById('Image1'); "
                          "return [i.naturalWidth, i.naturalHeight, i.width, i.height]; })()")
    check(image == [260, 400, 121, 193], f"the portrait is {image}, not 260 x 400 shown at 121 x 193")
    client = page.box("#Form1Client")
    check(client[2:] == [494, 225], f"the About window's client area is {client[2]} x {client[3]}")
    for element, text in [("Label9", "Tarvol v.1.0"), ("Label5", "Розробник:"), ("Form1Title", "Reference")]:
        check(page.text(element) == text, f"{element} reads {page.text(element)!r}, not {text!r}")
    page.evaluate("document.fonts.ready.then(() => true)")
    lines = page.evaluate("(() => { const r = document.createRange(); "
                          "r.selectNodeContents(document.getElementById('Label1Notice')); "
                          "return new Set([...r.getClientRects()].map(q => Math.round(q.top))).size; })()")
    check(lines == 2, f"the notice takes {lines} lines, not two")
    lit = page.evaluate("getComputedStyle(document.getElementById('NHelp')).backgroundColor")
    check(lit != "rgb(0, 0, 128)", "Reference stays lit behind the About window")
    first = page.shoot(client)
    page.settle()
    check(page.text("ss") == "10 : 9", "the shot did not end behind the About window")
    page.click(*game.centre(1, HIDDEN[1]))  # the modal window keeps it from the field
    check(page.text("SB0") == f"X={HIDDEN[0][0]}", "a click behind the About window reached the field")
    for key in ("Escape", "Enter"):
        page.key(key)
        check(not page.evaluate("document.getElementById('Form1').open"), f"{key} does not close the About window")
        game.menu("NHelp")
    count, box = differing(page.shoot(client), first)
    check(count == 0, f"shown again, {count} pixels of the About window differ, within {box}")


@test
def a_second_click_on_a_falling_shell_keeps_its_rhythm(browser, url):
    """A click on the computer's field while the shell falls enables the
    running T2 again, which must not start its period over: the page's one
    200 ms interval runs on, no second one is started."""
    game = Game(browser, url)
    place_by_mouse(game)
    game.click_cell(1, WATER)
    game.click_cell(1, WATER)
    started = game.page.evaluate("started[200]")
    check(started == 1, f"a second click started the shell's timer {started} times")
    game.page.settle()


@test
def game_exit_ends_the_game_in_the_page(browser, url):
    """Game > Exit while a shell falls: every timer stops, the window gives
    way to the note that the game is over, and its button starts the page
    anew, at its start-up."""
    game = Game(browser, url)
    place_by_mouse(game)
    game.click_cell(1, HIDDEN[0])
    check(game.page.evaluate("running.size") == 1, "no timer runs for the shell")
    game.menu("N2")
    check(game.page.evaluate("running.size") == 0, "a timer runs on after Exit")
    check(game.page.evaluate("document.getElementById('client').hidden && !document.getElementById('ended').hidden"),
          "the game is still shown after Exit")
    check(game.page.evaluate("document.activeElement.id") == "again", "the focus is not on the button to play again")
    game.page.evaluate("delete document.documentElement.dataset.playable")
    game.page.click(*centre_of(game.page.box("#again")))
    game.page.wait_for("document.documentElement?.dataset.playable !== undefined", "the page started anew")
    for element, text in [("Schet", "0 : 0"), ("ss", "0 : 0"), ("Info", "")]:
        check(game.page.text(element) == text, f"started anew, {element} reads {game.page.text(element)!r}")


def ax_grid(nodes, name):
    by_id = {n["nodeId"]: n for n in nodes}
    grid = next((n for n in nodes if n.get("role", {}).get("value") == "grid" and
                 n.get("name", {}).get("value") == name), None)
    check(grid is not None, f"no grid named {name!r} in the accessibility tree")
    cells, stack = [], list(grid.get("childIds", []))
    while stack:
        node = by_id.get(stack.pop(0))
        if node is None:
            continue
        if node.get("role", {}).get("value") == "gridcell":
            cells.append(node.get("name", {}).get("value"))
        stack[:0] = node.get("childIds", [])
    return cells


def cell_name(state, cell):
    return f"{state}, X={cell[0]}, Y={cell[1]}"


@test
def the_grids_and_the_live_region_read_as_on_the_desktop(browser, url):
    """Chromium's accessibility tree: two grids of a hundred cells, named as
    the desktop names them, row by row; a placed ship reads as one; the
    computer's hidden ships read as any cell not fired at, a hit one as
    sunk. The live region says what happened."""
    game = Game(browser, url)
    every = [(c, r) for r in range(1, 11) for c in range(1, 11)]
    nodes = game.page.ax_nodes()
    check(ax_grid(nodes, "People") == [cell_name("вода", c) for c in every], "People's cells at start-up")
    check(ax_grid(nodes, "Computer") == [cell_name("не обстріляна", c) for c in every], "Computer's at start-up")
    game.menu("NNew")
    game.click_cell(0, FLEET[0])
    check(game.page.said() == f"Поставлено, X {FLEET[0][0]}, Y {FLEET[0][1]}. Ще 9 кораблів.",
          f"after the first ship the live region says {game.page.said()!r}")
    game.click_cell(0, (FLEET[0][0] + 1, FLEET[0][1] + 1))
    check(game.page.said() == "Не можна: поруч корабель.", f"a refused ship: {game.page.said()!r}")
    for cell in FLEET[1:]:
        game.click_cell(0, cell)
    game.click_cell(1, HIDDEN[0])
    game.page.settle()
    nodes = game.page.ax_nodes()
    people = ax_grid(nodes, "People")
    check(people == [cell_name("корабель" if c in FLEET else "вода", c) for c in every], "People's cells in play")
    computer = ax_grid(nodes, "Computer")
    want = [cell_name("підбитий корабель" if c == HIDDEN[0] else "не обстріляна", c) for c in every]
    check(computer == want, "Computer's cells tell more (or less) than its picture: " +
          str([(a, b) for a, b in zip(computer, want) if a != b][:3]))
    said = game.page.said()
    check(said.startswith(f"Потоплено, X {HIDDEN[0][0]}, Y {HIDDEN[0][1]}."), f"after the hit: {said!r}")
    # The score's numbers, named by whose they are.
    names = {n.get("name", {}).get("value") for n in nodes}
    for name in ("рахунок: ви 0, комп'ютер 0", "кораблі на плаву: ваші 10, комп'ютера 9"):
        check(name in names, f"nothing in the accessibility tree is named {name!r}")


def ax_property(node, name):
    return next((p["value"] for p in node.get("properties", []) if p["name"] == name), {})


@test
def tab_lands_on_a_grid_cell_that_a_screen_reader_works_in_focus_mode(browser, url):
    """The first Tab reaches the field People, the next the field Computer:
    each time the focus is a grid's, inside the page's application (which
    Orca works in focus mode from the page's load on, the arrows left to
    the page), and its active descendant is its keyboard's cell, a named
    grid cell in a row of it, which an arrow moves at once."""
    game = Game(browser, url)
    page = game.page
    for name, side in (("People", 0), ("Computer", 1)):
        page.key("Tab")
        focused = [n for n in page.ax_nodes() if ax_property(n, "focused").get("value")
                   and n.get("role", {}).get("value") != "RootWebArea"]
        check([(n["role"]["value"], n.get("name", {}).get("value")) for n in focused] == [("grid", name)],
              f"after Tab to {name} the focus is on {[(n['role'], n.get('name')) for n in focused]}")
        for key, cell in (("Home", (1, 1)), ("ArrowRight", (2, 1)), ("ArrowDown", (2, 2))):
            if key != "Home":
                page.key(key)
            nodes = page.ax_nodes()
            by_dom = {n.get("backendDOMNodeId"): n for n in nodes}
            by_id = {n["nodeId"]: n for n in nodes}
            grid = next(n for n in nodes if n.get("name", {}).get("value") == name and n["role"]["value"] == "grid")
            related = ax_property(grid, "activedescendant").get("relatedNodes", [])
            check(len(related) == 1, f"{name}, {key}: the grid has no active descendant")
            ancestors, up = [], by_id.get(grid.get("parentId"))
            while up is not None:
                ancestors.append(up["role"]["value"])
                up = by_id.get(up.get("parentId"))
            check("application" in ancestors, f"{name}: the grid is in no application, only in {ancestors}")
            active = by_dom.get(related[0]["backendDOMNodeId"], {})
            row = by_id.get(active.get("parentId"), {})
            check(active.get("role", {}).get("value") == "gridcell" and row.get("role", {}).get("value") == "row"
                  and by_id.get(row.get("parentId")) is grid,
                  f"{name}, {key}: the active descendant is no cell of a row of the grid: {active.get('role')}")
            state = "вода" if side == 0 else "не обстріляна"
            check(active.get("name", {}).get("value") == cell_name(state, cell),
                  f"{name}, {key}: the active cell reads {active.get('name')}, not the cell {cell}")


# Each node added under a live region, as [its words, the region], in order.
HEARD = """
  window.heard = [];
  new MutationObserver((records) => {
    const live = [...document.querySelectorAll('[aria-live=polite], [aria-live=assertive]')];
    for (const record of records) {
      for (const node of record.addedNodes) {
        const region = live.find((r) => r.contains(node));
        if (region && node.textContent) heard.push([node.textContent, live.indexOf(region)]);
      }
    }
  }).observe(document, {subtree: true, childList: true});"""


def live_region_texts(page):
    """The words of each live region as the accessibility tree holds them."""
    nodes = page.ax_nodes()
    by_id = {n["nodeId"]: n for n in nodes}
    texts = []
    for region in nodes:
        if not any(p["name"] == "live" and p["value"].get("value") in ("polite", "assertive")
                   for p in region.get("properties", [])):
            continue
        words, stack = "", list(region.get("childIds", []))
        while stack:
            node = by_id.get(stack.pop(0))
            if node is None:
                continue
            if node.get("role", {}).get("value") == "StaticText":
                words += node.get("name", {}).get("value", "")
            stack[:0] = node.get("childIds", [])
        texts.append(words)
    return texts


@test
def every_announcement_reaches_a_live_region_once_as_a_new_text(browser, url):
    """What one event says reaches the live regions once, as a node of its
    own, the same words said again included (R, a refusal twice). The
    accessibility tree's text of a repeat differs from the one before it,
    so that a screen reader that drops a text equal to its last (Orca 43
    does) still speaks it."""
    game = Game(browser, url)
    page = game.page
    page.evaluate(HEARD)
    page.key("Tab")  # onto People, whose keys S and R are
    summary = "Гру ще не почато: оберіть у меню Game пункт New."
    refusal = "Не можна: поруч корабель."
    steps = [("S", lambda: page.key("S"), summary), ("R", lambda: page.key("R"), summary),
             ("R again", lambda: page.key("R"), summary), ("Game > New", lambda: game.menu("NNew"), None),
             ("a ship", lambda: game.click_cell(0, FLEET[0]), None)]
    steps += [(f"a refusal ({n})", lambda: game.click_cell(0, (FLEET[0][0] + 1, FLEET[0][1] + 1)), refusal)
              for n in (1, 2, 3)]
    last_tree = None
    for what, step, wanted in steps:
        before = page.evaluate("heard.length")
        step()
        heard = page.evaluate(f"heard.slice({before})")
        check(len(heard) == 1, f"{what}: the live regions got {heard}, not one text")
        check(heard[0][0] == page.said() and (wanted is None or heard[0][0] == wanted),
              f"{what}: the live region got {heard[0][0]!r}")
        tree = [text for text in live_region_texts(page) if text]
        check(len(tree) == 1 and tree[0].startswith(heard[0][0]) and tree[0] != last_tree,
              f"{what}: the live regions read {tree} in the accessibility tree, after {last_tree!r}")
        last_tree = tree[0]


# Every text of the page a reader may be given, its words and the language
# it is marked as: text nodes and the names, descriptions and
# alternatives in attributes; not the scripts' and styles' own.
TEXTS_AND_LANGUAGES = """(() => {
  const found = [];
  const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let node = walker.currentNode; node; node = walker.nextNode()) {
    const element = node.nodeType === 1 ? node : node.parentElement;
    if (element.closest('script, style')) continue;
    const lang = element.closest('[lang]')?.lang ?? '';
    if (node.nodeType === 3) found.push([node.data, lang]);
    else for (const name of ['aria-label', 'alt', 'title']) {
      if (node.hasAttribute(name)) found.push([node.getAttribute(name), lang]);
    }
  }
  return found;
})()"""


def language_of(text):
    """uk for a text with a Cyrillic letter, en for one with Latin letters
    alone, None for one with no letters (numbers, X=3 and the like count as
    either)."""
    if any("\u0400" <= c <= "\u04ff" for c in text):
        return "uk"
    words = [w for w in text.replace("X=", "").replace("Y=", "").split() if any(c.isalpha() for c in w)]
    return "en" if words else None


@test
def ukrainian_texts_are_marked_uk_and_english_ones_en(browser, url):
    """Each text the page shows or names, in play and in the About window,
    is marked with its language, so that a screen reader reads it with the
    right voice; and the page, whose two languages are meant, is not
    offered for translation."""
    game = Game(browser, url)
    check(game.page.evaluate("document.documentElement.translate") is False,
          "the page may be offered for translation (no translate=\"no\" on its root)")
    place_by_mouse(game)
    game.click_cell(1, HIDDEN[0])
    game.page.settle()
    game.menu("NHelp")
    texts = game.page.evaluate(TEXTS_AND_LANGUAGES)
    for needed in ("вода, X=1, Y=1", "підбитий корабель", "рахунок: ви 0", "People", "ACCOUNT", "Розробник"):
        check(any(needed in text for text, _ in texts), f"no text of the page holds {needed!r}")
    wrong = [(text, lang) for text, lang in texts if language_of(text) not in (None, lang)]
    check(not wrong, f"texts marked with another language than theirs: {wrong[:5]}")


@test
def installs_and_plays_offline_after_one_visit(browser, url, server):
    """The site can be installed (Chromium finds its manifest, icons and
    service worker sound); after one visit the service worker keeps the
    site: with the server stopped, a reload is playable, its fonts and
    About picture included."""
    game = Game(browser, url, default_context=True)
    game.page.wait_for("navigator.serviceWorker.controller !== null", "the service worker", timeout=30)
    installable = game.page.installability()
    if installable is not None:
        errors, icons, refusals = installable
        check(errors == [], f"the manifest: {errors}")
        check({"192x192", "512x512"} <= icons, f"the manifest's icons are {icons}")
        check(refusals == [], f"the browser would not install it: {refusals}")
    server.stop()
    try:
        game.page.reload()
        game.fields = {side: game.page.box(f"#IPole{side + 1}") for side in (0, 1)}
        place_by_mouse(game)
        check(game.page.text("Info") == "Ви стріляєте першим!", f"offline: {game.page.text('Info')!r}")
        # The message line's font, fetched only now: loaded from the kept
        # site or not at all.
        check(game.page.evaluate("document.fonts.load('bold 16px \"Book Antiqua\"')"
                                 ".then(faces => faces.length === 1, () => false)"), "offline: no fonts")
        game.menu("NHelp")
        game.page.wait_for("document.getElementById('Image1').complete", "the portrait offline")
        check(game.page.evaluate("document.getElementById('Image1').naturalWidth") == 260, "offline: no portrait")
    finally:
        server.start(int(url.rsplit(":", 1)[1].strip("/")))


ENGINES = {"chromium": cdp, "firefox": bidi, "webkit": webdriver}


def run(engine, site, wanted):
    """Every test wanted in one engine; the names of those that failed."""
    try:
        browser = engine.Browser()
    except Failure as error:
        print(f"FAIL {engine.Browser.name}: {error}", flush=True)
        return [engine.Browser.name]
    server = None
    failed = []
    try:
        server = Server(browser.serve(site))
        url = server.start()
        for function in TESTS:
            if wanted and function.__name__ not in wanted:
                continue
            name = f"{function.__name__} [{browser.name}]"
            started = time.monotonic()
            try:
                if "server" in function.__code__.co_varnames[:function.__code__.co_argcount]:
                    function(browser, url, server)
                else:
                    function(browser, url)
                # Whatever the pages said to the console meanwhile.
                complaints = browser.complaints()
                if complaints:
                    raise Failure("the console: " + "; ".join(complaints))
                print(f"PASS {name} ({time.monotonic() - started:.1f} s)", flush=True)
            except Unsupported as reason:
                browser.complaints()
                print(f"SKIP {name}: {browser.name} {reason}", flush=True)
            except Exception as error:  # noqa: BLE001 - every failure is reported, then the next test runs
                failed.append(name)
                print(f"FAIL {name}: {error}", flush=True)
                if not isinstance(error, Failure):
                    traceback.print_exc()
    finally:
        browser.close()
        if server:
            server.stop()
    return failed


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    engines = [a.split("=", 1)[1] for a in sys.argv[2:] if a.startswith("--engine=")] or list(ENGINES)
    wanted = [a for a in sys.argv[2:] if not a.startswith("--engine=")]
    failed = []
    present = []
    for name in engines:
        engine = ENGINES[name]
        if not shutil.which(engine.Browser.binary):
            message = f"{name}: {engine.Browser.binary} is not installed (scripts/install-deps.sh installs it)"
            if os.environ.get("CI") == "true":
                failed.append(name)
                print(f"FAIL {message}", flush=True)
            else:
                print(f"SKIP {message}", flush=True)
            continue
        present.append(name)
    if len(present) == 1:
        started = time.monotonic()
        failed += run(ENGINES[present[0]], site, wanted)
        print(f"{present[0]}: {time.monotonic() - started:.0f} s", flush=True)
    else:
        # The engines at once, each in a process of its own with its own
        # browser, server and X server: most of a test is spent waiting on
        # the game's animations, which the engines can share. Each engine's
        # report is printed whole, in order, once it has ended.
        runs = [(name, subprocess.Popen([sys.executable, os.path.abspath(__file__), site, f"--engine={name}", *wanted],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
                for name in present]
        for name, process in runs:
            report, _ = process.communicate()
            print(report, end="", flush=True)
            if process.returncode != 0:
                failed.append(name)
    if failed:
        sys.exit(f"{len(failed)} web test(s) failed: {', '.join(failed)}")


if __name__ == "__main__":
    main()

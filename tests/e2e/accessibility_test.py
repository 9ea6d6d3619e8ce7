"""Two whole games of Tarvol played with the keyboard alone and followed
through AT-SPI, as a blind player with a screen reader would play them.

The real program runs in a private desktop (tests/e2e/atspi_session.py) with
Qt's accessibility bridge on. Keys go to its window through the X server's
XTEST extension (xdotool); everything the test checks it reads through
pyatspi, AT-SPI's Python client, the library Orca is built on: the cells of
both fields, the message line, the score, the status bar, and the events
that announce their changes. The pointer never touches the window. To play
short it foresees the computer's deal (see Dealer), and checks that the
tree never tells it.

Usage: accessibility_test.py PROGRAM. Exit status 0 passed, 1 failed, 77
skipped (pyatspi missing outside CI).
"""

import ctypes
import os
import subprocess
import sys
import time

# The helper beside this file, imported without leaving a cache in the
# source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

TITLE = "Tarvol v.1.0"
SIDE = 10
FLEET = 10

# What a cell can say, in the game's own language.
WATER = "вода"
SHIP = "корабель"
MISS = "промах"
SHELL = "снаряд"
SINKING = "корабель тоне"
WRECK = "підбитий корабель"
UNKNOWN = "не обстріляна"

PLACE_FLEET = "Розставте флот з 10 кораблів"
YOU_FIRST = "Ви стріляєте першим!"
COMPUTER_FIRES = "Стріляє Комп'ютер!"
YOUR_MOVE = "Ваш хід!"

# Bounded waits: what the game does at once, and one whole computer turn,
# which takes a second a shot and more than two a hit.
QUICK = 10.0
TURN = 60.0


class Failure(Exception):
    pass


_STARTED = time.monotonic()


def say(text):
    print(f"{time.monotonic() - _STARTED:5.1f} s  {text}", flush=True)


def score_name(text):
    """The accessible name of `Schet`, which shows "<a> : <b>"."""
    a, b = text.split(" : ")
    return f"рахунок: ви {a}, комп'ютер {b}"


def ships_name(text):
    """The accessible name of `ss`, which shows "<a> : <b>"."""
    a, b = text.split(" : ")
    return f"кораблі на плаву: ваші {a}, комп'ютера {b}"


def shown_text(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def ships_left(count):
    return f"Залишилося {count} кораблів"


def cell_name(state, col, row):
    return f"{state}, X={col}, Y={row}"


def state_of(name):
    return name.rsplit(", X=", 1)[0]


def collapse(states):
    out = []
    for s in states:
        if not out or out[-1] != s:
            out.append(s)
    return out


def block(cell):
    col, row = cell
    return {(c, r) for c in range(col - 1, col + 2) for r in range(row - 1, row + 2)}


class Draws:
    """The game's random numbers for one seed: GNU libc's rand() after
    srand(seed), which the game's own generator repeats draw for draw."""

    _libc = None
    _owner = None  # the stream libc's generator is now in the middle of

    def __init__(self, seed):
        if Draws._libc is None:
            Draws._libc = ctypes.CDLL("libc.so.6")
        self.seed = seed & 0xFFFFFFFF
        self.taken = 0

    def below(self, bound):
        libc = Draws._libc
        if Draws._owner is not self:
            libc.srand(ctypes.c_uint(self.seed))
            for _ in range(self.taken):
                libc.rand()
            Draws._owner = self
        self.taken += 1
        return libc.rand() % bound

    def cell(self):
        col = self.below(SIDE) + 1  # the column is drawn first
        return col, self.below(SIDE) + 1


class Deal:
    """One game as the computer would play it from one seed."""

    def __init__(self, seed):
        self.draws = Draws(seed)
        self.fleet = []
        self.closed = set()  # cells of the player's field the computer will not aim at

    def deal_fleet(self):
        self.fleet = []
        self.closed = set()
        while len(self.fleet) < FLEET:
            cell = self.draws.cell()
            if all(cell not in block(ship) for ship in self.fleet):
                self.fleet.append(cell)

    def aim(self):
        while True:
            cell = self.draws.cell()
            if cell not in self.closed:
                return cell

    def computer_turn(self, ships):
        """The computer's shots at `ships`, the player's ships afloat, to its
        first miss or their end: (hits, misses)."""
        hits, misses = [], []
        while True:
            target = self.aim()
            if target in ships:
                hits.append(target)
                self.closed |= block(target)
                if len(hits) == len(ships):
                    return hits, misses
            else:
                misses.append(target)
                self.closed.add(target)
                return hits, misses

    def plan(self, count):
        """The first `count` cells the computer will aim at in the game that
        the player's next fleet begins, if every shot hits: the fleet is
        dealt first, and no cell drawn after is next to a ship sunk, as the
        sinking closes them."""
        ahead = Deal(self.draws.seed)
        ahead.draws.taken = self.draws.taken
        ahead.deal_fleet()
        aims = []
        while len(aims) < count:
            aims.append(ahead.aim())
            ahead.closed |= block(aims[-1])
        return aims


class Dealer:
    """The games the program can deal from the seconds it may have started
    in. The game seeds its generator with the start-up second and draws
    every fleet and every aim of the computer from it. Knowing them lets the
    player sink the computer's fleet in ten shots, or lay a fleet where the
    computer will aim, and keep the run short; the accessibility tree must
    never tell them, and the test checks that it does not. A deal that the
    program's play contradicts is dropped."""

    def __init__(self, first_second, last_second):
        self.deals = [Deal(seed) for seed in range(first_second, last_second + 1)]

    def deal_fleets(self):
        for deal in self.deals:
            deal.deal_fleet()

    def water_everywhere(self):
        return [(c, r) for r in range(1, SIDE + 1) for c in range(1, SIDE + 1)
                if all((c, r) not in deal.fleet for deal in self.deals)]

    def fired(self, cell, hit):
        self.deals = [deal for deal in self.deals if (cell in deal.fleet) == hit]

    def computer_fired(self, ships, hits, misses):
        def agrees(deal):
            foreseen_hits, foreseen_misses = deal.computer_turn(ships)
            return sorted(foreseen_hits) == sorted(hits) and sorted(foreseen_misses) == sorted(misses)
        self.deals = [deal for deal in self.deals if agrees(deal)]


class Desktop:
    """The program's accessible objects and the events they send."""

    def __init__(self, session, program):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.session = session
        self.events = []
        # Registered before the program starts, so that its bridge knows
        # from the first moment that someone listens.
        pyatspi.Registry.registerEventListener(self._record, "object:property-change:accessible-name")
        self.started = int(time.time())
        self.process = session.spawn([program], env=dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                         QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                                                         QT_ENABLE_HIGHDPI_SCALING="0"))
        self.frame = self.wait_for(self._find_frame, QUICK, "the main window in the accessibility tree")
        # Every read asks the program: a state kept from an earlier event
        # could pass a wait for one that has not come yet.
        from gi.repository import Atspi
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.app.clear_cache()
        self.dealt = int(time.time())
        self.window = self.wait_for(self._x_window, QUICK, "the main window on the X server")

    # --- events and waiting ---

    def _record(self, event):
        # Qt's bridge names the object whose name changed, not the new name:
        # read it now, as a screen reader does. The test pumps events often
        # enough that a shell frame, shown for 200 ms, is read before the
        # next one replaces it.
        try:
            name = event.source.name
        except Exception:  # the object went away meanwhile
            name = None
        self.events.append((event.source, name))

    def pump(self):
        while self.context.pending():
            self.context.iteration(False)

    def wait_for(self, probe, timeout, what):
        """Pumps events until `probe` holds; `what` names it, or makes the
        name from what is read at the time of a failure."""
        deadline = time.monotonic() + timeout
        while True:
            self.pump()
            if self.process.poll() is not None:
                raise Failure(f"the program ended with status {self.process.returncode} while waiting for "
                              f"{what() if callable(what) else what}")
            result = probe()
            if result:
                return result
            if time.monotonic() > deadline:
                raise Failure(f"no {what() if callable(what) else what} within {timeout:.0f} s")
            time.sleep(0.01)

    def mark(self):
        self.pump()
        return len(self.events)

    def names_since(self, mark, source):
        self.pump()
        return [name for src, name in self.events[mark:] if src == source]

    # --- finding things ---

    def _find_frame(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for child in app:
                if child is not None and child.name == TITLE:
                    self.app = app
                    return child
        return None

    def _x_window(self):
        found = subprocess.run(["xdotool", "search", "--name", "^Tarvol v\\.1\\.0$"], env=self.session.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def descendants(self, root, into_tables=False):
        stack = [root]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            yield node
            if into_tables or node.getRole() != self.pyatspi.ROLE_TABLE:
                stack.extend(reversed(list(node)))

    def find(self, root, what, **wanted):
        def matches(node):
            return all(value(node) if callable(value) else getattr(node, key) == value
                       for key, value in wanted.items())
        for node in self.descendants(root):
            if matches(node):
                return node
        raise Failure(f"no {what} in the accessibility tree:\n{self.tree(root)}")

    def tree(self, root, depth=0):
        lines = [f"{'  ' * depth}{root.getRoleName()} {root.name!r} {self.size(root)}"]
        if root.getRole() != self.pyatspi.ROLE_TABLE:
            for child in root:
                if child is not None:
                    lines.append(self.tree(child, depth + 1))
        return "\n".join(lines)

    def size(self, node):
        try:
            extents = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
            return (extents.width, extents.height)
        except NotImplementedError:
            return None

    # --- keys ---

    def keys(self, *names):
        subprocess.run(["xdotool", "key", "--delay", "0", *names], env=self.session.env, check=True)

    def alt_alone(self):
        # Held for a moment, as a hand holds it: Qt misses an Alt pressed
        # and released in the same instant, as no keyboard sends it.
        subprocess.run(["xdotool", "keydown", "Alt_L", "sleep", "0.1", "keyup", "Alt_L"], env=self.session.env,
                       check=True)

    def focus_window(self):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=self.session.env, check=True,
                       timeout=QUICK)
        # Keys count once the program has taken the focus, not when the X
        # server has given it.
        self.wait_for(lambda: self.frame.getState().contains(self.pyatspi.STATE_ACTIVE), QUICK,
                      "the main window active")


class Field:
    def __init__(self, desk, table):
        self.desk = desk
        self.keyboard_cell = None
        self.acc = table
        self.table = table.queryTable()
        self.cells = {}
        self.where = {}
        for row in range(1, SIDE + 1):
            for col in range(1, SIDE + 1):
                cell = self.table.getAccessibleAt(row - 1, col - 1)
                if cell is None:
                    raise Failure(f"{table.name}: no cell at row {row - 1}, column {col - 1}")
                self.cells[(col, row)] = cell
                self.where[cell] = (col, row)

    def names(self):
        return {key: cell.name for key, cell in self.cells.items()}

    def history(self, mark):
        """The states each cell announced since `mark`, repeats folded."""
        self.desk.pump()
        out = {}
        for source, name in self.desk.events[mark:]:
            if source in self.where and name is not None:
                out.setdefault(self.where[source], []).append(state_of(name))
        return {key: collapse(states) for key, states in out.items()}

    def differences(self, expected):
        names = self.names()
        return [f"({c}, {r}) reads {names[(c, r)]!r}, not {cell_name(expected[(c, r)], c, r)!r}"
                for (c, r) in sorted(expected, key=lambda k: (k[1], k[0]))
                if names[(c, r)] != cell_name(expected[(c, r)], c, r)]


class Game:
    def __init__(self, desk):
        self.desk = desk
        pyatspi = desk.pyatspi
        frame = desk.frame
        find = desk.find
        self.people = Field(desk, find(frame, "table People", name="People",
                                       getRole=lambda n: n.getRole() == pyatspi.ROLE_TABLE))
        self.computer = Field(desk, find(frame, "table Computer", name="Computer",
                                         getRole=lambda n: n.getRole() == pyatspi.ROLE_TABLE))

        def sized(width, height):
            return lambda n: n.getRole() != pyatspi.ROLE_TABLE and desk.size(n) == (width, height)

        # Labels whose text changes are known by their place in the layout.
        self.schet = find(frame, "Schet (121 x 27)", size=sized(121, 27))
        self.ss = find(frame, "ss (125 x 23)", size=sized(125, 23))
        self.info = find(frame, "Info (521 x 34)", size=sized(521, 34))
        panels = sorted((n for n in desk.descendants(frame) if desk.size(n) == (50, 17)),
                        key=lambda n: n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).x)
        if len(panels) != 2:
            raise Failure(f"the status bar's two 50-pixel panels are not in the tree:\n{desk.tree(frame)}")
        self.sb = panels + [find(frame, "SB2 (300 x 17)", size=sized(300, 17))]
        self.expected_people = {key: WATER for key in self.people.cells}
        self.expected_computer = {key: UNKNOWN for key in self.computer.cells}
        self.wins = [0, 0]
        self.afloat = [0, 0]
        self.message = ""

    # --- reading ---

    def texts(self):
        # The score labels show bare numbers and are named by whose they are.
        texts = {"Schet": shown_text(self.schet), "ss": shown_text(self.ss), "Info": self.info.name}
        if self.schet.name != score_name(texts["Schet"]) or self.ss.name != ships_name(texts["ss"]):
            texts["names"] = (self.schet.name, self.ss.name)
        return texts

    def score_texts(self):
        return {"Schet": f"{self.wins[0]} : {self.wins[1]}", "ss": f"{self.afloat[0]} : {self.afloat[1]}",
                "Info": self.message}

    def expect_texts(self, timeout=QUICK):
        self.desk.wait_for(lambda: self.texts() == self.score_texts(), timeout,
                           lambda: f"message and score {self.score_texts()} (they read {self.texts()})")

    def expect_fields(self, timeout=QUICK):
        def settled():
            return not self.people.differences(self.expected_people) and \
                not self.computer.differences(self.expected_computer)
        try:
            self.desk.wait_for(settled, timeout, "fields as the game left them")
        except Failure as failure:
            raise Failure(f"{failure}:\n  People: " + "\n  People: ".join(self.people.differences(
                self.expected_people)) + "\n  Computer: " + "\n  Computer: ".join(
                self.computer.differences(self.expected_computer))) from None

    def expect_status(self, col, row, timeout=QUICK):
        want = [f"X={col}", f"Y={row}"]
        self.desk.wait_for(lambda: [p.name for p in self.sb[:2]] == want, timeout,
                           lambda: f"status bar {want} (it reads {[p.name for p in self.sb[:2]]})")

    def expect_hidden_fleet(self):
        """The cells not yet fired at must not tell water from a ship."""
        names = self.computer.names()
        told = {state_of(names[key]) for key, state in self.expected_computer.items() if state == UNKNOWN}
        if told != {UNKNOWN}:
            raise Failure(f"cells of Computer not fired at read {sorted(told)}: an unhit ship is told apart")
        descriptions = {self.computer.cells[key].description for key, state in self.expected_computer.items()
                        if state == UNKNOWN}
        if len(descriptions) != 1:
            raise Failure(f"cells of Computer not fired at are described differently: {sorted(descriptions)}")

    def expect_announced(self, mark, source, what, texts):
        """`texts` arrived as name changes of `source`, in this order, since `mark`."""
        def arrived():
            got = self.desk.names_since(mark, source)
            it = iter(got)
            return all(any(t == g for g in it) for t in texts)
        try:
            self.desk.wait_for(arrived, QUICK, f"announcement of {texts} by {what}")
        except Failure as failure:
            raise Failure(f"{failure}; it announced {self.desk.names_since(mark, source)}") from None


def run(program):
    from atspi_session import Session
    session = Session()
    try:
        desk = Desktop(session, program)
        play(desk)
    finally:
        session.close()


# A tour of the keys of a field before the first ship: each key, then the
# keyboard cell it leads to. The clamps at the edges are seen in the step
# after them.
KEY_TOUR = [
    ("Left", (1, 1)),  # clamped, but a move all the same: the status bar wakes
    ("Up", (1, 1)),
    ("Right", (2, 1)),
    ("End", (10, 1)),
    ("Right", (10, 1)),
    ("Next", (10, 10)),
    ("Down", (10, 10)),
    ("Home", (1, 10)),
    ("Prior", (1, 1)),
    ("Down", (1, 2)),
    ("Right", (2, 2)),
    ("Up", (2, 1)),
    ("Left", (1, 1)),
]


def fleet_for(aims):
    """Ten ships that never touch, on the cells in `aims` where they fit,
    then wherever they fit."""
    fleet = []
    for cell in aims + [(c, r) for r in range(1, SIDE + 1, 2) for c in range(1, SIDE + 1, 2)] + \
            [(c, r) for r in range(1, SIDE + 1) for c in range(1, SIDE + 1)]:
        if len(fleet) < FLEET and all(cell not in block(ship) for ship in fleet):
            fleet.append(cell)
    return fleet


def route(start, goal):
    """Keys that take the keyboard cell from `start` to `goal`."""
    keys = []
    (col, row), (to_col, to_row) = start, goal
    if to_col != col:
        keys += ["Home"] if to_col == 1 else ["End"] if to_col == SIDE else \
            ["Right" if to_col > col else "Left"] * abs(to_col - col)
    if to_row != row:
        keys += ["Prior"] if to_row == 1 else ["Next"] if to_row == SIDE else \
            ["Down" if to_row > row else "Up"] * abs(to_row - row)
    return keys


def expect_keyboard_cell(desk, field, other, key):
    pyatspi = desk.pyatspi

    def shown():
        state = field.cells[key].getState()
        return state.contains(pyatspi.STATE_SELECTED) and state.contains(pyatspi.STATE_FOCUSED)
    desk.wait_for(shown, QUICK, f"cell {key} of {field.acc.name} focused and selected")
    left = field.keyboard_cell
    if left not in (None, key) and field.cells[left].getState().contains(pyatspi.STATE_SELECTED):
        raise Failure(f"cell {left} of {field.acc.name} is still selected after the keyboard left it for {key}")
    field.keyboard_cell = key
    if other.cells[key].getState().contains(pyatspi.STATE_FOCUSED):
        raise Failure(f"cell {key} of {other.acc.name} is focused too")


def play(desk):
    game = Game(desk)
    pyatspi = desk.pyatspi
    say("start-up: both fields, the score block, the message line and the status bar")
    for caption in ("People", "Computer", "ACCOUNT", "Ships"):
        desk.find(desk.frame, f"caption {caption!r}", name=caption)
    if game.sb[2].name != "Tarvol developers":
        raise Failure(f"SB2 reads {game.sb[2].name!r}")
    game.expect_texts()
    game.expect_fields()
    if [p.name for p in game.sb[:2]] != ["", ""]:
        raise Failure(f"the status bar reads {[p.name for p in game.sb[:2]]} before any move")

    say("Game > New from the keyboard: Alt, Down, Return")
    desk.focus_window()
    mark = desk.mark()
    desk.alt_alone()
    game_menu = desk.find(desk.frame, "menu Game", name="Game")
    new_game = desk.find(game_menu, "menu item New", name="New")
    desk.wait_for(lambda: highlighted(desk, game_menu), QUICK, "Game highlighted by Alt")
    # Alt may highlight Game, open it, or open it with New highlighted; the
    # state is settled once the menu is seen open or not.
    if not (new_game.getState().contains(pyatspi.STATE_SHOWING) and highlighted(desk, new_game)):
        desk.keys("Down")
        desk.wait_for(lambda: highlighted(desk, new_game), QUICK, "New highlighted by Down")
    desk.keys("Return")
    game.afloat = [FLEET, FLEET]
    game.message = PLACE_FLEET
    game.expect_texts()
    game.expect_announced(mark, game.info, "Info", [PLACE_FLEET])
    game.expect_announced(mark, game.ss, "ss", [ships_name("10 : 10")])
    game.expect_fields()

    say("every key of a field, on the empty People field")
    if not game.people.acc.getState().contains(pyatspi.STATE_FOCUSED):
        desk.keys("Tab")
    desk.wait_for(lambda: game.people.acc.getState().contains(pyatspi.STATE_FOCUSED), QUICK,
                  "People focused")
    for key, cell in KEY_TOUR:
        desk.keys(key)
        game.expect_status(*cell)
        expect_keyboard_cell(desk, game.people, game.computer, cell)
    game.expect_fields()
    if game.texts() != game.score_texts():
        raise Failure(f"moving the keyboard cell changed the texts: {game.texts()}")

    say("game 1: a fleet where the computer aims first, so that one of the player's ships sinks")
    dealer = Dealer(desk.started, desk.dealt)
    aims = [aim for deal in dealer.deals for aim in deal.plan(1)]
    cursor = place_fleet(desk, game, dealer, fleet_for(aims), KEY_TOUR[-1][1], refuse_beside_first=True)

    say("Tab and Shift+Tab between the fields: each keeps its cell, the status bar its last move")
    last = cursor
    desk.keys("Tab")
    expect_keyboard_cell(desk, game.computer, game.people, (1, 1))
    game.expect_status(*last)
    desk.keys("shift+Tab")
    expect_keyboard_cell(desk, game.people, game.computer, last)
    desk.keys("Tab")
    expect_keyboard_cell(desk, game.computer, game.people, (1, 1))
    game.expect_status(*last)
    aim = shoot_until_over(desk, game, dealer, (1, 1))

    if dealer.deals and game.wins == [1, 0]:
        say("game 2: a fleet where the computer aims, so that it wins in its first turn")
        desk.keys("shift+Tab")
        expect_keyboard_cell(desk, game.people, game.computer, last)
        place_fleet(desk, game, dealer, dealer.deals[0].plan(FLEET), last)
        desk.keys("Tab")
        expect_keyboard_cell(desk, game.computer, game.people, aim)
        shoot_until_over(desk, game, dealer, aim)
    else:
        say("the program dealt no game the test foresaw: one game only")

    say("Reference from the keyboard: F10, Right, Return")
    about(desk)


def place_fleet(desk, game, dealer, fleet, cursor, refuse_beside_first=False):
    for placed, ship in enumerate(fleet, start=1):
        mark = desk.mark()
        keys = route(cursor, ship)
        if keys:
            desk.keys(*keys)
        cursor = ship
        game.expect_status(*ship)
        expect_keyboard_cell(desk, game.people, game.computer, ship)
        desk.keys("Return" if placed % 2 == 0 else "space")
        game.expected_people[ship] = SHIP
        game.message = ships_left(FLEET - placed) if placed < FLEET else YOU_FIRST
        game.expect_texts()
        game.expect_fields()
        game.expect_announced(mark, game.info, "Info", [game.message])
        history = game.people.history(mark)
        if history != {ship: [SHIP]}:
            raise Failure(f"placing at {ship} announced {history}")
        if placed == 1 and refuse_beside_first:
            # Next to a ship: refused. The move after it is handled after
            # it, and by then nothing may have changed.
            mark = desk.mark()
            beside = (ship[0] + 1, ship[1]) if ship[0] < SIDE else (ship[0] - 1, ship[1])
            desk.keys(*route(ship, beside), "space", *route(beside, ship))
            game.expect_status(*ship)
            expect_keyboard_cell(desk, game.people, game.computer, ship)
            game.expect_fields()
            game.expect_texts()
            if game.people.history(mark) or desk.names_since(mark, game.info):
                raise Failure(f"the refused press at {beside} announced "
                              f"{game.people.history(mark)} {desk.names_since(mark, game.info)}")
    # The tenth ship had the computer hide its fleet.
    dealer.deal_fleets()
    return cursor


def shoot_until_over(desk, game, dealer, cursor):
    """Fires from the computer's field, a sure miss first so that the
    computer has a turn, until one side has won; the keyboard cell after."""
    wins = list(game.wins)
    first_miss = True
    shots = 0
    # Checked before the first shot and after each: between shots only the
    # keyboard cell moves.
    game.expect_hidden_fleet()
    while game.wins == wins:
        target = choose_target(game, dealer, cursor, first_miss)
        first_miss = False
        shots += 1
        if shots > SIDE * SIDE:
            raise Failure("a hundred shots and no winner")
        keys = route(cursor, target)
        if keys:
            desk.keys(*keys)
            game.expect_status(*target)
        cursor = target
        expect_keyboard_cell(desk, game.computer, game.people, target)
        fire(desk, game, dealer, target)
        # Space was a move onto the cell too; the computer's aim since has
        # not touched the status bar.
        game.expect_status(*target)
        game.expect_hidden_fleet()
    say(f"  game over, {game.wins[0]} : {game.wins[1]}, after {shots} shots of the player")
    return cursor


def choose_target(game, dealer, cursor, first_miss):
    unfired = [k for k, state in game.expected_computer.items() if state == UNKNOWN]

    def near(cells):
        return min(cells, key=lambda k: abs(k[0] - cursor[0]) + abs(k[1] - cursor[1]))
    if first_miss:
        # A sure miss first, so that the computer has a turn.
        water = [k for k in dealer.water_everywhere() if k in unfired]
        if water:
            return near(water)
    if dealer.deals:
        ships = [k for k in dealer.deals[0].fleet if k in unfired]
        if ships:
            return near(ships)
    # Not one of the fleets the game could deal: search, but never next to
    # a wreck, where no ship can stand.
    wrecks = [k for k, state in game.expected_computer.items() if state == WRECK]
    open_cells = [k for k in unfired if all(abs(k[0] - w[0]) > 1 or abs(k[1] - w[1]) > 1 for w in wrecks)]
    return near(open_cells or unfired)


def fire(desk, game, dealer, target):
    mark = desk.mark()
    schet_before = game.schet.name
    desk.keys("space")
    cell = game.computer.cells[target]

    def landed():
        return state_of(cell.name) in (MISS, WRECK) or game.schet.name != schet_before
    desk.wait_for(landed, QUICK, f"the shot at {target} to land")
    if state_of(cell.name) == MISS:
        dealer.fired(target, hit=False)
        game.expected_computer[target] = MISS
        computer_turn(desk, game, dealer, mark, target)
        return
    dealer.fired(target, hit=True)
    game.afloat[1] -= 1
    game.expect_announced(mark, game.ss, "ss", [ships_name(f"{game.afloat[0]} : {game.afloat[1]}")])
    history = game.computer.history(mark).get(target, [])
    if game.afloat[1] == 0:
        # The wreck and the clearing for the next game come in one tick,
        # which `landed` has seen.
        if history[:2] != [SHELL, SINKING] or history[-1] != UNKNOWN:
            raise Failure(f"the last computer's ship at {target} announced {history}")
        game_over(desk, game, mark, winner=0)
        return
    game.expected_computer[target] = WRECK
    if history != [SHELL, SINKING, WRECK]:
        raise Failure(f"the hit at {target} announced {history}, not shell, sinking, wreck")
    game.expect_texts()
    game.expect_fields()


def computer_turn(desk, game, dealer, mark, target):
    history = game.computer.history(mark).get(target, [])
    if history != [SHELL, MISS]:
        raise Failure(f"the miss at {target} announced {history}, not shell, miss")
    game.expect_announced(mark, game.info, "Info", [COMPUTER_FIRES])
    schet_before = game.schet.name

    def over():
        got = desk.names_since(mark, game.info)
        return (COMPUTER_FIRES in got and YOUR_MOVE in got[got.index(COMPUTER_FIRES):]) or \
            game.schet.name != schet_before
    desk.wait_for(over, TURN, "the computer's turn to end")
    won = game.schet.name != schet_before
    history = game.people.history(mark)
    names = game.people.names()
    hits = []
    misses = []
    for key, states in sorted(history.items()):
        before = game.expected_people[key]
        if won and states[-1] == WATER:
            # The field was cleared for the next game in the tick that sank
            # the last ship.
            states = states[:-1]
            if not states:
                continue
        if before == WATER and states == [SHELL, MISS]:
            misses.append(key)
        elif before == SHIP and (states == [SHELL, SHIP, SINKING, WRECK] or
                                 (won and states == [SHELL, SHIP, SINKING])):
            hits.append(key)
        else:
            raise Failure(f"the computer's shot at {key} of People ({before}) announced {states}; "
                          f"it reads {names[key]!r}")
    say(f"  the computer fired at {hits + misses}: {len(hits)} hit")
    dealer.computer_fired([k for k, state in game.expected_people.items() if state == SHIP], hits, misses)
    if not won and len(misses) != 1:
        raise Failure(f"the computer's turn ended with {len(misses)} misses: {misses}")
    scores = []
    for _ in hits:
        game.afloat[0] -= 1
        scores.append(ships_name(f"{game.afloat[0]} : {game.afloat[1]}"))
    game.expect_announced(mark, game.ss, "ss", scores)
    if won:
        game_over(desk, game, mark, winner=1)
        return
    for key in hits:
        game.expected_people[key] = WRECK
    for key in misses:
        game.expected_people[key] = MISS
    game.message = YOUR_MOVE
    game.expect_texts()
    game.expect_fields()


def game_over(desk, game, mark, winner):
    game.wins[winner] += 1
    game.afloat = [FLEET, FLEET]
    game.message = PLACE_FLEET
    game.expected_people = {key: WATER for key in game.people.cells}
    game.expected_computer = {key: UNKNOWN for key in game.computer.cells}
    game.expect_texts()
    game.expect_fields()
    game.expect_announced(mark, game.schet, "Schet", [score_name(f"{game.wins[0]} : {game.wins[1]}")])
    game.expect_announced(mark, game.ss, "ss", [ships_name("10 : 10")])
    game.expect_announced(mark, game.info, "Info", [PLACE_FLEET])


def highlighted(desk, item):
    state = item.getState()
    return state.contains(desk.pyatspi.STATE_FOCUSED) or state.contains(desk.pyatspi.STATE_SELECTED)


def about(desk):
    pyatspi = desk.pyatspi
    game_menu = desk.find(desk.frame, "menu Game", name="Game")
    reference = desk.find(desk.frame, "menu item Reference", name="Reference")
    desk.keys("F10")
    desk.wait_for(lambda: highlighted(desk, game_menu), QUICK, "Game highlighted by F10")
    desk.keys("Right")
    desk.wait_for(lambda: highlighted(desk, reference), QUICK, "Reference highlighted by Right")
    desk.keys("Return")

    def dialog():
        for child in desk.app:
            if child is not None and child.name == "Reference" and \
                    child.getState().contains(pyatspi.STATE_SHOWING):
                return child
        return None
    window = desk.wait_for(dialog, QUICK, "the About window")
    texts = [n.name for n in desk.descendants(window) if n.getRole() == pyatspi.ROLE_LABEL]
    for text in ("Tarvol v.1.0", "Розробник:"):
        if text not in texts:
            raise Failure(f"the About window does not read {text!r}; its labels read {texts}")
    # The legal notice: two Ukrainian sentences.
    if not any(text.count(".") >= 2 and any("а" <= ch <= "я" for ch in text) for text in texts):
        raise Failure(f"the About window reads no legal notice; its labels read {texts}")
    if len([t for t in texts if t]) < 9:
        raise Failure(f"the About window reads {len(texts)} texts, not the title, heading, six credits "
                      f"and the notice: {texts}")
    # The portrait, known by its place in the layout: 121 x 193.
    pictures = [n for n in desk.descendants(window) if desk.size(n) == (121, 193)]
    if len(pictures) != 1 or not pictures[0].description:
        raise Failure("the About window's picture has no description: "
                      f"{[(p.name, p.description) for p in pictures]}\n{desk.tree(window)}")
    say(f"  the picture: {pictures[0].name!r}, {pictures[0].description!r}")


def pyatspi_missing():
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401
    except (ImportError, ValueError) as error:
        return f"AT-SPI's Python client is missing ({error}); install python3-pyatspi to run this test"
    return None


def main():
    from atspi_session import test_main
    return test_main(__doc__, pyatspi_missing, run, Failure)


if __name__ == "__main__":
    sys.exit(main())

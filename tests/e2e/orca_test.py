"""A whole game of Tarvol played with the keyboard alone under the real
screen reader, Orca, and judged by what it speaks.

The program, Orca and speech-dispatcher run in a private desktop
(tests/e2e/atspi_session.py: Xvfb, a session bus and the accessibility bus),
started, typed at and waited for by tests/e2e/orca_session.py, beside a
user's Orca that must outlive the test. speech-dispatcher speaks through its generic output module into a file, one
line for each utterance, so the test hears what a blind player would hear.
It knows nothing of the program but what Orca said: every wait is for
something spoken. To play short it foresees the computer's deal as the
AT-SPI test does (accessibility_test.py, Dealer), and checks that nothing
spoken ever names a computer's ship before it is hit.

With --long-game it plays instead a game of some eighty turns that the
computer wins, the player missing at every one (play_long).

Usage: orca_test.py [--long-game] PROGRAM. Exit status 0 passed, 1 failed, 77 skipped
(Orca or speech-dispatcher missing outside CI).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from accessibility_test import FLEET, SIDE, Deal, Dealer, block, fleet_for, route  # noqa: E402
from orca_session import QUICK, Failure  # noqa: E402

TURN = 90.0   # a whole turn of the computer's

NEW_GAME = "Нова гра. Розставте свій флот: 10 кораблів на полі People."
UNFIRED = "не обстріляна"

_STARTED = time.monotonic()


def say(text):
    print(f"{time.monotonic() - _STARTED:5.1f} s  {text}", flush=True)


def cell(col, row):
    return f"X={col}, Y={row}"


def spot(col, row):
    """A cell as the announcements name it."""
    return f"X {col}, Y {row}"


def ships(count):
    if count % 10 == 1 and count % 100 != 11:
        return f"{count} корабель"
    if 2 <= count % 10 <= 4 and not 12 <= count % 100 <= 14:
        return f"{count} кораблі"
    return f"{count} кораблів"


def left(count):
    return ("залишився " if count % 10 == 1 and count % 100 != 11 else "залишилося ") + ships(count)


def where_am_i(player, speech, wanted, what):
    """Orca's "where am I" (keypad Enter) and what it must say."""
    mark = speech.mark()
    player.command("KP_Enter")
    return speech.wait_for(mark, wanted, QUICK, what)


def reads_alone(speech, mark, at, field=None, what="the cell", typed=False, after_where_am_i=False):
    """What Orca said since `mark` when the keyboard's cell reached `at`:
    with `field`, an entry into it, its name and size first; without, a
    move within the field, which names nothing but the cell. Either way the
    cell is read alone: no other cell of its row (Orca reads a row from its
    first column, so those come first), no "not selected" of a neighbour
    with it. After a key that `typed` a character, Orca's echo of the
    character comes first: Orca 48 sends it as a character, not a text, and
    it reaches the log as a few garbled bytes, so the first utterance is
    taken for it, whatever it reads. Right `after_where_am_i`, the end of
    that reading (the cell's place, "87 of 100") may still come first: it is
    spoken after the cell's state that where_am_i waits for. Returns the
    cell's utterance."""
    line = speech.wait_for(mark, CELL_READING.search, QUICK, f"{what} at {at}")
    said = speech.since(mark)
    before = said[:said.index(line)]
    if not re.fullmatch(rf"({CELL_STATES}), {cell(*at)}\.?", line):
        raise Failure(f"{what}: Orca read {line!r} for the cell {at}; all it said: {said}")
    # Orca ends some utterances with a full stop, some not.
    before = [spoken.removesuffix(".") for spoken in before[1 if typed else 0:]]
    allowed = set(KEY_ECHOES) | ({field, TABLE_SIZE, WINDOW} if field else set())
    extra = [spoken for spoken in before
             if spoken not in allowed and not (after_where_am_i and WHERE_AM_I_TAIL.fullmatch(spoken))]
    if extra or (field and field not in before):
        raise Failure(f"{what}: before the cell {line!r} Orca said {before}; "
                      + (f"an entry names {field}, and " if field else "")
                      + f"nothing but {sorted(allowed)} may come first")
    return line


def play(player, speech):
    mark = speech.mark()
    say("the window: Orca names People, the focused field, and reads its cell (1, 1) alone")
    subprocess.run(["xdotool", "windowfocus", "--sync", player.window], env=player.session.env, check=True)
    reads_alone(speech, mark, (1, 1), "People", "the window's focus")

    say("each move reads the one cell reached, across a row or from row to row")
    for key, at in (("Right", (2, 1)), ("Right", (3, 1)), ("Down", (3, 2)), ("Next", (3, 10)), ("Up", (3, 9)),
                    ("Prior", (3, 1)), ("Home", (1, 1))):
        mark = speech.mark()
        player.keys(key)
        reads_alone(speech, mark, at, what=key)

    say("Game > New by Alt, Down, Return: the prompt")
    player.alt_alone()
    player.press(["Down", "Return"], NEW_GAME, f"{NEW_GAME!r}")

    say("a fleet where the computer aims first, by Space and Return")
    dealer = Dealer(player.started, player.dealt)
    fleet = fleet_for([aim for deal in dealer.deals for aim in deal.plan(1)])
    cursor = (1, 1)
    for placed, ship in enumerate(fleet, start=1):
        rest = FLEET - placed
        wanted = f"Поставлено, {spot(*ship)}. " + (f"Ще {ships(rest)}." if rest else
                                                   "Флот розставлено. Ви стріляєте першим")
        player.press(route(cursor, ship) + ["space" if placed % 2 else "Return"], wanted, repr(wanted))
        cursor = ship
        if placed == 1:
            say("where am I on the ship just placed: the new state")
            where_am_i(player, speech, f"корабель, {cell(*ship)}", "the cell's new state")
            say("a press next to the ship is refused, with why")
            beside = (ship[0] + 1, ship[1]) if ship[0] < SIDE else (ship[0] - 1, ship[1])
            player.press(route(ship, beside) + ["space"], "Не можна: поруч корабель.", "the refusal")
            player.keys(*route(beside, ship))
    dealer.deal_fleets()

    say("Tab to Computer, Shift+Tab back to People and Tab again: each field named, and its cell alone")
    for keys, field, at in ((["Tab"], "Computer", (1, 1)), (["shift+Tab"], "People", cursor),
                            (["Tab"], "Computer", (1, 1))):
        mark = speech.mark()
        player.keys(*keys)
        reads_alone(speech, mark, at, field, "+".join(keys))
    say("S tells the state of the game")
    player.press(["s"], "Ваш хід. Кораблів на плаву: ваших 10, комп'ютера 10. Пострілів: ваших 0, комп'ютера 0. "
                        "Рахунок: ви 0, комп'ютер 0.", "the summary")
    hit_at = {}
    afloat = [FLEET, FLEET]

    say("a sure miss: its cell, then the computer's turn, each shot with its cell")
    water = [c for c in dealer.water_everywhere()]
    target = min(water, key=lambda k: abs(k[0] - 1) + abs(k[1] - 1)) if water else (1, 1)
    cursor = (1, 1)
    mark = speech.mark()
    player.keys(*route(cursor, target), "space")
    cursor = target
    line = speech.wait_for(mark, lambda l: f", {spot(*target)}." in l and not l.startswith("Комп'ютер"), QUICK,
                           f"the shot at {target}")
    if line != f"Промах, {spot(*target)}.":
        raise Failure(f"the shot at {target} was meant to miss: {line!r}")
    end = speech.wait_for(mark, lambda l: "Ваш хід." in l or "Переміг комп'ютер." in l, TURN,
                          "the end of the computer's turn")
    shots = []
    for spoken in speech.since(mark):
        for verb, col, row in re.findall(r"Комп'ютер(: промах| потопив ваш корабель), X (\d+), Y (\d+)", spoken):
            shots.append(((int(col), int(row)), verb != ": промах"))
    if not shots:
        raise Failure(f"the computer's turn named no shot: {speech.since(mark)}")
    hits = [c for c, hit in shots if hit]
    misses = [c for c, hit in shots if not hit]
    say(f"  the computer fired at {[c for c, _ in shots]}, {len(hits)} hit")
    for number, hit in enumerate(hits, start=1):
        wanted = f"Комп'ютер потопив ваш корабель, {spot(*hit)}. У вас {left(FLEET - number)}."
        if "Переміг комп'ютер." not in end and not any(wanted in s for s in speech.since(mark)):
            raise Failure(f"no {wanted!r} among {speech.since(mark)}")
    dealer.computer_fired(fleet, hits, misses)
    afloat[0] -= len(hits)
    if "Переміг комп'ютер." in end:
        raise Failure(f"the computer won the game the test meant to win: {end!r}")

    say("where am I on the missed cell, L for the computer's shots, J to the last of them")
    where_am_i(player, speech, f"промах, {cell(*target)}", "the missed cell's new state")
    listing = "; ".join(f"{'влучання' if hit else 'промах'}, {spot(*c)}" for c, hit in shots)
    player.press(["l"], f"Постріли комп'ютера: {listing}.", "the computer's last shots")
    last, last_hit = shots[-1]
    state = "підбитий корабель" if last_hit else "промах"
    mark = speech.mark()
    player.keys("j")
    if not reads_alone(speech, mark, last, "People", "J", typed=True).startswith(f"{state}, "):
        raise Failure(f"J read the cell of the computer's last shot, {last}, as not {state!r}: {speech.since(mark)}")
    player.press(["r"], f"Постріли комп'ютера: {listing}.", "the last announcement again")
    mark = speech.mark()
    player.keys("Tab")
    reads_alone(speech, mark, cursor, "Computer", "Tab back to Computer")

    if not dealer.deals:
        raise Failure("the program dealt no game the test foresaw")
    computer_fleet = dealer.deals[0].fleet
    expect_fleet_untold(speech, computer_fleet, hit_at)
    say("sinking the computer's fleet: each hit, sinking and ships left; the winner and the score")
    for ship in computer_fleet:
        mark = speech.mark()
        hit_at[ship] = mark
        player.keys(*route(cursor, ship), "space")
        cursor = ship
        afloat[1] -= 1
        if afloat[1]:
            wanted = f"Потоплено, {spot(*ship)}. У комп'ютера {left(afloat[1])}. Стріляйте ще."
        else:
            wanted = (f"Ви перемогли! Останній корабель комп'ютера потоплено, {spot(*ship)}. "
                      f"Рахунок: ви 1, комп'ютер 0. {NEW_GAME}")
        speech.wait_for(mark, wanted, QUICK, repr(wanted))
        expect_fleet_untold(speech, computer_fleet, hit_at)
    # No cell was ever "not selected", not even one Orca read late, after
    # the keys that walk on had left it.
    if any("not selected" in line for line in speech.lines()):
        raise Failure(f"Orca called a cell not selected: {[line for line in speech.lines() if 'not selected' in line]}")
    return computer_fleet


# The computer's misses the long game may take at most: the player misses
# once a turn, and has only 90 cells of water to miss at; past them it
# would sink the computer's fleet and win.
MOST_MISSES = 85


def ahead_of(deal):
    """The game that `deal` begins with the player's next fleet."""
    ahead = Deal(deal.draws.seed)
    ahead.draws.taken = deal.draws.taken
    ahead.deal_fleet()
    return ahead


def computer_misses(deal, fleet):
    """The shots the computer of `deal` misses before it has sunk `fleet`."""
    ahead = ahead_of(deal)
    afloat, missed = list(fleet), 0
    while afloat:
        hits, misses = ahead.computer_turn(afloat)
        afloat = [ship for ship in afloat if ship not in hits]
        missed += len(misses)
    return missed


def last_aimed(deals):
    """Ten ships that never touch, where the computer of every deal in
    `deals` aims as late as it may: ranked by the first shot each deal's
    computer would fire at each cell if every shot missed, the latest
    first, and as many of the latest passed over as it takes for every
    deal's computer to win within MOST_MISSES misses."""
    rank = {}
    for deal in deals:
        ahead = ahead_of(deal)
        for place in range(SIDE * SIDE):
            aim = ahead.aim()
            ahead.closed.add(aim)
            rank[aim] = min(rank.get(aim, place), place)
    ranked = sorted(rank, key=lambda spot: -rank[spot])
    for skipped in range(len(ranked)):
        fleet = []
        for spot in ranked[skipped:]:
            if len(fleet) < FLEET and all(spot not in block(ship) for ship in fleet):
                fleet.append(spot)
        if len(fleet) == FLEET and all(computer_misses(deal, fleet) <= MOST_MISSES for deal in deals):
            return fleet
    raise Failure("no fleet lets the computer win within the water the player can miss at")


def play_long(player, speech):
    """A game the computer wins after the player has missed at every turn:
    the fleet stands where the computer aims last, the player fires only
    at water. Both fields are full of shots when the game ends and the next
    one clears them; the end must still be heard, and the cleared cells
    read as what they now are."""
    mark = speech.mark()
    subprocess.run(["xdotool", "windowfocus", "--sync", player.window], env=player.session.env, check=True)
    reads_alone(speech, mark, (1, 1), "People", "the window's focus")
    player.alt_alone()
    player.press(["Down", "Return"], NEW_GAME, f"{NEW_GAME!r}")

    say("a fleet where the computer aims last")
    dealer = Dealer(player.started, player.dealt)
    fleet = last_aimed(dealer.deals)
    say(f"  the computer foreseen to miss {max(computer_misses(deal, fleet) for deal in dealer.deals)} times")
    cursor = (1, 1)
    for ship in fleet:
        wanted = f"Поставлено, {spot(*ship)}. "
        player.press(route(cursor, ship) + ["space"], wanted, repr(wanted))
        cursor = ship
    dealer.deal_fleets()
    mark = speech.mark()
    player.keys("Tab")
    cursor = (1, 1)
    reads_alone(speech, mark, cursor, "Computer", "Tab to Computer")

    say("misses at water until the computer has sunk the whole fleet")
    afloat = list(fleet)
    fired = set()
    while True:
        water = [spot for spot in dealer.water_everywhere() if spot not in fired]
        if not water:
            raise Failure(f"no cell left that is water in every deal foreseen, after {len(fired)} misses")
        target = min(water, key=lambda spot: (len(route(cursor, spot)), spot[1], spot[0]))
        mark = speech.mark()
        player.keys(*route(cursor, target), "space")
        cursor = target
        fired.add(target)
        line = speech.wait_for(mark, lambda l: f", {spot(*target)}." in l and not l.startswith("Комп'ютер"), QUICK,
                               f"the shot at {target}")
        if line != f"Промах, {spot(*target)}.":
            raise Failure(f"the shot at {target} was meant to miss: {line!r}")
        end = speech.wait_for(mark, lambda l: "Ваш хід." in l or "Переміг комп'ютер." in l, TURN,
                              f"the end of the computer's turn after miss {len(fired)}")
        hits, misses = [], []
        for spoken in speech.since(mark):
            for verb, col, row in re.findall(r"Комп'ютер(: промах| потопив ваш корабель), X (\d+), Y (\d+)", spoken):
                (hits if verb != ": промах" else misses).append((int(col), int(row)))
            # The last hit is told with the winner, first.
            for col, row in re.findall(r"Ваш останній корабель потоплено, X (\d+), Y (\d+)\.", spoken):
                hits.append((int(col), int(row)))
        dealer.computer_fired(afloat, hits, misses)
        if not dealer.deals:
            raise Failure(f"the computer fired at {hits + misses}, which no deal foresaw")
        afloat = [ship for ship in afloat if ship not in hits]
        if "Переміг комп'ютер." in end:
            break
        if len(fired) % 10 == 0:
            say(f"  {len(fired)} misses, {len(afloat)} of the player's ships afloat")
    say(f"  the computer won after {len(fired)} misses of the player's")
    wanted = re.compile(r"^Переміг комп'ютер\. Ваш останній корабель потоплено, X \d+, Y \d+\. "
                        + re.escape(f"Рахунок: ви 0, комп'ютер 1. {NEW_GAME}"))
    if not wanted.search(end):
        raise Failure(f"the end of the game was not {wanted.pattern!r}: {end!r}")
    if afloat:
        raise Failure(f"the computer won with {afloat} afloat")

    say("the cleared cells read as they are now: the keyboard's cell, and a move onto another")
    where_am_i(player, speech, f"{UNFIRED}, {cell(*cursor)}", "the cleared cell of the last shot")
    before = min(fired - {cursor}, key=lambda spot: (len(route(cursor, spot)), spot[1], spot[0]))
    mark = speech.mark()
    player.keys(*route(cursor, before))
    if not reads_alone(speech, mark, before, what="a move onto a cleared cell",
                       after_where_am_i=True).startswith(f"{UNFIRED}, "):
        raise Failure(f"the cell {before}, fired at in the game that ended, did not read {UNFIRED!r}: "
                      f"{speech.since(mark)}")
    return len(fired)


CELL_STATES = "не обстріляна|корабель тоне|підбитий корабель|вода|корабель|промах|снаряд"
CELL_READING = re.compile(rf"({CELL_STATES}), X=(\d+), Y=(\d+)")
# What Orca says on entering a field besides its name, and what it says of
# the window on its focus.
TABLE_SIZE = "table with 10 rows 10 columns"
WINDOW = "Tarvol v.1.0 frame"
# Orca's echo of a key that types no character, said before what it does.
KEY_ECHOES = ("tab", "left shift", "page down", "page up")
# What "where am I" says after a cell's state: its place among the field's.
WHERE_AM_I_TAIL = re.compile(r"(list item,? )?\d+ of 100")


def expect_fleet_untold(speech, computer_fleet, hit_at):
    """Nothing spoken names a computer's ship before it is hit: no shot of
    the player's is called a hit before it was fired, and every cell of the
    Computer field read before its ship was hit reads as water does.
    `hit_at` maps each ship hit to the count of utterances before the shot
    at it."""
    field = None
    for index, line in enumerate(speech.lines()):
        if line in ("People.", "Computer."):
            field = line[:-1]
            continue
        match = re.match(r"^(Промах|Потоплено|Ви перемогли! Останній корабель комп'ютера потоплено), X (\d+), Y (\d+)\.",
                         line)
        if match:
            shot = (int(match.group(2)), int(match.group(3)))
            if match.group(1) != "Промах" and not index >= hit_at.get(shot, len(speech.lines()) + 1):
                raise Failure(f"{line!r} tells a hit at {shot} before it was fired at")
            continue
        if field != "Computer":
            continue
        for state, col, row in CELL_READING.findall(line):
            key = (int(col), int(row))
            unhit = key in computer_fleet and index < hit_at.get(key, len(speech.lines()) + 1)
            if unhit and state not in (UNFIRED, "снаряд"):
                raise Failure(f"{line!r}, read on the Computer field, tells the unhit ship at {key}")


def qt_version(program):
    """The version of the Qt Core the program runs with, as (major, minor),
    from the file the dynamic linker finds for it."""
    linked = subprocess.run(["ldd", program], capture_output=True, text=True, check=True).stdout
    match = re.search(r"libQt6Core\.so\.6 => (\S+)", linked)
    if not match:
        raise Failure(f"{program} does not link Qt 6 Core: {linked}")
    version = re.search(r"\.so\.(\d+)\.(\d+)", os.path.realpath(match.group(1)))
    if not version:
        raise Failure(f"no version in the name of {os.path.realpath(match.group(1))}")
    return int(version.group(1)), int(version.group(2))


def expect_announcements_unprefixed(program, speech):
    """From Qt 6.8 on the announcements go as Qt's own announcement event,
    which Orca speaks as it is; before, as a notification object, which
    Orca introduces with its role's name."""
    if qt_version(program) < (6, 8):
        return
    with open(speech.log, encoding="utf-8", errors="replace") as log:
        prefixed = [line.strip() for line in log if line.startswith("notification")]
    if prefixed:
        raise Failure(f"with Qt 6.8 or later Orca still said an announcement as a notification: {prefixed[:3]}")


def run(program, game=play):
    from atspi_session import KeyAnswers, Session
    from orca_session import Orca, Player, Speech, UsersOrca
    folder = tempfile.mkdtemp(prefix="tarvol-orca-")
    session = None
    answers = None
    # First, as the test's session points this process at its own buses.
    users = UsersOrca(Session, folder)
    try:
        session = Session()
        speech = Speech(session, folder)
        say(f"Orca under a name of its own, beside {users.describe()}")
        orca = Orca(session, folder, speech)
        answers = KeyAnswers(session.accessibility_bus)
        player = Player(session, speech, program, answers)
        try:
            game(player, speech)
            expect_announcements_unprefixed(program, speech)
            orca.alive()
            users.check_alive()
        except Failure:
            print("Orca said:\n  " + "\n  ".join(speech.lines()[-60:]), file=sys.stderr)
            print(f"Orca printed:\n{orca.said_itself()}", file=sys.stderr)
            raise
        if os.environ.get("TARVOL_ORCA_VERBOSE"):
            print("Orca said:\n  " + "\n  ".join(speech.lines()))
    finally:
        if answers is not None:
            answers.close()
        if session is not None:
            session.close()
        users.close()
        shutil.rmtree(folder, ignore_errors=True)


def orca_missing():
    missing = [tool for tool in ("orca", "speech-dispatcher") if shutil.which(tool) is None]
    if not os.path.exists("/usr/lib/speech-dispatcher-modules/sd_generic"):
        missing.append("speech-dispatcher's generic module")
    if missing:
        return f"{', '.join(missing)} missing; install orca and speech-dispatcher to run this test"
    return None


def main():
    from atspi_session import test_main
    game = play
    if sys.argv[1:2] == ["--long-game"]:
        del sys.argv[1]
        game = play_long
    return test_main(__doc__, orca_missing, lambda program: run(program, game), Failure)


if __name__ == "__main__":
    sys.exit(main())

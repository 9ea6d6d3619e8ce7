#!/usr/bin/env python3
"""Writes the seed corpus of the event fuzzer into fuzz/corpus/.

The encoding is the one that event_fuzzer.cpp decodes: four bytes of seed,
then events of one opcode byte (kind << 5 | variant) and a small payload.
Run it again after changing either side; `TARVOL_FUZZ_VERBOSE=1
build/fuzz/event_replay fuzz/corpus` shows where each file leaves the game.
"""

import pathlib
import struct

PEOPLE, COMPUTER = 0, 1
MOVE_TO_CELL, MOVE_TO_EDGE, PRESS, MOVE_AND_PRESS, TICK, TICKS, RUN_UNTIL_IDLE, NEW_OR_TICK = range(8)

# Indices into the fuzzer's table of edge positions.
EDGE = {v: i for i, v in enumerate(
    ["INT_MIN", -1000000, -161, -17, -16, -15, -1, 0, 15, 16, 159, 160, 161, 176, 1000000, "INT_MAX"])}

# The keys of a focused field, in the fuzzer's order: a single tick's opcode
# with variant 1 + the key's index.
KEYS = ["Left", "Right", "Up", "Down", "Home", "End", "PageUp", "PageDown", "Space", "Enter", "Tab", "ShiftTab"]

STANDARD_FLEET = [(c, r) for r in (1, 3) for c in (1, 3, 5, 7, 9)]
ALL_CELLS = [(c, r) for r in range(1, 11) for c in range(1, 11)]


def op(kind, variant=0):
    return bytes([kind << 5 | variant])


def seed(n):
    return struct.pack("<I", n)


def new():
    return op(NEW_OR_TICK, 0)


def tick():
    return op(TICK)


def ticks(n):
    return op(TICKS, n - 1)


def key(name, times=1):
    return op(TICK, 1 + KEYS.index(name)) * times


def keys_to(start, target):
    """The arrows that take a keyboard cell from `start` to `target`."""
    (c0, r0), (c1, r1) = start, target
    return (key("Right" if c1 > c0 else "Left", abs(c1 - c0)) +
            key("Down" if r1 > r0 else "Up", abs(r1 - r0)))


def play_by_keys(cells, start=(1, 1), press="Space", settle=b""):
    """Walks the focused field's keyboard cell through `cells`, pressing
    each; returns the keys and where the cell ends."""
    events, at = [], start
    for cell in cells:
        events += [keys_to(at, cell), key(press), settle]
        at = cell
    return b"".join(events), at


def until_idle():
    return op(RUN_UNTIL_IDLE)


def cell(col, row):
    # Columns and rows 11 to 16 lie beyond the right or bottom edge.
    return bytes([(col - 1) | (row - 1) << 4])


def move(field, col, row, offset=8):
    return op(MOVE_TO_CELL, offset << 1 | field) + cell(col, row)


def move_and_press(field, col, row, offset=8):
    return op(MOVE_AND_PRESS, offset << 1 | field) + cell(col, row)


def press(field, button=0):
    return op(PRESS, button << 1 | field)


def edge_move(field, x, y):
    return op(MOVE_TO_EDGE, field) + bytes([EDGE[x] | EDGE[y] << 4])


def raw_move(field, x, y):
    return op(MOVE_TO_EDGE, 15 << 1 | field) + struct.pack("<ii", x, y)


def place_fleet(cells=STANDARD_FLEET):
    return b"".join(move_and_press(PEOPLE, c, r) for c, r in cells)


def fire_everywhere():
    """Fires at every cell in turn and lets each exchange run out: a game
    ends on the way, whoever wins."""
    return b"".join(move_and_press(COMPUTER, c, r) + until_idle() for c, r in ALL_CELLS)


def whole_game(n):
    return seed(n) + new() + place_fleet() + fire_everywhere()


def games_in_a_row(n, games):
    # After a finished game the next placement begins at once; each round
    # places a fleet again and fires until that game ends too.
    return seed(n) + new() + b"".join(place_fleet() + fire_everywhere() for _ in range(games))


def glibc_random(n):
    """The C runtime's rand() after srand(n), as glibc computes it: the
    corpus can then aim at the computer's hidden fleet."""
    r = [n & 0xFFFFFFFF or 1]
    for i in range(1, 31):
        prev = r[i - 1] - (1 << 32) if r[i - 1] >= 1 << 31 else r[i - 1]
        hi, lo = divmod(prev, 127773)
        r.append((16807 * lo - 2836 * hi) % 2147483647)
    r += r[:3]
    while True:
        r.append((r[-31] + r[-3]) & 0xFFFFFFFF)
        if len(r) > 344:
            yield r[-1] >> 1


def computer_fleet(n):
    """Where the computer hides its ships in the first game after seed n:
    the draws of its placement, column first, with no draw before them."""
    draws = glibc_random(n)
    ships = []
    while len(ships) < 10:
        c, r = next(draws) % 10 + 1, next(draws) % 10 + 1
        if all(abs(c - sc) > 1 or abs(r - sr) > 1 for sc, sr in ships):
            ships.append((c, r))
    return ships


def person_wins(n):
    # Ten hits in a row: the computer never fires, and the person's win
    # starts the next game at once.
    shots = b"".join(move_and_press(COMPUTER, c, r) + until_idle() for c, r in computer_fleet(n))
    return seed(n) + new() + place_fleet() + shots + place_fleet()


def press_right_after_placement():
    # The tenth ship's press hides the computer's fleet, whose placement
    # leaves its own last ship in the cursor; a press on the computer's field
    # before any move must not fire there.
    return seed(1) + new() + place_fleet() + press(COMPUTER) + until_idle() + move_and_press(COMPUTER, 2, 2) + until_idle()


def before_new():
    events = [move(PEOPLE, 1, 1), move(COMPUTER, 5, 5), press(PEOPLE), press(COMPUTER, 3), tick(),
              until_idle(), edge_move(PEOPLE, -16, 160), press(PEOPLE)]
    return seed(3) + b"".join(events) + new() + place_fleet()


def drags_off_the_field():
    events = [new()]
    # Positions a drag can report: on the grid lines, just off either edge,
    # far off, and the extremes of an int. Each is followed by presses on
    # both fields, which must place and fire nothing off the field.
    for x, y in [(-1, -1), (-15, 0), (-16, 0), (0, -16), (-17, -161), ("INT_MIN", "INT_MIN"),
                 ("INT_MAX", "INT_MAX"), ("INT_MIN", "INT_MAX"), (160, 160), (161, 176), (1000000, -1000000)]:
        events += [edge_move(PEOPLE, x, y), press(PEOPLE), press(COMPUTER)]
    events += [raw_move(PEOPLE, -2**31, 0), press(PEOPLE), raw_move(COMPUTER, 2**31 - 1, -2**31), press(PEOPLE)]
    # Beyond the right and bottom edges the cell is 10: this places (10, 10).
    events += [move_and_press(PEOPLE, 16, 16, offset=15)]
    events += [move_and_press(PEOPLE, c, r) for c, r in STANDARD_FLEET[:9]]
    # Aim off the field, then fire: refused; then a drag back onto it.
    events += [edge_move(COMPUTER, -17, 0), press(COMPUTER), edge_move(COMPUTER, 0, "INT_MIN"), press(COMPUTER),
               edge_move(COMPUTER, 159, 15), press(COMPUTER), until_idle()]
    events += [edge_move(COMPUTER, "INT_MAX", 176), press(COMPUTER), until_idle()]
    return seed(11) + b"".join(events)


def new_during_animations():
    events = [new()]
    # Game > New after every count of ticks of an exchange: while a shell
    # falls, a ship sinks, the computer fires, and just as either resolves.
    for i, n in enumerate([1, 4, 5, 6, 7, 9, 10, 11, 14, 15, 20]):
        events += [place_fleet(), move_and_press(COMPUTER, i % 10 + 1, i // 10 + 2), ticks(n), new()]
    return seed(5) + b"".join(events)


def repeated_presses():
    events = [new(), place_fleet()]
    # Presses while the shell falls start it over; presses in the other
    # animated phases and on the person's field do nothing.
    for c, r in ALL_CELLS[:30]:
        events += [move_and_press(COMPUTER, c, r), tick(), tick(), press(COMPUTER, 1), tick(), press(COMPUTER, 2),
                   ticks(4), press(COMPUTER), press(PEOPLE), move(COMPUTER, 1, 1), ticks(3), press(COMPUTER),
                   until_idle()]
    return seed(9) + b"".join(events)


def placement_refusals():
    events = [new()]
    # Each accepted ship is followed by presses on it, on every neighbour
    # and twice on the same cell: all refused.
    for c, r in [(1, 1), (10, 10), (1, 10), (10, 1), (5, 5)]:
        events.append(move_and_press(PEOPLE, c, r))
        events += [move_and_press(PEOPLE, min(max(c + dc, 1), 10), min(max(r + dr, 1), 10))
                   for dc in (-1, 0, 1) for dr in (-1, 0, 1)]
        events.append(press(PEOPLE, 4))
    # Cells one free cell apart are accepted.
    events += [move_and_press(PEOPLE, c, r) for c, r in [(3, 1), (1, 3), (7, 3), (3, 7), (8, 8)]]
    events += [press(PEOPLE), move_and_press(PEOPLE, 5, 9), until_idle()]
    return seed(2) + b"".join(events)


def keys_whole_game(n, games):
    """Games played with the keys alone: the person's field has the focus
    first, Tab goes to the computer's and back; Space places and fires
    (Enter in the second game), every exchange run out."""
    events, people, computer = [new()], (1, 1), (1, 1)
    for g in range(games):
        press = "Space" if g % 2 == 0 else "Enter"
        placed, people = play_by_keys(STANDARD_FLEET, people, press)
        fired, computer = play_by_keys(ALL_CELLS, computer, press, until_idle())
        events += [placed, key("Tab" if g % 2 == 0 else "ShiftTab"), fired,
                   key("ShiftTab" if g % 2 == 0 else "Tab")]
    return seed(n) + b"".join(events)


def keys_at_the_edges():
    """Keys that push the keyboard cell against every edge and corner, the
    jumps to the first and last column and row, keys before the first game
    and while shots are animated, and keys mixed with the mouse, whose
    moves leave the keyboard cells where they were."""
    jumps = [key("Home"), key("PageUp"), key("Left", 3), key("Up", 3), key("End"), key("Right", 2),
             key("PageDown"), key("Down", 2), key("Home"), key("Left"), key("End"), key("PageUp"), key("Up")]
    events = [b"".join(jumps), key("Space"), key("Tab"), b"".join(jumps), key("Enter"), key("ShiftTab")]
    events += [new(), key("Space"), key("Space"), key("Right"), key("Space"), key("End"), key("Space"),
               key("PageDown"), key("Space"), key("Home"), key("Space"), key("Left"), key("Up"), key("Enter")]
    # A mouse move in between: the next key moves from the keyboard cell,
    # not from the mouse's.
    events += [move(PEOPLE, 5, 5), key("Right", 4), key("Space"), move(PEOPLE, 5, 9), press(PEOPLE),
               key("Down", 2), key("Right", 3), key("Space"), move(PEOPLE, 7, 7), key("Space")]
    # The ten ships are down; keys and presses while the shells fall.
    events += [move_and_press(PEOPLE, c, r) for c, r in [(3, 7), (9, 5), (1, 1), (3, 3), (7, 3)]]
    events += [key("Tab"), key("Space"), tick(), tick(),
               key("Space"), key("Right"), key("Enter"), ticks(5), key("Space"), key("Tab"), key("Space"),
               key("Down"), key("Tab"), key("Left"), ticks(5), key("Enter"), until_idle()]
    events += [key("PageDown"), key("End"), key("Space"), until_idle(), key("Home"), key("Enter"), until_idle()]
    return seed(12) + b"".join(events)


def keys_right_after_placement():
    # The tenth ship placed by Space, the focus to the computer's field and
    # Space at once: the key's own move puts the cursor on the keyboard
    # cell, so the shot goes there and not to the computer's last ship.
    placed, _ = play_by_keys(STANDARD_FLEET)
    return seed(1) + new() + placed + key("Tab") + key("Space") + until_idle() + key("Space") + until_idle()


CORPUS = {
    "whole_game_seed1": whole_game(1),
    "whole_game_seed4": whole_game(4),
    "games_in_a_row": games_in_a_row(6, 3),
    "person_wins": person_wins(8),
    "press_right_after_placement": press_right_after_placement(),
    "events_before_new": before_new(),
    "drags_off_the_field": drags_off_the_field(),
    "new_during_animations": new_during_animations(),
    "repeated_presses": repeated_presses(),
    "placement_refusals": placement_refusals(),
    "keys_whole_game": keys_whole_game(7, 2),
    "keys_at_the_edges": keys_at_the_edges(),
    "keys_right_after_placement": keys_right_after_placement(),
}


def main():
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for name, data in CORPUS.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()

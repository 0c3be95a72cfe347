"""The highest score that the play screen's rules let a chart give: the figure that the server's catalogue keeps for
each song and difficulty (`highestScores` of Content/Server/songs.json) and refuses any score above.

    chart_scores.py BUNDLE_FOLDER    prints the figures of every chart bundle, as songs.json holds them

A figure is a bound that no play at 60 frames a second can pass: every note hit, each hit credited with the combo it
can have had by the latest moment it may come, every hold and rub held from the earliest moment it may start, and the
bonus mode (full charge from the item at the start, then refilled) placed where it doubles the most points.
"""
import json
import math
import os
import re
import sys
from bisect import bisect_left

# The play screen's rules, as its scene sets them.
FRAMES_PER_SECOND = 60
OUTER_WINDOW = 0.2                 # a note is judged up to this far before or after its time
TAP, FLICKED_TAP, HOLD_START, CHAIN_LINK, RUB_START = 100, 200, 100, 100, 100
HOLD_TICK, RUB_TICK = 10, 50       # points a frame while held
END_FACTOR = 10                    # a hold's end pays its ticks times this at grade 0
GRADE0_MULTIPLIER = 2
COMBO_CAP = 9999
MODE_MULTIPLIER, MODE_SECONDS = 2, 10.0
HITS_TO_CHARGE = 48                # steps of 0.2 until the charge rounds to 10

KIND_TYPES = {"Tap": (1, 0), "FlickLeft": (1, -1), "FlickRight": (1, 1), "Hold": (4, 0), "HoldFlickLeft": (4, -1),
              "HoldFlickRight": (4, 1), "Rub": (7, 0), "RubFlickLeft": (7, -1), "RubFlickRight": (7, 1)}
NOTE_LINE = re.compile(r"EVENT \S+ id (\d+) kind (\w+) lane (\d+) time (\S+) length (\S+) link (\d+)")


def combo_tier(combo):
    combo = min(combo, COMBO_CAP)
    return 1 if combo <= 20 else 2 if combo <= 40 else 4 if combo <= 60 else 8


def frames_in(seconds):
    """The most frames that fall within a stretch of song time this long."""
    return math.floor(seconds * FRAMES_PER_SECOND + 1e-9) + 1


def chart_text(bundle):
    """The chart text inside a chart bundle."""
    with open(bundle, "rb") as file:
        data = file.read()
    start = data.index(b"HEADER\n")
    end = data.index(b"\nEND", data.index(b"BODY\n", start)) + 4
    return data[start:end].decode("ascii")


def read_notes(text):
    """The chart's notes, in order: dicts of id, type, direction, lane, time, duration, and next (an index or None)."""
    notes = []
    for id_text, kind, lane, time, length, link in NOTE_LINE.findall(text):
        kind_type, direction = KIND_TYPES[kind]
        notes.append({"id": int(id_text), "type": kind_type, "direction": direction, "lane": int(lane),
                      "time": float(time), "duration": float(length), "link": int(link), "next": None, "prev": None})
    for index, note in enumerate(notes):
        if note["link"] != 0:
            later = next((j for j in range(index + 1, len(notes)) if notes[j]["id"] == note["link"]), None)
            if later is not None:
                note["next"], notes[later]["prev"] = later, index
    return notes


def held_ticks(chain):
    """The most hold points a chain gathers: its notes are held one after another, each from the earliest moment it
    may start until its end, a frame's tick being that of the note held then."""
    spans = [(note["time"] - OUTER_WINDOW, note["time"] + note["duration"] + 1.0 / FRAMES_PER_SECOND,
              HOLD_TICK if note["type"] == 4 else RUB_TICK if note["type"] == 7 else 0) for note in chain]
    edges = sorted({edge for start, end, _ in spans for edge in (start, end)})
    points = 0
    for start, end in zip(edges, edges[1:]):
        tick = max((value for a, b, value in spans if a < end and b > start), default=0)
        if tick:
            points += tick * frames_in(end - start)
    return points


def scoring_events(notes):
    """(earliest time, latest time, points before the combo tier, whether it counts for the tier, whether it adds to
    the combo, whether it adds charge) of everything that scores in a play where no note is missed."""
    events = []

    def event(due, points, tiered, combo, charge):
        events.append((due - OUTER_WINDOW, due + OUTER_WINDOW, points, tiered, combo, charge))

    for index, note in enumerate(notes):
        if note["prev"] is not None:
            continue
        chain = [note]
        while chain[-1]["next"] is not None:
            chain.append(notes[chain[-1]["next"]])
        if len(chain) == 1 and note["type"] == 1:
            event(note["time"], (FLICKED_TAP if note["direction"] else TAP) * GRADE0_MULTIPLIER, True, True, True)
            continue
        start = TAP if note["type"] == 1 else HOLD_START if note["type"] == 4 else RUB_START
        event(note["time"], start * GRADE0_MULTIPLIER, True, True, False)
        held = held_ticks(chain)
        for position, link in enumerate(chain):
            end = link["time"] + link["duration"]
            last = position == len(chain) - 1
            if position > 0:
                base = TAP if link["type"] == 1 else HOLD_START if link["type"] == 4 else RUB_START
                if link["type"] == 1 and last:
                    # A chain's tap tail is hit on its time and pays what the chain held.
                    event(link["time"], held * END_FACTOR, True, False, True)
                    continue
                event(link["time"], base + CHAIN_LINK, False, False, False)
            event(end, held * END_FACTOR if last else 0, True, True, True)
    return events


def highest_score(notes):
    events = scoring_events(notes)
    combo_starts = sorted(earliest for earliest, _, _, _, combo, _ in events if combo)
    points = []
    for earliest, latest, base, tiered, combo, charge in events:
        # The most hits that can have added to the combo by the latest moment this one comes.
        points.append(base * combo_tier(bisect_left(combo_starts, latest + 1e-9)) if tiered else base)
    total = sum(points)
    return total + (MODE_MULTIPLIER - 1) * best_mode_points(events, points)


def best_mode_points(events, points):
    """The most points that bonus modes can double: one started at any moment (the full-charge item gives the first
    charge), each later one once enough hits after the last has ended have charged it again."""
    length = MODE_SECONDS + 1.0 / FRAMES_PER_SECOND
    starts = sorted({time for earliest, latest, *_ in events for time in (earliest - length, latest - length, latest)})
    charges = sorted((earliest, latest) for earliest, latest, *rest in events if rest[-1])

    def doubled(start):
        return sum(value for (earliest, latest, *_), value in zip(events, points)
                   if value and latest >= start and earliest <= start + length)

    def recharged(start):
        """The earliest moment of the next start: hits that may come after this mode ends charge it."""
        after = sorted(earliest for earliest, latest in charges if latest > start + length)
        if len(after) < HITS_TO_CHARGE:
            return math.inf
        return max(start + length, after[HITS_TO_CHARGE - 1])

    best = [0.0] * (len(starts) + 1)
    for index in range(len(starts) - 1, -1, -1):
        later = bisect_left(starts, recharged(starts[index]))
        best[index] = max(best[index + 1], doubled(starts[index]) + best[later])
    return int(best[0])


def bundle_scores(bundles):
    """{song id: [easy, normal, hard]} of the chart bundles in a bundle folder."""
    scores = {}
    for name in sorted(os.listdir(os.path.join(bundles, "charts"))):
        found = re.fullmatch(r"(\d+)-(\d)\.bundle", name)
        if found:
            song, difficulty = int(found.group(1)), int(found.group(2))
            notes = read_notes(chart_text(os.path.join(bundles, "charts", name)))
            scores.setdefault(song, [0, 0, 0])[difficulty] = highest_score(notes)
    return scores


if __name__ == "__main__":
    for song, figures in sorted(bundle_scores(sys.argv[1]).items()):
        print(song, json.dumps(dict(zip(("easy", "normal", "hard"), figures))))

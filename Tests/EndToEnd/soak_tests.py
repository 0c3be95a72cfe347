#!/usr/bin/env python3
"""Long runs of the built game under replay against the local game server, from a registered player's installation.

    soak_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [long]

Songs: song select, the song-ready screen, play, and back, over and over; most plays are quit from the pause menu and
every fifth is left to run out of life into the result screen and home. After each song the replay's `stats` line
gives the live objects, the engine's and the managed heap's bytes and the resident size; those after the last song
must lie within 5 % of those after the fifth (the first five fill the caches; the short form takes the second), and nothing may be logged as an error.

Random input: seeded taps, drags, flicks, keys (the back key among them) and typed text anywhere on any screen but
on the yes of home's quit question, in runs of a few thousand, each ended by the way out of a result screen and the
back key pressed until home shows again. No run may crash or log an error.

The short form (ctest label `system`) plays 5 songs and gives 500 inputs; `long` (label `soak`) plays 50 songs
and gives 100,000 inputs. SOAK_INPUTS and SOAK_SEED set the number of random inputs and their seed, so that
processes with seeds of their own can share the long run.
"""
import json
import os
import random
import re
import shutil
import sys
import tempfile
import time
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
# The form, "short" or "long", may follow the paths; short when it is left out.
FORM_GIVEN = len(sys.argv) > 4 and sys.argv[4] in ("short", "long")
LONG = FORM_GIVEN and sys.argv[4] == "long"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import pixel, read_png_rgb  # noqa: E402
# The song screens' tests take the paths off the command line as they are imported.
arguments = list(sys.argv)
sys.argv[:] = arguments[:4]
import song_screens_tests  # noqa: E402
from song_screens_tests import SETTLE, Screen, back_key, tap, title_to_song_select  # noqa: E402

sys.argv[1:] = arguments[5 if FORM_GIVEN else 4:]
SONGS = 50 if LONG else 5
INPUTS = int(os.environ.get("SOAK_INPUTS", 100_000 if LONG else 500))
# The random input's seed; SOAK_SEED and SOAK_INPUTS let a long run be shared among processes.
SEED = int(os.environ.get("SOAK_SEED", 18))
# Inputs to a run of the game, and between two `stats` lines, which show that it still runs frames.
RUN_INPUTS = 5_000 if LONG else 500
MARK_EVERY = 250
# How long one run of the game may take, within the ctest entry's limit of its form.
GAME_TIMEOUT = 3600 if LONG else 2100
STATS = re.compile(r"Replay statistics: (\d+) live objects, (\d+) engine bytes, (\d+) managed bytes, "
                   r"(\d+) resident bytes")
FIGURES = ("live objects", "engine bytes", "managed bytes", "resident bytes")
PAUSE_BUTTON = (40, 120)
PAUSE_QUIT = (320, 540)
DIALOG_OK = (320, 600)
DIALOG_CANCEL = (450, 600)
QUIT_YES = (78, 562, 302, 638)      # left, top, right, bottom of a two-answer dialog's first button
KEYS = ("return", "space", "backspace", "tab", "up", "down", "left", "right", "a", "z", "7")


def shows_home(reference, shot):
    """Whether the shot has home's header where the reference has it (its menu button, which no other screen has
    there) and the player's name; the labels and buttons below, whose looks follow the server's answers, are left
    out."""
    _, _, rows_a = read_png_rgb(reference)
    _, _, rows_b = read_png_rgb(shot)
    points = [(x, y) for y in range(0, 120, 4) for x in range(0, 640, 4)]
    changed = sum(1 for x, y in points if max(abs(a - b) for a, b in zip(pixel(rows_a, x, y), pixel(rows_b, x, y))) > 24)
    return changed / len(points) < 0.02 and name_shown(shot)


def name_shown(shot):
    """Whether the player's name label holds text: white letters where the reference shows "Ann". A home whose load
    chain never ended keeps its frame and buttons but leaves this label empty."""
    _, _, rows = read_png_rgb(shot)
    letters = sum(1 for y in range(190, 232, 2) for x in range(56, 220, 2) if min(pixel(rows, x, y)) > 200)
    return letters >= 20


def settled(figures, song):
    """The lower of the figures after `song` and the song before it: the objects of a play are let go at every
    second load of a screen, so single figures alternate between two levels."""
    return tuple(min(pair) for pair in zip(figures[song - 2], figures[song - 1]))


class SoakTests(song_screens_tests.SongScreensTests):
    # The installation, the server and the log's check come from the song screens' tests; their walk is not run here.
    test_a_player_plays_a_downloaded_song_and_visits_the_song_screens_at_640_by_960 = None
    test_a_player_plays_a_downloaded_song_and_visits_the_song_screens_at_640_by_1136 = None

    def setUp(self):
        # Plays cost no stamina here, so that fifty of them fit in a sitting.
        self.catalogue = os.path.join(tempfile.mkdtemp(prefix="soak-catalogue-"), "Content")
        shutil.copytree(os.path.join(CONTENT, "Server"), os.path.join(self.catalogue, "Server"))
        game = os.path.join(self.catalogue, "Server", "game.json")
        with open(game) as file:
            rules = json.load(file)
        rules["stamina"]["playCost"] = 0
        with open(game, "w") as file:
            json.dump(rules, file)
        song_screens_tests.CONTENT = self.catalogue
        super().setUp()

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(os.path.dirname(self.catalogue), ignore_errors=True)

    def figures(self, log):
        return [tuple(int(value) for value in match.groups()) for match in STATS.finditer(log)]

    def test_songs_with_the_menus_between_them_leave_no_growth(self):
        home = os.path.join(self.folder, "home")
        self.install(home)
        s = Screen(960)
        # The server answers in real time while the frames run as fast as they can: after each step that asks it
        # something or loads a level, the replay settles (runs frames until nothing has been under way for a while).
        lines = title_to_song_select(s)
        for song in range(1, SONGS + 1):
            tap(lines, s.at(150, -290), 400)                # play First Light, where song select opens: song-ready
            lines.append(SETTLE)
            # Start, and start again in case the song-ready screen was still waiting; in play the second tap is a
            # note's, hit or missed.
            tap(lines, s.at(0, -390, -60), 200)
            tap(lines, s.at(0, -390, -60), 60)
            if song % 5 == 0:
                lines.append("wait 1500")                   # nobody plays: the life runs out and the result comes
                lines.append(SETTLE)
                tap(lines, DIALOG_OK, 300)                  # a second start's hit may be a new best, whose message
                # starts the gauge; then home, whose play button waits for the server's answers.
                tap(lines, s.at(-150, -430, -60), 300)
                lines.append(SETTLE)
                tap(lines, DIALOG_OK, 100)                  # home's headline, shown once when a new one comes
                tap(lines, s.at(0, -190, -40), 300)         # song select
                lines.append(SETTLE)
            else:
                lines.append("wait 120")
                tap(lines, PAUSE_BUTTON, 30)
                tap(lines, PAUSE_QUIT, 200)                 # quit: back to song select
                lines.append(SETTLE)
            lines.append("stats")
        lines.append(f"screenshot {os.path.join(self.folder, 'last.png')}")
        started = time.monotonic()
        log = self.run_game(home, lines, timeout=GAME_TIMEOUT)
        print(f"{SONGS} songs in {time.monotonic() - started:.0f} s", file=sys.stderr)
        self.assert_no_errors(log)
        self.assertEqual(SONGS // 5, log.count("api/score"), "every fifth play reached the result")
        figures = self.figures(log)
        for song, line in enumerate(figures, 1):
            print(f"after song {song}: {line}", file=sys.stderr)
        self.assertEqual(SONGS, len(figures), "a stats line after each song")
        # The short form compares its second and third songs with its last two: the first song still grows the
        # process by some 30 MB (code compiled, caches and pools filled), and is past by the second.
        first = 5 if LONG else 3
        for name, early, late in zip(FIGURES, settled(figures, first), settled(figures, SONGS)):
            print(f"{name}: {early} after song {first}, {late} after song {SONGS}", file=sys.stderr)
            self.assertLessEqual(late, early * 1.05, name)

    def random_inputs(self, rng, count, width, height, back=True):
        """`count` inputs, with a `stats` line after every MARK_EVERY of them; without `back`, the back key's share
        goes to the other keys."""
        lines = []

        def clear(x, y):
            """The point, moved down out of the yes of home's quit question: a run that quits at its first questions
            explores nothing."""
            left, top, right, bottom = QUIT_YES
            return (x, y + (bottom - top)) if left <= x < right and top <= y < bottom else (x, y)

        for index in range(1, count + 1):
            kind = rng.random()
            x, y = clear(rng.randrange(width), rng.randrange(height))
            if kind < 0.45:
                lines += [f"touch began 1 {x} {y}", "wait 1", f"touch ended 1 {x} {y}", f"wait {rng.randint(1, 3)}"]
            elif kind < 0.65:
                lines.append(f"touch began 1 {x} {y}")
                for _ in range(rng.randint(2, 6)):
                    x = min(width - 1, max(0, x + rng.randint(-60, 60)))
                    x, y = clear(x, min(height - 1, max(0, y + rng.randint(-60, 60))))
                    lines += ["wait 1", f"touch moved 1 {x} {y}"]
                lines += ["wait 1", f"touch ended 1 {x} {y}", "wait 1"]
            elif kind < 0.78:
                to_x, to_y = clear(rng.randrange(width), rng.randrange(height))
                lines += [f"touch began 2 {x} {y}", "wait 1", f"touch moved 2 {to_x} {to_y}",
                          f"touch ended 2 {to_x} {to_y}", "wait 1"]
            elif kind < 0.88 and back:
                back_key(lines, rng.randint(1, 20))
            elif kind < 0.95:
                key = rng.choice(KEYS)
                lines += [f"key down {key}", "wait 1", f"key up {key}", "wait 1"]
            elif kind < 0.98:
                lines += [f"text {rng.choice(['Mio', '12345', 'x'])}", "wait 1"]
            else:
                lines.append(f"wait {rng.randint(30, 120)}")   # time for a load or a request to finish
            if index % MARK_EVERY == 0:
                lines.append("stats")
        return lines

    def test_random_touches_and_keys_over_all_screens_end_home(self):
        home = os.path.join(self.folder, "home")
        self.install(home)
        rng = random.Random(SEED)
        s = Screen(960)
        done, runs, walks = 0, 0, 0
        started = time.monotonic()
        # Runs go on past the inputs until one of them has walked home, as every run may end in a quit: the back key
        # on home asks whether to quit, and a random tap may answer yes. Those further runs keep the back key for
        # the walk, so that only the walk can bring the question up.
        while done < INPUTS or (walks == 0 and runs < 8):
            runs += 1
            extra = done >= INPUTS
            count = MARK_EVERY if extra else min(RUN_INPUTS, INPUTS - done)
            reference = os.path.join(self.folder, "home.png")
            lines = ["display 640 960", "wait 600"]
            tap(lines, s.at(0, -340, -58), 300)             # the title's start: home
            lines.append(f"screenshot {reference}")
            lines += self.random_inputs(rng, count, 640, 960, back=not extra)
            # A play the inputs started is let run out into the result screen, its one-answer message is answered
            # and its home button pressed. Elsewhere the first tap falls between a question's
            # two answers, and whatever the second opens the back key leaves.
            lines.append("wait 1500")
            tap(lines, DIALOG_OK, 400)
            tap(lines, s.at(-150, -430, -60), 600)
            shots = []
            for step in range(10):                          # the way out of any screen: the back key
                back_key(lines, 200)
                shots.append(os.path.join(self.folder, f"back-{runs}-{step}.png"))
                lines.append(f"screenshot {shots[-1]}")
            # On home the back key asks whether to quit and, pressed again, cancels; the question's other answer shows
            # home.
            tap(lines, DIALOG_CANCEL, 60)
            shots.append(os.path.join(self.folder, f"back-{runs}-cancelled.png"))
            lines.append(f"screenshot {shots[-1]}")
            lines.append("stats")
            for shot in shots:
                if os.path.exists(shot):
                    os.remove(shot)
            run_started = time.monotonic()
            log = self.run_game(home, lines, timeout=GAME_TIMEOUT)
            self.assert_no_errors(log)
            marks = len(self.figures(log))
            full = marks == count // MARK_EVERY + 1
            # A random tap can answer yes when home asks whether to quit: the run then ends early, counted as far
            # as its last mark.
            done += count if full else max(1, marks) * MARK_EVERY
            print(f"run {runs}: {count} inputs, {marks} marks, {time.monotonic() - run_started:.0f} s",
                  file=sys.stderr)
            if full:
                walks += 1
                home_again = [shot for shot in shots if shows_home(reference, shot)]
                self.assertTrue(home_again, f"run {runs}: the back key never led home")
        print(f"{done} inputs in {runs} runs, {walks} walked home, in {time.monotonic() - started:.0f} s",
              file=sys.stderr)
        self.assertGreater(walks, 0)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

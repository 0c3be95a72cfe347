#!/usr/bin/env python3
"""Plays the tutorial song's hard chart in the built game under replay, with the local game server, capturing the mix
and a screenshot of every frame, and checks that each tap note crosses the judge line within 10 ms of its drum hit.

    play_sync_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The player keeps the game's default timing offset of -0.2 s (saved as a preference, as leaving play saves it).
Nobody touches: no hit sound is mixed in, and the song ends once the life runs out, after the first notes. A
crossing is where the note head's track through the screenshots meets the judge line drawn in them; screenshot j
shows the frame drawn at the j-th frame's time after the capture began, which is sample j x frame length of the mix.
"""
import math
import os
import sys
import tempfile
import unittest


GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
# The shared PNG reader; the other test file reads its own arguments, which are taken off by now.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_rgb  # noqa: E402
import local_server  # noqa: E402
from play_harness import onset, read_float_wav, run_game  # noqa: E402
DISPLAY = (240, 360)
PLAY_BUTTON = (120, 322)
SHOTS = 620
# The first notes of the tutorial's hard chart: tap notes on the intro's beats, where the hi-hat and the kick play.
TAP_NOTES = 8


def is_head(colour):
    """The note heads' bright teal, unlike the lanes' darker tints and the white line."""
    r, g, b = colour
    return g > 150 and b > 100 and r < 80


def judge_line_row(rows, height, width):
    """The judge line's centre in rows from the top: the brightness centroid of the brightest band in the lower
    half."""
    brightness = [sum(rows[y]) / width for y in range(height)]
    peak = max(range(height // 2, height), key=lambda y: brightness[y])
    band = range(peak - 4, peak + 5)
    floor = min(brightness[y] for y in band)
    weights = [brightness[y] - floor for y in band]
    return sum((y + 0.5) * w for y, w in zip(band, weights)) / sum(weights)


def heads(rows, width, line):
    """The centre rows of the note heads wholly above the judge line and below the top, for each of three lanes."""
    found = [None, None, None]
    for lane in range(3):
        points = [(y, x) for y in range(2, int(line) - 2)
                  for x in range(lane * width // 3 + 2, (lane + 1) * width // 3 - 2)
                  if is_head(tuple(rows[y][x * 3:x * 3 + 3]))]
        if len(points) >= 8:
            top, bottom = min(y for y, _ in points), max(y for y, _ in points)
            if top > 3 and bottom < line - 4:
                found[lane] = sum(y + 0.5 for y, _ in points) / len(points)
    return found


def crossings(tracks, line):
    """The fractional screenshot indices at which each run of a lane's falling head positions reaches the line, in
    order."""
    times = []
    for track in tracks:
        runs, run = [], []
        for index, y in track:
            if run and (index - run[-1][0] > 3 or y < run[-1][1]):
                runs.append(run)
                run = []
            run.append((index, y))
        if run:
            runs.append(run)
        for run in runs:
            if len(run) < 4:
                continue
            n = len(run)
            mean_i, mean_y = sum(i for i, _ in run) / n, sum(y for _, y in run) / n
            slope = sum((i - mean_i) * (y - mean_y) for i, y in run) / sum((i - mean_i) ** 2 for i, _ in run)
            # What stands still is not a note: the launcher's buttons as the screen fades.
            if slope > 1.0:
                times.append(mean_i + (line - mean_y) / slope)
    return sorted(times)


def interpolated(frame_start, index):
    """The time of a fractional screenshot index, between the starts of the frames around it."""
    whole = math.floor(index)
    return frame_start(whole) + (index - whole) * (frame_start(whole + 1) - frame_start(whole))


class PlaySyncTests(unittest.TestCase):
    def test_tap_notes_cross_the_judge_line_when_their_drum_hits_sound(self):
        with tempfile.TemporaryDirectory() as folder:
            mix = os.path.join(folder, "mix.wav")
            shot = os.path.join(folder, "shot{:03d}.png")
            x, y = PLAY_BUTTON
            # Launched with the song and level it offers first: the tutorial, hard.
            # The game opens on its title screen; the launcher is reached by its name.
            replay = (f"display {DISPLAY[0]} {DISPLAY[1]}\nwait 5\nlevel Launcher\nwait 20\n"
                      f"touch began 1 {x} {y}\nwait 1\ntouch ended 1 {x} {y}\nsound {mix}\nwait 1\n")
            for index in range(SHOTS):
                replay += f"screenshot {shot.format(index)}\nwait 1\n"
            returncode, log, _ = run_game(GAME, SERVER, CONTENT, replay + "quit\n", folder, timeout=120)
            local_server.check_exit(returncode, log)
            self.assertIn("Music started", log)
            rate, samples = read_float_wav(mix)
            # The capture began one frame before the first screenshot's frame and ran to the end. The launcher's
            # frames last two refreshes of 60 a second, play's one: so many frames of the capture were the launcher's.
            refreshes = len(samples) / rate * 60
            self.assertAlmostEqual(refreshes, round(refreshes), 3, "frames of whole refreshes")
            slow = round(refreshes) - (SHOTS + 1)
            self.assertGreaterEqual(slow, 0)

            def frame_start(index):
                return (min(index, slow) * 2 + max(0, index - slow)) / 60
            # The line as play draws it, halfway through the screenshots (the first ones show the launcher).
            line = judge_line_row(*read_png_rgb(shot.format(SHOTS // 2))[::-1])
            tracks = [[], [], []]
            for index in range(0, SHOTS, 2):
                width, height, rows = read_png_rgb(shot.format(index))
                for lane, centre in enumerate(heads(rows, width, line)):
                    if centre is not None:
                        tracks[lane].append((index, centre))
        due = [interpolated(frame_start, index) for index in crossings(tracks, line)][:TAP_NOTES]
        self.assertEqual(len(due), TAP_NOTES, (tracks, line))
        for at in due:
            heard = onset(samples, rate, at)
            self.assertIsNotNone(heard, f"no hit sounds near {at:.4f} s")
            self.assertLess(abs(heard - at), 0.010, f"a note crosses at {at:.4f} s, its hit sounds at {heard:.4f} s")


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

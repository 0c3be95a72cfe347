#!/usr/bin/env python3
"""Plays the first song of a new installation (the tutorial's easy chart, reached by the title's start button) in the
built game under replay, with the local game server, capturing the mix and a screenshot of every frame, and checks
that each tap note crosses the judge line within 10 ms of its drum hit.

    play_sync_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The player has the game's default timing offset of -0.2 s, as a new installation has saved none.
Nobody touches: no hit sound is mixed in, and the song ends once the life runs out, after the first notes. A
crossing is where the note head's track through the screenshots meets the judge line drawn in them; screenshot j
shows the frame drawn at the j-th frame's time after the capture began, which is sample j x frame length of the mix.
"""
import array
import math
import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest


GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
# The shared PNG reader; the other test file reads its own arguments, which are taken off by now.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_rgb  # noqa: E402
DISPLAY = (240, 360)
START_BUTTON = (120, 307)
SHOTS = 800
# The first notes of the tutorial's easy chart: tap notes on the kicks of the intro and of the verse's first bar.
TAP_NOTES = 6


def read_float_wav(path):
    """(rate, the channels' mean for each frame) of a 32-bit float WAV file."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    at, rate, channels, samples = 12, None, None, None
    while at < len(data):
        kind, length = struct.unpack("<4sI", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            assert (tag, bits) == (3, 32), "not 32-bit float"
        elif kind == b"data":
            samples = array.array("f")
            samples.frombytes(body)
        at += 8 + length + (length & 1)
    return rate, [sum(samples[i:i + channels]) / channels for i in range(0, len(samples), channels)]


def onset(mix, rate, around, reach=0.06):
    """The time of the first sharp rise of the mix within `reach` seconds of `around`: the energy of its first
    difference (which keeps the hits' attacks and drops the held tones) in 1 ms steps, crossing a fifth of the way
    from the quiet before to the peak."""
    first, last = int((around - reach) * rate), int((around + reach) * rate)
    difference = [mix[i] - mix[i - 1] for i in range(first + 1, last)]
    step = rate // 1000
    energy = [sum(v * v for v in difference[i:i + step]) for i in range(0, len(difference) - step, step)]
    quiet, peak = sum(energy[:30]) / 30, max(energy)
    rise = next((i for i, value in enumerate(energy) if value > quiet + 0.2 * (peak - quiet)), None)
    if rise is None:
        return None
    return (first + 1) / rate + rise * step / rate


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
            # What stands still is not a note: the title's picture and buttons.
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
            home = os.path.join(folder, "home")
            port_file = os.path.join(folder, "port")
            server = subprocess.Popen([SERVER, "--content", os.path.join(CONTENT, "Server"), "--pages",
                                       os.path.join(CONTENT, "Server", "Pages"), "--bundles",
                                       os.path.join(os.path.dirname(GAME), "Data", "Bundles"), "--port-file",
                                       port_file, "--data", os.path.join(folder, "server")],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                for _ in range(100):
                    if os.path.exists(port_file) and os.path.getsize(port_file):
                        break
                    time.sleep(0.05)
                with open(port_file) as file:
                    port = file.read().strip()
                mix = os.path.join(folder, "mix.wav")
                shot = os.path.join(folder, "shot{:03d}.png")
                replay = os.path.join(folder, "run.replay")
                x, y = START_BUTTON
                with open(replay, "w") as file:
                    # The title waits for the push service, which fails at once, as on the desktop.
                    file.write(f"display {DISPLAY[0]} {DISPLAY[1]}\nnotification error none\nwait 40\n"
                               f"touch began 1 {x} {y}\nwait 1\ntouch ended 1 {x} {y}\nsound {mix}\nwait 1\n")
                    for index in range(SHOTS):
                        file.write(f"screenshot {shot.format(index)}\nwait 1\n")
                    file.write("quit\n")
                env = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="",
                           MORIK_SERVER_URL=f"http://127.0.0.1:{port}/")
                result = subprocess.run([GAME], env=env, capture_output=True, text=True, timeout=120, cwd="/")
            finally:
                server.terminate()
                server.wait()
            log = result.stdout + result.stderr
            self.assertEqual(result.returncode, 0, log[-3000:])
            self.assertIn("Music started", log)
            rate, samples = read_float_wav(mix)
            # The capture began one frame before the first screenshot's frame and ran to the end. The title's frames
            # last two refreshes of 60 a second, play's one: so many frames of the capture were the title's.
            refreshes = len(samples) / rate * 60
            self.assertAlmostEqual(refreshes, round(refreshes), 3, "frames of whole refreshes")
            slow = round(refreshes) - (SHOTS + 1)
            self.assertGreaterEqual(slow, 0)

            def frame_start(index):
                return (min(index, slow) * 2 + max(0, index - slow)) / 60
            # The line as play draws it, halfway through the screenshots (the first ones show the title).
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
    unittest.main(verbosity=2)

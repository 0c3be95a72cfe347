#!/usr/bin/env python3
"""Drives the song screens of the built game under replay, against the local game server, by touches and keys alone.

    song_screens_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [SHOT_FOLDER]

A registered player's installation (registered through the server's API, its identifier saved as the game saves it)
goes from the title to home, selects a song, downloads it, plays it at the default timing offset and gets its
result; then opens the ranking, the records and the notices, and comes back from each by its button and by the back
key, at 640 x 960 and 640 x 1136. Nothing may be logged as an error, nor a widget on another layer than its panel.
The screenshots stay in SHOT_FOLDER when given.
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
del sys.argv[1:5]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_size  # noqa: E402
import saved_files  # noqa: E402

ERROR_MARKS = ("Error", "error:", "Exception", "exception",
               # the bundle loader's failures
               "The download ", "The bundle cannot be built", "The payload does not decipher")
# Lines that name an error without being one: request addresses and the server's answers echoed by the client, and
# the cache's notes on the addresses it fetches. A failed download names its address too, so only a line's start counts.
HARMLESS = ("http://", "STATUS:", "starting www download: ", "loading from cache: ")
# A widget put on another layer than its panel's: the content placed it where no camera of the panel looks.
LAYER_WARNING = "A widget's layer differs from its panel's"


class Screen:
    """Display points of the screens' controls, for the normal and the tall layout (from the top left)."""

    def __init__(self, height):
        self.height = height
        self.tall = height == 1136
        self.middle = height / 2

    def at(self, x, y, tall_shift=0):
        """A layout point (x right of the centre, y up from it) as display pixels."""
        return int(320 + x), int(self.middle - y - (tall_shift if self.tall else 0))


def tap(lines, point, frames=1):
    x, y = point
    lines += [f"touch began 1 {x} {y}", "wait 1", f"touch ended 1 {x} {y}", f"wait {frames}"]


def back_key(lines, frames):
    lines += ["key down escape", "wait 1", "key up escape", f"wait {frames}"]


class SongScreensTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="song-screens-")
        port_file = os.path.join(self.folder, "port")
        self.server = subprocess.Popen([SERVER, "--content", os.path.join(CONTENT, "Server"), "--pages",
                                        os.path.join(CONTENT, "Server", "Pages"), "--bundles",
                                        os.path.join(os.path.dirname(GAME), "Data", "Bundles"), "--port-file",
                                        port_file, "--data", os.path.join(self.folder, "server")],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(port_file) and os.path.getsize(port_file):
                break
            time.sleep(0.05)
        with open(port_file) as file:
            self.url = "http://127.0.0.1:%s/" % file.read().strip()

    def tearDown(self):
        self.server.terminate()
        self.server.wait()

    def api(self, path):
        with urllib.request.urlopen(self.url + path) as reply:
            return json.loads(reply.read())

    def install(self, home):
        """A registered player who has seen today's once-a-day screen and the headline: the title leads home."""
        return saved_files.install(home, self.url, "Ann")[0]

    def run_game(self, home, lines, timeout=900):
        replay = os.path.join(home, "run.replay")
        with open(replay, "w") as file:
            file.write("\n".join(lines) + "\nquit\n")
        environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, MORIK_SERVER_URL=self.url)
        run = subprocess.run([GAME], env=environment, capture_output=True, text=True, timeout=timeout)
        self.assertEqual(0, run.returncode, run.stderr[-3000:])
        return run.stdout + run.stderr

    def assert_no_errors(self, log):
        errors = [line for line in log.splitlines()
                  if any(mark in line for mark in ERROR_MARKS) and not line.startswith(HARMLESS)]
        self.assertEqual([], errors, "\n".join(errors[:20]))
        misplaced = [line for line in log.splitlines() if line.startswith(LAYER_WARNING)]
        self.assertEqual([], misplaced, "\n".join(misplaced[:20]))

    def shot(self, lines, shots, name):
        path = os.path.join(shots, name + ".png")
        lines.append(f"screenshot {path}")
        return path

    def walk(self, height):
        """Title, home, song select, song-ready with its ranking, play, result; home, notices and a notice; the
        record list and a song's ranking over it. Answers the replay's lines and the screenshots it writes."""
        s = Screen(height)
        shots = os.path.join(SHOTS or self.folder, str(height))
        os.makedirs(shots, exist_ok=True)
        pictures = []
        # The title's start answers once the version is known and the title music is heard. The device has no push
        # service, as on the desktop, so the title does not wait for a device token.
        lines = [f"display 640 {height}", "notification error no push service", "wait 600"]
        tap(lines, s.at(0, -340, -58), 200)                 # the title's start: home
        pictures.append(self.shot(lines, shots, "home"))
        tap(lines, s.at(0, -190, -40), 200)                 # home's play: song select
        pictures.append(self.shot(lines, shots, "song-select"))
        tap(lines, s.at(-236, 170), 20)                     # the left jacket turns the row to First Light
        pictures.append(self.shot(lines, shots, "song-select-first-light"))
        tap(lines, s.at(-150, -290), 120)                   # its preview
        tap(lines, s.at(150, -290), 150)                    # play: song-ready
        pictures.append(self.shot(lines, shots, "song-ready"))
        tap(lines, s.at(-250 + 5, 90), 10)                  # easy
        tap(lines, s.at(-150, -280), 150)                   # the ranking panel
        pictures.append(self.shot(lines, shots, "ranking"))
        tap(lines, s.at(-262, 422, 88), 30)                 # its close button
        tap(lines, s.at(0, -390, -60), 60)                  # start: the song downloads
        pictures.append(self.shot(lines, shots, "song-loading"))
        lines.append("wait 300")
        pictures.append(self.shot(lines, shots, "play"))
        lines.append("wait 1200")                           # nobody plays: the life runs out and the result comes
        pictures.append(self.shot(lines, shots, "result"))
        tap(lines, s.at(-150, -430, -60), 600)              # home, which loads the player anew after a play
        tap(lines, s.at(190, -305, -40), 200)               # home's notices
        pictures.append(self.shot(lines, shots, "notices"))
        tap(lines, s.at(0, 290 - 152, 0) if not s.tall else s.at(0, 290 - 152, 75), 200)   # the second notice
        pictures.append(self.shot(lines, shots, "notice-detail"))
        back_key(lines, 150)                                # back to the list by the key
        pictures.append(self.shot(lines, shots, "notices-again"))
        tap(lines, s.at(-262, 422, 88), 450)                # back home by the button
        tap(lines, s.at(0, -190, -40), 200)                 # song select again
        tap(lines, s.at(0, -400, -60), 120)                 # records
        pictures.append(self.shot(lines, shots, "records"))
        tap(lines, (320, 327 if s.tall else 286), 200)     # the first record row: its ranking
        pictures.append(self.shot(lines, shots, "records-ranking"))
        tap(lines, s.at(-262, 422, 88), 40)                 # the ranking's close button
        pictures.append(self.shot(lines, shots, "song-select-again"))
        back_key(lines, 200)                                # the back key leaves song select
        pictures.append(self.shot(lines, shots, "back-home"))
        return lines, pictures

    def test_a_player_plays_a_downloaded_song_and_visits_the_song_screens(self):
        for height in (960, 1136):
            with self.subTest(height=height):
                home = os.path.join(self.folder, "home-%d" % height)
                player = self.install(home)
                lines, pictures = self.walk(height)
                log = self.run_game(home, lines)
                self.assert_no_errors(log)
                for picture in pictures:
                    self.assertEqual((640, height), read_png_size(picture)[:2], picture)
                # Every part of the song came from the server as a bundle, and play began.
                # (The preview comes uncached, and so unlogged.)
                for kind in ("kind=jacket", "kind=background", "bundles/music/", "bundles/charts/"):
                    self.assertTrue(kind in log, kind)
                self.assertTrue("Music started" in log, "play began")
                # The result reached the server: a record of the song and experience for the play.
                profile = self.api("api/profile?player=%s&view=m" % player)
                self.assertGreater(profile["experience"], 0)
                # The notice opened was read and its present taken.
                self.assertTrue("api/notice?player=***&id=2" in log, "the second notice opened")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Drives the song screens of the built game under replay, against the local game server, by touches and keys alone.

    song_screens_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [SHOT_FOLDER]

A registered player's installation (registered through the server's API, its identifier saved as the game saves it)
goes from the title to home, selects a song, downloads it, plays it at the default timing offset and gets its
result; then opens the ranking, the records and the notices, and comes back from each by its button and by the back
key, at 640 x 960 and 640 x 1136. Nothing may be logged as an error, nor a widget on another layer than its panel.
The screenshots stay in SHOT_FOLDER when given.
"""
import math
import os
import sys
import tempfile
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
del sys.argv[1:5]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_pixels, read_png_size  # noqa: E402
import local_server  # noqa: E402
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


def share(rows, box, test):
    """The share of the pixels in box = (left, top, right, bottom), every second one each way, that pass test."""
    left, top, right, bottom = box
    pixels = [rows[y][x] for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for p in pixels if test(p)) / len(pixels)


def tap(lines, point, frames=1):
    lines += local_server.tap(point, frames).splitlines()


def back_key(lines, frames):
    lines += local_server.back_key(frames).splitlines()


class SongScreensTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="song-screens-")
        self.server = local_server.LocalServer(SERVER, GAME, CONTENT, self.folder).start()
        self.url = self.server.url

    def tearDown(self):
        self.server.stop()

    def install(self, home):
        """A registered player who has seen today's once-a-day screen and the headline: the title leads home."""
        return saved_files.install(home, self.url, "Ann")[0]

    def run_game(self, home, lines, timeout=900):
        code, log = local_server.run_game(GAME, home, os.path.join(home, "run.replay"), "\n".join(lines) + "\nquit\n",
                                          self.url, timeout)
        self.assertEqual(0, code, log[-3000:])
        return log

    def assert_no_errors(self, log):
        errors = local_server.error_lines(log, ERROR_MARKS, HARMLESS)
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

    def test_song_select_appears_whole_turns_by_its_dial_and_the_ranking_scrolls(self):
        """From the touch of home's play, frame by frame: no blank jacket, no song text without its jackets, no record
        panel over the screen. Then a clockwise turn of the dial steps the row, and a drag up the ranking's top ten
        leaves its lower entries in view."""
        s = Screen(960)
        shots = os.path.join(SHOTS or self.folder, "loading")
        os.makedirs(shots, exist_ok=True)
        home = os.path.join(self.folder, "home-loading")
        self.install(home)
        lines = ["display 640 960", "notification error no push service", "wait 600"]
        tap(lines, s.at(0, -340), 200)                      # the title's start: home
        lines += ["settle 600", "wait 30"]
        x, y = s.at(0, -190)                                # home's play
        lines += [f"touch began 1 {x} {y}", "wait 1", f"touch ended 1 {x} {y}"]
        frames = []
        for frame in range(120):
            lines.append("wait 1")
            frames.append(self.shot(lines, shots, "frame-%03d" % frame))
        lines += ["settle 600", "wait 30"]
        before = self.shot(lines, shots, "dial-before")
        cx, cy = s.at(-254, -180)                           # the dial: circled clockwise from its top
        lines += [f"touch began 1 {cx} {cy - 50}", "wait 1"]
        for step in range(1, 40):
            angle = math.pi / 2 - step * 0.12
            lines += [f"touch moved 1 {int(cx + 50 * math.cos(angle))} {int(cy - 50 * math.sin(angle))}", "wait 1"]
        lines += [f"touch ended 1 {cx} {cy + 50}", "wait 30"]
        after = self.shot(lines, shots, "dial-after")
        for _ in range(3):                                  # back to the first song, which the player owns
            tap(lines, s.at(236, 170), 20)
        tap(lines, s.at(150, -290), 1)                      # play: song-ready
        lines += ["settle 600", "wait 30"]
        tap(lines, s.at(-150, -280), 1)                     # the ranking panel
        lines += ["settle 600", "wait 60"]
        ranking = self.shot(lines, shots, "ranking-top")
        lines += ["touch began 1 320 400", "wait 1"]
        for y in range(390, 180, -20):                      # a slow drag up the top ten
            lines += [f"touch moved 1 320 {y}", "wait 1"]
        lines += ["touch ended 1 320 190", "wait 90"]
        dragged = self.shot(lines, shots, "ranking-dragged")
        log = self.run_game(home, lines)
        self.assert_no_errors(log)

        jacket, title, record = (170, 160, 470, 460), (140, 480, 500, 520), (160, 552, 480, 588)
        header_buttons = (30, 148, 610, 212)
        whole = None
        for index, path in enumerate(frames):
            rows = read_png_pixels(path)
            self.assertLess(share(rows, header_buttons, lambda p: p[0] > 200 and p[1] < 120 and p[2] > 170), 0.02,
                            "the record panel's buttons in " + path)
            red, green, blue = rows[628][320]
            if not (red > 100 and green < 80 and blue > 90):
                continue                                    # the sort button's edge: song select is drawn, dim or not
            shown = share(rows, jacket, lambda p: max(p) > 60) > 0.3
            self.assertLess(share(rows, jacket, lambda p: min(p) > 200), 0.3, "a blank jacket in " + path)
            texts = [share(rows, box, lambda p: max(p) > 100) > 0.005 for box in (title, record)]
            for name, drawn in zip(("title", "record or price"), texts):
                self.assertTrue(shown or not drawn, "the %s without its jackets in %s" % (name, path))
            if shown and whole is None:
                whole = index
                self.assertTrue(all(texts), "the jackets came without the song's texts in " + path)
        self.assertIsNotNone(whole, "the jackets came")
        self.assertNotEqual(read_png_pixels(before)[300][320:322], read_png_pixels(after)[300][320:322],
                            "the dial turned the row")
        top = (40, 275, 600, 575)
        shown_before, shown_after = read_png_pixels(ranking), read_png_pixels(dragged)
        moved = sum(1 for y in range(top[1], top[3], 4) for x in range(top[0], top[2], 4)
                    if shown_before[y][x] != shown_after[y][x])
        self.assertGreater(moved, 500, "the drag left the top ten where it was")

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
                profile = self.server.api("api/profile?player=%s&view=m" % player)
                self.assertGreater(profile["experience"], 0)
                # The notice opened was read and its present taken.
                self.assertTrue("api/notice?player=***&id=2" in log, "the second notice opened")


if __name__ == "__main__":
    unittest.main()

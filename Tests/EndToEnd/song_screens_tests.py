#!/usr/bin/env python3
"""Drives the song screens of the built game under replay, against the local game server, by touches and keys alone.

    song_screens_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [SHOT_FOLDER]

A registered player's installation (registered through the server's API, its identifier saved as the game saves it)
goes from the title to home, selects a song, downloads it, plays it at the default timing offset and gets its
result; then opens the ranking, the records and the notices, and comes back from each by its button and by the back
key, at 640 x 960 and 640 x 1136. Nothing may be logged as an error, nor a widget on another layer than its panel.
The screenshots stay in the folder SONG_SCREENS_SHOTS names, when set.
"""
import math
import os
import shutil
import struct
import sys
import tempfile
import unittest
import urllib.request

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.abspath(os.environ["SONG_SCREENS_SHOTS"]) if os.environ.get("SONG_SCREENS_SHOTS") else None
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalogue import Catalogue, read_entries  # noqa: E402
import chart_scores  # noqa: E402
from game_tests import read_png_pixels, read_png_rgb, read_png_size  # noqa: E402
import local_server  # noqa: E402
import saved_files  # noqa: E402
import screen_text  # noqa: E402

ERROR_MARKS = ("Error", "error:", "Exception", "exception",
               # the bundle loader's failures
               "The download ", "The bundle cannot be built", "The payload does not decipher")
# Lines that name an error without being one: request addresses and the server's answers echoed by the client, and
# the cache's notes on the addresses it fetches. A failed download names its address too, so only a line's start counts.
HARMLESS = ("http://", "STATUS:", "starting www download: ", "loading from cache: ")
# A widget put on another layer than its panel's: the content placed it where no camera of the panel looks.
LAYER_WARNING = "A widget's layer differs from its panel's"
# The row of song select as the catalogue lays it; a new player owns its free songs.
SONGS = Catalogue(os.path.join(CONTENT, "Server"))
# The first song with a price to the right of the one song select opens on, and the first of the player's after it.
TO_SOLD = SONGS.steps(SONGS.opening, lambda song: song in SONGS.sold)
SOLD = SONGS.after(SONGS.opening, TO_SOLD)
SOLD_TO_OWNED = SONGS.steps(SOLD, lambda song: song in SONGS.free)
# The song select row's right jacket, which steps the row on by one, at 640 x 960.
RIGHT_JACKET = (556, 310)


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


def ogg_seconds(data):
    """How long the one Ogg Vorbis stream in `data` lasts: the last granule position of its pages over the rate of its
    identification header."""
    page = data.index(b"OggS")
    rate = struct.unpack_from("<I", data, page + 27 + data[page + 26] + 12)[0]
    granule = 0
    while data[page:page + 4] == b"OggS":
        granule = max(granule, struct.unpack_from("<q", data, page + 6)[0])
        segments = data[page + 26]
        page += 27 + segments + sum(data[page + 27:page + 27 + segments])
    return granule / rate


def tap(lines, point, frames=1):
    lines += local_server.tap(point, frames).splitlines()


# Frames at most that a settle runs: the server answers in real time while the frames run as fast as they can.
SETTLE = "settle 3000"


def title_to_song_select(screen):
    """The replay's lines from the title, through home, to song select (where First Light is chosen), each step
    settled."""
    lines = ["display 640 960", "wait 600", SETTLE]
    tap(lines, screen.at(0, -340, -58), 200)                 # the title's start: home
    lines.append(SETTLE)
    tap(lines, screen.at(0, -190, -40), 200)                 # home's play: song select
    lines.append(SETTLE)
    return lines


def back_key(lines, frames):
    lines += local_server.back_key(frames).splitlines()


class SongScreensTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="song-screens-")
        self.server = local_server.LocalServer(SERVER, GAME, CONTENT, self.folder).start()
        self.url = self.server.url

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def install(self, home):
        """A registered player who has seen today's once-a-day screen and the headline: the title leads home."""
        return saved_files.install(home, self.url, "Ann")[0]

    def run_game(self, home, lines, timeout=900, verify_kept_pictures=False):
        """With `verify_kept_pictures` every camera draws every frame, and each picture that would have been put back
        is compared with a whole fresh draw."""
        settings = {"VELTO_VERIFY_KEPT_PICTURES": "1"} if verify_kept_pictures else {}
        code, log = local_server.run_game(GAME, home, os.path.join(home, "run.replay"), "\n".join(lines) + "\nquit\n",
                                          self.url, timeout, **settings)
        local_server.check_exit(code, log)
        if verify_kept_pictures:
            self.assertIn("Kept pictures are drawn again and compared with their copies", log)
            self.assertEqual([], [line for line in log.splitlines() if "differs from what it draws" in line][:3])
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
        # The title's start answers once the version is known and the title music is heard: the replay settles until
        # the server's answers are in. The device has no push service, as on the desktop, so the title does not wait
        # for a device token.
        lines = [f"display 640 {height}", "notification error no push service", "wait 40", SETTLE]
        tap(lines, s.at(0, -340, -58), 200)                 # the title's start: home
        pictures.append(self.shot(lines, shots, "home"))
        tap(lines, s.at(0, -190, -40), 200)                 # home's play: song select
        pictures.append(self.shot(lines, shots, "song-select"))
        # Song select opens on First Light, the first song the player can start.
        pictures.append(self.shot(lines, shots, "song-select-first-light"))
        tap(lines, s.at(-150, -290), 120)                   # its preview
        tap(lines, s.at(150, -290), 150)                    # play: song-ready
        pictures.append(self.shot(lines, shots, "song-ready"))
        tap(lines, s.at(-250 + 5, 90), 10)                  # easy
        tap(lines, s.at(-150, -280), 150)                   # the ranking panel
        pictures.append(self.shot(lines, shots, "ranking"))
        tap(lines, s.at(-262, 422, 88), 30)                 # its close button
        tap(lines, s.at(0, -390, -60), 1)                   # start: the song downloads
        pictures.append(self.shot(lines, shots, "song-loading"))
        lines += [f"listen {local_server.LISTEN}", "wait 300"]  # its music's first sound, then its first note
        pictures.append(self.shot(lines, shots, "play"))
        lines += local_server.song_lost(SETTLE, 300)        # nobody plays: the life runs out and the result comes
        pictures.append(self.shot(lines, shots, "result"))
        tap(lines, s.at(-150, -430, -60), 300)              # home, which loads the player anew after a play
        lines.append(SETTLE)
        tap(lines, s.at(190, -305, -40), 200)               # home's notices
        pictures.append(self.shot(lines, shots, "notices"))
        tap(lines, s.at(0, 290 - 152, 0) if not s.tall else s.at(0, 290 - 152, 75), 200)   # the second notice
        pictures.append(self.shot(lines, shots, "notice-detail"))
        back_key(lines, 150)                                # back to the list by the key
        pictures.append(self.shot(lines, shots, "notices-again"))
        tap(lines, s.at(-262, 422, 88), 200)                # back home by the button
        lines.append(SETTLE)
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
        panel over the screen, and the busy sign's shade over the screen until the last jacket has come, when the
        jackets and the song's texts appear together. Then a clockwise turn of the dial steps the row, and a drag up the ranking's top ten
        leaves its lower entries in view."""
        s = Screen(960)
        shots = os.path.join(SHOTS or self.folder, "loading")
        os.makedirs(shots, exist_ok=True)
        home = os.path.join(self.folder, "home-loading")
        self.install(home)
        lines = ["display 640 960", "notification error no push service", "wait 40", SETTLE]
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
        # The turn left the row two songs on from where it opened; the right jacket steps it on to one of the player's.
        for _ in range(SONGS.steps(SONGS.after(SONGS.opening, 2), lambda song: song in SONGS.free, 0)):
            tap(lines, RIGHT_JACKET, 20)
            lines += ["settle 600", "wait 30"]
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
            shaded = red < 200                              # under the busy sign's shade
            shown = share(rows, jacket, lambda p: max(p) > 60) > 0.3
            self.assertLess(share(rows, jacket, lambda p: min(p) > 200), 0.3, "a blank jacket in " + path)
            texts = [share(rows, box, lambda p: max(p) > 100) > 0.005 for box in (title, record)]
            if shaded:
                # The sign's waiting text stands where the title will; no jacket and no record or price is drawn yet.
                self.assertFalse(shown, "jackets under the busy sign in " + path)
                self.assertFalse(texts[1], "the record or price under the busy sign in " + path)
                self.assertIsNone(whole, "the busy sign back over the jackets in " + path)
                continue
            self.assertTrue(shown, "the busy sign gone before the jackets in " + path)
            if whole is None:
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

    def plays_a_downloaded_song_and_visits_the_song_screens(self, height, verify_kept_pictures=False):
        home = os.path.join(self.folder, "home-%d" % height)
        player = self.install(home)
        lines, pictures = self.walk(height)
        log = self.run_game(home, lines, verify_kept_pictures=verify_kept_pictures)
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

    # One test a screen height, so that the two run side by side.
    def test_a_player_plays_a_downloaded_song_and_visits_the_song_screens_at_640_by_960(self):
        self.plays_a_downloaded_song_and_visits_the_song_screens(960)

    # The tall one also compares every kept picture with a fresh draw, over the play and the result's count-up.
    def test_a_player_plays_a_downloaded_song_and_visits_the_song_screens_at_640_by_1136(self):
        self.plays_a_downloaded_song_and_visits_the_song_screens(1136, verify_kept_pictures=True)

    def test_song_select_keeps_the_chosen_song_and_the_lists_mark_their_tabs_and_lead_back(self):
        """Song select opens on a song the player can start and keeps the one begun, after back from song-ready,
        through home's MENU and SONGS and after QUIT in the pause menu. The ranking, the records and the album mark the
        tab shown; a ranking opened from the records goes back to them by the back key and by its button. A score boost chosen again while the one of a quit play still waits
        is not taken again."""
        home = os.path.join(self.folder, "home-kept")
        player = self.install(home)
        boosts = lambda: next(i["count"] for i in self.server.api("api/profile?player=%s&view=m" % player)["items"]
                              if i["id"] == 3)
        boosts_before = boosts()
        shots = os.path.join(SHOTS or self.folder, "kept")
        os.makedirs(shots, exist_ok=True)
        lines = ["display 640 960", "notification error no push service", "wait 40", SETTLE]

        def step(point, frames=60):
            tap(lines, point, frames)
            lines.append("settle 1500")

        def key(frames=60):
            back_key(lines, frames)
            lines.append("settle 1500")

        names = ["opens", "midnight", "copper", "after-back", "through-menu", "after-quit", "ready-ranking",
                 "ready-ranking-hard", "records", "records-by-title", "records-by-number",
                 "records-ranking", "records-after-key", "records-after-button", "album", "album-by-song"]
        path = {name: os.path.join(shots, name + ".png") for name in names}

        def shot(name):
            lines.append(f"screenshot {path[name]}")

        play, records, first_row = (470, 770), (320, 880), (320, 286)
        step((320, 820), 200)                               # the title's start: home
        step((320, 670), 200)                               # home's play: song select
        shot("opens")
        for _ in range(TO_SOLD):                            # on to the first song with a price, not the player's
            step(RIGHT_JACKET, 20)
        shot("midnight")
        for _ in range(SOLD_TO_OWNED):                      # on to the first of the player's after it
            step(RIGHT_JACKET, 20)
        shot("copper")
        step(play, 150)                                     # its song-ready screen, left by the key
        key(200)
        shot("after-back")
        key(300)                                            # home; MENU, the album, back home by the key
        step((570, 58), 20)
        step((455, 400), 300)
        shot("album")
        step((520, 162), 200)                               # its song tab
        shot("album-by-song")
        key(300)
        step((570, 58), 20)                                 # MENU, SONGS
        step((455, 290), 200)
        shot("through-menu")
        step(play, 150)
        step((170, 760), 150)                               # the ranking over song-ready: the easy one
        shot("ready-ranking")
        step((520, 210), 60)                                # its hard tab
        shot("ready-ranking-hard")
        step((58, 58), 40)                                  # closed by its button

        def boosted_play_quit():
            step((270, 595), 10)                            # the score boost
            tap(lines, (320, 870), 60)                      # start: the song downloads, then plays after the
            lines.extend(["settle 900", "wait 330"])        # loading time
            key(30)                                         # paused by the key, quit from the pause menu
            step((320, 540), 200)

        boosted_play_quit()
        shot("after-quit")
        step(play, 150)                                     # again, with the boost chosen again
        boosted_play_quit()
        step(records, 120)
        shot("records")
        step((320, 180), 120)                               # sorted by title
        shot("records-by-title")
        step((520, 180), 120)                               # by number again
        shot("records-by-number")
        step(first_row, 200)                                # a song's ranking over the records
        shot("records-ranking")
        key(60)                                             # the key: back to the records
        shot("records-after-key")
        step(first_row, 200)
        step((58, 58), 60)                                  # its button: back to the records
        shot("records-after-button")
        log = self.run_game(home, lines, timeout=1200)
        self.assert_no_errors(log)
        self.assertEqual(2, log.count("api/items/use?"), "both plays used their items")
        self.assertEqual(boosts_before - 1, boosts(), "the boost that waited was taken once")

        rows = {name: read_png_pixels(path[name]) for name in names}

        def changed(first, second, box):
            left, top, right, bottom = box
            a, b = rows[first], rows[second]
            pixels = [(x, y) for y in range(top, bottom, 3) for x in range(left, right, 3)]
            return sum(1 for x, y in pixels if max(abs(p - q) for p, q in zip(a[y][x], b[y][x])) > 40) / len(pixels)

        def lit(name, box):
            """The share of the box drawn in a bright colour, as a marked tab's rim is and a dim one's is not."""
            return share(rows[name], box, lambda p: max(p) > 150 and max(p) - min(p) > 80)

        jacket_and_title = (170, 160, 470, 520)
        play_button = (400, 740, 540, 800)
        self.assertGreater(changed("opens", "midnight", play_button), 0.2, "song select opened on a song to buy")
        self.assertLess(changed("opens", "copper", play_button), 0.05, "the play button of a song of the player")
        for name in ("after-back", "through-menu", "after-quit"):
            self.assertLess(changed("copper", name, jacket_and_title), 0.05, "the chosen song, " + name)

        tabs = {"easy": (28, 178, 212, 242), "normal": (228, 178, 412, 242), "hard": (428, 178, 612, 242)}
        for name, marked in (("ready-ranking", "easy"), ("ready-ranking-hard", "hard"), ("records-ranking", "easy")):
            for tab, box in tabs.items():
                if tab == marked:
                    self.assertGreater(lit(name, box), 0.05, f"the {tab} tab marked in {name}")
                else:
                    self.assertLess(lit(name, box), 0.01, f"the {tab} tab not marked in {name}")
        sort_tabs = {"best": (28, 146, 212, 214), "title": (228, 146, 412, 214), "number": (428, 146, 612, 214)}
        album_tabs = {"group": (23, 128, 217, 196), "rarity": (223, 128, 417, 196), "song": (423, 128, 617, 196)}
        for name, tabs_of, marked in (("records", sort_tabs, "number"), ("records-by-title", sort_tabs, "title"),
                                      ("album", album_tabs, "group"), ("album-by-song", album_tabs, "song")):
            for tab, box in tabs_of.items():
                if tab == marked:
                    self.assertGreater(lit(name, box), 0.05, f"the {tab} tab marked in {name}")
                else:
                    self.assertLess(lit(name, box), 0.01, f"the {tab} tab not marked in {name}")

        for name in ("records-after-key", "records-after-button"):
            self.assertLess(changed("records-by-number", name, (0, 120, 640, 960)), 0.05,
                            "back at the records, " + name)

    def test_a_song_that_is_not_the_players_says_why_its_play_is_grey(self):
        # A song with a price (Midnight Orchard), and nothing can be paid for: song select marks it as not the
        # player's, with its price, and its grey PLAY says why it does nothing. OK closes the word; song select stays.
        home = os.path.join(self.folder, "home")
        self.install(home)
        shots = os.path.join(SHOTS or self.folder, "not-owned")
        os.makedirs(shots, exist_ok=True)
        path = {name: os.path.join(shots, name + ".png") for name in ("midnight", "play-refused", "closed")}
        lines = ["display 640 960", "notification error no push service", "wait 40", SETTLE]
        steps = [((320, 820), 200, None), ((320, 670), 200, None)]                      # the title's start, home's play
        steps += [(RIGHT_JACKET, 20, None)] * (TO_SOLD - 1) + [(RIGHT_JACKET, 20, "midnight")]  # on to the song
        steps += [((470, 770), 60, "play-refused"),                                     # its grey PLAY
                  ((320, 600), 60, "closed")]                                           # the word's OK
        for point, frames, name in steps:
            tap(lines, point, frames)
            lines.append("settle 1500")
            if name:
                lines.append(f"screenshot {path[name]}")
        log = self.run_game(home, lines)
        self.assert_no_errors(log)
        self.assertNotIn("api/tips", log, "no song-ready screen")
        rows = {name: read_png_rgb(shot)[2] for name, shot in path.items()}
        # Read among the letters of the captions it may have, as the small caption reads poorly against them all.
        self.assertEqual("NOTYOURS", screen_text.read_text(rows["midnight"], CAPTION_BOX, "EHINOPRSTUY", 60))
        self.assertEqual(str(SONGS.price(SOLD)), screen_text.read_text(rows["midnight"], PRICE_BOX, "0123456789", 160))

        def changed(first, second):
            left, top, right, bottom = DIALOG_BOX
            a, b = rows[first], rows[second]
            points = [(x, y) for y in range(top, bottom, 3) for x in range(left, right, 3)]
            return sum(1 for x, y in points
                       if max(abs(a[y][3 * x + i] - b[y][3 * x + i]) for i in range(3)) > 40) / len(points)
        self.assertGreater(changed("midnight", "play-refused"), 0.2, "the grey PLAY says why")
        self.assertLess(changed("midnight", "closed"), 0.02, "and OK closes the word on song select")

    def test_each_preview_is_a_short_excerpt_of_its_song_as_built_and_as_served_to_anyone(self):
        # The preview bundle is served without a player, so it holds only a stretch of the song: a fifth to a third of
        # the time its hard chart spans, about 13 to 20 s.
        bundles = os.path.join(os.path.dirname(GAME), "Data", "Bundles")
        for song in read_entries(os.path.join(CONTENT, "Server"), "songs.json"):
            with self.subTest(song=song["id"]):
                with open(os.path.join(bundles, "items", "%d.bundle" % song["id"]), "rb") as file:
                    built = file.read()
                notes = chart_scores.read_notes(chart_scores.chart_text(
                    os.path.join(bundles, "charts", "%d-2.bundle" % song["id"])))
                song_seconds = notes[-1]["time"] + notes[-1]["duration"]
                self.assertGreater(ogg_seconds(built), 10)
                self.assertLess(ogg_seconds(built), song_seconds / 3)
                address = self.url + "bundles/items/%s.bundle?id=%d" % ("0" * 40, song["id"])
                with urllib.request.urlopen(address, timeout=local_server.REQUEST_TIMEOUT) as reply:
                    self.assertEqual(reply.read(), built, "the server's preview is the built one")

    def test_data_files_that_song_select_never_reads_are_found_damaged_when_a_song_starts(self):
        # The launcher's level, the play screen's and the resources, all but their first 64 bytes random: the title,
        # home and song select load none of them, and go on as usual; the song's start loads the first of them,
        # which the checksum list finds damaged, and the game ends with its line and code 1.
        damaged = ["level0", "level1", "resources.assets"]
        game = local_server.linked_copy(GAME, os.path.join(self.folder, "game"), damaged)
        for name in damaged:
            path = os.path.join(self.folder, "game", "Data", name)
            with open(path, "r+b") as file:
                file.seek(64)
                file.write(os.urandom(os.path.getsize(path) - 64))
        home = os.path.join(self.folder, "home")
        self.install(home)
        lines = title_to_song_select(Screen(960))
        tap(lines, (470, 770), 150)                          # play: song-ready
        lines.append(SETTLE)
        tap(lines, (75, 390), 10)                            # easy
        tap(lines, (320, 870), 300)                          # start
        code, log = local_server.run_game(game, home, os.path.join(home, "run.replay"),
                                          "\n".join(lines) + "\nquit\n", self.url, 900)
        local_server.check_exit(code, log, 1)
        resources = os.path.join(self.folder, "game", "Data", "resources.assets")
        said = f"The game cannot go on: its data file {resources} is damaged; install the game again"
        self.assertTrue(log.rstrip().endswith(said), log[-3000:])
        self.assertEqual(1, log.count("The game cannot go on"))
        self.assertLess(log.index("kind=jacket"), log.index(said), "song select showed its jackets first")
        self.assertLess(log.index("api/tips"), log.index(said), "and song-ready its tips")


# Song select at 640 x 960: the caption and the price of a song that is not the player's, and the dialog's box.
CAPTION_BOX = (170, 555, 305, 585)
PRICE_BOX = (388, 555, 452, 585)
DIALOG_BOX = (60, 300, 580, 560)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

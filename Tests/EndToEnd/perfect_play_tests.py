#!/usr/bin/env python3
"""Every shipped chart of the songs named played perfectly in the built game under replay, against the local game
server (on a copy of its catalogue where every song is free, so that the player owns them all): each note judged
at its time as its kind asks, the bonus gauge tapped once it is full, every judgement PERFECT on the result screen,
and the result that the game submits kept by the server, with its experience and its reward. The server's bound for
each chart is the catalogue's highest score, which must be the one that the charts and the rules of play give.

    perfect_play_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER SONG_ID[,SONG_ID...]

A registered player starts on the song-ready screen with the song and the difficulty saved as selected. Each run
listens for the music after the start button, however long the downloads and the server take, and times its
touches from there; a first run with nobody touching finds where in the frames after the listen the music begins,
which is the same in every run, so the touches of the later runs land on the frames at which their notes are due.
PERFECT_PLAY_SHOTS=DIR keeps the screenshots and logs there.
"""
import json
import os
import re
import shutil
import sys
import tempfile
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SONGS = [int(song) for song in sys.argv[4].split(",")]
del sys.argv[1:5]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalogue import SONG_ITEMS, read_entries  # noqa: E402
import chart_scores  # noqa: E402
from game_tests import read_png_rgb  # noqa: E402
import local_server  # noqa: E402
from play_harness import Touches, listened, music_start, play_perfectly, song_frame  # noqa: E402
import saved_files  # noqa: E402
from screen_text import read_text  # noqa: E402

BUNDLES = os.path.join(os.path.dirname(GAME), "Data", "Bundles")
DIFFICULTIES = ("easy", "normal", "hard")
# Display points at 320 x 480, from the top left: a small display keeps the songs' frames cheap.
DISPLAY = (320, 480)
READY_START = (160, 435)
CHARGE_GAUGE = (245, 450)
LANES = (60, 160, 260)
FINGER_Y = 400
DIALOG_OK = (160, 300)
# Frames at most that the listen for the music may take: downloads, the minimum loading time and the stamina reply.
LISTEN = 20000
# Frames at most that a step after the song waits for the server's replies and the loads to end.
SETTLE = "settle 3000"
RESULT_REWARD = (85, 412)
# The result screen's PERFECT, GOOD, MISS and MAX COMBO figures (left, top, right, bottom).
RESULT_FIGURES = {"perfect": (230, 162, 300, 178), "good": (230, 180, 300, 196), "miss": (230, 198, 300, 214),
                  "combo": (230, 216, 300, 232)}
# Beyond the play screen's flick and rub thresholds (3 % and 2 % of the width).
FLICK, STROKE = 20, 10


class PerfectPlayTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="perfect-play-")
        self.shots = os.environ.get("PERFECT_PLAY_SHOTS", self.folder)
        os.makedirs(self.shots, exist_ok=True)
        # A copy of the catalogue where the songs of the shop are free too, so that the player owns every song.
        catalogue = os.path.join(self.folder, "catalogue")
        shutil.copytree(os.path.join(CONTENT, "Server"), catalogue)
        with open(os.path.join(catalogue, "shop.json")) as file:
            shop = json.load(file)
        for item in shop["entries"]:
            if item["category"] == 4:
                item["price"] = 0
        with open(os.path.join(catalogue, "shop.json"), "w") as file:
            json.dump(shop, file)
        self.server = local_server.LocalServer(SERVER, GAME, CONTENT, self.folder, catalogue).start()

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def install(self, home, song, difficulty):
        """A registered player whose saved choice is the song and the difficulty, as song select and song-ready
        leave them."""
        player, values = saved_files.install(home, self.server.url, "Pat")
        with open(os.path.join(home, "Preferences", "preferences.txt"), "a") as file:
            for key, value in (("selectedMusicId", str(song)), ("playDifficulty", str(difficulty))):
                file.write("s %s %s\n" % (key, saved_files.encipher(value)))
        return player

    def run_game(self, home, text, name):
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, "run.replay"), text, self.server.url,
                                          timeout=900, log_file=os.path.join(self.shots, name + ".log"))
        local_server.check_exit(code, log)
        self.assertNotIn("Exception", log)
        return log

    def to_play(self, mix=None):
        """Song-ready and its start button; then the capture of the mix when one is asked for, and the listen for the
        music, which starts the frame count of the touches: however long the downloads, the level and the server's
        stamina reply take, the touches follow the music."""
        x, y = READY_START
        return (f"display {DISPLAY[0]} {DISPLAY[1]}\nwait 5\nlevel SongReady\nsettle 3000\ntouch began 1 {x} {y}\n"
                f"wait 1\ntouch ended 1 {x} {y}\n" + (f"sound {mix}\n" if mix else "") + f"listen {LISTEN}\n")

    def music_start(self, song):
        """Where the song's music begins, in frames after the listen for it ends, from a run with nobody touching."""
        home = os.path.join(self.folder, "calibration-%d" % song)
        self.install(home, song, 0)
        mix = os.path.join(self.folder, "calibration.wav")
        frames = 500
        log = self.run_game(home, self.to_play(mix) + f"wait {frames}\nquit\n", "calibration-%d" % song)
        return music_start(mix, log, frames)

    def test_the_catalogue_bounds_each_chart_by_its_highest_score(self):
        with open(os.path.join(CONTENT, "Server", "songs.json")) as file:
            catalogue = {entry["id"]: entry["highestScores"] for entry in json.load(file)["entries"]}
        # The charts of the catalogue's songs; a bundle left in the folder by a song taken out of it is never asked for.
        figures = chart_scores.bundle_scores(BUNDLES)
        self.assertEqual({song: dict(zip(DIFFICULTIES, figures[song])) for song in catalogue if song in figures},
                         catalogue, "songs.json's highestScores, as chart_scores.py %s prints them" % BUNDLES)

    def test_every_song_of_the_catalogue_has_its_bundles(self):
        """What the game downloads of each song: its sound, its charts, its preview, its jacket and its play
        background, and the picture of its shop item; a file missing here is a download error in the game."""
        missing = []
        for song in read_entries(os.path.join(CONTENT, "Server"), "songs.json"):
            names = ["music/%d" % song["id"], "items/%d" % song["id"], "songs/jacket/%d" % song["id"],
                     "songs/background/%d" % song["id"]] + ["charts/%d-%d" % (song["id"], difficulty)
                                                            for difficulty in range(len(DIFFICULTIES))]
            missing += [name for name in names if not os.path.isfile(os.path.join(BUNDLES, name + ".bundle"))]
        for item in read_entries(os.path.join(CONTENT, "Server"), "shop.json"):
            if item["category"] == SONG_ITEMS and not os.path.isfile(os.path.join(BUNDLES, "shop", "picture",
                                                                                  "%d.bundle" % item["id"])):
                missing.append("shop/picture/%d" % item["id"])
        self.assertEqual([], missing, "bundles of the catalogue's songs that the build did not make in " + BUNDLES)

    def test_every_chart_played_perfectly_is_kept(self):
        with open(os.path.join(CONTENT, "Server", "songs.json")) as file:
            catalogue = {entry["id"]: entry["highestScores"] for entry in json.load(file)["entries"]}
        with open(os.path.join(CONTENT, "Server", "game.json")) as file:
            experience = json.load(file)["play"]["experience"]
        for song in SONGS:
            start = self.music_start(song)
            for difficulty, name in enumerate(DIFFICULTIES):
                with self.subTest(song=song, difficulty=name):
                    self.play(song, difficulty, start, catalogue[song][name], experience[name])

    def play(self, song, difficulty, start, highest, experience):
        """One chart played perfectly, its touches timed from the music. Whatever the server's replies wait for, the
        steps after the song settle first."""
        name = "%d-%s" % (song, DIFFICULTIES[difficulty])
        notes = chart_scores.read_notes(chart_scores.chart_text(os.path.join(BUNDLES, "charts",
                                                                             "%d-%d.bundle" % (song, difficulty))))
        home = os.path.join(self.folder, name)
        player = self.install(home, song, difficulty)
        touches = Touches(start, LANES, FINGER_Y)
        end = play_perfectly(touches, notes, FLICK, STROKE)
        gauge = self.gauge_frame(touches, notes)
        if gauge is not None:
            touches.press(gauge, 11, CHARGE_GAUGE)
            touches.screenshot(gauge + 30, os.path.join(self.shots, name + "-mode.png"))
        # After the song: the new-best message, its OK repeated until it lands, then the reward.
        done = max(end, song_frame(touches, notes[-1]["time"] + notes[-1]["duration"])) + 240
        for after in (300, 420, 540):
            touches.at(done + after, SETTLE)
            touches.press(done + after, 12, DIALOG_OK)
        figures = os.path.join(self.shots, name + "-figures.png")
        touches.at(done + 590, SETTLE)
        touches.screenshot(done + 590, figures)
        # The back key before the reward is drawn stays on the result (it would give the reward up); once
        # more in case the first closed a message.
        for after in (600, 640):
            touches.at(done + after, SETTLE)
            touches.at(done + after, "key down escape")
            touches.at(done + after + 1, "key up escape")
        touches.press(done + 680, 12, RESULT_REWARD)
        touches.at(done + 690, SETTLE)
        touches.screenshot(done + 890, os.path.join(self.shots, name + "-result.png"))
        log = self.run_game(home, touches.replay(self.to_play(), done + 900), name)

        listened(log)
        self.check_judgements(notes, log, figures)
        if gauge is not None:
            self.assertIn("mode requested at charge 10,", log, "the bonus gauge tapped when full")
        # The log shows the player's key masked.
        scored = re.search(r"api/score\?player=[^&]*&song=%d&rank=([A-Z])&difficulty=%s&speed=1&score=(\d+)&"
                           % (song, DIFFICULTIES[difficulty]), log)
        self.assertIsNotNone(scored, "the result sent the score")
        rank, score = scored.group(1), int(scored.group(2))
        self.assertEqual("S", rank, "the rank of a play with every note judged in the inner window")
        self.assertLessEqual(score, highest, "within the chart's highest score")
        profile = self.server.api("api/profile?player=%s&view=m" % player)
        record = next(entry for entry in profile["songs"] if entry["songId"] == song)
        self.assertGreaterEqual(record["value%d" % (difficulty + 1)], score, "the result kept as the best")
        self.assertEqual(experience, profile["experience"], "the experience gained")
        self.assertRegex(log, r"api/reward\?player=[^&]*&song=%d" % song, "the reward drawn")
        self.assertEqual(6, len(profile["cards"]), "the five first cards and the reward")

    def check_judgements(self, notes, log, figures):
        """The result screen's figures of a chart played perfectly: every judgement PERFECT, none GOOD or MISS, and
        the combo never broken. A note counts once when it is hit at once (a tap, a flick, a tap that ends a chain)
        and twice when it is held (its start and its end); the combo grows at each chain's first note and at each
        held note's end."""
        judgements = sum(1 if note["type"] == 1 and note["next"] is None else 2 for note in notes)
        combo = sum(1 for note in notes if note["prev"] is None) + sum(
            1 for note in notes if note["type"] != 1 or note["next"] is not None)
        self.assertIn("combo units %d\n" % judgements, log, "the chart's judgements, as the play screen counts them")
        rows = read_png_rgb(figures)[2]
        shown = {name: read_text(rows, box) for name, box in RESULT_FIGURES.items()}
        self.assertEqual({"perfect": str(judgements), "good": "0", "miss": "0", "combo": str(combo)}, shown,
                         "the result's figures of a perfect play, in " + figures)

    @staticmethod
    def gauge_frame(touches, notes):
        """A frame soon after the fiftieth hit (each note is one, at its end) fills the charge, with no note of the
        gauge's lane due around it; None when the chart has fewer hits."""
        hits = sorted(note["time"] + note["duration"] for note in notes)
        if len(hits) < 50:
            return None
        moment = hits[49] + 0.3
        while any(note["lane"] == 2 and note["time"] - 0.4 < moment < note["time"] + note["duration"] + 0.4
                  for note in notes):
            moment += 0.1
        return song_frame(touches, moment)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

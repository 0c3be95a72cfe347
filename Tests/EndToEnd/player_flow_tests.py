#!/usr/bin/env python3
"""A player's life in the shipped game under replay, against the local game server, by touches and typing alone, at
640 x 960: a song downloaded and cleared by touches on the beats heard in the game's own mix, its result, the
experience gained and the card reward; the same player after a restart; the account taken over into a second, empty
user folder; a request the server holds unanswered, recovered by the dialog's retry; a play whose server stops during
the song, sent again once it is back, or given up; home's plays left and what its grey buttons say; and the old
device after a take-over.

    player_flow_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The first player is registered through the server's API and its identifier saved as the game saves it, so that the
title leads home. PLAYER_FLOW_SHOTS=DIR keeps the screenshots there.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import pixel, read_png_rgb  # noqa: E402
import local_server  # noqa: E402
from play_harness import Touches, chart_notes, music_start, play_chart  # noqa: E402
from screen_text import read_text  # noqa: E402
import saved_files  # noqa: E402

CHART = os.path.join(CONTENT, "Resources", "Songs", "tutorial_easy.chart")
# How long one watched start of the game may take, from its start to its end, on a loaded machine.
WATCHED_TIMEOUT = 900
# Display points at 640 x 960, from the top left.
TITLE_START = (320, 820)
HOME_PLAY = (320, 670)
HOME_RECOVER = (130, 785)
HOME_ACCOUNT = (465, 885)
HOME_MENU = (570, 58)
MENU_SONGS = (455, 290)
MENU_CARDS = (185, 400)
MENU_HOME = (185, 290)
# The lamps of the plays left, on home's PLAY button.
HOME_LAMPS = [(470 + 25 * lamp, 680) for lamp in range(5)]
# The middle of the leader card's picture on home, inside its rim and clear of its name strip.
HOME_LEADER_PICTURE = (90, 400, 190, 490)
SELECT_PLAY = (470, 770)
READY_EASY = (75, 390)
READY_START = (320, 870)
LANES = (120, 320, 520)
FINGER_Y = 800
DIALOG_OK = (320, 600)
# Frames at most that the listen for the music may take: the downloads, the minimum loading time, the stamina reply.
LISTEN = 20000
DIALOG_RETRY = (190, 600)
DIALOG_CANCEL = (450, 600)
RESULT_REWARD = (170, 824)
RESULT_HOME = (170, 909)
RESULT_MENU = (470, 909)
REVEAL_CLOSE = (320, 880)
HEADER_BACK = (58, 58)
# The header's back button: its face's rim, lit cyan while it can be pressed.
HEADER_BACK_FACE = (16, 16, 100, 100)
ACCOUNT_ID = (320, 610)
ACCOUNT_PASSWORD = (320, 700)
ACCOUNT_TAKE_OVER = (320, 795)
# The result's score, and home's player box (name, level and experience bar).
SCORE_BOX = (440, 272, 600, 308)
RANK_BONUS_BOX = (440, 518, 600, 548)
PLAYER_BOX = (40, 150, 600, 310)
# The result's song title, and the band of the busy overlay's text across the middle of a screen.
SONG_TITLE = (40, 120, 600, 180)
TIP_BAND = (20, 420, 620, 540)
# The dialog's box over a screen.
DIALOG_BOX = (60, 300, 580, 560)
EXP_BAR = (200, 705, 590, 718)
# The enhancement screen's count of cards and the box's size.
ENHANCE_CARDS = (110, 140, 210, 176)
REVEALED_CARD = (180, 250, 460, 650)
ERROR_MARKS = ("Error", "error:", "Exception", "exception", "NullReference",
               # the bundle loader's failures
               "The download ", "The bundle cannot be built", "The payload does not decipher")
# Lines that name an error without being one: request addresses and the server's answers echoed by the client, and
# the cache's notes on the addresses it fetches. A failed download names its address too, so only a line's start counts.
HARMLESS = ("http://", "STATUS:", "starting www download: ", "loading from cache: ")


def tap(point, frames):
    return local_server.tap(point, frames).splitlines()


def box_differing(first, second, box):
    """The share of pixels inside the box that differ clearly between two screenshots."""
    rows_a, rows_b = read_png_rgb(first)[2], read_png_rgb(second)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    changed = sum(1 for x, y in points
                  if max(abs(a - b) for a, b in zip(pixel(rows_a, x, y), pixel(rows_b, x, y))) > 24)
    return changed / len(points)


def shown_dialogs(log):
    return [line.split("The dialog shows: ", 1)[1] for line in log.splitlines() if "The dialog shows: " in line]


def bright_share(path, box):
    return share(path, box, lambda colour: min(colour) > 200)


def share(path, box, test):
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for x, y in points if test(pixel(rows, x, y))) / len(points)


class PlayerFlowTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "player-flow-")
        self.shots = os.environ.get("PLAYER_FLOW_SHOTS", self.folder)
        os.makedirs(self.shots, exist_ok=True)

    def start_server(self, *extra):
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder, extra)
        self.url = self.server.url

    def install(self, home):
        """A registered player who has seen today's once-a-day screen and the headline: the title leads home."""
        return saved_files.install(home, self.url, "Ann")[0]

    def shot(self, name):
        return os.path.join(self.shots, name + ".png")

    def run_game(self, home, text, allowed=()):
        """One start of the game in the user folder `home`; nothing but the `allowed` lines may name an error."""
        os.makedirs(home, exist_ok=True)
        self.runs = getattr(self, "runs", 0) + 1
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, "run.replay"), text, self.url,
                                          timeout=900, log_file=os.path.join(self.shots, "run%d.log" % self.runs))
        local_server.check_exit(code, log)
        errors = local_server.error_lines(log, ERROR_MARKS, HARMLESS, allowed)
        self.assertEqual([], errors, "\n".join(errors[:20]))
        return log

    def run_watched(self, home, text, steps, allowed=()):
        """One start of the game as `run_game` does, while `steps`, pairs of (a test of the log so far, an action),
        are carried out in order as soon as each test holds. Answers the log and how many steps were carried out."""
        os.makedirs(home, exist_ok=True)
        self.runs = getattr(self, "runs", 0) + 1
        replay = os.path.join(self.folder, "run.replay")
        with open(replay, "w") as file:
            file.write(text)
        log_path = os.path.join(self.shots, "run%d.log" % self.runs)
        environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="", MORIK_SERVER_URL=self.url)
        done = 0
        with open(log_path, "w") as log_file:
            game = subprocess.Popen([GAME], env=environment, stdout=log_file, stderr=subprocess.STDOUT, cwd="/")
            deadline = time.monotonic() + WATCHED_TIMEOUT
            try:
                while game.poll() is None:
                    if time.monotonic() > deadline:
                        with open(log_path, errors="replace") as reading:
                            log = reading.read()
                        waited = "step %d of %d" % (done + 1, len(steps)) if done < len(steps) else "the game's end"
                        raise local_server.stuck(waited, WATCHED_TIMEOUT, game, log)
                    if done < len(steps):
                        with open(log_path, errors="replace") as reading:
                            log = reading.read()
                        if steps[done][0](log):
                            steps[done][1]()
                            done += 1
                            continue
                    time.sleep(0.01)
            finally:
                if game.poll() is None:
                    game.kill()
                code = game.wait()
        with open(log_path, errors="replace") as reading:
            log = reading.read()
        local_server.check_exit(code, log)
        errors = local_server.error_lines(log, ERROR_MARKS, HARMLESS, allowed)
        self.assertEqual([], errors, "\n".join(errors[:20]))
        return log, done

    def to_song_start(self, mix=None):
        """From the title through home, song select (the first song, where it opens) and song-ready (easy) to the start's
        tap; then the capture of the mix when one is asked for, and the listen for the music, which starts the frame
        count of the touches: however long the downloads and the server's stamina reply take, they follow the music."""
        lines = ["display 640 960", "wait 600"]
        lines += tap(TITLE_START, 200) + [f"screenshot {self.shot('home-before')}"]
        lines += tap(HOME_PLAY, 200) + tap(SELECT_PLAY, 150) + tap(READY_EASY, 10)
        x, y = READY_START
        lines += [f"touch began 1 {x} {y}", "wait 1", f"touch ended 1 {x} {y}"]
        return "\n".join(lines + ([f"sound {mix}"] if mix else []) + [f"listen {LISTEN}"]) + "\n"

    def first_beat(self, home):
        """Where the song's first beat is heard, in frames after the listen for the music ends, from a run with
        nobody touching."""
        mix = os.path.join(self.folder, "mix.wav")
        return music_start(mix, self.run_game(home, self.to_song_start(mix) + "wait 400\nquit\n"), 400)

    def test_a_cleared_song_its_reward_a_restart_and_a_take_over(self):
        self.start_server()
        home = os.path.join(self.folder, "home")
        player = self.install(home)

        touches = Touches(self.first_beat(home), LANES, FINGER_Y)

        # Every note on its beat. The result comes after the song's end; its new-best message, the gauge, the
        # reward's reveal and its close button follow. Taps on the message's OK and the reveal's CLOSE repeat where
        # nothing else lies, so that they land however long the requests before them take.
        notes = play_chart(touches, CHART)
        end = touches.frame(notes[-1][0] + 8)
        for after in (300, 420, 540):
            touches.press(end + after, 9, DIALOG_OK)
        touches.screenshot(end + 660, self.shot("result"))
        touches.press(end + 680, 9, RESULT_REWARD)
        touches.screenshot(end + 900, self.shot("reveal"))
        for after in (920, 1000):
            touches.press(end + after, 9, REVEAL_CLOSE)
        touches.screenshot(end + 1100, self.shot("result-after-reveal"))
        # The result's menu leads to the cards, which hold the card just drawn; their back arrow goes home.
        touches.press(end + 1120, 9, RESULT_MENU)
        touches.press(end + 1220, 9, MENU_CARDS)
        touches.screenshot(end + 1700, self.shot("cards-after-reward"))
        touches.press(end + 1720, 9, HEADER_BACK)
        touches.screenshot(end + 2300, self.shot("home-after"))
        log = self.run_game(home, touches.replay(self.to_song_start(), end + 2310))

        # The game's debug log masks the player's key in every address it logs.
        self.assertFalse(any(player in line for line in log.splitlines() if "/api/" in line), "a key in the log")
        scored = re.search(r"api/score\?player=\*\*\*&song=1&rank=([A-Z])&difficulty=easy&speed=1&score=(\d+)", log)
        self.assertIsNotNone(scored, "the result sent the score")
        self.assertIn(scored.group(1), "SABC", "a cleared play's rank")
        profile = self.server.api("api/profile?player=%s&view=m" % player)
        record = next(song for song in profile["songs"] if song["songId"] == 1)
        self.assertGreaterEqual(record["value0"], int(scored.group(2)), "the best total")
        self.assertEqual(scored.group(2), read_text(read_png_rgb(self.shot("result"))[2], SCORE_BOX),
                         "the score on the result screen is the one sent")
        self.assertEqual(20, profile["experience"], "an easy song cleared")
        self.assertGreater(share(self.shot("result"), EXP_BAR, lambda p: p[1] > 180 and p[0] < 150), 0.1,
                           "the experience bar filled")
        self.assertTrue("api/reward?player=***&song=1" in log, "the reward drawn")
        self.assertEqual(6, len(profile["cards"]), "the five first cards and the reward")
        # "6 / 30": the grey slash is not read.
        self.assertEqual("%d%d" % (len(profile["cards"]), profile["cardCapacity"]),
                         read_text(read_png_rgb(self.shot("cards-after-reward"))[2], ENHANCE_CARDS,
                                   threshold=160), "the cards opened from the result hold the reward")
        self.assertGreater(box_differing(self.shot("result"), self.shot("reveal"), REVEALED_CARD), 0.5,
                           "the card's picture over the result")
        self.assertLess(box_differing(self.shot("result"), self.shot("result-after-reveal"), REVEALED_CARD), 0.05,
                        "the reveal closed")
        # The header's back arrow leaves only as HOME does: grey with HOME and MENU while the reward waits, lit once
        # it is drawn.
        lit = lambda p: p[2] > 200 and p[1] > 180 and p[0] < 140  # noqa: E731
        self.assertLess(share(self.shot("result"), HEADER_BACK_FACE, lit), 0.01, "the back arrow grey before the reward")
        self.assertGreater(share(self.shot("result-after-reveal"), HEADER_BACK_FACE, lit), 0.05,
                           "the back arrow lit after the reward")
        self.assertGreater(box_differing(self.shot("home-before"), self.shot("home-after"), PLAYER_BOX), 0.005,
                           "home shows the experience gained")

        # A restart on the same user folder: the title leads home to the same player, with what the play gained.
        # Then song-ready, left by the back key for song select as it opens, and song select, left by its back button.
        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 300) + [f"screenshot {self.shot('home-restarted')}"]
        lines += tap(HOME_PLAY, 260) + [f"screenshot {self.shot('select')}"]
        lines += tap(SELECT_PLAY, 150) + [f"screenshot {self.shot('ready')}"]
        lines += local_server.back_key(200).splitlines() + [f"screenshot {self.shot('select-again')}"]
        lines += tap(HEADER_BACK, 300) + [f"screenshot {self.shot('home-again')}", "quit"]
        log = self.run_game(home, "\n".join(lines) + "\n")
        self.assertTrue("api/profile?player=***&" in log, "a player's profile")
        self.assertFalse("api/register" in log or "api/stamina?player=&" in log, "no first song, no registration")
        self.assertLess(box_differing(self.shot("home-after"), self.shot("home-restarted"), PLAYER_BOX), 0.01)
        whole = (0, 0, 640, 960)
        self.assertGreater(box_differing(self.shot("select"), self.shot("ready"), whole), 0.1, "song-ready")
        self.assertLess(box_differing(self.shot("select"), self.shot("select-again"), whole), 0.01, "back to songs")
        self.assertLess(box_differing(self.shot("home-restarted"), self.shot("home-again"), whole), 0.01, "back home")

        # The account taken over into an empty user folder: its first song, then the account screen's take-over by
        # the account id and the password typed in. Home shows the same player, and the old identifier is refused.
        second = os.path.join(self.folder, "second")
        lines = local_server.replay_start(wait=40)
        lines += local_server.first_song_quit(TITLE_START).splitlines()
        lines += [f"screenshot {self.shot('account')}"]
        lines += tap(ACCOUNT_ID, 2) + [f"text {profile['accountId']}", "wait 5"]
        lines += tap(ACCOUNT_PASSWORD, 2) + [f"text {profile['password']}", "wait 5"]
        lines += tap(ACCOUNT_TAKE_OVER, 150) + [f"screenshot {self.shot('taken-over')}"]
        lines += tap(DIALOG_OK, 300) + [f"screenshot {self.shot('home-second')}", "quit"]
        log = self.run_game(second, "\n".join(lines) + "\n")
        self.assertTrue("api/takeover?account=%s&password=***" % profile["accountId"] in log, "the take-over")
        self.assertFalse(profile["password"] in log, "the password is never logged")
        taken = saved_files.saved_value(second, "playerId")
        self.assertRegex(taken, "^[0-9a-f]{32}$")
        self.assertNotEqual(player, taken)
        self.assertTrue("api/profile?player=***&" in log, "the new player's profile")
        self.assertFalse(any(taken in line for line in log.splitlines() if "/api/" in line), "a key in the log")
        again = self.server.api("api/profile?player=%s&view=m" % taken)
        self.assertEqual(("Ann", profile["accountId"], 20, 6),
                         (again["name"], again["accountId"], again["experience"], len(again["cards"])))
        self.assertEqual(401, self.server.api("api/profile?player=%s&view=m" % player)["resultCode"])
        self.assertLess(box_differing(self.shot("home-restarted"), self.shot("home-second"), PLAYER_BOX), 0.01,
                        "the same player at home")
        # A player who has played is no new player: home shows no welcome of one.
        self.assertNotIn("Every new player", log)
        self.assertLess(box_differing(self.shot("home-restarted"), self.shot("home-second"), DIALOG_BOX), 0.05,
                        "no dialog over home")

    def test_a_play_outlives_a_server_lost_during_the_song(self):
        # The server stops once the song has begun and is away when it ends. The result offers to send the play
        # again; the first tries find nobody, the one after the server is back lands: score, experience and reward.
        self.start_server()
        started = "%sapi/stamina?player=***&use=1" % self.url
        failed = "The result's Score request failed: NetworkError"
        lost = ("NetworkError", "Couldn't connect to server", "Failed to connect", "Connection refused")

        def begun(log):
            return started in log and '"staminaMax"' in log[log.index(started):]

        def restarted():
            if self.server.process.poll() is not None:
                self.server.start()

        home = os.path.join(self.folder, "home")
        player = self.install(home)
        first_beat = self.first_beat(home)
        touches = Touches(first_beat, LANES, FINGER_Y)
        play_chart(touches, CHART)
        end = touches.frame(chart_notes(CHART)[-1][0] + 8)
        # The dialog's retry and the new-best message's OK by turns, where a press that meets no dialog
        # touches nothing.
        for turn in range(20):
            touches.press(end + 300 + 100 * turn, 9, DIALOG_RETRY)
            touches.press(end + 350 + 100 * turn, 9, DIALOG_OK)
        after = end + 2300
        touches.screenshot(after + 200, self.shot("result-sent"))
        # Until the reward is drawn, neither MENU nor the back key leaves.
        touches.press(after + 210, 9, RESULT_MENU)
        touches.at(after + 215, "key down escape")
        touches.at(after + 216, "key up escape")
        touches.screenshot(after + 300, self.shot("result-menu-refused"))
        touches.press(after + 320, 9, RESULT_REWARD)
        for close in (540, 620):
            touches.press(after + close, 9, REVEAL_CLOSE)
        touches.screenshot(after + 640, self.shot("result-drawn"))
        touches.press(after + 660, 9, RESULT_HOME)
        touches.screenshot(after + 1200, self.shot("home-after-retry"))
        log, done = self.run_watched(home, touches.replay(self.to_song_start(), after + 1210),
                                     [(begun, self.server.stop), (lambda log: failed in log, self.server.start)],
                                     allowed=lost)
        restarted()
        self.assertEqual(2, done, "the server went during the song and came back after the play was refused")
        sent = [line for line in log.splitlines() if line.startswith("%sapi/score?player=***&song=1&" % self.url)]
        tries = log.count(failed)
        self.assertGreaterEqual(tries, 1)
        self.assertEqual(tries + 1, len(sent), "each failed try, then the one that landed")
        self.assertEqual(1, len(set(sent)), "the same play each time")
        self.assertFalse("No play was started for this score" in log, "never sent past the one that landed")
        profile = self.server.api("api/profile?player=%s&view=m" % player)
        scored = int(re.search(r"&score=(\d+)", sent[0]).group(1))
        record = next(song for song in profile["songs"] if song["songId"] == 1)
        self.assertGreaterEqual(record["value0"], scored, "the best total")
        self.assertEqual(20, profile["experience"], "an easy song cleared")
        self.assertEqual(1000, profile["rate"], "one play, cleared")
        self.assertEqual(str(scored), read_text(read_png_rgb(self.shot("result-sent"))[2], SCORE_BOX))
        self.assertTrue("api/reward?player=***&song=1" in log, "the reward drawn")
        self.assertEqual(6, len(profile["cards"]), "the five first cards and the reward")
        self.assertLess(box_differing(self.shot("result-sent"), self.shot("result-menu-refused"), (0, 0, 640, 960)),
                        0.01, "no menu and no way out before the reward")
        self.assertGreater(box_differing(self.shot("result-drawn"), self.shot("home-after-retry"), (0, 0, 640, 960)),
                           0.2, "home")

        # A second player, and the server away for good: the player gives up sending, and the result shows the
        # play as judged here and lets them leave, by HOME, before any reply.
        second = os.path.join(self.folder, "second")
        self.install(second)
        touches = Touches(first_beat, LANES, FINGER_Y)
        play_chart(touches, CHART)
        touches.press(end + 300, 9, DIALOG_CANCEL)
        touches.screenshot(end + 500, self.shot("result-alone"))
        touches.press(end + 520, 9, RESULT_MENU)
        touches.screenshot(end + 600, self.shot("result-menu"))
        touches.at(end + 620, "key down escape")
        touches.at(end + 621, "key up escape")
        touches.press(end + 800, 9, RESULT_HOME)
        touches.screenshot(end + 1300, self.shot("home-after-giving-up"))
        log, done = self.run_watched(second, touches.replay(self.to_song_start(), end + 1310),
                                     [(begun, self.server.stop)], allowed=lost)
        self.assertEqual(1, done)
        self.assertEqual(1, log.count(failed), "asked once, then given up")
        sent = [line for line in log.splitlines() if line.startswith("%sapi/score?player=***&song=1&" % self.url)]
        scored = re.search(r"&score=(\d+)", sent[0]).group(1)
        shown = read_png_rgb(self.shot("result-alone"))[2]
        self.assertEqual(scored, read_text(shown, SCORE_BOX), "the play's score, as judged here")
        self.assertEqual("0", read_text(shown, RANK_BONUS_BOX), "and no bonus without the server")
        self.assertGreater(box_differing(self.shot("result-alone"), self.shot("result-menu"), (0, 0, 640, 960)),
                           0.2, "MENU opens")
        profiles = log.count("%sapi/profile?player=***" % self.url)
        self.assertGreater(log.rindex("%sapi/profile?player=***" % self.url), log.index(failed),
                           "home asks for the profile: the result was left")
        self.assertGreaterEqual(profiles, 2)

    def test_a_reward_left_on_the_result_is_offered_at_home_until_drawn_and_drawn_once(self):
        # The game closed on the result after the server took the cleared play, before its reward was drawn: the server
        # owes it. Home offers it; CANCEL keeps it for the next visit home, which offers it again, and OK draws it and
        # reveals the card. A later start offers nothing, and the draw asked for again hands the same card.
        self.start_server()
        home = os.path.join(self.folder, "home")
        player = self.install(home)
        self.server.api("api/stamina?player=%s&use=1" % player)
        self.server.api("api/score?player=%s&song=1&rank=A&difficulty=easy&speed=1&score=1000&boost=0" % player)
        before = self.server.api("api/profile?player=%s&view=m" % player)
        self.assertEqual([1], before["rewardSongs"])

        settle = ["settle 3000", "wait 60"]
        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 2) + settle + [f"screenshot {self.shot('offered')}"]
        lines += tap(DIALOG_CANCEL, 2) + settle + [f"screenshot {self.shot('kept')}"]
        lines += tap(HOME_MENU, 60) + tap(MENU_HOME, 2) + settle + [f"screenshot {self.shot('offered-again')}"]
        lines += tap(DIALOG_RETRY, 2) + settle + ["wait 240", f"screenshot {self.shot('revealed')}"]
        # The back key closes the reveal, as its CLOSE does, and asks nothing.
        lines += local_server.back_key(80).splitlines()
        lines += [f"screenshot {self.shot('home-after-reward')}", "quit"]
        log = self.run_game(home, "\n".join(lines) + "\n")
        offers = [line for line in log.splitlines() if "The card reward of your clear of First Light" in line]
        self.assertEqual(2, len(offers), "offered on both visits home")
        self.assertEqual(1, log.count("api/reward?player=***&song=1"), "drawn once, by OK")
        after = self.server.api("api/profile?player=%s&view=m" % player)
        self.assertEqual([], after["rewardSongs"])
        self.assertEqual(len(before["cards"]) + 1, len(after["cards"]), "the reward in the box")
        self.assertGreater(box_differing(self.shot("kept"), self.shot("offered"), DIALOG_BOX), 0.1, "the question")
        self.assertGreater(box_differing(self.shot("kept"), self.shot("offered-again"), DIALOG_BOX), 0.1,
                           "the question again")
        self.assertGreater(box_differing(self.shot("kept"), self.shot("revealed"), REVEALED_CARD), 0.5,
                           "the card's picture over home")
        self.assertLess(box_differing(self.shot("kept"), self.shot("home-after-reward"), DIALOG_BOX), 0.05,
                        "the reveal closed")
        self.assertNotIn("Quit Morik?", log, "the back key closed the reveal only")
        drawn = max(after["cards"], key=lambda card: card["uid"])
        self.assertEqual({"cardId": drawn["cardId"], "uid": drawn["uid"]},
                         {key: value for key, value in self.server.api(
                             "api/reward?player=%s&song=1" % player).items() if key in ("cardId", "uid")},
                         "asked again, the server hands the same card")

        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 2) + settle + ["quit"]
        log = self.run_game(home, "\n".join(lines) + "\n")
        self.assertNotIn("The card reward of your clear", log, "nothing owed, nothing offered")
        self.assertNotIn("api/reward", log)
        self.assertEqual(len(after["cards"]), len(self.server.api("api/profile?player=%s&view=m" % player)["cards"]))

    def test_a_result_stays_shown_behind_its_failed_requests_and_shows_a_tip_while_its_reward_waits(self):
        # A cleared song whose score finds the server out of reach twice: each time the dialog says what happened and
        # what its answers do on this screen, over the result as the play left it; the third try lands. Then the
        # reward's reply is held back, and the result shows a loading tip over its wait.
        self.start_server()
        home = os.path.join(self.folder, "home")
        self.install(home)
        touches = Touches(self.first_beat(home), LANES, FINGER_Y)
        play_chart(touches, CHART)
        end = touches.frame(chart_notes(CHART)[-1][0] + 8)
        touches.screenshot(end + 290, self.shot("score-failed"))
        touches.press(end + 300, 9, DIALOG_RETRY)
        touches.screenshot(end + 440, self.shot("score-failed-again"))
        touches.press(end + 450, 9, DIALOG_RETRY)
        for after in (600, 720, 840):
            touches.press(end + after, 9, DIALOG_OK)
        touches.screenshot(end + 960, self.shot("result-before-reward"))
        touches.press(end + 980, 9, RESULT_REWARD)
        touches.screenshot(end + 1080, self.shot("reward-waits"))
        gate = local_server.Gate(self.server, refusals={"api/score": 2}, delays={"api/reward": 11.5})
        self.addCleanup(gate.stop)
        self.url = gate.url
        log = self.run_game(home, touches.replay(self.to_song_start(), end + 1090),
                            allowed=("NetworkError", "Empty reply from server"))
        self.assertEqual([("refused", "api/score")] * 2, gate.events, "two tries refused")
        self.assertEqual(2, log.count("The result's Score request failed: NetworkError"))
        self.assertTrue("api/reward?player=***&song=1" in log, "the reward asked for")
        asked = [text.replace("\u00a0", " ") for text in shown_dialogs(log) if "reached the server" in text]
        self.assertEqual(2, len(asked), shown_dialogs(log))
        for text in asked:
            self.assertIn("cannot be reached", text)
            self.assertIn("OK sends it again", text)
            self.assertIn("never sent", text)
            self.assertNotIn("open this screen again", text)
        # Behind each dialog's shade, the song's title, the same behind both.
        behind = (0, 0, 640, 260)
        for shot in ("score-failed", "score-failed-again"):
            self.assertGreater(share(self.shot(shot), SONG_TITLE, lambda colour: max(colour) > 30), 0.01,
                               shot + ": the song's title under the shade")
            self.assertLess(box_differing(self.shot(shot), self.shot("score-failed"), behind), 0.01, shot)
        # The reward's wait: the tip's band and text over the dimmed result.
        self.assertGreater(bright_share(self.shot("reward-waits"), TIP_BAND), 0.01, "a tip over the wait")
        self.assertLess(bright_share(self.shot("result-before-reward"), TIP_BAND), bright_share(
            self.shot("reward-waits"), TIP_BAND), "no tip before the wait")

    def test_home_shows_the_plays_left_and_says_why_a_button_is_grey(self):
        # Two plays left: two lamps lit, and RECOVER, grey, says why it does nothing. Then none left: no lamp, and
        # PLAY, grey, says why; RECOVER drinks and the lamps light up again.
        self.start_server()
        home = os.path.join(self.folder, "home")
        player = self.install(home)
        for _ in range(3):
            self.server.api("api/stamina?player=%s&use=1" % player)

        def lit(path):
            rows = read_png_rgb(path)[2]
            return sum(1 for x, y in HOME_LAMPS
                       if any(min(pixel(rows, x + dx, y)) > 200 for dx in range(-8, 9)))

        def dialog_up(before, after):
            return box_differing(self.shot(before), self.shot(after), (60, 300, 580, 560)) > 0.1

        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 700) + [f"screenshot {self.shot('two-left')}"]
        lines += tap(HOME_RECOVER, 60) + [f"screenshot {self.shot('recover-refused')}"]
        lines += tap(DIALOG_OK, 60) + [f"screenshot {self.shot('two-left-again')}", "quit"]
        self.run_game(home, "\n".join(lines) + "\n")
        self.assertEqual(2, lit(self.shot("two-left")), "two lamps for two plays")
        # The leader card's picture, Ember Drummer on a red ground, at full strength: not under the frame's face.
        rows = read_png_rgb(self.shot("two-left"))[2]
        left, top, right, bottom = HOME_LEADER_PICTURE
        red = [(x, y) for y in range(top, bottom) for x in range(left, right) if pixel(rows, x, y)[0] > 150]
        self.assertGreater(len(red), 0.3 * (right - left) * (bottom - top), "the leader's picture is drawn dimmed")
        self.assertTrue(dialog_up("two-left", "recover-refused"), "RECOVER says why")
        self.assertFalse(dialog_up("two-left", "two-left-again"), "and OK closes it")

        for _ in range(2):
            self.server.api("api/stamina?player=%s&use=1" % player)
        # None left: PLAY says why; so does Get Ready's START, reached through the menu.
        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 700) + [f"screenshot {self.shot('none-left')}"]
        lines += tap(HOME_PLAY, 60) + [f"screenshot {self.shot('play-refused')}"]
        lines += tap(DIALOG_OK, 60) + tap(HOME_MENU, 60) + tap(MENU_SONGS, 300)
        lines += tap(SELECT_PLAY, 300) + [f"screenshot {self.shot('ready-none-left')}"]
        lines += tap(READY_START, 60) + [f"screenshot {self.shot('start-refused')}", "quit"]
        log = self.run_game(home, "\n".join(lines) + "\n")
        self.assertEqual(0, lit(self.shot("none-left")))
        self.assertTrue(dialog_up("none-left", "play-refused"), "PLAY says why")
        self.assertTrue(dialog_up("ready-none-left", "start-refused"), "START says why")
        self.assertFalse("api/stamina?player=***&use=1" in log, "no play begun")

        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 700)
        lines += tap(HOME_RECOVER, 300) + [f"screenshot {self.shot('recovered')}", "quit"]
        log = self.run_game(home, "\n".join(lines) + "\n")
        self.assertTrue("api/items/use?player=***" in log, "RECOVER with no plays left drinks")
        self.assertEqual(5, lit(self.shot("recovered")), "a drink fills the plays")

    def test_the_old_device_after_a_take_over_says_what_happened(self):
        # The player goes to another device; this one starts on the identifier the server now refuses. One dialog
        # says so and points to ACCOUNT, with no code in it; ACCOUNT is open behind it.
        self.start_server()
        home = os.path.join(self.folder, "home")
        player = self.install(home)
        profile = self.server.api("api/profile?player=%s&view=m" % player)
        self.server.api("api/takeover?account=%s&password=%s" % (profile["accountId"], profile["password"]))
        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 700) + [f"screenshot {self.shot('refused')}"]
        lines += tap(DIALOG_OK, 60) + [f"screenshot {self.shot('refused-home')}"]
        lines += tap(HOME_ACCOUNT, 300) + [f"screenshot {self.shot('refused-account')}", "quit"]
        log = self.run_game(home, "\n".join(lines) + "\n",
                            allowed=("401 Unauthorized", "the player's table did not arrive"))
        self.assertEqual(1, log.count("The server refused this device's player"), "told once")
        self.assertGreater(box_differing(self.shot("refused"), self.shot("refused-home"), (60, 300, 580, 560)), 0.1)
        self.assertGreater(box_differing(self.shot("refused-home"), self.shot("refused-account"), (0, 0, 640, 960)),
                           0.2, "ACCOUNT opens")

    def test_a_request_the_server_holds_is_sent_again_by_the_dialogs_retry(self):
        # The server never answers the first notice list: home's load chain waits for it until the reply's time
        # limit, the dialog offers to retry, and the retry finds the server answering.
        self.start_server("--stall-first", "/api/notices")
        home = os.path.join(self.folder, "home")
        self.install(home)
        lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 700) + [f"screenshot {self.shot('stalled')}"]
        lines += tap(DIALOG_RETRY, 300) + [f"screenshot {self.shot('retried')}", "quit"]
        log = self.run_game(home, "\n".join(lines) + "\n", allowed=("The server did not answer in time",))
        self.assertTrue("The server did not answer in time: %sapi/notices?player=***" % self.url in log,
                        "the time limit")
        self.assertEqual(2, log.splitlines().count("%sapi/notices?player=***" % self.url),
                         "sent, then sent again")
        self.assertTrue("The dialog's first answer" in log, "the retry")

        def amber(path):
            """How much of the top edge of home's play button shows."""
            rows = read_png_rgb(path)[2]
            return sum(1 for x in range(100, 540) if pixel(rows, x, 624)[0] > 180 and pixel(rows, x, 624)[2] < 110)
        self.assertLess(amber(self.shot("stalled")), 100, "the dialog's shade over home")
        self.assertGreater(amber(self.shot("retried")), 300, "home, whole again")
        self.assertGreater(box_differing(self.shot("stalled"), self.shot("retried"), (0, 0, 640, 960)), 0.2)

    def test_damaged_bundles_are_refused_and_the_log_never_holds_the_players_key(self):
        # The song's music, then its charts, are served with their serialized file's header damaged: the game refuses
        # them and says so, naming each address without the key that the address carries.
        cases = [(("music/1.bundle",), "bundles/music/"),
                 (("charts/1-0.bundle", "charts/1-1.bundle", "charts/1-2.bundle"), "bundles/charts/")]
        for damaged, address in cases:
            with self.subTest(address=address):
                folder = tempfile.mkdtemp(dir=self.folder)
                bundles = os.path.join(folder, "bundles")
                shutil.copytree(os.path.join(os.path.dirname(GAME), "Data", "Bundles"), bundles)
                for name in damaged:
                    damage_bundle_header(os.path.join(bundles, name))
                server = local_server.LocalServer(SERVER, GAME, CONTENT, folder)
                server.command[server.command.index("--bundles") + 1] = bundles
                self.url = server.start().url
                try:
                    home = os.path.join(folder, "home")
                    player = self.install(home)
                    lines = ["display 640 960", "wait 600"] + tap(TITLE_START, 200) + tap(HOME_PLAY, 200)
                    lines += tap(SELECT_PLAY, 150) + tap(READY_EASY, 10) + tap(READY_START, 1500) + ["quit"]
                    code, log = local_server.run_game(GAME, home, os.path.join(folder, "run.replay"),
                                                      "\n".join(lines) + "\n", self.url, timeout=900)
                finally:
                    server.stop()
                local_server.check_exit(code, log)
                self.assertEqual([], [line for line in log.splitlines() if player in line], "the player's key")
                refused = [line for line in log.splitlines() if "can't be loaded" in line and address in line]
                self.assertTrue(refused and all("?player=***&id=1&" in line for line in refused), log[-3000:])


def damage_bundle_header(path):
    """Garbles the format version and data offset of the first serialized file in a plain stream bundle, which then
    does not open. The bundle holds its signature, stream version and two texts, then its complete and header sizes;
    the file table follows, each name ending in a zero byte and followed by the file's offset and size, all
    big-endian."""
    with open(path, "r+b") as file:
        data = bytearray(file.read())
        at = data.index(b"\0") + 1 + 4
        at = data.index(b"\0", data.index(b"\0", at) + 1) + 1
        header = struct.unpack(">I", data[at + 4:at + 8])[0]
        name_end = data.index(b"\0", data.index(b"CAB-", at))
        start = header + struct.unpack(">I", data[name_end + 1:name_end + 5])[0]
        data[start + 8:start + 16] = bytes(byte ^ 0x5A for byte in data[start + 8:start + 16])
        file.seek(0)
        file.write(data)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

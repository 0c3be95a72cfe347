#!/usr/bin/env python3
"""Plays the tutorial song in the built game under replay, with the local game server, by touches placed on the beats
heard in the game's own mix, and checks the results worked out by hand from the rules of judging.

    play_run_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

Each run listens for the music after the launcher's play button, however long the level's load takes, and times its
touches from there; a first run with nobody touching finds where in the frames after the listen the song's first beat
is heard, which is the same in every run, so the later runs place each touch on the frame at which its beat is heard.
At the game's default timing offset that is when the note crosses the judge line and is due. The numbers are read
from the screenshots: the result screen's score and grade counts, the combo label.
"""
import os
import re
import sys
import tempfile
import unittest
from fractions import Fraction

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_rgb  # noqa: E402
import local_server  # noqa: E402
from play_harness import Touches, music_start, play_chart, read_float_wav, run_game  # noqa: E402
from screen_text import read_text  # noqa: E402

DISPLAY = (480, 720)
PAUSE_BUTTON = (30, 90)
RESUME_BUTTON = (240, 315)
QUIT_BUTTON = (240, 405)
OFFSET_THUMB = (250, 545)
BONUS_GAUGE = (367, 675)
EASY_BUTTON = (90, 382)
PLAY_BUTTON = (240, 644)
# The result screen's numbers at this display size: score, then the grade 0, 1 and 2 counts.
RESULT_BOXES = {"score": (300, 310, 440, 350), "grade0": (300, 375, 440, 405), "grade1": (300, 420, 440, 450),
                "grade2": (300, 465, 440, 495)}
COMBO_BOX = (100, 295, 380, 350)
JUDGE_BOX = (100, 468, 380, 504)
SCORE_BOX = (320, 25, 470, 65)
COUNTDOWN_BOX = (190, 270, 290, 360)
OFFSET_VALUE_BOX = (140, 450, 340, 482)
# Frames at most that the listen for the music may take: the level's load.
LISTEN = 20000


def start_replay(folder, easy=False):
    """The launcher's buttons, the capture of the mix, then the listen for the music, which starts the frame count of
    the touches. The game opens on its title screen; the launcher is reached by its name."""
    replay = f"display {DISPLAY[0]} {DISPLAY[1]}\nwait 5\nlevel Launcher\nwait 20\n"
    if easy:
        replay += f"touch began 1 {EASY_BUTTON[0]} {EASY_BUTTON[1]}\nwait 1\n"
        replay += f"touch ended 1 {EASY_BUTTON[0]} {EASY_BUTTON[1]}\nwait 1\n"
    replay += f"touch began 1 {PLAY_BUTTON[0]} {PLAY_BUTTON[1]}\nwait 1\ntouch ended 1 {PLAY_BUTTON[0]} "
    return replay + f"{PLAY_BUTTON[1]}\nsound {os.path.join(folder, 'mix.wav')}\nlisten {LISTEN}\n"


class PlayRunTests(unittest.TestCase):
    first_beats = {}

    def run_game(self, folder, touches, last_frame, easy=False):
        returncode, log, home = run_game(GAME, SERVER, CONTENT, touches.replay(start_replay(folder, easy), last_frame),
                                         folder)
        local_server.check_exit(returncode, log)
        self.assertNotIn("Exception", log)
        return log, home

    def first_beat(self, easy=False):
        """Where the song's first beat is heard, in frames after the listen for the music ends, from a run with nobody
        touching."""
        if easy not in self.first_beats:
            with tempfile.TemporaryDirectory() as folder:
                frames = 120
                log, _ = self.run_game(folder, Touches(0), frames, easy)
                self.first_beats[easy] = music_start(os.path.join(folder, "mix.wav"), log, frames)
        return self.first_beats[easy]

    def read_result(self, path):
        rows = read_png_rgb(path)[2]
        return {name: int(read_text(rows, box) or -1) for name, box in RESULT_BOXES.items()}

    def read_combo(self, path):
        text = read_text(read_png_rgb(path)[2], COMBO_BOX, "COMB0123456789")
        digits = re.search(r"[0-9]+$", text)
        return int(digits.group()) if digits else None

    def read_judge(self, path):
        """The judge label's pale yellow text, kept apart from the lanes' edges, the notes and the effects by its
        colour: bright red and green with less blue, where a hit's white or cyan glow that crosses a letter has as
        much blue as red."""
        rows = read_png_rgb(path)[2]

        def yellow(row, x):
            red, green, blue = row[x:x + 3]
            return red > 170 and green > 160 and 80 < blue < red - 40

        kept = [bytes(255 if yellow(row, x - x % 3) else 0 for x in range(len(row))) for row in rows]
        return read_text(kept, JUDGE_BOX, "PERFCTHAIN+0123456789")

    def test_every_note_kind_on_time_then_none_until_the_life_runs_out(self):
        # The hard chart's first 26 notes, each in the inner window: taps, left and right flicks, two chains (a hold
        # slid onto a tap), a hold beside taps and a rub beside a tap. Then nobody touches.
        #
        # Points: a tap or a hold's or rub's start 100, a flick 200, x 2 in the inner window, x the combo's tier (1 up
        # to a combo of 20, then 2). A held hold gains 10 a frame, a rub 50; lifted n frames after its start it has n
        # frames; slid onto the chain's next lane n frames after its start, n - 1. A hold's or rub's end pays its
        # frames' points x 10 x tier; a chain head's end pays nothing and its tail pays the head's points x 10 x tier.
        #   beats 4-13, eight taps: 8 x 200 = 1600, combo 8; beats 14-15, two flicks: 2 x 400 = 800, combo 10
        #   beat 16, chain a: start 200 (11), slid after 56 frames: 550 points, end (12), tail 5500: 5700
        #   beat 18 tap 200 (13), beat 19 flick 400 (14)
        #   beat 20 hold 200 (15), beat 20 tap 200 (16), beat 21 tap 200 (17), the hold lifted after 53 frames:
        #     530 x 10 = 5300 (18), beat 22 tap 200 (19), beat 23 flick 400 (20)
        #   beat 24, chain b, at tier 2: start 400 (21), 550 points, end (22), tail 550 x 10 x 2 = 11000
        #   beats 26, 27 taps 2 x 400 (24); beat 28 rub start 400 (25) and tap 400 (26); beat 30 tap 400 (27)
        #   the rub lifted after 109 frames: 109 x 50 x 10 x 2 = 109000 (28)
        # Sum 137600; the combo 27 after the tap of beat 30 (the rub's end shows its points, not the combo); every judgement in the inner window: 10 taps and flicks, 2 x 3 for the
        # chains, 2 for the hold, 7 taps and flicks, 2 taps, 2 for the rub, 3 taps: 30. With the life at 100 (+5 a
        # hit, at most 100), ten misses (-10 each) end the song: beats 32 (chain a again: one miss for the chain), 34,
        # 35, 36, 36, 38, 39, 40 (chain c), 43, 44.
        with tempfile.TemporaryDirectory() as folder:
            touches = Touches(self.first_beat())
            for beat, lane in ((4, 0), (6, 2), (8, 1), (9, 0), (10, 1), (11, 2), (12, 1), (13, 0)):
                touches.tap(beat, lane, 1 + beat % 4)
            touches.flick(14, 1, 5, -40)
            touches.flick(15, 2, 6, 40)
            touches.chain(16, (1, 0), 7, 56)
            touches.tap(18, 1, 1)
            touches.flick(19, 2, 2, 40)
            touches.hold(20, 0, 3, 53)
            touches.tap(20, 2, 4)
            touches.tap(21, 1, 5)
            touches.tap(22, 1, 6)
            touches.flick(23, 2, 7, 40)
            touches.chain(24, (2, 1), 8, 56)
            touches.tap(26, 0, 1)
            judge_shot = os.path.join(folder, "judge.png")
            touches.screenshot(touches.frame(26) + 5, judge_shot)
            touches.tap(27, 1, 2)
            touches.rub(28, 1, 3, 109)
            touches.tap(28, 0, 4)
            touches.tap(30, 2, 5)
            combo_shot = os.path.join(folder, "combo.png")
            touches.screenshot(touches.frame(30) + 6, combo_shot)
            last = touches.frame(60)
            result_shot = os.path.join(folder, "result.png")
            touches.screenshot(last - 1, result_shot)
            log, _ = self.run_game(folder, touches, last)
            self.assertIn("Best judgements 30/162", log)
            self.assertEqual(self.read_combo(combo_shot), 27)
            # Beat 26's tap comes a third of a second after chain b's tail paid its bonus: its text takes the place of
            # the bonus's, which would otherwise still show beneath it.
            self.assertEqual(self.read_judge(judge_shot), "PERFECT400")
            self.assertEqual(self.read_result(result_shot), {"score": 137600, "grade0": 30, "grade1": 0, "grade2": 10})

    def test_early_late_and_absent_touches(self):
        # Beats 4 and 6 tapped 9 frames (0.15 s) early, 8 and 9 as late: the outer window, 100 each, the combo 4.
        # Beat 10 tapped 18 frames early, outside both windows: it does nothing and the note is missed, as is beat
        # 11's, untouched (the life 90, then 80). Beats 12 and 13 on time: 200 each (85, 90). Then nine misses end
        # the song: beats 14, 15, 16 (a chain), 18, 19, 20, 20, 21, 22. Score 800; grade counts 2, 4 and 11.
        with tempfile.TemporaryDirectory() as folder:
            touches = Touches(self.first_beat())
            touches.tap(4, 0, 1, -9)
            touches.tap(6, 2, 2, -9)
            touches.tap(8, 1, 3, 9)
            touches.tap(9, 0, 4, 9)
            touches.tap(10, 1, 5, -18)
            touches.tap(12, 1, 6)
            touches.tap(13, 0, 7)
            combo_shot = os.path.join(folder, "combo.png")
            touches.screenshot(touches.frame(9) + 12, combo_shot)
            last = touches.frame(40)
            result_shot = os.path.join(folder, "result.png")
            touches.screenshot(last - 1, result_shot)
            self.run_game(folder, touches, last)
            self.assertEqual(self.read_combo(combo_shot), 4)
            self.assertEqual(self.read_result(result_shot), {"score": 800, "grade0": 2, "grade1": 4, "grade2": 11})

    def test_pause_countdown_and_the_offset_slider(self):
        # Paused after beat 5, the timing offset's thumb dragged past the right end of its track (its value 1: an
        # offset of (1 - 0.5) x 0.24 - 0.2 = -0.08 s), resumed: the countdown shows 3, 2 and 1 over three seconds while
        # the music stays silent, then the song goes on. Paused again and left through the menu, play saves the offset.
        with tempfile.TemporaryDirectory() as folder:
            touches = Touches(self.first_beat())
            touches.tap(4, 0, 1)
            pause = touches.frame(5)
            touches.press(pause, 9, PAUSE_BUTTON)
            offset_shots = [os.path.join(folder, f"offset{step}.png") for step in range(2)]
            touches.screenshot(pause + 20, offset_shots[0])
            touches.screenshot(pause + 50, offset_shots[1])
            touches.touch("began", pause + 30, 9, *OFFSET_THUMB)
            for step in range(1, 5):
                touches.touch("moved", pause + 30 + step, 9, OFFSET_THUMB[0] + 50 * step, OFFSET_THUMB[1])
            touches.touch("ended", pause + 35, 9, OFFSET_THUMB[0] + 200, OFFSET_THUMB[1])
            resume = pause + 60
            touches.press(resume, 9, RESUME_BUTTON)
            countdown = [os.path.join(folder, f"countdown{second}.png") for second in range(3)]
            for second, path in enumerate(countdown):
                touches.screenshot(resume + 30 + 60 * second, path)
            again = resume + 400
            touches.press(again, 9, PAUSE_BUTTON)
            touches.press(again + 30, 9, QUIT_BUTTON)
            log, home = self.run_game(folder, touches, again + 120)
            for path, digit in zip(countdown, "321"):
                self.assertEqual(read_text(read_png_rgb(path)[2], COUNTDOWN_BOX), digit)
            rate, samples = read_float_wav(os.path.join(folder, "mix.wav"))
            # The touches' frames count from the listen's end. Before it lie the listen's frames and, at the
            # capture's start, frames of the launcher of two refreshes each: `slow` refreshes in all.
            slow = round(len(samples) / rate * 60) - (again + 121)

            def loudness(first, last):
                """The mix's peak between two frames of play, counted from the listen's end."""
                return max(abs(value) for value in samples[(first + slow) * rate // 60:(last + slow) * rate // 60])
            self.assertGreater(loudness(pause - 30, pause - 5), 0.01, "the song plays before the pause")
            self.assertLess(loudness(pause + 20, resume + 170), 1e-4, "silent while paused and counting down")
            self.assertGreater(loudness(resume + 200, again - 10), 0.01, "the song plays again")
            self.assertIn("timing offset -0.08", log)
            self.assertEqual(log.count("touch on LaneArea"), 1, "the pause button's taps are no touches in a lane")
            # The minus sign is too thin to read; the digits and the unit are not.
            shown = [read_text(read_png_rgb(path)[2], OFFSET_VALUE_BOX, "0123456789ms") for path in offset_shots]
            self.assertEqual(shown, ["200ms", "80ms"], "the slider's offset shown above it")
            with open(os.path.join(home, "Preferences", "preferences.txt")) as file:
                self.assertIn("f timingOffset -0.08", file.read())

    def test_bonus_mode_doubles_the_points_for_ten_seconds(self):
        # The easy chart hit note by note in the inner window. Charge comes with each tap and each hold's end: the
        # 21 taps and 4 holds of beats 8-46, the chorus at 48 (15 taps, 4 holds), the holds of beats 80-92, and the
        # taps of beats 96 and 98 make 50, which fill the gauge; it is tapped after beat 98. The combo then is 62 (each
        # hold counts its start and its end), so each tap pays 100 x 2 x 8 = 1600: beat 98's does, beat 99's in the
        # bonus mode pays 3200, and beat 115's, after the mode's ten seconds (16 beats), 1600 again. The notes turn gold
        # for the mode.
        with tempfile.TemporaryDirectory() as folder:
            touches = Touches(self.first_beat(easy=True))
            notes = play_chart(touches, os.path.join(CONTENT, "Resources", "Songs", "tutorial_easy.chart"), 120)
            touches.press(touches.frame(Fraction(197, 2)), 9, BONUS_GAUGE)
            shots = {}
            for name, frame in (("before98", touches.frame(98) - 3), ("after98", touches.frame(98) + 3),
                                ("before99", touches.frame(99) - 3), ("after99", touches.frame(99) + 3),
                                ("before115", touches.frame(115) - 3), ("after115", touches.frame(115) + 3),
                                ("normal", touches.frame(90)), ("bonus", touches.frame(101))):
                shots[name] = os.path.join(folder, name + ".png")
                touches.screenshot(frame, shots[name])
            log, _ = self.run_game(folder, touches, touches.frame(116), easy=True)
            self.assertEqual(log.count("touch on LaneArea"), len(notes), "a lane touch for each note, none for the gauge")
            score = {name: int(read_text(read_png_rgb(path)[2], SCORE_BOX) or -1) for name, path in shots.items()}
            self.assertEqual(score["after98"] - score["before98"], 1600)
            self.assertEqual(score["after99"] - score["before99"], 3200)
            self.assertEqual(score["after115"] - score["before115"], 1600)

            def gold(path):
                rows = read_png_rgb(path)[2]
                return sum(1 for row in rows[:560] for x in range(0, len(row), 3)
                           if row[x] > 220 and row[x + 1] > 160 and row[x + 2] < 90)
            self.assertGreater(gold(shots["bonus"]), 200)
            self.assertLess(gold(shots["normal"]), 20)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

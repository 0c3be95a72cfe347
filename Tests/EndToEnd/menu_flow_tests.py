#!/usr/bin/env python3
"""Drives the built game's menus under replay against the local game server: from an empty user folder the title,
the first song, registration by typing a name, home; and, with a player saved in the user folder as the game saves
one, every menu screen of the title's and home's flow, and the web page of the support screen, left by its button and
by the back key, the once-a-day screen, and the account screen's registration and take-over fields. Each test has a
server and a user folder of its own.

    menu_flow_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [TEST_NAME...]

Taps are given at 640 x 960; a screen's picture is compared with the same screen's earlier one, as the same data
draws the same pixels. MENU_FLOW_SHOTS=DIR keeps the screenshots there.
"""
import os
import re
import sqlite3
import sys
import unittest
import urllib.parse

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import differing, pixel, read_png_rgb  # noqa: E402
import local_server  # noqa: E402
import saved_files  # noqa: E402
import screen_text  # noqa: E402

# Where the buttons are at 640 x 960, from the top left.
TITLE_START = (320, 820)
ACCOUNT_NAME = (320, 230)
ACCOUNT_REGISTER = (320, 414)
NOTICE_BUTTON = (320, 600)
HOME_MENU = (570, 58)
HOME_ACCOUNT = (465, 885)
HOME_PLAY = (320, 670)
SELECT_PLAY = (470, 770)
READY_RANKING = (170, 760)
MENU_SUPPORT = (455, 510)
MENU_OPTIONS = (455, 620)
MENU_HELP = (185, 620)
MENU_CLOSE = (320, 720)
SUPPORT_MY_PLAYER = (455, 525)
SUPPORT_WEB_PAGE = (455, 780)
PANEL_CLOSE = (455, 640)
HEADER_BACK = (58, 58)
DAILY_SKIP = (120, 710)
DAILY_CONTINUE = (320, 820)
DIALOG_OK = (190, 600)
DIALOG_CANCEL = (450, 600)
# The OK of a dialog that has no other button.
NOTICE_OK = (320, 600)
# The dialog's message, above its buttons, and the inside of its box that the message keeps to.
DIALOG_TEXT = (0, 250, 640, 560)
DIALOG_INNER = (80, 250, 560, 560)
ACCOUNT_ID = (320, 610)
ACCOUNT_PASSWORD = (320, 700)
ACCOUNT_TAKE_OVER = (320, 795)
# Where names are shown, left, top, right, bottom: home's player, MY PLAYER's, the first row of a ranking.
HOME_NAME = (56, 190, 500, 232)
# Where home's LV caption, right of the name, begins.
HOME_LEVEL_CAPTION_LEFT = 440
MY_PLAYER_NAME = (66, 382, 420, 424)
FIRST_RANKED_NAME = (186, 284, 460, 318)
# Names of every kind the server takes, and plain forms of the first two, as wide as they are.
SHOWN_NAMES = ["Jos\u00e9 Zo\u00eb", "K\u0456te", "\u0395\u03bb\u03ad\u03bd\u03b7", "\u3042\u3044\u3046\u3048\u304a",
               "\uff21\uff22\uff23\uff24"]
PLAIN_NAMES = ["Jose Zoe", "Kite"]
# The rows of the ranking's top list: each as high as the first, one below the other; four of them show.
RANKED_ROW_STEP = 84
RANKED_ROWS_SHOWN = 4
READY_NORMAL_RANKING = (320, 210)
# Home's load runs one request after another: time enough for all of them.
LOAD = 240
# Frames by which home has shown after a plain entry (its replies take about 30): well short of the 5 s (150 frames)
# that a loading tip, shown only on the way back from a song, keeps the screen busy.
HOME_SHOWN = 100
# Frames at most that a step waits for the server's replies and the loads to end.
SETTLE = "settle 3000\n"
# Faults that scripts report in the log, whatever the build.
FAULTS = ("Exception", "Coroutine couldn't be started", "is neither", "NullReference", "The download ")


def differing_in(first, second, box):
    """The share of pixels inside box = (left, top, right, bottom) that differ clearly between two screenshots."""
    rows_a, rows_b = read_png_rgb(first)[2], read_png_rgb(second)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 4) for x in range(left, right, 4)]
    return sum(1 for x, y in points
               if max(abs(a - b) for a, b in zip(pixel(rows_a, x, y), pixel(rows_b, x, y))) > 24) / len(points)


def drawn_width(path, box):
    """How many columns of the box hold a bright pixel: the width of what is written there."""
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    return sum(1 for x in range(left, right) if any(max(pixel(rows, x, y)) > 160 for y in range(top, bottom)))


def drawn_span(path, box):
    """From the box's first column that holds a bright pixel to its last: how far what is written there reaches,
    whatever room its glyphs leave between their strokes (a 1 inks fewer columns than an 8 of the same advance)."""
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    inked = [x for x in range(left, right) if any(max(pixel(rows, x, y)) > 160 for y in range(top, bottom))]
    return inked[-1] - inked[0] + 1 if inked else 0


def text_bands(path, box):
    """The bands of rows of the box that hold white ink, top to bottom: the lines of text drawn there."""
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    inked = [any(min(pixel(rows, x, y)) > 200 for x in range(left, right)) for y in range(top, bottom)]
    bands, start = [], None
    for y, on in enumerate(inked + [False]):
        if on and start is None:
            start = y
        elif not on and start is not None:
            bands.append((top + start, top + y))
            start = None
    return bands


def ink_outside(path, box, inner):
    """The share of the white ink in the box that lies outside `inner`."""
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    ink = [(x, y) for y in range(top, bottom) for x in range(left, right) if min(pixel(rows, x, y)) > 200]
    outside = [(x, y) for x, y in ink if not (inner[0] <= x < inner[2] and inner[1] <= y < inner[3])]
    return len(outside) / max(len(ink), 1)


def share_of(path, box, test):
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for x, y in points if test(pixel(rows, x, y))) / len(points)


def ranked_name_box(row):
    left, top, right, bottom = FIRST_RANKED_NAME
    return (left, top + row * RANKED_ROW_STEP, right, bottom + row * RANKED_ROW_STEP)


def differing_boxes(path, first, second):
    """The share of pixels that differ clearly between two boxes of the same size in one screenshot."""
    rows = read_png_rgb(path)[2]
    points = [(x, y) for y in range(0, first[3] - first[1], 2) for x in range(0, first[2] - first[0], 2)]
    return sum(1 for x, y in points
               if max(abs(a - b) for a, b in zip(pixel(rows, first[0] + x, first[1] + y),
                                                 pixel(rows, second[0] + x, second[1] + y))) > 60) / len(points)


def tap(point, settle=LOAD):
    return local_server.tap(point, settle)


def answered(point, frames=LOAD):
    """A tap whose screen waits for the server's replies, then `frames` frames: the frames a screen takes once it has
    its answers, however long a loaded machine keeps them."""
    return local_server.tap(point, 2) + SETTLE + f"wait {frames}\n"


def back_key(settle=LOAD):
    return local_server.back_key(settle)


class MenuFlowTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "menu-flow-")
        self.home = os.path.join(self.folder, "home")
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder)

    def shot(self, name):
        folder = os.environ.get("MENU_FLOW_SHOTS", self.folder)
        os.makedirs(folder, exist_ok=True)
        return os.path.join(folder, name + ".png")

    def run_game(self, steps, home=None, allowed=(), verify_kept_pictures=False):
        """One start of the game on the test's user folder, or on `home`; the push service fails at once, as on the
        desktop. The log holds none of the faults but those `allowed`. With `verify_kept_pictures` every camera draws
        every frame, and each picture that would have been put back is compared with its kept copy."""
        settings = {"VELTO_VERIFY_KEPT_PICTURES": "1"} if verify_kept_pictures else {}
        code, log = local_server.run_game(GAME, home or self.home, os.path.join(self.folder, "run.replay"),
                                          "\n".join(local_server.replay_start(wait=40) + [steps + "quit", ""]),
                                          self.server.url, **settings)
        local_server.check_exit(code, log)
        for fault in FAULTS:
            if fault not in allowed:
                self.assertNotIn(fault, log)
        if verify_kept_pictures:
            self.assertIn("Kept pictures are drawn again and compared with their copies", log)
            self.assertEqual([], [line for line in log.splitlines() if "differs from what it draws" in line][:3])
        return log

    def install_player(self, daily_seen=True):
        """The player Mio saved in the test's user folder, with the headline seen and, unless `daily_seen` is false,
        today's once-a-day screen, so that the title leads home."""
        saved_files.install(self.home, self.server.url, "Mio", daily_seen=daily_seen)

    def test_a_new_player_goes_from_the_title_through_the_first_song_and_registration_to_home(self):
        # Nobody plays the song: its life runs out after the first notes, and the song says so and offers itself
        # again. RETRY plays it once more; lost again, its BACK goes on to the account screen.
        lost = local_server.FIRST_SONG_LOST
        log = self.run_game(
            f"screenshot {self.shot('title')}\n" + tap(TITLE_START, lost) + f"screenshot {self.shot('lost')}\n" +
            tap(local_server.FIRST_SONG_RETRY, 300) + f"screenshot {self.shot('again')}\n" + f"wait {lost - 300}\n" +
            f"screenshot {self.shot('lost_again')}\n" + tap(local_server.FIRST_SONG_BACK, 300) +
            f"screenshot {self.shot('account')}\n" +
            tap(ACCOUNT_NAME, 2) + "text Mio\nwait 5\n" + tap(ACCOUNT_REGISTER, 90) +
            f"screenshot {self.shot('registered')}\n" + tap(NOTICE_BUTTON) + tap(NOTICE_BUTTON, 30) +
            f"screenshot {self.shot('home')}\n", verify_kept_pictures=True)
        requests = [line for line in log.splitlines() if "/api/" in line]
        self.assertEqual(2, sum("api/stamina?player=&use=1" in line for line in requests),
                         "the song starts as a guest, and again on RETRY")
        question = (60, 300, 580, 660)
        self.assertGreater(differing_in(self.shot("again"), self.shot("lost"), question), 0.2, "the lost song asks")
        self.assertLess(differing_in(self.shot("lost"), self.shot("lost_again"), question), 0.05, "asked again")
        self.assertTrue(any("api/register?name=Mio" in line for line in requests), requests)
        self.assertTrue(any("api/profile?player=" in line and "player=&" not in line for line in requests))
        self.assertNotIn("api/score", log, "a guest's song sends no score")
        self.assertIn("Push registration failed", log)
        def amber(name):
            _, _, rows = read_png_rgb(self.shot(name))
            return sum(1 for x in range(100, 540) if pixel(rows, x, 624)[0] > 180 and pixel(rows, x, 624)[2] < 110)

        self.assertGreater(amber("home"), 300, "the top edge of home's play button")
        self.assertGreater(differing(self.shot("title"), self.shot("account")), 0.2)
        self.assertGreater(differing(self.shot("account"), self.shot("home")), 0.2)
        # The game started again on the folder it saved: the registered player, with no first song or registration.
        again = self.run_game(tap(TITLE_START) + f"screenshot {self.shot('started_again')}\n" + tap(DAILY_CONTINUE) +
                              f"screenshot {self.shot('home_again')}\n")
        requests = [line for line in again.splitlines() if "/api/" in line]
        self.assertFalse([line for line in requests if "api/register" in line or "player=&" in line], requests)
        self.assertTrue(any("api/profile?player=" in line for line in requests), requests)
        self.assertGreater(amber("home_again"), 300, "home again")

    def test_every_screen_comes_back_home_by_its_button_and_by_the_back_key(self):
        self.install_player(daily_seen=False)
        self.run_game(
            tap(TITLE_START, 60) + f"screenshot {self.shot('daily')}\n" + tap(DAILY_CONTINUE, HOME_SHOWN) +
            f"screenshot {self.shot('home_early')}\n" + f"wait {LOAD - HOME_SHOWN}\n" +
            f"screenshot {self.shot('home_first')}\n" +
            tap(HOME_MENU, 20) + f"screenshot {self.shot('menu')}\n" + tap(MENU_CLOSE, 20) +
            f"screenshot {self.shot('menu_closed')}\n" +
            tap(HOME_MENU, 20) + tap(MENU_SUPPORT, 60) + f"screenshot {self.shot('support')}\n" +
            tap(SUPPORT_MY_PLAYER, 30) + f"screenshot {self.shot('profile_mail')}\n" + tap(PANEL_CLOSE, 20) +
            f"screenshot {self.shot('support_again')}\n" + tap(SUPPORT_WEB_PAGE, 120) +
            f"screenshot {self.shot('web_page')}\n" + back_key() + f"screenshot {self.shot('support_from_web')}\n" +
            tap(HEADER_BACK) + f"screenshot {self.shot('home_2')}\n" +
            tap(HOME_MENU, 20) + tap(MENU_OPTIONS, 60) + f"screenshot {self.shot('options')}\n" + back_key() +
            f"screenshot {self.shot('home_3')}\n" +
            tap(HOME_MENU, 20) + tap(MENU_HELP, 60) + f"screenshot {self.shot('help')}\n" + tap(HEADER_BACK) +
            f"screenshot {self.shot('home_4')}\n" +
            tap(HOME_ACCOUNT, 60) + f"screenshot {self.shot('account_again')}\n" + back_key() +
            f"screenshot {self.shot('home_5')}\n", verify_kept_pictures=True)
        for name in ("home_early", "menu_closed", "home_2", "home_3", "home_4", "home_5"):
            self.assertLess(differing(self.shot("home_first"), self.shot(name)), 0.01, name)
        self.assertLess(differing(self.shot("support"), self.shot("support_again")), 0.01, "the panel closed")
        self.assertLess(differing(self.shot("support"), self.shot("support_from_web")), 0.01, "back from the web page")
        self.assertGreater(differing(self.shot("support"), self.shot("web_page")), 0.1, "the web page")
        for name in ("daily", "menu", "support", "profile_mail", "options", "help", "account_again"):
            self.assertGreater(differing(self.shot("home_first"), self.shot(name)), 0.1, name)

    def test_the_once_a_day_screen_can_be_skipped_for_the_rest_of_the_day(self):
        self.install_player(daily_seen=False)
        self.run_game(tap(TITLE_START, 60) + tap(DAILY_SKIP, 10) + tap(DAILY_CONTINUE) +
                      f"screenshot {self.shot('home_after_daily')}\n")
        self.run_game(tap(TITLE_START) + f"screenshot {self.shot('home_direct')}\n")
        self.assertLess(differing(self.shot("home_after_daily"), self.shot("home_direct")), 0.01,
                        "the start button goes straight home")

    def test_registering_again_asks_before_it_replaces_the_devices_player(self):
        # With a player on the device the account screen's register button asks first. Its cancel sends nothing and
        # closes the question; asked again, its OK registers the new player.
        self.install_player()
        steps = (tap(TITLE_START) + tap(HOME_ACCOUNT, 60) + tap(ACCOUNT_NAME, 2) + "text Neo\nwait 5\n" +
                 f"screenshot {self.shot('account_typed')}\n" + tap(ACCOUNT_REGISTER, 60) +
                 f"screenshot {self.shot('replace_question')}\n" + tap(DIALOG_CANCEL, 60) +
                 f"screenshot {self.shot('replace_cancelled')}\n")
        log = self.run_game(steps)
        self.assertNotIn("api/register", log, "nothing is sent before the answer")
        self.assertGreater(differing(self.shot("account_typed"), self.shot("replace_question")), 0.2, "the question")
        self.assertGreater(differing(self.shot("replace_question"), self.shot("replace_cancelled")), 0.2, "closed")
        log = self.run_game(steps + tap(ACCOUNT_NAME, 2) + "text Kai\nwait 5\n" + tap(ACCOUNT_REGISTER, 60) +
                            tap(DIALOG_OK, 90))
        self.assertEqual(1, log.count("api/register?name="), "registered once, on the OK")
        self.assertIn("api/register?name=NeoKai", log)

    def test_registering_over_a_player_taken_over_elsewhere_says_it_is_gone(self):
        # The device's player has been taken over to another device: the register button's question says so, where
        # for a player still here it says how to come back to it; its OK registers the new player all the same.
        steps = (tap(HOME_ACCOUNT, 60) + tap(ACCOUNT_NAME, 2) + "text Neo\nwait 5\n" + tap(ACCOUNT_REGISTER, 60) +
                 "screenshot %s\n")
        player, _ = saved_files.install(self.home, self.server.url, "Ann")
        here = self.run_game(tap(TITLE_START) + steps % self.shot("question_here"))
        profile = self.server.api("api/profile?player=%s&view=m" % player)
        self.server.api("api/takeover?account=%s&password=%s" % (profile["accountId"], profile["password"]))
        # Home, which the title leads to, finds the player refused and says so first.
        gone = self.run_game(tap(TITLE_START) + tap(NOTICE_OK, 60) + steps % self.shot("question_gone") +
                             tap(DIALOG_OK, 120), allowed=("The download ",))
        self.assertIn("Asking before a new player replaces the device's player, who is still here", here)
        self.assertIn("Asking before a new player replaces the device's player, who has gone to another device",
                      gone)
        self.assertGreater(differing_in(self.shot("question_here"), self.shot("question_gone"), (60, 300, 580, 560)),
                           0.02, "another question")
        self.assertEqual(1, gone.count("api/register?name=Neo"), "registered on the OK")

    def test_the_question_over_a_player_taken_over_shows_every_word_of_a_name_in_another_script(self):
        # A name the menu font lacks letters for puts the whole question in the fallback: it is broken between its
        # words at the box's width, and all of it is drawn, inside the box, at the menu font's size: its line of the
        # account id, the same words in the same face, reaches as far as under a Latin name in the menu font itself.
        # Each player's id has digits of its own: the digits of both faces are of one advance, but not of one ink.
        id_line_widths = {}
        for label, name in (("latin", "Mio Zoe"),
                            ("cyrillic", "\u042e\u043b\u0438\u044f \u041f\u0435\u0442\u0440\u043e\u0432\u0430"),
                            ("japanese", "\u5c71\u7530\u3086\u304d\u3053 \u3055\u304f\u3089\u3053 Z")):
            with self.subTest(label):
                home = os.path.join(self.folder, label)
                player = self.server.api("api/register?name=" + urllib.parse.quote(name))["playerId"]
                saved_files.install(home, self.server.url, name, player=player)
                # Asked while the player is still here, the question names it whole on one line, the name moved to
                # a line of its own where it does not fit after the words before it.
                here = self.run_game(answered(TITLE_START) + answered(HOME_ACCOUNT, 60) + tap(ACCOUNT_NAME, 2) +
                                     "text Neo\nwait 5\n" + answered(ACCOUNT_REGISTER, 60) +
                                     "screenshot %s\n" % self.shot("here_question_" + label), home=home)
                profile = self.server.api("api/profile?player=%s&view=m" % player)
                self.server.api("api/takeover?account=%s&password=%s" % (profile["accountId"], profile["password"]))
                shot = self.shot("gone_question_" + label)
                log = self.run_game(answered(TITLE_START) + answered(NOTICE_OK, 60) + answered(HOME_ACCOUNT, 60) +
                                    tap(ACCOUNT_NAME, 2) + "text Neo\nwait 5\n" + answered(ACCOUNT_REGISTER, 60) +
                                    f"screenshot {shot}\n", home=home, allowed=("The download ",))
                # The name's words are joined by no-break spaces.
                shown = [line.split("The dialog shows: ", 1)[1].replace("\u00a0", " ") for line in log.splitlines()
                         if "The dialog shows: " in line and name in line.replace("\u00a0", " ")]
                drawn = [line.split("The dialog draws: ", 1)[1] for line in log.splitlines()
                         if "The dialog draws: " in line and name.split()[0] in line]
                self.assertEqual(1, len(shown), "the question names the player")
                for question in (here, log):
                    asked = [line.split("The dialog draws: ", 1)[1].rsplit(" (scale ", 1)[0]
                             for line in question.splitlines() if "The dialog draws: " in line]
                    self.assertTrue(asked, "a question drawn")
                    self.assertTrue(any(name in drawn_line.replace("\u00a0", " ")
                                        for drawn_line in asked[-1].split(" / ")), asked[-1])
                self.assertTrue(shown[0].endswith("Register a new player here?"), shown[0])
                lines, fitted = drawn[-1].rsplit(" (scale ", 1)
                words = lines.replace(" / ", " ").split()
                # The question's words below the title, each whole.
                self.assertEqual(shown[0].replace(" / ", " ").split(), words)
                count, room = re.search(r"(\d+) of (\d+) lines", fitted).groups()
                self.assertLessEqual(int(count), int(room), fitted)
                self.assertEqual(int(count), len(text_bands(shot, DIALOG_TEXT)), "one band of ink a line")
                self.assertLess(ink_outside(shot, DIALOG_TEXT, DIALOG_INNER), 0.001, "inside the box")
                top, bottom = text_bands(shot, DIALOG_TEXT)[2]
                id_line_widths[label] = drawn_span(shot, (DIALOG_INNER[0], top, DIALOG_INNER[2], bottom))
        for label in ("cyrillic", "japanese"):
            self.assertAlmostEqual(id_line_widths["latin"], id_line_widths[label], delta=4, msg=id_line_widths)

    def test_a_refused_registration_is_shown(self):
        # The game's own address has made as many players as the server takes from it for now.
        self.install_player()
        for number in range(25):
            reply = self.server.api("api/register?name=Filler%d" % number)
            if "errors" in reply:
                break
        self.assertIn("Try again later", reply["errors"][0])
        log = self.run_game(tap(TITLE_START) + tap(HOME_ACCOUNT, 60) + tap(ACCOUNT_NAME, 2) + "text Rin\nwait 5\n" +
                            f"screenshot {self.shot('account_typed')}\n" + tap(ACCOUNT_REGISTER, 60) +
                            tap(DIALOG_OK, 90) + f"screenshot {self.shot('refused')}\n")
        self.assertEqual(1, log.count("api/register?name="), log[-3000:])
        self.assertIn("Too many players were made here just now. Try again later.", log)
        self.assertGreater(differing(self.shot("account_typed"), self.shot("refused")), 0.1, "the refusal's dialog")

    def test_the_take_over_password_is_masked_as_it_is_typed(self):
        # Typed, the password shows as one mask a character, while typing and after; the id stays readable.
        self.install_player()
        self.run_game(tap(TITLE_START) + tap(HOME_ACCOUNT, 60) + tap(ACCOUNT_ID, 2) + "text 1234567890\nwait 5\n" +
                      tap(ACCOUNT_PASSWORD, 2) + "text 4812ab93\nwait 5\n" +
                      f"screenshot {self.shot('password_typing')}\n" + tap(ACCOUNT_ID, 5) +
                      f"screenshot {self.shot('password_typed')}\n")
        # Read as digits, a mask is no digit of the password's (it comes out as some other one).
        for name in ("password_typing", "password_typed"):
            _, _, rows = read_png_rgb(self.shot(name))
            field = screen_text.read_text(rows, (70, 682, 570, 718), "0123456789", 160)
            self.assertNotIn("4812", field, name)
            self.assertGreaterEqual(len(field), 8, (name, field))
        _, _, rows = read_png_rgb(self.shot("password_typed"))
        self.assertIn("1234567890", screen_text.read_text(rows, (70, 592, 570, 628), "0123456789", 160))

    def test_the_account_buttons_follow_every_edit_and_typing_goes_on_after_the_names_dialog(self):
        # REGISTER and TAKE OVER are lit while their fields hold enough, after deleting and pasting too, and a grey
        # one sends nothing and says what it waits for. The name's dialog leaves the field with the focus; no dialog masks the password's hint.
        self.install_player()
        backspace = "key down backspace\nwait 1\nkey up backspace\nwait 2\n"
        register_face, take_over_face = (170, 380, 470, 450), (170, 760, 470, 830)
        password_field = (70, 675, 570, 725)
        # A lit face is coloured, a grey one is not.
        lit = lambda name, box: share_of(self.shot(name), box, lambda c: max(c) - min(c) > 30)
        steps = (tap(TITLE_START) + tap(HOME_ACCOUNT, 60) + f"screenshot {self.shot('account_opened')}\n" +
                 tap(ACCOUNT_NAME, 2) + "text Neo\nwait 5\n" + f"screenshot {self.shot('name_typed')}\n" +
                 backspace * 3 + f"screenshot {self.shot('name_deleted')}\n" + tap(ACCOUNT_REGISTER, 60) +
                 tap(NOTICE_OK, 30) +
                 tap(ACCOUNT_NAME, 2) + "text abcdefghijklm\nwait 10\n" + tap(NOTICE_OK, 30) +
                 f"screenshot {self.shot('after_dialog')}\n" + backspace + "text Z\nwait 5\n" +
                 tap(ACCOUNT_ID, 2) + "text 1234567890\nwait 5\n" + tap(ACCOUNT_PASSWORD, 2) +
                 "text 4812ab93\nwait 5\n" + f"screenshot {self.shot('password_typed')}\n" + backspace +
                 f"screenshot {self.shot('password_deleted')}\n" + tap(ACCOUNT_TAKE_OVER, 60) +
                 tap(NOTICE_OK, 30) + tap(ACCOUNT_PASSWORD, 2) + "text 3\nwait 5\n" + f"screenshot {self.shot('password_pasted')}\n" +
                 tap(ACCOUNT_REGISTER, 60) + tap(DIALOG_OK, 90))
        log = self.run_game(steps)
        self.assertGreater(lit("name_typed", register_face), 0.3, "REGISTER lit by a name")
        self.assertLess(lit("name_deleted", register_face), 0.05, "and grey once it is deleted")
        self.assertLess(lit("password_deleted", take_over_face), 0.05, "TAKE OVER grey with a character short")
        for name in ("password_typed", "password_pasted"):
            self.assertGreater(lit(name, take_over_face), 0.3, name + ": TAKE OVER lit")
        self.assertNotIn("api/register?name=&", log + "&", "no empty name sent")
        self.assertNotIn("api/takeover?", log, "nothing taken over from a grey button")
        # Each grey button says what it waits for.
        self.assertEqual(1, log.count("The dialog shows: Type a name for your player first."), "REGISTER grey")
        self.assertEqual(1, log.count("The dialog shows: Type the account id (10 digits) and the password (8 "
                                      "characters)"), "TAKE OVER grey")
        self.assertEqual(1, log.count("The dialog shows: A name has at most"), "one dialog for the length")
        self.assertLess(differing_in(self.shot("account_opened"), self.shot("after_dialog"), password_field), 0.01,
                        "the password's hint as it was")
        # The keys after the dialog's OK went on into the name: its last character replaced.
        self.assertEqual(1, log.count("api/register?name="), log[-3000:])
        self.assertTrue("api/register?name=abcdefghijkZ" in log, "typing went on after the dialog")

    def test_names_with_colour_tags_show_as_written(self):
        # The device's player and another one who leads the tutorial's easy ranking are named with colour tags. Home,
        # MY PLAYER and the ranking show the tags' characters, and nothing of the names in red.
        other, own = (self.server.api("api/register?name=" + urllib.parse.quote(name))["playerId"]
                      for name in ("[ff0000]Z[-]", "[ff0000]x[-]"))
        self.server.api("api/stamina?player=%s&use=1" % other)
        self.server.api("api/score?player=%s&song=1&rank=S&difficulty=easy&speed=1&score=1000000&boost=0" % other)
        home = os.path.join(self.folder, "tagged")
        saved_files.install(home, self.server.url, None, player=own)
        self.run_game(tap(TITLE_START) + f"screenshot {self.shot('tagged_home')}\n" + tap(HOME_MENU, 20) +
                      tap(MENU_SUPPORT, 60) + tap(SUPPORT_MY_PLAYER, 30) + f"screenshot {self.shot('tagged_mine')}\n" +
                      tap(PANEL_CLOSE, 20) + tap(HEADER_BACK) + tap(HOME_PLAY, 200) + tap(SELECT_PLAY, 150) +
                      tap(READY_RANKING, 150) + f"screenshot {self.shot('tagged_ranking')}\n", home)
        for shot, box, letter in (("tagged_home", HOME_NAME, "x"), ("tagged_mine", MY_PLAYER_NAME, "x"),
                                  ("tagged_ranking", FIRST_RANKED_NAME, "Z")):
            with self.subTest(shot):
                _, _, rows = read_png_rgb(self.shot(shot))
                red = sum(1 for y in range(box[1], box[3]) for x in range(box[0], box[2])
                          if pixel(rows, x, y)[0] > 150 and max(pixel(rows, x, y)[1:]) < 90)
                self.assertEqual(red, 0, "no letter of the name is red")
                # The reader takes "ff" for one glyph and passes over the flat "-"; the tag's brackets and digits
                # are there to read.
                shown = screen_text.read_text(rows, box, "[]f0-" + letter, 160)
                self.assertTrue(shown.startswith("[") and "0000]%s[" % letter in shown and shown.endswith("]"), shown)

    def test_names_of_every_script_show_as_written_on_home_and_in_the_ranking(self):
        # Players named in Latin with accents, with a Cyrillic letter among Latin ones, in Greek, Japanese and
        # fullwidth letters, and two plain names to measure by, lead the tutorial's easy ranking in that order, and
        # its normal one with the fullwidth name first. Home shows each one's name, none blank; the accented and the
        # mixed one at least as wide as their plain forms, so that no letter is dropped. The rankings show each in
        # its row, each row differing from the others.
        ids = {}
        for number, name in enumerate(SHOWN_NAMES + PLAIN_NAMES):
            ids[name] = self.server.api("api/register?name=" + urllib.parse.quote(name))["playerId"]
        normal_order = SHOWN_NAMES[-1:] + SHOWN_NAMES[:RANKED_ROWS_SHOWN - 1]
        for difficulty, order in (("easy", SHOWN_NAMES + PLAIN_NAMES), ("normal", normal_order)):
            for number, name in enumerate(order):
                self.server.api("api/stamina?player=%s&use=1" % ids[name])
                reply = self.server.api("api/score?player=%s&song=1&rank=S&difficulty=%s&speed=1&score=%d&boost=0"
                                        % (ids[name], difficulty, 900000 - 1000 * number))
                self.assertNotIn("errors", reply)
                # The clear's reward taken, as the result would: home offers none.
                self.server.api("api/reward?player=%s&song=1" % ids[name])
        widths = {}
        for number, name in enumerate(SHOWN_NAMES + PLAIN_NAMES):
            home = os.path.join(self.folder, "named%d" % number)
            saved_files.install(home, self.server.url, None, player=ids[name])
            steps = tap(TITLE_START) + f"screenshot {self.shot('named_home%d' % number)}\n"
            if number == 0:
                steps += (tap(HOME_PLAY, 200) + tap(SELECT_PLAY, 150) + tap(READY_RANKING, 150) +
                          f"screenshot {self.shot('named_ranking')}\n" + tap(READY_NORMAL_RANKING, 150) +
                          f"screenshot {self.shot('named_ranking_normal')}\n")
            self.run_game(steps, home)
            widths[name] = drawn_width(self.shot("named_home%d" % number), HOME_NAME)
        for name in SHOWN_NAMES:
            with self.subTest(name=name):
                self.assertGreater(widths[name], 40, "home shows the name")
        for shown, plain in zip(SHOWN_NAMES, PLAIN_NAMES):
            # An accent or another script's letter takes no less room than the plain letter: a narrow one dropped
            # (the Cyrillic i) is a few columns less.
            self.assertGreaterEqual(widths[shown], widths[plain] - 2, (shown, widths))
        homes = [self.shot("named_home%d" % number) for number in range(len(SHOWN_NAMES))]
        for number, first in enumerate(homes):
            for second in homes[number + 1:]:
                self.assertGreater(differing_in(first, second, HOME_NAME), 0.02, (first, second))
        rows = [ranked_name_box(row) for row in range(RANKED_ROWS_SHOWN)]
        for shot, order in (("named_ranking", SHOWN_NAMES), ("named_ranking_normal", normal_order)):
            ranking = self.shot(shot)
            for row, box in enumerate(rows):
                with self.subTest(shot=shot, row=order[row]):
                    # Four narrow letters at the menu font's size take some 30 columns.
                    self.assertGreater(drawn_width(ranking, box), 20, "the ranking shows the name")
                    for other in rows[row + 1:]:
                        self.assertGreater(differing_boxes(ranking, box, other), 0.02)

    def test_the_name_field_and_the_server_refuse_what_cannot_be_drawn_and_say_which_characters_a_name_holds(self):
        # Typed into the name field, a private-use character and a Korean letter are refused with the text that
        # names the scripts a name holds, and a thirteenth character with the text of a name's length; the name
        # registered is what was taken, a Cyrillic letter among Latin ones too. The server refuses the same name.
        self.install_player()
        steps = (tap(TITLE_START) + tap(HOME_ACCOUNT, 60) + tap(ACCOUNT_NAME, 2) + "text K\u0456te\nwait 5\n" +
                 f"screenshot {self.shot('field_typed')}\n" + "text \ue000\nwait 10\n" +
                 f"screenshot {self.shot('field_private')}\n" + tap(NOTICE_OK, 30) + tap(ACCOUNT_NAME, 2) +
                 "text \uae40\nwait 10\n" + f"screenshot {self.shot('field_korean')}\n" + tap(NOTICE_OK, 30) +
                 tap(ACCOUNT_NAME, 2) + "text abcdefghi\nwait 10\n" + f"screenshot {self.shot('field_long')}\n" +
                 tap(NOTICE_OK, 30) + f"screenshot {self.shot('field_after')}\n" + tap(ACCOUNT_REGISTER, 60) +
                 tap(DIALOG_OK, 120))
        log = self.run_game(steps)
        dialog = (60, 300, 580, 560)
        for refused in ("field_private", "field_korean", "field_long"):
            self.assertGreater(differing_in(self.shot("field_typed"), self.shot(refused), dialog), 0.1,
                               refused + ": the refusal's dialog")
        self.assertLess(differing_in(self.shot("field_private"), self.shot("field_korean"), dialog), 0.01,
                        "the same text for both characters")
        self.assertGreater(differing_in(self.shot("field_private"), self.shot("field_long"), dialog), 0.02,
                           "another text for the length")
        self.assertIn("api/register?name=" + urllib.parse.quote("K\u0456teabcdefgh").lower(), log.lower(),
                      "the name as taken, cut at 12")
        text = "A name may hold Latin, Greek, Cyrillic and Japanese letters, digits, spaces, punctuation and common signs."
        for name in ("Ann\ue000", "\uae40\ubbfc\uc900"):
            self.assertEqual([text], self.server.api("api/register?name=" + urllib.parse.quote(name))["errors"])

    def test_the_widest_name_shows_whole_on_home_in_smaller_type(self):
        # Twelve fullwidth letters, the widest name there is: all twelve, each apart, left of the level's caption.
        name = "\uff37" * 12
        player = self.server.api("api/register?name=" + urllib.parse.quote(name))["playerId"]
        saved_files.install(self.home, self.server.url, None, player=player)
        self.run_game(tap(TITLE_START) + f"screenshot {self.shot('wide_home')}\n")
        rows = read_png_rgb(self.shot("wide_home"))[2]
        left, top, _, bottom = HOME_NAME
        inked = [any(max(pixel(rows, x, y)) > 160 for y in range(top, bottom))
                 for x in range(left, HOME_LEVEL_CAPTION_LEFT)]
        letters = sum(1 for x in range(1, len(inked)) if inked[x] and not inked[x - 1]) + inked[0]
        self.assertEqual(12, letters, "every letter, none cut off for a mark")

    def test_a_stored_name_that_no_font_holds_still_shows_on_home(self):
        # A player registered before names were checked keeps a name of private-use characters: home shows a mark
        # for each of them where the name stands, not a blank.
        player = self.server.api("api/register?name=Mio")["playerId"]
        with sqlite3.connect(os.path.join(self.folder, "server", "players.sqlite")) as connection:
            connection.execute("UPDATE players SET name = ?", ("\ue000\ue001\ue002",))
        self.assertEqual("\ue000\ue001\ue002", self.server.api("api/profile?player=%s&view=m" % player)["name"])
        saved_files.install(self.home, self.server.url, None, player=player)
        self.run_game(tap(TITLE_START) + f"screenshot {self.shot('stored_home')}\n")
        self.assertGreater(drawn_width(self.shot("stored_home"), HOME_NAME), 40, "marks where the name stands")


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

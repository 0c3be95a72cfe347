#!/usr/bin/env python3
"""The back key over the whole game, in one replay from an empty user folder against the local game server: the
title, the first song as a guest (paused and resumed by the key, then quit from the pause menu), registration, and
every screen and panel of the menus, each left by the back key, with nothing logged as an error; the game logs a
dialog shown under another camera, or where none draws it, so no dialog is hidden either.

    back_key_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [SHOT_FOLDER]

The key closes what lies on top first: a dialog, a panel over a screen, the card detail over its screen, the ranking
over the song-ready screen. Taps are given at 640 x 960; a screen's picture is compared with the same screen's
earlier one, as the same data draws the same pixels. The screenshots stay in SHOT_FOLDER when given.
"""
import os
import shutil
import sys
import tempfile
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
del sys.argv[1:5]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import differing  # noqa: E402
import local_server  # noqa: E402

# Where the controls are at 640 x 960, from the top left.
TITLE_START = (320, 820)
PAUSE_BUTTON = (40, 120)
PAUSE_QUIT = (320, 540)
ACCOUNT_NAME = (320, 230)
ACCOUNT_REGISTER = (320, 414)
ACCOUNT_BACK = (58, 58)
HOME_MENU = (570, 58)
HOME_PLAY = (320, 670)
HOME_SHOP = (320, 785)
HOME_NOTICES = (510, 785)
HOME_ENHANCE = (175, 885)
HOME_ACCOUNT = (465, 885)
MENU_SONG_SELECT = (455, 290)
MENU_ALBUM = (455, 400)
MENU_SUPPORT = (455, 510)
MENU_HELP = (185, 620)
MENU_OPTIONS = (455, 620)
SONG_PLAY = (470, 770)
SONG_RECORDS = (320, 880)
RECORD_FIRST_ROW = (320, 286)
READY_RANKING = (170, 760)
READY_START = (320, 870)
RESULT_MENU = (470, 910)
ENHANCE_FIRST_CARD = (110, 604)
DETAIL_EVOLVE = (320, 800)
ENHANCE_PANEL_HANDLE = (320, 937)
ALBUM_FIRST_CARD = (80, 330)
NOTICE_SECOND = (320, 342)
SUPPORT_MY_PLAYER = (455, 525)
SUPPORT_OPTIONS = (320, 680)
SUPPORT_WEB_PAGE = (455, 780)
OPTIONS_DONE = (320, 820)
SETTLE = "settle 1500"
# An error in the log: a script's fault, or a reply the game had to show as one.
ERROR_MARKS = ("Exception", "NullReference", "Coroutine couldn't be started", "is neither", "The download ",
               "Error", "error:", "not known to the server", "hides its message")
# Lines that name an error without being one: request addresses, the push service this desktop lacks.
HARMLESS = ("http://", "starting www download: ", "loading from cache: ", "Push registration failed")


class BackKeyTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="back-key-")
        self.shots = SHOTS or self.folder
        os.makedirs(self.shots, exist_ok=True)
        self.server = local_server.LocalServer(SERVER, GAME, CONTENT, self.folder).start()
        self.lines = ["display 640 960", "notification error no push service", "wait 40"]

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.folder)

    def tap(self, point, frames=1):
        self.lines += local_server.tap(point, frames).splitlines() + [SETTLE]

    def back(self, frames=60):
        self.lines += local_server.back_key(frames).splitlines() + [SETTLE]

    def shot(self, name):
        self.lines.append(f"screenshot {self.path(name)}")

    def path(self, name):
        return os.path.join(self.shots, name + ".png")

    def run_game(self):
        code, log = local_server.run_game(GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"), "\n".join(self.lines + ["quit", ""]),
                                          self.server.url, timeout=1200, log_file=os.path.join(self.shots, "run.log"))
        self.assertEqual(code, 0, log[-3000:])
        return log

    def assert_same(self, first, second, message, share=0.01):
        self.assertLess(differing(self.path(first), self.path(second)), share, message)

    def assert_other(self, first, second, message):
        self.assertGreater(differing(self.path(first), self.path(second)), 0.1, message)

    def test_a_guest_leaves_the_account_screen_for_the_title(self):
        # The header's back on the account screen that a guest's first song ends on: the title, as the key goes,
        # not home, where the server knows no player of this device.
        self.shot("guest-title")
        self.tap(TITLE_START, 150)
        self.back(5)
        self.tap(PAUSE_QUIT, 120)
        self.shot("guest-account")
        self.tap(ACCOUNT_BACK, 30)
        # The title registers for pushes again, which fail again on this desktop.
        self.lines += ["notification error no push service", "wait 150", SETTLE]
        self.shot("guest-title-from-account")
        self.tap(TITLE_START, 150)
        self.shot("guest-tutorial-again")
        log = self.run_game()
        self.assertNotIn("not known to the server", log)
        self.assert_other("guest-title", "guest-account", "the account screen")
        self.assert_same("guest-title", "guest-title-from-account", "back at the title", 0.05)
        self.assert_other("guest-title", "guest-tutorial-again", "the title's START plays the first song again")

    def test_the_back_key_closes_the_topmost_first_and_leads_back_from_every_screen(self):
        # The first song, as a guest: the key pauses it and resumes it; quitting it from the pause menu leads where
        # the song would have ended, the account screen, since a guest has no songs or home of its own.
        self.shot("title")
        self.tap(TITLE_START, 150)
        self.shot("tutorial")
        self.back(5)
        self.shot("tutorial-paused")
        self.back(5)
        self.shot("tutorial-counting")
        self.lines.append("wait 185")
        self.shot("tutorial-resumed")
        self.back(5)
        self.shot("tutorial-paused-again")
        self.tap(PAUSE_QUIT, 120)
        self.shot("account")
        # Registration; the key on its notice answers it as its one button does: home.
        self.tap(ACCOUNT_NAME, 2)
        self.lines += ["text Mio", "wait 5"]
        self.tap(ACCOUNT_REGISTER, 90)
        self.shot("registered")
        self.back(240)
        self.shot("home-headline")
        self.back(30)                                   # the headline's one button
        self.shot("home")
        # Home: the key asks whether to quit; on the question it cancels.
        self.back(30)
        self.shot("quit-question")
        self.back(30)
        self.shot("home-after-question")
        # Home's panels: the key closes the panel, and only the next press asks.
        self.tap(HOME_MENU, 20)
        self.shot("menu")
        self.back(20)
        self.shot("home-after-menu")
        self.tap(HOME_SHOP, 200)
        self.shot("shop")
        self.back(40)
        self.shot("home-after-shop")
        # Song select, its record list and a song's ranking over that list.
        self.tap(HOME_PLAY, 200)
        self.shot("song-select")
        self.tap(SONG_RECORDS, 120)
        self.shot("records")
        self.back(40)
        self.shot("song-select-after-records")
        # The song-ready screen and the ranking over it; then a song, paused and resumed by the key, to its result.
        self.tap(SONG_PLAY, 150)
        self.shot("song-ready")
        self.tap(READY_RANKING, 150)
        self.shot("ready-ranking")
        self.back(40)
        self.shot("song-ready-after-ranking")
        self.tap(READY_START, 600)
        self.shot("play")
        self.back(10)
        self.shot("play-paused")
        self.back(200)
        self.lines.append("wait 1500")                  # nobody plays: the life runs out and the result comes
        self.lines.append(SETTLE)
        self.shot("result")
        # The key closes the result's menu; the menu's way to song select and the key there go back to the song's
        # preparation, past the result, which is neither shown again nor sends its score twice.
        self.tap(RESULT_MENU, 30)
        self.shot("result-menu")
        self.back(20)
        self.shot("result-after-menu")
        self.tap(RESULT_MENU, 30)
        self.tap(MENU_SONG_SELECT, 200)
        self.shot("song-select-from-result")
        self.back(200)
        self.shot("back-from-result-song-select")
        self.back(200)
        self.shot("song-select-again")
        self.back(300)
        self.shot("home-after-songs")
        # The cards: a card's detail over the enhancement screen and over the album, each closed by the key alone.
        self.tap(HOME_ENHANCE, 300)
        self.shot("enhance")
        self.tap(ENHANCE_FIRST_CARD, 120)
        self.shot("enhance-detail")
        self.back(40)
        self.shot("enhance-after-detail")
        # The server's refusal of EVOLVE shows over the detail at once; the key closes it, then the detail.
        self.tap(ENHANCE_FIRST_CARD, 120)
        self.tap(DETAIL_EVOLVE, 60)
        self.shot("evolve-refused")
        self.back(40)
        self.shot("enhance-detail-after-refusal")
        self.back(40)
        self.shot("enhance-after-refusal")
        # The material panel: the key puts it back, and only the next press leaves the screen.
        self.tap(ENHANCE_PANEL_HANDLE, 60)
        self.shot("enhance-panel")
        self.back(40)
        self.shot("enhance-after-panel")
        self.back(300)
        self.shot("home-after-enhance")
        self.tap(HOME_MENU, 20)
        self.tap(MENU_ALBUM, 300)
        self.shot("album")
        self.tap(ALBUM_FIRST_CARD, 150)
        self.shot("album-detail")
        self.back(40)
        self.shot("album-after-detail")
        self.back(300)
        self.shot("home-after-album")
        # Notices and a notice.
        self.tap(HOME_NOTICES, 200)
        self.shot("notices")
        self.tap(NOTICE_SECOND, 200)
        self.shot("notice-detail")
        self.back(150)
        self.shot("notices-after-detail")
        self.back(300)
        self.shot("home-after-notices")
        # Support with its player panel, its web page and options; options' DONE goes back there as the key does.
        self.tap(HOME_MENU, 20)
        self.tap(MENU_SUPPORT, 60)
        self.shot("support")
        self.tap(SUPPORT_MY_PLAYER, 30)
        self.shot("profile-mail")
        self.back(20)
        self.shot("support-after-panel")
        self.tap(SUPPORT_WEB_PAGE, 120)
        self.shot("web-page")
        self.back(100)
        self.shot("support-after-web-page")
        self.tap(SUPPORT_OPTIONS, 60)
        self.shot("options-from-support")
        self.tap(OPTIONS_DONE, 100)
        self.shot("support-after-options")
        self.back(300)
        self.shot("home-after-support")
        # Options, help and the account screen from home.
        self.tap(HOME_MENU, 20)
        self.tap(MENU_OPTIONS, 60)
        self.shot("options")
        self.back(300)
        self.shot("home-after-options")
        self.tap(HOME_MENU, 20)
        self.tap(MENU_HELP, 60)
        self.shot("help")
        self.back(300)
        self.shot("home-after-help")
        self.tap(HOME_ACCOUNT, 60)
        self.shot("account-from-home")
        self.back(300)
        self.shot("home-last")
        # The once-a-day greeting, which a later start of the day passes; its key goes back home too.
        self.lines += ["level Daily", "wait 60", SETTLE]
        self.shot("daily")
        self.back(300)
        self.shot("home-after-daily")

        log = self.run_game()
        errors = local_server.error_lines(log, ERROR_MARKS, HARMLESS)
        self.assertEqual([], errors, "\n".join(errors[:20]))
        requests = [line for line in log.splitlines() if "/api/" in line]
        self.assertTrue(any("api/stamina?player=&use=1" in line for line in requests), "the first song as a guest")
        self.assertFalse([line for line in requests if "player=&" in line and "api/stamina" not in line],
                         "a guest asks nothing more of the server")
        self.assertEqual(1, log.count("api/score"), "the result's score is sent once")
        self.assertEqual(3, log.count("play paused"), "the first song paused twice, resumed between, the second once")
        # Each pair: a screen and what the key left, or a screen and what it opened.
        for first, second in (
                ("tutorial-paused", "tutorial-paused-again"), ("account", "account-from-home"),
                ("home", "home-after-question"), ("home", "home-after-menu"), ("home", "home-after-shop"),
                ("song-select", "song-select-after-records"), ("song-ready", "song-ready-after-ranking"),
                ("song-select", "song-select-from-result"), ("song-ready", "back-from-result-song-select"),
                ("song-select", "song-select-again"), ("home", "home-after-songs"),
                ("album", "album-after-detail"), ("home", "home-after-album"),
                ("home", "home-after-enhance"), ("notices", "notices-after-detail"),
                ("home", "home-after-notices"), ("support", "support-after-panel"),
                ("support", "support-after-web-page"), ("support", "support-after-options"),
                ("home", "home-after-support"), ("home", "home-after-options"), ("home", "home-after-help"),
                ("home", "home-last"), ("home", "home-after-daily")):
            self.assert_same(first, second, second)
        # The grid behind the card detail may settle by a pixel, the result's gauge still fills.
        self.assert_same("enhance", "enhance-after-detail", "enhance-after-detail", 0.03)
        self.assert_same("enhance-detail", "enhance-detail-after-refusal", "the refusal closed, the detail kept", 0.03)
        self.assert_same("enhance", "enhance-after-refusal", "enhance-after-refusal", 0.03)
        self.assert_same("enhance", "enhance-after-panel", "enhance-after-panel", 0.03)
        self.assert_same("result", "result-after-menu", "result-after-menu", 0.05)
        for first, second in (
                ("tutorial", "tutorial-paused"), ("tutorial-paused", "tutorial-counting"), ("play", "play-paused"),
                ("home", "quit-question"), ("home", "menu"), ("home", "shop"), ("song-select", "records"),
                ("song-ready", "ready-ranking"), ("result", "result-menu"), ("enhance", "enhance-detail"),
                ("enhance-detail", "evolve-refused"), ("enhance", "enhance-panel"),
                ("album", "album-detail"), ("notices", "notice-detail"), ("support", "profile-mail"),
                ("support", "web-page"), ("support", "options-from-support"), ("home", "options"),
                ("home", "help"), ("home", "account-from-home"), ("home", "daily")):
            self.assert_other(first, second, second)


if __name__ == "__main__":
    unittest.main()

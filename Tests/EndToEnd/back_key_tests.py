#!/usr/bin/env python3
"""The back key and the back arrows over the whole game, from an empty user folder against the local game server:
the title, the first song as a guest (paused and resumed by the key, then quit from the pause menu), registration, and
every screen, panel and dialog of the menus, each left by the back key and again by its back arrow or close button,
both the same way but for the account and enhancement screens, whose arrow goes to its fixed screen while the key goes
back to the screen before, with nothing logged as an error; the game logs a dialog shown under another camera, or where
none draws it, so no dialog is hidden either. The flow is cut into a few replays, each from an empty user folder.

    back_key_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [TEST_NAME...]

The key closes what lies on top first: a dialog, a panel over a screen, the card detail over its screen, the ranking
over the song-ready screen. Back never leads on to a screen the player has left: song select after a song quit from
its pause menu, or reached from a result, goes home, as does a screen that a result's menu opened. Taps are given at
640 x 960; a screen's picture is compared with the same screen's earlier one, as the same data draws the same pixels.
The screenshots stay in the folder that BACK_KEY_SHOTS names, when set, a folder for each test.
"""
import json
import os
import shutil
import sys
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.abspath(os.environ["BACK_KEY_SHOTS"]) if os.environ.get("BACK_KEY_SHOTS") else None
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import differing, read_png_rgb  # noqa: E402
import local_server  # noqa: E402
import screen_text  # noqa: E402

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
ENHANCE_PANEL_OUT_HANDLE = (320, 660)
ALBUM_FIRST_CARD = (80, 330)
NOTICE_SECOND = (320, 342)
SUPPORT_MY_PLAYER = (455, 525)
SUPPORT_OPTIONS = (320, 680)
SUPPORT_WEB_PAGE = (455, 780)
SUPPORT_ACCOUNT = (510, 680)
OPTIONS_DONE = (320, 820)
BACK_ARROW = (58, 58)
QUIT_CANCEL = (450, 600)
REFUSAL_OK = (320, 600)
LEVEL_UP_OK = (320, 600)
MENU_CLOSE = (320, 720)
SHOP_CLOSE = (320, 880)
DETAIL_CLOSE = (320, 885)
PROFILE_CLOSE = (455, 640)
READY_BOOST = (270, 595)
ENHANCE_CARD_PACKS = (550, 158)
# Where the counts of score boosts stand on home and on the song-ready screen (left, top, right, bottom).
HOME_BOOSTS = (180, 570, 225, 602)
# The header band, which tells home (a title and MENU) from the other screens (a title and the back arrow).
HEADER = (0, 0, 640, 120)
READY_BOOSTS = (540, 580, 590, 612)
SETTLE = "settle 1500"
# Frames of a song played before it is paused: its first note is on the judge line.
SONG_BEFORE_PAUSE = 300
# An error in the log: a script's fault, or a reply the game had to show as one.
ERROR_MARKS = ("Exception", "NullReference", "Coroutine couldn't be started", "is neither", "The download ",
               "Error", "error:", "not known to the server", "hides its message")
# Lines that name an error without being one: request addresses, the push service this desktop lacks.
HARMLESS = ("http://", "starting www download: ", "loading from cache: ", "Push registration failed")


class BackKeyTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "back-key-")
        # Each test's screenshots in a folder of its own, named as its ctest entry is.
        self.shots = os.path.join(SHOTS, self._testMethodName[len("test_"):]) if SHOTS else self.folder
        os.makedirs(self.shots, exist_ok=True)
        self.visits = []
        # A flow on a loaded machine may take longer than a stamina point's twelve minutes of wall clock: a point
        # recovered between two screenshots of home changes its plays and its PLAY button. On this copy of the
        # catalogue none recovers within a day.
        catalogue = os.path.join(self.folder, "catalogue")
        shutil.copytree(os.path.join(CONTENT, "Server"), catalogue)
        with open(os.path.join(catalogue, "game.json")) as file:
            rules = json.load(file)
        rules["stamina"]["recoverySeconds"] = 86400
        with open(os.path.join(catalogue, "game.json"), "w") as file:
            json.dump(rules, file)
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder,
                                                  catalogue=catalogue)
        self.lines = local_server.replay_start(wait=40)

    def tap(self, point, frames=1):
        self.lines += local_server.tap(point, frames).splitlines() + [SETTLE]

    def back(self, frames=60):
        self.lines += local_server.back_key(frames).splitlines() + [SETTLE]

    def shot(self, name):
        self.lines.append(f"screenshot {self.path(name)}")

    def path(self, name):
        return os.path.join(self.shots, name + ".png")

    # A flow is one replay of a few minutes; on a machine that runs every test at once, several times that.
    def run_game(self):
        code, log = local_server.run_game(GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"), "\n".join(self.lines + ["quit", ""]),
                                          self.server.url, timeout=1500, log_file=os.path.join(self.shots, "run.log"))
        local_server.check_exit(code, log)
        return log

    def differing_in(self, first, second, box):
        """The share of pixels of box = (left, top, right, bottom) that differ clearly between two screenshots."""
        left, top, right, bottom = box
        rows_a, rows_b = (read_png_rgb(self.path(name))[2] for name in (first, second))
        points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
        return sum(1 for x, y in points if max(abs(a - b) for a, b in zip(rows_a[y][x * 3:x * 3 + 3],
                                                                           rows_b[y][x * 3:x * 3 + 3])) > 24) / len(points)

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
        self.lines += [local_server.NO_PUSH_SERVICE, "wait 150", SETTLE]
        self.shot("guest-title-from-account")
        self.tap(TITLE_START, 150)
        self.shot("guest-tutorial-again")
        log = self.run_game()
        self.assertNotIn("not known to the server", log)
        self.assert_other("guest-title", "guest-account", "the account screen")
        self.assert_same("guest-title", "guest-title-from-account", "back at the title", 0.05)
        self.assert_other("guest-title", "guest-tutorial-again", "the title's START plays the first song again")

    def visit(self, name, opening, arrow, frames, came_from=None, share=0.01):
        """Opens a screen, panel or dialog by `opening` (which adds its lines), leaves it by the back key, opens it
        again and leaves it by its back arrow or close button at `arrow`. Both ways must end on the shot `came_from`,
        else on the place it was opened from (shot just before)."""
        origin = came_from or name + "-from"
        if came_from is None:
            self.shot(origin)
        opening()
        self.shot(name)
        self.back(frames)
        self.shot(name + "-by-key")
        opening()
        self.tap(arrow, frames)
        self.shot(name + "-by-arrow")
        self.visits.append((name, origin, share))

    def register(self):
        """The first song as a guest, quit from its pause menu to the account screen, and registration to home, shot
        as "home": the way every flow below starts. Its song is paused once and asks the server for a guest's play."""
        self.shot("title")
        self.tap(TITLE_START, 150)
        self.guest_account()
        self.registration()

    def registration(self):
        """From the guest's account screen, shot as "account-at-last", registration to home, shot as "home"."""
        self.shot("account-at-last")
        # Registration; the key on its notice answers it as its one button does: home.
        self.tap(ACCOUNT_NAME, 2)
        self.lines += ["text Mio", "wait 5"]
        self.tap(ACCOUNT_REGISTER, 90)
        self.shot("registered")
        self.back(240)
        self.shot("home-headline")
        self.back(30)                                   # the headline's one button
        self.shot("home")

    def guest_account(self):
        # The guest's song quit from its pause menu: the account screen, where the song would have ended.
        self.back(5)
        self.tap(PAUSE_QUIT, 120)

    def check_run(self, guest_songs=1, scores=0, items=0, pauses=1):
        """Runs the flow and checks its log: no error, the guest's songs' plays and nothing more asked as a guest, and
        the scores sent, items used and songs paused (the guest's among them). Answers the log."""
        log = self.run_game()
        errors = local_server.error_lines(log, ERROR_MARKS, HARMLESS)
        self.assertEqual([], errors, "\n".join(errors[:20]))
        requests = [line for line in log.splitlines() if "/api/" in line]
        self.assertEqual(guest_songs, sum("api/stamina?player=&use=1" in line for line in requests),
                         "the first songs as a guest")
        self.assertFalse([line for line in requests if "player=&" in line and "api/stamina" not in line],
                         "a guest asks nothing more of the server")
        self.assertEqual(scores, log.count("api/score"), "each result's score is sent once")
        self.assertEqual(items, log.count("api/items/use?"), "the songs begun with an item")
        self.assertEqual(pauses, log.count("play paused"), "the songs paused")
        # Every place opened and left both ways: the opening showed something else, and both ways led back.
        for name, origin, share in self.visits:
            with self.subTest(name):
                self.assert_other(origin, name, name + " opens")
                self.assert_same(origin, name + "-by-key", name + " left by the back key", share)
                self.assert_same(origin, name + "-by-arrow", name + " left by its arrow", share)
        return log

    def assert_home(self, shots):
        """Each of `shots` is home: home's plays, experience and counts change with each song, but its header (a
        title and MENU) tells it from every other screen (a title and the back arrow)."""
        for left in shots:
            self.assertLess(self.differing_in("home", left, HEADER), 0.01, left + ": home")

    def assert_not_home(self, shots):
        for other in shots:
            self.assertGreater(self.differing_in("home", other, HEADER), 0.03, other + " is not home")

    # The whole flow from an empty user folder is six replays of a few minutes each, so that they run side by side:
    # the guest's songs, registration and home's panels with song select; songs quit; songs failed to their result,
    # twice; the card and album screens; and the notice, support, option, help and account screens with the daily
    # greeting. Every replay but the first begins with the guest's song and registration.

    def test_the_guests_songs_registration_and_the_song_screens_are_left_by_the_back_key_and_by_their_arrows(self):
        tapping = lambda point, frames: lambda: self.tap(point, frames)
        # The first song, as a guest: the key pauses it and resumes it; quitting it from the pause menu leads where
        # the song would have ended, the account screen, which the key and its arrow leave for the title, since a
        # guest has no songs or home to go back to.
        self.shot("title")
        self.tap(TITLE_START, 150)
        self.shot("tutorial")
        self.back(5)
        self.shot("tutorial-paused")
        self.back(5)
        self.shot("tutorial-counting")
        self.lines.append("wait 185")
        self.shot("tutorial-resumed")

        def title_again():
            # The title registers for pushes again, which fail again on this desktop.
            self.lines += [local_server.NO_PUSH_SERVICE, "wait 150", SETTLE]
            self.shot("title-again")
            self.tap(TITLE_START, 150)

        self.guest_account()
        self.shot("account")
        self.back(30)
        title_again()
        self.guest_account()
        self.tap(BACK_ARROW, 30)
        title_again()
        self.guest_account()
        self.registration()
        # Home: the key asks whether to quit; the key and CANCEL answer the question.
        self.visit("quit-question", lambda: self.back(30), QUIT_CANCEL, 30)
        # Home's panels: the key closes the panel, and only the next press asks.
        self.visit("menu", tapping(HOME_MENU, 20), MENU_CLOSE, 20)
        self.visit("shop", tapping(HOME_SHOP, 200), SHOP_CLOSE, 40)
        # Song select, its record list and a song's ranking over that list, which goes back to the list.
        self.visit("song-select", tapping(HOME_PLAY, 200), BACK_ARROW, 300)
        self.tap(HOME_PLAY, 200)
        self.visit("records", tapping(SONG_RECORDS, 120), BACK_ARROW, 40)
        self.tap(SONG_RECORDS, 120)
        self.visit("records-ranking", tapping(RECORD_FIRST_ROW, 200), BACK_ARROW, 60)
        self.back(40)
        # The song-ready screen and the ranking over it.
        self.visit("song-ready", tapping(SONG_PLAY, 150), BACK_ARROW, 200)
        self.tap(SONG_PLAY, 150)
        self.visit("ready-ranking", tapping(READY_RANKING, 150), BACK_ARROW, 40)
        self.back(200)
        self.back(300)
        self.shot("home-at-last")

        # Three first songs as a guest, the first paused twice.
        self.check_run(guest_songs=3, pauses=4)
        # The guest's account screen: both ways to the title, the third time registration.
        self.assert_same("title", "title-again", "back at the title", 0.05)
        self.assert_same("account", "account-at-last", "the account screen again")
        self.assert_home(["home-at-last"])
        for first, second in (("tutorial", "tutorial-paused"), ("tutorial-paused", "tutorial-counting"),
                              ("title", "account")):
            self.assert_other(first, second, second)

    def test_song_select_after_a_quit_song_goes_home_by_the_back_key_and_by_its_arrow(self):
        # A song begun with a score boost and quit from its pause menu: song select, whose song-ready screen shows
        # the boost spent, and which the key and its arrow leave for home, not for the song-ready screen left.
        self.register()

        def quit_a_song(boost):
            self.tap(HOME_PLAY, 200)
            self.tap(SONG_PLAY, 150)
            if boost:
                self.tap(READY_BOOST, 10)
            self.tap(READY_START, 60)
            self.lines += ["settle 900", "wait 330"]
            self.back(30)
            self.tap(PAUSE_QUIT, 200)

        quit_a_song(True)
        self.tap(SONG_PLAY, 150)
        self.shot("ready-after-quit")
        self.back(200)
        self.shot("quit-song-select")
        self.back(300)
        self.shot("quit-song-select-by-key")
        quit_a_song(False)
        self.shot("quit-song-select-again")
        self.tap(BACK_ARROW, 300)
        self.shot("quit-song-select-by-arrow")

        self.check_run(items=1, pauses=1 + 2)
        self.assert_home(["quit-song-select-by-key", "quit-song-select-by-arrow"])
        self.assert_not_home(["quit-song-select", "quit-song-select-again", "ready-after-quit"])
        # Home's item counts and song-ready's agree.
        home_rows = read_png_rgb(self.path("quit-song-select-by-key"))[2]
        ready_rows = read_png_rgb(self.path("ready-after-quit"))[2]
        self.assertEqual("2", screen_text.read_text(home_rows, HOME_BOOSTS), "home: one boost spent of three")
        self.assertEqual("2", screen_text.read_text(ready_rows, READY_BOOSTS), "song-ready shows the same")

    def fail_a_song(self, pause=False):
        """A song to its result, nobody playing: the life runs out, counted from the music's first sound. A paused
        song is paused and resumed by the key, its frames before the pause counted with the rest."""
        self.tap(HOME_PLAY, 200)
        self.tap(SONG_PLAY, 150)
        self.lines += local_server.song_heard(READY_START).splitlines()
        played = 0
        if pause:
            played = SONG_BEFORE_PAUSE
            self.lines.append(f"wait {played}")
            self.shot("play")
            self.back(10)
            self.shot("play-paused")
            self.back(200)
        self.lines += local_server.song_lost(SETTLE, played)

    def test_the_result_and_its_menu_go_home_by_the_back_key_and_by_the_arrow(self):
        self.register()
        self.fail_a_song(pause=True)
        self.shot("result")
        self.visit("result-menu", lambda: self.tap(RESULT_MENU, 30), MENU_CLOSE, 20, share=0.05)
        self.back(300)
        self.shot("result-by-key")
        self.fail_a_song()
        self.tap(BACK_ARROW, 300)
        self.shot("result-by-arrow")

        # The guest's song, and the first failed song, paused.
        self.check_run(scores=2, pauses=1 + 1)
        self.assert_home(["result-by-key", "result-by-arrow"])
        self.assert_not_home(["result"])
        self.assert_other("play", "play-paused", "the pause menu")

    def test_the_screens_that_a_results_menu_opens_go_home_by_the_back_key(self):
        # The result's menu leads to song select, which goes back home, past the result and the song's preparation.
        self.register()
        self.fail_a_song()
        self.tap(RESULT_MENU, 30)
        self.tap(MENU_SONG_SELECT, 200)
        self.shot("song-select-from-result")
        self.back(300)
        self.shot("song-select-from-result-by-key")
        # A screen that the result's menu opens goes back home as well: the result started the history afresh, and
        # the song's preparation left for the song is not opened again.
        self.fail_a_song()
        self.tap(RESULT_MENU, 30)
        self.tap(MENU_ALBUM, 300)
        self.shot("album-from-result")
        self.back(300)
        self.shot("album-from-result-by-key")

        self.check_run(scores=2)
        self.assert_home(["song-select-from-result-by-key", "album-from-result-by-key"])
        self.assert_not_home(["song-select-from-result", "album-from-result"])
        self.assert_other("home", "song-select-from-result", "song select from the result")

    def test_the_card_and_album_screens_are_left_by_the_back_key_and_by_their_arrows(self):
        self.register()
        tapping = lambda point, frames: lambda: self.tap(point, frames)
        # The cards: a card's detail, the server's refusal of EVOLVE over it, the material panel and the card packs.
        # Opened from home, the screen's key (back to the screen before) and its arrow (home) end on home alike.
        self.visit("enhance", tapping(HOME_ENHANCE, 300), BACK_ARROW, 300, share=0.03)
        self.tap(HOME_ENHANCE, 300)
        self.visit("enhance-detail", tapping(ENHANCE_FIRST_CARD, 120), DETAIL_CLOSE, 40, share=0.03)
        self.tap(ENHANCE_FIRST_CARD, 120)
        self.visit("evolve-refused", tapping(DETAIL_EVOLVE, 60), REFUSAL_OK, 40, share=0.03)
        self.back(40)
        self.visit("enhance-panel", tapping(ENHANCE_PANEL_HANDLE, 60), ENHANCE_PANEL_OUT_HANDLE, 60, share=0.03)
        self.visit("enhance-shop", tapping(ENHANCE_CARD_PACKS, 200), SHOP_CLOSE, 60, share=0.03)
        self.back(300)
        # The album and a card's detail over it.
        self.visit("album", lambda: (self.tap(HOME_MENU, 20), self.tap(MENU_ALBUM, 300)), BACK_ARROW, 300)
        self.tap(HOME_MENU, 20)
        self.tap(MENU_ALBUM, 300)
        self.visit("album-detail", tapping(ALBUM_FIRST_CARD, 150), DETAIL_CLOSE, 40)
        self.back(300)
        self.shot("home-at-last")
        self.check_run()
        self.assert_home(["home-at-last"])

    def test_the_notice_support_option_help_and_account_screens_are_left_by_the_back_key_and_by_their_arrows(self):
        self.register()
        tapping = lambda point, frames: lambda: self.tap(point, frames)
        # Notices and a notice: the notice read, the list is shot again before the notice is left the second time.
        self.visit("notices", tapping(HOME_NOTICES, 200), BACK_ARROW, 300)
        self.tap(HOME_NOTICES, 200)
        self.tap(NOTICE_SECOND, 200)
        self.back(150)
        self.visit("notice-detail", tapping(NOTICE_SECOND, 200), BACK_ARROW, 150)
        self.back(300)
        # Support with its player panel, its web page and options; options' DONE goes back there as the key does.
        self.visit("support", lambda: (self.tap(HOME_MENU, 20), self.tap(MENU_SUPPORT, 60)), BACK_ARROW, 300)
        self.tap(HOME_MENU, 20)
        self.tap(MENU_SUPPORT, 60)
        self.visit("profile-mail", tapping(SUPPORT_MY_PLAYER, 30), PROFILE_CLOSE, 20)
        self.visit("web-page", tapping(SUPPORT_WEB_PAGE, 120), BACK_ARROW, 100)
        self.visit("options-from-support", tapping(SUPPORT_OPTIONS, 60), BACK_ARROW, 100)
        self.tap(SUPPORT_OPTIONS, 60)
        self.tap(OPTIONS_DONE, 100)
        self.shot("support-after-done")
        # The account screen from support: the key goes back there, its arrow home.
        self.tap(SUPPORT_ACCOUNT, 60)
        self.shot("account-from-support")
        self.back(300)
        self.shot("account-from-support-by-key")
        self.tap(SUPPORT_ACCOUNT, 60)
        self.tap(BACK_ARROW, 300)
        self.shot("account-from-support-by-arrow")
        # Options, help and the account screen from home, where its key and its arrow both go.
        self.visit("options", lambda: (self.tap(HOME_MENU, 20), self.tap(MENU_OPTIONS, 60)), BACK_ARROW, 300)
        self.visit("help", lambda: (self.tap(HOME_MENU, 20), self.tap(MENU_HELP, 60)), BACK_ARROW, 300)
        self.visit("account-from-home", tapping(HOME_ACCOUNT, 60), BACK_ARROW, 300)
        # The once-a-day greeting, which a later start of the day passes; it has no arrow, and its key goes home.
        self.shot("home-last")
        self.lines += ["level Daily", "wait 60", SETTLE]
        self.shot("daily")
        self.back(300)
        self.shot("home-after-daily")

        self.check_run()
        self.assert_home(["account-from-support-by-arrow"])
        self.assert_not_home(["account-from-support-by-key"])
        self.assert_same("support", "support-after-done", "options' DONE")
        self.assert_other("support-after-done", "account-from-support", "the account screen from support")
        self.assert_same("support-after-done", "account-from-support-by-key", "the account screen's key: support")
        self.assert_same("home-last", "home-after-daily", "the greeting's key")
        self.assert_other("home", "daily", "daily")

if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

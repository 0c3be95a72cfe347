#!/usr/bin/env python3
"""The built game under replay while its server goes away and comes back, and while a reply trickles in: each screen
that fetches data says that the server cannot be reached, shows no blank or zero as the player's state, asks again
when it is shown again (or when a button of it is tapped) and then shows what the server holds; a reply or a bundle that never ends is given up at its
deadline (shortened by the installation's setting) with the dialog's retry; what a notice's present or the server
changes shows on the next screen that shows it; and the dialogs say what happened and what to do in the player's
words.

    outage_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The game talks to a gate of the test's own on the loopback address, in front of the local game server. The gate
stops the server when the request that a step names arrives, so that the screen that sent it meets a server that is
gone, and starts it again with the next request that comes (the screen shown again once its dialog is closed), so
that every outage begins and ends at the same point of the game's own flow, however fast the replay runs. OUTAGE_SHOTS=DIR keeps the screenshots.
"""
import os
import sqlite3
import sys
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import pixel, read_png_rgb  # noqa: E402
import local_server  # noqa: E402
from local_server import Gate  # noqa: E402
import saved_files  # noqa: E402
from screen_text import read_text  # noqa: E402
from stall_watch import retried_when_held  # noqa: E402

# Display points at 640 x 960, from the top left.
TITLE_START = (320, 820)
HOME_SHOP = (320, 785)
HOME_NOTICES = (510, 785)
HOME_MENU = (570, 58)
MENU_HOME = (185, 290)
SHOP_CLOSE = (320, 880)
DIALOG_RETRY = (190, 600)
DIALOG_OK = (320, 600)

HOME_RECOVER = (130, 785)
HOME_CARDS = (175, 885)
ENHANCE_PANEL = (320, 937)
ENHANCE_FIRST_CARD = (110, 356)
ENHANCE_SECOND_CARD = (250, 356)
# The card detail's button: EVOLVE with the material panel in, the choice as base or material with it out.
DETAIL_ACTION = (320, 800)
ENHANCE_BUTTON = (500, 908)
ENHANCE_RESULT_OK = (320, 900)
GIFT_NOTICE = (320, 360)
SELECT_PLAY = (470, 770)
READY_RECOVER = (470, 760)
READY_RANKING = (170, 760)
# The ranking's tab of the second kind, and the leader card's picture on its first row.
RANKING_NORMAL = (320, 210)
RANKING_PICTURE = (130, 290, 170, 340)
RECORD_FIRST_ROW = (320, 286)
ENHANCE_CARD_PACKS = (525, 158)
ENHANCE_MORE_ROOM = (345, 158)
ALBUM_RARITY_TAB = (320, 162)
ENHANCE_STRIP_LEFT = (190, 228)
ENHANCE_STRIP_RIGHT = (450, 228)
SUPPORT_MY_PLAYER = (455, 525)
MY_PLAYER_CLOSE = (455, 640)
ACCOUNT_ID = (320, 610)
ACCOUNT_PASSWORD = (320, 700)
ACCOUNT_TAKE_OVER = (320, 795)
ACCOUNT_NAME = (320, 230)
ACCOUNT_REGISTER = (320, 414)
DIALOG_CANCEL = (450, 600)
SELECT_RECORDS = (320, 880)
SELECT_PREVIEW = (170, 770)
SELECT_SORT = (320, 660)
RECORDS_BACK = (58, 58)
RECORDS_BEST = (120, 180)
READY_START = (320, 870)
SHOP_ITEMS_TAB = (520, 120)
# Song-ready's title; song select's row of jackets; the lamps of the plays left on home's PLAY button.
READY_TITLE = (40, 128, 600, 172)
SELECT_JACKETS = (60, 250, 580, 450)
HOME_LAMPS = [(470 + 25 * lamp, 680) for lamp in range(5)]
# Home's player box (name, level, experience), the shop's counts of drinks and cards, and the enhancement screen's
# count of cards.
PLAYER_BOX = (40, 150, 600, 310)
# The middle of the leader card's picture on home.
LEADER_PICTURE = (90, 400, 190, 490)
# Home's name, level and counts of boosts, charges and drinks.
HOME_FIGURES = {"name": (56, 186, 420, 236), "level": (474, 186, 560, 236), "boosts": (160, 568, 225, 602),
                "charges": (355, 568, 420, 602), "drinks": (530, 568, 600, 602)}
SHOP_DRINKS = (50, 196, 140, 232)
SHOP_CARDS = (490, 196, 530, 232)
ENHANCE_CARDS = (110, 140, 210, 176)
# The card detail's level and its button.
DETAIL_LEVEL = (210, 560, 280, 600)
DETAIL_BUTTON = (170, 770, 470, 830)
# The card that evolves.
EVOLVING_CARD = 101
# The song-ready screen's counts of score boosts and full charges.
READY_FIGURES = {"boosts": (530, 578, 600, 612), "charges": (530, 643, 600, 677)}
# The support screen's take-over password; the name and the account id on its MY PLAYER panel.
SUPPORT_PASSWORD = (100, 190, 540, 246)
MY_PLAYER_FIGURES = {"name": (66, 382, 420, 424), "account id": (66, 482, 420, 524)}
# The album's card slots: the middle of each of the first three sections' first six; its list; the record list,
# its rows' bests, one row below the other.
ALBUM_SLOTS = [(x, y) for y in (336, 526, 716) for x in (80, 176, 272, 368, 464, 560)]
ALBUM_LIST = (20, 230, 620, 880)
RECORDS_LIST = (30, 230, 610, 900)
RECORD_BEST = (540, 290, 600, 324)
RECORD_ROW = 122
# The game's platform number, as its requests name it.
PLATFORM = 2
# The stamina drink's counter.
DRINK_ID = 1
# Frames at most that a settle waits for the server, which the gate may be starting meanwhile.
SETTLE = 20000
# The deadline of a whole reply in these runs, and the grace time of a download's: the game's setting, shortened.
REPLY_DEADLINE = 10
# The shop's picture carousel.
SHOP_PICTURES = (120, 330, 520, 640)
FAULTS = ("Exception", "NullReference")


def tap(point, settle=SETTLE, wait=30):
    """A tap, then frames until the server's answers are in, then `wait` frames more."""
    return local_server.tap(point, 2).splitlines() + [f"settle {settle}", f"wait {wait}"]


def dark_share(path, box):
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for x, y in points if max(pixel(rows, x, y)) < 60) / len(points)


def dash_or_text(path, box):
    """(whether the bright pixels in the box draw one short flat bar, a dash; whether they draw anything taller)."""
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom) for x in range(left, right) if max(pixel(rows, x, y)) > 150]
    if not points:
        return False, False
    width = max(x for x, _ in points) - min(x for x, _ in points) + 1
    height = max(y for _, y in points) - min(y for _, y in points) + 1
    return height <= 8 and 6 <= width <= 40, height > 12


def box_share(path, box, test):
    rows = read_png_rgb(path)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for x, y in points if test(pixel(rows, x, y))) / len(points)


def lit_lamps(path):
    rows = read_png_rgb(path)[2]
    return sum(1 for x, y in HOME_LAMPS if any(min(pixel(rows, x + dx, y)) > 200 for dx in range(-8, 9)))


def shown_dialogs(log):
    return [line.split("The dialog shows: ", 1)[1] for line in log.splitlines() if "The dialog shows: " in line]


class OutageTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "outage-")
        self.shots = os.environ.get("OUTAGE_SHOTS", self.folder)
        os.makedirs(self.shots, exist_ok=True)
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder)
        self.addCleanup(self.restart)
        self.home = os.path.join(self.folder, "home")
        self.player = saved_files.install(self.home, self.server.url, "Ann")[0]

    def restart(self):
        if self.server.process.poll() is not None:
            self.server.start()

    def shot(self, name):
        return os.path.join(self.shots, name + ".png")

    def screenshot(self, name):
        return [f"screenshot {self.shot(name)}"]

    def run_game(self, gate, lines, name, **settings):
        code, log = local_server.run_game(GAME, self.home, os.path.join(self.folder, name + ".replay"),
                                          "\n".join(local_server.replay_start(wait=400) + lines + ["quit", ""]),
                                          gate.url, timeout=600, log_file=os.path.join(self.shots, name + ".log"),
                                          **settings)
        local_server.check_exit(code, log)
        for fault in FAULTS:
            self.assertNotIn(fault, log)
        return log

    def read(self, name, box, threshold=90):
        return read_text(read_png_rgb(self.shot(name))[2], box, "0123456789", threshold)

    def test_every_screen_that_fetches_says_when_the_server_is_gone_asks_again_when_shown_and_shows_what_it_holds(self):
        # The screens in the order a player meets them, each with the request whose arrival takes the server away,
        # the way there, and the way to show it again once the dialog is closed.
        def level(name, wait=30):
            return [f"level {name}", f"settle {SETTLE}", f"wait {wait}"]

        back = local_server.back_key(2).splitlines() + [f"settle {SETTLE}", "wait 30"]
        # Home is shown again by its MENU's HOME, as a player would.
        screens = [("home", "api/profile", tap(TITLE_START), tap(HOME_MENU) + tap(MENU_HOME)),
                   ("shop", "api/shop?", tap(HOME_SHOP), tap(SHOP_CLOSE) + tap(HOME_SHOP)),
                   ("enhance", "api/cards", tap(SHOP_CLOSE) + level("Enhance"), level("Enhance")),
                   ("notices", "api/notices", level("Notices"), level("Notices")),
                   ("notice", "api/notice?", tap(GIFT_NOTICE), back + tap(GIFT_NOTICE)),
                   # The present made the cached profile stale: the support screen asks the server for it, and its
                   # MY PLAYER panel asks again.
                   ("support", "api/profile", level("Support"), tap(SUPPORT_MY_PLAYER)),
                   ("songs", "api/songs", level("SongSelect", 60), level("SongSelect", 60)),
                   # The record list asks for the profile (the cache answers it here) and then for the songs.
                   ("records", "api/songs", tap(SELECT_RECORDS, wait=120),
                    tap(RECORDS_BACK) + tap(SELECT_RECORDS, wait=120)),
                   ("ready", "api/tips", tap(RECORDS_BACK) + tap(SELECT_PLAY), back + tap(SELECT_PLAY)),
                   ("ranking", "api/ranking", tap(READY_RANKING), back + tap(READY_RANKING))]
        later = [("account", "api/profile"), ("album", "api/cards")]
        gate = Gate(self.server, [request for _, request, _, _ in screens] + [request for _, request in later])
        self.addCleanup(gate.stop)
        lines = []
        for name, _, steps, again in screens:
            lines += steps + self.screenshot(name + "-down") + tap(DIALOG_OK, wait=60)
            lines += self.screenshot(name + "-closed")
            lines += again + self.screenshot(name)
        lines += tap(MY_PLAYER_CLOSE) + level("Support") + self.screenshot("support-again")
        # The notice's present changed the player's cards and drinks: the screens that show them show the change.
        lines += ["level Enhance", f"settle {SETTLE}", "wait 30"] + self.screenshot("enhance-after-gift")
        lines += tap(ENHANCE_CARD_PACKS, wait=100) + self.screenshot("shop-after-gift")
        # A take-over with a wrong password: the dialog says what to do.
        before = self.server.api("api/profile?player=%s&view=m" % self.player)
        lines += ["level Account", f"settle {SETTLE}", "wait 60"]
        lines += local_server.tap(ACCOUNT_ID, 2).splitlines() + [f"text {before['accountId']}", "wait 5"]
        lines += local_server.tap(ACCOUNT_PASSWORD, 2).splitlines() + ["text WRONG234", "wait 5"]
        lines += tap(ACCOUNT_TAKE_OVER)
        lines += self.screenshot("take-over-refused") + tap(DIALOG_OK)
        # Registering over the device's player asks the server first whether it is still here: with the server gone
        # the screen says so, and asked again it names the player the server holds.
        lines += local_server.tap(ACCOUNT_NAME, 2).splitlines() + ["text Neo", "wait 5"]
        lines += tap(ACCOUNT_REGISTER) + self.screenshot("account-down") + tap(DIALOG_OK, wait=60)
        lines += self.screenshot("account-closed") + tap(ACCOUNT_REGISTER) + self.screenshot("account")
        lines += tap(DIALOG_CANCEL)
        # The take-over, even refused, may have changed what the player holds: the album asks for the cards.
        lines += level("Album", 120) + self.screenshot("album-down") + tap(DIALOG_OK, wait=60)
        lines += self.screenshot("album-closed") + level("Album", 120) + self.screenshot("album")
        log = self.run_game(gate, lines, "outages")
        refused = [shown for shown in shown_dialogs(log) if "password is wrong" in shown]
        self.assertEqual(1, len(refused), "\n".join(shown_dialogs(log)))
        self.assertIn("Check both on the SUPPORT screen", refused[0].replace("\u00a0", " "))
        self.assertTrue("The dialog shows a failed reply: BadRequest" in log, "the code went to the log")

        requests = [request for _, request, _, _ in screens] + [request for _, request in later]
        self.assertEqual([event for request in requests for event in (("down", request), ("back", request))],
                         gate.events, "each screen's request found the server gone, and its next one found it back")
        unreachable = [shown.replace("\u00a0", " ") for shown in shown_dialogs(log) if "cannot be reached" in shown]
        self.assertEqual(len(requests), len(unreachable), "\n".join(shown_dialogs(log)))
        # Each says what helps where it shows: a screen that asks again when it is opened again says so; REGISTER,
        # whose question asks the server first, is tapped again.
        steps = ["then open this screen again" if name != "account" else "Then tap REGISTER again."
                 for name in [name for name, _, _, _ in screens] + [name for name, _ in later]]
        for shown, step in zip(unreachable, steps):
            self.assertIn(step, shown)
            self.assertEqual(step == "Then tap REGISTER again.", "open this screen again" not in shown, shown)
        self.assertEqual(len(requests), log.count("The dialog shows a failed reply: NetworkError"),
                         "the code went to the log")

        # Home: once the dialog is closed, a dash for the name and each figure, not a blank or a zero; the player once
        # the server is back.
        for figure, box in HOME_FIGURES.items():
            self.assertEqual((True, False), dash_or_text(self.shot("home-closed"), box), figure + " unknown")
            self.assertEqual((False, True), dash_or_text(self.shot("home"), box), figure + " shown")
        self.assertGreater(abs(dark_share(self.shot("home"), PLAYER_BOX) - dark_share(self.shot("home-down"),
                                                                                        PLAYER_BOX)), 0.01)
        # Song-ready: a dash for each item count while its data is not all in.
        for figure, box in READY_FIGURES.items():
            self.assertEqual((True, False), dash_or_text(self.shot("ready-closed"), box), figure + " unknown")
            self.assertEqual((False, True), dash_or_text(self.shot("ready"), box), figure + " shown")
        # The support screen: a dash for the password until the server's is in; MY PLAYER, asked again, shows the
        # player.
        self.assertEqual((True, False), dash_or_text(self.shot("support-closed"), SUPPORT_PASSWORD), "no password")
        self.assertEqual((False, True), dash_or_text(self.shot("support-again"), SUPPORT_PASSWORD), "the password")
        for figure, box in MY_PLAYER_FIGURES.items():
            self.assertEqual((False, True), dash_or_text(self.shot("support"), box), figure + " shown")
        # The shop: no count of none while the server is away; the server's counts once it is back, and after the
        # present.
        after = self.server.api("api/profile?player=%s&view=m" % self.player)
        self.assertEqual(len(before["cards"]) + 1, len(after["cards"]), "the present's card")
        self.assertTrue("api/present?" in log, "the present taken")
        # Under the dialog's shade the counts are dim.
        self.assertEqual("", self.read("shop-down", SHOP_DRINKS, 40), "no drinks shown as none")
        self.assertEqual("", self.read("enhance-down", ENHANCE_CARDS, 40), "no cards shown as none")
        for shots, profile in ((("shop", "enhance"), before), (("shop-after-gift", "enhance-after-gift"), after)):
            drinks = next(item["count"] for item in profile["items"] if item["id"] == DRINK_ID)
            self.assertEqual(str(drinks), self.read(shots[0], SHOP_DRINKS), shots[0])
            self.assertEqual(str(len(profile["cards"])), self.read(shots[0], SHOP_CARDS), shots[0])
            # "5 / 30": the grey slash is not read.
            self.assertEqual("%d%d" % (len(profile["cards"]), profile["cardCapacity"]),
                             self.read(shots[1], ENHANCE_CARDS, 160), shots[1])

        # The record list: no row while the server is away; the server's songs and bests once it is back.
        self.assertLess(box_share(self.shot("records-closed"), RECORDS_LIST, lambda colour: max(colour) > 120), 0.002)
        # By number, the newest first.
        songs = sorted(self.server.api("api/songs?platform=%d" % PLATFORM), key=lambda song: -song["songId"])
        bests = {record["songId"]: record["value0"] for record in after["songs"]}
        left, top, right, bottom = RECORD_BEST
        rows = [(left, top + row * RECORD_ROW, right, bottom + row * RECORD_ROW) for row in range(len(songs) + 1)]
        self.assertTrue(any(song["songId"] not in bests for song in songs), "a song without a record")
        # A song without a record shows a best of 0.
        for song, box in zip(songs, rows):
            self.assertEqual(str(bests.get(song["songId"], 0)), self.read("records", box, 30), song["songId"])
        self.assertEqual((False, False), dash_or_text(self.shot("records"), rows[-1]), "no row more")
        # The album: no card slot, taken or not, while the cards are not in; the cards the player holds once they
        # are.
        self.assertLess(box_share(self.shot("album-closed"), ALBUM_LIST, lambda colour: max(colour) > 45), 0.002)
        obtained = sum(1 for card in self.server.api("api/cards?player=%s&platform=%d" % (self.player, PLATFORM))
                       if card["obtained"] == 1)
        pictures = sum(1 for x, y in ALBUM_SLOTS
                       if box_share(self.shot("album"), (x - 30, y - 40, x + 30, y + 40), lambda c: max(c) > 120) > 0.3)
        self.assertEqual(obtained, pictures, "the obtained cards' pictures")
        # The account screen asked no question while the server was away; asked again, it names the player the
        # server holds.
        questions = [shown for shown in shown_dialogs(log) if "This device has the player" in shown]
        self.assertEqual(1, len(questions), "\n".join(shown_dialogs(log)))
        self.assertIn("player %s" % after["name"], questions[0])
        self.assertIn("account id %s" % after["accountId"], questions[0])

    def test_a_screen_whose_load_failed_asks_again_from_its_buttons_and_shows_nothing_it_does_not_know(self):
        # Bests that order the songs otherwise than by number.
        with sqlite3.connect(os.path.join(self.folder, "server", "players.sqlite"), timeout=60) as connection:
            connection.execute("UPDATE songs SET value0 = 1000 - song")
        # Song select's load fails four times: each of its buttons, tapped then, asks the server again.
        buttons = {"play": SELECT_PLAY, "preview": SELECT_PREVIEW, "records": SELECT_RECORDS, "sort": SELECT_SORT}
        to_select = ["level SongSelect", f"settle {SETTLE}", "wait 60"]
        # The shop's load fails: a tab tapped then asks again.
        lines = tap(TITLE_START) + tap(HOME_SHOP) + tap(DIALOG_OK) + self.screenshot("shop-tab-closed")
        lines += tap(SHOP_ITEMS_TAB, wait=120) + self.screenshot("shop-tab") + tap(SHOP_CLOSE)
        for name, button in buttons.items():
            lines += to_select + tap(DIALOG_OK) + self.screenshot("select-" + name + "-closed")
            lines += tap(button, wait=120) + self.screenshot("select-" + name)
            if name == "records":
                lines += tap(RECORDS_BACK, wait=60)
        # The record list's load fails; BEST tapped then is the order of the rows that come, asked again by the tap
        # and when the list is opened again.
        lines += tap(SELECT_RECORDS, wait=120) + tap(DIALOG_OK) + tap(RECORDS_BEST, wait=120)
        lines += self.screenshot("records-best") + tap(RECORDS_BACK) + tap(SELECT_RECORDS, wait=120)
        lines += self.screenshot("records-best-again") + tap(RECORDS_BACK)
        # Song-ready's load fails: START asks again and shows the song.
        lines += tap(SELECT_PLAY, wait=60) + tap(DIALOG_OK) + self.screenshot("ready-closed")
        lines += tap(READY_START, wait=60) + self.screenshot("ready-asked-again")
        # Home's load fails after the plays were known: no lamp says how many are left.
        lines += ["level Home", f"settle {SETTLE}", "wait 60"] + tap(DIALOG_OK, wait=60)
        lines += self.screenshot("home-lamps-closed") + tap(HOME_MENU) + tap(MENU_HOME)
        lines += self.screenshot("home-lamps")
        outages = ["api/shop?"] + ["api/songs"] * (len(buttons) + 1) + ["api/tips", "api/profile"]
        gate = Gate(self.server, outages)
        self.addCleanup(gate.stop)
        self.run_game(gate, lines, "asked-again")
        # A load that was not asked again leaves the server stopped.
        self.restart()

        def bright(name, box):
            return box_share(self.shot(name), box, lambda colour: max(colour) > 120)

        self.assertLess(bright("shop-tab-closed", SHOP_PICTURES), 0.05, "no shop pictures")
        self.assertGreater(bright("shop-tab", SHOP_PICTURES), 0.1, "the shop asked again")
        for name in buttons:
            self.assertLess(bright("select-%s-closed" % name, SELECT_JACKETS), 0.02, name + ": no songs")
            self.assertGreater(bright("select-" + name, SELECT_JACKETS), 0.2, name + " asked again")
        # Best first, then by number, the newest first, for the songs without a record.
        songs = sorted(self.server.api("api/songs?platform=%d" % PLATFORM), key=lambda song: -song["songId"])
        profile = self.server.api("api/profile?player=%s&view=m" % self.player)
        bests = {record["songId"]: record["value0"] for record in profile["songs"]}
        expected = sorted((bests.get(song["songId"], 0) for song in songs), reverse=True)
        self.assertNotEqual([bests.get(song["songId"], 0) for song in songs], expected, "the orders differ")
        left, top, right, bottom = RECORD_BEST
        for shot in ("records-best", "records-best-again"):
            shown = [self.read(shot, (left, top + row * RECORD_ROW, right, bottom + row * RECORD_ROW), 30)
                     for row in range(len(songs))]
            self.assertEqual([str(best) for best in expected], shown, shot)
        self.assertLess(bright("ready-closed", READY_TITLE), 0.005, "no title")
        self.assertGreater(bright("ready-asked-again", READY_TITLE), 0.02, "the song's title")
        self.assertEqual(0, lit_lamps(self.shot("home-lamps-closed")), "no plays known")
        self.assertEqual(5, lit_lamps(self.shot("home-lamps")), "the plays left")
        self.assertEqual([event for request in outages for event in (("down", request), ("back", request))],
                         gate.events, "each failed load, and the next request found the server back")

    def test_home_and_the_card_screens_whose_load_failed_ask_again_from_each_of_their_buttons(self):
        # The album's load fails (before anything has put the cards in the reply cache): a tab tapped then asks again
        # and shows the cards by that tab. Home's load fails: RECOVER, tapped then, asks again and home shows the
        # player. The enhancement screen's load fails five times: MORE ROOM, CARD PACKS, the strip's arrows and the
        # material panel's handle, each tapped then, ask again, and the screen shows the player's cards.
        lines = ["level Album", f"settle {SETTLE}", "wait 30"] + tap(DIALOG_OK) + self.screenshot("album-closed")
        lines += tap(ALBUM_RARITY_TAB, wait=120) + self.screenshot("album")
        lines += ["level Home", f"settle {SETTLE}", "wait 30"] + tap(DIALOG_OK) + self.screenshot("home-closed")
        lines += tap(HOME_RECOVER, wait=60) + self.screenshot("home")
        buttons = {"more-room": ENHANCE_MORE_ROOM, "card-packs": ENHANCE_CARD_PACKS, "left": ENHANCE_STRIP_LEFT,
                   "right": ENHANCE_STRIP_RIGHT, "panel": ENHANCE_PANEL}
        for name, button in buttons.items():
            lines += ["level Enhance", f"settle {SETTLE}", "wait 30"] + tap(DIALOG_OK)
            lines += self.screenshot("enhance-" + name + "-closed") + tap(button, wait=60)
            lines += self.screenshot("enhance-" + name)
        outages = ["api/cards", "api/profile", ("api/cards", "api/notices")] + ["api/cards"] * (len(buttons) - 1)
        gate = Gate(self.server, outages)
        self.addCleanup(gate.stop)
        log = self.run_game(gate, lines, "asked-again-by-buttons")
        self.assertEqual([event for request in ["api/cards", "api/profile"] + ["api/cards"] * len(buttons)
                          for event in (("down", request), ("back", request))],
                         gate.events, "each failed load, and the tap's request found the server back")
        bright = lambda shot: box_share(self.shot(shot), ALBUM_LIST, lambda colour: max(colour) > 120)  # noqa: E731
        self.assertLess(bright("album-closed"), 0.002, "no cards")
        self.assertGreater(bright("album"), 0.02, "the album asked again")
        for figure, box in HOME_FIGURES.items():
            self.assertEqual((True, False), dash_or_text(self.shot("home-closed"), box), figure + " unknown")
            self.assertEqual((False, True), dash_or_text(self.shot("home"), box), figure + " shown")
        profile = self.server.api("api/profile?player=%s&view=m" % self.player)
        for name in buttons:
            self.assertEqual("", self.read("enhance-%s-closed" % name, ENHANCE_CARDS, 160), name + ": no count")
            self.assertEqual("%d%d" % (len(profile["cards"]), profile["cardCapacity"]),
                             self.read("enhance-" + name, ENHANCE_CARDS, 160), name + " asked again")

    def test_a_ranking_whose_load_failed_asks_again_when_shown_or_tapped_and_shows_the_leaders(self):
        # Home's card list fails, so the ranking panel asks the server for it and meets it gone: behind song-ready,
        # shown then, it asks again; opened over the record list, a tab tapped then asks again and shows the kind
        # tapped. Either way every entrant comes with its leader card.
        ways = [("ready", tap(SELECT_PLAY, wait=150), tap(READY_RANKING, wait=200), "easy"),
                ("records", tap(SELECT_RECORDS, wait=120) + tap(RECORD_FIRST_ROW, wait=200),
                 tap(RANKING_NORMAL, wait=200), "normal")]
        for name, to_failure, ask_again, kind in ways:
            with self.subTest(name):
                self.home = os.path.join(self.folder, "home-" + name)
                saved_files.install(self.home, self.server.url, "Ann")
                lines = tap(TITLE_START) + tap(DIALOG_OK) + ["level SongSelect", f"settle {SETTLE}", "wait 60"]
                lines += to_failure + tap(DIALOG_OK) + self.screenshot("ranking-%s-closed" % name)
                lines += ask_again + self.screenshot("ranking-" + name)
                gate = Gate(self.server, ["api/cards"] * 2)
                self.addCleanup(gate.stop)
                self.run_game(gate, lines, "ranking-" + name)
                self.restart()
                for shot, least, most, what in (("-closed", 0, 0.02, "nothing asked again yet"),
                                                 ("", 0.3, 1, "the first entrant's leader card")):
                    shown = box_share(self.shot("ranking-" + name + shot), RANKING_PICTURE, lambda c: max(c) > 120)
                    self.assertTrue(least <= shown <= most, (what, shown))
                self.assertEqual(2, [event for event, _ in gate.events].count("down"), "both card lists failed")
                # The card list asked again, then the ranking of the kind shown.
                asked = [path for path in gate.forwarded if "api/cards" in path or "api/ranking" in path]
                self.assertEqual(["/api/cards", "/api/ranking"], [path.split("?")[0] for path in asked[:2]], asked)
                self.assertIn("kind=" + kind, asked[1])

    def test_home_shows_the_profile_it_has_when_a_later_request_of_its_chain_fails(self):
        gate = Gate(self.server, ["api/notices"])
        self.addCleanup(gate.stop)
        lines = tap(TITLE_START) + self.screenshot("home-notices-down") + tap(DIALOG_OK, wait=60)
        lines += self.screenshot("home-notices-closed")
        self.run_game(gate, lines, "notices-down")
        # The leader card's picture, asked for after the dialog, may bring the server back.
        self.assertEqual(("down", "api/notices"), gate.events[0])
        self.restart()
        profile = self.server.api("api/profile?player=%s&view=m" % self.player)
        drinks = next(item["count"] for item in profile["items"] if item["id"] == DRINK_ID)
        self.assertEqual(str(drinks), self.read("home-notices-closed", HOME_FIGURES["drinks"]))
        for figure, box in HOME_FIGURES.items():
            self.assertEqual((False, True), dash_or_text(self.shot("home-notices-closed"), box), figure + " shown")
        # The leader card's own picture, not the stand-in of one still loading.
        self.assertGreater(box_share(self.shot("home-notices-closed"), LEADER_PICTURE,
                                     lambda colour: colour[0] > 120 and colour[0] > colour[2] + 40), 0.3)

    def test_a_change_whose_profile_does_not_come_shows_no_figure_from_before_it_and_nothing_used_up_to_pick(self):
        # RECOVER on home, an enhancement and an evolution: each is answered, and the profile asked for after it
        # finds the server gone.
        def spend_plays():
            self.server.api("api/stamina?player=%s&use=5" % self.player)

        def bring_to_highest_level():
            with sqlite3.connect(os.path.join(self.folder, "server", "players.sqlite"), timeout=60) as connection:
                connection.execute("UPDATE cards SET experience = 10000000 WHERE card = ? AND player = (SELECT player "
                                   "FROM cards WHERE card = ? ORDER BY uid LIMIT 1)", (EVOLVING_CARD, EVOLVING_CARD))

        # The first card as base; the grid, narrowed to its group, then lists the other card of the group second.
        to_enhance = tap(HOME_CARDS, wait=60) + tap(ENHANCE_PANEL) + tap(ENHANCE_FIRST_CARD)
        to_enhance += tap(DETAIL_ACTION, wait=200)
        to_enhance += tap(ENHANCE_SECOND_CARD) + tap(DETAIL_ACTION) + tap(ENHANCE_BUTTON, wait=300)
        changes = [("recover", spend_plays, "api/items/use", tap(HOME_RECOVER, wait=60)),
                   ("ready", spend_plays, "api/items/use", ["level SongSelect", f"settle {SETTLE}", "wait 60"]
                    + tap(SELECT_PLAY, wait=60) + tap(READY_RECOVER, wait=60)),
                   ("enhance", None, "api/enhance", to_enhance + tap(ENHANCE_RESULT_OK, wait=60)),
                   ("evolve", bring_to_highest_level, "api/evolve", tap(HOME_CARDS, wait=60)
                    + tap(ENHANCE_FIRST_CARD, wait=60) + tap(DETAIL_ACTION, wait=60))]
        for name, prepare, change, steps in changes:
            with self.subTest(name):
                if prepare:
                    prepare()
                gate = Gate(self.server, [("api/profile", change)])
                self.addCleanup(gate.stop)
                shot = "refetch-" + name
                lines = tap(TITLE_START) + steps + tap(DIALOG_OK, wait=60) + self.screenshot(shot)
                if name in ("enhance", "evolve"):
                    # The used-up card's place tapped, chosen again, or evolved again.
                    lines += tap(ENHANCE_SECOND_CARD if name == "enhance" else ENHANCE_FIRST_CARD, wait=60)
                    lines += tap(DETAIL_ACTION)
                log = self.run_game(gate, lines, shot)
                self.assertEqual(("down", "api/profile"), gate.events[0], name)
                self.assertTrue(any(change in path for path in gate.forwarded), name + " answered")
                self.restart()
                if name == "recover":
                    for figure, box in HOME_FIGURES.items():
                        self.assertEqual((True, False), dash_or_text(self.shot(shot), box), figure + " unknown")
                elif name == "ready":
                    for figure, box in READY_FIGURES.items():
                        self.assertEqual((True, False), dash_or_text(self.shot(shot), box), figure + " unknown")
                elif name == "enhance":
                    self.assertEqual("", self.read(shot, ENHANCE_CARDS, 160), "no count from before")
                    self.assertEqual(2, log.count("card chosen"), "no card chosen once the profile failed")
                    self.assertEqual(2, log.count("card tapped"), "no card left to tap")
                else:
                    self.assertEqual((True, False), dash_or_text(self.shot(shot), DETAIL_LEVEL), "no level")
                    self.assertLess(box_share(self.shot(shot), DETAIL_BUTTON, lambda colour: max(colour) > 150), 0.05,
                                    "no EVOLVE")
                    self.assertEqual(1, sum("api/evolve" in path for path in gate.forwarded), "not evolved again")

    def test_a_new_installation_whose_first_start_meets_no_server_plays_its_first_song_at_the_next_start(self):
        # A new installation and no server: the title says so and that START goes on; START opens the first song,
        # whose play-start request is not answered either, and its dialog's OK goes back to the title, not on to the
        # account screen past the song. The server is back for the title's next request, and the next START plays
        # the first song.
        gate = Gate(self.server, down_through="&use=1")
        self.addCleanup(gate.stop)
        home = os.path.join(self.folder, "new")
        lines = local_server.replay_start(wait=400) + ["settle 1500"] + tap(DIALOG_OK, 1500, wait=60)
        lines += local_server.tap(TITLE_START, 150).splitlines() + ["settle 1500", "wait 30"]
        lines += self.screenshot("first-song-unreachable") + tap(DIALOG_OK)
        # The title waits for its music before START answers.
        lines += [f"listen {local_server.LISTEN}", "wait 60"]
        lines += self.screenshot("first-song-title-again")
        lines += local_server.tap(TITLE_START, 150).splitlines() + ["settle 1500", "wait 120"]
        lines += self.screenshot("first-song-plays")
        lines += [f"wait {local_server.FIRST_SONG_LOST}", "settle 1500", "wait 60"] + self.screenshot("first-song-lost")
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, "first-song.replay"),
                                          "\n".join(lines + ["quit", ""]), gate.url, timeout=600,
                                          log_file=os.path.join(self.shots, "first-song.log"))
        local_server.check_exit(code, log)
        for fault in FAULTS:
            self.assertNotIn(fault, log)
        unanswered = [path for kind, path in gate.events if kind == "unanswered"]
        self.assertTrue(unanswered and "&use=1" in unanswered[-1], gate.events)
        self.assertIn(("back", "&use=1"), gate.events)
        # The next START's request is answered: the song plays once the server answers, never without it.
        self.assertEqual(1, sum("&use=1" in path for path in gate.forwarded), gate.forwarded)
        shown = [text.replace("\u00a0", " ") for text in shown_dialogs(log)]
        # The title's, the play screen's, and the first song's own when its untouched life runs out.
        self.assertEqual(3, len(shown), shown)
        self.assertTrue("cannot be reached" in shown[0] and "Then tap START." in shown[0], shown)
        self.assertTrue("cannot be reached" in shown[1] and "Then start the song again." in shown[1], shown)
        self.assertTrue(shown[2].startswith("Your life ran out"), shown)
        # The title asks for the version each time it is shown: once at start-up, once after the dialog's OK.
        self.assertEqual(2, log.count("api/version?"), "the title again")

    def test_a_play_whose_start_is_not_answered_goes_back_to_the_title_by_its_dialogs_second_answer(self):
        # The play-start reply of a song started from song-ready trickles past its deadline: the dialog says, by the
        # names of its buttons, that BACK goes back to the title, and it leads there, not to the launcher that the
        # play scene names for the launcher's own plays.
        gate = Gate(self.server, trickle="&use=1")
        self.addCleanup(gate.stop)
        lines = tap(TITLE_START) + ["level SongSelect", f"settle {SETTLE}", "wait 60"] + tap(SELECT_PLAY, wait=150)
        # Past the loading text's least time, which the downloads may end before, to the play screen's request.
        lines += tap(READY_START, wait=60) + ["wait 600", f"settle {SETTLE}", "wait 30"]
        lines += self.screenshot("play-start-late") + tap(DIALOG_CANCEL, wait=120)
        lines += self.screenshot("play-start-given-up")
        log = self.run_game(gate, lines, "play-start-late", MORIK_REPLY_DEADLINE=str(REPLY_DEADLINE))
        self.assertEqual("trickle", gate.events[0][0], gate.events)
        shown = [text.replace("\u00a0", " ") for text in shown_dialogs(log)]
        self.assertTrue(any("BACK goes back to the title" in text for text in shown), shown)
        # The title asks for the version each time it is shown.
        self.assertEqual(2, log.count("api/version?"), "the title again")

    def test_a_reply_that_trickles_in_is_given_up_at_its_deadline_and_tried_again(self):
        # Each kind of download the game makes: the piece of its address that the gate trickles, the way to the screen
        # that asks for it, the start of the log line that gives it up, what its dialog says, the code it logs, and
        # the part of the screen that fills once it is tried again.
        kinds = [("reply", "api/profile", tap(TITLE_START), "The server's reply did not come in full within %d s",
                  "not answering", "a failed reply: Timeout", PLAYER_BOX),
                 ("bundle", "bundles/shop/", tap(TITLE_START) + tap(HOME_SHOP),
                  "The download did not come in full within %d", "taking too long", "a failed download: Timeout",
                  SHOP_PICTURES)]
        for name, trickled, steps, given_up, said, code, box in kinds:
            with self.subTest(name):
                # The short deadline holds for every reply of the run: a machine that holds the game, the gate or the
                # server for longer gives up replies that were not trickled.
                def attempt():
                    gate = Gate(self.server, trickle=trickled)
                    self.addCleanup(gate.stop)
                    shot = "trickle-" + name
                    lines = (steps + self.screenshot(shot + "-down") + tap(DIALOG_RETRY, wait=120) +
                             self.screenshot(shot))
                    log = self.run_game(gate, lines, shot, MORIK_REPLY_DEADLINE=str(REPLY_DEADLINE))
                    self.assertEqual("trickle", gate.events[0][0])
                    path = gate.events[0][1]
                    self.assertIn(trickled, path)
                    self.assertTrue(given_up % REPLY_DEADLINE in log, "the deadline gave it up")
                    shown = [text.replace("\u00a0", " ") for text in shown_dialogs(log)]
                    self.assertTrue(any(said in text and "ok to try again" in text.lower() for text in shown), shown)
                    self.assertTrue("The dialog shows " + code in log, "the code went to the log")
                    # Bytes came one by one, and the game gave the reply up at its deadline, not for a stall, which it
                    # would have logged first: however busy the machine made the gaps.
                    self.assertGreaterEqual(len(gate.gaps), 2, "the reply trickled")
                    self.assertNotIn("The server did not answer in time", log, "the reply kept trickling: no stall")
                    self.assertIn(path, gate.forwarded, "asked again and answered")
                    tried_again = dark_share(self.shot(shot), box) - dark_share(self.shot(shot + "-down"), box)
                    self.assertGreater(abs(tried_again), 0.01, "the screen once tried again")

                retried_when_held(attempt)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

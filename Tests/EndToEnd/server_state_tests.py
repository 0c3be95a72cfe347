#!/usr/bin/env python3
"""The built game under replay against the local game server, in one walk: after each thing that changes what the
player holds (RECOVER, a score boost used by a play quit from its pause menu, an evolution, an enhancement, a take-over
to this device), every screen that shows what it changed shows what the server now holds, read from the screenshots
and checked against the server's own answers: home's counts, level, plays left and leader card, the shop's counts,
the song-ready screen's items, the enhancement screen's count, the card detail, the album and MY PLAYER.

    server_state_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

Before the run the player's plays are spent and its first card is brought to its highest level in the server's
database, so that RECOVER and EVOLVE are offered; a second player, whose figures differ, waits to be taken over.
SERVER_STATE_SHOTS=DIR keeps the screenshots.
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
import saved_files  # noqa: E402
from screen_text import read_text  # noqa: E402

# Display points at 640 x 960, from the top left.
TITLE_START = (320, 820)
HOME_MENU = (570, 58)
HOME_RECOVER = (130, 785)
HOME_SHOP = (320, 785)
HOME_PLAY = (320, 670)
HOME_CARDS = (175, 885)
HOME_ACCOUNT = (465, 885)
MENU_ALBUM = (455, 400)
MENU_SUPPORT = (455, 510)
SUPPORT_MY_PLAYER = (455, 525)
HEADER_BACK = (58, 58)
SHOP_CLOSE = (320, 880)
SELECT_PLAY = (470, 770)
READY_BOOST = (70, 595)
READY_START = (320, 870)
PAUSE_QUIT = (320, 540)
DIALOG_OK = (320, 600)
ENHANCE_PANEL = (320, 937)
ENHANCE_FIRST_CARD = (110, 356)
ENHANCE_SECOND_CARD = (250, 356)
# The card detail's button: EVOLVE with the material panel in, the choice as base or material with it out.
DETAIL_ACTION = (320, 800)
DETAIL_CLOSE = (320, 885)
ENHANCE_BUTTON = (500, 908)
ENHANCE_RESULT_OK = (320, 900)
ENHANCE_CARD_PACKS = (550, 158)
ACCOUNT_ID = (320, 610)
ACCOUNT_PASSWORD = (320, 700)
ACCOUNT_TAKE_OVER = (320, 795)
# Home's counts of drinks, its level and its player box; the lamps of the plays left; the leader card's picture.
HOME_DRINKS = (530, 568, 600, 602)
HOME_LEVEL = (474, 186, 560, 236)
HOME_NAME = (56, 186, 420, 236)
HOME_LAMPS = [(470 + 25 * lamp, 680) for lamp in range(5)]
HOME_LEADER_PICTURE = (90, 400, 190, 490)
HOME_LEADER_LEVEL = (285, 386, 345, 432)
# The card detail's level; the album's first row, its slots from the left.
DETAIL_LEVEL = (210, 560, 280, 600)
ALBUM_FIRST_ROW = [(48 + 96 * slot, 292, 112 + 96 * slot, 380) for slot in range(4)]
# The shop's counts of drinks and cards, and the enhancement screen's count of cards ("5 / 30").
SHOP_DRINKS = (50, 196, 140, 232)
SHOP_CARDS = (490, 196, 530, 232)
ENHANCE_CARDS = (110, 140, 210, 176)
# The song-ready screen's counts of score boosts and full charges.
READY_BOOSTS = (530, 578, 600, 612)
READY_CHARGES = (530, 643, 600, 677)
# The account id on the support screen's MY PLAYER panel.
MY_PLAYER_ACCOUNT = (66, 482, 420, 524)
# The counters of the stamina drink, the full charge and the score boost; the card that evolves, and what it becomes.
DRINK_ID = 1
CHARGE_ID = 2
BOOST_ID = 3
EVOLVING_CARD = 101
EVOLVED_CARD = 111
# Frames at most that a settle waits for the server and the loads.
SETTLE = 20000
FAULTS = ("Exception", "NullReference")


def tap(point, wait=30):
    """A tap, then frames until the server's answers and the loads are in, then `wait` frames more."""
    return local_server.tap(point, 2).splitlines() + [f"settle {SETTLE}", f"wait {wait}"]


def lit_lamps(path):
    rows = read_png_rgb(path)[2]
    return sum(1 for x, y in HOME_LAMPS if any(min(pixel(rows, x + dx, y)) > 200 for dx in range(-8, 9)))


def box_difference(first, second, box):
    """The share of pixels in the box that differ clearly between two screenshots."""
    rows_a, rows_b = read_png_rgb(first)[2], read_png_rgb(second)[2]
    left, top, right, bottom = box
    points = [(x, y) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for x, y in points
               if max(abs(a - b) for a, b in zip(pixel(rows_a, x, y), pixel(rows_b, x, y))) > 24) / len(points)


class ServerStateTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "server-state-")
        self.shots = os.environ.get("SERVER_STATE_SHOTS", self.folder)
        os.makedirs(self.shots, exist_ok=True)
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder)
        self.home = os.path.join(self.folder, "home")
        self.player = saved_files.install(self.home, self.server.url, "Ann")[0]

    def shot(self, name):
        return os.path.join(self.shots, name + ".png")

    def screenshot(self, name):
        return [f"screenshot {self.shot(name)}"]

    def profile(self, player):
        return self.server.api("api/profile?player=%s&view=m" % player)

    def database(self, statement, *values):
        with sqlite3.connect(os.path.join(self.folder, "server", "players.sqlite"), timeout=60) as connection:
            connection.execute(statement, values)

    def read(self, name, box, threshold=90):
        return read_text(read_png_rgb(self.shot(name))[2], box, "0123456789", threshold)

    def drinks(self, profile, item=DRINK_ID):
        return str(next(entry["count"] for entry in profile["items"] if entry["id"] == item))

    def check_counts(self, shots, profile):
        """The home, shop and enhancement screenshots named in `shots` (None for one not taken) against the profile."""
        home, shop, enhance = shots
        if home:
            self.assertEqual(profile["stamina"], lit_lamps(self.shot(home)), home)
            self.assertEqual(self.drinks(profile), self.read(home, HOME_DRINKS), home)
            self.assertEqual(str(profile["level"]), self.read(home, HOME_LEVEL, 40), home)
            leader = next(card for card in profile["cards"] if card["uid"] == profile["leaderUid"])
            self.assertEqual(str(leader["level"]), self.read(home, HOME_LEADER_LEVEL, 40), home)
        if shop:
            self.assertEqual(self.drinks(profile), self.read(shop, SHOP_DRINKS), shop)
            self.assertEqual(str(len(profile["cards"])), self.read(shop, SHOP_CARDS), shop)
        if enhance:
            # "5 / 30": the grey slash is not read.
            self.assertEqual("%d%d" % (len(profile["cards"]), profile["cardCapacity"]),
                             self.read(enhance, ENHANCE_CARDS, 160), enhance)

    def test_recover_a_play_an_evolution_an_enhancement_and_a_take_over_show_on_every_screen(self):
        # Ann has no play left and a first card at its highest level; Bea, with other figures, is taken over later.
        self.server.api("api/stamina?player=%s&use=5" % self.player)
        self.database("UPDATE cards SET experience = 10000000 WHERE card = ? AND player = (SELECT player FROM cards "
                      "WHERE card = ? ORDER BY uid LIMIT 1)", EVOLVING_CARD, EVOLVING_CARD)
        other = self.server.api("api/register?name=Bea")["playerId"]
        self.database("UPDATE items SET count = 4 WHERE item = ? AND player = (SELECT player FROM cards "
                      "ORDER BY uid DESC LIMIT 1)", DRINK_ID)
        bea = self.profile(other)
        start = self.profile(self.player)
        self.assertEqual((0, "4"), (start["stamina"], self.drinks(bea)))

        lines = local_server.replay_start(wait=400) + tap(TITLE_START) + self.screenshot("home-start")
        # RECOVER: home, then the shop.
        lines += tap(HOME_RECOVER, 60) + self.screenshot("home-recovered")
        lines += tap(HOME_SHOP, 100) + self.screenshot("shop-recovered") + tap(SHOP_CLOSE)
        # A play with a score boost, quit from its pause menu: the song-ready screen shows the boosts left.
        lines += tap(HOME_PLAY, 60) + tap(SELECT_PLAY, 60) + self.screenshot("ready-start") + tap(READY_BOOST)
        lines += tap(READY_START) + [f"listen {local_server.LISTEN}", "wait 60"] + self.screenshot("playing")
        lines += local_server.back_key(5).splitlines() + [f"settle {SETTLE}", "wait 30"] + self.screenshot("paused")
        lines += tap(PAUSE_QUIT, 60) + tap(SELECT_PLAY, 60)
        lines += self.screenshot("ready-played") + tap(HEADER_BACK, 60) + tap(HEADER_BACK, 60)
        # The first card evolves, from its detail on the enhancement screen.
        lines += tap(HOME_CARDS, 60) + self.screenshot("enhance-start")
        lines += tap(ENHANCE_FIRST_CARD, 60) + tap(DETAIL_ACTION, 60) + self.screenshot("evolved")
        lines += tap(DIALOG_OK, 30) + self.screenshot("evolved-closed") + tap(DETAIL_CLOSE, 60)
        # The new first card enhanced by the second of its group; the enhancement screen, then its shop.
        lines += tap(ENHANCE_PANEL) + tap(ENHANCE_FIRST_CARD) + tap(DETAIL_ACTION, 100)
        lines += tap(ENHANCE_SECOND_CARD) + tap(DETAIL_ACTION) + tap(ENHANCE_BUTTON, 300)
        lines += tap(ENHANCE_RESULT_OK, 60) + self.screenshot("enhanced")
        lines += tap(ENHANCE_CARD_PACKS, 100) + self.screenshot("shop-enhanced") + tap(SHOP_CLOSE)
        lines += local_server.back_key(30).splitlines() + local_server.back_key(2).splitlines()
        lines += [f"settle {SETTLE}", "wait 60"] + self.screenshot("home-cards")
        # The album, with the evolved card among those the player has had.
        lines += tap(HOME_MENU) + tap(MENU_ALBUM, 120) + self.screenshot("album") + tap(HEADER_BACK, 60)
        # Bea taken over to this device: home, the shop and the enhancement screen are hers.
        lines += tap(HOME_ACCOUNT, 60)
        lines += local_server.tap(ACCOUNT_ID, 2).splitlines() + [f"text {bea['accountId']}", "wait 5"]
        lines += local_server.tap(ACCOUNT_PASSWORD, 2).splitlines() + [f"text {bea['password']}", "wait 5"]
        lines += tap(ACCOUNT_TAKE_OVER, 60) + tap(DIALOG_OK, 100) + self.screenshot("home-taken-over")
        lines += tap(HOME_SHOP, 100) + self.screenshot("shop-taken-over") + tap(SHOP_CLOSE)
        lines += tap(HOME_CARDS, 60) + self.screenshot("enhance-taken-over") + tap(HEADER_BACK, 60)
        lines += tap(HOME_MENU) + tap(MENU_SUPPORT) + tap(SUPPORT_MY_PLAYER) + self.screenshot("my-player-taken-over")
        code, log = local_server.run_game(GAME, self.home, os.path.join(self.folder, "walk.replay"),
                                          "\n".join(lines + ["quit", ""]), self.server.url, timeout=900,
                                          log_file=os.path.join(self.shots, "walk.log"))
        local_server.check_exit(code, log)
        for fault in FAULTS:
            self.assertNotIn(fault, log)

        # RECOVER: plays back to full and one drink fewer, on home and in the shop.
        recovered = self.profile(self.player)
        self.assertEqual((0, 5), (lit_lamps(self.shot("home-start")), lit_lamps(self.shot("home-recovered"))))
        self.assertEqual(int(self.drinks(start)) - 1, int(self.drinks(recovered)))
        self.check_counts(("home-start", None, None), start)
        # The play: one play and one boost fewer.
        self.assertEqual(4, recovered["stamina"])
        self.assertEqual(int(self.drinks(start, BOOST_ID)) - 1, int(self.drinks(recovered, BOOST_ID)))
        for shot, profile in (("ready-start", start), ("ready-played", recovered)):
            self.assertEqual(self.drinks(profile, BOOST_ID), self.read(shot, READY_BOOSTS), shot)
            self.assertEqual(self.drinks(profile, CHARGE_ID), self.read(shot, READY_CHARGES), shot)
        self.check_counts(("home-recovered", "shop-recovered", "enhance-start"),
                          start | {"items": recovered["items"], "stamina": 5})

        # The evolution and the enhancement: one card fewer on the enhancement screen and in its shop, the evolved
        # card leads on home, and the album shows it as one the player has had.
        after = self.profile(self.player)
        self.assertEqual(len(start["cards"]) - 1, len(after["cards"]), "the material card went")
        self.assertIn(EVOLVED_CARD, [card["cardId"] for card in after["cards"]])
        self.assertNotIn(EVOLVING_CARD, [card["cardId"] for card in after["cards"]])
        self.check_counts(("home-cards", "shop-enhanced", "enhanced"), after)
        self.assertGreater(box_difference(self.shot("home-start"), self.shot("home-cards"), HOME_LEADER_PICTURE), 0.2,
                           "the evolved card leads")
        # The detail that offered EVOLVE shows the card it became, not the one that is gone.
        evolved = next(card for card in after["cards"] if card["cardId"] == EVOLVED_CARD)
        self.assertEqual(str(evolved["level"]), self.read("evolved-closed", DETAIL_LEVEL, 40))
        # The album's first row holds the group's cards in the catalogue's order: the evolving card, the second of
        # its group, the evolved card, one never had.
        rows = read_png_rgb(self.shot("album"))[2]
        drawn = [sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if max(pixel(rows, x, y)) > 150)
                 / (((right - left) // 2) * ((bottom - top) // 2)) for left, top, right, bottom in ALBUM_FIRST_ROW]
        self.assertGreater(drawn[2], 0.2, "the evolved card's picture: %s" % drawn)
        self.assertLess(drawn[3], 0.05, "no picture of a card never had: %s" % drawn)

        # The take-over: Bea's figures on every screen.
        taken = saved_files.saved_value(self.home, "playerId")
        self.assertNotEqual(self.player, taken)
        held = self.profile(taken)
        self.assertEqual(("Bea", "4"), (held["name"], self.drinks(held)))
        self.check_counts(("home-taken-over", "shop-taken-over", "enhance-taken-over"), held)
        self.assertEqual(held["accountId"], self.read("my-player-taken-over", MY_PLAYER_ACCOUNT, 40))
        self.assertGreater(box_difference(self.shot("home-cards"), self.shot("home-taken-over"), HOME_NAME), 0.02,
                           "another name")


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

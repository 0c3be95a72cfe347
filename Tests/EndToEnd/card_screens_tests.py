#!/usr/bin/env python3
"""The card screens in the shipped game under replay, against the local game server: from the title to home, a card
enhanced, the shop's tabs, the back key, the album's tabs and a card's detail, the back button; at 640 x 960 and
640 x 1136.

    card_screens_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The player is registered over HTTP first and its saved identifier written into the user folder, enciphered with
openssl as the game enciphers it, so that the title leads straight home. CARD_SCREENS_SHOTS=DIR keeps the
screenshots there.
"""
import os
import re
import sys
import unittest

GAME = os.path.abspath(sys.argv.pop(1))
SERVER = os.path.abspath(sys.argv.pop(1))
CONTENT = os.path.abspath(sys.argv.pop(1))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import differing, read_png_pixels, read_png_rgb  # noqa: E402
import local_server  # noqa: E402
import saved_files  # noqa: E402
import screen_text  # noqa: E402

# Taps in display pixels of a 640 x 960 display: T from the top, B from the bottom, C from the centre. A taller display
# keeps T, moves B down by the extra height and C by half of it.
# From the title through the welcome notice and home's menu to the cards.
TO_CARDS = """
wait 400
tap 320 B820          # the title's start
wait 300
tap 320 C600          # the welcome notice
wait 30
tap 570 T57           # home: the menu
wait 100
tap 184 C400          # cards
wait 300"""

STEPS = TO_CARDS + """
shot enhance
tap 320 B937          # the material panel comes out
wait 60
shot panel
tap 110 B356          # the first card: its detail
wait 120
shot detail
tap 320 C800          # set as base: the strip moves to its group
wait 200
tap 250 B356          # the second card of that group
wait 120
tap 320 C800          # add as material
wait 60
shot chosen
tap 500 B908          # enhance
wait 25
shot result-start
wait 200
shot result
tap 320 C900          # OK
wait 200
tap 550 C158          # card packs: the shop
wait 300
shot shop
tap 520 C120          # its items tab
wait 200
shot shop-items
tap 320 C880          # close
wait 100
key escape            # the back key: the material panel goes back
wait 60
key escape            # and home
wait 300
shot home
tap 570 T57           # the menu
wait 100
tap 455 C400          # album
wait 300
shot album
tap 320 T162          # by rarity
wait 200
shot album-rarity
tap 80 T330           # the first card
wait 150
shot album-detail
tap 320 C885          # close
wait 100
tap 58 T58            # the back button
wait 300
shot back
"""


# Song select first, then the album: its replies then come from the cache, and the album builds in its first frame.
ALBUM_AFTER_SONGS = """
wait 400
tap 320 B820          # the title's start
wait 300
tap 320 C600          # the welcome notice
wait 30
tap 320 C700          # home's play: song select
wait 300
tap 58 T58            # back home
wait 300
tap 570 T57           # the menu
wait 100
tap 455 C400          # album
wait 300
shot album-after-songs
"""


# A card's detail from the grid with the material panel in, where it offers EVOLVE; the first card is not at its
# highest level, so EVOLVE is grey, and tapped it says why over the detail at once, asking the server nothing.
EVOLVE_REFUSED = TO_CARDS + """
tap 110 B356          # the first card: its detail
wait 120
shot evolve-offered
tap 320 C800          # evolve
wait 60
shot evolve-refused
"""

# The second card as base, then the same card, first of its group, offered as a material: ADD AS MATERIAL is grey, and
# tapped it says why over the detail, which stays.
BASE_AS_MATERIAL = TO_CARDS + """
tap 320 B937          # the material panel comes out
wait 60
tap 250 B356          # the second card: its detail
wait 120
tap 320 C800          # set as base: the strip moves to its group
wait 200
tap 110 B356          # the first card of that group: the base
wait 120
shot base-offered
tap 320 C800          # add as material
wait 60
shot base-refused
"""

# The enhancement screen as it opens, its material panel out, and the back key while the panel is out.
ENHANCE_ENTRY = TO_CARDS + """
shot entry
tap 320 B937          # the material panel comes out
wait 60
shot panel-out
key escape            # the back key: the panel goes back
wait 60
shot panel-back
key escape            # and again: home
wait 300
shot left
"""

# The first card enhanced to level 2 by the second of its group, then its detail.
ENHANCED_BONUS = STEPS[:STEPS.index("tap 550 C158")] + """
tap 110 B356          # the enhanced card, first in its group: its detail
wait 120
shot detail-enhanced
"""

# The enhancement screen's sort strip stepped on from ALL to the first group.
STRIP_STEPPED = TO_CARDS + """
shot strip-all
tap 450 C228          # the strip's >
wait 120
shot strip-group
"""


def replay_text(height, folder, steps=STEPS):
    extra = height - 960
    lines = local_server.replay_start(height=height)
    for line in steps.splitlines():
        line = line.split("#")[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == "tap":
            x = int(words[1])
            where, value = words[2][0], int(words[2][1:])
            y = value + {"T": 0, "B": extra, "C": extra // 2}[where]
            lines += [f"touch began 1 {x} {y}", "wait 2", f"touch ended 1 {x} {y}"]
        elif words[0] == "key":
            lines += [f"key down {words[1]}", "wait 2", f"key up {words[1]}"]
        elif words[0] == "shot":
            lines.append(f"screenshot {folder}/{words[1]}.png")
        else:
            lines.append(line)
    return "\n".join(lines + ["quit", ""])


def bright_share(rows, x0, y0, x1, y1):
    """The share of pixels in the box brighter than the dark stage."""
    pixels = [rows[y][x] for y in range(y0, y1, 2) for x in range(x0, x1, 2)]
    return sum(1 for p in pixels if max(p) > 120) / len(pixels)


class CardScreensTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "card-screens-")
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder)

    def run_screens(self, height, steps=STEPS):
        """A player who has not yet seen the welcome notice, through the steps at the height. Answers the player, the
        screenshots' folder, the return code and the log."""
        home = os.path.join(self.folder, f"home-{height}")
        shots = os.path.join(os.environ.get("CARD_SCREENS_SHOTS", self.folder), f"cards-{height}")
        os.makedirs(shots, exist_ok=True)
        player = saved_files.install(home, self.server.url, "Tester", headline_seen=False)[0]
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, f"replay-{height}.txt"),
                                          replay_text(height, shots, steps), self.server.url)
        return player, shots, code, log

    def check_run(self, height):
        player, shots, code, log = self.run_screens(height)
        local_server.check_exit(code, log)
        errors = [line for line in log.splitlines() if re.search(r"Exception|[Ee]rror|The download ", line)]
        self.assertEqual([], errors)

        # The first card took the second of its group as material: one card fewer, the base a level up.
        profile = self.server.api(f"api/profile?player={player}&view=m", timeout=10)
        self.assertEqual(4, len(profile["cards"]))
        base = [card for card in profile["cards"] if card["cardId"] == 101]
        self.assertEqual(2, base[0]["level"])
        self.assertFalse(any(card["cardId"] == 102 for card in profile["cards"]))

        extra = height - 960
        # On a tall screen the grid sits lower, next to the material panel, and the counts and strip half as low.
        enhance = read_png_pixels(os.path.join(shots, "enhance.png"), 420 + extra)
        self.assertGreater(bright_share(enhance, 60, 290 + extra, 160, 420 + extra), 0.2,
                           "the first card's picture in the grid")
        detail = read_png_pixels(os.path.join(shots, "detail.png"), 500 + extra // 2)
        self.assertGreater(bright_share(detail, 200, 140 + extra // 2, 440, 500 + extra // 2), 0.3,
                           "the card's picture in its detail")
        result = read_png_pixels(os.path.join(shots, "result.png"), 400 + extra // 2)
        self.assertGreater(bright_share(result, 250, 200 + extra // 2, 390, 400 + extra // 2), 0.3,
                           "the enhanced card in the result")
        shop = read_png_pixels(os.path.join(shots, "shop-items.png"), 420 + extra // 2)
        self.assertGreater(bright_share(shop, 260, 300 + extra // 2, 380, 420 + extra // 2), 0.2,
                           "an item's picture in the carousel's centre")
        # That item is the drink, and its picture calls it so, as home and the shop's counts do.
        _, _, rows = read_png_rgb(os.path.join(shots, "shop-items.png"))
        self.assertEqual("DRINK", screen_text.read_text(rows, (255, 468 + extra // 2, 385, 490 + extra // 2),
                                                        "ADIKMNRST", 200))
        album = read_png_pixels(os.path.join(shots, "album-rarity.png"), 400)
        self.assertGreater(bright_share(album, 20, 280, 120, 400), 0.2, "an obtained card in the album")
        # The back button left the album for home, as the back key left the enhancement screen.
        for name in ("home", "back"):
            shown = read_png_pixels(os.path.join(shots, f"{name}.png"), 20)
            self.assertEqual(shown[20][20], read_png_pixels(os.path.join(shots, "home.png"), 20)[20][20], name)

    def test_the_album_fills_after_song_select_on_both_heights(self):
        for height in (960, 1136):
            with self.subTest(height=height):
                _, shots, code, log = self.run_screens(height, ALBUM_AFTER_SONGS)
                local_server.check_exit(code, log)
                album = read_png_pixels(os.path.join(shots, "album-after-songs.png"), 400)
                self.assertGreater(bright_share(album, 20, 280, 120, 400), 0.2, "an obtained card in the album")

    def test_a_grey_evolve_says_why_over_the_card_detail_at_once_and_sends_nothing(self):
        _, shots, code, log = self.run_screens(960, EVOLVE_REFUSED)
        local_server.check_exit(code, log)
        # Ember Drummer, at level 1 of 20.
        shown = [line for line in log.splitlines() if line.startswith("The dialog shows: ")]
        self.assertEqual("The dialog shows: Ember Drummer evolves at its highest level, 20; it is at level 1. "
                         "Enhance it to raise its level.", shown[-1])
        self.assertNotIn("api/evolve", log)
        offered = read_png_pixels(os.path.join(shots, "evolve-offered.png"), 850)
        # EVOLVE's rim is grey, with none of its lit magenta.
        face = [offered[y][x] for y in range(756, 842) for x in range(156, 484, 2)]
        magenta = sum(1 for r, g, b in face if r > 160 and g < 130 and b > 130)
        grey = sum(1 for r, g, b in face if r > 80 and abs(r - g) < 30 and abs(g - b) < 40)
        self.assertEqual(0, magenta, "no lit EVOLVE")
        self.assertGreater(grey / len(face), 0.02, "EVOLVE grey")
        refused = read_png_pixels(os.path.join(shots, "evolve-refused.png"), 700)
        # The dialog's box, its frame bright down its left edge, and its OK button, drawn over the detail.
        frame = [max(max(refused[y][x] for x in range(38, 46))) for y in range(300, 660, 10)]
        self.assertGreater(min(frame), 90, "the dialog's frame over the detail")
        self.assertLess(max(max(offered[y][x] for x in range(38, 46)) for y in range(300, 660, 10))[0], 40,
                        "no frame there before")
        face = [refused[y][x] for y in range(580, 620, 2) for x in range(230, 410, 2)]
        self.assertGreater(sum(1 for r, g, b in face if r < 40 and 45 < g < 80 and 65 < b < 100) / len(face), 0.7,
                           "the dialog's OK button")

    def test_a_grey_choice_says_why_over_the_card_detail_and_keeps_it(self):
        _, shots, code, log = self.run_screens(960, BASE_AS_MATERIAL)
        local_server.check_exit(code, log)
        shown = [line for line in log.splitlines() if line.startswith("The dialog shows: ")]
        self.assertEqual("The dialog shows: This card is chosen already.", shown[-1])
        offered = read_png_pixels(os.path.join(shots, "base-offered.png"), 850)
        # ADD AS MATERIAL's rim is grey, with none of its lit orange.
        face = [offered[y][x] for y in range(756, 842) for x in range(156, 484, 2)]
        self.assertEqual(0, sum(1 for r, g, b in face if r > 180 and 120 < g < 220 and b < 100), "no lit choice")
        self.assertGreater(sum(1 for r, g, b in face if r > 80 and abs(r - g) < 30 and abs(g - b) < 40) / len(face),
                           0.02, "the choice grey")
        # The detail stays under the dialog: its card's picture, dimmed, where it was.
        self.assertLess(differing(os.path.join(shots, "base-offered.png"), os.path.join(shots, "base-refused.png")),
                        0.6, "the detail kept")
        self.assertEqual(1, log.count("card chosen"), "the base was not offered as a material")

    def test_the_enhancement_screen_opens_on_all_and_the_back_key_puts_its_panel_back(self):
        _, shots, code, log = self.run_screens(960, ENHANCE_ENTRY)
        local_server.check_exit(code, log)
        entry = read_png_pixels(os.path.join(shots, "entry.png"), 960)
        # ALL, in the strip's centre, wears the highlight's pink from the first entry on.
        tab = [entry[y][x] for y in range(203, 253) for x in range(248, 392)]
        self.assertGreater(sum(1 for r, g, b in tab if r > 200 and g < 140 and b > 150) / len(tab), 0.05,
                           "ALL marked")
        # No empty place in the strip: along its middle row nothing but narrow gaps lies between its first and last
        # drawn pixels (its arrows and the entries they show).
        row = [max(entry[228][x]) > 40 for x in range(0, 640)]
        drawn = [x for x, on in enumerate(row) if on]
        gap, longest = 0, 0
        for on in row[drawn[0]:drawn[-1]]:
            gap = 0 if on else gap + 1
            longest = max(longest, gap)
        self.assertLess(longest, 60, "an empty place in the sort strip")
        # The back key with the material panel out puts the panel back and stays; the next one leaves home.
        self.assertGreater(differing(os.path.join(shots, "entry.png"), os.path.join(shots, "panel-out.png")), 0.05)
        self.assertLess(differing(os.path.join(shots, "entry.png"), os.path.join(shots, "panel-back.png")), 0.02,
                        "the panel put back, the screen kept")
        self.assertGreater(differing(os.path.join(shots, "entry.png"), os.path.join(shots, "left.png")), 0.2,
                           "home after the second press")

    def test_a_card_enhanced_to_level_2_shows_its_whole_percent_bonus(self):
        _, shots, code, log = self.run_screens(960, ENHANCED_BONUS)
        local_server.check_exit(code, log)
        _, _, rows = read_png_rgb(os.path.join(shots, "detail-enhanced.png"))
        # The server's rate for the level is 1.005: half a percent, which the whole percent rounds to even, to 0. The
        # labels are orange and magenta: their darkest channels are low.
        self.assertEqual("2", screen_text.read_text(rows, (200, 560, 260, 602), "0123456789", 40), "the level")
        self.assertEqual("0", screen_text.read_text(rows, (480, 560, 600, 602), "0123456789.", 60), "the bonus")
        # The result's level gauge and card stand in the middle of the screen: as far from its left edge as from its
        # right.
        _, _, rows = read_png_rgb(os.path.join(shots, "result.png"))
        for what, y in (("gauge", 730), ("card", 300)):
            bright = [x for x in range(640) if min(rows[y][x * 3:x * 3 + 3]) > 110]
            self.assertLessEqual(abs(bright[0] - (639 - bright[-1])), 2, (what, bright[0], bright[-1]))

    def test_the_counts_row_keeps_one_margin_at_both_edges_at_both_window_sizes(self):
        for width, height in ((607, 1080), (364, 648)):
            with self.subTest(size=(width, height)):
                home = os.path.join(self.folder, f"home-{width}")
                saved_files.install(home, self.server.url, "Tester")
                shot = os.path.join(os.environ.get("CARD_SCREENS_SHOTS", self.folder), f"counts-{width}.png")
                text = "\n".join(local_server.replay_start(width, height, 400) +
                                  ["level Enhance", "settle 3000", "wait 200", f"screenshot {shot}", "quit", ""])
                code, log = local_server.run_game(GAME, home, os.path.join(self.folder, f"counts-{width}.txt"), text,
                                                  self.server.url)
                local_server.check_exit(code, log)
                rows = read_png_pixels(shot)
                # The counts row runs through the middle of CARD PACKS' orange edge, in the right half.
                orange = lambda p: p[0] > 180 and 120 < p[1] < 210 and p[2] < 90  # noqa: E731
                edged = [y for y in range(height // 3) if sum(1 for p in rows[y][width // 2:] if orange(p)) > 2]
                self.assertTrue(edged, "CARD PACKS")
                band = (edged[0] + edged[-1]) // 2
                drawn = [x for y in range(band - 6, band + 7) for x, p in enumerate(rows[y]) if max(p) > 90]
                left, right = min(drawn), width - 1 - max(drawn)
                self.assertLessEqual(abs(left - right), max(2, width // 150), (left, right))

    def test_the_sort_strip_names_groups_as_it_names_all_cards(self):
        _, shots, code, log = self.run_screens(960, STRIP_STEPPED)
        local_server.check_exit(code, log)
        letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
        for name, shown in (("strip-all", "ALL"), ("strip-group", "FLAME")):
            _, _, rows = read_png_rgb(os.path.join(shots, name + ".png"))
            self.assertEqual(shown, screen_text.read_text(rows, (252, 212, 388, 246), letters, 200), name)

    def test_the_card_screens_at_640_by_960(self):
        self.check_run(960)

    def test_the_card_screens_at_640_by_1136(self):
        self.check_run(1136)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

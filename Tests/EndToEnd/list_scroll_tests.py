#!/usr/bin/env python3
"""Every scrolling list of the built game's screens and panels under replay, against the local game server: each is
flicked hard towards its end and towards its start, and dragged from a place where no row or card lies, and must come
to rest on its content, back at its top when it was sent there. The enhancement's grid also goes back to its top when
its sort strip changes. The widgets that show one item centred (song select's jackets, the shop's pictures and the
enhancement's sort strip) are flicked and dragged past both ends, and must rest with one of their items centred.

    list_scroll_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [TEST_NAME...]

The screenshots are kept in the folder that LIST_SCROLL_SHOTS names, when set.
"""
import os
import sys
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.abspath(os.environ["LIST_SCROLL_SHOTS"]) if os.environ.get("LIST_SCROLL_SHOTS") else None
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catalogue import Catalogue  # noqa: E402
from game_tests import read_png_pixels  # noqa: E402
import local_server  # noqa: E402
import saved_files  # noqa: E402

SETTLE = "settle 3000"
# Frames for a list to come to rest after a flick: its glide and spring end well within them.
REST = 240


def tap(point, frames=200):
    return local_server.tap(point, 1).splitlines() + [SETTLE, f"wait {frames}"]


def stroke(start, end, steps, held_shot=None):
    """A finger from start to end in `steps` frames and let go there; `held_shot` is a screenshot taken two thirds
    of the way, the finger still down."""
    (x0, y0), (x1, y1) = start, end
    lines = [f"touch began 1 {x0} {y0}", "wait 1"]
    for step in range(1, steps + 1):
        lines += [f"touch moved 1 {x0 + (x1 - x0) * step // steps} {y0 + (y1 - y0) * step // steps}", "wait 1"]
        if held_shot and step == steps * 2 // 3:
            lines.append(f"screenshot {held_shot}")
    return lines + [f"touch ended 1 {x1} {y1}", f"wait {REST}"]


# The way to each list from the title, as display points of a 640 x 960 display.
TITLE_START = (320, 820)
HOME_PLAY = (320, 670)
HOME_NOTICES = (510, 785)
HOME_MENU = (570, 57)
MENU_CARDS = (184, 400)
MENU_ALBUM = (455, 400)
SELECT_RECORDS = (320, 880)
SELECT_PLAY = (470, 770)
READY_RANKING = (170, 760)


def swipe(points, steps, pause=REST):
    """A finger along the points, `steps` frames from each to the next, let go at the last one, then `pause`
    frames: a flick is a few steps of large moves, a drag many of small ones; a drag with a turn in it goes back."""
    (x, y) = points[0]
    lines = [f"touch began 1 {x} {y}", "wait 1"]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for step in range(1, steps + 1):
            lines += [f"touch moved 1 {x0 + (x1 - x0) * step // steps} {y0 + (y1 - y0) * step // steps}", "wait 1"]
    (x, y) = points[-1]
    return lines + [f"touch ended 1 {x} {y}", f"wait {pause}"]


class StepperCase:
    """A widget that shows one item centred: the taps that open it from home, the box of its centred item, the tap
    that steps it on by one, a point on its centred item and one between items, on its row."""

    def __init__(self, name, way, centre, step, on_item, between):
        self.name, self.way, self.centre, self.step = name, way, centre, step
        self.on_item, self.between = on_item, between


ENHANCE_PACKS = (525, 158)
STEPPERS = [
    # The jackets: the centre one is the song chosen; the side ones step the row.
    StepperCase("jackets", [HOME_PLAY], (190, 180, 450, 440), (556, 310), (320, 310), (167, 310)),
    # The sort strip under the card grid's counts: one entry in its view, the arrows beside it step it.
    StepperCase("sort-strip", [HOME_MENU, MENU_CARDS], (236, 194, 404, 262), (450, 228), (320, 228), (400, 228)),
    # The shop opened from the card grid's screen on its card packs: the centre picture is the item chosen.
    StepperCase("shop", [HOME_MENU, MENU_CARDS, ENHANCE_PACKS], (250, 350, 390, 490), (570, 420), (320, 420),
                (235, 420)),
]
# Steps taken to see every item of each: as many as the longest holds, the jackets, one a song of the catalogue (they
# wrap round).
STEPS_ROUND = len(Catalogue(os.path.join(CONTENT, "Server")).ids)
# Frames for a step or a spring back to end: the longest takes a fifth of a second.
STEP_REST = 60


class ListCase:
    """A list: the taps that open it, its view (left, top, right, bottom), a point on a row or card low in the view
    where the flicks towards the end start, and a point high in the view where no row or card lies, in a column
    where none ever lies for a list longer than its view."""

    def __init__(self, name, way, view, on_content, on_nothing, longer_than_view=False):
        self.name, self.way, self.view, self.on_content, self.on_nothing = name, way, view, on_content, on_nothing
        self.longer_than_view = longer_than_view


# The lists by the screens that hold them, a test for each group: every list is opened by a start of its own.
CARD_LISTS = [
    # Five cards and 25 empty places of 30: eight rows, the last ones of empty places alone; a gap between columns.
    ListCase("enhance", [HOME_MENU, MENU_CARDS], (20, 270, 620, 850), (110, 560), (180, 500), longer_than_view=True),
    # Three sections, shorter than the view; between the icons lies nothing.
    ListCase("album", [HOME_MENU, MENU_ALBUM], (20, 220, 620, 880), (80, 720), (320, 300)),
]
NOTICE_AND_RECORD_LISTS = [
    ListCase("notices", [HOME_NOTICES], (40, 140, 600, 940), (320, 500), (320, 700)),
    ListCase("records", [HOME_PLAY, SELECT_RECORDS], (40, 230, 600, 940), (320, 650), (320, 800)),
]
RANKING_LISTS = [
    # Ten players above and beside the player: both lists are longer than their views; right of the rows is nothing.
    ListCase("ranking-top", [HOME_PLAY, SELECT_PLAY, READY_RANKING], (40, 268, 600, 562), (320, 520), (620, 280),
             longer_than_view=True),
    ListCase("ranking-around", [HOME_PLAY, SELECT_PLAY, READY_RANKING], (40, 628, 600, 936), (320, 880),
             (620, 640), longer_than_view=True),
]

# How far a list at rest may stand from where it first stood: a spring rests it with its content's edge on the
# view's, a few pixels from the place the screen first laid it, and not on whole pixels, so that its thin lines are
# drawn a little differently.
SHIFT = 12


def differing_at(rows_a, rows_b, box, shift):
    """The share of the box's pixels, every second one each way, that differ clearly between two screenshots, the
    second read `shift` pixels lower."""
    left, top, right, bottom = box
    pixels = [(rows_a[y][x], rows_b[y + shift][x]) for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for p, q in pixels if max(abs(i - j) for i, j in zip(p, q)) > 40) / len(pixels)


def rests_as_at_first(first, later, box):
    """How little the list differs in the later screenshot from the first one: the first one's content (the rows of
    the view with something drawn) is looked for a little above or below where it was, a list shorter than its view
    too, which rests at its top as a long one does. The view's edges, where a shifted list is cut differently, are
    left out."""
    left, top, right, bottom = box
    rows_a, rows_b = read_png_pixels(first), read_png_pixels(later)
    drawn = [y for y in range(top, bottom) if sum(1 for x in range(left, right, 2) if max(rows_a[y][x]) > 70) > 5]
    first_row, last_row = drawn[0], drawn[-1]
    inner = (left, first_row + SHIFT, right, last_row - SHIFT)
    shifts = range(-SHIFT, SHIFT + 1)
    return min(differing_at(rows_a, rows_b, inner, shift) for shift in shifts
               if 0 <= first_row + shift and last_row + shift < len(rows_b))


def view_differing(a, b, box):
    """The share of the view's pixels, every second one each way, that differ clearly between two screenshots."""
    return differing_at(read_png_pixels(a), read_png_pixels(b), box, 0)


def drawn_share(path, box):
    """The share of the view's pixels brighter than the dark stage behind the lists."""
    left, top, right, bottom = box
    rows = read_png_pixels(path, bottom)
    pixels = [rows[y][x] for y in range(top, bottom, 2) for x in range(left, right, 2)]
    return sum(1 for p in pixels if max(p) > 70) / len(pixels)


class ListScrollTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "list-scroll-")
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder)
        self.rivals = False

    def seed_ranking(self, player):
        """Twelve players more (once for the server), and the player, with scores on the first song: its top ten
        fills, and players stand around the player."""
        if not self.rivals:
            self.rivals = True
            for number in range(12):
                other = self.server.api(f"api/register?name=Rival{chr(65 + number)}")["playerId"]
                self.score(other, 20000 + 1000 * number)
        self.score(player, 25500)

    def score(self, player, points):
        self.server.api(f"api/stamina?player={player}&use=1")
        reply = self.server.api(f"api/score?player={player}&song=1&rank=A&difficulty=easy&speed=1&score={points}"
                                "&boost=0")
        self.assertNotIn("errors", reply)
        # The clear's reward taken, as the result would: home offers none.
        self.server.api(f"api/reward?player={player}&song=1")

    def run_lines(self, name, lines):
        home = os.path.join(self.folder, "home-" + name)
        player = saved_files.install(home, self.server.url, "Lister")[0]
        if name.startswith("ranking"):
            self.seed_ranking(player)
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, name + ".txt"),
                                          "\n".join(lines + ["quit", ""]), self.server.url, timeout=900)
        local_server.check_exit(code, log)
        return log

    def shot(self, lines, shots, name):
        path = os.path.join(shots, name + ".png")
        lines.append(f"screenshot {path}")
        return path

    def start_on(self, name, way):
        """The folder for the screenshots of `name`, and a replay's lines from the title by the taps of `way`."""
        shots = os.path.join(SHOTS or self.folder, name)
        os.makedirs(shots, exist_ok=True)
        lines = local_server.replay_start(wait=600) + [SETTLE]
        lines += tap(TITLE_START, 300)
        for point in way:
            lines += tap(point)
        return shots, lines

    def check_comes_back_to_its_content(self, case):
        """One start of the game on the list: flicked hard towards its end and its start, dragged slowly past its top
        and past its end from where nothing lies; it follows the finger and rests on its content, back at its top
        after the flicks and the drag towards the start."""
        shots, lines = self.start_on(case.name, case.way)
        rest = self.shot(lines, shots, "rest")
        (x, y), (nx, ny) = case.on_content, case.on_nothing
        left, top, right, bottom = case.view
        # Hard flicks towards the end, from a row or card.
        for _ in range(3):
            lines += stroke((x, y), (x, top + 5), 2)
        end = self.shot(lines, shots, "flicked-to-end")
        # Hard flicks towards the start from nothing, past the list's top.
        for _ in range(3):
            lines += stroke((nx, ny), (nx, bottom - 5), 2)
        start = self.shot(lines, shots, "flicked-to-start")
        # A slow drag from nothing past the top, let go where it ends.
        lines += stroke((nx, ny), (nx, bottom - 5), 30)
        dragged = self.shot(lines, shots, "dragged")
        # And slowly up from nothing at the view's foot, past the end, so far that the list must spring back;
        # the list follows the finger.
        held = os.path.join(shots, "held.png")
        lines += stroke((nx, bottom - 5), (nx, top + 5), 30, held)
        lines += stroke((nx, bottom - 5), (nx, top + 5), 30)
        dragged_up = self.shot(lines, shots, "dragged-to-end")
        self.run_lines(case.name, lines)

        content = drawn_share(rest, case.view)
        self.assertGreater(content, 0.05, "the list shows its content at first")
        if case.longer_than_view:
            self.assertGreater(view_differing(rest, end, case.view), 0.1, "the flicks scrolled the list")
        for path in (end, dragged_up):
            self.assertGreater(drawn_share(path, case.view), min(0.05, content / 2),
                               os.path.basename(path) + ": content in view at the end")
        self.assertGreater(view_differing(dragged, held, case.view), 0.03,
                           "the list follows a drag from where nothing lies")
        for path in (start, dragged):
            self.assertLess(rests_as_at_first(rest, path, case.view), 0.05,
                            os.path.basename(path) + ": back at the top, or all of a short list in view")

    def check_each_comes_back_to_its_content(self, cases):
        for case in cases:
            with self.subTest(list=case.name):
                self.check_comes_back_to_its_content(case)

    def test_the_card_grid_and_the_album_come_back_to_their_content_after_flicks_and_drags(self):
        self.check_each_comes_back_to_its_content(CARD_LISTS)

    def test_the_notices_and_the_song_records_come_back_to_their_content_after_flicks_and_drags(self):
        self.check_each_comes_back_to_its_content(NOTICE_AND_RECORD_LISTS)

    def test_both_ranking_lists_come_back_to_their_content_after_flicks_and_drags(self):
        self.check_each_comes_back_to_its_content(RANKING_LISTS)

    def test_the_card_grid_goes_back_to_its_top_when_its_strip_changes(self):
        case = CARD_LISTS[0]
        shots, lines = self.start_on("enhance-strip", case.way)
        rest = self.shot(lines, shots, "rest")
        x, y = case.on_content
        lines += stroke((x, y), (x, case.view[1] + 10), 3)
        down = self.shot(lines, shots, "scrolled")
        lines += tap((450, 228), 120)       # the strip's > : the first group
        lines += tap((190, 228), 200)       # and < : all cards again
        back = self.shot(lines, shots, "strip-back")
        self.run_lines("enhance-strip", lines)
        self.assertGreater(view_differing(rest, down, case.view), 0.1, "the flick scrolled the grid")
        self.assertLess(rests_as_at_first(rest, back, case.view), 0.05, "the grid back at its top")

    def test_short_lists_come_back_to_their_top_after_a_quick_flick_down_and_on_another_tab(self):
        """The album's sections by group and the card grid of one group (FLAME, two cards), both shorter than their
        views, flicked down 400 pixels in three frames (50 ms) and let go: each springs back to its top, and the
        album's next tab and its first one again start at their tops."""
        for name, way, steps, view in (
                ("album-flick", [HOME_MENU, MENU_ALBUM], [], CARD_LISTS[1].view),
                ("flame-flick", [HOME_MENU, MENU_CARDS], [(450, 228)], CARD_LISTS[0].view)):
            with self.subTest(list=name):
                shots, lines = self.start_on(name, way)
                for point in steps:
                    lines += tap(point, 200)
                rest = self.shot(lines, shots, "rest")
                lines += stroke((320, 360), (320, 760), 3)
                flicked = self.shot(lines, shots, "flicked-down")
                lines += stroke((320, 760), (320, 360), 3)
                flicked_up = self.shot(lines, shots, "flicked-up")
                lines += stroke((320, 360), (320, 760), 3)
                tabs = []
                if name == "album-flick":
                    lines += tap((320, 162), 200)       # RARITY
                    rarity = self.shot(lines, shots, "rarity")
                    lines += tap((120, 162), 200)       # GROUP again
                    tabs = [self.shot(lines, shots, "group-again")]
                self.run_lines(name, lines)
                self.assertGreater(drawn_share(rest, view), 0.05, "the list shows its content at first")
                for path in [flicked, flicked_up] + tabs:
                    self.assertLess(rests_as_at_first(rest, path, view), 0.05,
                                    os.path.basename(path) + ": back at its top")
                if tabs:
                    left, top, right, bottom = view
                    self.assertGreater(drawn_share(rarity, (left, top, right, top + 120)), 0.05,
                                       "the next tab's first section at the top of the view")

    def check_rests_on_an_item(self, case):
        """Steps the widget round its items, then flicks it from an item and from between two, and drags it slowly
        past both ends and back; after each it must rest with one of its items centred, as a step leaves it."""
        shots, lines = self.start_on(case.name, case.way)
        # Its items as a tap on its step shows them, round and round.
        items = [self.shot(lines, shots, "item0")]
        for number in range(1, STEPS_ROUND + 1):
            lines += local_server.tap(case.step, STEP_REST).splitlines()
            items.append(self.shot(lines, shots, f"item{number}"))
        (x, y), (bx, by) = case.on_item, case.between
        moves = {
            "flicked-left": [(x, y), (x - 160, y)], "flicked-right": [(x, y), (x + 160, y)],
            "flicked-left-between": [(bx, by), (bx - 160, by)], "flicked-right-between": [(bx, by), (bx + 160, by)],
        }
        gestures = []
        for name, points in moves.items():
            for _ in range(2):
                lines += swipe(points, 3, STEP_REST)
            gestures.append(self.shot(lines, shots, name))
        # Slow drags far past each end, and one that turns back on its way.
        for name, points, times in (("dragged-past-left", [(x, y), (20, y)], 3),
                                    ("dragged-past-right", [(x, y), (620, y)], 3),
                                    ("dragged-back", [(x, y), (x - 150, y), (x + 150, y), (x + 20, y)], 1)):
            for _ in range(times):
                lines += swipe(points, 40, STEP_REST)
            gestures.append(self.shot(lines, shots, name))
        self.run_lines(case.name, lines)

        for path in items:
            self.assertGreater(drawn_share(path, case.centre), 0.2, os.path.basename(path) + ": an item in the centre")
        # The sort strip's entries differ in their words alone.
        self.assertGreater(max(view_differing(items[0], path, case.centre) for path in items[1:]), 0.02,
                           "the step shows another item")
        for path in gestures:
            self.assertLess(min(view_differing(item, path, case.centre) for item in items), 0.02,
                            os.path.basename(path) + ": one of its items centred, as a step leaves it")

    # One test a widget, so that they run side by side.
    def test_song_selects_jackets_rest_on_a_song_after_flicks_and_drags(self):
        self.check_rests_on_an_item(STEPPERS[0])

    def test_the_sort_strip_rests_on_an_entry_after_flicks_and_drags(self):
        self.check_rests_on_an_item(STEPPERS[1])

    def test_the_shops_pictures_rest_on_an_item_after_flicks_and_drags(self):
        self.check_rests_on_an_item(STEPPERS[2])

if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

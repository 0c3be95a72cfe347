#!/usr/bin/env python3
"""The screens' repeatable actions, each repeated under replay against the local game server, with the replay's
`stats` lines read before and after: what a tap loads and then replaces must go when it is replaced, so the live
objects and the memory stay where the first repeats left them.

    repeat_memory_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

Previews: PREVIEW tapped 30 times on song select, each one heard, must grow the game by less than 18 MB (60 MB over
100 taps; a kept preview is some 7 MB). Pictures: song select's sort button (its jackets come anew), the records'
sort tabs (their jackets), the ranking's tabs (its rows' card pictures), a ranking opened over the records and
closed, the album's tabs (its icons' materials), its card detail opened and closed, and the shop opened and closed
(its pictures), 10 times each.
"""
import os
import re
import shutil
import sys
import tempfile
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_server  # noqa: E402
import saved_files  # noqa: E402

STATS = re.compile(r"Replay statistics: (\d+) live objects, (\d+) engine bytes, (\d+) managed bytes, "
                   r"(\d+) resident bytes")
MB = 1_000_000
SETTLE = "settle 1500"
# Display points at 640 x 960.
TITLE_START = (320, 820)
HOME_PLAY = (320, 670)
HOME_MENU = (570, 57)
MENU_CARDS = (184, 400)
MENU_ALBUM = (455, 400)
SELECT_PREVIEW = (170, 770)
SELECT_PLAY = (470, 770)
SELECT_SORT = (320, 660)
SELECT_RECORDS = (320, 880)
READY_RANKING = (170, 760)
BACK_BUTTON = (58, 58)


class Action:
    """A repeatable action: the taps that lead to it from the title, and the taps of one repeat."""

    def __init__(self, name, way, repeat):
        self.name, self.way, self.repeat = name, way, repeat


PICTURE_ACTIONS = [
    Action("song select's sort", [TITLE_START, HOME_PLAY], [SELECT_SORT]),
    Action("the records' sort tabs", [TITLE_START, HOME_PLAY, SELECT_RECORDS], [(320, 180), (520, 180)]),
    Action("the ranking's tabs", [TITLE_START, HOME_PLAY, SELECT_PLAY, READY_RANKING], [(520, 210), (320, 210)]),
    Action("a ranking over the records", [TITLE_START, HOME_PLAY, SELECT_RECORDS], [(320, 286), BACK_BUTTON]),
    Action("the album's tabs", [TITLE_START, HOME_MENU, MENU_ALBUM], [(320, 162), (120, 162)]),
    Action("the album's card detail", [TITLE_START, HOME_MENU, MENU_ALBUM], [(80, 330), (320, 885)]),
    Action("the shop", [TITLE_START, HOME_MENU, MENU_CARDS], [(550, 158), (320, 880)]),
]


def tap(lines, point):
    lines += local_server.tap(point, 20).splitlines()
    lines.append(SETTLE)


class RepeatMemoryTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup, "repeat-memory-")
        self.server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder)

    def figures(self, action, warm, repeats):
        """The growth of the live objects, engine bytes and resident bytes over `repeats` repeats after `warm`
        ones, in a run of its own from the title; and the engine bytes that the warm repeats added."""
        home = os.path.join(self.folder, "home")
        shutil.rmtree(home, ignore_errors=True)
        saved_files.install(home, self.server.url, "Ann")
        lines = ["display 640 960", "notification error no push service", "wait 40", SETTLE]
        for point in action.way:
            tap(lines, point)
        lines += ["wait 30", "stats"]
        for count in (warm, repeats):
            for _ in range(count):
                for point in action.repeat:
                    tap(lines, point)
            lines += ["wait 30", "stats"]
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, "run.replay"),
                                          "\n".join(lines) + "\nquit\n", self.server.url, 900)
        local_server.check_exit(code, log)
        found = [tuple(int(value) for value in match.groups()) for match in STATS.finditer(log)]
        self.assertEqual(3, len(found), log[-3000:])
        (_, base, _, _), (objects0, engine0, _, resident0), (objects1, engine1, _, resident1) = found
        return engine0 - base, objects1 - objects0, engine1 - engine0, resident1 - resident0

    def test_previews_heard_one_after_another_hold_one_clip_between_them(self):
        taps = 30
        first, objects, engine, resident = self.figures(
            Action("previews", [TITLE_START, HOME_PLAY], [SELECT_PREVIEW]), 2, taps)
        # The first taps left one preview, decoded, in the engine's memory.
        self.assertGreater(first, 4 * MB, "a preview heard")
        growth = f"{taps} previews: {objects} objects, {engine / MB:.1f} MB engine, {resident / MB:.1f} MB resident"
        self.assertLess(objects, taps // 2, growth)
        self.assertLess(engine, 18 * MB, growth)
        self.assertLess(resident, 18 * MB, growth)

    def test_pictures_shown_again_and_again_are_not_kept(self):
        repeats = 10
        for action in PICTURE_ACTIONS:
            with self.subTest(action=action.name):
                _, objects, engine, resident = self.figures(action, 2, repeats)
                growth = (f"{action.name} {repeats} times: {objects} objects, {engine / MB:.1f} MB engine, "
                          f"{resident / MB:.1f} MB resident")
                # A picture kept is an object a repeat, and 0.6 to 4.5 MB a repeat of these; the first repeats after
                # the warm ones may still fill the driver's and allocators' pools by some MB.
                self.assertLess(objects, repeats // 2, growth)
                self.assertLess(resident, repeats * MB, growth)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

#!/usr/bin/env python3
"""Opens the web page screen in the built game under replay, against the local game server and its shipped pages:
the page is drawn inside the screen's frame at both screen heights, a tap on a link opens the linked page, a drag
scrolls it, and the back key or the back button leaves the screen and its page. With no server answering, the page
stays hidden.

    web_page_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER
"""
import os
import re
import socket
import sys
import tempfile
import unittest
import urllib.request

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_rgb  # noqa: E402
import local_server  # noqa: E402

# The shipped pages' colours: the page's background, its title's cyan and the headings of the help page.
PAGE = (0x0B, 0x0C, 0x1C)
TITLE = (0x4D, 0xE6, 0xFF)
HEADING = (0xFF, 0x4D, 0xD9)
# The first entry of the list of pages, "How to play", and the header's back button.
FIRST_ENTRY = (320, 420)
BACK_BUTTON = (58, 58)


def near(colour, wanted, reach=1):
    return all(abs(a - b) <= reach for a, b in zip(colour, wanted))


def count(path, wanted, area):
    """How many pixels of the area (left, top, right, bottom) have the colour."""
    width, _, rows = read_png_rgb(path)
    left, top, right, bottom = area
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if near(tuple(rows[y][x * 3:x * 3 + 3]), wanted))


class WebPageTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def start_server(self):
        server = local_server.LocalServer(SERVER, GAME, CONTENT, self.folder.name).start()
        self.addCleanup(server.stop)
        return server.url

    def run_game(self, name, height, commands, server_url):
        home = os.path.join(self.folder.name, name)
        os.makedirs(home)
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder.name, name + ".replay"),
                                          f"display 640 {height}\nwait 10\nlevel WebPage\n" + commands + "quit\n",
                                          server_url)
        local_server.check_exit(code, log)
        return log

    def shot(self, name):
        return os.path.join(self.folder.name, name + ".png")

    def test_a_page_shows_in_the_frame_follows_a_link_scrolls_and_goes_with_the_screen(self):
        url = self.start_server()
        # The back key leaves the screen on one height, the back button on the other.
        bx, by = BACK_BUTTON
        leave = {960: "key down escape\nwait 1\nkey up escape\n",
                 1136: f"touch began 2 {bx} {by}\nwait 1\ntouch ended 2 {bx} {by}\n"}
        for height in (960, 1136):
            with self.subTest(height=height):
                name = f"screen{height}"
                x, y = FIRST_ENTRY
                log = self.run_game(name, height, (
                    f"wait 60\nscreenshot {self.shot(name + '-list')}\n"
                    f"touch began 1 {x} {y}\nwait 1\ntouch ended 1 {x} {y}\nwait 40\n"
                    f"screenshot {self.shot(name + '-help')}\n"
                    f"touch began 1 320 {height - 200}\nwait 1\ntouch moved 1 320 {height - 400}\nwait 1\n"
                    f"touch moved 1 320 {height - 600}\nwait 1\ntouch ended 1 320 {height - 600}\nwait 5\n"
                    f"screenshot {self.shot(name + '-scrolled')}\n"
                    f"{leave[height]}wait 30\nscreenshot {self.shot(name + '-back')}\n"), url)
                self.assertNotIn("Exception", log)
                # Inside the frame under the header, from edge to edge of it, and nowhere else.
                inside = (40, 160, 600, height - 60)
                list_shot = self.shot(name + "-list")
                self.assertGreater(count(list_shot, PAGE, inside), 100000)
                self.assertGreater(count(list_shot, TITLE, inside), 500)
                self.assertEqual(count(list_shot, PAGE, (0, 0, 640, 110)), 0, "the header stays the game's")
                self.assertEqual(count(list_shot, PAGE, (0, height - 10, 640, height)), 0)
                self.assertEqual(count(list_shot, HEADING, inside), 0)
                # The help page has pink headings; a drag moves them up.
                help_shot = self.shot(name + "-help")
                self.assertGreater(count(help_shot, HEADING, inside), 300)
                scrolled = self.shot(name + "-scrolled")
                self.assertNotEqual(read_png_rgb(help_shot)[2], read_png_rgb(scrolled)[2])
                self.assertGreater(count(scrolled, PAGE, inside), 100000)
                # Back on the title screen, the page has gone.
                self.assertLess(count(self.shot(name + "-back"), PAGE, inside), 1000)

    def test_the_help_page_names_every_kind_of_note_that_the_games_own_help_does(self):
        # The page the game shows, as the local server serves it, and the kinds the help screen's lines begin with.
        url = self.start_server()
        with open(os.path.join(CONTENT, "Scenes", "Help.scene.yaml"), encoding="utf-8") as file:
            shown = re.search(r'labelText: "(Tap:[^"]*)"', file.read()).group(1)
        kinds = [line.split(":")[0].lower() for line in shown.split("\\n")]
        self.assertEqual(kinds, ["tap", "hold", "flick", "rub", "chain"])
        with urllib.request.urlopen(url + "pages/help.html", timeout=local_server.REQUEST_TIMEOUT) as reply:
            notes = reply.read().decode().split("<h2>Notes</h2>")[1].split("</ul>")[0].lower()
        for kind in kinds:
            self.assertIn("a %s note" % kind, notes)

    def test_with_no_server_the_page_stays_hidden_and_the_screen_works(self):
        with socket.socket() as unused:
            unused.bind(("127.0.0.1", 0))
            url = f"http://127.0.0.1:{unused.getsockname()[1]}/"
        log = self.run_game("unreachable", 960, f"wait 60\nscreenshot {self.shot('unreachable')}\n"
                            "key down escape\nwait 1\nkey up escape\nwait 30\n", url)
        self.assertNotIn("Exception", log)
        self.assertLess(count(self.shot("unreachable"), PAGE, (40, 160, 600, 900)), 1000)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

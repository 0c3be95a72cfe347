#!/usr/bin/env python3
"""The support screen's mails in the built game, in its window on a virtual X display, against the local game server:
a mail goes to the desktop's opener as a mail link, and when the opener finds no mail program the player is told so
in the game's dialog, with the support address.

    support_mail_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The desktop's opener is a script of the test's, first on the path: it keeps the address it is handed and ends as the
test tells it, with success or with the code by which the opener says that nothing handles the address.
"""
import os
import shutil
import subprocess
import sys
import threading
import time
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_server  # noqa: E402
import saved_files  # noqa: E402

# A screen of 800 x 1067 gives a window of 540 x 960 (nine tenths of the height, in the game's aspect): the points
# below are the game's at that size.
SCREEN = "800x1067x24"
WINDOW = (540, 960)
TITLE_START = (270, 820)
HOME_MENU = (481, 58)
MENU_SUPPORT = (384, 510)
SUPPORT_CONTACT_US = (156, 517)
SUPPORT_REMINDER = (270, 360)
SUPPORT_MY_PLAYER = (405, 525)
PROFILE_SEND_MAIL = (135, 640)
# The dialog's OK button, in the picture that `grab` takes (every fourth pixel each way).
DIALOG_OK_BOX = (48, 144, 87, 155)
# It reads how to end before it says what it was handed, so that the test may change that once it sees the address.
OPENER = """#!/bin/sh
folder="${0%/*}"
code="$(cat "$folder/exit-code")"
printf '%s\\n' "$1" >> "$folder/handed"
exit "$code"
"""
# The opener's code for "a required tool could not be found": nothing on the computer handles mail.
NOTHING_HANDLES_IT = 3


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class SupportMailTests(unittest.TestCase):
    def setUp(self):
        self.folder = local_server.temporary_folder(self.addCleanup)
        read_end, write_end = os.pipe()
        # Without -noreset the server starts over as its last client leaves, dropping a game that connects meanwhile.
        display = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
                                    "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(display.wait)
        self.addCleanup(display.terminate)
        os.close(write_end)
        self.display = local_server.display_number(read_end, display)
        self.url = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, self.folder).url
        self.opener = os.path.join(self.folder, "opener")
        os.makedirs(self.opener)
        with open(os.path.join(self.opener, "xdg-open"), "w") as file:
            file.write(OPENER)
        os.chmod(os.path.join(self.opener, "xdg-open"), 0o700)

    def opener_ends_with(self, code):
        with open(os.path.join(self.opener, "exit-code"), "w") as file:
            file.write(str(code))

    def handed(self):
        path = os.path.join(self.opener, "handed")
        if not os.path.exists(path):
            return []
        with open(path) as file:
            return file.read().splitlines()

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=local_server.REQUEST_TIMEOUT).stdout.strip()

    def wait_for(self, what, test, seconds=120):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = test()
            if found:
                return found
            time.sleep(0.1)
        self.fail("waited in vain for " + what + ":\n" + "".join(self.log[-40:]))

    def window_named(self, name):
        found = self.xdotool("search", "--name", "^%s$" % name)
        return found.splitlines()[0] if found else None

    def grab(self):
        """What the window shows, as rows of (r, g, b), every fourth pixel each way."""
        from Xlib import X, display
        connection = display.Display(self.display)
        width, height = WINDOW
        data = connection.screen().root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF).data
        connection.close()
        return [[(data[at + 2], data[at + 1], data[at]) for at in range(row * width * 4, (row + 1) * width * 4, 16)]
                for row in range(0, height, 4)]

    @staticmethod
    def crop(picture, box):
        left, top, right, bottom = box
        return [row[left:right] for row in picture[top:bottom]]

    @staticmethod
    def differing(first, second):
        pairs = [(a, b) for row_a, row_b in zip(first, second) for a, b in zip(row_a, row_b)]
        return sum(1 for a, b in pairs if max(abs(x - y) for x, y in zip(a, b)) > 24) / len(pairs)

    def logged(self, text):
        return any(text in line for line in self.log)

    def click(self, window, point):
        self.xdotool("mousemove", "--window", window, *map(str, point), "click", "1")

    def settled(self, what):
        """The window's picture once it stays the same over frames the game draws: three grabs, eight of its frames
        apart, agree. A game held up between two grabs draws no frames meanwhile, so it cannot pass for one at rest."""
        def still():
            pictures = [self.grab()]
            for _ in range(2):
                if not self.frames.wait(8):
                    return None
                pictures.append(self.grab())
            return pictures[-1] if all(self.differing(pictures[0], picture) < 0.002 for picture in pictures[1:]) else None
        return self.wait_for(what + " at rest", still)

    def picture_where(self, what, test):
        """The first picture at rest that passes `test`."""
        return self.wait_for(what, lambda: (lambda picture: picture if test(picture) else None)(self.settled(what)))

    def leaves_the_title(self, window):
        """Presses START until the game starts loading the next level: the title answers only once it is ready."""
        def pressed():
            unloads = sum(1 for line in self.log if line.startswith("UnloadTime"))
            self.click(window, TITLE_START)
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                if sum(1 for line in self.log if line.startswith("UnloadTime")) > unloads:
                    return True
                time.sleep(0.1)
            return False
        self.wait_for("the title to answer START", pressed)

    def unopened(self):
        return [line.split(": ")[0][len("Nothing opened "):] for line in self.log if line.startswith("Nothing opened")]

    def test_a_mail_goes_to_the_opener_and_without_a_mail_program_the_player_is_told_so(self):
        home = os.path.join(self.folder, "home")
        saved_files.install(home, self.url, "Ann")
        self.opener_ends_with(NOTHING_HANDLES_IT)
        environment = dict(os.environ, VELTO_HOME=home, MORIK_SERVER_URL=self.url, DISPLAY=self.display,
                           PATH=self.opener + os.pathsep + os.environ.get("PATH", ""))
        environment.pop("VELTO_REPLAY", None)
        game = subprocess.Popen([GAME], env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                cwd="/")
        self.addCleanup(game.wait)
        self.addCleanup(game.kill)
        self.log = []
        reader = threading.Thread(target=lambda: self.log.extend(iter(game.stdout.readline, "")), daemon=True)
        reader.start()
        screens = lambda: sum(1 for line in self.log if line.startswith("Screen "))  # noqa: E731

        window = self.wait_for("the window", lambda: self.window_named("Morik"))
        self.frames = local_server.WindowFrames(self.display, window)
        self.xdotool("windowmove", "--sync", window, "0", "0")
        geometry = self.xdotool("getwindowgeometry", window).split("Geometry: ")[1]
        self.assertEqual("%dx%d" % WINDOW, geometry.split()[0], "the window's size, which the points are for")
        # The title answers once the version and the title picture have come and its music plays.
        self.wait_for("the title", lambda: self.logged('"pictureVersion"'))
        self.leaves_the_title(window)
        self.wait_for("home", lambda: screens() >= 2 and self.logged("Saved value cache.notices"))
        home = self.settled("home")
        self.click(window, HOME_MENU)
        self.picture_where("the menu over home", lambda picture: self.differing(home, picture) > 0.05)
        self.click(window, MENU_SUPPORT)
        self.wait_for("the support screen", lambda: screens() >= 3)
        support = self.settled("the support screen")

        # No mail program: the opener was handed the support mail, and the game's dialog says so.
        self.click(window, SUPPORT_CONTACT_US)
        self.wait_for("the word that nothing opened the mail", lambda: self.logged("Nothing opened"))
        told = self.picture_where("the dialog over the support screen",
                                  lambda picture: self.differing(support, picture) > 0.5)
        self.assertEqual(1, len(self.handed()))
        support_mail = self.handed()[0]
        self.assertTrue(support_mail.startswith("mailto:support@"), support_mail)
        self.assertIn("?subject=", support_mail)
        # The word says what was missing and names no other way to reach the address, which receives nothing.
        self.assertIn("so the mail\ncould not be written.", "".join(self.log))
        self.assertNotIn("Write to", "".join(self.log))
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", "Escape")
        self.picture_where("the dialog closed by the back key", lambda picture: self.differing(support, picture) < 0.02)

        # From MY PLAYER's panel, which leaves the screen in sight, the dialog lies over the panel, drawn as brightly
        # as over the screen alone.
        self.click(window, SUPPORT_MY_PLAYER)
        panel = self.picture_where("MY PLAYER's panel", lambda picture: self.differing(support, picture) > 0.05)
        self.click(window, PROFILE_SEND_MAIL)
        self.wait_for("the word that nothing opened the player's mail", lambda: len(self.unopened()) == 2)
        over_panel = self.picture_where(
            "the dialog's OK over the panel",
            lambda picture: self.differing(self.crop(panel, DIALOG_OK_BOX), self.crop(picture, DIALOG_OK_BOX)) > 0.3)
        self.assertLess(self.differing(self.crop(told, DIALOG_OK_BOX), self.crop(over_panel, DIALOG_OK_BOX)), 0.05,
                        "the dialog's OK as bright over the panel as over the screen")
        self.xdotool("key", "Escape")
        self.picture_where("the dialog closed by the back key, the panel kept",
                           lambda picture: self.differing(panel, picture) < 0.02)
        self.xdotool("key", "Escape")
        self.picture_where("the panel closed by the back key", lambda picture: self.differing(support, picture) < 0.02)
        self.assertEqual(2, len(self.handed()), self.handed())
        self.assertTrue(self.handed()[1].startswith("mailto:?subject="), self.handed()[1])

        # A mail program answers: the reminder goes to it, with no recipient, and nothing more is said.
        self.opener_ends_with(0)
        self.click(window, SUPPORT_REMINDER)
        self.wait_for("the reminder handed to the opener", lambda: len(self.handed()) == 3)
        self.assertTrue(self.handed()[2].startswith("mailto:?subject="), self.handed()[2])
        # Then a mail that nothing opens: once its word and its one dialog have come, the reminder's answer, given
        # before, has come too. One back key leaves the support screen bare, so no second dialog was under it.
        self.opener_ends_with(NOTHING_HANDLES_IT)
        self.click(window, SUPPORT_CONTACT_US)
        self.wait_for("the last mail handed to the opener", lambda: len(self.handed()) == 4)
        self.assertEqual(self.handed()[0], self.handed()[3], "the support mail again")
        self.wait_for("the word that nothing opened the last mail",
                      lambda: self.unopened().count(self.handed()[3]) == 2)
        self.picture_where("the dialog of the last mail", lambda picture: self.differing(support, picture) > 0.5)
        self.assertEqual([self.handed()[0], self.handed()[1], self.handed()[3]], self.unopened(),
                         "no word of the reminder, which went out")
        self.xdotool("key", "Escape")
        self.picture_where("no dialog left", lambda picture: self.differing(support, picture) < 0.02)
        self.assertFalse(self.logged("OnAddressNotOpened"), "the dialog received the word")


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

#!/usr/bin/env python3
"""Runs the built game under replay with a user folder that is read-only, and with one that is full, each a small
file system of its own (a tmpfs mounted for the test and unmounted after it; this needs root, as CI has).

    user_folder_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The game must say in its log which folder cannot be written and why, go on to home without an exception, and leave
what was saved before untouched; once the full folder has room again, the next run saves as usual.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from saved_files import decipher, install, read_cache_entries, read_preferences, served_files  # noqa: E402


def tap(x, y, frames):
    return f"touch began 1 {x} {y}\nwait 1\ntouch ended 1 {x} {y}\nwait {frames}\n"


# The title, then home, whose profile reply is saved and whose leader card's picture is downloaded into the cache.
TO_HOME = "display 640 960\nnotification error no push service\nwait 40\n" + tap(320, 820, 400) + "quit\n"
FAULTS = ("Exception", "NullReference")
PREFERENCES = os.path.join("Preferences", "preferences.txt")


def snapshot(folder):
    """{path below the folder: bytes} of every file."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, folder)] = file.read()
    return files


class UserFolderTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="user-folder-")
        port_file = os.path.join(cls.folder, "port")
        cls.server = subprocess.Popen([SERVER, "--content", os.path.join(CONTENT, "Server"), "--pages",
                                       os.path.join(CONTENT, "Server", "Pages"), "--bundles",
                                       os.path.join(os.path.dirname(GAME), "Data", "Bundles"), "--port-file",
                                       port_file, "--data", os.path.join(cls.folder, "server")],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not (os.path.exists(port_file) and os.path.getsize(port_file)):
            assert cls.server.poll() is None and time.monotonic() < deadline, "the server did not start"
            time.sleep(0.02)
        with open(port_file) as file:
            cls.url = f"http://127.0.0.1:{file.read().strip()}/"
        cls.served = served_files(os.path.join(os.path.dirname(GAME), "Data", "Bundles"))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def mount(self, name, size):
        """A tmpfs of `size` at a new folder, unmounted when the test ends."""
        home = os.path.join(self.folder, name)
        os.makedirs(home)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=755", "tmpfs", home],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest("a small file system cannot be mounted here: " + mounted.stderr.strip())
        self.addCleanup(subprocess.run, ["umount", "-l", home], check=True)
        return home

    def run_game(self, home):
        replay = os.path.join(self.folder, "home.replay")
        with open(replay, "w") as file:
            file.write(TO_HOME)
        environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="", MORIK_SERVER_URL=self.url)
        run = subprocess.run([GAME], env=environment, capture_output=True, text=True, timeout=300, cwd="/")
        log = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, log[-3000:])
        for fault in FAULTS:
            self.assertNotIn(fault, log)
        self.assertIn("api/profile?player=", log, "the game went on to home")
        return log

    def test_a_read_only_user_folder_is_named_in_the_log_and_left_as_it_was(self):
        home = self.mount("read-only", "1m")
        player, _ = install(home, self.url, "Ro")
        before = snapshot(home)
        subprocess.run(["mount", "-o", "remount,ro", home], check=True)
        log = self.run_game(home)
        for name in ("Preferences", "Documents", "Caches"):
            self.assertIn(f"The user folder {home}/{name} cannot be written (Read-only file system)", log)
        self.assertIn(f"The preferences could not be written to {home}/{PREFERENCES}: Read-only file system", log)
        self.assertIn("api/profile?player=" + player, log, "the saved player was read")
        self.assertEqual(snapshot(home), before)

    def test_a_new_installation_in_a_read_only_folder_runs_and_says_nothing_is_kept(self):
        home = self.mount("read-only-new", "1m")
        subprocess.run(["mount", "-o", "remount,ro", home], check=True)
        replay = os.path.join(self.folder, "title.replay")
        with open(replay, "w") as file:
            file.write("display 640 960\nnotification error no push service\nwait 60\nquit\n")
        environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="", MORIK_SERVER_URL=self.url)
        run = subprocess.run([GAME], env=environment, capture_output=True, text=True, timeout=300, cwd="/")
        log = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, log[-3000:])
        for fault in FAULTS:
            self.assertNotIn(fault, log)
        self.assertIn(f"The user folder {home}/Documents cannot be written (Read-only file system)", log)
        self.assertIn("The settings cannot be written to", log)
        self.assertIn("nothing the game saves in this run will be readable later", log)
        self.assertEqual(snapshot(home), {})

    def test_a_full_user_folder_is_named_in_the_log_and_keeps_what_was_saved(self):
        home = self.mount("full", "512k")
        player, _ = install(home, self.url, "Full")
        filler = os.path.join(home, "filler")
        try:
            with open(filler, "wb", buffering=0) as file:
                while True:
                    file.write(b"\0" * 4096)
        except OSError:
            pass
        before = {path: data for path, data in snapshot(home).items() if path != "filler"}
        log = self.run_game(home)
        self.assertIn(f"The user folder {home}/Preferences cannot be written (No space left on device)", log)
        self.assertIn(f"The preferences could not be written to {home}/{PREFERENCES}: No space left on device", log)
        after = snapshot(home)
        for path, data in before.items():
            self.assertEqual(after[path], data, path)
        # A download that found no room left no cache entry, whole or broken.
        self.assertEqual(read_cache_entries(home, self.served), {})

        # With room again, the next run saves the profile reply and caches the leader's picture.
        os.remove(filler)
        log = self.run_game(home)
        self.assertNotIn("cannot be written", log)
        self.assertNotIn("could not be written", log)
        preferences = read_preferences(os.path.join(home, PREFERENCES))
        self.assertEqual(decipher(preferences["playerId"][1]), player)
        self.assertIn("cache.userInfo", preferences)
        self.assertEqual(len(read_cache_entries(home, self.served)), 1)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The game's server client in the real runtime against the built GameServer, in two sittings of one player with a
restart of both between them. The first sitting calls every endpoint and downloads plain, enciphered and cached
bundles; between the sittings openssl deciphers the saved player identifier, which must be a player of the server's
database; the server is killed; the second sitting finds its player, state, cached replies and cached bundles
again, while the server holds only the player's table. Apart from them, the name field and the server take the same
characters at every edge of the table of what a name may hold.

    live_server_tests.py GAME_SERVER CONTENT_FOLDER SCRIPTING_TESTS TEST_BUNDLES
"""
import base64
import hashlib
import hmac
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

SERVER, CONTENT, SCRIPTING_TESTS, TEST_BUNDLES = (os.path.abspath(path) for path in sys.argv[1:5])
del sys.argv[1:5]
SUITE = "Game.Tests.LiveServer.LiveServerTests."
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "EndToEnd"))
from local_server import gone_with_this_process  # noqa: E402


def copy(name, folder, target):
    """Puts a bundle built from the tests' content where the server looks for it."""
    path = os.path.join(folder, target)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copyfile(os.path.join(TEST_BUNDLES, "Bundles", name), path)


class Server:
    def __init__(self, folder, bundles, port=None):
        port_file = os.path.join(folder, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        command = [SERVER, "--content", CONTENT, "--pages", os.path.join(CONTENT, "Pages"), "--bundles", bundles,
                   "--data", os.path.join(folder, "data"), "--port-file", port_file]
        if port:
            command += ["--port", str(port)]
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        preexec_fn=gone_with_this_process())
        deadline = time.monotonic() + 10
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("the server did not start")
            time.sleep(0.02)
        with open(port_file) as file:
            self.port = int(file.read())

    def stop(self, how=signal.SIGTERM):
        self.process.send_signal(how)
        self.process.wait(timeout=10)


class LiveServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="morik-live-")
        self.install = os.path.join(self.folder, "install")
        os.makedirs(self.install)
        self.full = os.path.join(self.folder, "bundles-full")
        self.table_only = os.path.join(self.folder, "bundles-table")
        for bundles in (self.full, self.table_only):
            os.makedirs(bundles)
            shutil.copyfile(os.path.join(TEST_BUNDLES, "player.bundle"), os.path.join(bundles, "player.bundle"))
        copy("Enciphered.bundle", self.full, "music/2.bundle")
        copy("Enciphered.bundle", self.full, "music/4.bundle")
        copy("Notes.bundle", self.full, "items/1.bundle")
        copy("Jacket.bundle", self.full, "songs/jacket/1.bundle")
        self.server = None

    def tearDown(self):
        if self.server and self.server.process.poll() is None:
            self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def sitting(self, name):
        environment = dict(os.environ, MORIK_SERVER_URL="http://127.0.0.1:%d/" % self.server.port,
                           MORIK_LIVE_FOLDER=self.install, VELTO_HOME=os.path.join(self.folder, "home"))
        run = subprocess.run([SCRIPTING_TESTS, "--gtest_filter=" + SUITE + name], env=environment,
                             cwd=os.path.dirname(SCRIPTING_TESTS), stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=300)
        self.assertEqual(0, run.returncode, run.stdout[-6000:])
        self.assertIn("[  PASSED  ] 1 test", run.stdout)

    def saved_value(self, key):
        """A value of the enciphered family, deciphered by openssl under the key the game made on first start."""
        with open(os.path.join(self.install, "settings.txt"), encoding="utf-8") as file:
            settings = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
        source = settings["saveKey"][:16].encode("utf-16-le")
        with open(os.path.join(self.install, "preferences.txt"), encoding="utf-8") as file:
            text = file.read()
        entry = next(line for line in text.splitlines() if key in line)
        stored = entry.split()[-1].strip('"')
        base64.b64decode(stored, validate=True)
        plain = subprocess.run(["openssl", "enc", "-d", "-aes-256-cbc", "-base64", "-A", "-K", source.hex(),
                                "-iv", source[:16].hex()], input=stored.encode("ascii"), stdout=subprocess.PIPE,
                               check=True).stdout
        return plain.decode("utf-16-le")

    def test_a_player_plays_and_comes_back_after_both_sides_restart(self):
        self.server = Server(self.folder, self.full)
        self.sitting("FirstSitting")
        port = self.server.port
        # Killed, not stopped: what the first sitting was told is written must be there all the same.
        self.server.stop(signal.SIGKILL)

        player = self.saved_value("playerId")
        with open(os.path.join(self.install, "expected.txt")) as file:
            self.assertEqual(file.readline().strip(), player)
        database = sqlite3.connect(os.path.join(self.folder, "data", "players.sqlite"))
        try:
            dump = "\n".join(database.iterdump())
            secret = database.execute("SELECT value FROM secrets WHERE name = 'player keys'").fetchone()[0]
        finally:
            database.close()
        # The server keeps only the key's keyed hash.
        self.assertNotIn(player, dump)
        hashed = hmac.new(secret.encode(), player.encode(), hashlib.sha256).hexdigest()
        self.assertIn(hashed, dump, "the saved identifier is a player of the server")

        # The same address, so that the engine's bundle cache knows the bundles again.
        self.server = Server(self.folder, self.table_only, port)
        self.sitting("SecondSitting")

    def test_the_name_field_and_the_server_agree_at_every_edge_of_the_name_table(self):
        self.server = Server(self.folder, self.full)
        self.sitting("TheNameFieldAndTheServerAgreeAtEveryEdgeOfTheNameTable")


if __name__ == "__main__":
    unittest.main()

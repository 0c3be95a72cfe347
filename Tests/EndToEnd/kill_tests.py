#!/usr/bin/env python3
"""Kills the built game, and kills or cuts off its server, at random moments, and checks what is left on disk.

    kill_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER [KILLS]

A registered player's installation (saved as the game saves it) runs, under replay, from the title through home and
song select to a downloaded song, again and again; each run ends by SIGKILL at a random moment (seeded), some shortly
after a value was saved, a request was sent or a download began. In some runs the server is killed as well and
started again afterwards; in others a proxy between the game and the server closes connections partway through a
reply. After every kill an independent reader (Python and openssl) checks the user folder: the preferences file is
whole, every value the game had logged as saved is there and deciphers, the settings keep their key, and every
bundle cache entry is complete or absent. The next run without faults must log no error, so every entry left in the
cache loads; a last run to the end finds the whole song in the cache.
"""
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
KILLS = int(sys.argv[4]) if len(sys.argv) > 4 else 100
del sys.argv[1:5]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_server  # noqa: E402
from local_server import tap  # noqa: E402
from saved_files import (PLAIN_TEXTS, SAVE_KEY, decipher, install, read_cache_entries, read_preferences,  # noqa: E402
                         served_files)

SEED = 18
LANES = 5
SAVED = "Saved value "
CACHED = re.compile(r"^(\S+) cached to (\S+)$")
# Lines that tell of a failure; request addresses and echoed replies name errors without being one.
ERROR_MARKS = ("Error", "error:", "Exception", "exception", "failed", "cannot", "does not", "holds no", "damaged")
# A device without a push service reports it, and the title goes on without a token.
HARMLESS = ("STATUS:", "Push registration failed", "No device token")
NOT_LOG = re.compile(r"^(http://\S+|\{.*|\[.*)$")
# The moments around which a kill falls: a value saved, a request sent, a download begun, a bundle cached or loaded
# from the cache.
SURE_ANCHORS = (SAVED, "/api/", "starting www download")
ANCHORS = SURE_ANCHORS + (" cached to ", "loading from cache", None)
# How long one run of the flow may take on a loaded machine.
RUN_TIMEOUT = 300


# Title, home (profile, cards, notices, the leader's picture), song select (jackets), First Light's song-ready
# screen, easy, start: the song's music, chart, jacket and background download and play begins.
# Each step settles before the next, so that a machine slow to answer still has the screen ready for the next tap;
# the kills fall by the wall clock and the log, not by frames.
SETTLE = "settle 3000\n"
FLOW = ("display 640 960\nnotification error no push service\nwait 40\n" + tap((320, 820), 400) + SETTLE +
        tap((320, 670), 150) + SETTLE + tap((470, 770), 150) + SETTLE + tap((75, 390), 10) + SETTLE +
        tap((320, 870), 400) + "quit\n")


class CuttingProxy:
    """A TCP relay to the server that, while `cutting`, closes some connections after a random share of the reply."""

    def __init__(self, rng):
        self.rng = rng
        self.target = None
        self.cutting = False
        self.cuts = 0
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            # Within the headers, a small reply or a bundle.
            limit = None
            if self.cutting and self.rng.random() < 0.6:
                limit = self.rng.randint(0, self.rng.choice((400, 4000, 300000)))
            threading.Thread(target=self.relay, args=(client, limit), daemon=True).start()

    def relay(self, client, limit):
        try:
            server = socket.create_connection(("127.0.0.1", self.target))
        except OSError:
            client.close()
            return

        def upstream():
            try:
                while data := client.recv(65536):
                    server.sendall(data)
            except OSError:
                pass
            finally:
                server.close()

        threading.Thread(target=upstream, daemon=True).start()
        sent = 0
        try:
            while data := server.recv(65536):
                if limit is not None and sent + len(data) > limit:
                    client.sendall(data[:limit - sent])
                    self.cuts += 1
                    break
                client.sendall(data)
                sent += len(data)
        except OSError:
            pass
        finally:
            client.close()
            server.close()

    def close(self):
        self.listener.close()


class Lane:
    """One installation and its own server, run and killed over and over."""

    def __init__(self, test, index):
        self.test = test
        self.index = index
        self.rng = random.Random(SEED * 100 + index)
        self.folder = os.path.join(test.folder, f"lane-{index}")
        self.home = os.path.join(self.folder, "home")
        self.server = local_server.LocalServer(SERVER, GAME, CONTENT, self.folder)
        self.proxy = CuttingProxy(random.Random(SEED * 1000 + index))
        self.saved = set()
        self.cached = set()
        self.kills = {"game": 0, "server": 0, "cut": 0}
        self.anchored = {anchor: 0 for anchor in ANCHORS}
        self.clean_logs = 0
        self.start_server()
        self.player, values = install(self.home, self.server.url, f"Kay{index}")
        self.saved.update(values)

    def start_server(self):
        """The lane's server, started again on the port it had."""
        self.server.start()
        self.proxy.target = self.server.port

    def start_game(self, through_proxy):
        replay = os.path.join(self.folder, "run.replay")
        with open(replay, "w") as file:
            file.write(FLOW)
        port = self.proxy.port if through_proxy else self.server.port
        environment = dict(os.environ, VELTO_HOME=self.home, VELTO_REPLAY=replay, DISPLAY="",
                           MORIK_SERVER_URL=f"http://127.0.0.1:{port}/")
        return subprocess.Popen([GAME], env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                cwd="/", preexec_fn=local_server.gone_with_this_process())

    def run(self, mode):
        """One run of the flow in `mode` (None: to its end), killed at a random moment. Answers the log's lines."""
        anchor = self.rng.choice(ANCHORS)
        # How many of the anchor's lines pass before the kill is set, and how long after the last one it falls.
        skip = self.rng.randint(0, 2) if anchor in (SAVED, "/api/") else 0
        delay = self.rng.uniform(0.0, 0.6) if anchor else self.rng.uniform(0.3, 6.0)
        server_kill_after = self.rng.randint(1, 6)
        self.proxy.cutting = mode == "cut"
        game = self.start_game(through_proxy=mode == "cut")
        lines = []
        kill_at = None if mode is None or anchor else time.monotonic() + delay
        # Every run saves, requests and downloads early on; a bundle cached or loaded from the cache may not come (all
        # is cached already, or nothing yet), which leaves the kill to a moment of its own.
        latest = time.monotonic() + (60.0 if anchor in SURE_ANCHORS else self.rng.uniform(3.0, 12.0))
        # A reader thread, so that a kill falls on time even while the game prints nothing.
        reader_done = threading.Event()

        def read():
            for line in game.stdout:
                lines.append(line.rstrip("\n"))
            reader_done.set()

        threading.Thread(target=read, daemon=True).start()
        seen = 0
        requests = 0
        killed = False
        start = time.monotonic()
        while not reader_done.is_set():
            now = time.monotonic()
            if now - start > RUN_TIMEOUT:
                raise local_server.stuck("the end of a run of the flow", RUN_TIMEOUT, game, "\n".join(lines))
            while seen < len(lines):
                line = lines[seen]
                seen += 1
                if mode and anchor and kill_at is None and anchor in line:
                    if skip == 0:
                        kill_at = now + delay
                        self.anchored[anchor] += 1
                    skip -= 1
                if mode == "server" and ("/api/" in line or "starting www download" in line):
                    requests += 1
                    if mode == "server" and requests == server_kill_after and self.server.process.poll() is None:
                        self.server.stop(kill=True)
            if mode and kill_at is None and now >= latest:
                kill_at = now
            if kill_at is not None and now >= kill_at and not killed and game.poll() is None:
                game.send_signal(signal.SIGKILL)
                killed = True
            reader_done.wait(0.01)
        game.wait()
        game.stdout.close()
        if mode is not None:
            self.kills[mode] += 1  # where the anchor never came, the run's end is the moment
        if self.server.process.poll() is not None:
            self.start_server()
        self.proxy.cutting = False
        self.take_acknowledged(lines)
        if mode is None:
            local_server.check_exit(game.returncode, "\n".join(lines))
        return lines, mode in (None, "game")

    def take_acknowledged(self, lines):
        for line in lines:
            if line.startswith(SAVED):
                self.saved.add(line[len(SAVED):])
            match = CACHED.match(line)
            if match:
                self.cached.add(match.group(2).rstrip("/"))

    def check_files(self, after):
        """What a kill may leave: whole files, every acknowledged value, and cache entries whole or absent."""
        preferences = read_preferences(os.path.join(self.home, "Preferences", "preferences.txt"))
        for key in self.saved:
            self.test.assertIn(key, preferences, f"the saved value {key} was lost ({after})")
            kind, text = preferences[key]
            if kind == "s" and key not in PLAIN_TEXTS:
                self.test.assertIsNotNone(decipher(text), f"{key} does not decipher ({after})")
        self.test.assertEqual(decipher(preferences["playerId"][1]), self.player)
        with open(os.path.join(self.home, "Documents", "settings.txt")) as file:
            self.test.assertIn(f"saveKey={SAVE_KEY}\n", file.read())
        entries = read_cache_entries(self.home, self.test.served)
        for folder in self.cached:
            self.test.assertIn(os.path.normpath(folder), entries, f"a cached bundle was lost ({after})")
        return entries

    def check_log(self, lines, after):
        errors = [line for line in lines if any(mark in line for mark in ERROR_MARKS) and not NOT_LOG.match(line)
                  and not any(ok in line for ok in HARMLESS)]
        self.test.assertEqual([], errors, f"errors in a run without faults ({after})")
        self.clean_logs += 1

    def work(self, kills):
        modes = ["game"] * 5 + ["server"] * 2 + ["cut"] * 3
        for number in range(kills):
            mode = self.rng.choice(modes)
            if number % 3 == 2:
                # Downloads again: what the cache held was checked by the runs before.
                shutil.rmtree(os.path.join(self.home, "Caches"), ignore_errors=True)
                self.cached.clear()
            lines, clean = self.run(mode)
            after = f"lane {self.index}, kill {number + 1}, {mode}"
            self.check_files(after)
            if clean:
                self.check_log(lines, after)
        # A run to the end finds the song whole in the cache and starts it.
        lines, _ = self.run(None)
        self.check_files("the last run")
        self.check_log(lines, "the last run")
        self.test.assertIn("Music started", "\n".join(lines), "the song played from what the runs left")

    def close(self):
        self.server.stop()
        self.proxy.close()


class KillTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="kill-tests-")
        self.served = served_files(os.path.join(os.path.dirname(GAME), "Data", "Bundles"))

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_killing_the_game_or_its_server_loses_no_acknowledged_save_and_leaves_no_broken_cache_entry(self):
        lanes = [Lane(self, index) for index in range(LANES)]
        failures = []

        def work(lane, kills):
            try:
                lane.work(kills)
            except BaseException as error:  # noqa: B036 - reported by the main thread
                failures.append((lane.index, error))

        # Daemon threads: a test stopped by a signal ends its process at once, and the lanes' servers and games with
        # it, rather than after the lanes' kills.
        threads = [threading.Thread(target=work, args=(lane, KILLS // LANES + (lane.index < KILLS % LANES)),
                                    daemon=True) for lane in lanes]
        started = time.monotonic()
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for lane in lanes:
            lane.close()
        if failures:
            raise failures[0][1]
        kills = {mode: sum(lane.kills[mode] for lane in lanes) for mode in ("game", "server", "cut")}
        anchored = {anchor: sum(lane.anchored[anchor] for lane in lanes) for anchor in ANCHORS}
        print(f"kills {kills}, after {anchored}, cuts {sum(lane.proxy.cuts for lane in lanes)}, "
              f"saved {sum(len(lane.saved) for lane in lanes)} values, cached {sum(len(lane.cached) for lane in lanes)}"
              f" bundles, {time.monotonic() - started:.0f} s")
        self.assertEqual(sum(kills.values()), KILLS)
        # The moments reached what matters: kills fell after saves, requests and downloads, and cuts happened.
        for anchor in SURE_ANCHORS:
            self.assertGreater(anchored[anchor], 0, anchor)
        self.assertGreater(sum(lane.proxy.cuts for lane in lanes), 0)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

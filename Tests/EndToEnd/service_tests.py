#!/usr/bin/env python3
"""The device's services as scripts meet them in the built game, driven by replay files.

    service_tests.py PATH_TO_SCRIPTED_GAME
"""
import http.server
import os
import shutil
import socket
import stat
import sys
import tempfile
import threading
import unittest

SCRIPTED_GAME = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_server  # noqa: E402


class ScriptedReplay(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def replay(self, text, prefixes=("probe token",), arguments=(), **settings):
        code, log = local_server.run_game(SCRIPTED_GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"), text, timeout=60,
                                          arguments=arguments, **settings)
        local_server.check_exit(code, log)
        return [line for line in log.splitlines() if line.startswith(prefixes)]


@unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
class NotificationTests(ScriptedReplay):
    def test_a_device_token_from_the_file_reaches_scripts_and_a_failure_leaves_none(self):
        self.assertEqual(self.replay("wait 3\nnotification error The network is down\nwait 2\n"
                                     "notification remote {\"aps\": {\"alert\": \"New song\", \"badge\": 1}}\n"
                                     "notification token 0a1bFF\nwait 2\nquit\n"),
                         ["probe token none", "probe token 0A1BFF"])



@unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
class DeviceTests(ScriptedReplay):
    def test_several_fingers_reach_scripts_each_with_its_own_phase(self):
        frames = self.replay("wait 2\ntouch began 1 10 10\ntouch began 2 50 50\nwait 1\ntouch moved 2 60 60\nwait 1\n"
                             "touch ended 1 10 10\ntouch ended 2 60 60\nwait 2\nquit\n", ("probe frame",))
        touches = [line.split(" ", 4)[4] for line in frames]
        # The player may run frames of its own at start-up; the fingers come down in the frame after the wait.
        first = touches.index("touches=2 0:Began 1:Began")
        self.assertEqual(touches[first - 1:first + 4], ["touches=0", "touches=2 0:Began 1:Began",
                                                       "touches=2 0:Stationary 1:Moved", "touches=2 0:Ended 1:Ended",
                                                       "touches=0"])

    def test_a_replay_stands_for_the_device_it_names(self):
        self.assertEqual(self.replay("device iPad2,5 6.1.3\nwait 2\nquit\n", ("probe device",)),
                         ["probe device iPad2,5 iPadMini1Gen 6.1.3"])


@unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
class GameServiceTests(ScriptedReplay):
    def test_signing_in_fails_without_a_player_and_succeeds_once_one_is_on_the_device(self):
        self.assertEqual(self.replay("wait 2\nkey down g\nkey up g\nwait 3\ngamecenter player Ada G:1\n"
                                     "key down g\nkey up g\nwait 3\nquit\n", ("probe signed in",)),
                         ["probe signed in False", "probe signed in True"])


@unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
class ApplicationTests(ScriptedReplay):
    def test_a_frame_rate_set_by_a_script_paces_the_next_ticks(self):
        steps = self.replay("wait 3\nkey down f\nwait 3\nquit\n", ("probe step",))
        # The frame that asks for it was paced at 30 a second, the next ones at 60.
        self.assertEqual(steps, ["probe step 0.0333", "probe step 0.0167", "probe step 0.0167"])

    def test_running_in_the_background_resumes_a_player_paused_by_the_system(self):
        log = self.replay("wait 3\nkey down b\nwait 2\nfocus lost\nwait 3\nfocus gained\nwait 2\nquit\n",
                          ("probe paused", "probe frame", "-> applicationWill", "-> applicationDid"))
        # Running again, the player still runs no frame while the window has no focus.
        away = log[log.index("-> applicationWillResignActive()"):log.index("-> applicationDidBecomeActive()")]
        self.assertEqual([line for line in away if line.startswith("probe frame")], [])
        log = [line for line in log if not line.startswith("probe frame")]
        self.assertEqual(log, ["-> applicationDidFinishLaunching()", "-> applicationWillResignActive()",
                               "probe paused True runInBackground=False", "probe paused False runInBackground=True",
                               "-> applicationDidBecomeActive()", "-> applicationWillTerminate()"])

    def test_a_quit_asked_by_a_script_ends_the_game_after_that_frame(self):
        # The replay would go on for 30 s more: the game ends in the tick of the frame that asked, after the scripts
        # heard of the quit, and not by the replay's end.
        log = self.replay("wait 2\nkey down q\nkey up q\nwait 30\n",
                          ("probe quit", "probe frame", "-> applicationWill"))
        quits = [line for line in log if not line.startswith("probe frame")]
        self.assertEqual(len(quits), 2, log[-5:])
        frame = quits[0].rsplit(" ", 1)[1]
        self.assertEqual(quits, ["probe quit asked in frame " + frame, "probe quit heard in frame " + frame])
        self.assertEqual(log[-1], quits[1], "no frame after the quit")


class StatisticsServer(http.server.BaseHTTPRequestHandler):
    """Keeps every request it is sent; answers each with an empty 200."""
    received = []

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        StatisticsServer.received.append((self.path, self.headers.get("Content-Type"), body.decode()))
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        StatisticsServer.received.append((self.path, None, ""))
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *arguments):
        pass


@unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
class StatisticsTests(ScriptedReplay):
    def setUp(self):
        super().setUp()
        StatisticsServer.received = []
        self.server = http.server.HTTPServer(("127.0.0.1", 0), StatisticsServer)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.host = f"127.0.0.1:{self.server.server_address[1]}"

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        super().tearDown()

    def test_the_hardware_report_goes_once_to_the_configured_host_and_nowhere_without_one(self):
        self.replay("wait 3\nquit\n")
        self.replay("wait 3\nquit\n", arguments=["-batchmode"], VELTO_STATISTICS_HOST=self.host)
        self.assertEqual(StatisticsServer.received, [], "no host, then a batch run: nothing sent, nothing remembered")
        for _ in range(2):
            self.replay("wait 3\nquit\n", VELTO_STATISTICS_HOST=self.host)
        self.assertEqual(len(StatisticsServer.received), 1, StatisticsServer.received)
        path, kind, body = StatisticsServer.received[0]
        self.assertEqual((path, kind), ("/HWStats.cgi", "application/x-www-form-urlencoded"))
        fields = [pair.split("=", 1) for pair in body.split("&")]
        self.assertEqual([key for key, _ in fields],
                         ["os", "cpu", "gfxname", "gfxvendor", "gfxversion", "gfxdriver", "cpucount", "ram", "vram",
                          "screen", "platform", "flags", "hash", "appId", "uuid", "model", "velto", "build"])
        values = dict(fields)
        self.assertRegex(values["screen"], r"^[0-9]+\+x\+[0-9]+$")
        self.assertRegex(values["hash"], r"^[0-9a-f]{32}$")
        self.assertEqual((values["platform"], values["velto"]), ("8", "4.2.0f4"))
        self.assertGreater(int(values["cpucount"]), 0)
        self.assertNotIn(" ", body)

    def test_a_device_identifier_that_is_no_file_is_logged_kept_aside_and_made_anew(self):
        # What an outsider can leave where the report's identifier is kept: each is told, kept as it was beside the
        # new file, and the report carries the new identifier. So is a file grown past its bound (sparse, it costs no
        # disk), which is not read at all.
        def socket_at(path):
            with socket.socket(socket.AF_UNIX) as listener:
                listener.bind(path)

        def grown(path):
            with open(path, "w") as file:
                file.write("01234567-89AB-4DEF-8123-456789ABCDEF\n")
            os.truncate(path, 3 << 30)

        damaged = "was damaged"
        damages = {"a link to a device": (lambda path: os.symlink("/dev/zero", path), stat.S_ISLNK, damaged),
                   "a link to nothing": (lambda path: os.symlink(path + "-gone", path), stat.S_ISLNK, damaged),
                   "a pipe": (os.mkfifo, stat.S_ISFIFO, damaged), "a socket": (socket_at, stat.S_ISSOCK, damaged),
                   "a file past its bound": (grown, stat.S_ISREG, "holds 3 GB, more than the 4 KB it may hold")}
        home = os.path.join(self.folder, "home")
        path = os.path.join(home, "Preferences", "device-id")
        for name, (damage, is_kind, fault) in damages.items():
            with self.subTest(name):
                shutil.rmtree(home, ignore_errors=True)
                os.makedirs(os.path.dirname(path))
                damage(path)
                StatisticsServer.received = []
                said = self.replay("wait 3\nquit\n", ("The device identifier file",), VELTO_STATISTICS_HOST=self.host)
                self.assertEqual(said, [f"The device identifier file {path} {fault}; it is kept as {path}.damaged"])
                self.assertTrue(is_kind(os.lstat(path + ".damaged").st_mode), "kept as it was")
                self.assertTrue(stat.S_ISREG(os.lstat(path).st_mode), "written anew")
                with open(path) as file:
                    identifier = file.read().strip()
                self.assertRegex(identifier, r"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
                self.assertEqual(len(StatisticsServer.received), 1)
                self.assertIn("&uuid=%s&" % identifier, StatisticsServer.received[0][2])


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

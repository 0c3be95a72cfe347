#!/usr/bin/env python3
"""The built game under replay against a server of the test's own on the loopback address whose replies no game may
trust: a start-up whose version answer is endless or 64 MiB long, and a web page screen whose page would take all
memory or all time to lay out. Each is refused with a clear line in the log, the game's frames go on to the end of
the replay, and the log keeps no more than the head of a reply.

    hostile_reply_tests.py PATH_TO_MORIK
"""
import http.server
import os
import re
import statistics
import sys
import tempfile
import threading
import time
import unittest

GAME = os.path.abspath(sys.argv[1])
del sys.argv[1:2]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_server  # noqa: E402

PIECE = b"1" * (64 << 10)
# An endless body stops after this long or this many bytes, whichever comes first, if the game never lets go.
ENDLESS_SECONDS = 60
ENDLESS_PIECES = 1 << 16
# The main thread's processor time in a frame, as the frames record it, which a busy machine leaves alone: the frame
# that loads a level costs some 15 times a median frame, one that a reply held up hundreds of times.
HELD_FRAME_FACTOR = 50


class HostileServer(http.server.ThreadingHTTPServer):
    """Answers the version request as `version` says (endless, or 64 MiB announced), every page request with `page`,
    and everything else with 404."""
    daemon_threads = True

    def __init__(self, version=None, page=None):
        super().__init__(("127.0.0.1", 0), Handler)
        self.version = version
        self.page = page
        self.sent = 0
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"

    def stop(self):
        self.shutdown()
        self.server_close()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def do_GET(self):
        server = self.server
        if "api/version" in self.path and server.version:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Connection", "close")
            pieces = ENDLESS_PIECES if server.version == "endless" else 1024
            if server.version != "endless":
                self.send_header("Content-Length", str(len(PIECE) * pieces))
            self.end_headers()
            start = time.monotonic()
            try:
                for _ in range(pieces):
                    if time.monotonic() - start > ENDLESS_SECONDS:
                        break
                    self.wfile.write(PIECE)
                    server.sent += len(PIECE)
            except OSError:
                pass
            self.close_connection = True
            return
        if server.page is not None and not self.path.startswith("/api/"):
            body = server.page.encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        body = b"{}"
        self.send_response(404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class HostileReplyTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def run_game(self, name, server, commands):
        """Runs the replay with the record of its frames; answers the log and, for each frame, the main thread's
        processor milliseconds."""
        home = os.path.join(self.folder.name, name)
        os.makedirs(home)
        frames = os.path.join(self.folder.name, name + ".frames")
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder.name, name + ".replay"),
                                          f"display 640 960\nframes {frames}\n" + commands + "quit\n", server.url,
                                          timeout=300)
        local_server.check_exit(code, log)
        with open(frames) as record:
            processor = [float(line.split()[1]) for line in record]
        self.assertEqual(len(processor), sum(int(n) for n in re.findall(r"^wait (\d+)$", commands, re.M)),
                         "the replay's frames ran to its end")
        busiest = max(range(len(processor)), key=processor.__getitem__)
        self.assertLess(processor[busiest], HELD_FRAME_FACTOR * statistics.median(processor),
                        f"frame {busiest} held the main thread")
        return log

    def test_a_version_answer_longer_than_an_answer_fails_and_the_frames_go_on(self):
        for version in ("endless", "huge"):
            with self.subTest(version=version):
                server = HostileServer(version=version)
                self.addCleanup(server.stop)
                shot = os.path.join(self.folder.name, version + ".png")
                log = self.run_game(version, server, f"wait 300\nscreenshot {shot}\n")
                self.assertIn("larger than the 1048576 bytes that this request takes", log)
                self.assertNotIn("Exception", log)
                # The game let go of the reply soon after its bound, not at the end of the server's patience.
                self.assertLess(server.sent, 64 << 20)
                self.assertLess(len(log), 1 << 20, "the log keeps only a reply's head")
                self.assertTrue(os.path.getsize(shot) > 0)

    def test_a_page_past_the_viewers_bounds_is_refused_and_the_screen_goes_on(self):
        pages = {
            "span": "<html><body><table><tr><td colspan=2147483647>x</td></tr></table></body></html>",
            "nested": "<table><tr><td>" * 18,
            "deeply-nested": "<table><tr><td>" * 1000,
        }
        for name, page in pages.items():
            with self.subTest(page=name):
                server = HostileServer(page=page)
                self.addCleanup(server.stop)
                shot = os.path.join(self.folder.name, name + ".png")
                log = self.run_game(name, server, "wait 10\nlevel WebPage\nwait 60\n"
                                             f"screenshot {shot}\nkey down escape\nwait 1\nkey up escape\nwait 30\n")
                self.assertIn("is not shown", log)
                self.assertNotIn("Exception", log)
                self.assertTrue(os.path.getsize(shot) > 0)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

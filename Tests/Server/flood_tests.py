#!/usr/bin/env python3
"""The game server against wrong attempts from a stream of new loopback addresses: its memory stays bounded and the
address that keeps guessing stays refused.

    flood_tests.py PATH_TO_GAME_SERVER CONTENT_FOLDER
"""
import json
import os
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from server_tests import Server, resident_kib  # noqa: E402 (takes the server and content arguments)

TOO_MANY = "There were too many wrong attempts: try again later."
WRONG = "The account id or the password is wrong."
# Past the table's bound of sources, so that a table without one shows its growth: about 0.8 KB an address.
ADDRESSES = 24000
THREADS = 8
# The sources that the server keeps one by one, and the wrong attempts an address may make in the window.
SOURCES_KEPT = 4096
WRONG_PER_ADDRESS = 10
# A flood of addresses that each make all their wrong attempts, and the addresses that made none asked after it,
# wrong and with the owner's password: enough that a summary that lets them share its counts refuses some.
FLOOD_AT_BOUND = 12000
FRESH = 400
FRESH_OWNER = 150


def take_over(port, source, account="1234567890", password="AAAAAAAA"):
    """The first text of a wrong take-over's reply, asked from `source` on a connection of its own."""
    return take_over_reply(port, source, account, password)["errors"][0]


def take_over_reply(port, source, account, password):
    """The reply of a take-over asked from `source` on a connection of its own."""
    with socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(source, 0)) as connection:
        connection.sendall(b"GET /api/takeover?account=%s&password=%s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
                           % (account.encode(), password.encode()))
        reply = b""
        while True:
            part = connection.recv(65536)
            if not part:
                break
            reply += part
    return json.loads(reply.partition(b"\r\n\r\n")[2])


def fresh_address(index):
    """The index-th address that made no attempt before, in 127.200.0.0 and up."""
    return "127.%d.%d.%d" % (200 + (index >> 16 & 31), index >> 8 & 255, index & 255)


def address(index):
    """The index-th flooding address, in 127.1.0.0 and up, apart from the guesser's."""
    index += 1 << 16
    return "127.%d.%d.%d" % (index >> 16 & 255, index >> 8 & 255, index & 255)


class Flood(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.server = Server(self.folder).start()
        self.port = int(self.server.base.rsplit(":", 1)[1].strip("/"))

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.folder)

    def flood(self, first, count, attempts=1):
        """Up to `attempts` wrong take-overs from each of `count` new addresses, on a few threads; each must be
        answered, the first as a wrong one."""
        failures = []

        def run(start):
            for index in range(first + start, first + count, THREADS):
                try:
                    first_answer = take_over(self.port, address(index))
                    self.assertTrue(first_answer.startswith(WRONG), "the first attempt: " + first_answer)
                    for _ in range(attempts - 1):
                        answer = take_over(self.port, address(index))
                        self.assertTrue(answer.startswith(WRONG) or answer == TOO_MANY, answer)
                        if answer == TOO_MANY:
                            break
                except Exception as error:  # noqa: BLE001 (the first few are reported below)
                    failures.append("%s: %r" % (address(index), error))
                    if len(failures) > 5:
                        return

        threads = [threading.Thread(target=run, args=(start,)) for start in range(THREADS)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])

    def test_a_stream_of_new_addresses_takes_bounded_memory_and_the_guesser_stays_refused(self):
        guesser = "127.0.0.9"
        while take_over(self.port, guesser).startswith(WRONG):
            pass
        self.assertEqual(take_over(self.port, guesser), TOO_MANY)

        # The first addresses fill what the server keeps for its bounds; after them, more take no more memory.
        started = time.monotonic()
        self.flood(0, ADDRESSES // 4)
        before = resident_kib(self.server.process.pid)
        self.assertEqual(take_over(self.port, guesser), TOO_MANY)
        self.flood(ADDRESSES // 4, ADDRESSES * 3 // 4)
        grown = resident_kib(self.server.process.pid) - before
        print("%d addresses in %.1f s; the server grew by %d KiB over the last %d" %
              (ADDRESSES, time.monotonic() - started, grown, ADDRESSES * 3 // 4), file=sys.stderr)
        self.assertEqual(take_over(self.port, guesser), TOO_MANY, "the guesser is still refused after the flood")
        self.assertLess(grown, 4 * 1024, "the server's memory follows the number of addresses")
        # Every address of the flood is still counted as one that made a wrong attempt, or was let go: none of them
        # is refused for the others' attempts.
        self.assertTrue(take_over(self.port, address(ADDRESSES)).startswith(WRONG))

    def test_addresses_at_their_bound_one_after_another_push_no_guesser_out(self):
        guesser = "127.0.0.9"
        while take_over(self.port, guesser).startswith(WRONG):
            pass
        # More addresses than the server keeps one by one, each making its wrong attempts up to the bound in turn:
        # the guesser, and the first of them, are the quietest of late and pushed out.
        started = time.monotonic()
        for index in range(SOURCES_KEPT + 300):
            for _ in range(WRONG_PER_ADDRESS):
                answer = take_over(self.port, address(index))
                self.assertTrue(answer.startswith(WRONG) or answer == TOO_MANY, answer)
        print("%d addresses of %d attempts in %.1f s" % (SOURCES_KEPT + 300, WRONG_PER_ADDRESS,
                                                         time.monotonic() - started), file=sys.stderr)
        self.assertEqual(take_over(self.port, guesser), TOO_MANY, "the guesser got fresh attempts")
        self.assertEqual(take_over(self.port, address(0)), TOO_MANY, "the first address got fresh attempts")
        self.assertTrue(take_over(self.port, address(SOURCES_KEPT + 300)).startswith(WRONG))

    def test_a_flood_of_addresses_at_their_bound_refuses_no_address_that_made_none(self):
        owner = self.server.ok("register", name="Owner")["playerId"]
        shown = self.server.ok("profile", player=owner, view="m")
        # Many more addresses than the server keeps one by one, each making all the wrong attempts it may: those
        # pushed out go into the summary, where they must not take the place of addresses that made none.
        started = time.monotonic()
        self.flood(0, FLOOD_AT_BOUND, WRONG_PER_ADDRESS)
        print("%d addresses of %d attempts in %.1f s" % (FLOOD_AT_BOUND, WRONG_PER_ADDRESS, time.monotonic() - started),
              file=sys.stderr)
        refused = [fresh_address(index) for index in range(FRESH)
                   if take_over(self.port, fresh_address(index)) == TOO_MANY]
        self.assertEqual(refused, [], "addresses that made no attempt were refused")
        owner_refused = []
        for index in range(FRESH, FRESH + FRESH_OWNER):
            reply = take_over_reply(self.port, fresh_address(index), shown["accountId"], shown["password"])
            if reply.get("errors"):
                owner_refused.append((fresh_address(index), reply["errors"][0]))
            else:
                # The new identifier uses the old password up and shows the new one.
                shown = self.server.ok("profile", player=reply["playerId"], view="m")
        self.assertEqual(owner_refused, [], "the owner with the right password was refused")


if __name__ == "__main__":
    unittest.main()

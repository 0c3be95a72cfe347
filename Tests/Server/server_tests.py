#!/usr/bin/env python3
"""The local game server over real HTTP: every endpoint, its refusals, files, restarts and a kill in mid-write.

    server_tests.py PATH_TO_GAME_SERVER CONTENT_FOLDER
"""
import concurrent.futures
import http.client
import json
import os
import re
import resource
import shutil
import signal
import socket
import sqlite3
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

SERVER = os.path.abspath(sys.argv.pop(1))
CONTENT = os.path.abspath(sys.argv.pop(1))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "EndToEnd"))
from catalogue import DIFFICULTIES, Catalogue, read_entries  # noqa: E402
from local_server import gone_with_this_process  # noqa: E402
from stall_watch import retried_when_held  # noqa: E402

# The songs as the catalogue has them: a new player owns the free ones, and one at least is sold in the shop.
SONGS = Catalogue(CONTENT)
SOLD_SONG = SONGS.sold[0]
PLATFORM = 2
ALL_ENDPOINTS = 28
GUARDED_CONNECTIONS_PER_CLIENT = 16
GUARDED_SEND_BUFFER = 128 << 10


def register_from(base, source, name):
    """A new player's key, registered from the given loopback address."""
    port = int(base.rsplit(":", 1)[1].strip("/"))
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10, source_address=(source, 0))
    try:
        connection.request("GET", "/api/register?name=" + name)
        return json.loads(connection.getresponse().read())["playerId"]
    finally:
        connection.close()


def listeners(port):
    """The local addresses of the sockets that listen on the port, as the kernel's tables write them."""
    listening = []
    for name in ["/proc/net/tcp", "/proc/net/tcp6"]:
        if os.path.exists(name):
            with open(name) as table:
                listening += [line.split()[1] for line in table.readlines()[1:] if line.split()[3] == "0A"]
    return [a for a in listening if int(a.split(":")[1], 16) == port]


class Server:
    """One server process on a free loopback port, over a data folder that outlives it; the process goes with the
    test's (`gone_with_this_process`)."""

    def __init__(self, folder, pages=None, bundles=None, content=None, preexec=None, extra=()):
        self.folder = folder
        self.extra = list(extra)
        self.preexec = preexec
        self.content = content or CONTENT
        self.pages = pages or os.path.join(CONTENT, "Pages")
        self.bundles = bundles or os.path.join(folder, "bundles")
        os.makedirs(self.bundles, exist_ok=True)
        self.process = None

    def prepare(self):
        """What the started process runs before the server: it goes with the test's process, then `preexec`."""
        gone = gone_with_this_process()

        def prepare():
            gone()
            if self.preexec:
                self.preexec()

        return prepare

    def start(self):
        port_file = os.path.join(self.folder, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.process = subprocess.Popen(
            [SERVER, "--content", self.content, "--pages", self.pages, "--bundles", self.bundles,
             "--data", os.path.join(self.folder, "data"), "--port-file", port_file, *self.extra],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, preexec_fn=self.prepare())
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("The server did not start: " + self.process.stdout.read())
            time.sleep(0.02)
        with open(port_file) as file:
            self.base = "http://127.0.0.1:%d/" % int(file.read())
        return self

    def stop(self, how=signal.SIGTERM):
        if self.process and self.process.poll() is None:
            self.process.send_signal(how)
            self.process.wait(timeout=10)
        if self.process:
            self.process.stdout.close()
        self.process = None

    def raw(self, path):
        """Status, headers and body of one GET."""
        try:
            with urllib.request.urlopen(self.base + path, timeout=10) as reply:
                return reply.status, reply.headers, reply.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def get(self, path, **arguments):
        """The JSON reply of an API endpoint; arguments may be lists, sent as repeated values in order."""
        pairs = []
        for name, value in arguments.items():
            for one in value if isinstance(value, list) else [value]:
                pairs.append((name, str(one)))
        query = urllib.parse.urlencode(pairs)
        status, _, body = self.raw("api/" + path + ("?" + query if query else ""))
        return status, json.loads(body)

    def ok(self, path, **arguments):
        status, reply = self.get(path, **arguments)
        if status != 200 or (isinstance(reply, dict) and reply.get("errors")):
            raise AssertionError("%s %s answered %d %s" % (path, arguments, status, reply))
        return reply

    def refused(self, path, **arguments):
        status, reply = self.get(path, **arguments)
        if status != 200 or not isinstance(reply, dict) or not reply.get("errors") or not reply["errors"][0]:
            raise AssertionError("%s %s was not refused: %d %s" % (path, arguments, status, reply))
        return reply["resultCode"]


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.server = Server(self.folder).start()

    def tearDown(self):
        self.server.stop()
        shutil.rmtree(self.folder)

    def register(self, name="Mika"):
        return self.server.ok("register", name=name)["playerId"]

    def profile(self, player):
        return self.server.ok("profile", player=player, view="m")

    def play(self, player, song=1, rank="A", difficulty="normal", score=500000, boost=0):
        self.server.ok("stamina", player=player, use=1)
        return self.server.ok("score", player=player, song=song, rank=rank, difficulty=difficulty, speed=1,
                              score=score, boost=boost)


class EveryEndpoint(ServerTest):
    def test_each_of_the_28_endpoints_answers_with_its_reply(self):
        s = self.server
        seen = set()

        def call(path, **arguments):
            seen.add(path)
            return s.ok(path, **arguments)

        player = call("register", name="Rin")["playerId"]
        self.assertRegex(player, "^[0-9a-f]{32}$")
        friend = s.ok("register", name="Sora")["playerId"]

        profile = call("profile", player=player, view="m")
        self.assertEqual(profile["name"], "Rin")
        self.assertEqual((profile["stamina"], profile["nextStaminaTime"], profile["level"]), (5, 0, 1))
        self.assertEqual(len(profile["cards"]), 5)
        self.assertEqual(profile["leaderUid"], profile["cards"][0]["uid"])
        self.assertEqual({song["songId"] for song in profile["songs"]}, SONGS.free, "the free songs are owned")
        self.assertEqual({item["id"]: item["count"] for item in profile["items"]}, {1: 10, 2: 3, 3: 3})
        self.assertEqual(call("profile/short", player=player, view="s")["accountId"], profile["accountId"])

        self.assertEqual(call("headline", player=player)["messageId"], 1)
        self.assertEqual(call("invite", player=player, code=self.profile(friend)["accountId"]), {})
        notices = call("notices", player=player)
        self.assertEqual([n["read"] for n in notices], [0, 0, 0])
        detail = call("notice", player=player, id=2)
        self.assertEqual((detail["presentId"], [c["cardId"] for c in detail["cards"]]), (2, [302]))
        self.assertEqual([n["read"] for n in call("notices", player=player)], [0, 1, 0])
        present = call("present", player=player, notice=2)
        self.assertEqual(([c["cardId"] for c in present["cards"]], present["count"]), ([302], 2))
        self.assertEqual(s.ok("notice", player=player, id=2)["presentId"], 0)

        stamina = call("stamina", player=player, use=1)
        self.assertEqual(stamina["stamina"], 4)
        self.assertAlmostEqual(stamina["nextStaminaTime"], time.time() + 720, delta=5)
        self.assertEqual(call("items/use", player=player, item=[3]), {})
        score = call("score", player=player, song=1, rank="S", difficulty="hard", speed=8, score=100000, boost=1)
        self.assertEqual((score["bonus2"], score["bonus3"], score["bonus4"]), (3000, 5000, 10000))
        self.assertEqual(score["bestScore"], 100000 + score["bonus1"] + 18000)
        self.assertEqual(score["experience"], 45)
        reward = call("reward", player=player, song=1)
        self.assertIn(reward["cardId"], (101, 111, 302))
        self.assertIn(reward["uid"], [c["uid"] for c in self.profile(player)["cards"]])

        leader = self.profile(player)["leaderUid"]
        cards = {c["cardId"]: c["uid"] for c in self.profile(player)["cards"]}
        enhanced = call("enhance", player=player, base=leader, material=[cards[102]])
        self.assertEqual((enhanced["levelBefore"], enhanced["level"], enhanced["experience"]), (1, 2, 145),
                         "the leader took the play's experience, then the material's")
        self.assertAlmostEqual(enhanced["rate"], 1.005)
        self.assertEqual(s.refused("evolve", player=player, card=leader), 400, "level 2 is not the top")
        self.assertEqual(call("items/use", player=player, item=[2]), {})
        db = sqlite3.connect(os.path.join(self.folder, "data", "players.sqlite"))
        with db:
            db.execute("UPDATE cards SET experience = 8740 WHERE uid = ?", (cards[201],))
        db.close()
        evolved = call("evolve", player=player, card=cards[201])["cards"]
        self.assertEqual([c["cardId"] for c in evolved], [211])
        owned = {c["uid"]: c["cardId"] for c in self.profile(player)["cards"]}
        self.assertEqual((owned.get(cards[201]), owned[evolved[0]["uid"]]), (None, 211))

        songs = call("songs", platform=PLATFORM)
        self.assertEqual([song["songId"] for song in songs], SONGS.ids)
        self.assertEqual(call("song", id=SOLD_SONG, platform=PLATFORM)["songId"], SOLD_SONG)
        ranking = call("ranking", song=1, kind="hard", start=0, count=10)
        self.assertEqual([(r["name"], r["rank"]) for r in ranking], [("Kite", 1), ("Juniper", 2), ("Rin", 3)])
        self.assertEqual(len(call("levels", platform=PLATFORM)), 99)
        definitions = call("cards", player=player, platform=PLATFORM)
        self.assertEqual({d["cardId"] for d in definitions if d["obtained"]} >= {101, 102, 201, 202, 301, 302}, True)
        self.assertEqual(call("card", id=221, platform=PLATFORM)["rarity"], "UR")
        self.assertEqual([i["itemId"] for i in call("shop", platform=PLATFORM, category=[2, 5])], [1, 3])
        self.assertEqual(call("shop/item", id=10, platform=PLATFORM)["itemId"], 10)
        self.assertEqual(call("device", player=player, platform=PLATFORM, token="0a1bFF:x"), {})
        self.assertEqual(call("title", platform=PLATFORM)["pictureVersion"], 1)
        self.assertIn(call("music", platform=PLATFORM, player=player)["songId"], SONGS.free)
        self.assertEqual(call("version", platform=PLATFORM, version=1)["updateRequired"], 0)
        self.assertEqual(s.ok("version", platform=PLATFORM, version=0)["updateRequired"], 1)
        self.assertEqual(len(call("tips")), 5)

        taken = call("takeover", account=profile["accountId"], password=profile["password"])["playerId"]
        self.assertNotEqual(taken, player)
        self.assertEqual(s.refused("profile", player=player, view="m"), 401, "the old device loses the account")
        self.assertEqual(self.profile(taken)["name"], "Rin")
        self.assertEqual(call("headline", player=taken), {"messageId": 0, "title": "", "message": "", "date": ""},
                         "a player who has played, taken over, is no new player to welcome")
        self.assertEqual(len(seen), ALL_ENDPOINTS, sorted(seen))

    def test_it_listens_on_the_loopback_address_only(self):
        port = int(self.server.base.rsplit(":", 1)[1].strip("/"))
        self.assertEqual(listeners(port), ["0100007F:%04X" % port])

    def test_lists_keep_the_order_and_names_the_client_maps(self):
        player = self.register()
        self.assertEqual(list(self.profile(player)), [
            "name", "accountId", "password", "cards", "songs", "items", "experience", "level", "stamina",
            "cardCapacity", "leaderUid", "currency", "rate", "levelExperience", "nextLevelExperience",
            "nextStaminaTime", "timeStamp", "points", "staminaMax", "rewardSongs"])
        self.assertEqual(list(self.server.ok("cards", player=player, platform=PLATFORM)[0])[:4],
                         ["rarity", "attribute", "cardId", "groupNumber"])
        self.assertEqual(list(self.server.ok("shop", platform=PLATFORM)[0])[2:6],
                         ["category", "itemId", "counterId", "songId"])


class RulesOfPlay(ServerTest):
    def test_stamina_runs_out_and_a_drink_fills_it(self):
        player = self.register()
        for _ in range(5):
            self.play(player, rank="F", difficulty="easy")
        self.assertEqual(self.server.refused("stamina", player=player, use=1), 400)
        self.assertEqual(self.server.ok("stamina", player=player, use=0)["stamina"], 0)
        self.server.ok("items/use", player=player, item=[1])
        self.assertEqual(self.profile(player)["stamina"], 5)
        self.assertEqual(self.server.refused("items/use", player=player, item=[1]), 400, "stamina is full")

    def test_a_play_costs_the_catalogues_stamina_per_play(self):
        for cost, plays, left in ((0, 6, 5), (2, 2, 1)):
            with self.subTest(cost=cost):
                content = os.path.join(self.folder, f"content-{cost}")
                shutil.copytree(CONTENT, content)
                with open(os.path.join(content, "game.json")) as file:
                    rules = json.load(file)
                rules["stamina"]["playCost"] = cost
                with open(os.path.join(content, "game.json"), "w") as file:
                    json.dump(rules, file)
                self.server.stop()
                self.server = Server(self.folder, content=content).start()
                player = self.register(f"Cost{cost}")
                for _ in range(plays):
                    self.play(player, rank="F", difficulty="easy")
                self.assertEqual(self.server.ok("stamina", player=player, use=0)["stamina"], left)
                if cost > left:
                    self.assertEqual(self.server.refused("stamina", player=player, use=1), 400)

    def test_stamina_comes_back_on_the_servers_clock(self):
        player = self.register()
        account = self.profile(player)["accountId"]
        now = int(time.time())
        db = sqlite3.connect(os.path.join(self.folder, "data", "players.sqlite"))
        for stored, expected in [((2, now - 1), (3, now - 1 + 720)),
                                 ((2, now + 300), (2, now + 300)),
                                 ((0, now - 720 - 1), (2, now - 1 + 720)),
                                 ((2, now - 3 * 720), (5, 0)),
                                 ((4, now - 1), (5, 0))]:
            with self.subTest(stored=stored):
                with db:
                    db.execute("UPDATE players SET stamina = ?, stamina_time = ? WHERE account = ?", stored + (account,))
                reply = self.server.ok("stamina", player=player, use=0)
                self.assertEqual((reply["stamina"], reply["nextStaminaTime"]), expected)
                profile = self.profile(player)
                self.assertEqual((profile["stamina"], profile["nextStaminaTime"]), expected)
        db.close()
        reply = self.server.ok("stamina", player=player, use=1)
        self.assertEqual(reply["stamina"], 4)
        self.assertAlmostEqual(reply["nextStaminaTime"], time.time() + 720, delta=5, msg="leaving full starts the clock")

    def test_a_new_installation_plays_as_a_guest_and_nothing_is_kept(self):
        reply = self.server.ok("stamina", player="", use=1)
        self.assertEqual((reply["stamina"], reply["nextStaminaTime"], reply["staminaMax"]), (5, 0, 5))
        score = self.server.ok("score", player="", song=1, rank="A", difficulty="easy", speed=1, score=1000, boost=1)
        self.assertEqual((score["score"], score["bestScore"], score["experience"], score["level"]), (1000, 1030, 0, 1))
        self.assertEqual([score["bonus" + str(n)] for n in range(1, 5)], [0, 0, 30, 0])
        self.assertEqual(self.server.refused("score", player="", song=1, rank="Q", difficulty="easy", speed=1,
                                             score=1000, boost=0), 400, "a guest's arguments are checked alike")
        db = sqlite3.connect(os.path.join(self.folder, "data", "players.sqlite"))
        self.assertEqual(db.execute("SELECT COUNT(*) FROM players WHERE account NOT LIKE 'rival-%'").fetchone()[0], 0)
        db.close()
        self.assertEqual(self.server.refused("profile", player="", view="m"), 401, "other requests need a player")

    def test_a_first_sitting_of_thirty_plays_is_not_locked_out(self):
        player = self.register()
        for _ in range(30):
            if self.server.ok("stamina", player=player, use=0)["stamina"] == 0:
                self.server.ok("items/use", player=player, item=[1])
            self.play(player)
        profile = self.profile(player)
        self.assertGreater(profile["level"], 3)
        self.assertGreater(profile["cardCapacity"], 30)

    def test_each_chart_bounds_its_scores_by_its_highest_score(self):
        player = self.register()
        # The highest bound of the charts the player owns, above that chart's song's easy one, is kept as its best.
        song, difficulty = max(((song, difficulty) for song in SONGS.free for difficulty in DIFFICULTIES),
                               key=lambda chart: SONGS.highest(*chart))
        top = SONGS.highest(song, difficulty)
        self.assertGreater(top, SONGS.highest(song, "easy"))
        self.assertEqual(self.play(player, song=song, difficulty=difficulty, rank="S", score=top)["score"], top)
        record = next(entry for entry in self.profile(player)["songs"] if entry["songId"] == song)
        self.assertGreaterEqual(record["value%d" % (DIFFICULTIES.index(difficulty) + 1)], top)
        # Every chart of the catalogue takes its bound and refuses a point more; a song outside it takes nothing.
        for chart in [(song, difficulty) for song in SONGS.ids for difficulty in DIFFICULTIES]:
            with self.subTest(song=chart[0], difficulty=chart[1]):
                bound = SONGS.highest(*chart)
                self.assertEqual(self.server.ok("score", player="", song=chart[0], rank="A", difficulty=chart[1],
                                                speed=1, score=bound, boost=0)["score"], bound, "a guest's at the bound")
                for who in (player, ""):
                    self.assertEqual(self.server.refused("score", player=who, song=chart[0], rank="A",
                                                         difficulty=chart[1], speed=1, score=bound + 1, boost=0), 400)
        for who in (player, ""):
            self.assertEqual(self.server.refused("score", player=who, song=song, rank="A", difficulty="easy", speed=1,
                                                 score=top, boost=0), 400, "the easy chart's bound is its own")
            self.assertEqual(self.server.refused("score", player=who, song=max(SONGS.ids) + 1, rank="A",
                                                 difficulty="easy", speed=1, score=1, boost=0), 400)

    def test_a_score_needs_a_started_play_and_a_clear_gives_one_reward(self):
        player = self.register()
        self.assertEqual(self.server.refused("score", player=player, song=1, rank="A", difficulty="easy", speed=1,
                                             score=1000, boost=0), 400)
        self.play(player, rank="F")
        self.assertEqual(self.server.refused("reward", player=player, song=1), 400, "a failed play draws nothing")
        self.assertEqual(self.profile(player)["rewardSongs"], [], "nothing owed")
        self.play(player)
        self.play(player, song=2)
        self.assertEqual(self.profile(player)["rewardSongs"], [1, 2], "the cleared songs' rewards owed")
        cards = len(self.profile(player)["cards"])
        drawn = self.server.ok("reward", player=player, song=1)
        self.assertEqual(self.profile(player)["rewardSongs"], [2])
        # Asked again, as after a reply lost on the way: the same card, and none drawn.
        self.assertEqual(self.server.ok("reward", player=player, song=1), drawn)
        self.assertEqual(len(self.profile(player)["cards"]), cards + 1)
        # Once that card is gone there is nothing to hand.
        attribute = {card["cardId"]: card["attribute"]
                     for card in self.server.ok("cards", player=player, platform=PLATFORM)}
        base = next(card["uid"] for card in self.profile(player)["cards"]
                    if card["uid"] != drawn["uid"] and attribute[card["cardId"]] == attribute[drawn["cardId"]])
        self.server.ok("enhance", player=player, base=base, material=drawn["uid"])
        self.assertEqual(self.server.refused("reward", player=player, song=1), 400)
        # The song's next clear owes a new draw.
        self.play(player)
        self.assertEqual(self.profile(player)["rewardSongs"], [1, 2])
        self.assertEqual(len(self.profile(player)["cards"]), cards)

    def test_a_failed_play_is_no_best_score_for_a_player_or_a_guest(self):
        # Its score earns its bonuses and some experience, but neither the song's best nor its difficulty's nor a
        # place in the ranking; a cleared play's score after it is the best.
        player = self.register()
        failed = self.play(player, rank="F", difficulty="easy", score=206)
        self.assertEqual((failed["score"], failed["bestScore"]), (206, 0))
        record = next(song for song in self.profile(player)["songs"] if song["songId"] == 1)
        self.assertEqual((record["value0"], record["value1"]), (0, 0))
        self.assertNotIn("Mika", json.dumps(self.server.ok("ranking", song=1, kind="easy", start=0, count=10)))
        cleared = self.play(player, rank="B", difficulty="easy", score=150)
        self.assertEqual(cleared["bestScore"], 150 + cleared["bonus1"] + cleared["bonus2"] + cleared["bonus3"])
        self.server.ok("stamina", player="", use=1)
        self.assertEqual(self.server.ok("score", player="", song=1, rank="F", difficulty="easy", speed=1, score=206,
                                        boost=0)["bestScore"], 0, "a guest's failed play")

    def test_the_boost_bonus_needs_the_item_used_before(self):
        player = self.register()
        self.assertEqual(self.play(player, boost=1)["bonus4"], 0)
        self.server.ok("items/use", player=player, item=[3])
        self.assertEqual(self.play(player, boost=1)["bonus4"], 50000)

    def test_the_note_speed_tip_names_the_speed_that_earns_a_bonus_and_its_share(self):
        # Song-ready's speeds 8, 12 and 16 send the factor 1, its fastest, 20, sends 8: only 20 earns a bonus.
        player = self.register()
        self.assertEqual(self.play(player, score=500000)["bonus2"], 0)
        self.server.ok("stamina", player=player, use=1)
        fastest = self.server.ok("score", player=player, song=1, rank="A", difficulty="normal", speed=8, score=500000,
                                 boost=0)["bonus2"]
        share = "%d%%" % (fastest * 100 // 500000)
        said = [tip["text"] for tip in self.server.ok("tips") if "speed" in tip["text"].lower()]
        self.assertEqual(len(said), 1, said)
        self.assertIn("20", said[0])
        self.assertIn(share, said[0].replace("\n", " "))

    def test_a_waiting_boost_is_neither_taken_twice_nor_lost(self):
        player = self.register()
        boosts = lambda: next(c["count"] for c in self.profile(player)["items"] if c["id"] == 3)
        before = boosts()
        self.server.ok("items/use", player=player, item=[3])
        self.server.ok("stamina", player=player, use=1)     # a play begun with the boost and left unscored
        self.server.ok("items/use", player=player, item=[3])
        self.assertEqual(boosts(), before - 1, "the second boost, while the first waits, was taken")
        self.assertEqual(self.play(player, boost=0)["bonus4"], 0)
        self.assertEqual(self.play(player, boost=1)["bonus4"], 50000, "a score without the boost used it up")
        self.assertEqual(self.play(player, boost=1)["bonus4"], 0)

    def test_ranking_around_a_score(self):
        for name, score in [("A", 990000), ("B", 985000), ("C", 980000), ("D", 970000)]:
            self.play(self.register(name), score=score, rank="D", difficulty="easy")
        around = self.server.ok("ranking", song=1, kind="easy", start=-1, count=3, score=985000)
        self.assertEqual([(r["name"], r["rank"], r["score"]) for r in around],
                         [("A", 1, 990000), ("B", 2, 985000), ("C", 3, 980000)])
        # Nobody, not even a rival, has played this song on hard.
        rivals = read_entries(CONTENT, "rivals.json")
        unplayed = next(song for song in SONGS.ids
                        if all(rival["scores"].get(str(song), [0] * 4)[3] == 0 for rival in rivals))
        self.assertEqual(self.server.ok("ranking", song=unplayed, kind="hard", start=0, count=10), [])

    def test_a_ranking_far_past_its_end_is_empty_and_one_before_its_start_begins_at_the_top(self):
        self.play(self.register("A"), score=990000, rank="D", difficulty="easy")
        top = self.server.ok("ranking", song=1, kind="easy", start=0, count=3)
        self.assertEqual([r["rank"] for r in top], [1, 2, 3])
        largest = 2 ** 31 - 1
        cases = [(dict(start=largest, rank=2), []), (dict(start=largest, rank=largest), []),
                 (dict(start=largest, score=0), []), (dict(start=largest), []),
                 (dict(start=-100, rank=1), top), (dict(start=-3, score=10 ** 6), top)]
        for extra, expected in cases:
            with self.subTest(extra=extra):
                self.assertEqual(self.server.ok("ranking", song=1, kind="easy", count=3, **extra), expected)

    def test_the_rivals_rank_with_their_leaders_once_across_restarts(self):
        expected = [("Juniper", 1, 874300, 221), ("Moss", 2, 702100, 311), ("Kite", 3, 640500, 121),
                    ("Lumen", 4, 598800, 211), ("Pip", 5, 455000, 102)]
        for _ in range(2):
            ranking = self.server.ok("ranking", song=1, kind="easy", start=0, count=10)
            self.assertEqual([(r["name"], r["rank"], r["score"], r["leaderCardId"]) for r in ranking], expected)
            self.server.stop()
            self.server.start()
        # A rival's account cannot be taken over.
        self.server.refused("takeover", account="rival-1", password="AAAAAAAA")

    def test_a_present_and_an_invitation_count_once(self):
        player, friend = self.register(), self.register("Sora")
        self.server.ok("present", player=player, notice=2)
        self.assertEqual(self.server.refused("present", player=player, notice=2), 400)
        self.assertEqual(self.server.refused("present", player=player, notice=1), 400, "notice 1 holds nothing")
        code = self.profile(friend)["accountId"]
        self.assertEqual(self.server.refused("invite", player=friend, code=code), 400, "one's own code")
        self.server.ok("invite", player=player, code=code)
        self.assertEqual(self.server.refused("invite", player=player, code=code), 400)
        self.assertEqual({i["id"]: i["count"] for i in self.profile(friend)["items"]}[1], 13)

    def test_a_full_card_box_takes_no_reward(self):
        player = self.register()
        db = sqlite3.connect(os.path.join(self.folder, "data", "players.sqlite"))
        with db:
            db.execute("UPDATE players SET capacity = 6")
        db.close()
        self.play(player, rank="D", difficulty="easy")
        self.server.ok("reward", player=player, song=1)
        self.play(player, song=2, rank="D", difficulty="easy")
        self.assertEqual(self.server.refused("reward", player=player, song=2), 400)


class OneAnotherCards(ServerTest):
    def test_no_player_enhances_with_or_evolves_another_players_card(self):
        mine, theirs = self.register("Mine"), self.register("Theirs")
        my_cards = {c["cardId"]: c["uid"] for c in self.profile(mine)["cards"]}
        their_cards = {c["cardId"]: c["uid"] for c in self.profile(theirs)["cards"]}
        before = self.profile(theirs)["cards"]
        for arguments in [dict(base=my_cards[101], material=[their_cards[102]]),
                          dict(base=their_cards[101], material=[my_cards[102]]),
                          dict(base=my_cards[101], material=[my_cards[102], their_cards[102]])]:
            with self.subTest(**arguments):
                self.assertEqual(self.server.refused("enhance", player=mine, **arguments), 400)
        self.assertEqual(self.server.refused("evolve", player=mine, card=their_cards[101]), 400)
        self.assertEqual(self.profile(theirs)["cards"], before)
        self.assertEqual(len(self.profile(mine)["cards"]), 5, "a refused enhancement spends no material")

    def test_enhancement_refuses_the_leader_another_attribute_and_repeats(self):
        player = self.register()
        cards = {c["cardId"]: c["uid"] for c in self.profile(player)["cards"]}
        for material, why in [([cards[101]], "the leader, and the base itself"),
                              ([cards[201]], "another attribute"),
                              ([], "no material")]:
            with self.subTest(why):
                self.assertEqual(self.server.refused("enhance", player=player, base=cards[102], material=material),
                                 400)


class BadArguments(ServerTest):
    def test_bad_arguments_get_the_error_reply(self):
        player = self.register()
        cases = [
            ("register", dict(name=""), 400), ("register", dict(name="x" * 13), 400),
            ("register", dict(name="a\x01b"), 400), ("register", dict(), 400),
            ("profile", dict(player="0" * 32, view="m"), 401), ("profile", dict(player="' OR 1=1 --", view="m"), 401),
            ("profile", dict(player=player, view="x"), 400),
            ("profile", dict(player=[player, player[::-1]], view="m"), 400),
            ("stamina", dict(player=player, use=-1), 400), ("stamina", dict(player=player, use="1x"), 400),
            ("stamina", dict(player=player, use="99999999999"), 400),
            ("score", dict(player=player, song=1, rank="Z", difficulty="easy", speed=1, score=1, boost=0), 400),
            ("score", dict(player=player, song=1, rank="A", difficulty="easy", speed=3, score=1, boost=0), 400),
            ("score", dict(player=player, song=1, rank="A", difficulty="easy", speed=1, score=10 ** 7, boost=0), 400),
            ("score", dict(player=player, song=SOLD_SONG, rank="A", difficulty="easy", speed=1, score=1, boost=0),
             400),
            ("songs", dict(platform=3), 400), ("song", dict(id=99, platform=PLATFORM), 400),
            ("ranking", dict(song=1, kind="fast", start=0, count=10), 400),
            ("ranking", dict(song=1, kind="easy", start=0, count=1000), 400),
            ("items/use", dict(player=player, item=[4]), 400), ("items/use", dict(player=player), 400),
            ("notice", dict(player=player, id=77), 400), ("shop", dict(platform=PLATFORM, category=[9]), 400),
            ("device", dict(player=player, platform=PLATFORM, token="a b"), 400),
            ("takeover", dict(account="0000000000", password="AAAAAAAA"), 400),
        ]
        for path, arguments, code in cases:
            with self.subTest(path=path, arguments=arguments):
                self.assertEqual(self.server.refused(path, **arguments), code)
        self.assertEqual(len(self.profile(player)["cards"]), 5)

    def test_names_with_quotes_and_the_games_scripts_are_kept_as_given(self):
        for name in ["O'Neil", "x');DROP--", "ミカ", "Zoë", "[ff0000]x[-]", "Anna Lee", "Ωμέγα", "K\u0456te",
                     "José Zoë", "あいうえお", "ＡＢＣＤ", "山田 ♪", "Nguyễn", "a\u00a0b", "R2-D2!", "x" * 12]:
            with self.subTest(name=name):
                self.assertEqual(self.profile(self.register(name))["name"], name)

    def test_names_in_scripts_the_game_cannot_draw_as_written_are_refused_with_the_scripts_it_can(self):
        # Scripts joined or written right to left, those no font of the game holds, private-use characters and
        # characters beyond the first plane; a name that has one of them anywhere. Combining marks too, those inside
        # the Cyrillic and Japanese blocks as well as the general ones.
        text = "A name may hold Latin, Greek, Cyrillic and Japanese letters, digits, spaces, punctuation and common signs."
        for name in ["김민준", "محمد", "שלום", "नमस्ते", "ไทย", "\ue000\ue001", "Mika\uf8ff", "😀", "\U00010348",
                     "\U000f0000", "Ann\u0e01", "\u304b\u3099", "\u0438\u0483", "\u042e\u0489", "\u5c71\u302a",
                     "e\u0301"]:
            with self.subTest(name=name.encode("unicode_escape")):
                status, reply = self.server.get("register", name=name)
                self.assertEqual((status, reply["resultCode"], reply["errors"]), (200, 400, [text]))

    def test_names_that_hide_or_steer_text_are_refused_with_a_clear_text(self):
        blank = "A name needs at least one character that shows."
        hidden = "A name may hold no control or format characters."
        cases = [("   ", blank), ("\u00a0\u00a0", blank), ("\u3000", blank), ("\u3164\u3164", blank),
                 ("\u115f", blank), ("\u2800", blank), ("\ufe0f", blank),
                 ("\u200b", hidden), ("a\u200bb", hidden), ("\u200e", hidden), ("abc\u202e", hidden),
                 ("\ufeffMika", hidden), ("a\u2066b\u2069", hidden), ("\u00adx", hidden),
                 ("x\uffff", hidden), ("\U0010ffff", hidden), ("\ufdd0", hidden), ("\ufdef", hidden),
                 ("\U0001fffe", hidden), ("a\tb", hidden), ("a\x7fb", hidden), ("a\x85b", hidden),
                 ("", "A name has 1 to 12 characters."), ("x" * 13, "A name has 1 to 12 characters.")]
        for name, text in cases:
            with self.subTest(name=name.encode("unicode_escape")):
                status, reply = self.server.get("register", name=name)
                self.assertEqual((status, reply["resultCode"], reply["errors"]), (200, 400, [text]))
        # Bytes that are no UTF-8: a lone continuation, a cut sequence, an overlong slash, a surrogate.
        for raw in ["%80", "a%E3%81", "%C0%AF", "%ED%A0%80", "%F4%90%80%80"]:
            with self.subTest(raw=raw):
                status, _, body = self.server.raw("api/register?name=" + raw)
                self.assertEqual((status, json.loads(body)["errors"]), (200, ["A name must be readable text."]))

    def test_a_take_over_password_serves_until_the_new_identifier_is_used(self):
        # A device that could not keep the identifier of its take-over (a full disk, a kill) never used it: the
        # password its player knows takes the account over again, and only the latest identifier is the account's.
        player = self.register()
        known = self.profile(player)
        first = self.server.ok("takeover", account=known["accountId"], password=known["password"])["playerId"]
        self.assertEqual(self.server.refused("profile", player=player, view="m"), 401)
        second = self.server.ok("takeover", account=known["accountId"], password=known["password"])["playerId"]
        self.assertEqual(self.server.refused("profile", player=first, view="m"), 401)
        # Once the new identifier is used, the old password is used up and the profile's new one serves.
        shown = self.profile(second)
        self.assertNotEqual(shown["password"], known["password"])
        self.assertEqual(self.server.refused("takeover", account=known["accountId"], password=known["password"]), 400)
        third = self.server.ok("takeover", account=known["accountId"], password=shown["password"])["playerId"]
        self.assertEqual(self.profile(third)["name"], "Mika")

    def test_a_refused_request_of_the_new_identifier_still_uses_the_old_password_up(self):
        # The device that sent it holds the new identifier, though the request itself is refused.
        known = self.profile(self.register())
        taken = self.server.ok("takeover", account=known["accountId"], password=known["password"])["playerId"]
        self.server.refused("invite", player=taken, code="nobody")
        self.assertEqual(self.server.refused("takeover", account=known["accountId"], password=known["password"]), 400)
        self.assertEqual(self.profile(taken)["accountId"], known["accountId"])

    def test_an_unknown_address_and_a_wrong_password_tell_nothing_more(self):
        status, _, body = self.server.raw("api/nothing")
        self.assertEqual((status, json.loads(body)["resultCode"]), (404, 404))
        player = self.register()
        account = self.profile(player)["accountId"]
        self.assertEqual(self.server.refused("takeover", account=account, password="WRONGPWD"), 400)
        self.assertEqual(self.profile(player)["name"], "Mika", "a failed take-over changes nothing")


class Files(ServerTest):
    def setUp(self):
        super().setUp()
        self.server.stop()
        outside = os.path.join(self.folder, "secret.txt")
        with open(outside, "w") as file:
            file.write("outside")
        self.pages = os.path.join(self.folder, "pages")
        shutil.copytree(os.path.join(CONTENT, "Pages"), self.pages)
        os.symlink(outside, os.path.join(self.pages, "link.html"))
        bundles = os.path.join(self.folder, "bundles")
        for relative, data in [("cards/icon/101.bundle", b"icon 101"), ("charts/1-2.bundle", b"chart 1 hard"),
                               ("charts/%d-2.bundle" % SOLD_SONG, b"chart sold hard"),
                               ("music/%d.bundle" % SOLD_SONG, b"sound sold"),
                               ("music/1.bundle", b"sound 1"), ("player.bundle", b"table"), ("title.bundle", b"title")]:
            os.makedirs(os.path.dirname(os.path.join(bundles, relative)), exist_ok=True)
            with open(os.path.join(bundles, relative), "wb") as file:
                file.write(data)
        self.server = Server(self.folder, pages=self.pages, bundles=bundles).start()

    def test_pages_are_served_and_nothing_outside_their_folder(self):
        status, headers, body = self.server.raw("pages/help.html")
        self.assertEqual((status, headers["Content-Type"]), (200, "text/html; charset=utf-8"))
        self.assertIn(b"How to play", body)
        for path in ["pages/../secret.txt", "pages/%2e%2e/secret.txt", "pages/..%2fsecret.txt",
                     "pages/%2fetc%2fpasswd", "pages//etc/passwd", "pages/link.html", "pages/", "pages/nothing.html",
                     "pages/help.html%00.txt"]:
            with self.subTest(path=path):
                status, _, body = self.server.raw(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"outside", body)

    def test_bundles_come_by_kind_and_id_and_the_table_and_songs_only_to_their_players(self):
        name = "0123456789abcdef0123456789abcdef01234567.bundle"
        player = self.register()
        self.assertEqual(self.server.raw("bundles/cards/%s?player=%s&id=101&platform=2&kind=icon" % (name, player))[2],
                         b"icon 101")
        self.assertEqual(self.server.raw("bundles/charts/%s?player=%s&id=1&difficulty=2&platform=2" % (name, player))[2],
                         b"chart 1 hard")
        self.assertEqual(self.server.raw("bundles/music/%s?player=%s&id=1&platform=2" % (name, player))[2], b"sound 1")
        self.assertEqual(self.server.raw("bundles/title/%s?platform=2" % name)[2], b"title")
        self.assertEqual(self.server.raw("bundles/player/%s?player=%s&platform=2" % (name, player))[2], b"table")
        # A song's sound and charts go to the players who own it, and a new player owns no song of the shop's.
        for path, status in [("player/%s?player=%s&platform=2" % (name, "f" * 32), 401),
                             ("music/%s?player=%s&id=%d&platform=2" % (name, player, SOLD_SONG), 403),
                             ("charts/%s?player=%s&id=%d&difficulty=2&platform=2" % (name, player, SOLD_SONG), 403),
                             ("music/%s?player=&id=1&platform=2" % name, 401),
                             ("charts/%s?id=1&difficulty=2&platform=2" % name, 400),
                             ("music/%s?player=%s&id=1&platform=2" % (name, "f" * 32), 401),
                             ("cards/%s?id=101&kind=..%%2f..%%2fplayer" % name, 404),
                             ("cards/%s?id=-1&kind=icon" % name, 400), ("cards/%s?id=102&kind=icon" % name, 404),
                             ("nothing/%s?id=1" % name, 404), ("cards/..%%2fplayer.bundle?id=1&kind=icon", 404)]:
            with self.subTest(path=path):
                self.assertEqual(self.server.raw("bundles/" + path)[0], status)


class Ranges(ServerTest):
    """Range requests against the memory of the server, which may grow by little whatever they ask for."""

    SIZE = 40 << 20

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        bundles = os.path.join(self.folder, "bundles")
        os.makedirs(os.path.join(bundles, "items"))
        self.data = os.urandom(self.SIZE)
        with open(os.path.join(bundles, "items", "1.bundle"), "wb") as file:
            file.write(self.data)
        # A server that builds replies in memory runs out of it here, rather than taking the machine's.
        def limit():
            resource.setrlimit(resource.RLIMIT_DATA, (1536 << 20, 1536 << 20))
        self.server = Server(self.folder, bundles=bundles, preexec=limit).start()
        self.port = int(self.server.base.rsplit(":", 1)[1].strip("/"))

    def ask(self, path, range_header):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        try:
            connection.request("GET", path, headers={"Range": range_header} if range_header else {})
            reply = connection.getresponse()
            return reply.status, reply.headers, reply.read()
        finally:
            connection.close()

    def parts(self, headers, body):
        """The (first byte, bytes) of each part of a reply of several ranges, checked against the file's size."""
        kind, _, boundary = headers["Content-Type"].partition("; boundary=")
        self.assertEqual(kind, "multipart/byteranges")
        pieces = body.split(b"--" + boundary.encode())
        self.assertEqual((pieces[0], pieces[-1]), (b"", b"--\r\n"))
        found = []
        for piece in pieces[1:-1]:
            head, _, data = piece.partition(b"\r\n\r\n")
            lines = head.split(b"\r\n")
            self.assertIn(b"Content-Type: application/octet-stream", lines)
            first, last, size = map(int, re.fullmatch(rb"Content-Range: bytes (\d+)-(\d+)/(\d+)", lines[-1]).groups())
            self.assertEqual((size, data[-2:]), (self.SIZE, b"\r\n"))
            self.assertEqual(last - first + 1, len(data) - 2)
            found.append((first, data[:-2]))
        return found

    def test_no_range_request_makes_the_server_grow_and_each_is_answered_as_asked(self):
        item = "/bundles/items/%s.bundle?id=1" % ("0" * 40)
        end = self.SIZE - 1
        whole = "bytes=" + ",".join(["0-"] * 2700)
        self.assertLess(len("Range: %s\r\n" % whole), 8192, "the header is within the line bound")
        # As many as the header's own bound lets through to the HTTP layer's reader.
        many = "bytes=" + ",".join(["0-"] * 168)
        self.assertLessEqual(len(many), 512)
        # The header, then the spans of the file that the reply holds, or None for the refusal of a range.
        cases = [("the whole file", None, [(0, self.SIZE)]),
                 ("one range", "bytes=100-199", [(100, 100)]),
                 ("a range to the end", "bytes=%d-" % (end - 9), [(end - 9, 10)]),
                 ("a range past the end", "bytes=5-%d" % (end * 3), [(5, self.SIZE - 5)]),
                 ("a suffix", "bytes=-10", [(self.SIZE - 10, 10)]),
                 ("a suffix longer than the file", "bytes=-%d" % (self.SIZE * 2), [(0, self.SIZE)]),
                 ("a few ranges", "bytes=1000-1009, 0-9,-5", [(1000, 10), (0, 10), (self.SIZE - 5, 5)]),
                 ("eight ranges", "bytes=" + ",".join("%d-%d" % (i * 10, i * 10 + 9) for i in range(8)),
                  [(i * 10, 10) for i in range(8)]),
                 ("nine ranges", "bytes=" + ",".join("%d-%d" % (i * 10, i * 10 + 9) for i in range(9)), None),
                 ("ranges that overlap", "bytes=0-99,50-149", None),
                 ("the whole file twice", "bytes=0-,0-", None),
                 ("a suffix inside a range", "bytes=%d-,-1" % (end - 9), None),
                 ("a reversed range", "bytes=10-5", None),
                 ("a reversed range after a good one", "bytes=0-9,30-20", None),
                 ("a range that starts past the end", "bytes=%d-" % self.SIZE, None),
                 ("an empty suffix", "bytes=-0", None),
                 ("168 ranges of the whole file", many, None),
                 ("2,700 ranges of the whole file", whole, None)]
        for _ in range(5):
            self.assertEqual(self.ask("/api/tips", None)[0], 200)
        before = resident_kib(self.server.process.pid, "VmHWM")
        for name, header, spans in cases:
            with self.subTest(name):
                status, headers, body = self.ask(item, header)
                if spans is None:
                    self.assertEqual((status, json.loads(body)["resultCode"]), (416, 416))
                elif header is None:
                    self.assertEqual(status, 200)
                    self.assertTrue(body == self.data)
                elif len(spans) == 1:
                    first, length = spans[0]
                    self.assertEqual((status, headers["Content-Range"]),
                                     (206, "bytes %d-%d/%d" % (first, first + length - 1, self.SIZE)))
                    self.assertTrue(body == self.data[first:first + length])
                else:
                    self.assertEqual(status, 206)
                    self.assertEqual(self.parts(headers, body),
                                     [(first, self.data[first:first + length]) for first, length in spans])
        # Replies that are no file are sent whole, whatever ranges are asked: a JSON reply, a refusal, and a range
        # header that the HTTP layer refuses after reading part of it.
        for name, path, header, status in [("a list", "/api/tips", many, 200),
                                           ("an unknown address", "/api/nothing", many, 404),
                                           ("a refused bundle", "/bundles/items/%s.bundle?id=x" % ("0" * 40), many,
                                            400),
                                           ("a page", "/pages/help.html", many, 416),
                                           ("a list, with 2,700 ranges", "/api/tips", whole, 416),
                                           ("an unreadable range", "/api/tips", "bytes=0-9,x", 416)]:
            with self.subTest(name):
                got, headers, body = self.ask(path, header)
                self.assertEqual(got, status)
                self.assertNotIn("Content-Range", headers)
                reply = json.loads(body)
                if status != 200:
                    self.assertEqual(reply["resultCode"], status)
        # The reader of a long range header costs each worker that reads one more memory, which it keeps: many such
        # requests at once, one after another, reach most of the workers.
        for _ in range(4):
            with concurrent.futures.ThreadPoolExecutor(GUARDED_CONNECTIONS_PER_CLIENT) as pool:
                answers = list(pool.map(lambda _: self.ask("/api/tips", whole)[0],
                                        range(GUARDED_CONNECTIONS_PER_CLIENT)))
            self.assertEqual(answers, [416] * GUARDED_CONNECTIONS_PER_CLIENT)
        self.assertIsNone(self.server.process.poll(), "the server ended")
        grown = resident_kib(self.server.process.pid, "VmHWM") - before
        print("the range requests took the server's peak memory up by %d KiB" % grown, file=sys.stderr)
        self.assertLess(grown, 64 * 1024)


class Durability(ServerTest):
    def test_a_restart_keeps_every_players_state(self):
        player = self.register()
        self.play(player, score=123456, rank="D")
        before = self.profile(player)
        self.server.stop()
        self.server.start()
        after = self.profile(player)
        self.assertEqual(after, before)
        self.assertEqual(after["songs"][0]["value0"], 123456)

    def test_a_kill_in_the_middle_of_writes_leaves_a_whole_database(self):
        players = [self.register("P%d" % i) for i in range(4)]
        stop = threading.Event()
        errors = []
        rounds = []

        def write(player):
            while not stop.is_set():
                try:
                    self.server.get("register", name="Filler")
                    rounds.append(player)
                    self.server.get("stamina", player=player, use=1)
                    self.server.get("score", player=player, song=1, rank="A", difficulty="easy", speed=1,
                                    score=1000, boost=0)
                    self.server.get("items/use", player=player, item=[1])
                except (OSError, ValueError, http.client.IncompleteRead):
                    # The kill cut the connection, perhaps in the middle of a reply.
                    return
                except Exception as error:  # noqa: BLE001 - reported below
                    errors.append(error)
                    return

        threads = [threading.Thread(target=write, args=(p,)) for p in players]
        for thread in threads:
            thread.start()
        # The writers go on until the kill; it comes once some of their work is in, however slow the machine is, and
        # just as a writer has registered and goes on to its round's other writes.
        def wait_for_rounds(count):
            deadline = time.monotonic() + 300
            while len(rounds) < count and not errors and time.monotonic() < deadline:
                time.sleep(0.001)
            self.assertGreaterEqual(len(rounds), count, errors)

        wait_for_rounds(8)
        wait_for_rounds(len(rounds) + 1)
        self.server.stop(signal.SIGKILL)
        stop.set()
        for thread in threads:
            thread.join()
        self.assertEqual(errors, [])

        # Read with SQLite itself, not through the server: the file must be whole and every transaction whole.
        db = sqlite3.connect(os.path.join(self.folder, "data", "players.sqlite"))
        self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
        registered = db.execute("SELECT COUNT(*) FROM players WHERE account NOT LIKE 'rival-%'").fetchone()[0]
        self.assertGreater(registered, 4, "the writers got some work done before the kill")
        self.assertEqual(db.execute("SELECT COUNT(*) FROM players p WHERE p.account NOT LIKE 'rival-%' AND ("
                                    "(SELECT COUNT(*) FROM songs s WHERE s.player = p.row) != ? OR "
                                    "(SELECT COUNT(*) FROM items i WHERE i.player = p.row) != 3 OR "
                                    "(SELECT COUNT(*) FROM cards c WHERE c.player = p.row) < 5 OR "
                                    "p.leader = 0)", (len(SONGS.free),)).fetchone()[0], 0,
                         "a registration is all there or not at all")
        self.assertEqual(db.execute("SELECT COUNT(*) FROM players WHERE started < 0 OR stamina < 0 OR stamina > 5"
                                    " OR clears > plays").fetchone()[0], 0)
        db.close()
        self.server.start()
        for player in players:
            profile = self.profile(player)
            self.assertEqual(profile["songs"][0]["value0"] > 0, profile["rate"] > 0)


def resident_kib(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise AssertionError("no " + field)


class Attacks(ServerTest):
    """What one local user can try against the server over loopback; each is bounded in count and time."""

    def connect(self, source="127.0.0.1", timeout=5):
        port = int(self.server.base.rsplit(":", 1)[1].strip("/"))
        return socket.create_connection(("127.0.0.1", port), timeout=timeout, source_address=(source, 0))

    @staticmethod
    def read_reply(connection, until=lambda reply: False):
        """What the server sends on the connection until it closes it, or until `until` holds for what came so far."""
        reply = b""
        while not until(reply):
            part = connection.recv(65536)
            if not part:
                break
            reply += part
        return reply

    def probe(self, timeout=3):
        """The tips, asked on a connection of their own with a short time limit."""
        with urllib.request.urlopen(self.server.base + "api/tips", timeout=timeout) as reply:
            self.assertEqual(reply.status, 200)
            return json.loads(reply.read())

    def test_a_body_is_refused_before_it_is_read(self):
        cases = [("POST", "/api/profile", "Content-Length: 536870912"), ("PUT", "/anything", "Content-Length: 5000"),
                 ("POST", "/pages/guide.html", "Transfer-Encoding: chunked"), ("GET", "/api/tips", "Content-Length: x")]
        for method, path, header in cases:
            with self.subTest(method=method, path=path, header=header), self.connect() as connection:
                connection.sendall(("%s %s HTTP/1.1\r\nHost: x\r\n%s\r\n\r\n" % (method, path, header)).encode())
                reply = self.read_reply(connection, lambda reply: reply.endswith(b"}")).decode()
                self.assertTrue(reply.startswith("HTTP/1.1 413"), reply)
                self.assertEqual(json.loads(reply.split("\r\n\r\n", 1)[1])["resultCode"], 413)

        # The half gigabyte that the first case announced is not taken in when it comes.
        before = resident_kib(self.server.process.pid)
        chunk = b"x" * (1 << 20)
        sent = 0
        with self.connect() as connection:
            connection.sendall(b"POST /api/profile HTTP/1.1\r\nHost: x\r\nContent-Length: 536870912\r\n\r\n")
            try:
                while sent < 256 * len(chunk):
                    connection.sendall(chunk)
                    sent += len(chunk)
            except OSError:
                pass
            self.assertLess(resident_kib(self.server.process.pid) - before, 32 * 1024, "sent %d bytes" % sent)
        self.assertTrue(self.probe())

    def test_a_large_request_head_is_refused_and_not_kept(self):
        start = b"GET /api/tips HTTP/1.1\r\nHost: x\r\n"

        def target(length):
            return b"GET /api/tips?x=%s HTTP/1.1\r\nHost: x\r\n" % (b"a" * (length - len("/api/tips?x=")))

        def header_line(length):
            return start + b"X-Long: %s\r\n" % (b"v" * (length - len("X-Long: \r\n")))

        def head_of(length):
            # Two long header lines after the start, so that the head with its empty line has `length` bytes.
            rest = length - len(start) - len(b"\r\n")
            return start + header_line(8192)[len(start):] + header_line(rest - 8192)[len(start):]

        # Each bound, just within it and just past it: a line of the head holds at most 8 KiB with its CR LF, the
        # head at most 16 KiB and 64 lines. Every refusal is the error reply and the connection's last.
        cases = [("a usual head of many headers", start + b"X-Some: %s\r\n" % (b"v" * 200) * 40, 200),
                 ("a request line of 8 KiB", target(8177), 200), ("a request line past 8 KiB", target(8178), 414),
                 ("a request line far too long", target(20000), 414),
                 ("a header line of 8 KiB", header_line(8192), 200), ("a header line past 8 KiB", header_line(8193), 431),
                 ("a header line far too long", header_line(32768), 431),
                 ("64 lines", start + b"X-Line: v\r\n" * 62, 200), ("65 lines", start + b"X-Line: v\r\n" * 63, 431),
                 ("a head of 16 KiB", head_of(16384), 200), ("a head past 16 KiB", head_of(16385), 431),
                 ("16 KiB in short lines", start + b"X-Line: %s\r\n" % (b"v" * 400) * 41, 431),
                 ("a method the server does not know", b"FETCH /api/tips HTTP/1.1\r\nHost: x\r\n", 400),
                 ("a range outside the file", b"GET /pages/guide.html HTTP/1.1\r\nHost: x\r\nRange: bytes=99999-\r\n", 416)]
        for name, head, status in cases:
            with self.subTest(name), self.connect(timeout=10) as connection:
                connection.sendall(head + b"\r\n")
                if status == 200:
                    reply = self.read_reply(connection, lambda reply: b"\r\n\r\n" in reply and reply.endswith(b"]"))
                    self.assertTrue(reply.startswith(b"HTTP/1.1 200"), reply[:200])
                else:
                    self.assert_refusal(self.read_reply(connection), status)

        # Sixteen connections of one client each send header lines for as long as the server reads them, within a
        # few seconds: none of it stays in the server, and others are answered meanwhile.
        before = resident_kib(self.server.process.pid)
        stop = threading.Event()
        sent = []
        line = b"X-Filler: %s\r\n" % (b"f" * 1000)

        def flood():
            total = 0
            with self.connect("127.0.0.3") as connection:
                connection.settimeout(0.5)
                try:
                    connection.sendall(start)
                    while not stop.is_set() and total < (64 << 20):
                        try:
                            total += connection.send(line * 64)
                        except socket.timeout:
                            pass
                except OSError:
                    pass
            sent.append(total)

        flooders = [threading.Thread(target=flood) for _ in range(GUARDED_CONNECTIONS_PER_CLIENT)]
        for thread in flooders:
            thread.start()
        try:
            for _ in range(5):
                self.assertTrue(self.probe())
                time.sleep(0.5)
            grown = resident_kib(self.server.process.pid) - before
        finally:
            stop.set()
            for thread in flooders:
                thread.join()
        self.assertLess(grown, 4 * 1024, "sent %s bytes" % sent)
        self.assertTrue(self.probe())


    def assert_refusal(self, reply, status):
        """`reply` is the whole of what came before the server closed the connection: the error reply of `status`."""
        head, _, body = reply.partition(b"\r\n\r\n")
        self.assertTrue(head.startswith(b"HTTP/1.1 %d " % status), reply[:200])
        lines = head.split(b"\r\n")
        self.assertIn(b"Connection: close", lines, head)
        self.assertFalse(any(line.startswith(b"Keep-Alive") for line in lines), head)
        self.assertIn(b"Content-Type: application/json; charset=utf-8", lines, head)
        reply = json.loads(body)
        self.assertEqual(reply["resultCode"], status)
        self.assertTrue(reply["errors"][0])

    def test_a_request_that_stops_arriving_is_told_so_before_it_is_closed(self):
        with self.connect(timeout=30) as connection:
            connection.sendall(b"GET /api/tips HTTP/1.1\r\nHost: x")
            self.assert_refusal(self.read_reply(connection), 408)
        with self.connect(timeout=30) as connection:
            # An idle kept-alive connection is only closed.
            connection.sendall(b"GET /api/tips HTTP/1.1\r\nHost: x\r\n\r\n")
            reply = self.read_reply(connection)
            self.assertTrue(reply.startswith(b"HTTP/1.1 200"), reply[:200])
            self.assertTrue(reply.endswith(b"]"), reply[-200:])

    @staticmethod
    def trickle(connections, every, stop):
        """A thread that sends each connection one more byte of its head every `every` seconds until `stop` is set."""
        def send():
            while not stop.wait(every):
                for connection in connections:
                    try:
                        connection.send(b"a")
                    except OSError:
                        pass
        thread = threading.Thread(target=send)
        thread.start()
        return thread
    def connect_all(self, sources, head):
        """A connection from each of `sources`, opened all at once, and `head` sent on each. A busy server's full
        backlog holds a connection back for a second or more; one after another, hundreds of them would take longer
        than a request's total time, and the first would be cut off before the last had begun."""
        def open_one(source):
            connection = self.connect(source, timeout=30)
            try:
                connection.sendall(head)
            except OSError:
                pass  # closed unanswered at once, as a client's connection past its share is
            return connection
        with concurrent.futures.ThreadPoolExecutor(100) as pool:
            opening = [pool.submit(open_one, source) for source in sources]
        # One that could not connect (a machine held past the connect's time limit) leaves none of the rest open.
        opened = [one.result() for one in opening if one.exception() is None]
        failures = [one.exception() for one in opening if one.exception() is not None]
        if failures:
            for connection in opened:
                connection.close()
            raise failures[0]
        return opened

    @staticmethod
    def closed(connection, said=None):
        """Whether the server has closed it; what it said before that is added to `said[connection]` when given."""
        connection.settimeout(0.01)
        try:
            while part := connection.recv(4096):
                if said is not None:
                    said[connection] = said.get(connection, b"") + part
            return True
        except socket.timeout:
            return False
        except OSError:
            return True

    def test_slow_clients_hold_nobody_up_and_are_cut_off_in_time(self):
        # Its steps fit in the server's time limits only while the machine lets the test and the server run.
        def attempt():
            stop = threading.Event()
            # A hundred connections of one client, and fourteen of fourteen others, each sending its request head a
            # byte a second: every byte comes well within the read time, so only a total time ends them.
            slow = self.connect_all(["127.0.0.2"] * 100 + ["127.0.1.%d" % i for i in range(1, 15)],
                                    b"GET /api/tips HTTP/1.1\r\nHost: x\r\nX-Slow: ")
            started = time.monotonic()
            trickler = self.trickle(slow, 1, stop)
            try:
                self.assertTrue(self.probe())
                # Concurrent players are answered too while the slow ones hang on.
                answers = []
                players = [threading.Thread(target=lambda: answers.append(self.probe(timeout=5)))
                           for _ in range(20)]
                for thread in players:
                    thread.start()
                for thread in players:
                    thread.join()
                self.assertEqual(len(answers), 20)

                said = {}

                def closed(connection):
                    return self.closed(connection, said)

                # The one client is held to its share of connections, at once: the rest are closed unanswered while
                # every other client's slow request still hangs on, before any total time has run out.
                while (sum(closed(connection) for connection in slow[:100]) < 100 - 16
                       and time.monotonic() - started < 60):
                    time.sleep(0.05)
                refused = [connection for connection in slow[:100] if closed(connection)]
                self.assertGreaterEqual(len(refused), 100 - 16)
                self.assertFalse(any(closed(connection) for connection in slow[100:]),
                                 "the other clients' requests ended before the one client was held to its share")
                self.assertFalse(any(said.get(connection) for connection in refused))
                # Every slow request is ended by its total time, some ten seconds after it began (well within forty
                # while the machine lets the test run): the server says so with 408, which only the total time gives
                # while bytes keep arriving within the read time.
                while not all(closed(connection) for connection in slow) and time.monotonic() - started < 40:
                    time.sleep(0.2)
                self.assertTrue(all(closed(connection) for connection in slow))
                for connection in (connection for connection in slow if connection not in refused):
                    self.assert_refusal(said.get(connection, b""), 408)
            finally:
                stop.set()
                trickler.join()
                for connection in slow:
                    connection.close()
            self.assertTrue(self.probe())

        retried_when_held(attempt)


    def test_five_hundred_slow_clients_at_as_many_addresses_hold_up_no_probe(self):
        # A byte every three seconds has two to spare on the server's byte time while the machine lets the test run.
        def attempt():
            slow = []
            stop = threading.Event()
            try:
                slow += self.connect_all(["127.0.%d.%d" % (2 + i // 250, 1 + i % 250) for i in range(500)],
                                         b"GET /api/tips HTTP/1.1\r\nHost: x\r\nX-Slow: ")
                started = time.monotonic()
                trickler = self.trickle(slow, 3, stop)
                try:
                    # They hang on for the request time; a probe from elsewhere is answered all the while: the first
                    # one before any of them is cut off, and probes go on being answered until they are.
                    def hanging_on():
                        return not any(self.closed(connection) for connection in slow[::25])
                    answered_while_they_hang_on = 0
                    while hanging_on() and time.monotonic() - started < 120:
                        self.assertTrue(self.probe(timeout=30))
                        answered_while_they_hang_on += hanging_on()
                        if not answered_while_they_hang_on:
                            break
                        time.sleep(0.5)
                    self.assertGreaterEqual(answered_while_they_hang_on, 1,
                                            "the first probe was answered only once the slow requests were cut off")
                finally:
                    stop.set()
                    trickler.join()
            finally:
                for connection in slow:
                    connection.close()

        retried_when_held(attempt)


    @staticmethod
    def queued_by_server(port):
        """By connection of the server on the port, the bytes it sent that the client has not taken, as the kernel's
        table holds them: also of a connection the server has closed while the kernel still holds its bytes."""
        queued = []
        with open("/proc/net/tcp") as table:
            for line in table.readlines()[1:]:
                fields = line.split()
                if int(fields[1].split(":")[1], 16) == port and fields[3] != "0A":
                    queued.append(int(fields[4].split(":")[0], 16))
        return queued

    def test_replies_nobody_reads_hold_little_and_leave_nothing_queued_once_cut_off(self):
        os.makedirs(os.path.join(self.server.bundles, "items"), exist_ok=True)
        # One bundle larger than a connection may hold queued, and one that it holds whole.
        for item, size in [(1, 8 << 20), (2, GUARDED_SEND_BUFFER // 2)]:
            with open(os.path.join(self.server.bundles, "items", "%d.bundle" % item), "wb") as file:
                file.write(os.urandom(size))
        port = int(self.server.base.rsplit(":", 1)[1].strip("/"))
        readers = []
        try:
            # Clients at twenty addresses ask for a bundle with a small receive buffer and never read: the large
            # one, which holds up the server's writing, and the small one, which is written whole and kept alive,
            # closed after, or sent to a client that has closed its side.
            for i in range(20):
                reader = socket.socket()
                readers.append(reader)
                reader.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                reader.bind(("127.0.10.%d" % (1 + i), 0))
                reader.connect(("127.0.0.1", port))
                item, connection = [(1, b""), (2, b""), (2, b"Connection: close\r\n"), (2, b"")][i % 4]
                reader.sendall(b"GET /bundles/items/%s.bundle?id=%d HTTP/1.1\r\nHost: x\r\n%s\r\n"
                               % (b"0" * 40, item, connection))
                if i % 4 == 3:
                    # One that says it has nothing more to send, and still reads nothing.
                    reader.shutdown(socket.SHUT_WR)
            # What each holds on its way is bounded while the server waits for it, and once the server cuts it off
            # (its time is the server's to count, so the wait is long) nothing of it is left queued.
            most = 0
            deadline = time.monotonic() + 90
            while time.monotonic() < deadline:
                queued = self.queued_by_server(port)
                most = max([most] + queued)
                # Done once every connection is gone: one still waiting to be served holds nothing queued yet.
                if not queued and most > 0:
                    break
                time.sleep(0.1)
            self.assertGreater(most, 0, "the replies were queued")
            # The kernel doubles a send buffer for its bookkeeping.
            self.assertLessEqual(most, 2 * GUARDED_SEND_BUFFER, "what one connection holds queued")
            self.assertEqual(self.queued_by_server(port), [], "the connections cut off are gone, and their bytes")
        finally:
            for reader in readers:
                reader.close()
        self.assertEqual(self.probe()[0]["text"], self.server.ok("tips")[0]["text"])

    def test_a_request_hides_in_no_body_and_nothing_after_a_malformed_head_is_carried_out(self):
        hidden = b"GET /api/register?name=Hidden HTTP/1.1\r\nHost: x\r\n\r\n"
        start = b"GET /api/tips HTTP/1.1\r\nHost: x\r\n"
        cases = [("a GET with a body", start + b"Content-Length: %d\r\n\r\n" % len(hidden), "413"),
                 ("lengths that disagree", start + b"Content-Length: 0\r\nContent-Length: %d\r\n\r\n" % len(hidden),
                  "400"),
                 ("a length beside a chunked body", start + b"Content-Length: 0\r\nTransfer-Encoding: chunked\r\n\r\n",
                  "400"),
                 ("a request line that is no request", b"NONSENSE\r\n\r\n", "400"),
                 ("a NUL in a header name", start + b"X-A\0b: 1\r\n\r\n", "400"),
                 ("whitespace before the colon", b"GET /api/tips HTTP/1.1\r\nHost : x\r\n\r\n", "400"),
                 ("a folded header line", start + b"X-A: 1\r\n 2\r\n\r\n", "400"),
                 ("a line without its CR", start + b"X-A: 1\n\r\n", "400")]
        for name, head, status in cases:
            with self.subTest(name), self.connect() as connection:
                connection.sendall(head + hidden)
                reply = self.read_reply(connection)
                self.assertTrue(reply.startswith(b"HTTP/1.1 " + status.encode()), reply[:200])
                self.assertEqual(reply.count(b"HTTP/1.1 "), 1, "one reply, then the connection is closed")
        # Requests sent at once on one connection are still each answered in turn.
        with self.connect() as connection:
            connection.sendall(start + b"\r\n" + start + b"\r\n")
            reply = b""
            while reply.count(b"HTTP/1.1 200") < 2:
                part = connection.recv(65536)
                self.assertTrue(part, reply)
                reply += part
        # A Connection header is a list of tokens in any case: "close" among them closes after the reply.
        for header, replies in [(b"Connection: keep-alive, close", 1), (b"Connection: CLOSE", 1),
                                (b"Connection: x-a ,Close ", 1), (b"Connection: keep-alive\r\nConnection: close", 1),
                                (b"Connection: keep-alive, closed", 2), (b"Connection: keep-alive", 2)]:
            with self.subTest(header), self.connect() as connection:
                connection.sendall(start + header + b"\r\n\r\n" + hidden.replace(b"Hidden", b"Pipelined"))
                reply = self.read_reply(connection, lambda reply: reply.count(b"HTTP/1.1 200") == 2
                                        and reply.endswith(b"}"))
                self.assertEqual(reply.count(b"HTTP/1.1 200 "), replies, reply[:600])
                if replies == 1:
                    self.assertIn(b"\r\nConnection: close\r\n", reply.partition(b"\r\n\r\n")[0] + b"\r\n")
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.folder, "data", "players.sqlite"), uri=True)
        try:
            self.assertEqual(db.execute("SELECT COUNT(*) FROM players WHERE name = 'Hidden'").fetchone()[0], 0)
            self.assertEqual(db.execute("SELECT COUNT(*) FROM players WHERE name = 'Pipelined'").fetchone()[0], 2,
                             "a request after a close is not carried out")
        finally:
            db.close()

    def test_request_lines_and_hosts_follow_the_message_rules_and_a_head_changes_nothing(self):
        player = self.register()
        tips = b"GET /api/tips HTTP/1.1\r\nHost: x\r\n\r\n"
        # (case, a request sent before the tips on one connection, the status of its reply)
        cases = [
            ("a plain request", b"GET /api/tips HTTP/1.1\r\nHost: x\r\n\r\n", 200),
            ("a request of HTTP/1.0 names no host", b"GET /api/tips HTTP/1.0\r\n\r\n", 200),
            ("a tab inside the target", b"GET /api/ti\tps HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("a tab after the target", b"GET /api/tips\t HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("a vertical tab in the target", b"GET /api/\x0btips HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("two spaces after the method", b"GET  /api/tips HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("two spaces before the version", b"GET /api/tips  HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("a leading space", b" GET /api/tips HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("a space at the end", b"GET /api/tips HTTP/1.1 \r\nHost: x\r\n\r\n", 400),
            ("no version", b"GET /api/tips\r\nHost: x\r\n\r\n", 400),
            ("a version that is no HTTP/1.x", b"GET /api/tips HTTP/2.0\r\nHost: x\r\n\r\n", 400),
            ("a lowercase version", b"GET /api/tips http/1.1\r\nHost: x\r\n\r\n", 400),
            ("a method of no token", b"G(T /api/tips HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("an HTTP/1.1 request with no host", b"GET /api/tips HTTP/1.1\r\nAccept: */*\r\n\r\n", 400),
            ("two hosts", b"GET /api/tips HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", 400),
            ("two hosts in HTTP/1.0", b"GET /api/tips HTTP/1.0\r\nhost: x\r\nHOST: x\r\n\r\n", 400),
            ("a HEAD of a list", b"HEAD /api/tips HTTP/1.1\r\nHost: x\r\n\r\n", 200),
            ("a HEAD of a page", b"HEAD /pages/guide.html HTTP/1.1\r\nHost: x\r\n\r\n", 200),
            ("a HEAD that would start a play",
             b"HEAD /api/stamina?player=%s&use=1 HTTP/1.1\r\nHost: x\r\n\r\n" % player.encode(), 405),
            ("a HEAD that would register",
             b"HEAD /api/register?name=Headless HTTP/1.1\r\nHost: x\r\n\r\n", 405),
            ("a HEAD of the player's table",
             b"HEAD /bundles/player/%s.bundle?player=%s&platform=2 HTTP/1.1\r\nHost: x\r\n\r\n"
             % (b"0" * 40, player.encode()), 405),
            # A target holds only the characters of an address: none above 0x7f, and none that an address escapes.
            ("a byte above 0x7f in a query", b"GET /api/tips?\xc3\xa9 HTTP/1.1\r\nHost: x\r\n\r\n", 400),
            ("a byte 0x80 in a page's path", b"GET /pages/guide.html\x80 HTTP/1.1\r\nHost: x\r\n\r\n", 400),
        ] + [("a %s in the target" % chr(c), b"GET /api/tips?a=%c HTTP/1.1\r\nHost: x\r\n\r\n" % c, 400)
             for c in b'"#<>\\^`{|}'] + [
            ("every character that an address holds",
             b"GET /api/tips?a=-._~!$&'()*+,;=:@/%41[]&Zz09 HTTP/1.1\r\nHost: x\r\n\r\n", 200),
            # A host is a name of address characters or an address in brackets, then maybe a colon and a port.
            ("an empty host", b"GET /api/tips HTTP/1.1\r\nHost:\r\n\r\n", 200),
            ("a bad host in HTTP/1.0", b"GET /api/tips HTTP/1.0\r\nHost: a b\r\n\r\n", 400),
        ] + [(name, b"GET /api/tips HTTP/1.1\r\nHost: %s\r\n\r\n" % host, status) for name, host, status in [
            ("a host and its port", b"127.0.0.1:8080", 200),
            ("an address in brackets", b"[::1]:80", 200),
            ("an empty port", b"x:", 200),
            ("a name of escapes and delimiters", b"a%41b!$&'()*+,;=-._~", 200),
            ("a space inside the host", b"a b", 400),
            ("a tab inside the host", b"a\tb", 400),
            ("a user before the host", b"user@x", 400),
            ("a path after the host", b"x/y", 400),
            ("a port that is no number", b"x:8o", 400),
            ("two ports", b"x:80:80", 400),
            ("an address out of brackets", b"::1", 400),
            ("an unclosed bracket", b"[::1", 400),
            ("brackets round no address", b"[x]", 400),
            ("a cut escape", b"a%4", 400),
            ("a byte above 0x7f in the host", b"\xc3\xa9", 400),
        ]]
        for name, request, status in cases:
            with self.subTest(name), self.connect() as connection:
                connection.sendall(request + tips)
                # A kept connection is read to the end of the tips' reply, one that the server closes to its close.
                reply = self.read_reply(connection, lambda reply: status == 200 and reply.count(b"HTTP/1.1 ") == 2
                                        and reply.endswith(b"]"))
                self.assertTrue(reply.startswith(b"HTTP/1.1 %d " % status), reply[:300])
                first, _, rest = reply.partition(b"\r\n\r\n")
                if status == 200:
                    # The tips sent after it on the same connection are answered too: it is kept (an HTTP/1.0
                    # connection is closed after its reply).
                    self.assertEqual(reply.count(b"HTTP/1.1 200 "), 1 if b"HTTP/1.0" in request else 2, reply[:600])
                    if request.startswith(b"HEAD"):
                        self.assertIn(b"Content-Length: ", first, "a HEAD gets the GET's headers")
                        self.assertTrue(rest.startswith(b"HTTP/1.1 200 "), "and no body")
                else:
                    self.assertEqual(reply.count(b"HTTP/1.1 "), 1, "one reply, then the connection is closed")
                if status == 400:
                    self.assertEqual(json.loads(rest)["errors"], ["The request is malformed."])
                if status == 405:
                    self.assertIn(b"\r\nAllow: GET\r\n", first + b"\r\n")
        # The refused HEADs changed nothing: the play was not started, and nobody was registered.
        self.assertEqual(self.server.ok("stamina", player=player, use=0)["stamina"], 5)
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(self.folder, "data", "players.sqlite"), uri=True)
        try:
            self.assertEqual(db.execute("SELECT COUNT(*) FROM players WHERE name = 'Headless'").fetchone()[0], 0)
        finally:
            db.close()


class Secrets(ServerTest):
    def data(self, name=""):
        return os.path.join(self.folder, "data", name)

    def stored_bytes(self):
        content = b""
        for name in os.listdir(self.data()):
            with open(self.data(name), "rb") as file:
                content += file.read()
        return content

    def assert_private(self):
        self.assertEqual(stat.S_IMODE(os.stat(self.data()).st_mode), 0o700)
        for name in os.listdir(self.data()):
            with self.subTest(file=name):
                self.assertEqual(stat.S_IMODE(os.stat(self.data(name)).st_mode), 0o600)

    def test_the_file_keeps_no_player_key_and_is_its_owners_alone(self):
        players = [self.register("P%d" % i) for i in range(3)]
        taken = self.server.ok("takeover", account=self.profile(players[2])["accountId"],
                               password=self.profile(players[2])["password"])["playerId"]
        profile = self.profile(players[0])
        self.assertRegex(profile["password"], "^[A-HJ-NP-Z2-9]{8}$", "the profile still shows the password")
        self.server.stop()
        content = self.stored_bytes()
        for key in players + [taken]:
            self.assertFalse(key.encode() in content, "a player key is in the file")
        self.assert_private()
        self.server.start()
        self.assertEqual(self.profile(players[0]), profile)
        self.assertEqual(self.profile(taken)["name"], "P2")

    def test_a_file_of_the_earlier_server_keeps_its_players_with_their_keys_hashed(self):
        self.server.stop()
        shutil.rmtree(self.data())
        os.makedirs(self.data())
        os.chmod(self.data(), 0o755)
        key = "0123456789abcdef0123456789abcdef"
        # The tables of the earlier server: the key itself was stored, and there was no secret.
        db = sqlite3.connect(self.data("players.sqlite"))
        db.executescript("""
            PRAGMA journal_mode = WAL;
            CREATE TABLE players (row INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
                account TEXT NOT NULL UNIQUE, password TEXT NOT NULL, experience INTEGER NOT NULL DEFAULT 0,
                currency INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0, stamina INTEGER NOT NULL,
                stamina_time INTEGER NOT NULL DEFAULT 0, capacity INTEGER NOT NULL, leader INTEGER NOT NULL DEFAULT 0,
                plays INTEGER NOT NULL DEFAULT 0, clears INTEGER NOT NULL DEFAULT 0, started INTEGER NOT NULL DEFAULT 0,
                boost INTEGER NOT NULL DEFAULT 0, invited INTEGER NOT NULL DEFAULT 0,
                device_token TEXT NOT NULL DEFAULT '', changed INTEGER NOT NULL DEFAULT 0,
                CHECK (stamina >= 0 AND capacity >= 0 AND experience >= 0));
            CREATE TABLE cards (uid INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL REFERENCES players(row),
                card INTEGER NOT NULL, experience INTEGER NOT NULL DEFAULT 0);
            CREATE TABLE songs (player INTEGER NOT NULL REFERENCES players(row), song INTEGER NOT NULL,
                value0 INTEGER NOT NULL DEFAULT 0, value1 INTEGER NOT NULL DEFAULT 0,
                value2 INTEGER NOT NULL DEFAULT 0, value3 INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player, song));
            CREATE INDEX cards_by_player ON cards(player);
            CREATE TABLE obtained (player INTEGER NOT NULL REFERENCES players(row), card INTEGER NOT NULL,
                PRIMARY KEY (player, card));
            CREATE INDEX songs_by_song ON songs(song);
            CREATE TABLE items (player INTEGER NOT NULL REFERENCES players(row), item INTEGER NOT NULL,
                count INTEGER NOT NULL CHECK (count >= 0), PRIMARY KEY (player, item));
            CREATE TABLE notices_read (player INTEGER NOT NULL REFERENCES players(row), notice INTEGER NOT NULL,
                PRIMARY KEY (player, notice));
            CREATE TABLE presents_taken (player INTEGER NOT NULL REFERENCES players(row), notice INTEGER NOT NULL,
                PRIMARY KEY (player, notice));
            CREATE TABLE reward_draws (player INTEGER NOT NULL REFERENCES players(row), song INTEGER NOT NULL,
                count INTEGER NOT NULL CHECK (count >= 0), PRIMARY KEY (player, song));
        """)
        db.execute("INSERT INTO players (row, key, name, account, password, stamina, capacity, leader, changed) "
                   "VALUES (1, ?, 'Old', '5550001111', 'ABCD2345', 5, 30, 1, 1700000000)", (key,))
        db.execute("INSERT INTO cards (uid, player, card, experience) VALUES (1, 1, 1, 250)")
        db.execute("INSERT INTO songs (player, song, value0, value1) VALUES (1, 1, 777777, 777777)")
        db.commit()
        db.close()
        os.chmod(self.data("players.sqlite"), 0o644)

        self.server.start()
        profile = self.profile(key)
        self.assertEqual((profile["name"], profile["accountId"], profile["password"]), ("Old", "5550001111", "ABCD2345"))
        self.assertEqual([(c["uid"], c["experience"]) for c in profile["cards"]], [(1, 250)])
        self.assertEqual(profile["songs"][0]["value0"], 777777)
        self.assertIn("Old", [r["name"] for r in self.server.ok("ranking", song=1, kind="easy", start=0, count=100)])
        newcomer = self.register("New")
        self.server.stop()
        self.assertFalse(key.encode() in self.stored_bytes(), "no key of before is left in the file")
        self.assert_private()
        self.server.start()
        self.assertEqual(self.profile(key)["name"], "Old")
        self.assertEqual(self.profile(newcomer)["name"], "New")

    def get_from(self, source, path, **arguments):
        """The JSON reply of an API endpoint asked from another loopback address."""
        port = int(self.server.base.rsplit(":", 1)[1].strip("/"))
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10, source_address=(source, 0))
        try:
            connection.request("GET", "/api/%s?%s" % (path, urllib.parse.urlencode(arguments)))
            reply = connection.getresponse()
            self.assertEqual(reply.status, 200)
            return json.loads(reply.read())
        finally:
            connection.close()

    def test_wrong_take_overs_leave_the_owner_a_way_in_and_bound_each_address(self):
        player = self.register()
        profile = self.profile(player)
        account, password = profile["accountId"], profile["password"]
        wrong = ("The account id or the password is wrong. Check both on the SUPPORT screen of the device that has the "
                 "player, then try again.")
        limited = "There were too many wrong attempts: try again later."

        def take_over(account_id, guess, source):
            reply = self.get_from(source, "takeover", account=account_id, password=guess)
            return reply["errors"][0] if "errors" in reply else reply["playerId"]

        # Five wrong passwords from one address hold the account shut to that address, even for the right one.
        self.assertEqual([take_over(account, "WRONG%03d" % i, "127.0.4.1") for i in range(5)], [wrong] * 5)
        self.assertEqual(take_over(account, password, "127.0.4.1"), limited)
        self.assertEqual(self.profile(player)["name"], "Mika", "the account stays with its device")
        # A guesser at a fresh address gets one look at the password, and no second.
        self.assertEqual(take_over(account, "WRONG100", "127.0.4.2"), wrong)
        self.assertEqual(take_over(account, password, "127.0.4.2"), limited)
        # The owner, from an address that guessed nothing, gets in, again and again while the guesses go on.
        for round in range(3):
            self.assertEqual(take_over(account, "WRONG2%02d" % round, "127.0.4.%d" % (10 + round)), wrong)
            taken = take_over(account, password, "127.0.0.1")
            self.assertRegex(taken, "^[0-9a-f]{32}$", "the owner's take-over, round %d" % round)
            password = self.profile(taken)["password"]

        # Made-up accounts and unknown invitation codes count against their address together: ten in all.
        guesser = register_from(self.server.base, "127.0.5.1", "Guesser")
        other = self.profile(self.register("Other"))
        unknown = "This invitation code is not known."
        answers = [take_over("%010d" % i, "GUESS%03d" % i, "127.0.5.1") for i in range(4)]
        answers += [self.get_from("127.0.5.1", "invite", player=guesser, code="%010d" % i)["errors"][0]
                    for i in range(100, 106)]
        self.assertEqual(answers, [wrong] * 4 + [unknown] * 6)
        self.assertEqual(self.get_from("127.0.5.1", "invite", player=guesser, code=other["accountId"])["errors"],
                         [limited], "a known code from there is not even looked up")
        self.assertEqual(take_over(other["accountId"], other["password"], "127.0.5.1"), limited)
        # Other addresses are held by none of it.
        self.assertEqual(self.get_from("127.0.5.2", "invite", player=guesser, code="0000000001")["errors"], [unknown])
        self.assertRegex(take_over(other["accountId"], other["password"], "127.0.5.2"), "^[0-9a-f]{32}$")

    def test_registrations_are_bounded_by_address(self):
        made = [self.get_from("127.0.6.1", "register", name="R%d" % i) for i in range(25)]
        self.assertTrue(all("playerId" in reply for reply in made[:20]), made[:20])
        for reply in made[20:]:
            self.assertEqual(reply["resultCode"], 400)
            self.assertEqual(reply["errors"], ["Too many players were made here just now. Try again later."])
        self.assertIn("playerId", self.get_from("127.0.6.2", "register", name="Elsewhere"))
        self.assertRegex(self.register(), "^[0-9a-f]{32}$")

    def test_new_players_are_bounded_for_the_whole_server_in_a_window(self):
        self.server.stop()
        bound, window = 5, 4
        self.server = Server(self.folder, extra=["--new-players", str(bound), "--new-player-window", str(window)])
        self.server.start()
        refused = ["Too many players were made just now. Try again later."]
        # Each from an address of its own, as a flood that rotates addresses sends them: (sent, answered, reply).
        made = []
        for i in range(30):
            sent = time.monotonic()
            reply = self.get_from("127.0.9.%d" % (1 + i), "register", name="F%d" % i)
            made.append((sent, time.monotonic(), reply))
        for reply in [reply for _, _, reply in made if "playerId" not in reply]:
            self.assertEqual(reply["errors"], refused)
        # However the machine stalls, no window holds more than the bound: players made by requests that were all
        # sent and answered within less than the window were made within it (the server counts whole seconds, so
        # less than a second short of it).
        taken = [(sent, answered) for sent, answered, reply in made if "playerId" in reply]
        for first in range(len(taken)):
            within = [one for one in taken[first:] if one[1] - taken[first][0] < window - 1]
            self.assertLessEqual(len(within), bound, taken)
        if made[-1][1] - made[0][0] < window - 1:
            self.assertEqual(len(taken), bound, "the whole flood came within one window")
        db = sqlite3.connect("file:%s?mode=ro" % self.data("players.sqlite"), uri=True)
        try:
            self.assertEqual(db.execute("SELECT COUNT(*) FROM players WHERE name LIKE 'F%'").fetchone()[0], len(taken))
        finally:
            db.close()
        # Once the flood stops, a fresh address gets its player as soon as the window has passed.
        deadline = time.monotonic() + 120
        while True:
            reply = self.get_from("127.0.9.200", "register", name="After")
            if "playerId" in reply or time.monotonic() > deadline:
                break
            self.assertEqual(reply["errors"], refused)
            time.sleep(0.2)
        self.assertEqual(self.profile(reply["playerId"])["name"], "After")


def files_of(folder):
    """The name and bytes of every file in the folder."""
    content = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            content[name] = file.read()
    return content


class Damage(unittest.TestCase):
    def start_fails(self, folder, content, data, extra=(), file_limit=None):
        """What the server says as it refuses to start; `file_limit` bounds the bytes of every file it writes."""

        def limit_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))

        result = subprocess.run(
            [SERVER, "--content", content, "--pages", os.path.join(CONTENT, "Pages"), "--bundles", folder,
             "--data", data, "--port-file", os.path.join(folder, "port"), *extra],
            capture_output=True, text=True, timeout=60, preexec_fn=limit_files if file_limit is not None else None)
        self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
        self.assertFalse(os.path.exists(os.path.join(folder, "port")))
        return result.stderr

    def test_a_catalogue_mistake_stops_the_start_with_the_files_name(self):
        def twice(entries):
            entries.append(dict(entries[0]))

        def bad_date(entries):
            entries[0]["date"] = [2024, 1]

        def unknown_leader(entries):
            entries[0]["leaderCard"] = 999999

        def past_bound(entries):
            # Blanks after the records, which a reader would take in whole: the file is refused by its size alone.
            return " " * (17 << 20)

        cases = [("songs.json", twice), ("cards.json", twice), ("notices.json", bad_date),
                 ("rivals.json", unknown_leader), ("game.json", None), ("tips.json", past_bound)]
        for name, change in cases:
            with self.subTest(file=name):
                folder = tempfile.mkdtemp()
                try:
                    content = os.path.join(folder, "content")
                    shutil.copytree(CONTENT, content)
                    path = os.path.join(content, name)
                    with open(path) as file:
                        document = json.load(file)
                    padding = ""
                    if change:
                        padding = change(document["entries"]) or ""
                    else:
                        document["play"]["speedBonusPercent"]["fast"] = 5
                    with open(path, "w") as file:
                        json.dump(document, file)
                        file.write(padding)
                    said = self.start_fails(folder, content, os.path.join(folder, "data"))
                    self.assertIn(path + ": ", said)
                    if padding:
                        self.assertIn(path + ": holds 17 MB, more than the 16 MB a catalogue file may hold", said)
                finally:
                    shutil.rmtree(folder)

    def test_a_damaged_database_stops_the_start_with_its_name_and_is_left_as_it_was(self):
        def rollback_journal_file_with_flipped_pages():
            # A file in SQLite's rollback-journal mode, as an earlier server or another tool leaves it, whose pages
            # past the header are damaged: nothing may switch it to the write-ahead log before it is refused.
            with tempfile.TemporaryDirectory() as scratch:
                path = os.path.join(scratch, "players.sqlite")
                db = sqlite3.connect(path)
                db.execute("PRAGMA journal_mode = DELETE")
                db.execute("CREATE TABLE players (row INTEGER PRIMARY KEY, name TEXT)")
                db.executemany("INSERT INTO players (name) VALUES (?)", [("P%d" % i * 20,) for i in range(2000)])
                db.commit()
                db.close()
                with open(path, "rb") as file:
                    content = bytearray(file.read())
            for i in range(100):
                content[4096 + i * (len(content) - 4096) // 100] ^= 0x5A
            return bytes(content)

        cases = {"no database": b"this is no database " * 400, "empty": b"",
                 "rollback journal, damaged pages": rollback_journal_file_with_flipped_pages()}
        for name, content in cases.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                data = os.path.join(folder, "data")
                os.makedirs(data)
                damaged = os.path.join(data, "players.sqlite")
                with open(damaged, "wb") as file:
                    file.write(content)
                self.assertIn(damaged, self.start_fails(folder, CONTENT, data))
                with open(damaged, "rb") as file:
                    self.assertEqual(file.read(), content, "the file is left as it was")
                self.assertFalse(os.path.exists(damaged + "-wal"), "no journal of another mode is begun")

    def players_file(self, count):
        """A folder whose players' file holds `count` players, written by the server and closed again."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        server = Server(folder, extra=["--new-players", str(max(count, 1))]).start()
        try:
            players = [register_from(server.base, "127.0.7.%d" % (1 + i // 20), "P%d" % i) for i in range(count)]
        finally:
            server.stop()
        os.remove(os.path.join(folder, "port"))
        return folder, os.path.join(folder, "data", "players.sqlite"), players

    def test_damaged_pages_stop_the_start_with_the_files_name_and_are_left_as_they_were(self):
        folder, path, _ = self.players_file(300)
        with open(path, "r+b") as file:
            content = bytearray(file.read())
            # Two hundred bytes flipped, spread over every page but the first, which holds the file's header.
            for i in range(200):
                content[4096 + i * (len(content) - 4096) // 200] ^= 0x5A
            file.seek(0)
            file.write(content)
        # Read as it is, so that the reader leaves no journal files of its own beside it.
        db = sqlite3.connect("file:%s?immutable=1" % path, uri=True)
        try:
            report = db.execute("PRAGMA integrity_check").fetchone()[0]
        except sqlite3.DatabaseError as error:
            report = str(error)
        finally:
            db.close()
        self.assertNotEqual(report, "ok", "the damage can be seen")
        self.assertIn(path, self.start_fails(folder, CONTENT, os.path.join(folder, "data")))
        self.assertEqual(files_of(os.path.join(folder, "data")), {"players.sqlite": bytes(content)},
                         "the file is left as it was, with no journal beside it")

    def test_a_file_that_is_no_whole_store_of_the_server_stops_the_start_and_is_left_as_it_was(self):
        _, written, _ = self.players_file(3)
        other_players = "CREATE TABLE players (id INTEGER PRIMARY KEY, nick TEXT);"
        # What the file is made from (the store the server wrote, or nothing) and what is done to it then.
        cases = [
            ("a table missing", written, "DROP TABLE cards;"),
            ("a column missing", written, "ALTER TABLE songs DROP COLUMN value3;"),
            ("players of another shape", None, other_players),
            ("players of another shape, write-ahead", None, "PRAGMA journal_mode = WAL;" + other_players),
            ("none of the server's tables", None, "CREATE TABLE notes (body TEXT);"),
        ]
        for name, start, change in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                data = os.path.join(folder, "data")
                os.makedirs(data)
                path = os.path.join(data, "players.sqlite")
                if start:
                    shutil.copyfile(start, path)
                db = sqlite3.connect(path)
                db.executescript(change)
                db.close()
                before = files_of(data)
                self.assertEqual(list(before), ["players.sqlite"])
                self.assertIn(path, self.start_fails(folder, CONTENT, data))
                self.assertEqual(files_of(data), before, "the file is left as it was, with nothing beside it")

    def test_a_store_of_an_earlier_server_starts_with_its_players(self):
        # The tables of the server before it kept a replaced password, and of the one after it that did not yet keep
        # the cards its reward draws gave, written as those servers wrote them, with the players of a store of
        # today's server copied in.
        spare_passwords = """
            CREATE TABLE spare_passwords (player INTEGER PRIMARY KEY REFERENCES players(row), password TEXT NOT NULL);"""
        for layout, later_tables in [("before spare passwords", ""), ("before given rewards", spare_passwords)]:
            with self.subTest(layout):
                self.check_a_store_of_an_earlier_server(later_tables)

    def check_a_store_of_an_earlier_server(self, later_tables):
        folder, path, players = self.players_file(2)
        earlier = path + ".earlier"
        db = sqlite3.connect(earlier)
        db.executescript("""
            PRAGMA journal_mode = WAL;
            CREATE TABLE players (row INTEGER PRIMARY KEY, key_hash TEXT NOT NULL UNIQUE, name TEXT NOT NULL,
                account TEXT NOT NULL UNIQUE, password TEXT NOT NULL, experience INTEGER NOT NULL DEFAULT 0,
                currency INTEGER NOT NULL DEFAULT 0, points INTEGER NOT NULL DEFAULT 0, stamina INTEGER NOT NULL,
                stamina_time INTEGER NOT NULL DEFAULT 0, capacity INTEGER NOT NULL, leader INTEGER NOT NULL DEFAULT 0,
                plays INTEGER NOT NULL DEFAULT 0, clears INTEGER NOT NULL DEFAULT 0, started INTEGER NOT NULL DEFAULT 0,
                boost INTEGER NOT NULL DEFAULT 0, invited INTEGER NOT NULL DEFAULT 0,
                device_token TEXT NOT NULL DEFAULT '', changed INTEGER NOT NULL DEFAULT 0,
                CHECK (stamina >= 0 AND capacity >= 0 AND experience >= 0));
            CREATE TABLE cards (uid INTEGER PRIMARY KEY AUTOINCREMENT, player INTEGER NOT NULL REFERENCES players(row),
                card INTEGER NOT NULL, experience INTEGER NOT NULL DEFAULT 0);
            CREATE INDEX cards_by_player ON cards(player);
            CREATE TABLE obtained (player INTEGER NOT NULL REFERENCES players(row), card INTEGER NOT NULL,
                PRIMARY KEY (player, card));
            CREATE TABLE songs (player INTEGER NOT NULL REFERENCES players(row), song INTEGER NOT NULL,
                value0 INTEGER NOT NULL DEFAULT 0, value1 INTEGER NOT NULL DEFAULT 0,
                value2 INTEGER NOT NULL DEFAULT 0, value3 INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (player, song));
            CREATE INDEX songs_by_song ON songs(song);
            CREATE TABLE items (player INTEGER NOT NULL REFERENCES players(row), item INTEGER NOT NULL,
                count INTEGER NOT NULL CHECK (count >= 0), PRIMARY KEY (player, item));
            CREATE TABLE notices_read (player INTEGER NOT NULL REFERENCES players(row), notice INTEGER NOT NULL,
                PRIMARY KEY (player, notice));
            CREATE TABLE presents_taken (player INTEGER NOT NULL REFERENCES players(row), notice INTEGER NOT NULL,
                PRIMARY KEY (player, notice));
            CREATE TABLE secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL);
            CREATE TABLE reward_draws (player INTEGER NOT NULL REFERENCES players(row), song INTEGER NOT NULL,
                count INTEGER NOT NULL CHECK (count >= 0), PRIMARY KEY (player, song));
        """ + later_tables)
        db.execute("ATTACH DATABASE ? AS today", (path,))
        tables = [row[0] for row in db.execute("SELECT name FROM main.sqlite_master WHERE type = 'table' AND "
                                               "name NOT LIKE 'sqlite_%'")]
        for table in tables:
            columns = ", ".join(row[1] for row in db.execute("PRAGMA main.table_info(%s)" % table))
            db.execute("INSERT INTO main.%s (%s) SELECT %s FROM today.%s" % (table, columns, columns, table))
        db.commit()
        db.execute("DETACH DATABASE today")
        db.close()
        os.replace(earlier, path)
        for journal in ("-wal", "-shm"):
            if os.path.exists(earlier + journal):
                os.replace(earlier + journal, path + journal)

        server = Server(folder).start()
        try:
            self.assertEqual([server.ok("profile", player=p, view="m")["name"] for p in players], ["P0", "P1"])
            # The password a take-over replaces is kept as today's server keeps it.
            known = server.ok("profile", player=players[1], view="m")
            taken = server.ok("takeover", account=known["accountId"], password=known["password"])["playerId"]
            again = server.ok("takeover", account=known["accountId"], password=known["password"])["playerId"]
            self.assertEqual(server.ok("profile", player=again, view="m")["name"], "P1")
            self.assertEqual(server.refused("profile", player=taken, view="m"), 401)
        finally:
            server.stop()


    def test_a_store_that_lost_its_secret_stops_the_start_and_is_left_as_it_was_unless_it_has_no_players(self):
        _, written, players = self.players_file(3)
        cases = [
            ("the secret deleted", "DELETE FROM secrets"),
            ("the secret renamed", "UPDATE secrets SET name = 'player key'"),
            ("its table renamed", "ALTER TABLE secrets RENAME TO kept"),
            ("four characters", "UPDATE secrets SET value = 'abcd'"),
            ("64 that are not hex", "UPDATE secrets SET value = printf('%.64c', 'g')"),
            ("in capitals", "UPDATE secrets SET value = upper(value)"),
        ]
        for name, change in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                data = os.path.join(folder, "data")
                os.makedirs(data)
                path = os.path.join(data, "players.sqlite")
                shutil.copyfile(written, path)
                db = sqlite3.connect(path)
                db.execute(change)
                db.commit()
                db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
                db.close()
                before = files_of(data)
                self.assertEqual(list(before), ["players.sqlite"])
                said = self.start_fails(folder, CONTENT, data)
                self.assertIn(path, said)
                self.assertIn("secret", said)
                self.assertEqual(files_of(data), before, "the file is left as it was, with nothing beside it")
        # A store that holds no player but the rivals, whose keys nobody holds, gets a secret and serves.
        folder, path, _ = self.players_file(0)
        db = sqlite3.connect(path)
        db.execute("DELETE FROM secrets")
        db.commit()
        db.close()
        server = Server(folder).start()
        try:
            player = register_from(server.base, "127.0.0.1", "Fresh")
            server.stop()
            server.start()
            self.assertEqual(server.ok("profile", player=player, view="m")["name"], "Fresh")
        finally:
            server.stop()
        # The store of three with its secret whole still serves its players.
        server = Server(os.path.dirname(os.path.dirname(written))).start()
        try:
            self.assertEqual([server.ok("profile", player=p, view="m")["name"] for p in players], ["P0", "P1", "P2"])
        finally:
            server.stop()

    def test_a_first_start_that_cannot_write_leaves_nothing_and_the_next_one_makes_the_store(self):
        # The most bytes the server may write to any one file: nothing, one page, most of a new store.
        for limit in [0, 4096, 40960]:
            with self.subTest(limit=limit), tempfile.TemporaryDirectory() as folder:
                data = os.path.join(folder, "data")
                self.assertIn(os.path.join(data, "players.sqlite"),
                              self.start_fails(folder, CONTENT, data, file_limit=limit))
                self.assertEqual(files_of(data), {}, "nothing is left in the data folder")
                server = Server(folder).start()
                try:
                    player = register_from(server.base, "127.0.0.1", "After")
                    self.assertEqual(server.ok("profile", player=player, view="m")["name"], "After")
                finally:
                    server.stop()

    def test_a_folder_where_a_file_of_the_store_belongs_stops_the_start_with_its_path_and_is_kept(self):
        for name in ["players.sqlite.new", "players.sqlite.new-journal", "players.sqlite", "players.sqlite-wal"]:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                data = os.path.join(folder, "data")
                in_the_way = os.path.join(data, name)
                os.makedirs(in_the_way)
                with open(os.path.join(in_the_way, "kept"), "w") as file:
                    file.write("someone's")
                said = self.start_fails(folder, CONTENT, data)
                self.assertIn(in_the_way + " is a folder", said)
                self.assertEqual(os.listdir(in_the_way), ["kept"])

    def test_a_second_server_on_the_same_port_or_data_folder_refuses_to_start(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        first = Server(folder).start()
        self.addCleanup(first.stop)
        port = int(first.base.rsplit(":", 1)[1].strip("/"))
        data = os.path.join(folder, "data")
        player = first.ok("register", name="First")["playerId"]
        in_use = "Another game server keeps its players in " + data
        cases = [
            ("the same port", os.path.join(folder, "other"), ["--port", str(port)], "port %d is in use" % port),
            ("the same data folder", data, [], in_use),
            ("the same port and data folder", data, ["--port", str(port)], in_use),
        ]
        for name, second_data, extra, reason in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as second:
                self.assertIn(reason, self.start_fails(second, CONTENT, second_data, extra))
                self.assertEqual(listeners(port), ["0100007F:%04X" % port], "one server listens")
                if second_data != data:
                    self.assertEqual(os.listdir(second_data), [], "a server that cannot listen makes no store")
                for _ in range(4):
                    self.assertEqual(first.ok("profile", player=player, view="m")["name"], "First")
        first.stop()
        again = Server(folder).start()
        try:
            self.assertEqual(again.ok("profile", player=player, view="m")["name"], "First")
        finally:
            again.stop()

    def test_damage_found_while_running_stops_all_writing(self):
        folder, path, players = self.players_file(60)
        server = Server(folder).start()
        try:
            db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
            page = db.execute("SELECT max(pageno) FROM dbstat WHERE name = 'players' AND pagetype = 'leaf'").fetchone()[0]
            size = db.execute("PRAGMA page_size").fetchone()[0]
            db.close()
            with open(path, "r+b") as file:
                file.seek((page - 1) * size)
                file.write(b"\xff" * size)

            def status(path_and_query):
                return server.raw("api/" + path_and_query)[0]

            answers = [status("profile?player=%s&view=m" % player) for player in players]
            self.assertIn(500, answers, "the damaged page is read")

            def files():
                content = {}
                for name in os.listdir(os.path.join(folder, "data")):
                    with open(os.path.join(folder, "data", name), "rb") as file:
                        content[name] = file.read()
                return content

            before = files()
            self.assertEqual(status("register?name=After"), 500)
            self.assertEqual(status("stamina?player=%s&use=1" % players[0]), 500)
            self.assertEqual(status("tips"), 200, "what needs no player is answered still")
            self.assertEqual(files(), before, "nothing more is written")
            server.process.send_signal(signal.SIGTERM)
            server.process.wait(timeout=10)
            log = server.process.stdout.read()
            self.assertEqual(files()["players.sqlite"], before["players.sqlite"], "nor at the end")
            self.assertIn(path, log)
            self.assertIn("damaged", log)
        finally:
            server.stop()



if __name__ == "__main__":
    unittest.main()

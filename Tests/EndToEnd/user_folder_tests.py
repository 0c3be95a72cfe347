#!/usr/bin/env python3
"""Runs the built game under replay with a user folder that is read-only, and with one that is full, each a small
file system of its own (a tmpfs mounted for the test and unmounted after it; this needs root, as CI has), and with
user folders damaged in the ways a disk or a hand can damage them.

    user_folder_tests.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER

The game must say in its log which folder cannot be written and why, go on to home without an exception, and leave
what was saved before untouched; once the full folder has room again, the next run saves as usual. A player taken
over on a full disk is a failure the player sees, and its retry saves the player once there is room. A damaged value
counts as missing and the game goes on; a damaged preferences line costs that line alone. A file grown past its bound
is refused unread, said in one line and kept aside, and the game goes on.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

GAME, SERVER, CONTENT = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import local_server  # noqa: E402
from game_tests import pixel, read_png_rgb  # noqa: E402
from local_server import tap  # noqa: E402
from saved_files import (SAVE_KEY, decipher, encipher, install, read_cache_entries, read_preferences,  # noqa: E402
                         served_files)


# The title, then home, whose profile reply is saved and whose leader card's picture is downloaded into the cache.
TO_HOME = "display 640 960\nnotification error no push service\nwait 40\n" + tap((320, 820), 400) + "quit\n"
# A folder that keeps nothing is told on the title, once its start is done: its OK, then home.
TOLD = "display 640 960\nnotification error no push service\nwait 200\n" + tap((320, 600), 60)
TOLD_TO_HOME = TOLD + tap((320, 820), 400) + "quit\n"
# What the player is told.
NOT_KEPT = "The dialog shows: This device's storage is full or cannot be written"
FAULTS = ("Exception", "NullReference")
# How long the take-over run may take on a loaded machine.
TAKE_OVER_TIMEOUT = 300
PREFERENCES = os.path.join("Preferences", "preferences.txt")
SETTINGS = os.path.join("Documents", "settings.txt")
# Display points at 640 x 960, from the top left.
TITLE_START = (320, 820)
ACCOUNT_ID = (320, 610)
ACCOUNT_PASSWORD = (320, 700)
ACCOUNT_TAKE_OVER = (320, 795)
DIALOG_OK = (320, 600)
DIALOG_RETRY = (190, 600)
NOT_SAVED = "The player identifier cannot be saved"
ACCOUNT_NAME = (320, 230)
ACCOUNT_REGISTER = (320, 414)
NOTICE_BUTTON = (320, 600)
# What a file past its bound grows to: sparse, it costs no disk.
GROWN = 3 << 30
PAST_BOUND = "holds 3 GB, more than the {bound} it may hold; it is kept as {path}.damaged"
# Title, home, song select, the first song's song-ready screen, easy, start: the song plays.
TO_SONG = ("display 640 960\nnotification error no push service\nwait 40\n" + tap(TITLE_START, 400) +
           tap((320, 670), 150) + tap((470, 770), 150) + tap((75, 390), 10) +
           tap((320, 870), 400) + "quit\n")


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
        cls.served = served_files(os.path.join(os.path.dirname(GAME), "Data", "Bundles"))
        cls.folder = tempfile.mkdtemp(prefix="user-folder-")
        cls.server = local_server.LocalServer(SERVER, GAME, CONTENT, cls.folder).start()
        cls.url = cls.server.url

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def mount(self, name, size):
        """A tmpfs of `size` at a new folder, unmounted when the test ends."""
        home = os.path.join(self.folder, name)
        os.makedirs(home)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=755", "tmpfs", home],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            self.skipTest("a small file system cannot be mounted here (that needs root): " + mounted.stderr.strip())
        self.addCleanup(subprocess.run, ["umount", "-l", home], check=True)
        return home

    def run_game(self, home, text=TO_HOME, to_home=True):
        code, log = local_server.run_game(GAME, home, os.path.join(self.folder, "home.replay"), text, self.url,
                                          timeout=300)
        local_server.check_exit(code, log)
        for fault in FAULTS:
            self.assertNotIn(fault, log)
        if to_home:
            self.assertIn("api/profile?player=", log, "the game went on to home")
        return log

    def fill(self, home):
        filler = os.path.join(home, "filler")
        try:
            with open(filler, "wb", buffering=0) as file:
                while True:
                    file.write(b"\0" * 4096)
        except OSError:
            pass
        return filler

    def test_a_read_only_user_folder_is_named_in_the_log_and_left_as_it_was(self):
        home = self.mount("read-only", "1m")
        player, _ = install(home, self.url, "Ro")
        before = snapshot(home)
        subprocess.run(["mount", "-o", "remount,ro", home], check=True)
        log = self.run_game(home, TOLD_TO_HOME)
        self.assertEqual(1, log.count(NOT_KEPT), "told once")
        for name in ("Preferences", "Documents", "Caches"):
            self.assertIn(f"The user folder {home}/{name} cannot be written (Read-only file system)", log)
        self.assertIn(f"The preferences could not be written to {home}/{PREFERENCES}: Read-only file system", log)
        # The log masks the player's key; the profile's reply names the player.
        self.assertIn("api/profile?player=***&", log, "the saved player was read")
        self.assertIn('"name":"Ro"', log, "the saved player was read")
        self.assertEqual(snapshot(home), before)

    def test_a_new_installation_in_a_read_only_folder_runs_and_says_nothing_is_kept(self):
        home = self.mount("read-only-new", "1m")
        subprocess.run(["mount", "-o", "remount,ro", home], check=True)
        log = self.run_game(home, "display 640 960\nnotification error no push service\nwait 60\nquit\n", to_home=False)
        self.assertIn(f"The user folder {home}/Documents cannot be written (Read-only file system)", log)
        self.assertIn("The settings cannot be written to", log)
        self.assertIn("nothing the game saves in this run will be readable later", log)
        self.assertEqual(snapshot(home), {})

    def test_a_full_user_folder_is_named_in_the_log_and_keeps_what_was_saved(self):
        home = self.mount("full", "512k")
        player, _ = install(home, self.url, "Full")
        filler = self.fill(home)
        before = {path: data for path, data in snapshot(home).items() if path != "filler"}
        log = self.run_game(home, TOLD_TO_HOME)
        # Told once in words, though every save fails; home comes all the same.
        self.assertEqual(1, log.count(NOT_KEPT), "told once")
        self.assertGreater(log.count("is not saved: The preferences could not be written"), 1)
        self.assertIn("api/profile?player=", log[log.index(NOT_KEPT):], "home after it")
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
        self.assertNotIn(NOT_KEPT, log)
        preferences = read_preferences(os.path.join(home, PREFERENCES))
        self.assertEqual(decipher(preferences["playerId"][1]), player)
        self.assertIn("cache.userInfo", preferences)
        self.assertEqual(len(read_cache_entries(home, self.served)), 1)

    def test_a_cache_folder_that_is_a_file_is_named_and_the_downloads_are_kept_elsewhere(self):
        # The user's cache folder taken by a file, and the cache's own folder inside it.
        cases = {"caches": ("Caches", "The user folder {file} cannot be written (Not a directory): downloads are kept "
                                      "in {kept} instead"),
                 "cache": (os.path.join("Caches", "VeltoCache"),
                           "The cache folder {file} is a file: downloads are kept in {kept} instead"),
                 "shared": (os.path.join("Caches", "VeltoCache", "Shared"),
                            "The cache folder {file} is a file: downloads are kept in {kept} instead")}
        for name, (taken, message) in cases.items():
            home = os.path.join(self.folder, "cache-file-" + name)
            os.makedirs(os.path.dirname(os.path.join(home, taken)))
            install(home, self.url, "Cf")
            file_path = os.path.join(home, taken)
            with open(file_path, "w") as file:
                file.write("a file where a folder should be\n")
            kept = os.path.join(home, "Library", "VeltoCache")
            said = message.format(file=file_path, kept=kept)
            log = self.run_game(home)
            self.assertIn(said, log, name)
            self.assertIn("starting www download", log, name)
            self.assertEqual(len(read_cache_entries(home, self.served, os.path.join("Library", "VeltoCache"))), 2,
                             name)
            # The next start finds what the first one downloaded, and says where once again; the file stays as it was.
            log = self.run_game(home)
            self.assertEqual(log.count(said), 1, name)
            self.assertNotIn("starting www download", log, name)
            with open(file_path) as file:
                self.assertEqual(file.read(), "a file where a folder should be\n", name)

    def take_over_on_a_full_disk(self, name, mount):
        """A registered player named `name`, a new installation on a full disk of 512 KiB mounted as `mount`, and the
        replay's lines of the first song, the account screen and the take-over of that player. Answers the player, its
        account, the home folder, the file that fills the disk, and the lines."""
        player = self.server.api(f"api/register?name={name}")["playerId"]
        account = self.server.api(f"api/profile?player={player}&view=m")
        home = self.mount(mount, "512k")
        os.makedirs(os.path.join(home, "Documents"))
        with open(os.path.join(home, SETTINGS), "w") as file:
            file.write(f"saveKey={SAVE_KEY}\n")
        filler = self.fill(home)
        lines = TOLD.splitlines() + local_server.first_song_quit(TITLE_START).splitlines()
        lines += tap(ACCOUNT_ID, 2).splitlines() + [f"text {account['accountId']}", "wait 5"]
        lines += tap(ACCOUNT_PASSWORD, 2).splitlines() + [f"text {account['password']}", "wait 5"]
        lines += tap(ACCOUNT_TAKE_OVER, 150).splitlines()
        return player, account, home, filler, lines

    def test_a_player_taken_over_on_a_full_disk_is_a_failure_whose_retry_saves_it_once_there_is_room(self):
        player, _, home, filler, lines = self.take_over_on_a_full_disk("Tk", "take-over")

        # The first song, the account screen, the take-over; the dialog says the player is not saved and offers a
        # retry, which this test lets find room: it frees the disk as soon as the game logs the failure. The retry
        # ends in the usual word that the player is taken over, whose button leads home.
        shots = os.environ.get("USER_FOLDER_SHOTS", self.folder)
        shot = os.path.join(shots, "not-saved.png")
        lines += [f"screenshot {shot}", "wait 400"]
        lines += tap(DIALOG_RETRY, 150).splitlines() + [f"screenshot {os.path.join(shots, 'taken-over.png')}"]
        lines += tap(DIALOG_OK, 300).splitlines() + [f"screenshot {os.path.join(shots, 'home.png')}", "quit"]
        replay = os.path.join(self.folder, "take-over.replay")
        with open(replay, "w") as file:
            file.write("\n".join(lines) + "\n")
        environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="", MORIK_SERVER_URL=self.url)
        game = subprocess.Popen([GAME], env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                cwd="/")
        log = []
        freed = threading.Event()

        def read():
            for line in game.stdout:
                log.append(line)
                if NOT_SAVED in line and not freed.is_set():
                    os.remove(filler)
                    freed.set()

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        reader.join(TAKE_OVER_TIMEOUT)
        if reader.is_alive():
            raise local_server.stuck("the end of the take-over run", TAKE_OVER_TIMEOUT, game, "".join(log))
        self.assertEqual(game.wait(), 0, "".join(log[-60:]))
        log = "".join(log)
        for fault in FAULTS:
            self.assertNotIn(fault, log)
        self.assertIn(f"{NOT_SAVED}: The preferences could not be written to {home}/{PREFERENCES}: "
                      "No space left on device", log)
        self.assertEqual(1, log.count("api/takeover?"), "the retry saved again without asking the server")
        self.assertIn("The dialog's first answer", log)
        self.assertIn("api/profile?player=***", log[log.index("The dialog's first answer"):],
                      "the taken-over word's button leads home")
        taken = decipher(read_preferences(os.path.join(home, PREFERENCES))["playerId"][1])
        self.assertEqual("Tk", self.server.api(f"api/profile?player={taken}&view=m")["name"])
        self.assertEqual(401, self.server.api(f"api/profile?player={player}&view=m")["resultCode"])
        # The next start finds a player: no first song of a new player.
        log = self.run_game(home, to_home=False)
        self.assertNotIn("api/stamina?player=&", log)

    def test_a_take_over_that_a_full_disk_could_not_keep_can_be_made_again_with_the_same_password(self):
        player, account, home, filler, lines = self.take_over_on_a_full_disk("Tf", "take-over-again")

        # The first song, the account screen and the take-over, whose player the full disk cannot keep; the game
        # ends at the dialog that says so, and the disk gets room again only afterwards.
        shot = os.path.join(self.folder, "not-kept.png")
        log = self.run_game(home, "\n".join(lines + [f"screenshot {shot}", "wait 30", "quit"]) + "\n", to_home=False)
        self.assertIn(f"{NOT_SAVED}: The preferences could not be written to {home}/{PREFERENCES}: "
                      "No space left on device", log)
        self.assertEqual(1, log.count("api/takeover?"))
        self.assertNotIn("player=***", log, "the player that was not kept was never used")
        self.assertEqual(401, self.server.api(f"api/profile?player={player}&view=m")["resultCode"])
        os.remove(filler)

        # The next start is a new installation again; the password the player knows takes the account over.
        log = self.run_game(home, "\n".join(lines + ["wait 200", "quit"]) + "\n", to_home=False)
        self.assertNotIn(NOT_SAVED, log)
        self.assertNotIn("The account id or the password is wrong.", log)
        taken = decipher(read_preferences(os.path.join(home, PREFERENCES))["playerId"][1])
        profile = self.server.api(f"api/profile?player={taken}&view=m")
        self.assertEqual(("Tf", account["accountId"]), (profile["name"], profile["accountId"]))
        # The new player is in use: the old password is used up.
        refused = self.server.api(f"api/takeover?account={account['accountId']}&password={account['password']}")
        self.assertEqual(400, refused["resultCode"])

    def test_a_cached_chart_that_does_not_read_is_downloaded_again_once(self):
        home = os.path.join(self.folder, "damaged-chart")
        install(home, self.url, "Dc")
        log = self.run_game(home, TO_SONG)
        self.assertIn("Music started", log)
        # The chart's file in its cache entry: one note of an unknown kind, and the entry's checksum made to match.
        entries = read_cache_entries(home, self.served)
        chart = [(folder, names) for folder, names in entries.items()
                 if any(b"EVENT " in self.served[name] and b" kind " in self.served[name] for name in names)]
        self.assertEqual(len(chart), 1, entries)
        folder, names = chart[0]
        name = next(name for name in names if b" kind " in self.served[name])
        with open(os.path.join(folder, name), "rb") as file:
            data = file.read()
        at = data.index(b" kind ") + len(b" kind ")
        end = data.index(b" ", at)
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data[:at] + b"Q" * (end - at) + data[end:])
        crc = 0
        for each in names:
            with open(os.path.join(folder, each), "rb") as file:
                crc = zlib.crc32(file.read(), crc)
        with open(os.path.join(folder, "__info")) as file:
            lines = file.read().split("\n")
        lines[3 + len(names)] = format(crc, "x")
        with open(os.path.join(folder, "__info"), "w") as file:
            file.write("\n".join(lines))

        log = self.run_game(home, TO_SONG)
        tail = log[-3000:]
        self.assertTrue("The cached chart does not read (line " in log, tail)
        self.assertEqual(1, log.count("starting www download: " + self.url + "bundles/charts/"), tail)
        self.assertFalse("chart error" in log, tail)
        self.assertTrue("Music started" in log, tail)
        # The entry holds the chart as served again.
        self.assertEqual(read_cache_entries(home, self.served)[folder], names)

    def test_a_chart_whose_version_the_server_raised_is_downloaded_again_and_the_rest_comes_from_the_cache(self):
        # A server of its own, on a copy of the catalogue whose chart versions it raises between two runs.
        folder = local_server.temporary_folder(self.addCleanup, "chart-version-")
        catalogue = os.path.join(folder, "catalogue")
        shutil.copytree(os.path.join(CONTENT, "Server"), catalogue)
        server = local_server.started_server(self.addCleanup, SERVER, GAME, CONTENT, folder, catalogue=catalogue)
        home = os.path.join(folder, "home")
        install(home, server.url, "Cv")

        def run_to_song():
            code, log = local_server.run_game(GAME, home, os.path.join(folder, "song.replay"), TO_SONG, server.url,
                                              timeout=300)
            local_server.check_exit(code, log)
            self.assertIn("Music started", log, log[-3000:])
            return log

        # The song's parts as song-ready asks for them: (bundle folder, what the address says of the kind).
        parts = {"chart": ("charts", ""), "sound": ("music", ""), "backgrounds": ("songs", "kind=background"),
                 "jacket": ("songs", "kind=jacket")}

        def downloads(log):
            start = "starting www download: " + server.url + "bundles/"
            return {part: sum(1 for line in log.splitlines() if line.startswith(start + path + "/") and kind in line)
                    for part, (path, kind) in parts.items()}

        first = downloads(run_to_song())
        # Song select shows the jackets of every song.
        self.assertGreaterEqual(first.pop("jacket"), 1)
        self.assertEqual(dict.fromkeys(first, 1), first, "each part downloaded once")
        server.stop()
        with open(os.path.join(catalogue, "songs.json")) as file:
            songs = json.load(file)
        for song in songs["entries"]:
            song["chartVersion"] = song.get("chartVersion", 1) + 1
        with open(os.path.join(catalogue, "songs.json"), "w") as file:
            json.dump(songs, file)
        server.start()
        second = run_to_song()
        self.assertEqual({"chart": 1, "sound": 0, "backgrounds": 0, "jacket": 0}, downloads(second),
                         "the chart of the raised version downloaded, the rest of the same versions from the cache")

    def assert_private(self, root, name):
        """Every folder below `root` is its owner's alone (0700), and every file (0600)."""
        seen = 0
        for folder, folders, files in os.walk(root):
            for entry, mode in [(path, 0o700) for path in folders] + [(path, 0o600) for path in files]:
                path = os.path.join(folder, entry)
                self.assertEqual(oct(os.stat(path).st_mode & 0o777), oct(mode), f"{name}: {path}")
                seen += 1
        self.assertGreater(seen, 0, name)

    def test_the_saved_files_are_the_users_alone_through_every_rewrite(self):
        def widen(root):
            for folder, folders, files in os.walk(root):
                for entry in folders:
                    os.chmod(os.path.join(folder, entry), 0o755)
                for entry in files:
                    os.chmod(os.path.join(folder, entry), 0o644)

        # An installation left with wide rights, whose key is too short: the settings and the preferences are
        # both written anew, and the player's profile is cached.
        home = os.path.join(self.folder, "private")
        install(home, self.url, "Pv")
        with open(os.path.join(home, SETTINGS), "w") as file:
            file.write("saveKey=short\n")
        widen(home)
        for run in range(2):
            self.run_game(home, to_home=False)
            self.assert_private(home, f"home, run {run}")
        self.assertTrue(os.path.exists(os.path.join(home, SETTINGS + ".damaged")))

        # A new installation under the XDG folders: the game's own folder in each of them is private too.
        roots = {name: os.path.join(self.folder, "xdg", name) for name in ("config", "data", "cache")}
        for root in roots.values():
            os.makedirs(root)
        settings = {f"XDG_{name.upper()}_HOME": root for name, root in roots.items()}
        for run in range(2):
            code, log = local_server.run_game(GAME, "", os.path.join(self.folder, "xdg.replay"), TO_HOME, self.url,
                                              timeout=300, **settings)
            local_server.check_exit(code, log)
            for name, root in roots.items():
                own = os.path.join(root, "morik")
                self.assertEqual(oct(os.stat(own).st_mode & 0o777), oct(0o700), name)
                self.assert_private(own, f"{name}, run {run}")

    def damaged_installation(self, name, damage):
        home = os.path.join(self.folder, name)
        player, values = install(home, self.url, name[:8])
        damage(home, values)
        return home, player

    def test_a_link_to_a_device_or_a_pipe_in_place_of_a_file_is_damage_and_holds_nothing_up(self):
        # What an outsider can put where the game keeps a file: a link to a device of bytes without end, and a named
        # pipe, whose opening waits for its other end. Each run must end by itself, well within its time.
        def link_to_zero(path):
            os.remove(path)
            os.symlink("/dev/zero", path)

        def pipe(path):
            os.remove(path)
            os.mkfifo(path)

        for special in (link_to_zero, pipe):
            with self.subTest(special.__name__):
                # A cache entry's file: the entry is dropped and downloaded again.
                home = os.path.join(self.folder, "special-cache-" + special.__name__)
                install(home, self.url, "Sp")
                self.run_game(home)
                entries = read_cache_entries(home, self.served)
                self.assertTrue(entries)
                for folder, names in entries.items():
                    for name in names:
                        special(os.path.join(folder, name))
                log = self.run_game(home)
                for folder in entries:
                    self.assertIn(f"The cache entry {folder} holds what is no regular file: it is dropped and "
                                  "downloaded again", log)
                self.assertEqual(read_cache_entries(home, self.served), entries, "each entry, downloaded again")

                # The preferences and the settings: each counts as unreadable, and the game goes on.
                for saved in (PREFERENCES, SETTINGS):
                    home = os.path.join(self.folder, "special-%s-%s" % (os.path.dirname(saved), special.__name__))
                    install(home, self.url, "Sp")
                    special(os.path.join(home, saved))
                    log = self.run_game(home, to_home=False)
                    self.assertIn("api/", log, "the game went on to ask its server")

                # The probe by which the start tells whether the folder of the preferences can be written: what lies
                # at its name is no file of the user's, and a link there leads the write nowhere.
                home = os.path.join(self.folder, "special-probe-" + special.__name__)
                install(home, self.url, "Sp")
                probe = os.path.join(home, os.path.dirname(PREFERENCES), ".write-probe")
                outside = os.path.join(self.folder, "outside-" + special.__name__)
                with open(outside, "w") as file:
                    file.write("the user's own\n")
                with open(probe, "w"):
                    pass
                special(probe)
                if special is link_to_zero:
                    os.remove(probe)
                    os.symlink(outside, probe)
                log = self.run_game(home, to_home=False)
                self.assertIn("api/", log, "the game went on to ask its server")
                with open(outside) as file:
                    self.assertEqual("the user's own\n", file.read(), "a link at the probe's name leads nowhere")

    def test_a_preferences_file_and_a_settings_file_past_their_bounds_are_kept_aside_and_the_game_goes_home(self):
        # Both grown to 3 GB, as no game writes them: each is kept aside unread, said in one line, and the game starts
        # as a new installation. Its first song and a registration lead home.
        home = os.path.join(self.folder, "grown")
        install(home, self.url, "Gr")
        for saved in (PREFERENCES, SETTINGS):
            os.truncate(os.path.join(home, saved), GROWN)
        shot = os.path.join(os.environ.get("USER_FOLDER_SHOTS", self.folder), "grown-home.png")
        log = self.run_game(home, "\n".join(local_server.replay_start(wait=40)) + "\n" +
                            local_server.first_song_quit(TITLE_START) + tap(ACCOUNT_NAME, 2) + "text Grown\nwait 5\n" +
                            tap(ACCOUNT_REGISTER, 90) + tap(NOTICE_BUTTON) + tap(NOTICE_BUTTON, 30) +
                            "wait 200\n" + tap(NOTICE_BUTTON, 60) + f"screenshot {shot}\nquit\n")
        for what, saved, bound in (("preferences file", PREFERENCES, "16 MB"), ("settings file", SETTINGS, "1 MB")):
            path = os.path.join(home, saved)
            said = f"The {what} {path} " + PAST_BOUND.format(bound=bound, path=path)
            self.assertEqual(1, log.count(said), what)
            self.assertEqual(GROWN, os.path.getsize(path + ".damaged"), what)
        self.assertIn("api/register?name=Grown", log)
        _, _, rows = read_png_rgb(shot)
        amber = sum(1 for x in range(100, 540) if pixel(rows, x, 624)[0] > 180 and pixel(rows, x, 624)[2] < 110)
        self.assertGreater(amber, 300, "the top edge of home's play button")

        # What the game wrote in their place serves the next start, which finds the new player and says nothing: the
        # title, its once-a-day screen and home.
        log = self.run_game(home, "\n".join(local_server.replay_start(wait=40)) + "\n" + tap(TITLE_START, 150) +
                            tap(TITLE_START, 400) + "quit\n")
        self.assertNotIn("it may hold", log)
        self.assertIn('"name":"Grown"', log)

    def test_cache_information_past_its_bound_is_dropped_and_the_entry_downloaded_again(self):
        # An entry's information and the cache's own (which the first start leaves unwritten), each grown to 3 GB:
        # neither is read. The entry's is said in one line and the entry downloaded again; the cache's is written anew
        # before it is read.
        home = os.path.join(self.folder, "grown-cache")
        install(home, self.url, "Gc")
        self.run_game(home)
        entries = read_cache_entries(home, self.served)
        self.assertTrue(entries)
        folder = sorted(entries)[0]
        cache_info = os.path.join(os.path.dirname(folder), "__info")
        for info in (os.path.join(folder, "__info"), cache_info):
            with open(info, "a"):
                pass
            os.truncate(info, GROWN)
        log = self.run_game(home)
        self.assertEqual(1, log.count(f"The cache entry {folder} is dropped and downloaded again: its __info holds "
                                      "3 GB, more than the 1 MB it may hold"), log[-3000:])
        self.assertEqual(1, log.count("starting www download"))
        self.assertEqual(read_cache_entries(home, self.served), entries, "the entry, downloaded again")
        self.assertLess(os.path.getsize(cache_info), 100)

    def test_damaged_values_count_as_missing_and_a_bad_preferences_line_costs_that_line_alone(self):
        def edit_preferences(change):
            def damage(home, values):
                path = os.path.join(home, PREFERENCES)
                with open(path) as file:
                    text = file.read()
                with open(path, "w") as file:
                    file.write(change(text))
            return damage

        def set_key(text):
            def damage(home, values):
                with open(os.path.join(home, SETTINGS), "w") as file:
                    file.write(text)
            return damage

        def delete_settings(home, values):
            os.remove(os.path.join(home, SETTINGS))

        bad_padding = "A" * 43 + "="
        player_gone = {
            "bad-player": edit_preferences(lambda text: re.sub(r"^s playerId .*$", "s playerId " + bad_padding, text,
                                                               flags=re.M)),
            "another-key": set_key("saveKey=AnotherInstallationsKey0123456789\n"),
            "no-settings": delete_settings,
            "short-key": set_key("saveKey=short\n"),
            "garbled-settings": set_key("\u0000\u00ffsaveK\n"),
        }
        for name, damage in player_gone.items():
            home, player = self.damaged_installation(name, damage)
            with open(os.path.join(home, PREFERENCES)) as file:
                preferences_before = file.read()
            log = self.run_game(home, to_home=False)
            self.assertNotIn(f'"name":"{name[:8]}"', log, f"{name}: the old player's profile")
            self.assertIn("The saved value playerId cannot be read", log, name)
            self.assertIn("api/stamina?player=&", log, f"{name}: the first song of a new player")
            with open(os.path.join(home, SETTINGS)) as file:
                self.assertRegex(file.read(), r"saveKey=[-_A-Za-z0-9]{16,}", name)
            with open(os.path.join(home, PREFERENCES)) as file:
                self.assertIn(next(line for line in preferences_before.splitlines() if line.startswith("s playerId")),
                              file.read(), f"{name}: the damaged value stays as it was")
            if name in ("short-key", "garbled-settings"):
                self.assertTrue(os.path.exists(os.path.join(home, SETTINGS + ".damaged")), name)

        # A bad line among the preferences: the player and the rest are kept, the damaged file beside them.
        home, player = self.damaged_installation(
            "bad-line", edit_preferences(lambda text: text.replace("\ns ", "\ni garbled line\ns ", 1)))
        with open(os.path.join(home, PREFERENCES)) as file:
            damaged = file.read()
        log = self.run_game(home)
        self.assertIn('"name":"bad-line"', log, "the player's profile")
        self.assertIn("was damaged (1 line skipped, the rest kept)", log)
        with open(os.path.join(home, PREFERENCES + ".damaged")) as file:
            self.assertEqual(damaged, file.read())
        with open(os.path.join(home, PREFERENCES)) as file:
            self.assertNotIn("garbled", file.read())

        # A write cut short in the player's identifier, the last line: the identifier is damaged, not taken as good.
        def cut_player(home, values):
            path = os.path.join(home, PREFERENCES)
            with open(path) as file:
                lines = [line for line in file.read().splitlines() if not line.startswith("s playerId ")]
            with open(path, "w") as file:
                file.write("\n".join(lines) + "\ns playerId " + encipher(values["playerId"])[:30])
        home, player = self.damaged_installation("cut-line", cut_player)
        with open(os.path.join(home, PREFERENCES)) as file:
            damaged = file.read()
        log = self.run_game(home, to_home=False)
        self.assertIn("was damaged (1 line skipped, the rest kept)", log)
        self.assertIn("api/stamina?player=&", log, "the first song of a new player")
        with open(os.path.join(home, PREFERENCES + ".damaged")) as file:
            self.assertEqual(damaged, file.read())

        # A note speed that is no number: the song-ready screen takes the default, and the song starts.
        home, player = self.damaged_installation(
            "bad-speed", edit_preferences(lambda text: text + "s noteSpeed " + encipher("fast") + "\n"))
        log = self.run_game(home, TO_SONG)
        self.assertIn("The saved value noteSpeed cannot be read", log)
        self.assertIn("Music started", log)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

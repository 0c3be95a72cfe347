#!/usr/bin/env python3
"""Drives the built game from outside: a real window in a virtual display, replay files, and broken installations.

    game_tests.py PATH_TO_MORIK [PATH_TO_SCRIPTED_GAME]

The scripted game is the same player on the test assembly, whose probe script prints what scripts see each frame.
"""
import contextlib
import functools
import glob
import math
import os
import random
import re
import shutil
import signal as signal_module
import struct
import subprocess
import sys
import tempfile
import time
import types
import unittest
import zlib

import local_server

# The paths come off the command line when these tests run, not when another test file imports the readers here.
GAME = SCRIPTED_GAME = None
if __name__ == "__main__":
    GAME = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
    SCRIPTED_GAME = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
# The address of the compiled modules and how long loading the scripts took change from run to run.
VARYING_LINES = ("-> registered mono modules", "- Completed reload, in")
# How long a loaded machine may take to show the game's window; an idle one shows it within a second.
WINDOW_TIMEOUT = 60
# How long a game that lost the focus may take to have saved its preferences; an idle machine takes a frame.
PAUSE_SAVE_TIMEOUT = 120


def read_png_size(path):
    """Checks the signature and every chunk's CRC; answers (width, height, colour type)."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
    at, header, chunks = 8, None, []
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, f"bad CRC in {kind}"
        chunks.append(kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBB", body[:10])
        at += 12 + length
    assert chunks[0] == b"IHDR" and chunks[-1] == b"IEND"
    return header[0], header[1], header[3]


def read_png_rgb(path, last_row=None):
    """Decodes an 8-bit RGB file without interlacing: (width, height, rows of bytes from the top), down to `last_row`
    when given."""
    width, height, colour = read_png_size(path)
    assert colour == 2, "not RGB"
    with open(path, "rb") as file:
        data = file.read()
    at, compressed = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IHDR":
            assert data[at + 16:at + 21] == b"\x08\x02\x00\x00\x00", "not plain 8-bit RGB"
        if kind == b"IDAT":
            compressed += data[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(compressed), width * 3, [], bytes(width * 3)
    for y in range(height if last_row is None else min(height, last_row + 1)):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a, b = line[x - 3] if x >= 3 else 0, previous[x]
            c = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def read_png_pixels(path, last_row=None):
    """The rows of an 8-bit RGB file as lists of (r, g, b) from the top, down to `last_row` when given."""
    width, _, rows = read_png_rgb(path, last_row)
    return [[tuple(row[x * 3:x * 3 + 3]) for x in range(width)] for row in rows]


def pixel(rows, x, y):
    return tuple(rows[y][x * 3:x * 3 + 3])


def differing(first, second):
    """The share of pixels that differ clearly between two screenshots of one size, every fourth one each way."""
    width, height, rows_a = read_png_rgb(first)
    _, _, rows_b = read_png_rgb(second)
    changed = sum(1 for y in range(0, height, 4) for x in range(0, width, 4)
                  if max(abs(a - b) for a, b in zip(pixel(rows_a, x, y), pixel(rows_b, x, y))) > 24)
    return changed / ((width // 4) * (height // 4))


def count_white(rows, x, y, width, height):
    """Pixels of the rectangle (from the top left) that are nearly white."""
    return sum(1 for row in range(y, y + height) for column in range(x, x + width) if min(pixel(rows, column, row)) > 160)


def count_white_turned(rows, pivot, degrees, box, search):
    """Nearly white pixels of the search rectangle that lie in box once turned back by the angle about the pivot:
    box (x0, y0, x1, y1) is in the coordinates before a turn by that many degrees, clockwise on screen."""
    cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    x0, y0, x1, y1 = box
    count = 0
    for y in range(search[1], search[1] + search[3]):
        for x in range(search[0], search[0] + search[2]):
            dx, dy = x + 0.5 - pivot[0], y + 0.5 - pivot[1]
            local_x, local_y = pivot[0] + cos * dx + sin * dy, pivot[1] - sin * dx + cos * dy
            if x0 <= local_x < x1 and y0 <= local_y < y1 and min(pixel(rows, x, y)) > 160:
                count += 1
    return count


class Game:
    def __init__(self, home, env=None, executable=GAME):
        self.env = dict(os.environ, VELTO_HOME=home, **(env or {}))
        self.executable = executable

    def run(self, timeout=60):
        return local_server.run_process([self.executable], self.env, timeout)

    def start(self):
        return subprocess.Popen([self.executable], env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, cwd="/")


class ReplayTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def replay(self, text):
        code, log = local_server.run_game(GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"), text, timeout=60)
        return code, "\n".join(line for line in log.splitlines() if not line.startswith(VARYING_LINES))

    def test_the_same_file_gives_the_same_log_twice(self):
        text = ("display 270 480\nwait 3\ntouch began 1 100 200\ntouch moved 1 110 210\ntouch ended 1 110 210\n"
                "key down z\nkey up z\ntext Morik\nfocus lost\nwait 2\nfocus gained\n"
                "sensor acceleration 0 -1 0\nnotification local hello\nwait 5\norientation landscape-left\n"
                "screen connect 2 320 200\nwait 2\nscreen disconnect 2\nwait 2\n")
        first = self.replay(text)
        second = self.replay(text)
        local_server.check_exit(*first)
        self.assertEqual(first, second)
        self.assertIn("-> applicationWillResignActive()\n-> applicationDidBecomeActive()", first[1])
        # The engine names its version once, with a build revision of twelve hexadecimal digits.
        self.assertEqual(len(re.findall(r"^Initialize engine version: 4\.2\.0f4 \([0-9a-f]{12}\)$", first[1], re.M)), 1)

    def test_the_log_opens_with_an_empty_line_and_the_compiled_scripts_and_the_engines_allocators_hold_its_data(self):
        code, log = local_server.run_game(GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"),
                                          "display 180 320\nwait 1\nstats\nquit\n", timeout=60)
        local_server.check_exit(code, log)
        self.assertRegex(log, r"\A\n-> registered mono modules 0x[0-9a-f]+\n")
        # The allocators are up before anything is loaded, so they, not the system's heap, hold the title's objects.
        engine_bytes = int(re.search(r"^Replay statistics: \d+ live objects, (\d+) engine bytes", log, re.M).group(1))
        self.assertGreater(engine_bytes, 1 << 20)

    def test_a_wait_in_vain_names_what_it_waited_for_where_the_game_stood_and_the_end_of_its_log(self):
        replay = os.path.join(self.folder, "run.replay")
        with open(replay, "w") as file:
            file.write("display 180 320\nwait 100000\n")
        game = Game(os.path.join(self.folder, "home"), {"VELTO_REPLAY": replay, "DISPLAY": ""}).start()
        # The game is well into its run, waiting in its replay, once it has asked for its device token.
        live = local_server.LiveLog(game)
        live.wait_for("the first ask for a device token", lambda line: "No device token yet" in line)
        failure = str(local_server.stuck("a line that never comes", 3, game, live.text()))
        self.assertIsNotNone(game.poll(), "the game is killed")
        self.assertTrue(failure.startswith("waited 3 s in vain for a line that never comes."), failure[:200])
        stacks, log = failure.split("The end of its log:\n")
        self.assertRegex(stacks, r"Thread 1 .*\n#0 ")
        self.assertIn("No device token yet", log)

    def test_screenshots_are_png_files_of_the_display(self):
        shot = os.path.join(self.folder, "shot.png")
        code, log = self.replay(f"display 180 320\nwait 2\nscreenshot {shot}\nquit\n")
        local_server.check_exit(code, log)
        self.assertEqual(read_png_size(shot), (180, 320, 2))

    def test_a_server_that_cannot_be_reached_gives_a_message_in_play_and_its_answer_goes_back_to_the_launcher(self):
        # Nothing answers on port 9: the play scene's stamina request fails before the song starts.
        dialog, back = os.path.join(self.folder, "dialog.png"), os.path.join(self.folder, "back.png")
        # The game opens on its title screen; the launcher is reached by its name.
        text = (f"display 640 960\nwait 5\nlevel Launcher\nwait 30\n" + local_server.tap((320, 860), 300) +
                f"screenshot {dialog}\n" + local_server.tap((320, 600), 120) + f"screenshot {back}\nquit\n")
        code, log = local_server.run_game(GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"), text, "http://127.0.0.1:9/",
                                          timeout=60)
        local_server.check_exit(code, log)
        self.assertIn("Couldn't connect", log)
        # Its OK is the dialog's answer that leaves for the title scene, which for a play of the launcher's is the
        # launcher.
        self.assertIn("The dialog's third answer", log)
        self.assertEqual(3, log.count("UnloadTime"), "the title, the launcher, then play, then the launcher again")

        def orange_on_the_play_button(shot):
            _, _, rows = read_png_rgb(shot)
            return sum(1 for x in range(200, 440) if pixel(rows, x, 811)[0] > 180 and pixel(rows, x, 811)[2] < 90)
        self.assertLess(orange_on_the_play_button(dialog), 20, "the play scene shows its dialog")
        self.assertGreater(orange_on_the_play_button(back), 200, "the launcher's play button is back")

    # The software GL driver's own drawing threads let go of a frame's fence after the game may have freed it, which
    # corrupted the heap now and then under load: the game has it draw on the game's thread. The driver names each of
    # its drawing threads "llvmpipe-N" and reads its setting as a C number (octal after a 0, hexadecimal after 0x,
    # leading blanks allowed) taken as an unsigned 32-bit count, and one with no number as none, with a thread a core.
    # A user's number is kept, and the game says once that it brings the threads back.
    def test_the_software_driver_draws_on_the_games_thread(self):
        said = "the software GL driver draws on threads of its own"
        settings = ((None, 0), ("", 0), ("many", 0), ("0", 0), ("4294967296", 0), ("2", 2), (" 2", 2), ("0x2", 2),
                    ("010", 8), ("-4294967295", 1), ("-1", 32))
        for setting, threads in settings:
            with self.subTest(LP_NUM_THREADS=setting):
                names, log = self.threads_of_a_run(setting)
                self.assertIn("SGen worker", names, "the script runtime had started")
                drawing = [name for name in names if name.startswith("llvmpipe")]
                self.assertEqual(threads, len(drawing), drawing)
                self.assertEqual(1 if threads else 0, log.count(said), log[-2000:])

    def threads_of_a_run(self, setting):
        """The names of the game's threads once its script runtime runs, with LP_NUM_THREADS set to `setting` (None:
        unset), and what it logged."""
        thread_names = self.thread_names
        replay = os.path.join(self.folder, "run.replay")
        with open(replay, "w") as file:
            file.write("display 180 320\nwait 100000\nquit\n")
        environment = dict(os.environ, VELTO_HOME=os.path.join(self.folder, "home"), VELTO_REPLAY=replay,
                           DISPLAY="")
        environment.pop("LP_NUM_THREADS", None)
        if setting is not None:
            environment["LP_NUM_THREADS"] = setting
        log_path = os.path.join(self.folder, "threads.log")
        with open(log_path, "wb") as log_file:
            game = subprocess.Popen([GAME], env=environment, stdout=log_file, stderr=subprocess.STDOUT)
            try:
                # The script runtime's collector starts after the display is open and the driver has made its threads.
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline and "SGen worker" not in thread_names(game.pid):
                    time.sleep(0.5)
                time.sleep(2)
                names = thread_names(game.pid)
                self.assertIsNone(game.poll(), "the game is still running")
            finally:
                game.kill()
                game.wait()
        with open(log_path, errors="replace") as log_file:
            return names, log_file.read()

    def test_a_stop_signal_ends_the_run_as_the_end_of_its_file_does(self):
        replay = os.path.join(self.folder, "run.replay")
        with open(replay, "w") as file:
            file.write("display 180 320\nwait 100000\nquit\n")
        environment = dict(os.environ, VELTO_HOME=os.path.join(self.folder, "home"), VELTO_REPLAY=replay, DISPLAY="")
        log_path = os.path.join(self.folder, "run.log")
        for number in (signal_module.SIGTERM, signal_module.SIGINT):
            with self.subTest(signal=number.name), open(log_path, "w") as log:
                game = subprocess.Popen([GAME], env=environment, stdout=log, stderr=subprocess.STDOUT)
                try:
                    # The script runtime's collector starts once the display is open and the frames run.
                    deadline = time.monotonic() + 60
                    while time.monotonic() < deadline and not any(
                            "SGen worker" in name for name in self.thread_names(game.pid)):
                        time.sleep(0.2)
                    game.send_signal(number)
                    code = game.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    code = None
                finally:
                    game.kill()
                    game.wait()
                with open(log_path, errors="replace") as file:
                    text = file.read()
                self.assertIsNotNone(code, "the game went on past its stop signal")
                self.assertEqual(0, code, text[-local_server.LOG_END:])
                self.assertIn("applicationWillTerminate", text)

    @staticmethod
    def thread_names(pid):
        names = []
        for task in glob.glob(f"/proc/{pid}/task/*/comm"):
            with contextlib.suppress(OSError), open(task) as file:
                names.append(file.read().strip())
        return names

    def test_a_wrong_line_names_its_file_and_line(self):
        code, log = self.replay("wait 1\ntouch sideways 1 2 3\n")
        local_server.check_exit(code, log, 1)
        self.assertIn("run.replay line 2:", log)

    def test_a_replay_past_its_bound_is_refused_unread(self):
        # Grown to 3 GB (sparse, it costs no disk) after a line that would run: no line of it is taken.
        path = os.path.join(self.folder, "grown.replay")
        with open(path, "w") as file:
            file.write("display 180 320\nwait 1\n")
        os.truncate(path, 3 << 30)
        environment = dict(os.environ, VELTO_HOME=os.path.join(self.folder, "home"), VELTO_REPLAY=path, DISPLAY="")
        code, log = local_server.run_process([GAME], environment, 60)
        local_server.check_exit(code, log, 1)
        self.assertIn(f"the replay file {path} holds 3 GB, more than the 64 MB it may hold", log)
        os.remove(path)


class BrokenInstallationTests(unittest.TestCase):
    def test_a_missing_data_folder_stops_with_the_line_and_code_1(self):
        with tempfile.TemporaryDirectory() as folder:
            executable = os.path.join(folder, "morik")
            shutil.copy(GAME, executable)
            os.makedirs(os.path.join(folder, "Data", "Managed"))
            for name in os.listdir(os.path.join(os.path.dirname(GAME), "Data", "Managed")):
                shutil.copy(os.path.join(os.path.dirname(GAME), "Data", "Managed", name),
                            os.path.join(folder, "Data", "Managed"))
            # A checksum list of the script folder alone, which vouches for what is there.
            with open(os.path.join(os.path.dirname(GAME), "Data", "checksums")) as built, \
                    open(os.path.join(folder, "Data", "checksums"), "w") as listed:
                listed.writelines(line for line in built if line.split(" ", 2)[2].startswith("Managed/"))
            code, log = Game(os.path.join(folder, "home"), {"VELTO_REPLAY": "", "DISPLAY": ""},
                             executable).run()
            local_server.check_exit(code, log, 1)
            self.assertIn("The game cannot start: no display is connected", log)
            self.assertIn("   gfx device intialization failed\n", log)
            # A display that is named but does not answer is named in the line.
            code, log = Game(os.path.join(folder, "home"), {"VELTO_REPLAY": "", "DISPLAY": ":987654"},
                             executable).run()
            local_server.check_exit(code, log, 1)
            self.assertIn("The game cannot start: the display :987654 (DISPLAY) cannot be opened", log)
            replay = os.path.join(folder, "run.replay")
            with open(replay, "w") as file:
                file.write("wait 1\n")
            code, log = Game(os.path.join(folder, "home"), {"VELTO_REPLAY": replay}, executable).run()
            local_server.check_exit(code, log, 1)
            self.assertIn("No mainData file was found, quitting player!\n   engine intialization failed\n", log)

    def test_no_data_folder_or_no_gl_stops_with_the_line_a_reason_and_code_1(self):
        with tempfile.TemporaryDirectory() as folder:
            replay = os.path.join(folder, "run.replay")
            with open(replay, "w") as file:
                file.write("wait 1\n")
            # The display's GL library cannot be loaded.
            code, log = Game(os.path.join(folder, "home"), {"VELTO_REPLAY": replay,
                                                            "SDL_VIDEO_EGL_DRIVER": "/nonexistent/libEGL.so"}).run()
            local_server.check_exit(code, log, 1)
            self.assertIn("The game cannot start: no window can be opened (Could not load EGL library).\n"
                          "   gfx device intialization failed\n", log)
            executable = os.path.join(folder, "morik")
            shutil.copy(GAME, executable)
            code, log = Game(os.path.join(folder, "home"), {"VELTO_REPLAY": replay}, executable).run()
            local_server.check_exit(code, log, 1)
            self.assertIn(f"The scripts' class library mscorlib.dll is not in {folder}/Data/Managed\n"
                          "   mono intialization failed\n", log)


    def test_a_missing_engine_assembly_stops_with_one_line_and_code_1(self):
        with tempfile.TemporaryDirectory() as folder:
            executable = os.path.join(folder, "morik")
            shutil.copy(GAME, executable)
            shutil.copytree(os.path.join(os.path.dirname(GAME), "Data"), os.path.join(folder, "Data"))
            os.remove(os.path.join(folder, "Data", "Managed", "VeltoEngine.dll"))
            replay = os.path.join(folder, "run.replay")
            with open(replay, "w") as file:
                file.write("wait 1\n")
            code, log = Game(os.path.join(folder, "home"), {"VELTO_REPLAY": replay}, executable).run()
            local_server.check_exit(code, log, 1)
            # The data folder's checksum list tells that it is missing before the script runtime starts.
            self.assertTrue(log.rstrip().endswith(f"The game cannot start: its script assembly {folder}/Data/Managed/"
                                                  "VeltoEngine.dll is missing"), log)
            self.assertNotIn("Native stacktrace", log)

    def test_damaged_scripts_or_data_end_the_game_with_one_line_and_code_1(self):
        # A data folder of links to the built one, with one file damaged in a copy of its own.
        def install(folder, damaged):
            local_server.linked_copy(GAME, folder, [damaged])
            return os.path.join(folder, "Data", damaged)

        def cut(path):
            size = os.path.getsize(path)
            os.truncate(path, size // 2)
            return {"half": size // 2, "size": size}

        def garble(path):
            with open(path, "r+b") as file:
                file.seek(200)
                changed = bytes((byte * 7 + 13) & 255 for byte in file.read(1000))
                file.seek(200)
                file.write(changed)
            return {}

        def flip(count):
            # Bits flipped at `count` places spread over the file, the same places in every run.
            def damage(path):
                with open(path, "r+b") as file:
                    data = bytearray(file.read())
                    for index in random.Random(count).sample(range(len(data)), count):
                        data[index] ^= 1 << (index % 8)
                    file.seek(0)
                    file.write(data)
                return {}
            damage.__name__ = f"flip{count}"
            return damage

        def randomise(path):
            # All but the first 64 bytes replaced by random ones, the same in every run: the header's start still reads.
            with open(path, "r+b") as file:
                file.seek(64)
                file.write(random.Random(64).randbytes(os.path.getsize(path) - 64))
            return {}

        def empty(path):
            size = os.path.getsize(path)
            os.truncate(path, 0)
            return {"half": 0, "size": size}

        def grow(path):
            # Past its bound, as no builder writes it; sparse, it costs no disk.
            os.truncate(path, 3 << 30)

        def drop_line(name):
            # The checksum list without the line of one file, as a list cut short where a line ends.
            def drop(path):
                with open(path) as file:
                    lines = file.readlines()
                with open(path, "w") as file:
                    file.writelines(line for line in lines if line.split(" ", 2)[2] != name + "\n")
                return {"dropped": os.path.join(os.path.dirname(path), name)}
            drop.__name__ = "drop " + name
            return drop

        def add(path):
            # A file that the game never shipped, where the script runtime looks for one at start.
            with open(path, "w") as file:
                file.write("<configuration>\n")
            return {"list": os.path.join(os.path.dirname(os.path.dirname(path)), "checksums")}

        script_damaged = "The game cannot start: its script assembly {path} is damaged"
        data_damaged = "The game cannot start: its data file {path} is damaged; install the game again"
        data_going_on = "The game cannot go on: its data file {path} is damaged; install the game again"
        cut_short = "its data file {path} is cut short: it holds {half} of its {size} bytes; install the game again"
        unlisted = "its data file {dropped} is not named in the checksum list {path}; install the game again"
        cases = [
            ("Managed/Assembly-CSharp.dll", cut, "", "The game cannot start: its script assembly {path} is damaged"),
            ("Managed/Assembly-CSharp.dll", os.remove, "",
             "The game cannot start: its script assembly {path} is missing"),
            ("sharedassets0.assets", cut, "", "The game cannot start: " + cut_short),
            ("resources.assets", cut, "", "The game cannot start: " + cut_short),
            ("level2", os.remove, "", "The game cannot start: its data file {path} is missing; install the game again"),
            ("sharedassets0.assets", garble, "",
             "The game cannot start: its data file {path} is damaged; install the game again"),
            # The first level's shared assets, whose objects the level refers to: none of them is read.
            ("sharedassets0.assets", flip(20), "", data_damaged),
            # A few flipped bits or an emptied file, which the files' own checks cannot all tell, against the
            # checksums of the shipped files.
            ("Managed/Assembly-CSharp.dll", flip(1), "", script_damaged),
            ("Managed/Assembly-CSharp.dll", flip(3), "", script_damaged),
            ("Managed/Assembly-CSharp.dll", flip(20), "", script_damaged),
            ("Managed/Assembly-CSharp.dll", flip(200), "", script_damaged),
            ("Managed/mscorlib.dll", flip(1), "", script_damaged),
            ("Managed/Assembly-CSharp.dll.mdb", flip(20), "", data_damaged),
            ("mainData", flip(3), "", data_damaged),
            ("level0", empty, "", "The game cannot start: " + cut_short),
            ("resources.assets", empty, "", "The game cannot start: " + cut_short),
            ("checksums", flip(3), "", data_damaged),
            # A list that is not there, or lost its lines, vouches for nothing: the start ends as for a damaged file.
            ("checksums", os.remove, "", "The game cannot start: its data file {path} is missing; install the game again"),
            ("checksums", empty, "", data_damaged),
            ("checksums", grow, "", data_damaged),
            ("checksums", drop_line("Managed/Assembly-CSharp.dll"), "",
             "The game cannot start: its script assembly {dropped} is not named in the checksum list {path}"),
            ("checksums", drop_line("sharedassets0.assets"), "",
             "The game cannot start: " + unlisted),
            ("checksums", drop_line("level0"), "level Launcher\nwait 10\n", "The game cannot go on: " + unlisted),
            ("Managed/mscorlib.dll.config", add, "",
             "The game cannot start: its data file {path} is not named in the checksum list {list}; install the game "
             "again"),
            # The launcher's level and the resources, which the start does not read, are checked when they are.
            ("level0", flip(3), "level Launcher\nwait 10\n", data_going_on),
            ("resources.assets", flip(500), "level Launcher\nwait 30\n" + local_server.tap((320, 860), 60),
             data_going_on),
            # The same three and the play screen's level, all but their starts random: the title, home and song
            # select never open them (SongScreens walks there with them damaged); each is found when it is loaded.
            ("level0", randomise, "level Launcher\nwait 10\n", data_going_on),
            ("level1", randomise, "level Play\nwait 10\n", data_going_on),
            ("resources.assets", randomise, "level Launcher\nwait 30\n" + local_server.tap((320, 860), 60),
             data_going_on),
            # Home's level, damaged where a whole file's header cannot tell: the game ends when it loads.
            ("sharedassets7.assets", garble, "level Home\nwait 30\n",
             "The game cannot go on: its data file {path} is damaged; install the game again"),
        ]
        for damaged, damage, steps, line in cases:
            with self.subTest(damaged=damaged, damage=damage.__name__), tempfile.TemporaryDirectory() as folder:
                path = install(folder, damaged)
                said = line.format(path=path, **(damage(path) or {}))
                replay = os.path.join(folder, "run.replay")
                with open(replay, "w") as file:
                    file.write("display 640 960\nwait 5\n" + steps + "quit\n")
                # What it printed and logged, in the order it came.
                run = subprocess.run([os.path.join(folder, "morik")], capture_output=False, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, timeout=60, cwd="/",
                                     env=dict(os.environ, VELTO_HOME=os.path.join(folder, "home"),
                                              VELTO_REPLAY=replay))
                code, log = run.returncode, run.stdout
                local_server.check_exit(code, log, 1)
                self.assertTrue(log.rstrip().endswith(said), log[-3000:])
                # The refusal comes first and alone: nothing of a damaged file is read, so no object says what it
                # lacks, and a start that fails logs nothing else.
                self.assertNotIn("script on this Behaviour is missing", log, log[-3000:])
                if said.startswith("The game cannot start"):
                    self.assertNotIn("(Filename: ", log, log[-3000:])
                self.assertLessEqual(log.count("Failed to read file"), 1, "a file that does not open is tried once")
                self.assertNotIn("Native stacktrace", log)


@unittest.skipUnless(shutil.which("Xvfb") and shutil.which("xdotool"), "needs Xvfb and xdotool")
class WindowTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The server picks a free display and tells its number, so runs beside each other do not meet. It must not
        # start over each time its last client leaves, as it would by default: a game connecting while it does so
        # has its connection dropped and cannot open its window.
        read_end, write_end = os.pipe()
        cls.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                       "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        cls.display = local_server.display_number(read_end, cls.server)

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=self.display),
                              capture_output=True, text=True, timeout=local_server.REQUEST_TIMEOUT).stdout.strip()

    def find_window(self, game, live):
        deadline = time.monotonic() + WINDOW_TIMEOUT
        while time.monotonic() < deadline:
            window = self.xdotool("search", "--name", "^Morik$")
            if window:
                return window.splitlines()[0]
            if game.poll() is not None:
                self.fail("the game ended with code %d before its window showed:\n%s"
                          % (game.returncode, live.finish(60)[-3000:]))
            time.sleep(0.1)
        raise local_server.stuck("the game's window", WINDOW_TIMEOUT, game, live.text())

    def close_window(self, window):
        """What a window manager does when the close button is pressed."""
        from Xlib import X, display, protocol
        connection = display.Display(self.display)
        target = connection.create_resource_object("window", int(window))
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=target, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        target.send_event(event)
        # A round trip before leaving: the server may drop the requests of a client that hangs up before they
        # are read, and then the game never hears of the close.
        connection.sync()
        connection.close()

    def focus(self, window, live):
        """Gives the window the keyboard's focus, and returns once a click may follow: the window passes over a click
        that comes within a moment of the focus, so a floor of real time follows the first frame after it, which a
        busy machine only makes longer."""
        self.xdotool("windowfocus", "--sync", window)
        live.frames_after(1)
        time.sleep(0.3)

    @contextlib.contextmanager
    def windowed(self, home, executable=GAME):
        """The game in a window on the display, for the body to work it through its `window`; then the window closed
        as a window manager closes it, and the game's `log` once it has ended with code 0."""
        game = Game(home, {"DISPLAY": self.display, "VELTO_REPLAY": ""}, executable).start()
        run = types.SimpleNamespace(window=None, log=None, live=local_server.LiveLog(game))
        try:
            run.window = self.find_window(game, run.live)
            yield run
            self.close_window(run.window)
            run.log = run.live.finish(timeout=60)
        except subprocess.TimeoutExpired:
            stacks = local_server.thread_stacks(game.pid)
            game.kill()
            run.log = run.live.finish(timeout=60)
            self.fail("the game did not end after its window was closed; where each thread stood:\n%s\n"
                      "The end of its log:\n%s" % (stacks, run.log[-local_server.LOG_END:]))
        finally:
            game.kill()
        local_server.check_exit(game.returncode, run.log)

    def test_a_window_opens_takes_input_and_closes_with_code_0(self):
        with tempfile.TemporaryDirectory() as home:
            with self.windowed(home) as game:
                window = game.window
                frames = local_server.WindowFrames(self.display, window)
                # The engine starts after the window shows its splash.
                game.live.wait_for("the scripts loaded", lambda line: line.startswith("- Completed reload"))
                self.assertTrue(frames.wait(3), "the game draws in its window")
                width, height = (int(n) for n in self.xdotool("getwindowgeometry", window).split("Geometry: ")[1].split("x"))
                self.assertLess(width, height, "the window is portrait")
                self.xdotool("windowfocus", "--sync", window)
                self.xdotool("mousemove", "--window", window, "50", "60", "click", "1")
                self.xdotool("type", "--window", window, "abc")
                # Input is read at the start of a frame: the game has taken it in once it has drawn two more.
                self.assertTrue(frames.wait(2), "the game draws on after the input")
            log = game.log
            self.assertIn("-> applicationWillTerminate()", log)

    def drop_focus(self):
        """What clicking another application does: the window loses the keyboard's focus."""
        from Xlib import X, display
        connection = display.Display(self.display)
        connection.set_input_focus(X.NONE, X.RevertToNone, X.CurrentTime)
        connection.sync()
        connection.close()

    @unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
    def test_a_click_and_typing_reach_the_scripts_and_the_focus_pauses_with_nothing_left_held(self):
        with tempfile.TemporaryDirectory() as home:
            with self.windowed(home, SCRIPTED_GAME) as game:
                window = game.window
                live = game.live
                live.frames_after(1, 0)
                self.focus(window, live)
                # The probe opens the keyboard at the first touch; the text typed after it is the keyboard's (no letter
                # of it is one that the probes act on).
                self.xdotool("mousemove", "--window", window, "50", "60", "click", "1")
                live.wait_for("the keyboard opened by the click", lambda line: line.startswith("probe keyboard text= "))
                self.xdotool("type", "--delay", "30", "mio")
                live.wait_for("the typed text", lambda line: line == "probe keyboard text=mio done=False")
                # Held as the focus goes, and let go while it is away.
                self.xdotool("mousedown", "1")
                self.xdotool("keydown", "Right")
                live.wait_for("the touch and the key held", lambda line: line.startswith("probe frame ")
                              and " touches=1 " in line and " horizontal=0 " not in line)
                self.drop_focus()
                lost = live.wait_for("the focus lost", lambda line: line == "-> applicationWillResignActive()")
                self.xdotool("mouseup", "1")
                self.xdotool("keyup", "Right")
                # Away for long enough that a step of the time away would show; a busy machine only makes it longer.
                time.sleep(0.7)
                self.xdotool("windowfocus", "--sync", window)
                live.wait_for("the first frame back", lambda line: line.startswith("probe resumed"), lost)
                self.xdotool("key", "Return")
                done = live.wait_for("the entry ended", lambda line: line == "probe keyboard text=mio done=True")
                # The axis of the key let go while away falls back to rest over some frames.
                live.wait_for("the axis at rest", lambda line: line.startswith("probe frame ")
                              and line.endswith(" horizontal=0 touches=0"), done)
            log = game.log
            lines = [line for line in log.splitlines() if line.startswith(("probe ", "-> application"))]
            frames = [(int(line.split()[2]), line.split()[4:]) for line in lines if line.startswith("probe frame")]
            # The click, pressed and let go between two frames, begins in one frame and ends in the next.
            began = next(index for index, (_, touches) in enumerate(frames) if touches[1:] == ["0:Began"])
            self.assertEqual(frames[began + 1][1], ["touches=1", "0:Ended"], frames[began:began + 3])
            self.assertEqual(frames[began + 1][0], frames[began][0] + 1)
            self.assertIn("probe keyboard text=mio done=False", lines)
            # Return ends the entry, as Done does.
            self.assertIn("probe keyboard text=mio done=True", lines)
            # No frame runs while the focus is away; the first one back takes one frame's step, not the time away.
            lost = lines.index("-> applicationWillResignActive()")
            self.assertEqual(lines[lost + 1], "-> applicationDidBecomeActive()", lines[lost - 3:lost + 3])
            resumed = next(line for line in lines[lost:] if line.startswith("probe resumed"))
            self.assertLess(float(resumed.split("=")[1]), 0.2, resumed)
            # What was held when the focus went is let go: no touch and no key stays down.
            after = [line.split() for line in lines[lost:] if line.startswith("probe frame")]
            self.assertIn("0:Canceled", after[0], after[:3])
            self.assertEqual(after[-1][3:5], ["horizontal=0", "touches=0"], after[-1])

    @unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
    def test_a_window_hidden_and_shown_again_goes_to_the_background_and_back_once_each(self):
        # Shown at the start, then hidden and shown twice: only the changes count.
        with tempfile.TemporaryDirectory() as home:
            with self.windowed(home, SCRIPTED_GAME) as game:
                live = game.live
                at = live.frames_after(1, 0)
                for _ in range(2):
                    self.xdotool("windowunmap", "--sync", game.window)
                    at = live.wait_for("the window hidden", lambda line: line == "-> applicationDidEnterBackground()",
                                       at + 1)
                    self.xdotool("windowmap", "--sync", game.window)
                    at = live.wait_for("the window shown", lambda line: line == "-> applicationWillEnterForeground()",
                                       at + 1)
            moves = [line for line in game.log.splitlines()
                     if line in ("-> applicationDidEnterBackground()", "-> applicationWillEnterForeground()")]
            self.assertEqual(moves, ["-> applicationDidEnterBackground()", "-> applicationWillEnterForeground()"] * 2)

    @unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
    def test_the_right_and_middle_buttons_the_wheel_control_and_alt_reach_the_scripts(self):
        with tempfile.TemporaryDirectory() as home:
            with self.windowed(home, SCRIPTED_GAME) as game:
                window = game.window
                live = game.live

                def mouse_line(what, **words):
                    return live.wait_for(what, lambda line: line.startswith("probe mouse ") and all(
                        f" {key}={value}" in line for key, value in words.items()))
                live.frames_after(1, 0)
                self.focus(window, live)
                self.xdotool("mousemove", "--window", window, "150", "200")
                self.xdotool("keydown", "Control_L", "keydown", "Alt_L")
                self.xdotool("mousedown", "2")
                mouse_line("the middle button with Control and Alt", middle="True", control="True", alt="True")
                self.xdotool("mousemove_relative", "--", "0", "-40")
                mouse_line("the mouse moved with the middle button down", middle="True", moved="True")
                self.xdotool("mouseup", "2", "mousedown", "3")
                mouse_line("the right button", right="True", middle="False")
                self.xdotool("mouseup", "3", "keyup", "Alt_L", "keyup", "Control_L")
                self.xdotool("click", "4")
                live.wait_for("the wheel", lambda line: line.startswith("probe mouse ") and " wheel=0 " not in line
                              and " right=False middle=False " in line)
            log = game.log
            mouse = [dict(word.split("=") for word in line.split()[2:]) for line in log.splitlines()
                     if line.startswith("probe mouse")]
            self.assertTrue(any(m["middle"] == "True" and m["control"] == "True" and m["alt"] == "True" for m in mouse),
                            mouse)
            self.assertTrue(any(m["middle"] == "True" and m["moved"] == "True" for m in mouse), mouse)
            self.assertTrue(any(m["right"] == "True" and m["middle"] == "False" for m in mouse), mouse)
            self.assertTrue(any(float(m["wheel"]) > 0 for m in mouse), "the wheel turned away from the user")
            self.assertTrue(all(int(m["x"]) > 0 for m in mouse), "the pointer's position is the mouse's")
            self.assertEqual(["False"] * 4, [mouse[-1][k] for k in ("right", "middle", "control", "alt")])

    def grab(self, x, y, width, height):
        """What the X display shows in the rectangle: rows of RGB bytes from the top."""
        from Xlib import X, display
        connection = display.Display(self.display)
        image = connection.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        connection.close()
        # 32 bits a pixel, blue first.
        data = image.data
        return [bytes(channel for at in range(row * width * 4, (row + 1) * width * 4, 4)
                      for channel in (data[at + 2], data[at + 1], data[at]))
                for row in range(height)]

    @unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
    def test_a_resized_window_keeps_the_pictures_proportions_with_black_bars_and_touches_land_where_it_is_drawn(self):
        with tempfile.TemporaryDirectory() as home:
            with self.windowed(home, SCRIPTED_GAME) as game:
                window = game.window
                live = game.live
                live.frames_after(1, 0)
                self.xdotool("windowmove", "--sync", window, "0", "0")
                width, height = (int(n) for n in self.xdotool("getwindowgeometry", window).split("Geometry: ")[1].split("x"))
                self.focus(window, live)
                # The probe's label and button show while G is down.
                self.xdotool("key", "g")
                shots = []
                # As it opened, wider than the picture, narrower than one pixel of it on the way, taller, and smaller.
                for size in ((width, height), (900, 500), (1, 1), (360, 1000), (300, 400)):
                    self.xdotool("windowsize", "--sync", window, *map(str, size))
                    # The game hears of the size at the start of a frame and draws for it in that frame: the picture of
                    # the frame after that one is on the display once the probe begins the next.
                    live.frames_after(3)
                    if size == (1, 1):
                        continue
                    rows = self.grab(0, 0, *size)
                    shots.append((size, rows))
                    # The probe's button is drawn with its text, OK, in its top left corner: touch its middle.
                    white = [(x, y) for y in range(size[1]) for x in range(size[0])
                             if min(pixel(rows, x, y)) > 160]
                    lines = sorted({y for _, y in white})
                    gap = next((b for a, b in zip(lines, lines[1:]) if b - a > 3), None)
                    self.assertIsNotNone(gap, f"the label and the button's text at {size}")
                    ok = [(x, y) for x, y in white if y >= gap]
                    middle = (sum(x for x, _ in ok) // len(ok), sum(y for _, y in ok) // len(ok))
                    before = len(live.lines)
                    self.xdotool("mousemove", "--window", window, *map(str, middle), "click", "1")
                    ended = live.wait_for(f"the touch on the button at {size}",
                                          lambda line: line.startswith("probe frame ") and " 0:Ended" in line, before)
                    live.frames_after(1, ended + 1)
            log = game.log
            # The picture is the window's at the start, 9 by 16, scaled whole into the window: the probe's camera
            # clears its left half blue, the rest of the window is black.
            for (window_width, window_height), rows in shots:
                scale = min(window_width / width, window_height / height)
                picture = (round(width * scale), round(height * scale))
                left, top = (window_width - picture[0]) // 2, (window_height - picture[1]) // 2
                blue = [(x, y) for y in range(window_height) for x in range(window_width)
                        if pixel(rows, x, y)[2] > 200 and max(pixel(rows, x, y)[:2]) < 60]
                box = (min(x for x, _ in blue), min(y for _, y in blue),
                       max(x for x, _ in blue) + 1, max(y for _, y in blue) + 1)
                expected = (left, top, left + picture[0] // 2, top + picture[1])
                self.assertTrue(all(abs(a - b) <= 2 for a, b in zip(box, expected)),
                                f"the blue half in a {window_width}x{window_height} window: {box}, not {expected}")
                bars = [(x, y) for y in range(window_height) for x in range(window_width)
                        if not (left <= x < left + picture[0] and top <= y < top + picture[1])
                        and max(pixel(rows, x, y)) > 0]
                self.assertEqual(bars, [], f"the bars of a {window_width}x{window_height} window are black")
            # Every touch on the drawn button clicked it; the game's screen kept its size, as the log says.
            self.assertEqual([line for line in log.splitlines() if line.startswith("probe gui")],
                             [f"probe gui clicked {n}" for n in (1, 2, 3, 4)])
            self.assertEqual([line for line in log.splitlines() if line.startswith(("probe screen", "probe displays"))],
                             [f"probe screen {width}x{height} orientation=1",
                              f"probe displays 1 main=True {width}x{height}"])


@unittest.skipUnless(SCRIPTED_GAME, "needs the scripted game")
class ScriptedGameTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def replay(self, text):
        code, log = local_server.run_game(SCRIPTED_GAME, os.path.join(self.folder, "home"),
                                          os.path.join(self.folder, "run.replay"), text, timeout=60)
        local_server.check_exit(code, log)
        return [line for line in log.splitlines() if line.startswith(("probe ", "-> application"))]


    def test_a_crash_ends_the_game_at_once_with_its_signal_and_a_report_of_where_it_stood(self):
        # K breaks the heap, so that the C library aborts inside a free with the heap's lock held; L raises a
        # fault in the engine's native code. Either way the process ends by its signal within the time limit, where
        # the managed runtime's own report would wait for that lock or a debugger for ever.
        for key, signal, stood in (("k", "SIGABRT", "free"), ("l", "SIGSEGV", "gsignal")):
            with self.subTest(key=key):
                code, log = local_server.run_game(SCRIPTED_GAME, os.path.join(self.folder, "home"),
                                                  os.path.join(self.folder, "run.replay"),
                                                  f"wait 2\nkey down {key}\nwait 1\nkey up {key}\nwait 2\n", timeout=60)
                local_server.check_exit(code, log, -getattr(signal_module, signal))
                report = log[log.index(f"Crash: {signal} in thread "):]
                self.assertIn(stood, report.split("Crash: the process ends.")[0])
                self.assertNotIn("Native Crash Reporting", log)

    def test_preferences_written_as_the_game_quits_are_there_after_a_restart(self):
        self.assertIn("probe start farewell=none runs=0", self.replay("wait 2\nquit\n"))
        # The probe saves in OnDestroy, which runs after the scripts' last frame.
        self.assertIn("probe start farewell=saved in OnDestroy runs=1", self.replay("wait 2\n"))
        with open(os.path.join(self.folder, "home", "Preferences", "preferences.txt")) as file:
            self.assertIn("s farewell saved\\sin\\sOnDestroy\n", file.read())

    def test_what_was_set_by_a_pause_or_a_resume_is_saved_at_once_though_the_game_dies_then(self):
        # The probe counts the system's pauses and resumes in the preferences as they happen.
        home = os.path.join(self.folder, "home")
        preferences = os.path.join(home, "Preferences", "preferences.txt")
        replay = os.path.join(self.folder, "run.replay")
        # Killed while it has no focus (a wait far longer than the test): the pause's count is on the disk first.
        with open(replay, "w") as file:
            file.write("wait 2\nfocus lost\nwait 100000000\n")
        environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="")
        game = subprocess.Popen([SCRIPTED_GAME], env=environment, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, cwd="/")
        try:
            deadline = time.monotonic() + PAUSE_SAVE_TIMEOUT
            saved = False
            while not saved and game.poll() is None and time.monotonic() < deadline:
                time.sleep(0.05)
                if os.path.exists(preferences):
                    with open(preferences) as file:
                        saved = "pauses" in file.read()
            self.assertIsNone(game.poll(), "the game ended before the test")
            self.assertTrue(saved, "the count of the pause was not saved while the game waited without the focus")
        finally:
            game.kill()
            game.wait()
        self.assertIn("probe saved pauses=1 resumes=0", self.replay("wait 2\nquit\n"))
        # The focus back, then L ends the game by a fault, which saves nothing more.
        code, log = local_server.run_game(SCRIPTED_GAME, home, replay,
                                          "wait 2\nfocus lost\nwait 2\nfocus gained\nwait 2\nkey down l\nwait 2\n",
                                          timeout=60)
        local_server.check_exit(code, log, -signal_module.SIGSEGV)
        self.assertIn("probe saved pauses=2 resumes=1", self.replay("wait 2\nquit\n"))

    def test_losing_the_focus_ends_held_input_and_time_goes_on_without_a_jump(self):
        # "right" drives the Horizontal axis up and lets it fall back at 3 a second, by the frames' game time.
        log = self.replay("wait 3\ntouch began 1 10 20\nkey down right\nwait 5\nfocus lost\nwait 30\n"
                          "focus gained\nwait 8\nquit\n")
        lost = log.index("-> applicationWillResignActive()")
        self.assertEqual(log[lost + 1], "-> applicationDidBecomeActive()", "a frame ran without the focus")
        frames = [dict(word.split("=") for word in line.split()[3:5]) | {"rest": line.split()[5:]}
                  for line in log if line.startswith("probe frame")]
        held = sum(line.startswith("probe frame") for line in log[:lost])
        before, after = frames[:held], frames[held:]
        self.assertEqual(before[-1]["touches"], "1")
        self.assertEqual(before[-1]["horizontal"], "0.5")
        # The held touch ends in the first frame back, and the key is up: the axis falls.
        self.assertEqual(after[0]["rest"], ["0:Canceled"])
        self.assertTrue(all(frame["touches"] == "0" for frame in after[1:]), after)
        self.assertEqual(after[-1]["horizontal"], "0")
        # At 30 frames a second the axis moves by 0.1 in a frame; the second spent without focus would move it 1.
        axis = [float(frame["horizontal"]) for frame in frames]
        self.assertTrue(all(abs(b - a) <= 0.1 + 1e-3 for a, b in zip(axis, axis[1:])), axis)

    def screens(self, log):
        return [line for line in log if line.startswith(("probe screen ", "probe displays "))]

    def test_turning_the_device_turns_the_screen_that_scripts_see(self):
        log = self.replay("display 270 480\nwait 2\norientation landscape-left\nwait 2\norientation upside-down\n"
                          "wait 2\norientation landscape-right\nwait 2\nscreenshot " + self.folder + "/turned.png\n"
                          "quit\n")
        self.assertEqual([line for line in self.screens(log) if line.startswith("probe screen")],
                         ["probe screen 270x480 orientation=1", "probe screen 480x270 orientation=4",
                          "probe screen 270x480 orientation=2", "probe screen 480x270 orientation=3"])
        # The screen buffer holds the picture as the interface lays it out.
        self.assertEqual(read_png_size(os.path.join(self.folder, "turned.png")), (480, 270, 2))

    def test_a_second_display_connects_and_disconnects_and_scripts_see_both(self):
        log = self.replay("display 270 480\nwait 2\nscreen connect 2 320 200\nwait 2\nscreen connect 3 64 48\n"
                          "screen disconnect 2\nwait 2\nscreen disconnect 3\nwait 2\nquit\n")
        self.assertEqual([line for line in self.screens(log) if line.startswith("probe displays")],
                         ["probe displays 1 main=True 270x480",
                          "probe displays 2 main=True 270x480 320x200",
                          # The script still holds the display of the screen that went; it has no size now.
                          "probe displays 2 main=True 270x480 64x48",
                          "probe displays 1 main=True 270x480 gone=0x0"])

    def test_a_tap_on_a_gui_button_clicks_it_and_a_tap_beside_it_does_not(self):
        # The probe's button covers (60, 100) to (180, 160) of a 270 x 480 screen once G shows it.
        log = self.replay("display 270 480\nwait 2\nkey down g\nwait 1\nkey up g\nwait 1\n"
                          "touch began 1 120 130\nwait 1\ntouch ended 1 120 130\nwait 2\n"
                          "touch began 1 20 300\nwait 1\ntouch ended 1 20 300\nwait 2\n"
                          "touch began 1 100 120\nwait 1\ntouch moved 1 100 400\nwait 1\ntouch ended 1 100 400\n"
                          "wait 2\nquit\n")
        self.assertEqual([line for line in log if line.startswith("probe gui")], ["probe gui clicked 1"])

    def test_the_gui_draws_its_label_and_button_text_where_their_rects_say(self):
        shown, hidden = os.path.join(self.folder, "shown.png"), os.path.join(self.folder, "hidden.png")
        self.replay(f"display 270 480\nwait 2\nkey down g\nwait 1\nkey up g\nwait 2\nscreenshot {shown}\n"
                    f"key down g\nwait 1\nkey up g\nwait 2\nscreenshot {hidden}\nquit\n")
        rows = read_png_rgb(shown)[2]
        self.assertGreater(count_white(rows, 10, 10, 130, 24), 100, "the label's text at (10, 10)")
        self.assertGreater(count_white(rows, 60, 100, 40, 24), 20, "the button's text at its top left")
        self.assertEqual(count_white(rows, 0, 200, 270, 280), 0, "nothing below them")
        self.assertEqual(count_white(read_png_rgb(hidden)[2], 0, 0, 270, 480), 0, "gone once the probe hides them")

    def showcase(self, steps, shots=()):
        """Runs the GUI showcase on a 540 x 960 screen; answers its state lines and the screenshots' rows."""
        paths = {name: os.path.join(self.folder, name + ".png") for name in shots}
        text = "display 540 960\nwait 2\nkey down v\nwait 1\nkey up v\nwait 2\n" + steps.format(**paths) + "quit\n"
        log = self.replay(text)
        self.events = [line for line in log if line.startswith("probe showcase") and "=" not in line.split()[2]]
        return [line[len("probe showcase "):] for line in log if line.startswith("probe showcase sound=")], \
            {name: read_png_rgb(path)[2] for name, path in paths.items()}

    @staticmethod
    def tap(x, y):
        return local_server.tap((x, y), 2)

    @staticmethod
    def drag(x, y, to_x, to_y):
        moves = "".join(f"touch moved 1 {x + (to_x - x) * i // 4} {y + (to_y - y) * i // 4}\nwait 1\n"
                        for i in (1, 2, 3, 4))
        return f"touch began 1 {x} {y}\nwait 1\n{moves}touch ended 1 {to_x} {to_y}\nwait 2\n"

    def test_the_default_skin_draws_the_laid_out_controls_and_takes_their_touches(self):
        steps = ("screenshot {shown}\n" + self.tap(23, 52) + self.tap(215, 99) + self.tap(196, 166) +
                 self.tap(252, 73) + self.tap(136, 22))
        states, shots = self.showcase(steps, ["shown"])
        self.assertEqual(states[0], "sound=False volume=3.0 pitch=2.0 level=0 cell=0 name=Mio scroll=0 turned=0 "
                                    "first=290,420 second=330,470 modal=False")
        last = dict(word.split("=") for word in states[-1].split())
        self.assertEqual((last["sound"], last["level"], last["cell"]), ("True", "2", "3"), states)
        self.assertGreater(float(last["volume"]), 9.0, "a press at the slider's right end jumps there")
        self.assertEqual(self.events, ["probe showcase play"])
        rows = shots["shown"]
        # The skin's artwork lies behind the controls, over the blue of the left half: the button, the track.
        r, g, b = pixel(rows, 40, 22)
        self.assertTrue(60 < r < 120 and 70 < g < 130 and 110 < b < 170, (r, g, b))
        self.assertNotEqual(pixel(rows, 200, 73), (0, 0, 255), "the slider's track")
        self.assertGreater(count_white(rows, 110, 14, 60, 18), 30, "the button's title")
        # The rich text's coloured word, and the Japanese line from the fallback fonts.
        orange = sum(1 for y in range(218, 238) for x in range(85, 140)
                     if pixel(rows, x, y)[0] > 200 and 90 < pixel(rows, x, y)[1] < 190 and pixel(rows, x, y)[2] < 120)
        self.assertGreater(orange, 20, "the word in colour")
        self.assertGreater(count_white(rows, 14, 240, 220, 16), 80, "the label's second line, wrapped")
        self.assertGreater(count_white(rows, 14, 260, 220, 20), 80, "the Japanese line")

    def test_scroll_views_follow_their_dragged_thumbs_and_cut_their_text_at_the_edge_turned_or_not(self):
        steps = self.drag(503, 40, 503, 120) + "screenshot {scrolled}\n" + self.drag(481, 298, 461, 354)
        states, shots = self.showcase(steps, ["scrolled"])
        last = dict(word.split("=") for word in states[-1].split())
        self.assertGreater(int(last["scroll"]), 100, states)
        self.assertGreater(int(last["turned"]), 40, "the turned thumb follows a drag along its turned track")
        rows = shots["scrolled"]
        self.assertGreater(count_white(rows, 293, 12, 190, 176), 300, "the lines inside the view")
        self.assertEqual(count_white(rows, 512, 10, 28, 180), 0, "nothing past the view's right edge")
        self.assertEqual(count_white(rows, 293, 192, 190, 20), 0, "nothing below its bottom")
        # The view turned by 20 degrees about (400, 305) covers (320, 250) to (480, 360) before the turn: its lines
        # show inside and are cut along its turned bottom and right edges.
        search = (280, 200, 260, 220)
        turned = functools.partial(count_white_turned, rows, (400, 305), 20, search=search)
        self.assertGreater(turned((322, 252, 460, 358)), 300, "the turned view's lines")
        self.assertEqual(turned((322, 363, 480, 395)), 0, "nothing past the turned view's bottom")
        self.assertEqual(turned((483, 252, 520, 358)), 0, "nothing past the turned view's right edge")

    def test_overlapping_windows_come_to_the_front_when_pressed_and_drag_and_a_modal_one_takes_every_press(self):
        steps = ("screenshot {behind}\n" + self.tap(515, 560) + "screenshot {front}\n" +
                 self.drag(400, 430, 200, 630) + "key down m\nwait 1\nkey up m\nwait 2\n" + self.tap(136, 99) +
                 "screenshot {modal}\n" + self.tap(270, 860))
        states, shots = self.showcase(steps, ["behind", "front", "modal"])
        # The second window's title lies under the first until the second is pressed.
        self.assertLess(count_white(shots["behind"], 400, 472, 60, 18), 10)
        self.assertGreater(count_white(shots["front"], 400, 472, 60, 18), 20, "the second window's title in front")
        last = dict(word.split("=") for word in states[-1].split())
        self.assertEqual((last["first"], last["second"]), ("90,620", "330,470"), states)
        self.assertIn("modal=True", states[-2])
        self.assertEqual(last["level"], "0", "the modal window kept the press from the toolbar")
        self.assertEqual(last["modal"], "False", "its own button closed it")
        self.assertGreater(count_white(shots["modal"], 230, 840, 80, 40), 20, "the modal window's button over it all")

    def test_a_text_field_takes_the_keyboards_text_and_a_growing_font_keeps_the_labels_shown(self):
        # The shell probe opens a keyboard of its own at the first touch; the text field's opens after it.
        steps = (self.tap(100, 700) + self.tap(135, 199) +
                 "text ko\nwait 2\nkey down return\nwait 1\nkey up return\nwait 2\n"
                 "screenshot {before}\nkey down f\nwait 1\nkey up f\nwait 2\nscreenshot {after}\n")
        states, shots = self.showcase(steps, ["before", "after"])
        self.assertIn("name=Mioko", states[-1], states)
        log = self.replay("display 540 960\nwait 2\nkey down v\nwait 1\nkey up v\nwait 2\nkey down f\nwait 1\n"
                          "key up f\nwait 2\nquit\n")
        grown = [line for line in log if line.startswith("probe showcase font")]
        self.assertEqual(len(grown), 1, log)
        before, after = (int(side) for side in grown[0].split()[4:7:2])
        self.assertGreater(after, before, grown)
        self.assertIn("rebuilds=1", grown[0])
        # The labels drawn before the texture grew are drawn the same from the new texture.
        for x, y, width, height in ((10, 215, 250, 70), (290, 10, 200, 180)):
            changed = sum(1 for row in range(y, y + height) for column in range(x, x + width)
                          if pixel(shots["before"], column, row) != pixel(shots["after"], column, row))
            self.assertLess(changed, 20, (x, y))

    def test_scripts_take_plain_and_enlarged_screenshots_inside_their_documents(self):
        # G shows the probe's GUI label, which both pictures hold over what the cameras drew.
        log = self.replay("display 180 320\nwait 2\nkey down g\nwait 1\nkey up g\nwait 1\nkey down w\nwait 1\n"
                          "key up w\nwait 3\nkey down s\nwait 1\nkey up s\nkey down space\nwait 1\nkey up space\n"
                          "wait 3\nquit\n")
        self.assertIn("probe screenshot plain.png 0", log)
        self.assertIn("probe screenshot super.png 3", log)
        documents = os.path.join(self.folder, "home", "Documents")
        self.assertEqual(read_png_size(os.path.join(documents, "plain.png")), (180, 320, 2))
        self.assertEqual(read_png_size(os.path.join(documents, "super.png")), (540, 960, 2))
        # The probe's camera clears the left half blue over the black frame, multisampled; the larger picture is
        # drawn again for each of its tiles.
        blue, black = (0, 0, 255), (0, 0, 0)
        for name, scale in (("plain.png", 1), ("super.png", 3)):
            width, height, rows = read_png_rgb(os.path.join(documents, name))
            for y in (0, height // 2, height - 1):
                self.assertEqual([pixel(rows, x, y) for x in (0, width // 2 - 1, width // 2, width - 1)],
                                 [blue, blue, black, black], f"{name} row {y}")
            # Over the blue half, which each tile of the larger picture clears again.
            self.assertGreater(count_white(rows, 10 * scale, 10 * scale, 78 * scale, 24 * scale), 50 * scale,
                               f"{name}: the GUI's label at (10, 10)")
        self.assertFalse(os.path.exists(os.path.join(self.folder, "home", "outside.png")))
        self.assertEqual(sorted(os.listdir(documents)), ["plain.png", "super.png"])


if __name__ == "__main__":
    import unittest_main
    unittest_main.main(verbosity=2)

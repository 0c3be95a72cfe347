"""What the end-to-end tests share to drive the built game: the local game server on a port of its own, one run of the
game under a replay against it, a gate in front of the server that takes it away, refuses, holds back or trickles
chosen requests, the replay lines of its start, of a tap, of the back key, of a song left to run out of
life and of the first song quit, the log's lines that name an error, a test's own folder and server, and a copy of
the built game whose data files are links to the built ones but for those a test damages."""
import ctypes
import http.client
import http.server
import json
import os
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.request

# How long a request to the local server may take, how long the server may take to start or stop, and a display server
# to start, on a loaded machine.
REQUEST_TIMEOUT = 60
SERVER_TIMEOUT = 60
DISPLAY_TIMEOUT = 60

_prctl = ctypes.CDLL(None, use_errno=True).prctl
# The option of prctl by which the kernel signals a process when the thread that started it ends.
_PR_SET_PDEATHSIG = 1


def gone_with_this_process():
    """What a started process runs before its program (Popen's `preexec_fn`): started from the main thread, the
    kernel kills it when that thread ends, so that it goes with a test that no clean-up of its own outlives (killed
    by ctest's time limit, or by a signal). The kernel ties it to the starting thread, not the process, so one
    started from another thread (the gate's request threads, which end with their request, start the server again)
    is not tied. Either ends at once if the test's process was already gone."""
    parent = os.getpid()
    tied = threading.current_thread() is threading.main_thread()

    def ask():
        if tied:
            _prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
        if os.getppid() != parent:
            os._exit(1)

    return ask


class LocalServer:
    """The game server on the content folder's catalogue and pages and the game's bundles, keeping its data and the
    file it tells its port in below `folder`. `catalogue` stands in for the content's own catalogue (a changed copy of
    it); `extra` are options more."""

    def __init__(self, server, game, content, folder, catalogue=None, extra=()):
        self.folder = folder
        self.port_file = os.path.join(folder, "port")
        self.log_file = os.path.join(folder, "server.log")
        self.command = [server, "--content", catalogue or os.path.join(content, "Server"), "--pages",
                        os.path.join(content, "Server", "Pages"), "--bundles",
                        os.path.join(os.path.dirname(game), "Data", "Bundles"), "--port-file", self.port_file,
                        "--data", os.path.join(folder, "server"), *extra]
        self.process = None
        self.port = None
        self.url = None

    def start(self):
        """Starts the server (started again, on the port it had) and waits until it tells its port."""
        if os.path.exists(self.port_file):
            os.remove(self.port_file)
        os.makedirs(self.folder, exist_ok=True)
        command = self.command + (["--port", str(self.port)] if self.port else [])
        with open(self.log_file, "ab") as log:
            self.process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                                            preexec_fn=gone_with_this_process())
        deadline = time.monotonic() + SERVER_TIMEOUT
        while not (os.path.exists(self.port_file) and os.path.getsize(self.port_file)):
            if self.process.poll() is not None:
                raise AssertionError("the server stopped with code %d before it told its port; the end of its "
                                     "output:\n%s" % (self.process.returncode, self.output_end()))
            if time.monotonic() > deadline:
                self.stop()
                raise AssertionError("the server told no port in %s within %d s; the end of its output:\n%s"
                                     % (self.port_file, SERVER_TIMEOUT, self.output_end()))
            time.sleep(0.02)
        with open(self.port_file) as file:
            self.port = int(file.read())
        self.url = f"http://127.0.0.1:{self.port}/"
        return self

    def stop(self, kill=False):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL if kill else signal.SIGTERM)
        try:
            self.process.wait(timeout=SERVER_TIMEOUT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError("the server did not stop within %d s of being told to; the end of its output:\n%s"
                                 % (SERVER_TIMEOUT, self.output_end())) from None

    def output_end(self):
        with open(self.log_file, errors="replace") as log:
            return log.read()[-LOG_END:]

    def api(self, path, timeout=REQUEST_TIMEOUT):
        """The JSON answer to a request for the path below the server's address."""
        with urllib.request.urlopen(self.url + path, timeout=timeout) as reply:
            return json.loads(reply.read())


def linked_copy(game, folder, copied):
    """The built game in `folder`: its executable and the files `copied` (paths below its data folder) copies of their
    own, to be damaged, and every other file of its data folder a link to the built one. Answers the executable."""
    executable = os.path.join(folder, os.path.basename(game))
    os.makedirs(folder, exist_ok=True)
    shutil.copy(game, executable)
    built = os.path.join(os.path.dirname(game), "Data")
    for root, _, files in os.walk(built):
        below = os.path.relpath(root, built)
        os.makedirs(os.path.join(folder, "Data", below), exist_ok=True)
        for name in files:
            path = os.path.normpath(os.path.join(below, name))
            if path in copied:
                shutil.copy(os.path.join(root, name), os.path.join(folder, "Data", path))
            else:
                os.symlink(os.path.join(root, name), os.path.join(folder, "Data", path))
    return executable


def run_game(game, home, replay, text, url=None, timeout=600, log_file=None, arguments=(), **settings):
    """Runs the game once under the replay `text`, written to the file `replay`, in the user folder `home`, without a
    display, against the server at `url` when one is given; `arguments` are its command line's, `settings` more
    variables of its environment. Keeps the log in `log_file` when given. Answers (return code, the log: what it
    printed and its errors); a run past `timeout` seconds fails with every thread's stack (`run_process`)."""
    with open(replay, "w") as file:
        file.write(text)
    environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="", **settings)
    if url:
        environment["MORIK_SERVER_URL"] = url
    return run_process([game, *arguments], environment, timeout, log_file)


# How much of a log's end a failure shows: the last frames' lines and the crash report after them.
LOG_END = 6000
# How long the stacks of a game that ran past its time may take to gather on a loaded machine.
STACKS_TIMEOUT = 60


def run_process(command, environment, timeout, log_file=None):
    """Runs `command` from the root folder with its output and errors captured. Answers (return code, the log: what
    it printed, then its errors, where a crash report stands), and keeps the log in `log_file` when given. A run past
    `timeout` seconds has every thread's stack taken by the debugger before it is killed; they join the log file and
    the failure. The program ends with the test: killed if the wait for it fails, and with the test's process."""
    process = subprocess.Popen(command, env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd="/",
                               preexec_fn=gone_with_this_process())
    try:
        output, errors = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        stacks = thread_stacks(process.pid)
        process.kill()
        output, errors = process.communicate()
        log = (output + errors).decode(errors="replace")
        keep(log_file, log + "\n" + stacks)
        kept = " (the whole log and the stacks are in %s)" % log_file if log_file else ""
        raise AssertionError("%s ran past %d s and was killed%s. Where each thread stood:\n%s\nThe end of its log:\n%s"
                             % (os.path.basename(command[0]), timeout, kept, stacks, log[-LOG_END:])) from None
    except BaseException:
        # A stop signal's exception (unittest_main) ends the test and its clean-ups run: the program goes first.
        process.kill()
        process.wait()
        raise
    log = (output + errors).decode(errors="replace")
    keep(log_file, log)
    return process.returncode, log


def thread_stacks(pid):
    """The native stack of each thread of the running process `pid`, as the debugger prints them, or why not."""
    debugger = ["gdb", "-nx", "-batch", "-p", str(pid), "-iex", "set debuginfod enabled off",
                "-ex", "set pagination off", "-ex", "thread apply all bt"]
    try:
        run = subprocess.run(debugger, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             errors="replace", timeout=STACKS_TIMEOUT)
    except FileNotFoundError:
        return "(no stacks: gdb is not installed)\n"
    except subprocess.TimeoutExpired as late:
        return "(gdb took more than %d s; what it printed:)\n%s\n" % (STACKS_TIMEOUT, late.stdout or "")
    # The debugger's word of each thread it found as it attached says nothing the stacks do not.
    return "".join(line for line in (run.stdout + run.stderr).splitlines(keepends=True)
                   if not line.startswith("[New LWP "))


def stuck(what, seconds, process, log=None):
    """The failure of a wait of `seconds` for `what` that the running game `process` never brought: where each of its
    threads stood, then the end of its `log` so far (by default what it printed to its output pipe). The game is
    killed."""
    stacks = thread_stacks(process.pid) if process.poll() is None else "(the game had ended with code %d)\n" % (
        process.returncode)
    process.kill()
    process.wait()
    if log is None:
        output, _ = process.communicate()
        log = output.decode(errors="replace") if isinstance(output, bytes) else output or ""
    return AssertionError("waited %d s in vain for %s. Where each thread of the game stood:\n%s\n"
                          "The end of its log:\n%s" % (seconds, what, stacks, log[-LOG_END:]))


def display_number(read_end, display_server):
    """The number of the display that `display_server` (Xvfb with -displayfd) writes to the pipe `read_end`, which
    is closed; fails if none comes within its time."""
    with os.fdopen(read_end) as numbers:
        ready, _, _ = select.select([numbers], [], [], DISPLAY_TIMEOUT)
        number = numbers.readline().strip() if ready else ""
    if not number:
        display_server.kill()
        raise AssertionError("the display server told no display number within %d s (code %s)"
                             % (DISPLAY_TIMEOUT, display_server.poll()))
    return ":" + number


def keep(log_file, log):
    if log_file:
        with open(log_file, "w") as file:
            file.write(log)


def exit_report(code, log):
    """What a failure says of a run that ended with `code`: the code, the signal that ended it (a negative code), and
    the end of its log, where a crash report stands."""
    how = "with code %d" % code
    if code == -signal.SIGKILL:
        # The game cannot catch it, so no crash report follows.
        how += " (SIGKILL, from outside the game, such as the system's out-of-memory killer)"
    elif code < 0:
        try:
            how += " (%s)" % signal.Signals(-code).name
        except ValueError:
            how += " (signal %d)" % -code
    return "the game ended %s; the end of its log:\n%s" % (how, log[-LOG_END:])


def check_exit(code, log, expected=0):
    """Fails, with `exit_report`, unless the run ended with the `expected` code."""
    if code != expected:
        raise AssertionError("expected code %d: %s" % (expected, exit_report(code, log)))


def tap(point, frames=1, hold=1, finger=1):
    """A touch of the display point (x, y from the top left) let go `hold` frames later, then `frames` frames."""
    x, y = point
    return f"touch began {finger} {x} {y}\nwait {hold}\ntouch ended {finger} {x} {y}\nwait {frames}\n"


# The play screen's dialog at 640 x 960: the question that ends a new installation's lost first song answers RETRY
# (the song again) on the left and BACK (on to the account screen) on the right.
FIRST_SONG_RETRY = (190, 600)
FIRST_SONG_BACK = (450, 600)
# Frames from the title's START by which the first song, untouched, has lost its life and asks: its life runs out
# about 8 s into the song, the question shows some 900 frames after the tap.
FIRST_SONG_LOST = 1500


# Frames at most that the listen for a song's music may take: the downloads, the loading time, the server's replies.
LISTEN = 20000
# Frames after the listen for its music by which First Light, untouched on its easy or its normal chart, has run out
# of life at its tenth missed note and the half-second fade has begun the result's load: the result shows some 900
# frames in on easy and 950 on normal. The song's frames follow the stepped clock, so the count holds at any load.
LIFE_RUN_OUT = 1050
# Frames after a failed song's result has its score reply by which the result has run its experience gauge and offers
# its ways out (until then its buttons do nothing): the small gain of a failed song fills in under a second, and the
# gauge's sound follows.
RESULT_READY = 150


def song_heard(start):
    """The tap of a song's START at `start`, then the listen for its music: the frames after it count from the music's
    first sound, however long the downloads and the loading took."""
    return tap(start) + f"listen {LISTEN}\n"


def song_lost(settle, played=0):
    """The replay's lines after `song_heard` by which the song, untouched, has run out of life and its result is
    ready: the song's frames less the `played` ones the caller ran itself (before a pause, say), then `settle` (a
    settle line) for the result's load and score reply, then the result's gauge."""
    return [f"wait {LIFE_RUN_OUT - played}", settle, f"wait {RESULT_READY}"]


# The pause menu's QUIT at 640 x 960.
PAUSE_QUIT = (320, 540)
# Frames at most that a settle of a step through the first song runs: the server answers in real time.
FIRST_SONG_SETTLE = "settle 1500\n"


def first_song_quit(start, frames=300):
    """The title's START at `start` of a new installation, the first song paused by the back key once it plays and
    quit from its pause menu: the account screen, where the song would have ended, `frames` frames later. The way
    there for a test of what follows it; the lost song's own question is the menu flow's."""
    return (tap(start, 150) + FIRST_SONG_SETTLE + back_key(5) + FIRST_SONG_SETTLE + tap(PAUSE_QUIT, frames) +
            FIRST_SONG_SETTLE)


def back_key(frames=1):
    """The back key pressed for a frame, then `frames` frames."""
    return f"key down escape\nwait 1\nkey up escape\nwait {frames}\n"


def error_lines(log, marks, harmless=(), allowed=()):
    """The log's lines that hold one of the marks, but for those that start with a harmless beginning (a request's
    address, a reply echoed) or hold an allowed text."""
    return [line for line in log.splitlines() if any(mark in line for mark in marks)
            and not line.startswith(tuple(harmless)) and not any(text in line for text in allowed)]


# The replay's line by which the device's push service fails, as it does on the desktop: the title, which asks for a
# device token on each visit, goes on at once.
NO_PUSH_SERVICE = "notification error no push service"


def replay_start(width=640, height=960, wait=None):
    """The replay's first lines: a display of `width` x `height`, a device with no push service, then `wait` frames
    when given."""
    return [f"display {width} {height}", NO_PUSH_SERVICE] + ([f"wait {wait}"] if wait is not None else [])


def temporary_folder(add_cleanup, prefix=None):
    """A new folder, removed with all it holds by the clean-up that `add_cleanup` (a test's `addCleanup`, or its
    class's `addClassCleanup`) registers."""
    folder = tempfile.mkdtemp(prefix=prefix)
    add_cleanup(shutil.rmtree, folder, ignore_errors=True)
    return folder


def started_server(add_cleanup, server, game, content, folder, extra=(), catalogue=None):
    """The local game server below `folder` (on `catalogue` in place of the content's when given), started, and
    stopped by the clean-up that `add_cleanup` registers (before a folder's removal registered earlier)."""
    started = LocalServer(server, game, content, folder, catalogue, extra=extra).start()
    add_cleanup(started.stop)
    return started


class LiveLog:
    """The lines a running game prints to its output pipe, read as they come by a thread of their own, for a test to
    wait for the line that shows an event rather than for a time."""

    def __init__(self, process):
        self.process = process
        self.lines = []
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in iter(self.process.stdout.readline, ""):
            with self.changed:
                self.lines.append(line.rstrip("\n"))
                self.changed.notify_all()
        with self.changed:
            self.ended = True
            self.changed.notify_all()

    ended = False

    def text(self):
        with self.changed:
            return "".join(line + "\n" for line in self.lines)

    def wait_for(self, what, test, after=0, seconds=120):
        """The index of the first line from `after` on that passes `test`, once the game has printed it; the game's
        stacks and log end as the failure if it has not within `seconds`, or ends first."""
        deadline = time.monotonic() + seconds
        with self.changed:
            while True:
                found = next((at for at in range(after, len(self.lines)) if test(self.lines[at])), None)
                if found is not None:
                    return found
                left = deadline - time.monotonic()
                if self.ended or left <= 0:
                    break
                self.changed.wait(min(left, 1))
        raise stuck(what, seconds, self.process, self.text())

    def frames_after(self, count, at=None, prefix="probe frame "):
        """Waits until the game has printed `count` more of the lines that begin each of its frames, from the line
        `at` on (by default from now); answers the index of the last of them."""
        at = len(self.lines) if at is None else at
        for _ in range(count):
            at = self.wait_for("%d frames more" % count, lambda line: line.startswith(prefix), at) + 1
        return at - 1

    def finish(self, timeout):
        """The whole log once the game has ended, within `timeout` (subprocess.TimeoutExpired otherwise)."""
        self.process.wait(timeout=timeout)
        self.reader.join(timeout)
        return self.text()


class WindowFrames:
    """Counts the pictures the game puts in its window, as the display server reports each drawing in it: a picture at
    rest is one that stays the same over frames the game drew, which a game held up for a while does not pass."""

    def __init__(self, display_name, window):
        from Xlib import display
        from Xlib.ext import damage
        self.connection = display.Display(display_name)
        self.connection.damage_query_version()
        target = self.connection.create_resource_object("window", int(window))
        target.damage_create(damage.DamageReportRawRectangles)
        self.connection.sync()
        self.count = 0
        self.changed = threading.Condition()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while True:
            try:
                event = self.connection.next_event()
            except Exception:  # the display server has gone with the test
                return
            if type(event).__name__ == "DamageNotify":
                with self.changed:
                    self.count += 1
                    self.changed.notify_all()

    def wait(self, more, seconds=120):
        """Waits until the game has drawn `more` pictures; false if it has not within `seconds`."""
        deadline = time.monotonic() + seconds
        with self.changed:
            until = self.count + more
            while self.count < until:
                left = deadline - time.monotonic()
                if left <= 0:
                    return False
                self.changed.wait(left)
        return True


# A trickled reply sends one byte this often, for at most this long.
TRICKLE_GAP = 1.0
TRICKLE_SECONDS = 90


class Gate(http.server.ThreadingHTTPServer):
    """Forwards every request to the local server, but for the outages and the trickle it was given. An outage names
    a piece of a request's address: the first such request after the outage before it stops the server and is left
    without an answer; the next request of any kind starts the server again and is answered. An outage given as
    (piece, after) waits for a request with the piece `after` to be answered first. The trickled request is answered a
    byte at a time. `refusals` maps a piece to how many of its requests in a row are left without an answer while
    the server stays up; `delays` maps a piece to the seconds by which the answers of its requests are held back.
    `down_through` names a piece for a server that is gone from the start: every request is left without an answer
    until one with the piece has been, and the next starts the server, as after an outage."""
    daemon_threads = True

    def __init__(self, server, outages=(), trickle=None, refusals=None, delays=None, down_through=None):
        super().__init__(("127.0.0.1", 0), GateHandler)
        self.server = server
        self.down_through = down_through
        if down_through is not None:
            server.stop()
        self.outages = list(outages)
        self.trickle = trickle
        self.refusals = dict(refusals or {})
        self.delays = dict(delays or {})
        self.down = None
        self.events = []
        self.forwarded = []
        self.gaps = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self.serve_forever, daemon=True)
        self.thread.start()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.server_address[1]}/"

    def stop(self):
        self.shutdown()
        self.server_close()

    def passage(self, path):
        """What happens to a request: "refuse", "trickle" or "forward"."""
        with self.lock:
            if self.down_through is not None:
                self.events.append(("unanswered", path))
                if self.down_through in path:
                    self.down = self.down_through
                    self.down_through = None
                return "refuse"
            for piece, left in self.refusals.items():
                if left > 0 and piece in path:
                    self.refusals[piece] = left - 1
                    self.events.append(("refused", piece))
                    return "refuse"
            if self.down is not None:
                self.server.start()
                self.events.append(("back", self.down))
                self.down = None
                self.forwarded.append(path)
                return "forward"
            if self.outages and isinstance(self.outages[0], tuple):
                if self.outages[0][1] in path:
                    self.outages[0] = self.outages[0][0]
                self.forwarded.append(path)
                return "forward"
            if self.outages and self.outages[0] in path:
                self.down = self.outages.pop(0)
                self.server.stop()
                self.events.append(("down", self.down))
                return "refuse"
            if self.trickle and self.trickle in path:
                self.trickle = None
                self.events.append(("trickle", path))
                return "trickle"
            self.forwarded.append(path)
            return "forward"


class GateHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def do_GET(self):
        gate = self.server
        passage = gate.passage(self.path)
        self.close_connection = True
        if passage == "refuse":
            return
        delay = next((seconds for piece, seconds in gate.delays.items() if piece in self.path), 0)
        if delay:
            time.sleep(delay)
        connection = http.client.HTTPConnection("127.0.0.1", gate.server.port, timeout=REQUEST_TIMEOUT)
        connection.request("GET", self.path)
        reply = connection.getresponse()
        body = reply.read()
        connection.close()
        self.send_response(reply.status)
        self.send_header("Content-Type", reply.getheader("Content-Type", "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        if passage == "forward":
            self.wfile.write(body)
            return
        # A byte a second, until the game lets go or the bound is reached.
        start = last = time.monotonic()
        try:
            for byte in body:
                if time.monotonic() - start > TRICKLE_SECONDS:
                    break
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
                time.sleep(TRICKLE_GAP)
                now = time.monotonic()
                gate.gaps.append(now - last)
                last = now
        except OSError:
            pass

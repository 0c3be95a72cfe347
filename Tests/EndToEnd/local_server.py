"""What the end-to-end tests share to drive the built game: the local game server on a port of its own, one run of the
game under a replay against it, the replay lines of its start, of a tap and of the back key, the log's lines that name
an error, and a test's own folder and server."""
import json
import os
import shutil
import signal
import subprocess
import tempfile
import time
import urllib.request


class LocalServer:
    """The game server on the content folder's catalogue and pages and the game's bundles, keeping its data and the
    file it tells its port in below `folder`. `catalogue` stands in for the content's own catalogue (a changed copy of
    it); `extra` are options more."""

    def __init__(self, server, game, content, folder, catalogue=None, extra=()):
        self.folder = folder
        self.port_file = os.path.join(folder, "port")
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
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 60
        while not (os.path.exists(self.port_file) and os.path.getsize(self.port_file)):
            if self.process.poll() is not None:
                raise AssertionError("the server stopped")
            if time.monotonic() > deadline:
                self.stop()
                raise AssertionError("the server did not start")
            time.sleep(0.02)
        with open(self.port_file) as file:
            self.port = int(file.read())
        self.url = f"http://127.0.0.1:{self.port}/"
        return self

    def stop(self, kill=False):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL if kill else signal.SIGTERM)
        self.process.wait()

    def api(self, path, timeout=None):
        """The JSON answer to a request for the path below the server's address."""
        with urllib.request.urlopen(self.url + path, timeout=timeout) as reply:
            return json.loads(reply.read())


def run_game(game, home, replay, text, url=None, timeout=600, log_file=None, arguments=(), **settings):
    """Runs the game once under the replay `text`, written to the file `replay`, in the user folder `home`, without a
    display, against the server at `url` when one is given; `arguments` are its command line's, `settings` more
    variables of its environment. Keeps the log in `log_file` when given. Answers (return code, the log: what it
    printed and its errors)."""
    with open(replay, "w") as file:
        file.write(text)
    environment = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay, DISPLAY="", **settings)
    if url:
        environment["MORIK_SERVER_URL"] = url
    try:
        result = subprocess.run([game, *arguments], env=environment, capture_output=True, text=True,
                                timeout=timeout, cwd="/")
    except subprocess.TimeoutExpired as timeout_error:
        # What the game printed before it was stopped says where it stood.
        log = "".join(part.decode(errors="replace") if isinstance(part, bytes) else part
                      for part in (timeout_error.stdout, timeout_error.stderr) if part)
        if log_file:
            with open(log_file, "w") as file:
                file.write(log)
        raise AssertionError("the game ran past %d s; the end of its log:\n%s" % (timeout, log[-3000:]))
    log = result.stdout + result.stderr
    if log_file:
        with open(log_file, "w") as file:
            file.write(log)
    return result.returncode, log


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


def first_song_lost(start, frames=300):
    """The title's START at `start` of a new installation, the first song left untouched until its life runs out,
    and its question answered BACK: the account screen, `frames` frames later."""
    return tap(start, FIRST_SONG_LOST) + tap(FIRST_SONG_BACK, frames)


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


def started_server(add_cleanup, server, game, content, folder, extra=()):
    """The local game server below `folder`, started, and stopped by the clean-up that `add_cleanup` registers
    (before a folder's removal registered earlier)."""
    started = LocalServer(server, game, content, folder, extra=extra).start()
    add_cleanup(started.stop)
    return started

"""For tests whose pass depends on the clock: tells a machine that held the test's processes for a while (a stall at
load, or SIGSTOP) from a fault of what they run, so that a step that failed while they were held is tried again."""
import os
import sys
import threading
import time

# How often the watch looks, and the gap between two looks that means the test's own process was held.
LOOK_EVERY = 0.1
HELD_GAP = 1.0


def descendants(pid):
    """The processes started under `pid`, by any of its threads, and under those."""
    found = []
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return found
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/children" % (pid, task)) as children:
                for child in children.read().split():
                    found.append(int(child))
                    found += descendants(int(child))
        except OSError:
            pass
    return found


def is_stopped(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] in "Tt"
    except (OSError, IndexError):
        return False


class StallWatch:
    """A thread of the test's process that looks every LOOK_EVERY seconds, from entering the block to leaving it: the
    processes were held once a look came more than HELD_GAP seconds after the one before (this process was held), or
    found a process started under this one stopped."""

    def __init__(self):
        self.held = False
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._watch, daemon=True)

    def _watch(self):
        last = time.monotonic()
        while not self._done.wait(LOOK_EVERY):
            now = time.monotonic()
            if now - last > HELD_GAP or any(is_stopped(pid) for pid in descendants(os.getpid())):
                self.held = True
            last = now

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exception):
        self._done.set()
        self._thread.join()
        return False


def retried_when_held(attempt, attempts=3):
    """attempt()'s result. An attempt that fails while the processes were held is tried again, up to `attempts` in
    all; a failure of an attempt that ran unheld, or of the last, goes through."""
    for left in reversed(range(attempts)):
        with StallWatch() as watch:
            try:
                return attempt()
            except Exception as failure:
                if left == 0 or not watch.held:
                    raise
                print("The processes were held during a timed step, which failed (%s): trying it again" %
                      str(failure).splitlines()[0] if str(failure) else type(failure).__name__, file=sys.stderr)

"""The end of every end-to-end script: runs its tests as unittest.main does. When they passed but some skipped
themselves, it says which and why, one line each beginning "Skipped: ", and ends with SKIPPED, which ctest takes for a
skipped test (each script's SKIP_RETURN_CODE in Tests/CMakeLists.txt): the run's summary lists the entry as skipped,
and ./check prints these lines after it, in place of a pass that tested less without a word. A stop signal (SIGTERM,
SIGINT) fails the test under way where it stands and runs its clean-ups, so that its server and folder go with it;
no test after it starts, and a second signal ends the process at once."""
import signal
import sys
import unittest

# The exit code of a run whose tests passed but for those that skipped themselves.
SKIPPED = 77


class Stopped(Exception):
    """A stop signal came while a test ran."""


def stop(number, frame):
    signal.signal(number, signal.SIG_DFL)
    raise Stopped("stopped by %s" % signal.Signals(number).name)


class StoppingResult(unittest.TextTestResult):
    """A result that starts no test after one that a stop signal ended, nor a subtest after one it ended."""

    def addError(self, test, err):
        super().addError(test, err)
        self.stop_after(err)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        self.stop_after(err)

    def stop_after(self, err):
        if err is not None and issubclass(err[0], Stopped):
            self.failfast = True
            self.stop()


class StoppingRunner(unittest.TextTestRunner):
    resultclass = StoppingResult


def main(verbosity=1):
    for number in (signal.SIGTERM, signal.SIGINT):
        signal.signal(number, stop)
    result = unittest.main(module="__main__", exit=False, verbosity=verbosity, testRunner=StoppingRunner).result
    if not result.wasSuccessful():
        sys.exit(1)
    for test, reason in result.skipped:
        # A run of one test, as a ctest entry of one method is, needs no name of it.
        named = "" if result.testsRun == 1 else test.id().removeprefix("__main__.") + ": "
        print("Skipped: %s%s" % (named, reason), flush=True)
    sys.exit(SKIPPED if result.skipped else 0)

"""The end of every end-to-end script: runs its tests as unittest.main does. When they passed but some skipped
themselves, it says which and why, one line each beginning "Skipped: ", and ends with SKIPPED, which ctest takes for a
skipped test (each script's SKIP_RETURN_CODE in Tests/CMakeLists.txt): the run's summary lists the entry as skipped,
and ./check prints these lines after it, in place of a pass that tested less without a word."""
import sys
import unittest

# The exit code of a run whose tests passed but for those that skipped themselves.
SKIPPED = 77


def main(verbosity=1):
    result = unittest.main(module="__main__", exit=False, verbosity=verbosity).result
    if not result.wasSuccessful():
        sys.exit(1)
    for test, reason in result.skipped:
        # A run of one test, as a ctest entry of one method is, needs no name of it.
        named = "" if result.testsRun == 1 else test.id().removeprefix("__main__.") + ": "
        print("Skipped: %s%s" % (named, reason), flush=True)
    sys.exit(SKIPPED if result.skipped else 0)

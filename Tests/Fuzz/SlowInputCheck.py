#!/usr/bin/python3
"""Runs a fuzz target on one input with a processor-time limit it cannot keep, and checks that the input is
reported as too slow, not as a crash: the target says so, keeps the input as a slow one where the fuzzer keeps its
findings, and ends with the fuzzer's code for an input that took too long.

Usage: SlowInputCheck.py FUZZER INPUT"""
import os
import subprocess
import sys
import tempfile

TOO_SLOW_EXIT_CODE = 70


def main(fuzzer, input_path):
    with open(input_path, "rb") as file:
        data = file.read()
    with tempfile.TemporaryDirectory() as folder:
        environment = dict(os.environ, VELTO_FUZZ_WORK_SECONDS="0.000000001", ASAN_OPTIONS="detect_leaks=0")
        run = subprocess.run([fuzzer, "-artifact_prefix=" + folder + "/", input_path], env=environment,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
        kept = sorted(os.listdir(folder))
        problems = []
        if run.returncode != TOO_SLOW_EXIT_CODE:
            problems.append(f"ended with {run.returncode}, not {TOO_SLOW_EXIT_CODE}")
        if "ERROR: too slow: an input of %d bytes took" % len(data) not in run.stderr:
            problems.append("did not say that the input was too slow")
        if "deadly signal" in run.stderr:
            problems.append("reported the slow input as a crash")
        if len(kept) != 1 or not kept[0].startswith("slow-"):
            problems.append(f"kept {kept}, not one slow input")
        elif open(os.path.join(folder, kept[0]), "rb").read() != data:
            problems.append("kept other bytes than the input's")
        elif os.path.join(folder, kept[0]) not in run.stderr:
            problems.append("did not say where the slow input is kept")
    if problems:
        print("The fuzz target " + "; ".join(problems) + ". What it wrote:\n" + run.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))

#!/usr/bin/env python3
"""Prints, one a line, the seconds at which strokes begin in a sound file, as another program than the builder hears
them: sox decodes the file to one channel at 44.1 kHz, and a stroke begins where the loudness of a millisecond jumps
well above that of the milliseconds just before it."""
import array
import subprocess
import sys

RATE = 44100
HOP = 44  # about a millisecond
RISE = 3.0  # how many times louder than just before
FLOOR = 0.03  # of the loudest millisecond
GAP = 0.06  # seconds in which no second stroke begins


def main():
    raw = subprocess.run(["sox", sys.argv[1], "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r", str(RATE),
                          "-"], check=True, capture_output=True).stdout
    samples = array.array("h")
    samples.frombytes(raw)
    loudness = []
    for start in range(0, len(samples) - HOP, HOP):
        block = samples[start:start + HOP]
        loudness.append(max(max(block), -min(block)))
    floor = FLOOR * max(loudness)
    last = -GAP
    for hop in range(len(loudness)):
        before = max(loudness[max(hop - 12, 0):max(hop - 2, 0)], default=0)
        time = hop * HOP / RATE
        if loudness[hop] >= floor and loudness[hop] >= RISE * max(before, 1) and time - last >= GAP:
            # The stroke begins in the first millisecond of the rise.
            first = hop
            while first > hop - 2 and loudness[first - 1] >= RISE * max(before, 1) / 4:
                first -= 1
            last = first * HOP / RATE
            print(f"{last:.4f}")


if __name__ == "__main__":
    main()

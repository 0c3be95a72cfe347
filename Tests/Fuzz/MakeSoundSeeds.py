#!/usr/bin/env python3
"""Writes the seeds of the sound decoder fuzz target into a folder: WAV files of a few sample forms, one with a list
of text chunks, a hand-made AIFF, and an Ogg Vorbis file made by the sox tool.

    MakeSoundSeeds.py FOLDER
"""
import math
import os
import struct
import subprocess
import sys


def chunk(kind, data, big_endian=False):
    size = struct.pack(">I" if big_endian else "<I", len(data))
    return kind + size + data + (b"\0" if len(data) % 2 else b"")


def tone(frames, channels):
    return [int(12000 * math.sin(frame * 0.3 + channel)) for frame in range(frames) for channel in range(channels)]


def wav(channels, rate, bits, extra=b""):
    samples = tone(200, channels)
    if bits == 8:
        data = bytes((value >> 8) + 128 for value in samples)
    else:
        data = struct.pack("<%dh" % len(samples), *samples)
    block = channels * bits // 8
    header = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    body = b"WAVE" + chunk(b"fmt ", header) + extra + chunk(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def aiff(channels, rate):
    samples = tone(200, channels)
    # The rate as an 80-bit extended float.
    exponent = int(math.floor(math.log2(rate)))
    mantissa = int(rate * 2 ** (63 - exponent))
    extended = struct.pack(">HQ", 16383 + exponent, mantissa)
    common = struct.pack(">hIh", channels, len(samples) // channels, 16) + extended
    sound = struct.pack(">II", 0, 0) + struct.pack(">%dh" % len(samples), *samples)
    body = b"AIFF" + chunk(b"COMM", common, True) + chunk(b"SSND", sound, True)
    return b"FORM" + struct.pack(">I", len(body)) + body


def main(folder):
    os.makedirs(folder, exist_ok=True)
    info = chunk(b"LIST", b"INFO" + chunk(b"ISFT", b"seed\0") + chunk(b"INAM", b"tone\0"))
    seeds = {
        "wav-16-stereo": wav(2, 22050, 16),
        "wav-8-mono-with-list": wav(1, 11025, 8, info),
        "aiff-16-mono": aiff(1, 8000),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    source = os.path.join(folder, "wav-16-stereo")
    subprocess.run(["sox", source, os.path.join(folder, "ogg-stereo.ogg")], check=True)
    os.rename(os.path.join(folder, "ogg-stereo.ogg"), os.path.join(folder, "ogg-stereo"))


if __name__ == "__main__":
    main(sys.argv[1])

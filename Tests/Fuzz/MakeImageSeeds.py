#!/usr/bin/env python3
"""Writes the seeds of the image reader fuzz target into a folder: PNG files of several colour types, a JPEG made by
the cjpeg tool, stored textures and cubemaps, and compressed blocks. Each seed starts with the byte that picks its
reader.

    MakeImageSeeds.py FOLDER
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

IMAGE_FILE, STORED_TEXTURE, STORED_CUBEMAP, BLOCKS = 0, 1, 2, 3


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, depth, colour, rows, palette=b"", transparency=b"", interlace=0):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    body = b"".join(b"\0" + row for row in rows)
    parts = [b"\x89PNG\r\n\x1a\n", chunk(b"IHDR", header)]
    if palette:
        parts.append(chunk(b"PLTE", palette))
    if transparency:
        parts.append(chunk(b"tRNS", transparency))
    parts += [chunk(b"gAMA", struct.pack(">I", 45455)), chunk(b"IDAT", zlib.compress(body)), chunk(b"IEND", b"")]
    return b"".join(parts)


def jpeg(folder):
    ppm = os.path.join(folder, "seed.ppm")
    out = os.path.join(folder, "seed.jpg")
    with open(ppm, "wb") as f:
        f.write(b"P6\n8 8\n255\n" + bytes((x * 30) % 256 for x in range(8 * 8 * 3)))
    try:
        subprocess.run(["cjpeg", "-outfile", out, ppm], check=True)
    except (OSError, subprocess.CalledProcessError):
        return None
    with open(out, "rb") as f:
        return f.read()


def stored(width, height, fmt, image_size, count, pixels, mip=0, cube=False):
    data = struct.pack("<i", 3) + b"Sky\0"
    data += struct.pack("<iiii", width, height, image_size, fmt) + bytes([mip, 1, 1, 0])
    data += struct.pack("<ii", count, 4 if cube else 2)
    data += struct.pack("<iifi", 1, 1, 0.0, 0) + struct.pack("<ii", 0, 0)
    data += struct.pack("<i", len(pixels)) + pixels
    data += b"\0" * (-len(data) % 4)
    if cube:
        data += struct.pack("<i", 6) + b"\0" * 48
    return data


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "rgba.png": bytes([IMAGE_FILE]) + png(2, 2, 8, 6, [bytes(range(8)), bytes(range(8, 16))]),
        "palette.png": bytes([IMAGE_FILE]) + png(2, 1, 8, 3, [b"\0\1"], b"\xff\0\0\0\xff\0", b"\x80"),
        "grey16.png": bytes([IMAGE_FILE]) + png(1, 2, 16, 0, [b"\x12\x34", b"\xab\xcd"]),
        "interlaced.png": bytes([IMAGE_FILE]) + png(3, 3, 8, 2, [bytes(9)] * 3, interlace=1),
        "rgba32.texture": bytes([STORED_TEXTURE]) + stored(2, 2, 4, 16, 1, bytes(range(16))),
        "mips.texture": bytes([STORED_TEXTURE]) + stored(4, 2, 4, 44, 1, bytes(44), mip=1),
        "dxt1.texture": bytes([STORED_TEXTURE]) + stored(4, 4, 10, 8, 1, b"\0\xf8\x1f\0\xe4\xe4\xe4\xe4"),
        "etc2.texture": bytes([STORED_TEXTURE]) + stored(6, 6, 45, 18, 1, bytes(18)),
        "pvrtc.texture": bytes([STORED_TEXTURE]) + stored(8, 8, 32, 32, 1, bytes(range(32))),
        "cube.texture": bytes([STORED_CUBEMAP]) + stored(1, 1, 4, 4, 6, bytes(24), cube=True),
        "blocks": bytes([BLOCKS, 33, 7, 9]) + bytes(range(64)),
    }
    with tempfile.TemporaryDirectory() as scratch:
        made = jpeg(scratch)
        if made:
            seeds["photo.jpg"] = bytes([IMAGE_FILE]) + made
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

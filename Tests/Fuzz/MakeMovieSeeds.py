#!/usr/bin/python3
"""Writes the seeds of the movie reader: tiny movies in a few containers and codecs, made by
the system's video tool from a test pattern, a few frames each."""
import pathlib
import subprocess
import sys

# name, container options and codec options
MOVIES = [
    ("lossless.mkv", ["-c:v", "ffv1", "-pix_fmt", "bgr0"]),
    ("mpeg4.mp4", ["-c:v", "mpeg4", "-q:v", "10"]),
    ("motion-jpeg.avi", ["-c:v", "mjpeg", "-q:v", "10"]),
    ("odd-size.mov", ["-c:v", "mpeg4", "-vf", "scale=17:9"]),
]


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, options in MOVIES:
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=16x16:rate=5:duration=0.6"]
                       + options + [str(folder / name)], check=True)


if __name__ == "__main__":
    main()

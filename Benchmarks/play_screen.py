#!/usr/bin/env python3
"""The play screen's frames for the play-screen benchmarks: the built game under replay at 607 x 1080, against the
local game server, plays the densest chart the game ships perfectly (every note hit, so the hit effects, the combo,
the score and the gauges move as in a good play, and the bonus mode starts), with the software GL driver on the
game's thread. The replay records how long each frame took, from one tick to the next; the song's frames, from
its music's first sound to its last note's end, are written to OUT, one line each: the wall clock's milliseconds,
then the main thread's processor milliseconds.

    play_screen.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER OUT
"""
import os
import shutil
import sys
import tempfile

GAME, SERVER, CONTENT, OUT = (os.path.abspath(argument) for argument in sys.argv[1:5])
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Tests", "EndToEnd"))
import chart_scores  # noqa: E402
import local_server  # noqa: E402
from play_harness import Touches, music_start, play_perfectly, song_frame  # noqa: E402
import saved_files  # noqa: E402
from densest_play import DIFFICULTY, HEIGHT, READY_START, SCALE, SONG, WIDTH  # noqa: E402

CHARGE_GAUGE = (round(490 * SCALE), round((568 + 420 + 88) * SCALE))
LANES = tuple(round(x * SCALE) for x in (120, 320, 520))
FINGER_Y = round(860 * SCALE)
FLICK, STROKE = 20, 10
LISTEN = 20000


def start_of_play(mix=None):
    x, y = READY_START
    return (f"display {WIDTH} {HEIGHT}\nwait 5\nlevel SongReady\nsettle 3000\ntouch began 1 {x} {y}\nwait 1\n"
            f"touch ended 1 {x} {y}\n" + (f"sound {mix}\n" if mix else "") + f"listen {LISTEN}\n")


def run(home, text, folder):
    code, log = local_server.run_game(GAME, home, os.path.join(folder, "run.replay"), text, SERVER_URL, timeout=1800)
    local_server.check_exit(code, log)
    return log


def install(home):
    saved_files.install(home, SERVER_URL, "Bench")
    with open(os.path.join(home, "Preferences", "preferences.txt"), "a") as file:
        for key, value in (("selectedMusicId", str(SONG)), ("playDifficulty", str(DIFFICULTY))):
            file.write("s %s %s\n" % (key, saved_files.encipher(value)))


def gauge_frame(touches, notes):
    """Soon after the fiftieth hit fills the bonus gauge, with no note of the gauge's lane near."""
    hits = sorted(note["time"] + note["duration"] for note in notes)
    moment = hits[49] + 0.3
    while any(note["lane"] == 2 and note["time"] - 0.4 < moment < note["time"] + note["duration"] + 0.4
              for note in notes):
        moment += 0.1
    return song_frame(touches, moment)


def main(folder):
    bundles = os.path.join(os.path.dirname(GAME), "Data", "Bundles")
    notes = chart_scores.read_notes(chart_scores.chart_text(os.path.join(bundles, "charts",
                                                                         "%d-%d.bundle" % (SONG, DIFFICULTY))))
    # Where the music begins after the listen, from a run with nobody touching.
    home = os.path.join(folder, "calibration")
    install(home)
    mix = os.path.join(folder, "calibration.wav")
    log = run(home, start_of_play(mix) + "wait 500\nquit\n", folder)
    touches = Touches(music_start(mix, log, 500), LANES, FINGER_Y)
    end = play_perfectly(touches, notes, FLICK, STROKE)
    touches.press(gauge_frame(touches, notes), 11, CHARGE_GAUGE)
    last = song_frame(touches, notes[-1]["time"] + notes[-1]["duration"])
    frames = os.path.join(folder, "frames.txt")
    home = os.path.join(folder, "play")
    install(home)
    run(home, touches.replay(start_of_play() + f"frames {frames}\n", max(end, last) + 10), folder)
    with open(frames) as file:
        lines = file.readlines()
    if len(lines) < last:
        raise SystemExit("the song ran %d frames of %d" % (len(lines), last))
    with open(OUT, "w") as file:
        file.writelines(lines[:last])


if __name__ == "__main__":
    with tempfile.TemporaryDirectory(prefix="play-screen-") as folder:
        server = local_server.LocalServer(SERVER, GAME, CONTENT, folder).start()
        SERVER_URL = server.url
        try:
            main(folder)
        finally:
            server.stop()

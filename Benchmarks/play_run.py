#!/usr/bin/env python3
"""The frames of a whole play for the play-run benchmark: the built game under replay at 607 x 1080, against the local
game server, with the software GL driver on the game's thread, goes from the title through home and song select
(which opens on Copper Sparrow, the saved choice) to Get Ready at normal, plays the whole chart perfectly with a pause
in its middle (the play's pause button, then resume, and the countdown), and ends in the result. The frames from the
music's first sound to a few seconds into the result are written to OUT, one line each: the wall clock's
milliseconds, then the main thread's processor milliseconds. Screenshots of the pause menu and of the result go to
PLAY_RUN_SHOTS (a folder) when that is set. Each RUN given (LABEL:NAME=VALUE,NAME=VALUE...) times the play again with
those variables set, one after another, and then each line starts with its run's label.

    play_run.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER OUT [RUN ...]

Touches are timed from the music, as in play_screen.py: a first run with nobody touching finds where the music
begins after the listen for it; a second run, played up to the pause and resumed, finds where it begins again after
the countdown, which a second listen waits for; the third is the one timed.
"""
import os
import re
import shutil
import sys
import tempfile

GAME, SERVER, CONTENT, OUT = (os.path.abspath(argument) for argument in sys.argv[1:5])


def parse_run(text):
    label, _, settings = text.partition(":")
    return label, dict(setting.split("=", 1) for setting in settings.split(",") if setting)


RUNS = [parse_run(text) for text in sys.argv[5:]]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Tests", "EndToEnd"))
import chart_scores  # noqa: E402
import local_server  # noqa: E402
from play_harness import Touches, first_sound_frame, play_perfectly, song_frame  # noqa: E402
import saved_files  # noqa: E402
from densest_play import HEIGHT, READY_START, SCALE, SONG, WIDTH  # noqa: E402

NORMAL = 1
LANES = tuple(round(x * SCALE) for x in (120, 320, 520))
FINGER_Y = round(860 * SCALE)
FLICK, STROKE = 20, 10
LISTEN = 20000
SETTLE = "settle 3000"


def layout(x, y):
    """A point of the tall layout (640 x 1136, from the top left) on the display."""
    return round(x * SCALE), round(y * SCALE)


TITLE_START = layout(320, 966)
HOME_PLAY = layout(320, 798)
SONG_SELECT_PLAY = layout(470, 858)
# The play's heads-up layer is 960 units high, centred on the display.
PAUSE_BUTTON = (round(WIDTH / 2 - 280 * HEIGHT / 1136), round(HEIGHT / 2 - 360 * HEIGHT / 1136))
RESUME_BUTTON = (round(WIDTH / 2), round(HEIGHT / 2 - 60 * HEIGHT / 1136))
# Frames that the pause menu stays before resume is pressed.
PAUSED_FRAMES = 60
# Seconds of the result timed after the last note's end: the fade and the level switch to it, and its first frames.
RESULT_SECONDS = 8


def tap(point, frames):
    return local_server.tap(point, frames)


def to_play(mix=None):
    """From the title to the play's music, each step settled: the commands after the listen follow the music."""
    x, y = READY_START
    return (f"display {WIDTH} {HEIGHT}\n{local_server.NO_PUSH_SERVICE}\nwait 600\n{SETTLE}\n" +
            tap(TITLE_START, 200) + f"{SETTLE}\n" + tap(HOME_PLAY, 200) + f"{SETTLE}\n" +
            tap(SONG_SELECT_PLAY, 200) + f"{SETTLE}\ntouch began 1 {x} {y}\nwait 1\ntouch ended 1 {x} {y}\n" +
            (f"sound {mix}\n" if mix else "") + f"listen {LISTEN}\n")


def install(home, url):
    saved_files.install(home, url, "Bench")
    with open(os.path.join(home, "Preferences", "preferences.txt"), "a") as file:
        for key, value in (("selectedMusicId", str(SONG)), ("playDifficulty", str(NORMAL))):
            file.write("s %s %s\n" % (key, saved_files.encipher(value)))


def run(folder, name, url, text, settings=None):
    home = os.path.join(folder, name)
    install(home, url)
    code, log = local_server.run_game(GAME, home, os.path.join(folder, name + ".replay"), text, url, timeout=1800,
                                      **(settings or {}))
    local_server.check_exit(code, log)
    return log


def heard(log, which):
    """The frames that the replay's listen number `which` (from 0) took."""
    return int(re.findall(r"Replay heard sound after (\d+) frames", log)[which])


def music_start(mix, waited, frames):
    start = first_sound_frame(mix, waited + frames) - waited
    assert 0 <= start < 1, "the listen ended with the frame after the music's first sound: %s" % start
    return start


def pause_time(notes):
    """A song time near the chart's middle with no note due or held within a second of it."""
    middle = (notes[0]["time"] + notes[-1]["time"] + notes[-1]["duration"]) / 2
    moment = middle
    while any(note["time"] - 1 < moment < note["time"] + note["duration"] + 1 for note in notes):
        moment += 0.05
    return moment


def split(touches, before):
    """The touches' events before the frame `before`, and those from then on."""
    events = sorted(touches.events)
    return [event for event in events if event[0] < before], [event for event in events if event[0] >= before]


def replay(start, events, last_frame):
    touches = Touches(0)
    touches.events = list(events)
    return touches.replay(start, last_frame)[:-len("quit\n")]


def main(folder, url, shots):
    bundles = os.path.join(os.path.dirname(GAME), "Data", "Bundles")
    notes = chart_scores.read_notes(chart_scores.chart_text(os.path.join(bundles, "charts",
                                                                         "%d-%d.bundle" % (SONG, NORMAL))))
    mix = os.path.join(folder, "start.wav")
    log = run(folder, "start", url, to_play(mix) + "wait 500\nquit\n")
    first = Touches(music_start(mix, heard(log, 0), 500), LANES, FINGER_Y)
    play_perfectly(first, notes, FLICK, STROKE)
    pause = song_frame(first, pause_time(notes))
    before, _ = split(first, pause - 5)
    paused = [(pause, 0, f"touch began 9 {PAUSE_BUTTON[0]} {PAUSE_BUTTON[1]}"),
              (pause + 1, 1, f"touch ended 9 {PAUSE_BUTTON[0]} {PAUSE_BUTTON[1]}")]
    if shots:
        paused.append((pause + PAUSED_FRAMES - 10, 2, f"screenshot {os.path.join(shots, 'pause.png')}"))
    resume = pause + PAUSED_FRAMES
    paused += [(resume, 3, f"touch began 9 {RESUME_BUTTON[0]} {RESUME_BUTTON[1]}"),
               (resume + 1, 4, f"touch ended 9 {RESUME_BUTTON[0]} {RESUME_BUTTON[1]}")]
    first_half = replay(to_play(), before + paused, resume + 2)
    # The music goes on from where it stopped, the frame the pause was let go.
    mix = os.path.join(folder, "again.wav")
    log = run(folder, "again", url, first_half + f"sound {mix}\nlisten {LISTEN}\nwait 300\nquit\n")
    stopped = pause + 1 - first.first_beat
    second = Touches(music_start(mix, heard(log, 1), 300) - stopped, LANES, FINGER_Y)
    end = play_perfectly(second, notes, FLICK, STROKE)
    _, after = split(second, 1)
    last = song_frame(second, notes[-1]["time"] + notes[-1]["duration"] + RESULT_SECONDS)
    if shots:
        after.append((last - 1, len(after) + 1000, f"screenshot {os.path.join(shots, 'result.png')}"))
    if not RUNS:
        frames = os.path.join(folder, "frames.txt")
        run(folder, "play", url, timed_play(first_half, after, max(end, last), frames))
        shutil.copyfile(frames, OUT)
        return
    with open(OUT, "w") as out:
        for label, settings in RUNS:
            frames = os.path.join(folder, label + ".txt")
            run(folder, "play-" + label, url, timed_play(first_half, after, max(end, last), frames), settings)
            with open(frames) as file:
                out.writelines(f"{label} {line}" for line in file)


def timed_play(first_half, after, last_frame, frames):
    """The whole play, its frames written to `frames` from the music's first sound."""
    timed = first_half.replace(f"listen {LISTEN}\n", f"listen {LISTEN}\nframes {frames}\n", 1)
    return replay(timed + f"listen {LISTEN}\n", after, last_frame) + "quit\n"


if __name__ == "__main__":
    with tempfile.TemporaryDirectory(prefix="play-run-") as folder:
        server = local_server.LocalServer(SERVER, GAME, CONTENT, folder).start()
        try:
            main(folder, server.url, os.environ.get("PLAY_RUN_SHOTS"))
        finally:
            server.stop()

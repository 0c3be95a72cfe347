#!/usr/bin/env python3
"""The frames of home, play and result for the whole-redraw benchmark: the built game under replay at 607 x 1080,
against the local game server, with the software GL driver on the game's thread and kept pictures off
(VELTO_KEEP_PICTURES=0), so that every camera draws its whole picture every frame. Home is loaded as a level; the play
is the densest chart the game ships, untouched, from a second after its music's first sound, its notes falling and
missed; the result is the one that play ends in. Each screen runs once, in a start of its own, and its FRAMES frames
are written to OUT, one line each: the screen's name, the wall clock's milliseconds, then the main thread's processor
milliseconds. Each RUN given (LABEL:NAME=VALUE,NAME=VALUE...) runs the three screens again with those variables in
place of VELTO_KEEP_PICTURES=0, its lines' screen names as LABEL/SCREEN, its runs interleaved with the others' so that
a change of the machine's load weighs on them alike.

    whole_redraw.py PATH_TO_MORIK PATH_TO_GAME_SERVER CONTENT_FOLDER OUT [RUN ...]
"""
import os
import sys
import tempfile

GAME, SERVER, CONTENT, OUT = (os.path.abspath(argument) for argument in sys.argv[1:5])


def parse_run(text):
    label, _, settings = text.partition(":")
    return label, dict(setting.split("=", 1) for setting in settings.split(",") if setting)


RUNS = [parse_run(text) for text in sys.argv[5:]] or [("", {"VELTO_KEEP_PICTURES": "0"})]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Tests", "EndToEnd"))
import local_server  # noqa: E402
import saved_files  # noqa: E402
from densest_play import DIFFICULTY, HEIGHT, READY_START, SONG, WIDTH  # noqa: E402

FRAMES = 200
# Frames after the music's first sound before the play's are timed; the untouched play's life lasts well past this
# and the frames timed.
PLAY_FROM = 60


def replay(screen, frames):
    lines = [f"display {WIDTH} {HEIGHT}", local_server.NO_PUSH_SERVICE, "wait 5"]
    if screen == "home":
        lines += ["level Home", "settle 3000", "wait 60"]
    else:
        x, y = READY_START
        lines += ["level SongReady", "settle 3000", f"touch began 1 {x} {y}", "wait 1", f"touch ended 1 {x} {y}",
                  f"listen {local_server.LISTEN}"]
        lines += [f"wait {PLAY_FROM}"] if screen == "play" else local_server.song_lost("settle 3000")
    return "\n".join(lines + [f"frames {frames}", f"wait {FRAMES}", "quit", ""])


def main(folder, url):
    with open(OUT, "w") as out:
        for screen in ("home", "play", "result"):
            for label, settings in RUNS:
                name = f"{label}/{screen}" if label else screen
                home = os.path.join(folder, name.replace("/", "-"))
                saved_files.install(home, url, "Bench")
                with open(os.path.join(home, "Preferences", "preferences.txt"), "a") as file:
                    for key, value in (("selectedMusicId", str(SONG)), ("playDifficulty", str(DIFFICULTY))):
                        file.write("s %s %s\n" % (key, saved_files.encipher(value)))
                frames = home + ".txt"
                code, log = local_server.run_game(GAME, home, home + ".replay", replay(screen, frames), url,
                                                  timeout=1800, **settings)
                local_server.check_exit(code, log)
                if screen == "play" and "Replay heard sound" not in log:
                    raise SystemExit("the play's music was not heard")
                with open(frames) as file:
                    lines = file.readlines()[:FRAMES]
                if len(lines) < FRAMES:
                    raise SystemExit("%s ran %d frames of %d" % (name, len(lines), FRAMES))
                out.writelines(f"{name} {line}" for line in lines)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory(prefix="whole-redraw-") as folder:
        server = local_server.LocalServer(SERVER, GAME, CONTENT, folder).start()
        try:
            main(folder, server.url)
        finally:
            server.stop()

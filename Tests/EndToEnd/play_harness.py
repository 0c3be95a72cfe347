"""What the end-to-end play tests share: the built game run under a replay against the local game server, with a
saved timing offset, and the captured mix read back."""
import array
import os
import re
import struct
from fractions import Fraction

import local_server


def run_game(game, server, content, replay, folder, offset=-0.2, timeout=600):
    """Runs the game on the replay text, as a guest of a game server of its own, in a new user folder under `folder`
    whose preferences hold the timing offset. Answers (return code, the log, the user folder)."""
    home = os.path.join(folder, "home")
    os.makedirs(os.path.join(home, "Preferences"), exist_ok=True)
    with open(os.path.join(home, "Preferences", "preferences.txt"), "w") as file:
        file.write(f"velto preferences 1\nf timingOffset {offset}\n")
    running = local_server.LocalServer(server, game, content, folder).start()
    try:
        code, log = local_server.run_game(game, home, os.path.join(folder, "run.replay"), replay, running.url, timeout)
    finally:
        running.stop()
    return code, log, home


def read_float_wav(path):
    """(rate, the channels' mean for each frame) of a 32-bit float WAV file."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    at, rate, channels, samples = 12, None, None, None
    while at < len(data):
        kind, length = struct.unpack("<4sI", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            assert (tag, bits) == (3, 32), "not 32-bit float"
        elif kind == b"data":
            samples = array.array("f")
            samples.frombytes(body)
        at += 8 + length + (length & 1)
    return rate, [sum(samples[i:i + channels]) / channels for i in range(0, len(samples), channels)]


def onset(mix, rate, around, reach=0.06):
    """The time of the first sharp rise of the mix within `reach` seconds of `around`: the energy of its first
    difference (which keeps the hits' attacks and drops the held tones) in 1 ms steps, crossing a fifth of the way
    from the quiet before to the peak."""
    first, last = int((around - reach) * rate), int((around + reach) * rate)
    difference = [mix[i] - mix[i - 1] for i in range(first + 1, last)]
    step = rate // 1000
    energy = [sum(v * v for v in difference[i:i + step]) for i in range(0, len(difference) - step, step)]
    quiet, peak = sum(energy[:30]) / 30, max(energy)
    rise = next((i for i, value in enumerate(energy) if value > quiet + 0.2 * (peak - quiet)), None)
    if rise is None:
        return None
    return (first + 1) / rate + rise * step / rate


# Frames of 60 a second to a beat of the tutorial, at 96 beats a minute.
FRAMES_PER_BEAT = Fraction(75, 2)


def first_sound_frame(path, frames):
    """The frame of play, counted from the capture's start, at which the first sound after a twentieth of a second
    of silence is heard in the capture at `path` of a run that went on for `frames` frames after it started; the
    frames before play (of two refreshes each) are told apart from those of play (one each) by the capture's length.
    What the menus played may still sound as the capture begins, hence the silence."""
    rate, samples = read_float_wav(path)
    refreshes = round(len(samples) / rate * 60)
    slow = refreshes - (frames + 1)
    first, silent = None, 0
    for index, value in enumerate(samples):
        if abs(value) <= 1e-4:
            silent += 1
        elif silent >= rate // 20:
            first = index
            break
        else:
            silent = 0
    return Fraction(first * 60, rate) - slow


def listened(log):
    """The frames that the replay's listen for the music took, from the game's log."""
    heard = re.search(r"Replay heard sound after (\d+) frames", log)
    if heard is None:
        raise AssertionError("the music was not heard")
    return int(heard.group(1))


def music_start(mix, log, frames):
    """Where the music begins, in frames after the replay's listen for it ended, from the capture at `mix` of a run
    with nobody touching that went on for `frames` frames after the listen. The listen ends with the frame after the
    one whose mix first sounded, and the capture's frames count from one, so it lies in [0, 1); the touches of later
    runs, timed from their own listen, land on the same frames of the music however long the loads and the server's
    replies took."""
    waited = listened(log)
    start = first_sound_frame(mix, waited + frames) - waited
    assert 0 <= start < 1, "the listen ended with the frame after the music's first sound: %s" % start
    return start


def play_chart(touches, path, last_beat=None):
    """Touches every note of the chart at `path` (up to `last_beat`) on its beat: taps tapped, holds held to 3 frames
    before their end."""
    notes = [note for note in chart_notes(path) if last_beat is None or note[0] <= last_beat]
    for index, (beat, kind, lane, length) in enumerate(notes):
        if kind == "tap":
            touches.tap(beat, lane, 1 + index % 6)
        else:
            touches.hold(beat, lane, 1 + index % 6, round(length * FRAMES_PER_BEAT) - 3)
    return notes


class Touches:
    """Touches and screenshots by frame of the capture; beat 0 is heard at `first_beat`. Lanes are the display x of
    each lane's middle, touched at the height `finger_y`."""

    def __init__(self, first_beat, lanes=(80, 240, 400), finger_y=600):
        self.first_beat = first_beat
        self.lanes = lanes
        self.finger_y = finger_y
        self.events = []

    def frame(self, beat):
        return round(self.first_beat + FRAMES_PER_BEAT * Fraction(beat))

    def at(self, frame, text):
        self.events.append((frame, len(self.events), text))

    def touch(self, phase, frame, finger, x, y=None):
        self.at(frame, f"touch {phase} {finger} {x} {self.finger_y if y is None else y}")

    def press(self, frame, finger, point):
        self.touch("began", frame, finger, *point)
        self.touch("ended", frame + 1, finger, *point)

    def tap(self, beat, lane, finger, early=0):
        """Down `early` frames after the beat (before it when negative), lifted in the next frame."""
        self.press(self.frame(beat) + early, finger, (self.lanes[lane], self.finger_y))

    def flick(self, beat, lane, finger, dx):
        frame, x = self.frame(beat), self.lanes[lane]
        self.touch("began", frame - 2, finger, x)
        self.touch("moved", frame, finger, x + dx)
        self.touch("ended", frame + 1, finger, x + dx)

    def hold(self, beat, lane, finger, frames):
        frame = self.frame(beat)
        self.touch("began", frame, finger, self.lanes[lane])
        self.touch("ended", frame + frames, finger, self.lanes[lane])

    def chain(self, beat, lanes, finger, frames):
        """Held on the first lane, slid onto the next `frames` later and lifted two frames after that."""
        frame = self.frame(beat)
        self.touch("began", frame, finger, self.lanes[lanes[0]])
        self.touch("moved", frame + frames, finger, self.lanes[lanes[1]])
        self.touch("ended", frame + frames + 2, finger, self.lanes[lanes[1]])

    def rub(self, beat, lane, finger, frames):
        """Strokes of 20 pixels each way every 8 frames while held."""
        frame, x = self.frame(beat), self.lanes[lane]
        self.touch("began", frame, finger, x)
        for stroke, after in enumerate(range(4, frames - 2, 8)):
            self.touch("moved", frame + after, finger, x + (20 if stroke % 2 == 0 else -20))
        self.touch("ended", frame + frames, finger, x)

    def screenshot(self, frame, path):
        self.at(frame, f"screenshot {path}")

    def replay(self, start, last_frame):
        text, now = start, 0
        for frame, _, line in sorted(self.events):
            if frame > now:
                text += f"wait {frame - now}\n"
                now = frame
            text += line + "\n"
        return text + f"wait {max(1, last_frame - now)}\nquit\n"


def chart_notes(path):
    """(beat, kind, lane, length) of a chart's notes in time order: its lines and the patterns it plays."""
    notes, patterns, pattern = [], {}, None
    with open(path) as file:
        for line in file:
            words = line.split("#")[0].split()
            if not words or words[0] in ("score", "level"):
                continue
            if words[0] == "pattern":
                pattern = patterns.setdefault(words[1], [])
            elif words[0] == "end":
                pattern = None
            elif words[0] == "play":
                for start in words[3:]:
                    notes += [(Fraction(start) + beat, kind, lane, length)
                              for beat, kind, lane, length in patterns[words[1]]]
            else:
                note = (Fraction(words[0]), words[1], int(words[2]), Fraction(words[3]) if len(words) > 3 else 0)
                (pattern if pattern is not None else notes).append(note)
    return sorted(notes, key=lambda note: note[0])


def song_frame(touches, time, lead=0.2):
    """The capture frame at which a note due at song time `time` (seconds, as the chart text gives it) reaches the
    judge line: song time runs `lead` behind the music at the default timing offset."""
    return round(touches.first_beat + 60 * (Fraction(time) + Fraction(lead)))


def play_perfectly(touches, notes, flick=40, stroke=20):
    """Plays every note of a compiled chart (chart_scores.read_notes) as its kind asks, each judged at its time: taps
    tapped, flicks swiped `flick` pixels their way, holds let go at their end, rubs stroked `stroke` pixels each way
    every fifth frame, hold flicks swiped at the end, and chains slid from note to note onto the next lane. Fingers
    are handed out so that none is reused while it may still be down. Answers the frame after the last touch."""
    free_at, last = {}, 0
    for index, note in enumerate(notes):
        if note["prev"] is not None:
            continue
        chain = [note]
        while chain[-1]["next"] is not None:
            chain.append(notes[chain[-1]["next"]])
        start = song_frame(touches, note["time"]) - 3
        end = song_frame(touches, chain[-1]["time"] + chain[-1]["duration"]) + 4
        finger = next(f for f in range(1, 11) if f not in free_at or free_at[f] < start)
        free_at[finger] = end
        last = max(last, end)
        play_chain(touches, chain, finger, flick, stroke)
    return last


def play_chain(touches, chain, finger, flick, stroke):
    head = chain[0]
    due = song_frame(touches, head["time"])
    x = touches.lanes[head["lane"]]
    if len(chain) == 1 and head["type"] == 1:
        if head["direction"] == 0:
            touches.press(due, finger, (x, touches.finger_y))
        else:
            touches.touch("began", due - 2, finger, x)
            touches.touch("moved", due, finger, x + flick * head["direction"])
            touches.touch("ended", due + 1, finger, x + flick * head["direction"])
        return
    touches.touch("began", due, finger, x)
    # The way the finger last moved: a flick found then stays found while the finger rests, and would end a
    # flicked hold in that direction as soon as its window opens.
    moved = 0
    for position, note in enumerate(chain):
        due = song_frame(touches, note["time"])
        end = song_frame(touches, note["time"] + note["duration"])
        x = touches.lanes[note["lane"]]
        if note["type"] == 7:
            # A stroke wide enough to count as a flick too ends the rub with it, so the strokes stop before the
            # flick's window opens.
            offset = stroke
            for frame in range(due + 5, end - (16 if note["direction"] else 0), 5):
                touches.touch("moved", frame, finger, x + offset)
                moved = 1 if offset > 0 else -1
                offset = -offset
        if position + 1 < len(chain):
            following = chain[position + 1]
            to = touches.lanes[following["lane"]]
            touches.touch("moved", song_frame(touches, following["time"]), finger, to)
            moved = 1 if to > x else -1
            continue
        if note["type"] == 1:
            touches.touch("ended", due + 2, finger, x)
        elif note["direction"] == 0:
            touches.touch("ended", end - 1, finger, x)
        else:
            back = x - stroke * note["direction"]
            if moved == note["direction"]:
                touches.touch("moved", max(end - 14, due + 1), finger, back)
            else:
                back = x if note["type"] != 7 else back
            touches.touch("moved", end, finger, back + (flick + stroke) * note["direction"])
            touches.touch("ended", end + 1, finger, back + (flick + stroke) * note["direction"])

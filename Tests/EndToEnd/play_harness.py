"""What the end-to-end play tests share: the built game run under a replay against the local game server, with a
saved timing offset, and the captured mix read back."""
import array
import os
import struct
import subprocess
import time


def run_game(game, server, content, replay, folder, offset=-0.2, timeout=180):
    """Runs the game on the replay text, as a guest of a game server of its own, in a new user folder under `folder`
    whose preferences hold the timing offset. Answers (return code, the log, the user folder)."""
    home = os.path.join(folder, "home")
    os.makedirs(os.path.join(home, "Preferences"), exist_ok=True)
    with open(os.path.join(home, "Preferences", "preferences.txt"), "w") as file:
        file.write(f"velto preferences 1\nf timingOffset {offset}\n")
    port_file = os.path.join(folder, "port")
    process = subprocess.Popen([server, "--content", os.path.join(content, "Server"), "--pages",
                                os.path.join(content, "Server", "Pages"), "--bundles",
                                os.path.join(os.path.dirname(game), "Data", "Bundles"), "--port-file", port_file,
                                "--data", os.path.join(folder, "server")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            if os.path.exists(port_file) and os.path.getsize(port_file):
                break
            time.sleep(0.05)
        with open(port_file) as file:
            port = file.read().strip()
        replay_path = os.path.join(folder, "run.replay")
        with open(replay_path, "w") as file:
            file.write(replay)
        env = dict(os.environ, VELTO_HOME=home, VELTO_REPLAY=replay_path, DISPLAY="",
                   MORIK_SERVER_URL=f"http://127.0.0.1:{port}/")
        result = subprocess.run([game], env=env, capture_output=True, text=True, timeout=timeout, cwd="/")
    finally:
        process.terminate()
        process.wait()
    return result.returncode, result.stdout + result.stderr, home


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

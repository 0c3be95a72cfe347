"""An independent reader and writer of what the game keeps in a user folder: saved values (the preferences file
and its enciphered entries, through openssl), the settings, and the bundle cache, checked against the bundles the
server serves. Nothing here uses the game's own code."""
import datetime
import json
import lzma
import os
import re
import struct
import subprocess
import urllib.request

import local_server

SAVE_KEY = "SavedFilesTestKey0123456789abcde"
# The values that the game keeps as plain text; all others are enciphered.
PLAIN_TEXTS = ("UIKitLanguage", "profileTimeStamp")


def cipher_key():
    key = SAVE_KEY[:16].encode("utf-16-le")
    return key.hex(), key[:16].hex()


def encipher(text):
    """A saved value as the game stores it: UTF-16LE under AES-256-CBC keyed by the save key, in Base64."""
    key, iv = cipher_key()
    return subprocess.run(["openssl", "enc", "-aes-256-cbc", "-base64", "-A", "-K", key, "-iv", iv],
                          input=text.encode("utf-16-le"), stdout=subprocess.PIPE, check=True).stdout.decode("ascii")


def decipher(text):
    """The text of a saved value, or None when it does not decipher."""
    key, iv = cipher_key()
    run = subprocess.run(["openssl", "enc", "-d", "-aes-256-cbc", "-base64", "-A", "-K", key, "-iv", iv],
                         input=text.encode("ascii"), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    if run.returncode != 0:
        return None
    try:
        return run.stdout.decode("utf-16-le")
    except UnicodeDecodeError:
        return None


def saved_value(home, key):
    """A value the game saved in the user folder `home`, deciphered under the save key it made there."""
    with open(os.path.join(home, "Documents", "settings.txt"), encoding="utf-8") as file:
        settings = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
    source = settings["saveKey"][:16].encode("utf-16-le")
    stored = read_preferences(os.path.join(home, "Preferences", "preferences.txt"))[key][1]
    return subprocess.run(["openssl", "enc", "-d", "-aes-256-cbc", "-base64", "-A", "-K", source.hex(),
                           "-iv", source[:16].hex()], input=stored.encode("ascii"), stdout=subprocess.PIPE,
                          check=True).stdout.decode("utf-16-le")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: {"s": " ", "t": "\t", "n": "\n", "r": "\r", "\\": "\\"}[m.group(1)], text)


def read_preferences(path):
    """The preferences file as {key: (kind, text)}; raises on a torn or damaged file."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().split("\n")
    assert lines[0] == "velto preferences 1", lines[:1]
    assert lines[-1] == "", "the file ends inside a line"
    values = {}
    for line in lines[1:-1]:
        kind, key, text = line.split(" ")
        assert kind in ("i", "f", "s"), line
        if kind == "i":
            int(text)
        elif kind == "f":
            float(text)
        values[unescape(key)] = (kind, unescape(text))
    return values


def read_cstring(data, at):
    end = data.index(0, at)
    return data[at:end].decode("ascii"), end + 1


def served_files(folder):
    """{file name: bytes} of every file inside every bundle the server serves, read from the bundles themselves:
    a header (signature, stream version, two version texts, sizes) and then, plain or LZMA-packed, a directory of
    named files (name, start, size; big-endian) followed by their bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            if not name.endswith(".bundle"):
                continue
            with open(os.path.join(root, name), "rb") as file:
                data = file.read()
            signature, at = read_cstring(data, 0)
            at += 4
            _, at = read_cstring(data, at)
            _, at = read_cstring(data, at)
            header_size = struct.unpack(">I", data[at + 4:at + 8])[0]
            body = data[header_size:]
            if signature == "VeltoWeb":
                body = lzma.decompress(body, format=lzma.FORMAT_ALONE)
            count, at = struct.unpack(">I", body[:4])[0], 4
            for _ in range(count):
                file_name, at = read_cstring(body, at)
                start, size = struct.unpack(">II", body[at:at + 8])
                at += 8
                files[file_name] = body[start:start + size]
    return files


def read_cache_entries(home, served, folder=os.path.join("Caches", "VeltoCache")):
    """{entry folder: its file names} of every finished bundle cache entry in the cache's folder below the home,
    checking each entry whole: its info file (an age mark, the time, the count, the names and, from a download, the
    files' checksum in hexadecimal) and every file it names, byte for byte as served. Unfinished downloads under Temp
    are the game's to clean."""
    root = os.path.join(home, folder)
    entries = {}
    if not os.path.isdir(root):
        return entries
    for cache in os.listdir(root):
        if cache == "Temp" or not os.path.isdir(os.path.join(root, cache)):
            continue
        for name in os.listdir(os.path.join(root, cache)):
            folder = os.path.join(root, cache, name)
            if not os.path.isdir(folder):
                continue
            with open(os.path.join(folder, "__info")) as file:
                lines = file.read().split("\n")
            assert lines[0] == "-1" and int(lines[1]) > 0, (folder, lines)
            count = int(lines[2])
            names = lines[3:3 + count]
            rest = lines[3 + count:]
            checksum = len(rest) == 2 and re.fullmatch("[0-9a-f]{1,8}", rest[0]) is not None
            assert count >= 1 and len(names) == count and (rest == [""] or checksum and rest[1] == ""), (folder, lines)
            for file_name in names:
                with open(os.path.join(folder, file_name), "rb") as file:
                    assert file.read() == served[file_name], (folder, file_name, "differs from the served file")
            entries[folder] = names
    return entries


def install(home, server_url, name, headline_seen=True, player=None, daily_seen=True):
    """A registered player who has seen today's once-a-day screen (unless `daily_seen` is false) and the headline
    (unless `headline_seen` is false), so the title leads home; the identifier is saved as the game saves it. `player`
    is one registered already, else `name` is registered. Answers the player identifier and the values saved."""
    if player is None:
        with urllib.request.urlopen(f"{server_url}api/register?name={name}",
                                    timeout=local_server.REQUEST_TIMEOUT) as reply:
            player = json.loads(reply.read())["playerId"]
    today = datetime.datetime.now()
    values = {"playerId": player}
    if daily_seen:
        values["dailySceneStamp"] = "%d-%d" % (today.year, today.timetuple().tm_yday)
    if headline_seen:
        values["lastNoticeId"] = "1"
    os.makedirs(os.path.join(home, "Documents"), exist_ok=True)
    with open(os.path.join(home, "Documents", "settings.txt"), "w") as file:
        file.write("saveKey=%s\n" % SAVE_KEY)
    os.makedirs(os.path.join(home, "Preferences"), exist_ok=True)
    with open(os.path.join(home, "Preferences", "preferences.txt"), "w") as file:
        file.write("velto preferences 1\n")
        for key, value in values.items():
            file.write("s %s %s\n" % (key, encipher(value)))
    return player, values

#!/usr/bin/env python3
"""Writes the seeds of the network packet reader: packets a master server sends, made by the test master server's own
encoder, which is written apart from the game's reader.

    MakeNetworkSeeds.py SEED_FOLDER MASTER_SERVER_SCRIPT
"""
import importlib.util
import os
import struct
import sys

folder, script = sys.argv[1:3]
spec = importlib.util.spec_from_file_location("master_server", script)
master = importlib.util.module_from_spec(spec)
spec.loader.exec_module(master)

server = master.MasterServer.__new__(master.MasterServer)
server.tables = {"Morik": {
    1: {"peer": ("10.1.2.3", 40000), "cells": {"NAT": 0.0, "Game name": "Lounge", "Connected players": 2.0,
                                              "Player limit": 5.0, "Password protected": 0.0,
                                              "IP address": b"10.1.2.3".ljust(16, b"\0") + b"192.168.0.7".ljust(16, b"\0"),
                                              "Port": 40000.0, "Comment": "open"}},
    2: {"peer": ("10.1.2.4", 40001), "cells": {"Game name": "Odd", "IP address": b"1" * 20, "Port": 1.0}},
    # Found by the fuzzer once: a slot of sixteen characters with no end, which is no address.
    3: {"peer": ("10.1.2.5", 40002), "cells": {"Game name": "Unended", "IP address": b"7" * 16, "Port": 2.0}}}}
seeds = {
    "table": bytes([master.RESULT]) + server.encode("Morik"),
    "identifier": bytes([master.IDENTIFIER]) + struct.pack(">I", 7),
    "redirect": bytes([master.REDIRECT]) + master.address("127.0.0.2", 23466) + master.address("127.0.0.2", 50005),
    "message": bytes([master.MESSAGE]) + struct.pack(">I", 5) + b"hello",
    "unknown-table": bytes([master.UNKNOWN_TABLE]),
    "accepted": bytes([14]),
    "lost": bytes([20]),
}
os.makedirs(folder, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)

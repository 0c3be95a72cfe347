#!/usr/bin/env python3
"""A master server on loopback for the tests of the game's master-server client, written apart from the client: it
speaks the network peer's datagrams and keeps host rows in tables named after game types.

    master_server.py PORT_FILE

It writes its UDP port to PORT_FILE and then reads commands from its standard input, one a line, to send to every
connected peer: "message TEXT", "message-length N" (a message packet that claims N bytes and holds none), "redirect
IP PORT", "row TABLE ADDRESS_BYTES [unseen|nameless]" (a host row whose address cell has that many bytes, without the
address the server saw it at or without a game name), "identifier N" (an identifier packet from a second socket, which
no client may heed), "no-identifiers" (new rows get no identifier packet from now on), "quit". It prints what it takes: "connect", "query TABLE",
"update TABLE ROW NAME COMMENT PLAYERS PASSWORDED", "goodbye".
"""
import os
import select
import socket
import struct
import sys
import time

MAGIC = b"VN"
REQUEST, ACCEPT, GOODBYE, PING, PONG, DATA = 1, 2, 6, 7, 8, 9
QUERY, UPDATE, RESULT, UNKNOWN_TABLE, IDENTIFIER, REDIRECT, MESSAGE = 74, 75, 78, 79, 200, 201, 202
NUMBER, TEXT, BYTES = 0, 1, 2
# The table's columns: four of the server's own, the eight a host sends, and the address the server saw it at.
COLUMNS = [("Row id", NUMBER), ("Last update", NUMBER), ("System address", BYTES), ("System port", NUMBER),
           ("NAT", NUMBER), ("Game name", TEXT), ("Connected players", NUMBER), ("Player limit", NUMBER),
           ("Password protected", NUMBER), ("IP address", BYTES), ("Port", NUMBER), ("Comment", TEXT),
           ("External address", TEXT)]


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, count):
        if self.at + count > len(self.data):
            raise ValueError("short packet")
        part = self.data[self.at:self.at + count]
        self.at += count
        return part

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack(">H", self.take(2))[0]

    def u32(self):
        return struct.unpack(">I", self.take(4))[0]

    def text(self):
        return self.take(self.u16()).decode("utf-8", "replace")

    def cell(self, kind):
        if not self.u8():
            return None
        if kind == NUMBER:
            return struct.unpack(">d", self.take(8))[0]
        if kind == TEXT:
            return self.text()
        return self.take(self.u32())


def text(value):
    data = value.encode()
    return struct.pack(">H", len(data)) + data


def cell(kind, value):
    if value is None:
        return b"\x00"
    if kind == NUMBER:
        return b"\x01" + struct.pack(">d", value)
    if kind == TEXT:
        return b"\x01" + text(value)
    return b"\x01" + struct.pack(">I", len(value)) + value


def address(ip, port):
    return struct.pack(">IH", ~struct.unpack(">I", socket.inet_aton(ip))[0] & 0xFFFFFFFF, port)


class MasterServer:
    def __init__(self):
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.socket.bind(("127.0.0.1", 0))
        self.stranger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.peers = {}
        self.tables = {}
        self.next_row = 1
        self.identifiers = True

    def send(self, peer, kind, body=b""):
        self.socket.sendto(MAGIC + bytes([kind]) + body, peer)

    def datagram(self, data, peer):
        if len(data) < 3 or data[:2] != MAGIC:
            return
        kind, body = data[2], data[3:]
        if kind == REQUEST:
            if peer not in self.peers:
                print("connect", flush=True)
            self.peers[peer] = time.monotonic()
            self.send(peer, ACCEPT)
        elif peer not in self.peers:
            return
        elif kind == PING:
            self.send(peer, PONG)
        elif kind == GOODBYE:
            del self.peers[peer]
            for rows in self.tables.values():
                for key in [key for key, row in rows.items() if row["peer"] == peer]:
                    del rows[key]
            print("goodbye", flush=True)
        elif kind == DATA and body:
            try:
                self.packet(Reader(body), peer)
            except ValueError:
                pass

    def packet(self, reader, peer):
        kind = reader.u8()
        if kind == QUERY:
            table, _password = reader.text(), reader.text()
            [reader.text() for _ in range(reader.u16())]
            reader.u16()
            [reader.u32() for _ in range(reader.u16())]
            print("query", table, flush=True)
            if table not in self.tables:
                self.send(peer, DATA, bytes([UNKNOWN_TABLE]))
                return
            self.send(peer, DATA, bytes([RESULT]) + self.encode(table))
        elif kind == UPDATE:
            table, _password = reader.text(), reader.text()
            has_row, row_id = reader.u8(), reader.u32()
            cells = {}
            for _ in range(reader.u16()):
                name, kind = reader.text(), reader.u8()
                cells[name] = reader.cell(kind)
            rows = self.tables.setdefault(table, {})
            if not has_row or row_id not in rows:
                row_id = self.next_row
                self.next_row += 1
                if self.identifiers:
                    self.send(peer, DATA, bytes([IDENTIFIER]) + struct.pack(">I", row_id))
            rows[row_id] = {"peer": peer, "cells": cells}
            players = cells.get("Connected players")
            passworded = cells.get("Password protected")
            print("update", table, row_id, repr(cells.get("Game name")), repr(cells.get("Comment")),
                  "-" if players is None else int(players), "-" if passworded is None else int(passworded), flush=True)

    def encode(self, table):
        body = text(table) + struct.pack(">H", len(COLUMNS))
        for name, kind in COLUMNS:
            body += text(name) + bytes([kind])
        rows = self.tables[table]
        body += struct.pack(">I", len(rows))
        for row_id, row in rows.items():
            ip, port = row["peer"]
            own = {"Row id": row_id, "Last update": time.time(), "System address": address(ip, port),
                   "System port": port}
            if row.get("seen", True):
                own["External address"] = f"{ip}:{port}"
            body += struct.pack(">I", row_id)
            for name, kind in COLUMNS:
                body += cell(kind, own[name] if name in own else row["cells"].get(name))
        return body

    def command(self, line):
        words = line.split()
        if not words:
            return True
        if words[0] == "quit":
            return False
        for peer in list(self.peers):
            if words[0] == "message":
                data = " ".join(words[1:]).encode()
                self.send(peer, DATA, bytes([MESSAGE]) + struct.pack(">I", len(data)) + data)
            elif words[0] == "message-length":
                self.send(peer, DATA, bytes([MESSAGE]) + struct.pack(">I", int(words[1])))
            elif words[0] == "redirect":
                self.send(peer, DATA, bytes([REDIRECT]) + address(words[1], int(words[2])) + address(words[1], 50005))
            elif words[0] == "identifier":
                self.stranger.sendto(MAGIC + bytes([DATA, IDENTIFIER]) + struct.pack(">I", int(words[1])), peer)
        if words[0] == "row":
            rows = self.tables.setdefault(words[1], {})
            options = words[3:]
            cells = {"Game name": "odd", "Port": 40000.0, "IP address": b"1" * int(words[2]), "Comment": ""}
            if "nameless" in options:
                del cells["Game name"]
            rows[self.next_row] = {"peer": ("10.0.0.9", 40000), "cells": cells, "seen": "unseen" not in options}
            self.next_row += 1
        elif words[0] == "no-identifiers":
            self.identifiers = False
        print("done", words[0], flush=True)
        return True


def main():
    server = MasterServer()
    with open(sys.argv[1], "w") as file:
        file.write(str(server.socket.getsockname()[1]))
    pending = b""
    while True:
        ready, _, _ = select.select([server.socket, sys.stdin], [], [], 0.5)
        if server.socket in ready:
            data, peer = server.socket.recvfrom(65536)
            server.datagram(data, peer)
        if sys.stdin in ready:
            chunk = os.read(sys.stdin.fileno(), 4096)
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                if not server.command(line.decode()):
                    return


if __name__ == "__main__":
    main()

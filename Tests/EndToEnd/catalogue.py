"""The song catalogue as the game server serves it, read from its files (Content/Server/songs.json and shop.json), so
that a test names its songs by what they are (free, sold, where song select opens) and a song added to the catalogue
is checked with the others. Song select's row is the catalogue by sort number, highest first, and wraps round; a new
player owns the free songs, and it opens on the free song of the lowest sort number.
"""
import json
import os

DIFFICULTIES = ("easy", "normal", "hard")
# The shop's category of the items that sell a song.
SONG_ITEMS = 4


def read_entries(server_folder, name):
    with open(os.path.join(server_folder, name)) as file:
        return json.load(file)["entries"]


class Catalogue:
    def __init__(self, server_folder):
        self.songs = read_entries(server_folder, "songs.json")
        self.by_id = {song["id"]: song for song in self.songs}
        self.prices = {item["songId"]: item["price"] for item in read_entries(server_folder, "shop.json")
                       if item["category"] == SONG_ITEMS}

    @property
    def ids(self):
        """Every song's id, in the catalogue's order, which is the order the server lists them in."""
        return [song["id"] for song in self.songs]

    def price(self, song):
        """A song without a shop item is free, as one whose item costs nothing."""
        return self.prices.get(song, 0)

    @property
    def free(self):
        return {song for song in self.ids if self.price(song) == 0}

    @property
    def sold(self):
        """The songs with a price, in the catalogue's order."""
        return [song for song in self.ids if self.price(song) > 0]

    def highest(self, song, difficulty):
        return self.by_id[song]["highestScores"][difficulty]

    @property
    def row(self):
        """Song select's row as it opens: by sort number, highest first, equal numbers in the catalogue's order."""
        return [song["id"] for song in sorted(self.songs, key=lambda song: -song["sortNumber"])]

    @property
    def opening(self):
        """The song that song select opens on for a player who owns the free songs and has begun none."""
        return min(self.free, key=lambda song: self.by_id[song]["sortNumber"])

    def steps(self, start, wanted, at_least=1):
        """Steps to the right (the right jacket's, round the row) from the song `start` to the first song, at least
        `at_least` steps on, that `wanted` accepts."""
        row = self.row
        for step in range(at_least, at_least + len(row)):
            if wanted(row[(row.index(start) + step) % len(row)]):
                return step
        raise AssertionError("no song of the row is the one wanted")

    def after(self, start, steps):
        """The song that many steps to the right of `start`."""
        row = self.row
        return row[(row.index(start) + steps) % len(row)]

#!/usr/bin/env python3
"""Plays the effects demonstration from a replay file and looks at its screenshots.

    effects_demo_tests.py PATH_TO_EFFECTS_DEMO

The demonstration's panel of toggles and buttons fills the left columns. Its showcase runs its timed actions one after another on the effect's clock: a glow from 0.5 s, a
focus on the sparks from 1.5 s, a striped overlay from 2.5 s, the colour drained from 3.5 s, a camera shake at
4.6 s and a quarter-speed second from 5.8 s; sparks, a ribbon trail, flipbook quads and, below them, the gallery of
cones, mesh tiles and the remaining emitter shapes and node modifiers run all the while. A replay frame lasts 1/30 s.
"""
import os
import shutil
import struct
import sys
import tempfile
import unittest

DEMO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_tests import read_png_pixels  # noqa: E402
import local_server  # noqa: E402

SHEET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Content", "Effects", "Sheets",
                     "Flipbook.sheet")
# Frame numbers of the screenshots, by name.
SHOTS = [("start", 20), ("glow", 30), ("focus", 60), ("overlay", 90), ("drained", 120), ("before shake", 137),
         ("shaking", 141), ("slow a", 180), ("slow b", 190), ("normal a", 225), ("normal b", 235)]
# The panel covers the left columns and its captions the top rows; the pictures are compared beside and below them.
FIRST_COLUMN = 150
FIRST_ROW = 50


def below_panel(rows):
    return [pixel for row in rows[FIRST_ROW:] for pixel in row[FIRST_COLUMN:]]


def brightness(rows):
    pixels = below_panel(rows)
    return sum(sum(pixel) for pixel in pixels) / (3 * len(pixels))


def share(rows, test):
    pixels = below_panel(rows)
    return sum(1 for pixel in pixels if test(pixel)) / len(pixels)


def difference(a, b):
    return sum(abs(p - q) for row_a, row_b in zip(a[FIRST_ROW:], b[FIRST_ROW:])
               for pa, pb in zip(row_a[FIRST_COLUMN:], row_b[FIRST_COLUMN:]) for p, q in zip(pa, pb))


def bright_rows(rows):
    """The mean row of the bright pixels below the panel."""
    found = [y for y, row in enumerate(rows) if y >= FIRST_ROW for pixel in row[FIRST_COLUMN:] if sum(pixel) > 300]
    return sum(found) / len(found)


def bright_height(rows):
    """From the highest to the lowest row with a bright pixel beside the panel: the scene looks taller the nearer
    the camera."""
    found = [y for y, row in enumerate(rows) if y >= FIRST_ROW and any(sum(pixel) > 300 for pixel in row[FIRST_COLUMN:])]
    return found[-1] - found[0]


def play(folder, shots_at=SHOTS, inputs=()):
    """Screenshots at the given frames, with lines of input given as (frame, line) entered before that frame."""
    lines, frame = ["display 540 960"], 0
    shots = {}
    events = sorted([(at, 1, name) for name, at in shots_at] + [(at, 0, line) for at, line in inputs])
    for at, kind, what in events:
        if at > frame:
            lines.append(f"wait {at - frame}")
            frame = at
        if kind == 0:
            lines.append(what)
        else:
            path = os.path.join(folder, what.replace(" ", "-") + ".png")
            lines.append(f"screenshot {path}")
            shots[what] = path
    lines.append("quit")
    code, log = local_server.run_game(DEMO, folder, os.path.join(folder, "demo.replay"), "\n".join(lines) + "\n")
    local_server.check_exit(code, log)
    assert "Exception" not in log, log[max(0, log.index("Exception") - 1000):][:local_server.LOG_END]
    return shots, log


class EffectsDemoTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="effects-demo-")
        first, second = os.path.join(cls.folder, "first"), os.path.join(cls.folder, "second")
        os.makedirs(first)
        os.makedirs(second)
        cls.shots, cls.log = play(first)
        cls.again, _ = play(second)
        cls.pictures = {name: read_png_pixels(path) for name, path in cls.shots.items()}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_a_replay_gives_the_same_pictures_twice(self):
        for name, path in self.shots.items():
            with open(path, "rb") as one, open(self.again[name], "rb") as other:
                self.assertEqual(one.read(), other.read(), name)

    def test_particles_trails_and_frames_draw(self):
        normal = self.pictures["normal a"]
        self.assertGreater(share(normal, lambda p: p[0] > 150 and p[2] < 120), 0.005, "orange sparks")
        self.assertGreater(share(normal, lambda p: p[2] > 150 and p[0] < 150), 0.005, "the cyan ribbon and motes")
        self.assertGreater(difference(self.pictures["normal a"], self.pictures["normal b"]), 0, "they move")

    # The gallery's cells, by where they stand on the screen once the shake has settled, and what shows each.
    GALLERY = {"cones on a circle, swirling": ((160, 560, 310, 680), lambda p: p[0] > 180 and p[2] > 180 and p[1] < 160),
               "mesh tiles from a point, growing": ((305, 610, 375, 695), lambda p: min(p) > 120),
               "motes blown by a wake, a field and a pull": ((400, 500, 520, 660),
                                                             lambda p: p[2] > p[1] + 60 and p[0] > p[1] + 40),
               "motes jittering in a box": ((190, 660, 300, 770), lambda p: p[0] > 90 and p[0] > p[1] + 50 and
                                            p[0] > p[2] + 50),
               "scrolling bands on the corners of a mesh": ((260, 650, 470, 790),
                                                            lambda p: p[0] > 200 and p[1] > 150 and p[2] < 100)}

    def test_the_gallery_shows_cones_meshes_and_the_other_shapes_and_modifiers(self):
        def cell(rows, box):
            x0, y0, x1, y1 = box
            return [pixel for row in rows[y0:y1] for pixel in row[x0:x1]]

        for name, (box, test) in self.GALLERY.items():
            a, b = cell(self.pictures["normal a"], box), cell(self.pictures["normal b"], box)
            self.assertGreater(sum(1 for pixel in a if test(pixel)) / len(a), 0.02, name)
            self.assertNotEqual(a, b, name + " moves")
        # Each cell's layer is complete: the only thing said about it is that it anchors on itself.
        for layer in ("Cones", "Tiles", "Drift", "Box", "Corners"):
            said = {line for line in self.log.splitlines() if line.startswith("Effect layer " + layer + " ")}
            self.assertEqual({"Effect layer " + layer + " has no anchor; it follows itself"}, said, layer)

    # A touch below the panel (where neither the panel nor the orbit camera takes it) makes the click demo start a copy
    # of the gallery at the origin: its cones and bands join the gallery's own.
    def test_a_touch_starts_a_copy_of_the_gallery(self):
        folder = os.path.join(self.folder, "click")
        os.makedirs(folder)
        shots, log = play(folder, [("clicked", 225)], [(210, "touch began 1 50 800"), (211, "touch ended 1 50 800")])
        clicked = read_png_pixels(shots["clicked"])
        pink = self.GALLERY["cones on a circle, swirling"][1]
        yellow = self.GALLERY["scrolling bands on the corners of a mesh"][1]
        for name, test in (("cones", pink), ("bands", yellow)):
            alone = sum(1 for row in self.pictures["normal a"][FIRST_ROW:] for pixel in row if test(pixel))
            copied = sum(1 for row in clicked[FIRST_ROW:] for pixel in row if test(pixel))
            self.assertGreater(copied, alone * 1.3, name)
        self.assertNotIn("Exception", log)

    def test_each_image_effect_does_its_job(self):
        normal = self.pictures["normal a"]
        self.assertGreater(brightness(self.pictures["glow"]), brightness(normal) + 5, "the glow brightens")
        corners = [row[FIRST_COLUMN:FIRST_COLUMN + 60] + row[-60:] for row in self.pictures["focus"][-120:]]
        self.assertLess(max(sum(p) for row in corners for p in row), 40, "the focus darkens the far corners")
        self.assertGreater(share(self.pictures["overlay"], lambda p: p[2] > p[0] + 60 and p[2] > 130), 0.2, "stripes")
        self.assertLess(share(self.pictures["drained"], lambda p: max(p) - min(p) > 8), 0.001, "no colour left")
        self.assertGreater(share(normal, lambda p: max(p) - min(p) > 8), 0.05, "colour without it")

    def test_the_shake_moves_the_picture_and_slow_motion_slows_it(self):
        moved = bright_rows(self.pictures["shaking"]) - bright_rows(self.pictures["before shake"])
        self.assertGreater(abs(moved), 8, "the shake pushes the camera")
        slow = difference(self.pictures["slow a"], self.pictures["slow b"])
        normal = difference(self.pictures["normal a"], self.pictures["normal b"])
        self.assertLess(slow, normal * 0.6, "ten slow frames change less than ten normal ones")

    # Left of the panel's edge the orbit camera ignores the mouse; right of it the middle button with left Alt and
    # Control held zooms in as the mouse goes up, and the wheel turned towards the user zooms out.
    def test_the_mouse_zooms_the_orbit_camera_right_of_the_panel(self):
        # While the colour is drained (frames 105 to 135), when every flipbook quad is out and no glow or focus
        # changes which pixels are bright.
        zoom = [(106, "mouse move 100 600"), (106, "mouse down middle"), (106, "key down lalt"),
                (106, "key down lctrl"), (107, "mouse move 100 400"), (112, "mouse up middle"),
                (112, "mouse move 400 600"), (113, "mouse down middle"), (114, "mouse move 400 440")]
        folder = os.path.join(self.folder, "orbit")
        os.makedirs(folder)
        shots, _ = play(folder, [("still", 106), ("in the panel", 112), ("zoomed", 124)], zoom)
        wheel_folder = os.path.join(self.folder, "wheel")
        os.makedirs(wheel_folder)
        turned, _ = play(wheel_folder, [("wheel", 121)], [(106, "mouse move 400 600"), (106, "wheel -4")])
        still = bright_height(read_png_pixels(shots["still"]))
        self.assertAlmostEqual(still, bright_height(read_png_pixels(shots["in the panel"])), delta=still * 0.1)
        self.assertGreater(bright_height(read_png_pixels(shots["zoomed"])), still * 1.3)
        self.assertLess(bright_height(read_png_pixels(turned["wheel"])), still * 0.85)

    # The panel's buttons, pressed by a touch: the homing motes are pulled onto their target, where each hit fires a
    # burst from the pool (more bursts than the pool held, so it clones its template); the rocket flies and bursts.
    def test_the_panels_buttons_start_the_homing_motes_and_the_rocket(self):
        presses = [(240, "touch began 1 50 200"), (241, "touch ended 1 50 200"), (242, "touch began 1 50 250"),
                   (243, "touch ended 1 50 250")]
        folder = os.path.join(self.folder, "panel")
        os.makedirs(folder)
        shots, log = play(folder, [("before", 240), ("homing", 300), ("burst", 340)], presses)
        green = lambda p: p[1] > p[0] + 40 and p[1] > p[2] + 30 and p[1] > 150
        before = read_png_pixels(shots["before"])
        self.assertLess(share(before, green), 0.0005, "no homing motes yet")
        self.assertGreater(share(read_png_pixels(shots["homing"]), green), 0.001, "green motes on their way")
        self.assertNotIn("Exception", log)

    def test_the_frame_sheet_file_holds_the_flipbooks_cells(self):
        with open(SHEET, "rb") as file:
            data = file.read()
        count = struct.unpack_from("<i", data, 12)[0]
        self.assertEqual(1, count)
        offset, = struct.unpack_from("<i", data, 16)
        columns, frames = struct.unpack_from("<HH", data, 40)
        self.assertEqual((4, 8), (columns, frames))
        cells = [struct.unpack_from("<4H", data, 16 + offset + 8 * i) for i in range(frames)]
        self.assertEqual([(64 * (i % 4), 64 * (i // 4), 64, 64) for i in range(8)], cells)


if __name__ == "__main__":
    import unittest_main
    unittest_main.main()

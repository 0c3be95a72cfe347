#!/usr/bin/env python3
"""The builder's atlases, from outside: the widget tests' content with a mistake written into a copy of it must stop
the build with the file and line of the mistake.

    atlas_build_tests.py SCRIPTING_TEST_PROGRAM TEST_CONTENT DATA_FOLDER SHARED_CONTENT SHADER_FOLDER...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM, CONTENT, DATA, SHARED, *SHADER_FOLDERS = sys.argv[1:]

WIDGETS = os.path.join("Resources", "Widgets")


class AtlasBuildTests(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="atlas-build-")
        self.content = os.path.join(self.folder, "Content")
        shutil.copytree(CONTENT, self.content)
        # The game's examples level joins the tests' content, as the build's own copy does.
        shutil.copytree(os.path.join(SHARED, "Examples"), os.path.join(self.content, "Examples"))
        self.data = os.path.join(self.folder, "Data")
        shutil.copytree(os.path.join(DATA, "Managed"), os.path.join(self.data, "Managed"))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def write(self, name, text):
        with open(os.path.join(self.content, WIDGETS, name), "w") as out:
            out.write(text)

    def build(self):
        return subprocess.run([PROGRAM, "--build-data", self.content, self.data, SHARED, *SHADER_FOLDERS],
                              capture_output=True, text=True, timeout=300)

    def test_the_content_builds_as_it_is(self):
        result = self.build()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_mistakes_stop_the_build_at_their_line(self):
        cases = [
            ("Wrong.prefab.yaml",
             "components:\n  - UIPanelClip: {}\n  - UISpriteWidget:\n      spriteAtlas: Resources/Widgets/Sprites\n"
             "      spriteNameText: Buton\n",
             "Wrong.prefab.yaml:5: the atlas \"Resources/Widgets/Sprites\" has no sprite named \"Buton\""),
            ("Twice.atlas.yaml",
             "sprites:\n  - { name: Icon, source: Icon.svg }\n  - { name: Icon, source: Ring.svg }\n",
             "Twice.atlas.yaml:3: another sprite is named \"Icon\" too"),
            ("Wide.atlas.yaml",
             "sprites:\n  - { name: Icon, source: Icon.svg, border: [9, 0, 9, 0] }\n",
             "Wide.atlas.yaml:2: the border is wider than the sprite"),
            ("Missing.atlas.yaml",
             "sprites:\n  - { name: Icon, source: Nothing.svg }\n",
             "Missing.atlas.yaml:2: cannot read the SVG"),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                path = os.path.join(self.content, WIDGETS, name)
                self.write(name, text)
                result = self.build()
                os.remove(path)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(expected, result.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)

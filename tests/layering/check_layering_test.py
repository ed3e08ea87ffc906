#!/usr/bin/env python3
"""The layering check on small fixture trees: each wrong include is named with its file
and line, and a tree that keeps to the layering passes."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layering")


def run_check(files):
    """Writes `files` ({path: text}) into a fresh tree and runs the check on it."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


# A tree that keeps to the layering: every game folder reaching down, scenes and app on top.
CLEAN = {
    "platform/engine.h": '#pragma once\n#include "platform/math.h"\n',
    "platform/math.h": "#pragma once\n#include <glm/glm.hpp>\n",
    "engine/core/engine.cpp": '#include "engine/core/engine.h"\n#include "platform/engine.h"\n#include <SDL2/SDL.h>\n',
    "engine/core/engine.h": "#pragma once\n",
    "base/pref_keys.h": '#pragma once\n#include "platform/engine.h"\n',
    "ads/ads_manager.cpp": '#include "base/pref_keys.h"\n',
    "match/game_manager.cpp": '#include "ads/ads_manager.h"\n#include "match/players/goalkeeper.h"\n',
    "match/players/goalkeeper.cpp": '#include "match/game_manager.h"\n',
    "levels/level_won.cpp": '#include "match/game_manager.h"\n#include "menu/ui_manager.h"\n',
    "scenes/gameplay_scene.cpp": '#include "engine/core/engine.h"\n#include "levels/level_won.h"\n',
    "app/runner.cpp": '#include "scenes/scene_registry.h"\n#include "engine/core/engine.h"\n',
}

# (file, its text, the line the check must name); each added to the clean tree alone.
WRONG = [
    ("platform/render.h", '#pragma once\n\n#include "content/image_data.h"\n', "platform/render.h:3: platform/ may not include content/"),
    ("engine/render/draw.cpp", '#include "match/football.h"\n', "engine/render/draw.cpp:1: engine/ may not include match/"),
    ("match/line_draw.cpp", '#include "platform/engine.h"\n#include "levels/level_fail.h"\n', "match/line_draw.cpp:2: match/ may not include levels/"),
    ("ads/countdown.cpp", '#include "match/screen/gameplay_ui_manager.h"\n', "ads/countdown.cpp:1: ads/ may not include match/"),
    ("content/ui_art/logo.cpp", '#include "engine/text/font.h"\n', "content/ui_art/logo.cpp:1: content/ may not include engine/"),
    ("menu/links.cpp", "#include <SDL2/SDL.h>\n", "menu/links.cpp:1: menu/ may not include <SDL2/SDL.h>"),
    ("scenes/menu_scene.cpp", '#include "app/script.h"\n', "scenes/menu_scene.cpp:1: scenes/ may not include app/"),
]


class LayeringCheckTest(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_layering_passes(self):
        code, out = run_check(CLEAN)
        self.assertEqual(code, 0, out)

    def test_each_wrong_include_is_named_with_file_and_line(self):
        for path, text, named in WRONG:
            with self.subTest(path=path):
                code, out = run_check({**CLEAN, path: text})
                self.assertEqual(code, 1, out)
                problems = [l for l in out.splitlines() if not l.startswith("check-layering:")]
                self.assertEqual(len(problems), 1, out)
                self.assertTrue(problems[0].startswith(named), out)


if __name__ == "__main__":
    unittest.main()

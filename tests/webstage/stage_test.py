#!/usr/bin/env python3
"""The web fonts' character list: characters written literally and as escapes in string
literals are kept, and the game's own escaped glyphs (the training hint's hand) are found."""
import importlib.util
import os
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
# stage.py is a script, not a package: load it from its path as a module.
location = importlib.util.spec_from_file_location("stage", os.path.join(ROOT, "web", "stage.py"))
stage = importlib.util.module_from_spec(location)
location.loader.exec_module(stage)


class ShownCharacters(unittest.TestCase):
    def test_escapes_and_literals(self):
        cases = [
            (r'label.text = "\xE2\x98\x9C";', "\u261c"),        # a UTF-8 byte run
            (r'name = "Jos\xC3\xA9 \xE2\x9A\xBD";', "\u26bd"),  # two runs in one literal
            (r'u8"\u2605 star"', "\u2605"),                      # a code point escape
            (r'u8"\U0001F3C6 cup"', "\U0001F3C6"),               # a long code point escape
            ('"\u2192 literal arrow"', "\u2192"),                # written as itself
            ('{"title": "\\u2713 done"}', "\u2713"),               # a JSON escape
        ]
        for text, wanted in cases:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as src:
                os.makedirs(os.path.join(src, "scenes"))
                with open(os.path.join(src, "scenes", "x.cpp"), "w", encoding="utf-8") as f:
                    f.write(text)
                self.assertIn(wanted, stage.shown_characters(src))

    def test_broken_escapes_are_skipped(self):
        self.assertEqual(stage.escaped_text(r'"\xE2\x98" "\uD800"'), "")

    def test_the_games_training_hint_glyph_is_kept(self):
        self.assertIn("\u261c", stage.shown_characters(ROOT))


if __name__ == "__main__":
    unittest.main()

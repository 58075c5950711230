"""Tests of the string table's tools (tools/strings): the generator of
TextIds.h and the check that every text is used. Each test builds a small
tree of its own."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "strings")

TABLE = """\
# NUMBER<TAB>NAME<TAB>TEXT
101\tError\tError
102\tFileGone\tFile %s is gone
103\tOk\t&Ok
104\tSettingsUnreadable\tThe settings file %s could not be read
105\tGenreBlues\tBlues
106\tGenreRock\tRock
"""

STRING_TABLE_H = '#pragma once\n#include "common/core/TextIds.h"\n'


class Tree:
    """A throwaway source tree: resources/strings and src/ files."""

    def __init__(self, test, table=TABLE, kept="", files=None):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.root = self.dir.name
        self.write("resources/strings/strings.txt", table)
        self.write("resources/strings/kept.txt", kept)
        self.write("src/common/core/StringTable.h", STRING_TABLE_H)
        for path, text in (files or {}).items():
            self.write(path, textwrap.dedent(text))

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, path):
        with open(os.path.join(self.root, path), encoding="utf-8") as f:
            return f.read()

    def run(self, tool, *args):
        return subprocess.run([sys.executable, "-B", os.path.join(TOOLS, tool), "--root", self.root, *args],
                              capture_output=True, text=True)


class UnusedTextsTest(unittest.TestCase):
    USES = {"src/a/Page.cpp": """\
        namespace ardl {
        void f(int genre) { a(LoadResString(Text::Error)); b(LoadResString(102)); c(LoadResString(103)); }
        }
        """}

    def test_every_text_used_by_name_or_number_or_kept_passes(self):
        kept = "# why\nSettingsUnreadable\tnot shown yet\nGenreBlues..GenreRock\tlooked up by genre number\n"
        check = Tree(self, kept=kept, files=self.USES).run("check-unused-texts.py")
        self.assertEqual(check.returncode, 0, check.stderr)

    def test_a_text_nobody_uses_fails_and_is_named(self):
        check = Tree(self, kept="GenreBlues..GenreRock\tby genre\n", files=self.USES).run("check-unused-texts.py")
        self.assertNotEqual(check.returncode, 0)
        self.assertIn("104\tSettingsUnreadable\tThe settings file %s could not be read", check.stderr)
        self.assertNotIn("102\t", check.stderr)

    def test_uses_in_tests_alone_do_not_count(self):
        files = dict(self.USES)
        files["tests/a/page_test.cpp"] = "TEST(A, B) { LoadResString(ardl::Text::SettingsUnreadable); }\n"
        check = Tree(self, kept="GenreBlues..GenreRock\tby genre\n", files=files).run("check-unused-texts.py")
        self.assertIn("SettingsUnreadable", check.stderr)

    def test_the_list_of_kept_texts_stays_true(self):
        kept = ("Ok\tbut used\nSettingsUnreadable\tnot shown\nGenreBlues..GenreRock\tby genre\n"
                "Vanished\tno such text\nError\n")
        check = Tree(self, kept=kept, files=self.USES).run("check-unused-texts.py")
        self.assertNotEqual(check.returncode, 0)
        self.assertIn("Ok (used in src/a/Page.cpp)", check.stderr)
        self.assertIn("no text named Vanished", check.stderr)
        self.assertIn("Error is kept without a reason", check.stderr)


class TextIdsTest(unittest.TestCase):
    def make(self, table, tree=None):
        tree = tree or Tree(self)
        tree.write("resources/strings/strings.txt", table)
        out = os.path.join(tree.root, "build", "TextIds.h")
        done = subprocess.run([sys.executable, "-B", os.path.join(TOOLS, "make-text-ids.py"),
                               os.path.join(tree.root, "resources/strings/strings.txt"), out],
                              capture_output=True, text=True)
        return done, out, tree

    def test_each_name_stands_for_its_number_and_an_unchanged_table_leaves_the_header_alone(self):
        done, out, tree = self.make(TABLE)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(out, encoding="utf-8") as f:
            header = f.read()
        self.assertIn("enum Id : int {", header)
        self.assertIn("    FileGone           = 102,\n", header)
        self.assertIn("    SettingsUnreadable = 104,\n", header)
        os.utime(out, (1, 1))
        self.make(TABLE, tree)
        self.assertEqual(os.stat(out).st_mtime, 1)
        self.make(TABLE.replace("File %s is gone", "File %s is gone for good"), tree)
        self.assertEqual(os.stat(out).st_mtime, 1)  # a text alone changes no name
        self.make(TABLE.replace("FileGone", "FileMissing"), tree)
        self.assertNotEqual(os.stat(out).st_mtime, 1)

    def test_a_table_the_names_cannot_come_from_stops_the_build_with_every_fault(self):
        table = TABLE + "107\tAdded without a name\n108\tError\tTwice the name\n102\tAgain\tTwice the number\n" \
                        "109\tlower\tNot PascalCase\n"
        done, out, _ = self.make(table)
        self.assertNotEqual(done.returncode, 0)
        for fault in ("number 102 is already used", "the name Error is already used", "'lower' of 109"):
            self.assertIn(fault, done.stderr)
        self.assertFalse(os.path.exists(out))
        done, out, _ = self.make(TABLE + "107\tAdded without a name\n")
        self.assertIn("107\tAdded without a name", done.stderr)
        self.assertFalse(os.path.exists(out))


if __name__ == "__main__":
    unittest.main()

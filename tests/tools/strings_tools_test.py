"""Tests of the string table's tools (tools/strings): the generator of
TextIds.h, the check that every text is used, and the conversion of uses by
number into names. Each test builds a small tree of its own."""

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


def lookups(text):
    """The sources below write the lookup as LRS, so that no use by number
    stands in this file for the tree's own checks to find."""
    return text.replace("LRS(", "LoadResString(")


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
            f.write(lookups(text))

    def read(self, path):
        """The file, with its lookups written as LRS again."""
        with open(os.path.join(self.root, path), encoding="utf-8") as f:
            return f.read().replace("LoadResString(", "LRS(")

    def run(self, tool, *args):
        return subprocess.run([sys.executable, "-B", os.path.join(TOOLS, tool), "--root", self.root, *args],
                              capture_output=True, text=True)


class NameCallsTest(unittest.TestCase):
    def test_every_number_that_reaches_a_lookup_takes_its_name_and_nothing_else_does(self):
        tree = Tree(self, files={"src/a/Page.cpp": """\
            #include "common/core/StringTable.h"
            namespace ardl {
            namespace {
            constexpr int Margin = 101;   // twips, not a text
            constexpr int MsgGone = 102;
            struct Failure {
                int textId = 0;
                QString detail;
            };
            void say(int id, const QString &what) { show(FormatString(LRS(id), what)); }
            int problem(bool gone)
            {
                if (gone)
                    return 102;
                return 0;
            }
            } // namespace
            void Page::fill(bool ok, int genre)
            {
                title(LRS(101));
                status(LRS(ok ? 103 : 101));
                say(104, path());
                say(MsgGone, path());
                status(LRS(problem(ok)));
                for (int id : {101, 103})
                    add(LRS(id));
                add(LRS(105 + genre));
                const Failure failure{104, QString()};
                status(LRS(failure.textId));
                resize(Margin, 101);
                // LRS(103) in a comment stays
                log(QStringLiteral("LRS(103)"));
                const std::tuple<QWidget *, int, int> buttons[] = {{cmdOk, 103, 101}, {cmdNo, 102, 0}};
                for (const auto &[button, caption, width] : buttons)
                    button->setText(LRS(caption), width);
            }
            } // namespace ardl
            """})
        done = tree.run("name-calls.py")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(tree.read("src/a/Page.cpp"), textwrap.dedent("""\
            #include "common/core/StringTable.h"
            namespace ardl {
            namespace {
            constexpr int Margin = 101;   // twips, not a text
            constexpr int MsgGone = Text::FileGone;
            struct Failure {
                int textId = 0;
                QString detail;
            };
            void say(int id, const QString &what) { show(FormatString(LRS(id), what)); }
            int problem(bool gone)
            {
                if (gone)
                    return Text::FileGone;
                return 0;
            }
            } // namespace
            void Page::fill(bool ok, int genre)
            {
                title(LRS(Text::Error));
                status(LRS(ok ? Text::Ok : Text::Error));
                say(Text::SettingsUnreadable, path());
                say(MsgGone, path());
                status(LRS(problem(ok)));
                for (int id : {Text::Error, Text::Ok})
                    add(LRS(id));
                add(LRS(Text::GenreBlues + genre));
                const Failure failure{Text::SettingsUnreadable, QString()};
                status(LRS(failure.textId));
                resize(Margin, 101);
                // LRS(103) in a comment stays
                log(QStringLiteral("LRS(103)"));
                const std::tuple<QWidget *, int, int> buttons[] = {{cmdOk, Text::Ok, 101}, {cmdNo, Text::FileGone, 0}};
                for (const auto &[button, caption, width] : buttons)
                    button->setText(LRS(caption), width);
            }
            } // namespace ardl
            """))
        again = tree.run("name-calls.py")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("0 uses of a text by number", again.stdout)
        self.assertEqual(tree.run("name-calls.py", "--check").returncode, 0)

    def test_a_file_that_gets_names_includes_them_and_a_file_outside_the_namespace_qualifies_them(self):
        tree = Tree(self, files={
            "src/common/ui/HoverHelp.cpp": """\
                #include "HoverHelp.h"

                #include "common/core/StringTable.h"

                namespace ardl {
                void SetHoverHelp(QWidget *widget, int id) { widget->setToolTip(LRS(id)); }
                }
                """,
            "src/a/Dialog.cpp": """\
                #include "Dialog.h"

                #include "common/core/AppInfo.h"
                #include "common/ui/HoverHelp.h"

                #include <QLabel>

                namespace ardl {
                void Dialog::load() { SetHoverHelp(cmdOk, 103); }
                }
                """,
            "tests/a/dialog_test.cpp": """\
                #include "common/ui/HoverHelp.h"

                TEST(Dialog, Hover) { ardl::SetHoverHelp(&button, 101); }
                """})
        done = tree.run("name-calls.py")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(tree.read("src/a/Dialog.cpp"), textwrap.dedent("""\
            #include "Dialog.h"

            #include "common/core/AppInfo.h"
            #include "common/core/TextIds.h"
            #include "common/ui/HoverHelp.h"

            #include <QLabel>

            namespace ardl {
            void Dialog::load() { SetHoverHelp(cmdOk, Text::Ok); }
            }
            """))
        self.assertEqual(tree.read("tests/a/dialog_test.cpp"), textwrap.dedent("""\
            #include "common/core/TextIds.h"
            #include "common/ui/HoverHelp.h"

            TEST(Dialog, Hover) { ardl::SetHoverHelp(&button, ardl::Text::Error); }
            """))
        self.assertNotIn("TextIds.h", tree.read("src/common/ui/HoverHelp.cpp"))

    def test_nothing_changes_while_a_number_has_no_name_or_is_no_text(self):
        page = 'namespace ardl {\nvoid f() { a(LRS(101)); b(LRS(107)); c(LRS(999)); }\n}\n'
        tree = Tree(self, table=TABLE + "107\tA text added without a name\n", files={"src/a/Page.cpp": page})
        done = tree.run("name-calls.py")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("107\tA text added without a name", done.stderr)
        self.assertIn("src/a/Page.cpp:2: 999", done.stderr)
        self.assertEqual(tree.read("src/a/Page.cpp"), page)
        self.assertNotEqual(tree.run("name-calls.py", "--check").returncode, 0)

    def test_check_fails_while_a_use_by_number_is_left(self):
        page = 'namespace ardl {\nvoid f() { a(LRS(101)); }\n}\n'
        tree = Tree(self, files={"src/a/Page.cpp": page})
        check = tree.run("name-calls.py", "--check")
        self.assertNotEqual(check.returncode, 0)
        self.assertIn("src/a/Page.cpp: 1 by name", check.stdout)
        self.assertEqual(tree.read("src/a/Page.cpp"), page)


class UnusedTextsTest(unittest.TestCase):
    USES = {"src/a/Page.cpp": """\
        namespace ardl {
        void f(int genre) { a(LRS(Text::Error)); b(LRS(102)); c(LRS(103)); }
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
        files["tests/a/page_test.cpp"] = "TEST(A, B) { LRS(ardl::Text::SettingsUnreadable); }\n"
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

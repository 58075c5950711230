#!/usr/bin/env python3
"""Turns every use of a text by number in the tree into its name.

    name-calls.py [--check] [--root DIR]

Finds each number that reaches a text lookup (textuses.py says how) in the
sources under src/, tests/, bench/ and fuzz/, and writes the text's name
from resources/strings/strings.txt in its place: the 187 given to
LoadResString becomes Text::FileNotExist, and so do the numbers given to
SetHoverHelp, kept in constants, returned by functions whose result is looked
up, and so on. A file that gets a name and includes neither
common/core/StringTable.h nor common/core/TextIds.h gets an include of the
latter. Running it again changes nothing.

Nothing is changed when a number has no name yet or is no text of the table:
the script lists them and fails. With --check it changes nothing either, and
fails when something is left to convert.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stringtable  # noqa: E402
import textuses  # noqa: E402

TABLE = os.path.join("resources", "strings", "strings.txt")
INCLUDE = '#include "common/core/TextIds.h"'


def includes_names(text, path):
    folder = os.path.dirname(path).replace(os.sep, "/")
    for header in ("StringTable.h", "TextIds.h"):
        if re.search(r'^\s*#\s*include\s+"common/core/' + header + '"', text, re.M):
            return True
        if folder == "src/common/core" and re.search(r'^\s*#\s*include\s+"' + header + '"', text, re.M):
            return True
    return False


def with_include(text, path):
    """text with the include of TextIds.h added among the project's own
    includes: in name order among those of common/core, else before the first
    project include after the file's own header, else after the last one."""
    lines = text.split("\n")
    own = os.path.splitext(os.path.basename(path))[0] + ".h"
    project = [i for i, line in enumerate(lines) if re.match(r'\s*#\s*include\s+"', line)]
    project = [i for i in project if not lines[i].strip().endswith('"' + own + '"')]
    common = [i for i in project if '"common/core/' in lines[i]]
    if common:
        at = next((i for i in common if lines[i].strip() > INCLUDE), common[-1] + 1)
    elif project:
        at = project[0]
    else:
        every = [i for i, line in enumerate(lines) if re.match(r"\s*#\s*include\b", line)]
        at = every[-1] + 1 if every else next(
            (i + 1 for i, line in enumerate(lines) if line.startswith("#pragma once")), 0)
    lines.insert(at, INCLUDE)
    return "\n".join(lines)


def plan(root):
    """(changes, faults): per file, the (span, name) replacements; and the
    lines to print when a number has no name or is no text."""
    entries = {e.number: e for e in stringtable.read_table(os.path.join(root, TABLE))}
    uses = textuses.analyse(root)
    changes, unnamed, unknown = {}, {}, []
    for src, atom in uses.literals:
        number = atom.value
        entry = entries.get(number)
        line = src.text.count("\n", 0, atom.span[0]) + 1
        if entry is None:
            # A number given to a lookup itself names a text that is not
            # there; one that only may reach a lookup (0 for "no text", a
            # value of a variable that shares a text's name) is no text.
            if atom.direct:
                unknown.append(f"  {src.path}:{line}: {number}")
        elif not entry.name:
            unnamed[number] = entry
        else:
            changes.setdefault(src.path, (src, []))[1].append((atom.span, entry.name))
    faults = []
    if unnamed:
        faults.append(stringtable.unnamed_message(TABLE, sorted(unnamed.values(), key=lambda e: e.number)))
    if unknown:
        faults.append("These numbers reach a text lookup but the table has no such text:\n" + "\n".join(unknown))
    return changes, faults


def convert(src, replacements):
    text = src.text
    inside = re.search(r"^\s*(?:namespace\s+ardl\b|using\s+namespace\s+ardl\s*;)", src.blanked, re.M)
    prefix = "Text::" if inside else "ardl::Text::"
    for (a, b), name in sorted(replacements, reverse=True):
        text = text[:a] + prefix + name + text[b:]
    if not includes_names(text, src.path):
        text = with_include(text, src.path)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="change nothing; fail if anything is left to convert")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        changes, faults = plan(root)
    except stringtable.TableError as e:
        sys.exit(str(e))
    if faults:
        sys.exit("\n\n".join(faults) + "\n\nNothing was changed.")
    total = sum(len(r) for _, r in changes.values())
    for path, (src, replacements) in sorted(changes.items()):
        print(f"{path}: {len(replacements)} by name")
        if args.check:
            continue
        with open(os.path.join(root, path), "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(convert(src, replacements))
    if args.check and total:
        sys.exit(f"{total} uses of a text by number are left in {len(changes)} files: run {sys.argv[0]}")
    print(f"{total} uses of a text by number {'are left' if args.check else 'now use its name'}.")


if __name__ == "__main__":
    main()

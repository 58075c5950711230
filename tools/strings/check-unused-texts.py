#!/usr/bin/env python3
"""Fails when a text of the string table is used by nobody.

    check-unused-texts.py [--root DIR]

A text is used when the program's sources (src/) name it (Text::NAME) or
give its number to a lookup (textuses.py says how that is found). A text the
program does not use stays only when resources/strings/kept.txt lists it,
with the reason; a text listed there that is used must come off the list.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stringtable  # noqa: E402
import textuses  # noqa: E402

TABLE = os.path.join("resources", "strings", "strings.txt")
KEPT = os.path.join("resources", "strings", "kept.txt")


def read_kept(path, by_name):
    """{number: (listed as, range or not)} of kept.txt, and its faults. A
    line holds NAME or FIRST..LAST, a tab, and why the texts stay."""
    kept, faults = {}, []
    with open(path, encoding="utf-8") as f:
        for index, raw in enumerate(f.read().split("\n"), 1):
            line = raw.rstrip("\r")
            if not line or line.startswith("#"):
                continue
            item, _, why = line.partition("\t")
            if not why.strip():
                faults.append(f"{path}:{index}: {item} is kept without a reason (NAME<TAB>why)")
            first, _, last = item.partition("..")
            missing = [n for n in (first, last) if n and n not in by_name]
            if missing:
                faults.append(f"{path}:{index}: the table has no text named {', '.join(missing)}")
                continue
            if last:
                low, high = by_name[first].number, by_name[last].number
                for number in range(low, high + 1):
                    kept[number] = (item, True)
            else:
                kept[by_name[first].number] = (item, False)
    return kept, faults


def check(root):
    """The faults found; none when every text is used or kept."""
    entries = stringtable.read_table(os.path.join(root, TABLE))
    faults = []
    missing = stringtable.unnamed(entries)
    if missing:
        faults.append(stringtable.unnamed_message(TABLE, missing))
    by_name = {e.name: e for e in entries if e.name}
    by_number = {e.number: e for e in entries}
    kept, kept_faults = read_kept(os.path.join(root, KEPT), by_name)
    faults += kept_faults
    uses = textuses.analyse(root, list(textuses.source_files(root, ("src",))))
    used, unknown = {}, []
    for path, names in sorted(uses.names.items()):
        for name in sorted(names):
            if name not in by_name:
                unknown.append(f"  {path}: Text::{name}")
            else:
                used.setdefault(by_name[name].number, path)
    if unknown:
        faults.append("These names are no text of the table:\n" + "\n".join(unknown))
    for src, atom in uses.literals:
        if atom.value in by_number:
            used.setdefault(atom.value, src.path)
    unused = [e for e in entries if e.number not in used and e.number not in kept]
    if unused:
        faults.append("No code of the program uses these texts. Use them, or list them in "
                      f"{KEPT} with the reason they stay:\n"
                      + "\n".join(f"  {e.number}\t{e.name or '(no name)'}\t{e.text}" for e in unused))
    stale = [(kept[n][0], used[n]) for n in sorted(kept) if n in used and not kept[n][1]]
    if stale:
        faults.append(f"These texts are listed in {KEPT} but used; take them off the list:\n"
                      + "\n".join(f"  {name} (used in {path})" for name, path in stale))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    args = parser.parse_args()
    try:
        faults = check(os.path.abspath(args.root))
    except stringtable.TableError as e:
        sys.exit(str(e))
    if faults:
        sys.exit("\n\n".join(faults))
    print("Every text of the table is used or kept.")


if __name__ == "__main__":
    main()

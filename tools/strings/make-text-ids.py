#!/usr/bin/env python3
"""Makes the header of named text ids from the string table.

    make-text-ids.py <strings.txt> <TextIds.h>

The build runs this whenever the table changes. The header is rewritten only
when its content changes, so an edit of a text alone recompiles nothing.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stringtable  # noqa: E402


def header(entries):
    width = max(len(e.name) for e in entries)
    body = "\n".join(f"    {e.name:<{width}} = {e.number}," for e in entries)
    return f"""// Made by tools/strings/make-text-ids.py from resources/strings/strings.txt:
// edit the table, not this file.
#pragma once

namespace ardl::Text {{

// Each text of the string table by its name; the value is the number that
// LoadResString looks it up by.
enum Id : int {{
{body}
}};

}} // namespace ardl::Text
"""


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    table, out = argv[1], argv[2]
    try:
        entries = stringtable.read_table(table)
    except stringtable.TableError as e:
        sys.exit(str(e))
    missing = stringtable.unnamed(entries)
    if missing:
        sys.exit(stringtable.unnamed_message(table, missing))
    text = header(sorted(entries, key=lambda e: e.number))
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    temporary = out + ".new"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, out)


if __name__ == "__main__":
    main(sys.argv)

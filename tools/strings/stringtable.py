"""Reads the string table, resources/strings/strings.txt.

One entry per line: NUMBER<TAB>NAME<TAB>TEXT. The number is what the program
looks a text up by; the name is what code calls it (Text::NAME); the text is
stored with the escapes \\\\ \\t \\n \\r. Lines that start with "#" and empty
lines are comments.
"""

import re
from dataclasses import dataclass

NAME_PATTERN = re.compile(r"[A-Z][A-Za-z0-9]*\Z")


@dataclass
class Entry:
    number: int
    name: str  # "" while the entry has none yet
    text: str
    line: int


class TableError(Exception):
    """The table cannot be used; the message lists every fault found."""


def read_table(path):
    """The entries of the table at path, in file order.

    Raises TableError naming every malformed line, number used twice and
    name used twice or not in the house style. Entries without a name are
    returned with name "" (see unnamed()).
    """
    entries, faults = [], []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for index, raw in enumerate(lines, 1):
        line = raw[:-1] if raw.endswith("\r") else raw
        if not line or line.startswith("#"):
            continue
        fields = line.split("\t", 2)
        if len(fields) == 2:  # an entry from before names, or one added without
            fields.insert(1, "")
        if len(fields) != 3 or not re.fullmatch(r"[0-9]+", fields[0]):
            faults.append(f"{path}:{index}: not NUMBER<TAB>NAME<TAB>TEXT: {line!r}")
            continue
        entries.append(Entry(int(fields[0]), fields[1], fields[2], index))
    by_number, by_name = {}, {}
    for e in entries:
        if e.number in by_number:
            faults.append(f"{path}:{e.line}: number {e.number} is already used on line "
                          f"{by_number[e.number].line}")
        by_number.setdefault(e.number, e)
        if not e.name:
            continue
        if not NAME_PATTERN.match(e.name):
            faults.append(f"{path}:{e.line}: the name {e.name!r} of {e.number} is not PascalCase")
        if e.name in by_name:
            faults.append(f"{path}:{e.line}: the name {e.name} is already used by "
                          f"{by_name[e.name].number} on line {by_name[e.name].line}")
        by_name.setdefault(e.name, e)
    if faults:
        raise TableError("\n".join(faults))
    return entries


def unnamed(entries):
    return [e for e in entries if not e.name]


def unnamed_message(path, entries):
    lines = [f"{path}: these texts have no name yet; give each one in the NAME column "
             "(NUMBER<TAB>NAME<TAB>TEXT), a PascalCase name that says what the text is:"]
    lines += [f"  {e.number}\t{e.text}" for e in entries]
    return "\n".join(lines)

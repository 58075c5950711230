"""Finds where C++ sources of the tree use a text of the string table.

A text is used by name (Text::FileNotExist) or by number. A number is a text
number only where it reaches a lookup, so the analysis follows the values
that reach one, to a fixpoint:

- the argument of LoadResString and HasResString is a text position;
- a parameter of a function (or named lambda) whose body puts it in a text
  position makes that argument of every call of the function, by name, a
  text position;
- a variable, field or constant that stands in a text position makes what is
  assigned to it, initialises it, lists it (an array or a range-for list) or
  fills its place in a brace-initialised struct a text position; a name bound
  by `for (auto [a, b] : rows)` makes its place in each braced row of rows
  one; a parameter or a local is followed within its function only, anything
  else across the tree;
- a function called in a text position makes what it returns one.

Text numbers are integers, so only parameters, variables and functions
declared with an integer type (or Text::Id) carry them; that keeps a name
shared with a text or a list (message, error) from pulling in its values.

In a text position, `a ? b : c` stands for b and c, `base + offset` for base,
and a cast for what it casts. What is left is an integer literal (a text by
number), a name (followed as above), a call (followed as above) or anything
else (ignored). The analysis reads the sources with their comments and
string literals blanked out; it knows no types, so a name stands for every
variable of that name in its scope.
"""

import os
import re
from dataclasses import dataclass, field

SOURCE_DIRS = ("src", "tests", "bench", "fuzz")
SOURCE_SUFFIXES = (".h", ".cpp")

# Files whose numbers stay numbers on purpose.
KEPT_BY_NUMBER = {
    "tests/common/string_table_test.cpp": "the test of the table's own numbering",
    "src/platform/ftp/FtpErrorCodes.h": "the FTP error codes, whose texts sit at the codes' numbers",
}

# Functions that look a text up by an FTP error code: the texts 12001-12037
# sit at the numbers of the codes they explain, and a code stays a code.
BY_ERROR_CODE = {"GetInternetErrorText", "FtpErrorText"}

LOOKUPS = {"LoadResString": {0}, "HasResString": {0}}

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "catch", "alignof", "decltype",
    "static_assert", "noexcept", "throw", "new", "delete", "case", "else", "do", "co_return",
    "Q_EMIT", "emit", "defined", "alignas", "requires", "operator",
}
CASTS = {"static_cast", "int", "qint64", "qsizetype", "long", "unsigned", "Id"}
INTEGER_TYPES = {"int", "long", "short", "unsigned", "qint32", "qint64", "qsizetype", "int32_t",
                 "int64_t", "Id", "auto"}

IDENT = r"[A-Za-z_]\w*"


def blank_source(text):
    """text with every comment and string or character literal turned into
    blanks (line breaks kept), so offsets stay valid."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.compile(r'R"([^()\\ ]{0,16})\(').match(text, i)
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            blank(i, j)
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            blank(i, j)
            i = j
        else:
            i += 1
    return "".join(out)


OPEN, CLOSE = "([{", ")]}"


def closing(m, i):
    """Index of the bracket closing the one at m[i], or -1."""
    depth = 0
    for j in range(i, len(m)):
        if m[j] in OPEN:
            depth += 1
        elif m[j] in CLOSE:
            depth -= 1
            if depth == 0:
                return j
    return -1


def top_level(m, a, b):
    """(index, character) of each character of m[a:b] outside brackets; a
    bracket counts as outside when it opens or closes an outermost pair."""
    depth = 0
    for j in range(a, b):
        ch = m[j]
        if ch in CLOSE:
            depth -= 1
        if depth == 0:
            yield j, ch
        if ch in OPEN:
            depth += 1


def split_top(m, a, b, sep=","):
    """Spans of m[a:b] split at the separators outside brackets."""
    spans, start = [], a
    for j, ch in top_level(m, a, b):
        if ch == sep:
            spans.append((start, j))
            start = j + 1
    spans.append((start, b))
    return spans


def trim(m, a, b):
    while a < b and m[a].isspace():
        a += 1
    while b > a and m[b - 1].isspace():
        b -= 1
    return a, b


def expression_end(m, i):
    """Where an expression starting at i ends: at a ; or , outside brackets,
    or where the bracket around it closes."""
    depth = 0
    for j in range(i, len(m)):
        ch = m[j]
        if ch in OPEN:
            depth += 1
        elif ch in CLOSE:
            if depth == 0:
                return j
            depth -= 1
        elif ch in ";," and depth == 0:
            return j
    return len(m)


@dataclass
class Atom:
    kind: str  # "literal", "name", "call" or "text" (a Text:: name)
    value: object  # the number, or the (last) name
    span: tuple
    direct: bool = False  # a literal given to a lookup itself


def atoms(m, a, b):
    """What the expression m[a:b] stands for in a text position."""
    a, b = trim(m, a, b)
    if a >= b:
        return []
    if m[a] == "(" and closing(m, a) == b - 1:
        return atoms(m, a + 1, b - 1)
    # a ? b : c, outside brackets
    question = -1
    for j, ch in top_level(m, a, b):
        if ch == "?" and question < 0:
            question = j
        elif ch == ":" and question >= 0 and m[j - 1] != ":" and (j + 1 >= b or m[j + 1] != ":"):
            return atoms(m, question + 1, j) + atoms(m, j + 1, b)
    # base + offset: the first term, when a binary + follows it outside brackets
    for j, ch in top_level(m, a, b):
        if ch == "+" and j > a and m[j - 1] != "+" and (j + 1 >= b or m[j + 1] not in "+="):
            return atoms(m, a, j)
    expr = m[a:b]
    if re.fullmatch(r"[0-9]+", expr):
        return [Atom("literal", int(expr), (a, b))]
    cast = re.match(r"(?:static_cast\s*<[^<>]*>|(" + IDENT + r"(?:\s*::\s*" + IDENT + r")*))\s*\(", expr)
    if cast and closing(m, a + cast.end() - 1) == b - 1:
        name = re.split(r"\s*::\s*", cast.group(1))[-1] if cast.group(1) else "static_cast"
        if name in CASTS or cast.group(1) is None:
            return atoms(m, a + cast.end(), b - 1)
    chain = re.fullmatch(r"(?:" + IDENT + r"\s*(?:::|\.|->)\s*)*(" + IDENT + r")\s*(\(|\[)?", expr[: _tail(expr)])
    if chain and _tail(expr) != len(expr) and chain.group(2):
        bracket = a + _tail(expr) - 1
        if closing(m, bracket) == b - 1:
            return [Atom("call" if chain.group(2) == "(" else "name", chain.group(1), (a, b))]
    if chain and _tail(expr) == len(expr):
        qualified = re.fullmatch(r"(?:ardl\s*::\s*)?Text\s*::\s*" + IDENT, expr)
        return [Atom("text" if qualified else "name", chain.group(1), (a, b))]
    return []


def _tail(expr):
    """Length of expr up to and including its first ( or [ (or all of it)."""
    for j, ch in enumerate(expr):
        if ch in "([":
            return j + 1
    return len(expr)


@dataclass
class Function:
    name: str
    params: list  # names, in order
    types: list  # the last word of each parameter's type
    result: str  # the last word of the type it returns
    body: tuple  # span inside the braces

    def integer_param(self, name):
        return name in self.params and self.types[self.params.index(name)] in INTEGER_TYPES


@dataclass
class SourceFile:
    path: str
    text: str
    blanked: str
    calls: list = field(default_factory=list)  # (name, [arg spans])
    functions: list = field(default_factory=list)
    assignments: list = field(default_factory=list)  # (name, value span, at)
    lists: list = field(default_factory=list)  # (name, [element spans], at)
    structs: dict = field(default_factory=dict)  # name -> [field names]
    inits: list = field(default_factory=list)  # (struct name, [element spans])
    returns: list = field(default_factory=list)  # (at, value span)
    declared: dict = field(default_factory=dict)  # name -> set of type words it is declared with
    bindings: list = field(default_factory=list)  # (container name or None, [names], at, [row spans])

    def function_at(self, pos):
        inner = None
        for f in self.functions:
            if f.body[0] <= pos < f.body[1] and (inner is None or f.body[0] >= inner.body[0]):
                inner = f
        return inner


def parse(path, text):
    m = blank_source(text)
    src = SourceFile(path, text, m)
    for call in re.finditer(r"(?<!\w)(" + IDENT + r")\s*\(", m):
        name = call.group(1)
        if name in KEYWORDS:
            continue
        open_at = call.end() - 1
        close_at = closing(m, open_at)
        if close_at < 0:
            continue
        args = [] if not m[open_at + 1 : close_at].strip() else split_top(m, open_at + 1, close_at)
        src.calls.append((name, args))
        after = re.compile(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?(?:->\s*[\w:<>\s*&]+?\s*)?\{").match(m, close_at + 1)
        if after:
            brace = after.end() - 1
            end = closing(m, brace)
            if end > 0:
                result = re.search(r"(\w+)\s*[&*]?\s*(?:" + IDENT + r"\s*::\s*)*$", m[max(0, call.start() - 200) : call.start()])
                names, types = _params(m, args)
                src.functions.append(Function(name, names, types, result.group(1) if result else "", (brace + 1, end)))
    for lam in re.finditer(r"(" + IDENT + r")\s*=\s*\[[^\]]*\]\s*\(", m):
        open_at = lam.end() - 1
        close_at = closing(m, open_at)
        after = re.compile(r"\s*(?:mutable\s*)?(?:->\s*[\w:<>\s*&]+?\s*)?\{").match(m, close_at + 1)
        if close_at > 0 and after:
            brace = after.end() - 1
            args = [] if not m[open_at + 1 : close_at].strip() else split_top(m, open_at + 1, close_at)
            result = re.search(r"->\s*(?:[\w:]+::)?(\w+)", m[close_at:brace])
            names, types = _params(m, args)
            src.functions.append(Function(lam.group(1), names, types, result.group(1) if result else "int?",
                                          (brace + 1, closing(m, brace))))
    for asg in re.finditer(r"(?<!\w)(" + IDENT + r")\s*(?:\[[^\]]*\]\s*)?=(?!=)", m):
        start = asg.end()
        while start < len(m) and m[start].isspace():
            start += 1
        if m.startswith("{", start):
            end = closing(m, start)
            if end > 0:
                src.lists.append((asg.group(1), split_top(m, start + 1, end), asg.start()))
            continue
        src.assignments.append((asg.group(1), (start, expression_end(m, start)), asg.start()))
    for bound in re.finditer(r"\bfor\s*\(\s*(?:const\s+)?auto\s*&{0,2}\s*\[([^\]]*)\]\s*:\s*", m):
        names = [n.strip() for n in bound.group(1).split(",")]
        rest = bound.end()
        if m.startswith("{", rest):
            end = closing(m, rest)
            src.bindings.append((None, names, bound.start(), split_top(m, rest + 1, end) if end > 0 else []))
        else:
            container = re.match(r"(?:" + IDENT + r"\s*(?:::|\.|->)\s*)*(" + IDENT + r")\s*\)", m[rest:])
            if container:
                src.bindings.append((container.group(1), names, bound.start(), []))
    for rng in re.finditer(r"\bfor\s*\([^;:()]*?\b(" + IDENT + r")\s*:\s*\{", m):
        brace = rng.end() - 1
        end = closing(m, brace)
        if end > 0:
            src.lists.append((rng.group(1), split_top(m, brace + 1, end), rng.start()))
    for struct in re.finditer(r"\b(?:struct|class)\s+(" + IDENT + r")\s*(?:final\s*)?(?::[^{;]*)?\{", m):
        brace = struct.end() - 1
        end = closing(m, brace)
        if end > 0:
            src.structs[struct.group(1)] = _field_names(m, brace + 1, end)
    for init in re.finditer(r"(?<!\w)(" + IDENT + r")\s*\{", m):
        brace = init.end() - 1
        end = closing(m, brace)
        before = m[max(0, init.start() - 200) : init.start()]
        declares = re.search(r"\b(?:struct|class|enum|union|namespace)\s+(?:" + IDENT + r"\s+)?$", before)
        if end > 0 and init.group(1) not in KEYWORDS and not declares:
            # Type{...}, or Type name{...}
            typed = re.search(r"(" + IDENT + r")\s*$", before)
            struct = typed.group(1) if typed and typed.group(1) not in KEYWORDS | {"const", "return", "else"} else init.group(1)
            src.inits.append((struct, split_top(m, brace + 1, end)))
    for ret in re.finditer(r"\breturn\b", m):
        start = ret.end()
        src.returns.append((ret.start(), (start, expression_end(m, start))))
    for decl in re.finditer(r"\b(\w+)\s*(?:&|\*)?\s+(" + IDENT + r")\s*(?:=(?!=)|;|\{|\[|:(?!:)|,|\))", m):
        src.declared.setdefault(decl.group(2), set()).add(decl.group(1))
    return src


def _params(m, spans):
    """The names of the parameters declared in spans, and the last word of
    each one's type."""
    names, types = [], []
    for a, b in spans:
        decl = m[a:b].split("=", 1)[0]
        found = re.findall(IDENT, decl)
        names.append(found[-1] if found else "")
        types.append(found[-2] if len(found) >= 2 else "")
    return names, types


def _field_names(m, a, b):
    """The data members of a struct body, in order (nested bodies skipped)."""
    names, start = [], a
    for j, ch in top_level(m, a, b):
        if ch == "}":
            start = j + 1  # after a member function's body or a nested type
        elif ch == ";":
            decl = m[start:j]
            start = j + 1
            decl = re.sub(r"^\s*(?:public|private|protected)\s*:", "", decl)
            if "(" in decl or re.match(r"\s*(?:using|typedef|friend|static|enum|struct|class)\b", decl):
                continue
            head = re.split(r"=|\{", decl, maxsplit=1)[0]
            found = re.findall(IDENT, head)
            if len(found) >= 2:
                names.append(found[-1])
    return names


@dataclass
class Uses:
    literals: list  # (SourceFile, Atom): numbers in text positions
    names: dict  # path -> set of Text:: names used


def source_files(root, dirs=SOURCE_DIRS):
    for top in dirs:
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(folder, name)
                    yield os.path.relpath(path, root)


def analyse(root, paths=None):
    """The text uses of the sources under root (or of the given paths)."""
    files = []
    for rel in paths if paths is not None else source_files(root):
        if rel in KEPT_BY_NUMBER:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="surrogateescape") as f:
            files.append(parse(rel, f.read()))
    text_params = {name: set(indexes) for name, indexes in LOOKUPS.items()}
    global_names, local_names, returning = set(), set(), set()  # local: (path, body start, name)
    structs, integer_names, integer_functions = {}, set(), set()
    for src in files:
        for name, fields in src.structs.items():
            structs.setdefault(name, []).append(fields)  # a name may stand for several structs
        integer_names.update(name for name, types in src.declared.items() if types & (INTEGER_TYPES - {"auto"}))
        integer_functions.update(f.name for f in src.functions if f.result in INTEGER_TYPES or f.result == "int?")
    literals = {}

    def visit(src, span, direct=False):
        found = False
        fn = src.function_at(span[0])
        if fn and fn.name in BY_ERROR_CODE:
            return False
        for atom in atoms(src.blanked, *span):
            if atom.kind == "text":
                continue
            if atom.kind == "literal":
                key = (src.path, atom.span)
                atom.direct = direct
                if key not in literals or direct:
                    literals[key] = (src, atom)
                continue
            if atom.kind == "call":
                if atom.value in integer_functions and atom.value not in returning:
                    returning.add(atom.value)
                    found = True
                continue
            fn = src.function_at(atom.span[0])
            local = _local_type(src.blanked, fn.body, atom.value) if fn else None
            if fn and atom.value in fn.params:
                index = fn.params.index(atom.value)
                if fn.integer_param(atom.value) and index not in text_params.setdefault(fn.name, set()):
                    text_params[fn.name].add(index)
                    found = True
            elif local is not None:
                key = (src.path, fn.body[0], atom.value)
                if local in INTEGER_TYPES and key not in local_names:
                    local_names.add(key)
                    found = True
            elif atom.value in integer_names and atom.value not in global_names:
                global_names.add(atom.value)
                found = True
        return found

    def is_text_name(src, name, at):
        fn = src.function_at(at)
        if fn and (name in fn.params or _local_type(src.blanked, fn.body, name) is not None):
            return (src.path, fn.body[0], name) in local_names
        return name in global_names

    changed = True
    while changed:
        changed = False
        for src in files:
            for name, args in src.calls:
                for index in sorted(text_params.get(name, ())):
                    if index < len(args):
                        changed |= visit(src, args[index], name in LOOKUPS)
            for name, span, at in src.assignments:
                if is_text_name(src, name, at):
                    changed |= visit(src, span)
            for name, spans, at in src.lists:
                if is_text_name(src, name, at):
                    for span in spans:
                        changed |= visit(src, span)
            for struct, spans in src.inits:
                for fields in structs.get(struct, []):
                    for index, span in enumerate(spans):
                        if index < len(fields) and fields[index] in global_names:
                            changed |= visit(src, span)
            for at, span in src.returns:
                fn = src.function_at(at)
                if fn and fn.name in returning:
                    changed |= visit(src, span)
            for container, names, at, inline in src.bindings:
                fn = src.function_at(at)
                places = [k for k, name in enumerate(names)
                          if fn and (src.path, fn.body[0], name) in local_names]
                if not places:
                    continue
                rows = inline + [row for name, spans, _ in src.lists if name == container for row in spans]
                for row in rows:
                    a, b = trim(src.blanked, *row)
                    if a < b and src.blanked[a] == "{" and closing(src.blanked, a) == b - 1:
                        cells = split_top(src.blanked, a + 1, b - 1)
                        for k in places:
                            if k < len(cells):
                                changed |= visit(src, cells[k])
    names = {}
    for src in files:
        used = set(re.findall(r"\bText\s*::\s*([A-Z]\w*)", src.blanked))
        if used:
            names[src.path] = used
    return Uses(sorted(literals.values(), key=lambda u: (u[0].path, u[1].span)), names)


def _local_type(m, body, name):
    """The last word of the type of the local variable called name that the
    function body declares ("auto" for a structured binding), or None when it
    declares none."""
    binding = r"\[[\w\s,]*\b" + re.escape(name) + r"\b[\w\s,]*\]\s*(?:=(?!=)|:(?!:))"
    if re.search(binding, m[body[0] : body[1]]):
        return "auto"
    pattern = r"(\w+)\s*(?:[&*]\s*)?\s" + re.escape(name) + r"\s*(?:=(?!=)|:(?!:)|\{|;|\[|\))"
    for hit in re.finditer(pattern, m[body[0] : body[1]]):
        if hit.group(1) not in ("return", "case", "else", "goto", "delete", "new", "throw", "co_return"):
            return hit.group(1)
    return None

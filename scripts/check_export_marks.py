#!/usr/bin/env python3
"""Checks that the installed headers mark their public API with VEXA_API
(CTest, label "exports").

Usage: check_export_marks.py <source root> [--fix] [--plant <path> <text>]

The libraries are built with -fvisibility=hidden, so whatever an installed
header declares without VEXA_API (platform/Vexa_export.h) is missing from the
shared library, and a program that uses it fails to link. In every installed
header (a .h directly in a folder of a vexa_add_runtime line of the top-level
CMakeLists.txt), at the scope of namespace vexa or a namespace below it that
is not a <unit>_detail one, these need the mark:

- a class, struct or union definition (class VEXA_API TVector ...);
- a free function declared without a body, unless it is a template, inline,
  constexpr or static (VEXA_API double LnGamma(double x););
- an extern variable (extern VEXA_API std::atomic<bool> AbortMathProc;).

Every miss is printed as "<file>:<line>: <name> lacks VEXA_API"; the exit
status is 1 when there is one, 2 when no header was found. --fix writes the
marks into the headers instead (and prints what it changed). --plant adds a
header with the given text at <path> (relative to the source root) to the
check without writing it: the CTest export_marks_planted shows with it that
a missing mark fails.
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layering import read_runtimes  # noqa: E402

MARK = "VEXA_API"
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]*\s*\(")
SKIPPED_STARTS = ("using", "typedef", "static_assert", "friend", "static", "inline", "constexpr", "consteval",
                  "enum", "namespace", "template", "concept", "return")


def blank(text):
    """The text with comments, string and character literals and
    preprocessor lines replaced by spaces (newlines kept, so offsets and
    line numbers stay)."""
    out = list(text)
    i, n = 0, len(text)
    line_start = True
    while i < n:
        ch = text[i]
        if line_start and ch in " \t":
            i += 1
            continue
        if line_start and ch == "#":
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out[i] = " "
                    i += 2
                    continue
                out[i] = " "
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out[i] = " "
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            for k in range(i, end):
                if out[k] != "\n":
                    out[k] = " "
            i = end
            continue
        if text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
                for k in range(i + 1, end - 1):
                    if out[k] != "\n":
                        out[k] = " "
                i = end
                continue
        if ch in "\"'" and not (ch == "'" and digit_separator(text, i)):
            k = i + 1
            while k < n and text[k] != ch:
                k += 2 if text[k] == "\\" else 1
            for j in range(i + 1, min(k, n)):
                out[j] = " "
            i = k + 1
            continue
        if ch == "\n":
            line_start = True
        i += 1
    return "".join(out)


def digit_separator(text, i):
    """True when the quote at i separates digits (1'000, 0xFF'FF), not when
    it opens a character literal (U'0')."""
    k = i
    while k > 0 and (text[k - 1].isalnum() or text[k - 1] == "'"):
        k -= 1
    return k < i and text[k].isdigit()


def strip_template_head(stmt, start):
    """Offset in stmt past leading whitespace, 'template <...>' heads and
    [[attributes]], from start; and whether a template head was there."""
    was_template = False
    while True:
        m = re.compile(r"\s*").match(stmt, start)
        start = m.end()
        if stmt.startswith("template", start) and re.match(r"template\s*<", stmt[start:]):
            k = stmt.index("<", start)
            depth = 0
            while k < len(stmt):
                if stmt[k] == "<":
                    depth += 1
                elif stmt[k] == ">":
                    depth -= 1
                    if depth == 0:
                        break
                k += 1
            start = k + 1
            was_template = True
        elif stmt.startswith("[[", start):
            start = stmt.index("]]", start) + 2
        elif stmt.startswith("requires", start):
            return len(stmt), was_template  # a constrained template: never exported
        else:
            return start, was_template


def public_scope(stack):
    names = []
    for kind, name in stack:
        if kind != "ns" or name == "":
            return False
        names += name.split("::")
    return bool(names) and names[0] == "vexa" and not any(n.endswith("_detail") for n in names)


def misses(text):
    """[(offset to insert the mark at, kind, name)] for one header."""
    code = blank(text)
    stack = []
    found = []
    stmt_start = 0
    parens = 0  # braces inside parentheses (default arguments) open no scope
    for i, ch in enumerate(code):
        if ch in "([":
            parens += 1
        elif ch in ")]":
            parens -= 1
        if ch not in "{};" or parens > 0:
            continue
        stmt = code[stmt_start:i]
        at_scope = public_scope(stack)
        if ch == "{":
            m = re.match(r"\s*(?:inline\s+)?namespace\b\s*([\w:]*)\s*$", stmt)
            if m:
                stack.append(("ns", m.group(1)))
            elif re.match(r'\s*extern\s+"\s*"\s*$', stmt):
                stack.append(("ns", ""))
            else:
                stack.append(("block", ""))
                if at_scope:
                    found += class_miss(stmt, stmt_start)
        elif ch == "}":
            if stack:
                stack.pop()
        elif at_scope:
            found += declaration_miss(stmt, stmt_start)
        stmt_start = i + 1
    return found


def class_miss(stmt, offset):
    start, _ = strip_template_head(stmt, 0)
    m = re.compile(r"(class|struct|union)\s+").match(stmt, start)
    if not m or MARK in stmt:
        return []
    name = re.match(r"[\w:<>, ]*?(\w+)\s*(?:<[^{]*>)?\s*(?:final\b)?\s*(?::|$)", stmt[m.end():])
    return [(offset + m.end(), m.group(1), name.group(1) if name else stmt[m.end():].split()[0])]


def declaration_miss(stmt, offset):
    if MARK in stmt or not stmt.strip():
        return []
    start, was_template = strip_template_head(stmt, 0)
    rest = stmt[start:]
    if was_template or not rest:
        return []
    first = re.match(r"\w+", rest)
    first = first.group(0) if first else ""
    if first == "extern":
        if rest.startswith("extern template") or re.match(r'extern\s+"', rest):
            return []
        m = re.match(r"extern\s+", rest)
        name = re.findall(r"(\w+)\s*(?:\[[^]]*\])?\s*$", rest)
        return [(offset + start + m.end(), "variable", name[0] if name else rest)]
    if first in SKIPPED_STARTS or first in ("class", "struct", "union") or MACRO_CALL.match(rest):
        return []
    if "(" not in rest or re.search(r"\b(inline|constexpr|consteval|static)\b", rest) or "= delete" in rest:
        return []
    name = re.findall(r"([\w:~]+(?:\s*operator\s*[^\s(]+)?)\s*\(", rest)
    return [(offset + start, "function", name[0] if name else rest.split("(")[0])]


def installed_headers(root):
    headers = []
    for folders, _ in read_runtimes(root).values():
        for folder in folders:
            headers += sorted(glob.glob(os.path.join(root, folder, "*.h")))
    return headers


def main():
    args = [a for a in sys.argv[1:] if a != "--fix"]
    fix = "--fix" in sys.argv[1:]
    planted = {}
    if len(args) == 4 and args[1] == "--plant":
        planted[os.path.join(args[0], args[2])] = args[3]
        args = args[:1]
    if len(args) != 1 or (fix and planted):
        print(__doc__)
        return 2
    root = args[0]
    headers = installed_headers(root) + list(planted)
    if not headers:
        print("export marks: no installed header found under %s" % root)
        return 2
    problems = 0
    for path in headers:
        text = planted.get(path) or open(path, encoding="utf-8").read()
        found = misses(text)
        rel = os.path.relpath(path, root)
        for offset, kind, name in found:
            line = text.count("\n", 0, offset) + 1
            print("%s:%d: %s %s lacks %s" % (rel, line, kind, name, MARK))
        problems += len(found)
        if fix and found:
            for offset, kind, _ in sorted(found, reverse=True):
                text = insert_mark(text, offset)
            if '#include "platform/Vexa_export.h"' not in text:
                text = add_include(text)
            open(path, "w", encoding="utf-8").write(text)
    if fix:
        print("export marks: %d mark(s) written" % problems)
        return 0
    if problems:
        print("export marks: %d declaration(s) of installed headers lack %s" % (problems, MARK))
        return 1
    print("export marks: %d installed headers checked" % len(headers))
    return 0


def insert_mark(text, offset):
    """The text with the mark inserted at offset; the continuation lines of
    a declaration aligned under its opening parenthesis move with it."""
    line_start = text.rfind("\n", 0, offset) + 1
    line_end = text.find("\n", offset)
    paren = text.find("(", offset, line_end)
    text = text[:offset] + MARK + " " + text[offset:]
    if paren < 0 or text.find(";", offset, line_end + len(MARK) + 1) >= 0:
        return text
    column = paren - line_start + 1
    pos = line_end + len(MARK) + 1
    while pos < len(text):
        end = text.find("\n", pos + 1)
        end = len(text) if end < 0 else end
        line = text[pos + 1:end]
        if len(line) - len(line.lstrip(" ")) != column:
            break
        text = text[:pos + 1] + " " * (len(MARK) + 1) + text[pos + 1:]
        end += len(MARK) + 1
        if ";" in line or "{" in line:
            break
        pos = end
    return text


def add_include(text):
    """The include of the export macro after the header's last quoted include
    (or after #pragma once)."""
    lines = text.split("\n")
    quoted = [i for i, l in enumerate(lines) if l.startswith('#include "')]
    if quoted:
        lines.insert(quoted[-1] + 1, '#include "platform/Vexa_export.h"')
        return "\n".join(lines)
    system = [i for i, l in enumerate(lines) if l.startswith("#include <")]
    at = system[-1] if system else max([i for i, l in enumerate(lines) if l.startswith("#pragma once")] or [0])
    lines[at + 1:at + 1] = ["", '#include "platform/Vexa_export.h"']
    return "\n".join(lines)


if __name__ == "__main__":
    sys.exit(main())

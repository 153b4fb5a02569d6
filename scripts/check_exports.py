#!/usr/bin/env python3
"""Lists the symbols each shared library exports and checks them (CTest,
label "exports").

Usage: check_exports.py <nm> <output folder> [--plant <symbol>] <library>...

For every library: the dynamic symbols it defines, demangled, go to
<output folder>/<library file name>.txt, and their number is printed. The
libraries export only their public API (VEXA_API, platform/Vexa_export.h):
a symbol that defines something of a vexa::<unit>_detail namespace is a
violation (a public member whose parameters have detail types is not),
printed with its library; the exit status is 1 when there is one (2 when a library exports
nothing at all, which means the list could not be read). --plant adds a
demangled symbol to the first library's list (not to its listing file): the
CTest exported_symbols_planted shows with it that a detail symbol fails.
"""
import os
import subprocess
import sys


PREFIXES = ("typeinfo name for ", "typeinfo for ", "vtable for ", "VTT for ", "construction vtable for ",
            "guard variable for ", "non-virtual thunk to ", "virtual thunk to ")


def entity(symbol):
    """The qualified name a demangled symbol defines: without its kind
    prefix, return type and parameter list ("vexa::TCanvas::AddLine" for a
    member that takes a detail type is TCanvas's, not the detail's)."""
    for prefix in PREFIXES:
        if symbol.startswith(prefix):
            symbol = symbol[len(prefix):]
    depth = 0
    start = 0
    for i, ch in enumerate(symbol):
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif depth == 0 and ch == " ":
            start = i + 1  # a return type before the name
        elif depth == 0 and ch == "(":
            return symbol[start:i]
    return symbol[start:]


def is_detail(symbol):
    """True for an entity of a vexa::<unit>_detail namespace."""
    parts = entity(symbol).split("::")
    return len(parts) > 1 and parts[0] == "vexa" and any(p.endswith("_detail") for p in parts[1:-1])


def exported(nm, library):
    out = subprocess.run([nm, "-D", "--defined-only", "-C", library], check=True, capture_output=True,
                         text=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3:
            names.append(parts[2])
    return sorted(set(names))


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    nm, folder, libraries = sys.argv[1], sys.argv[2], sys.argv[3:]
    planted = []
    if len(libraries) > 2 and libraries[0] == "--plant":
        planted, libraries = [libraries[1]], libraries[2:]
    os.makedirs(folder, exist_ok=True)
    problems = []
    for library in libraries:
        name = os.path.basename(library)
        names = exported(nm, library)
        if not names:
            print("%s: no exported symbol found" % name)
            return 2
        with open(os.path.join(folder, name + ".txt"), "w", encoding="utf-8") as listing:
            listing.write("\n".join(names) + "\n")
        if planted:
            names, planted = sorted(set(names + planted)), []
        details = [n for n in names if is_detail(n)]
        print("%s: %d exported symbols, %d of detail namespaces" % (name, len(names), len(details)))
        problems += ["%s: %s" % (name, n) for n in details]
    for problem in problems:
        print(problem)
    if problems:
        print("exports: %d detail symbol(s) exported" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

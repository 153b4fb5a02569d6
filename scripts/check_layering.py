#!/usr/bin/env python3
"""Checks the layering of Vexa's libraries (run by CTest, label "layering").

Usage: check_layering.py <source root> [--plant <path> <line>]...

The libraries, their folders and the libraries each one links come from the
vexa_add_runtime(...) lines of the top-level CMakeLists.txt. Every quoted
#include of every library source (.h, .cpp, .inc in a library folder and its
internal/) is held against these rules:

1. A library includes headers of its own folders and of the libraries it
   links (directly or through them), nothing above.
2. Inside calcora_rt the folders are ordered
   foundation -> arrays -> linalg -> datatable -> statistics <-> analysis
   -> transforms -> learning: a folder includes its own and earlier folders.
   The one two-way tie is statistics <-> analysis (docs/ARCHITECTURE.md).
3. A header in <folder>/internal/ is included only by its own library, and
   never by an installed header (a .h directly in a library folder).
4. Namespaces below vexa in library sources are <unit>_detail, package_hooks,
   or the namespace of a shared core: vexa::<name> declared by the installed
   header <folder>/Vexa_<name>.h.

--plant adds a one-line file at <path> (relative to the source root) to the
check without writing it: the CTest layering_planted shows with it that an
upward include fails. Every violation is printed as "<file>:<line>: <rule>";
the exit status is 1 when there is one, and 2 when the tree shows no
library or no include at all (a check that would pass on nothing).
"""
import os
import re
import sys

CALCORA_ORDER = ["foundation", "arrays", "linalg", "datatable", "statistics", "analysis", "transforms", "learning"]
# The one two-way tie inside calcora_rt: statistics and analysis call each other.
TWO_WAY = {("statistics", "analysis"), ("analysis", "statistics")}
SOURCE_SUFFIXES = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
NAMESPACE = re.compile(r'^\s*namespace\s+([A-Za-z_][\w:]*)\s*\{')


def read_runtimes(root):
    """{library: (folders, direct links)} from the vexa_add_runtime lines."""
    text = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    text = re.sub(r"#[^\n]*", "", text)
    runtimes = {}
    for call in re.finditer(r"vexa_add_runtime\(([^)]*)\)", text):
        words = call.group(1).split()
        name, section, dirs, links = words[0], None, [], []
        for word in words[1:]:
            if word in ("EXPORT_NAME", "DIRS", "LINKS", "PRIVATE_LINKS", "PRIVATE_PC_LIBS"):
                section = word
            elif section == "DIRS":
                dirs.append(word)
            elif section == "LINKS":
                links.append(word)
        runtimes[name] = (dirs, links)
    return runtimes


def reachable(runtimes):
    """{library: every library it links, directly or not}."""
    closure = {}

    def visit(lib):
        if lib not in closure:
            closure[lib] = set()
            for dep in runtimes[lib][1]:
                if dep in runtimes:
                    closure[lib] |= {dep} | visit(dep)
        return closure[lib]

    for lib in runtimes:
        visit(lib)
    return closure


def folder_of(path, folders):
    """The library folder a repository path belongs to (the longest match), or None."""
    directory = os.path.dirname(path)
    if os.path.basename(directory) == "internal":
        directory = os.path.dirname(directory)
    return directory if directory in folders else None


def library_sources(root, folders):
    for folder in sorted(folders):
        for sub in (folder, os.path.join(folder, "internal")):
            full = os.path.join(root, sub)
            if not os.path.isdir(full):
                continue
            for name in sorted(os.listdir(full)):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(sub, name)


def shared_core_namespaces(root, folders):
    """Namespaces of the shared cores: vexa::<name> in an installed Vexa_<name>.h."""
    names = set()
    for folder in folders:
        full = os.path.join(root, folder)
        for name in os.listdir(full):
            match = re.fullmatch(r"Vexa_(\w+)\.h", name)
            if match and re.search(r"namespace vexa::%s\b" % re.escape(match.group(1)),
                                   open(os.path.join(full, name), encoding="utf-8").read()):
                names.add(match.group(1))
    return names


def check(root, planted):
    runtimes = read_runtimes(root)
    links = reachable(runtimes)
    library_of = {folder: lib for lib, (dirs, _) in runtimes.items() for folder in dirs}
    cores = shared_core_namespaces(root, library_of)
    files = list(library_sources(root, library_of)) + list(planted)
    problems = []
    includes = 0
    for path in files:
        folder = folder_of(path, library_of)
        if folder is None:
            continue
        lib = library_of[folder]
        installed_header = path.endswith(".h") and os.path.dirname(path) == folder
        if path in planted:
            lines = [planted[path]]
        else:
            lines = open(os.path.join(root, path), encoding="utf-8").read().split("\n")
        for number, line in enumerate(lines, 1):
            where = "%s:%d: " % (path, number)
            match = INCLUDE.match(line)
            if match:
                includes += 1
                target = match.group(1)
                target_folder = folder_of(target, library_of)
                if target_folder is None:
                    continue
                target_lib = library_of[target_folder]
                internal = "/internal/" in target
                if target_lib != lib and target_lib not in links[lib]:
                    problems.append(where + "%s (%s) includes %s of %s, which it does not link"
                                    % (folder, lib, target, target_lib))
                elif internal and target_lib != lib:
                    problems.append(where + "%s includes the internal header %s of another library (%s)"
                                    % (folder, target, target_lib))
                elif internal and installed_header:
                    problems.append(where + "the installed header includes the internal header " + target)
                elif lib == "calcora_rt" and target_lib == lib and folder != target_folder:
                    here = CALCORA_ORDER.index(folder)
                    there = CALCORA_ORDER.index(target_folder)
                    if there > here and (folder, target_folder) not in TWO_WAY:
                        problems.append(where + "%s/ includes %s from %s/, which comes after it in calcora_rt"
                                        % (folder, target, target_folder))
            match = NAMESPACE.match(line)
            if match:
                parts = match.group(1).split("::")
                for name in parts:
                    if name in ("vexa",) or name.endswith("_detail") or name == "package_hooks" or name in cores:
                        continue
                    problems.append(where + "namespace %s: internal namespaces are vexa::<unit>_detail" % name)
    return problems, len(runtimes), includes


def main():
    args = sys.argv[1:]
    if not args or len(args) % 3 != 1 or any(a != "--plant" for a in args[1::3]):
        print(__doc__)
        return 2
    root = os.path.abspath(args[0])
    planted = {args[i + 1]: args[i + 2] for i in range(1, len(args), 3)}
    problems, libraries, includes = check(root, planted)
    if libraries == 0 or includes == 0:
        print("layering: no library or no include found; is %s the source root?" % root)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        print("layering: %d violation(s)" % len(problems))
        return 1
    print("layering: every include of the library sources follows the allowed links")
    return 0


if __name__ == "__main__":
    sys.exit(main())

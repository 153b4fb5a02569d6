#!/usr/bin/env python3
"""Checks that every file the documentation names exists (CTest, label "docs").

Usage: check_doc_paths.py <source root>

Reads README.md and docs/*.md and takes every word that names a place in the
repository: a path whose first part is a top-level folder or file of the
repository ("linalg/Vexa_matrix.h", "tests/analysis/", "docs/GEO.md"), and a
bare source name ("Vexa_matrix_stats.cpp"), which must exist somewhere in
the tree. A path without an extension names a unit or a program
("foundation/Vexa_math1", "tools/vexa_gallery"): its .h or .cpp must exist.
A generated header counts when its template cmake/<name>.in exists.
Wildcards ("Vexa_curvefit*.cpp") must match at least one file.
Placeholders ("tests/<folder>/", "bench_<topic>.cpp") are skipped, and so
is the README's "Change notes" section, which names old paths. Every
missing one is printed as "<doc>:<line>: <path>"; the exit status is 1 when
there is one.
"""
import glob
import os
import re
import sys

# Characters of a path as the docs write it; a trailing '.' or ',' ends the sentence.
PATH_WORD = re.compile(r"[A-Za-z0-9_.*/+-]+")
SOURCE_NAME = re.compile(r"Vexa_[A-Za-z0-9_*]+\.(?:h|cpp|inc)")
SKIPPED_DIRS = {".git", "build"}


def tree_names(root):
    """Every file name in the repository (outside build folders)."""
    names = set()
    for directory, subdirs, files in os.walk(root):
        subdirs[:] = [d for d in subdirs if d not in SKIPPED_DIRS and not d.startswith("build")]
        names.update(files)
    return names


def exists(root, path):
    if "*" in path:
        return bool(glob.glob(os.path.join(root, path)))
    full = os.path.join(root, path)
    if os.path.exists(full):
        return True
    # a header the configure step generates from cmake/<name>.in
    if os.path.exists(os.path.join(root, "cmake", os.path.basename(path) + ".in")):
        return True
    # a unit or a program: named without its extension
    return "." not in os.path.basename(path) and (os.path.exists(full + ".h") or os.path.exists(full + ".cpp"))


def check(root):
    top = {name for name in os.listdir(root) if name not in SKIPPED_DIRS and not name.startswith("build")}
    names = tree_names(root)
    docs = ["README.md"] + sorted(os.path.join("docs", n) for n in os.listdir(os.path.join(root, "docs"))
                                  if n.endswith(".md"))
    problems = []
    for doc in docs:
        lines = open(os.path.join(root, doc), encoding="utf-8").read().split("\n")
        history = False
        for number, line in enumerate(lines, 1):
            if line.startswith("## "):
                history = line.strip() == "## Change notes"
            if history:
                continue
            # Placeholders such as <folder> or <Unit> never name a file.
            text = re.sub(r"\S*<[^>\s]*>\S*", " ", line)
            for word in PATH_WORD.findall(text):
                word = word.rstrip(".,")
                if "/" in word and not word.startswith("/") and "//" not in word:
                    first = word.split("/")[0]
                    if first in top and not exists(root, word):
                        problems.append("%s:%d: %s" % (doc, number, word))
                elif SOURCE_NAME.fullmatch(word):
                    pattern = re.compile(word.replace(".", r"\.").replace("*", ".*") + "$")
                    if not any(pattern.match(name) for name in names):
                        problems.append("%s:%d: %s" % (doc, number, word))
    return problems


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    problems = check(os.path.abspath(sys.argv[1]))
    for problem in problems:
        print(problem)
    if problems:
        print("docs: %d named file(s) missing" % len(problems))
        return 1
    print("docs: every file the documentation names exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())

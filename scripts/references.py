#!/usr/bin/python3
"""One command for the generated reference data and tables.

Every script that writes committed test references, fixtures or tables is
listed in GENERATORS with its interpreter, the Debian packages it needs and
the files it writes. The build and the tests never run them.

    scripts/references.py --list             # the generators and their packages
    scripts/references.py [NAME...]          # regenerate (all without NAME) in place
    scripts/references.py --check [NAME...]  # regenerate into a scratch folder and
                                             # compare with the committed files
    scripts/references.py --packages         # the Debian packages of them all

Each generator writes into its working folder (its own folder, or the
repository root for the scripts/ ones); this command chooses that folder, so
--check never touches the tree. After a run it records in every file whose
format has comments the generator and the versions of the tools it used
(Python, mpmath, numpy, scipy, pyproj, GeographicLib, PROJ): a line
"<comment> Tools: ..." below the leading comment lines (and a line naming
the generator above them when the generator writes none). --check ignores
that line, so another machine's versions do not count as a difference.

Most generators are deterministic and must match byte for byte. Those that
are not say so with a relative tolerance: their numbers are compared within
it, everything else exactly. --check exits 1 on a difference or a failed
generator, 2 when a package is missing; --quick leaves out the slow ones.
"""
import argparse
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON = "/usr/bin/python3"
TOOLS_MARK = "Tools:"


class Generator:
    def __init__(self, name, script, outputs, packages, cwd="dir", stdout=None, args=(), prepare=None,
                 commands=(), versions=(), tolerance=None, slow=False, note=""):
        self.name = name
        self.script = script          # repository-relative path
        self.outputs = outputs        # repository-relative paths it writes
        self.packages = packages      # Debian packages beyond python3
        self.cwd = cwd                # "dir": the script's folder; "root": the repository root
        self.stdout = stdout          # repository-relative file the standard output goes to
        self.args = list(args)        # arguments; "{tmp}" stands for a scratch folder
        self.prepare = prepare        # shell command run first in {tmp}
        self.commands = commands      # programs it runs (checked before the run)
        self.versions = versions      # tools whose versions are recorded besides Python modules
        self.tolerance = tolerance    # relative tolerance of a nondeterministic generator
        self.slow = slow
        self.note = note

    def folder(self):
        return os.path.dirname(self.script) if self.cwd == "dir" else ""


GENERATORS = [
    Generator("transforms", "tests/transforms/make_transforms_reference.py",
              ["tests/transforms/transforms_reference.inc"], ["python3-mpmath"]),
    Generator("tdist", "tests/statistics/make_tdist_reference.py",
              ["tests/statistics/reference_values.inc"], ["python3-mpmath"]),
    Generator("hypothesis", "tests/statistics/make_hypothesis_reference.py",
              ["tests/statistics/hypothesis_reference.inc"], ["python3-mpmath", "python3-scipy"]),
    Generator("classif", "tests/statistics/make_classif_reference.py",
              ["tests/statistics/classif_reference.inc"], ["python3-mpmath", "python3-scipy"]),
    Generator("statistics-tables", "scripts/generate_statistics_tables.py",
              ["tests/statistics/functions_reference.inc", "tests/statistics/distributions_reference.inc",
               "tests/statistics/tails_reference.inc", "tests/statistics/critical_reference.inc",
               "statistics/Vexa_statis_tables.cpp"],
              ["python3-mpmath", "python3-scipy", "python3-numpy"], cwd="root", slow=True, tolerance=1e-5,
              note="scipy's kstwo and the Durbin-Watson root search may round the last printed digit "
                   "otherwise; the Dean-Dixon and Durbin-Watson parts take a while"),
    Generator("curvefit", "tests/analysis/make_curvefit_reference.py",
              ["tests/analysis/curvefit_reference.inc"], ["python3-mpmath"]),
    Generator("multivar", "tests/analysis/make_multivar_reference.py",
              ["tests/analysis/multivar_reference.inc"], ["python3-numpy", "python3-scipy", "python3-mpmath"],
              tolerance=1e-11, note="eigen and least-squares results of the platform's LAPACK"),
    Generator("filters", "tests/analysis/make_filters_reference.py",
              ["tests/analysis/filters_reference.inc"], ["python3-numpy", "python3-scipy", "python3-mpmath"],
              tolerance=1e-11, note="least-squares filter weights of the platform's LAPACK"),
    Generator("ops", "tests/datatable/make_ops_reference.py",
              ["tests/datatable/ops_reference.inc"], ["python3-mpmath"]),
    Generator("kohonen", "tests/learning/make_kohonen_reference.py",
              ["tests/learning/kohonen_reference.inc"], []),
    Generator("membl", "tests/learning/make_membl_reference.py",
              ["tests/learning/membl_reference.inc"], []),
    Generator("numio", "tests/controls/make_numio_reference.py",
              ["tests/controls/numio_reference.inc"], []),
    Generator("minical", "tests/controls/make_minical_reference.py",
              ["tests/controls/minical_reference.inc"], ["python3-dateutil", "ncal"],
              stdout="tests/controls/minical_reference.inc", commands=["ncal"]),
    Generator("replist-csv", "tests/controls/make_replist_csv_reference.py",
              ["tests/controls/replist_csv_fixtures.inc"], []),
    Generator("meter", "tests/controls/make_meter_reference.py",
              ["tests/controls/meter_reference.inc"], ["python3-mpmath"],
              stdout="tests/controls/meter_reference.inc"),
    Generator("progbar", "tests/controls/make_progbar_reference.py",
              ["tests/controls/progbar_gradient.inc"], [], stdout="tests/controls/progbar_gradient.inc"),
    Generator("ntabed", "tests/controls/make_ntabed_reference.py",
              ["tests/controls/ntabed_reference.inc"], [], stdout="tests/controls/ntabed_reference.inc"),
    Generator("geodesy", "tests/geo/fixtures/make_geodesy_reference.py",
              ["tests/geo/fixtures/" + f for f in
               ("utm.txt", "tm.txt", "zones.txt", "ups.txt", "geocentric.txt", "arc.txt", "datums.txt")],
              ["geographiclib-tools", "proj-bin", "proj-data", "python3-pyproj"],
              commands=["TransverseMercatorProj", "GeoConvert", "CartConvert", "GeodSolve"],
              versions=["GeographicLib", "PROJ"]),
    Generator("geomap", "tests/geo/make_geomap_reference.py",
              ["tests/geo/geomap_reference.inc"], ["python3-numpy", "python3-pyproj"], versions=["PROJ"]),
    Generator("tour", "tests/examples/demo/make_tour_reference.py",
              ["tests/examples/demo/tour_reference.inc"], ["python3-numpy", "python3-scipy", "python3-pyproj"],
              versions=["PROJ"]),
    Generator("tour-data", "examples/demo/tour/make_tour_data.py",
              ["examples/demo/tour/" + f for f in ("trial.csv", "ball.csv", "hum.csv", "clouds.csv")],
              ["python3-numpy"], note="the demo's data sets, CSV without comments (no version line)"),
    Generator("geo-tables", "scripts/make_geo_tables.py", ["geo/Vexa_geotables.cpp"],
              ["proj-data", "iso-codes", "libgweather-4-common", "tzdata"], cwd="root", versions=["PROJ"]),
    Generator("rasterlab-font", "scripts/make_rasterlab_font.py", ["controls/Vexa_RasterLab_font.inc"],
              ["xfonts-base", "pcf2bdf"], cwd="root", stdout="controls/Vexa_RasterLab_font.inc",
              args=["{tmp}/7x13.bdf"], commands=["pcf2bdf"],
              prepare="zcat /usr/share/fonts/X11/misc/7x13-ISO8859-1.pcf.gz > 7x13.pcf && "
                      "pcf2bdf -o 7x13.bdf 7x13.pcf"),
]

MODULES = ["mpmath", "numpy", "scipy", "pyproj", "dateutil"]
DEBIAN_MODULE = {"mpmath": "python3-mpmath", "numpy": "python3-numpy", "scipy": "python3-scipy",
                 "pyproj": "python3-pyproj", "dateutil": "python3-dateutil"}


def comment_of(path):
    """The line comment of a file format, None when it has none (CSV)."""
    ext = os.path.splitext(path)[1]
    return {".inc": "//", ".cpp": "//", ".h": "//", ".txt": "#"}.get(ext)


def modules_of(gen):
    text = open(os.path.join(ROOT, gen.script)).read()
    return [m for m in MODULES if re.search(r"^\s*(import|from)\s+%s\b" % m, text, re.M)]


def tool_version(tool):
    try:
        if tool == "GeographicLib":
            out = subprocess.run(["GeodSolve", "--version"], capture_output=True, text=True).stdout
            m = re.search(r"version\s+(\S+)", out)
        else:  # PROJ
            out = subprocess.run(["proj"], capture_output=True, text=True)
            m = re.search(r"Rel\.\s+(\S+)", out.stdout + out.stderr)
        return m.group(1).rstrip(",") if m else "unknown"
    except OSError:
        return "missing"


def module_version(module):
    """The version of a module as the generators' interpreter sees it, None when missing."""
    probe = "import sys, %s as m; sys.stdout.write(getattr(m, '__version__', 'unknown'))" % module
    result = subprocess.run([PYTHON, "-c", probe], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def tools_line(gen):
    python = subprocess.run([PYTHON, "-c", "import platform; print(platform.python_version())"],
                            capture_output=True, text=True).stdout.strip()
    parts = ["Python " + python]
    for m in modules_of(gen):
        parts.append("%s %s" % (m, module_version(m) or "missing"))
    parts += ["%s %s" % (t, tool_version(t)) for t in gen.versions]
    return "%s %s" % (TOOLS_MARK, ", ".join(parts))


def missing_of(gen):
    """Modules and programs the generator needs that this machine lacks."""
    missing = [DEBIAN_MODULE[m] for m in modules_of(gen) if module_version(m) is None]
    missing += [c for c in gen.commands if shutil.which(c) is None]
    return missing


def stamp(gen, path):
    """Records generator and tool versions in a file whose format has comments."""
    c = comment_of(path)
    if c is None:
        return
    with open(path) as f:
        lines = f.read().split("\n")
    lines = [l for l in lines if not l.startswith("%s %s" % (c, TOOLS_MARK))]
    if not lines or os.path.basename(gen.script) not in lines[0]:
        lines.insert(0, "%s Generated by %s; do not edit." % (c, gen.script))
    # below the leading comment block, which may be one sentence over several lines
    header = 0
    while header < len(lines) and lines[header].startswith(c):
        header += 1
    lines.insert(header, "%s %s" % (c, tools_line(gen)))
    with open(path, "w") as f:
        f.write("\n".join(lines))


def run(gen, out_root):
    """Runs the generator with its working folder below out_root; True on success."""
    cwd = os.path.join(out_root, gen.folder())
    for o in gen.outputs:
        os.makedirs(os.path.dirname(os.path.join(out_root, o)), exist_ok=True)
    os.makedirs(cwd, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="vexa-ref-") as tmp:
        if gen.prepare and subprocess.run(gen.prepare, shell=True, cwd=tmp).returncode != 0:
            print("  %s: preparing the input failed" % gen.name)
            return False
        args = [a.replace("{tmp}", tmp) for a in gen.args]
        command = [PYTHON, os.path.join(ROOT, gen.script)] + args
        stdout = open(os.path.join(out_root, gen.stdout), "w") if gen.stdout else subprocess.DEVNULL
        try:
            result = subprocess.run(command, cwd=cwd, stdout=stdout)
        finally:
            if gen.stdout:
                stdout.close()
    if result.returncode != 0:
        print("  %s: the generator failed (exit %d)" % (gen.name, result.returncode))
        return False
    for o in gen.outputs:
        stamp(gen, os.path.join(out_root, o))
    return True


def without_tools(path):
    c = comment_of(path) or "\0"
    with open(path, errors="replace") as f:
        return [l for l in f.read().split("\n") if not l.startswith("%s %s" % (c, TOOLS_MARK))]


NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def within(a_lines, b_lines, tolerance):
    """Same text with the numbers equal within the tolerance, relative to the
    largest number of their line (a table row's values near zero carry the
    rounding of the row's large ones)."""
    if len(a_lines) != len(b_lines):
        return False
    for a, b in zip(a_lines, b_lines):
        if NUMBER.sub("#", a) != NUMBER.sub("#", b):
            return False
        xs, ys = [float(x) for x in NUMBER.findall(a)], [float(y) for y in NUMBER.findall(b)]
        scale = max([abs(v) for v in xs + ys] or [0.0])
        if any(abs(x - y) > tolerance * scale for x, y in zip(xs, ys)):
            return False
    return True


def check(gen, scratch):
    """Regenerates into scratch and compares; True when every file agrees."""
    if not run(gen, scratch):
        return False
    same = True
    for o in gen.outputs:
        committed, fresh = without_tools(os.path.join(ROOT, o)), without_tools(os.path.join(scratch, o))
        if committed == fresh:
            continue
        if gen.tolerance is not None and within(committed, fresh, gen.tolerance):
            print("  %s: numbers within %g of the committed ones" % (o, gen.tolerance))
            continue
        same = False
        print("  %s differs:" % o)
        diff = list(difflib.unified_diff(committed, fresh, "committed", "regenerated", n=0, lineterm=""))
        for line in diff[:12]:
            print("    " + line[:160])
        if len(diff) > 12:
            print("    ... %d more diff lines" % (len(diff) - 12))
    return same


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("names", nargs="*", help="generators to run (all when none is named)")
    parser.add_argument("--check", action="store_true", help="regenerate into a scratch folder and compare")
    parser.add_argument("--list", action="store_true", help="list the generators")
    parser.add_argument("--packages", action="store_true", help="print the Debian packages of all generators")
    parser.add_argument("--quick", action="store_true", help="leave out the slow generators")
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder of --check")
    options = parser.parse_args()

    by_name = {g.name: g for g in GENERATORS}
    unknown = [n for n in options.names if n not in by_name]
    if unknown:
        sys.exit("unknown generator(s) %s; --list shows them" % ", ".join(unknown))
    chosen = [by_name[n] for n in options.names] or [g for g in GENERATORS if not (options.quick and g.slow)]

    if options.packages:
        print(" ".join(sorted({"python3"} | {p for g in GENERATORS for p in g.packages})))
        return 0
    if options.list:
        for g in chosen:
            extra = []
            if g.tolerance is not None:
                extra.append("nondeterministic, compared within %g" % g.tolerance)
            if g.note:
                extra.append(g.note)
            print("%-18s %s %s" % (g.name, PYTHON, g.script))
            print("%-18s packages: %s" % ("", ", ".join(["python3"] + g.packages)))
            print("%-18s writes: %s%s" % ("", ", ".join(g.outputs), "".join("; " + e for e in extra)))
        return 0

    missing = {g.name: missing_of(g) for g in chosen}
    missing = {n: m for n, m in missing.items() if m}
    for n, m in missing.items():
        print("%s: missing %s (apt-get install %s)" % (n, ", ".join(m), " ".join(by_name[n].packages)))
    runnable = [g for g in chosen if g.name not in missing]

    failed = []
    if options.check:
        scratch = tempfile.mkdtemp(prefix="vexa-references-")
        for g in runnable:
            print("%s ..." % g.name, flush=True)
            if check(g, scratch):
                print("  same")
            else:
                failed.append(g.name)
        if options.keep:
            print("regenerated files in", scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    else:
        for g in runnable:
            print("%s ..." % g.name, flush=True)
            if not run(g, ROOT):
                failed.append(g.name)
    if failed:
        print("differ or failed: " + ", ".join(failed))
        return 1
    return 2 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

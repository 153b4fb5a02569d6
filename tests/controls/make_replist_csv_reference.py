#!/usr/bin/python3
"""Writes replist_csv_fixtures.inc: CSV texts written by Python's csv module
from known tables, for the report list's CSV import tests.

Each fixture holds the table the csv writer was given (the expected cells)
and the bytes it wrote. Run by hand from this folder; the output is
committed, so the tests need no Python.
"""
import csv
import io

# (name, delimiter ordinal of TCSVDelimiters, header row?, writer options, encoding, rows)
FIXTURES = [
    ("comma_minimal_crlf", 0, True,
     dict(delimiter=",", quoting=csv.QUOTE_MINIMAL, lineterminator="\r\n"), "utf-8",
     [["Name", "Text, with comma", "Quote"],
      ["a", "b,c", 'say "hi"'],
      ["multi\nline", "cr\rinside", "crlf\r\nboth"],
      ["\u00e4\u00f6\u00fc", "\u20ac 5", ""],
      ["ragged"],
      ["", "", "", "wider row"]]),
    ("semicolon_all_lf", 1, False,
     dict(delimiter=";", quoting=csv.QUOTE_ALL, lineterminator="\n"), "utf-8",
     [["  edge blanks kept  ", "x;y", ""],
      ["\t tab first", '""', "end"]]),
    ("tab_minimal_bom", 2, True,
     dict(delimiter="\t", quoting=csv.QUOTE_MINIMAL, lineterminator="\r\n"), "utf-8-sig",
     [["C1", "C2"],
      ["with\ttab", "plain"],
      ["1,5", "2;3"]]),
    ("space_minimal", 3, False,
     dict(delimiter=" ", quoting=csv.QUOTE_MINIMAL, lineterminator="\n"), "utf-8",
     [["one", "two words", "three"],
      ["4", '"q"', "x"]]),
]


def cpp_string(data: bytes) -> str:
    """A C++ string literal of the bytes (octal escapes never run on)."""
    out = []
    for b in data:
        c = chr(b)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif 32 <= b < 127:
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def main():
    lines = ["// Written by make_replist_csv_reference.py (Python's csv module); do not edit.", ""]
    for name, delim, header, options, encoding, rows in FIXTURES:
        buffer = io.StringIO(newline="")
        csv.writer(buffer, **options).writerows(rows)
        data = buffer.getvalue().encode(encoding)
        lines.append("{%s, %d, %s, std::string(%s, %d)," % (
            cpp_string(name.encode()), delim, "true" if header else "false", cpp_string(data), len(data)))
        lines.append(" {")
        for row in rows:
            lines.append("  {" + ", ".join(cpp_string(f.encode("utf-8")) for f in row) + "},")
        lines.append(" }},")
    with open("replist_csv_fixtures.inc", "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

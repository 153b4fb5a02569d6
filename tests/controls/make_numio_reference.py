#!/usr/bin/python3
"""Reference number text of the numeric fields (numio_reference.inc).

Independent of the library: Python's float() is correctly rounded, the
decimal module works on the exact binary value of a double, and Python
integers are exact.
  fixed      the exact value rounded to d decimals, ties to even
  scientific the exact value rounded to n significant digits, ties to even,
             " d.ddddE+xx" (sign position, at least two exponent digits)
  digits     round half even to an integer, its low 32 bits in base 16/8/2,
             zero-padded to a minimum count
  integer    round half even, as a decimal integer
  scanner    the double of a decimal text (float() of the number part)
"""
from decimal import Decimal, ROUND_HALF_EVEN, getcontext
import random

getcontext().prec = 2000
random.seed(20261213)

def cxx(x):
    return repr(float.hex(x)).strip("'")

def fixed(x, d):
    q = Decimal(x).quantize(Decimal(1).scaleb(-d), rounding=ROUND_HALF_EVEN)
    s = format(q, 'f')
    if s.startswith('-') and Decimal(s) == 0 and x > -0.0:
        s = s[1:]
    return s

def scientific(x, n):
    if x == 0:
        return ' ' + '0.' + '0' * (n - 1) + 'E+00'
    d = Decimal(x)
    sign = '-' if d < 0 else ' '
    d = abs(d)
    e = d.adjusted()
    m = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-(n - 1)), rounding=ROUND_HALF_EVEN)
    if m >= 10:
        e += 1
        m = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-(n - 1)), rounding=ROUND_HALF_EVEN)
    ms = format(m, 'f')
    es = ('-' if e < 0 else '+') + str(abs(e)).rjust(2, '0')
    return sign + ms + 'E' + es

def round_even(x):
    return int(Decimal(x).to_integral_value(rounding=ROUND_HALF_EVEN))

def digits(x, base, mind):
    v = round_even(x) & 0xFFFFFFFF
    s = {16: '%X', 8: '%o', 2: None}[base]
    t = format(v, 'b') if base == 2 else s % v
    return t.rjust(max(mind, 1), '0')

values = [0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 3.14159, 1234.5, -1234.5, 0.125, 0.375, 1e-120, 1e300,
          -1e300, 2.675, 1.005, 9.99996, 0.1, 123456789.0, 4294967296.5, 4294967295.5, -4294967297.0,
          2147483648.0, -2147483649.0, 1e20, 5e-324, 1.7976931348623157e308]
for _ in range(60):
    m = random.uniform(-10, 10)
    e = random.randint(-30, 30)
    values.append(float('%.17g' % (m * 10.0 ** e)))
for _ in range(20):
    values.append(random.randint(-2**40, 2**40) + random.choice([0.0, 0.5, 0.25, 0.75]))

out = ['// Written by make_numio_reference.py; do not edit.']
out.append('struct TFixedRef { double X; int32_t D; const char* Text; };')
out.append('constexpr TFixedRef kFixedRef[] = {')
for x in values:
    for d in (0, 2, 8):
        if abs(x) < 1e25:
            out.append('  {%s, %d, "%s"},' % (cxx(x), d, fixed(x, d)))
out.append('};')
out.append('struct TSciRef { double X; int32_t N; const char* Text; };')
out.append('constexpr TSciRef kSciRef[] = {')
for x in values:
    for n in (2, 6, 15):
        out.append('  {%s, %d, "%s"},' % (cxx(x), n, scientific(x, n)))
out.append('};')
out.append('struct TDigitsRef { double X; int32_t Base; int32_t Min; const char* Text; };')
out.append('constexpr TDigitsRef kDigitsRef[] = {')
for x in values:
    for base, mind in ((16, 8), (8, 11), (2, 32), (2, 8), (8, 8)):
        out.append('  {%s, %d, %d, "%s"},' % (cxx(x), base, mind, digits(x, base, mind)))
out.append('};')
out.append('struct TIntegerRef { double X; const char* Text; };')
out.append('constexpr TIntegerRef kIntegerRef[] = {')
for x in values:
    out.append('  {%s, "%s"},' % (cxx(x), str(round_even(x))))
out.append('};')

# Scanner: (text, mode, allow exponent, number text read, stop position 1-based)
scans = [
    ("12,", 2, True, "12.", 4), ("12.5", 1, True, "12.5", 5), ("12,5", 1, True, "12", 3),
    ("1,5", 3, True, "1.5", 4), ("  -3.25e2", 1, True, "-3.25e2", 10), ("1E5000", 1, True, "MAX", 7),
    ("-1E5000", 1, True, "-MAX", 8), ("1E-5000", 1, True, "0", 8), ("1e", 1, True, "1", 3),
    ("1e+", 1, True, "1", 4), ("1.5 e3", 1, True, "1.5", 4), ("2.5e3x", 1, True, "2.5e3", 6),
    ("7e3", 1, False, "7", 2), (".5", 1, True, "0.5", 3), ("5.", 1, True, "5.0", 3),
    ("0.1", 1, True, "0.1", 4), ("123456789012345678901234567890", 1, True, "123456789012345678901234567890", 31),
    ("1e308", 1, True, "1e308", 6), ("1e309", 1, True, "MAX", 6), ("4.9406564584124654e-324", 1, True, "4.9406564584124654e-324", 24),
    ("2.4703282292062328e-324", 1, True, "2.4703282292062328e-324", 24),
    ("9007199254740993", 1, True, "9007199254740993", 17), ("1E4200", 1, True, "MAX", 7),
    ("1E-4200", 1, True, "0", 8), ("1.7976931348623158e308", 1, True, "1.7976931348623158e308", 23),
    # no digit before the exponent: the number reads 0 (the sign kept)
    (".E9", 1, True, "0", 4), ("-,e5", 2, True, "-0", 5), ("-1e-400", 1, True, "-1e-400", 8),
    # exponent digits past 4200 dropped, with a comma and a long mantissa
    ("0," + "0" * 500 + "1e4300", 2, True, "0." + "0" * 500 + "1e430", 509),
    ("-" + "1" * 400 + "e-300x", 1, True, "-" + "1" * 400 + "e-300", 407),
]
out.append('struct TScanRef { const char* Text; int32_t Mode; bool Exp; double Value; size_t Pos; };')
out.append('constexpr TScanRef kScanRef[] = {')
MAX = 1.7976931348623157e308
for text, mode, exp, num, pos in scans:
    if num == "MAX": v = MAX
    elif num == "-MAX": v = -MAX
    else: v = float(num)
    out.append('  {"%s", %d, %s, %s, %d},' % (text, mode, 'true' if exp else 'false', cxx(v), pos))
out.append('};')
open('numio_reference.inc', 'w').write('\n'.join(out) + '\n')

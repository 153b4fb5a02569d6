#!/usr/bin/python3
"""Reference values of the data table's cell statistics and covariance
matrices, computed exactly with rational arithmetic (fractions) and square
roots with mpmath at 40 digits. Writes ops_reference.inc; run once, the
output is committed."""
import random
from fractions import Fraction as F

import mpmath as mp

mp.mp.dps = 40
random.seed(20261213)

NC, NR = 6, 40
# 3 interval, 4 ratio, 1 nominal, 2 ordinal
SCALES = [3, 4, 1, 3, 4, 2]
values = []
states = []
for c in range(NC):
    col, st = [], []
    for r in range(NR):
        s = SCALES[c]
        if s in (1, 2):
            v = float(random.randint(0, 5))
        elif s == 4:
            v = round(random.uniform(0.5, 20.0), 4)
        elif c == 3:
            v = 1.0e6 + round(random.uniform(-5.0, 5.0), 3)  # large common offset
        else:
            v = round(random.uniform(-50.0, 50.0), 3)
        u = random.random()
        if u < 0.08:
            s_ = 1
        elif u < 0.16:
            s_ = 2
        else:
            s_ = 0
        s_ |= random.choice([0, 0, 0, 4, 32, 64, 128, 64 | 128, 8, 16])
        col.append(v)
        st.append(s_)
    values.append(col)
    states.append(st)


def norm(lo, hi, n):
    if lo == 0 and hi == 0:
        return 1, n
    lo = min(max(lo, 1), n)
    hi = min(max(hi, 1), n)
    return (lo, hi) if lo <= hi else (hi, lo)


def selected(lc, lr, hc, hr, mask):
    lc, hc = norm(lc, hc, NC)
    lr, hr = norm(lr, hr, NR)
    out = []
    for c in range(lc, hc + 1):
        if SCALES[c - 1] not in (3, 4):
            continue
        for r in range(lr, hr + 1):
            s = states[c - 1][r - 1]
            if s & 3:
                continue
            if mask is not None and (s & mask & 0xFC) == 0:
                continue
            out.append(values[c - 1][r - 1])
    return out


def fam_var(xs):
    n = len(xs)
    if n <= 2:
        return F(1)
    fx = [F(x) for x in xs]
    v = (sum(x * x for x in fx) - sum(fx) ** 2 / n) / (n - 1)
    return max(v, F(0))


def percentile(xs, p):
    xs = sorted(F(x) for x in xs)
    n = len(xs)
    if n == 0:
        return F(0)
    if n == 1:
        return xs[0]
    p = F(p)
    if p >= 100:
        return xs[-1]
    pos = (n - 1) * p / 100
    k = int(pos)
    f = pos - k
    return xs[k] + (xs[k + 1] - xs[k]) * f


def quartiles(xs):
    xs = sorted(F(x) for x in xs)
    n = len(xs)
    res = []
    for q in (F(1, 4), F(1, 2), F(3, 4)):
        pos = (n + 1) * q
        k = int(pos)
        f = pos - k
        if k == 0:
            res.append(xs[0])
        elif k >= n:
            res.append(xs[-1])
        else:
            res.append(xs[k - 1] + (xs[k] - xs[k - 1]) * f)
    return res


def d(x):
    """A double literal that C++ reads back to the nearest double."""
    if isinstance(x, F):
        x = mp.mpf(x.numerator) / x.denominator
    return mp.nstr(mp.mpf(x), 25, strip_zeros=False, min_fixed=-999, max_fixed=999) if x != 0 else "0.0"


def hexd(x):
    return float(x).hex()


def ordinal_value(c, r):
    v = values[c - 1][r - 1]
    if SCALES[c - 1] in (1, 2):
        return F(round(v))
    return F(v)


def covar(loc, hic, lor, hir, mode):
    n = hic - loc + 1
    means = []
    for j in range(n):
        xs = selected(loc + j, lor, loc + j, hir, None)
        means.append(F(sum(F(x) for x in xs)) / len(xs) if xs else F(0))
    out = [[None] * n for _ in range(n)]
    for j in range(n):
        for k in range(j + 1):
            cj, ck = loc + j, loc + k
            pairs = [(ordinal_value(cj, r), ordinal_value(ck, r)) for r in range(lor, hir + 1)
                     if not (states[cj - 1][r - 1] & 3) and not (states[ck - 1][r - 1] & 3)]
            m = len(pairs)
            if mode in (0, 1, 4):
                if m <= 1:
                    val = mp.mpf(0)
                else:
                    if mode == 0:
                        s = sum(x * y for x, y in pairs)
                    elif mode == 1:
                        s = sum((x - means[j]) * (y - means[k]) for x, y in pairs)
                    else:
                        s = sum((x - y) ** 2 for x, y in pairs)
                    q = s / (m - 1)
                    val = mp.mpf(q.numerator) / q.denominator
            else:
                if j == k:
                    val = mp.mpf(1)
                else:
                    sx = sum(x for x, _ in pairs)
                    sy = sum(y for _, y in pairs)
                    sxx0 = sum(x * x for x, _ in pairs)
                    syy0 = sum(y * y for _, y in pairs)
                    if m <= 2 or sxx0 <= 0 or syy0 <= 0:
                        val = mp.mpf(0)
                    else:
                        sxx = sxx0 - sx * sx / m
                        syy = syy0 - sy * sy / m
                        sxy = sum(x * y for x, y in pairs) - sx * sy / m
                        if sxx == 0 or syy == 0:
                            val = mp.mpf(0)
                        else:
                            num = mp.mpf(sxy.numerator) / sxy.denominator
                            den = mp.sqrt(abs(mp.mpf((sxx * syy).numerator) / (sxx * syy).denominator))
                            val = num / den
                            if mode == 3:
                                val = val * val
            out[j][k] = out[k][j] = val
    return out


lines = ["// Generated by make_ops_reference.py (exact rational sums, mpmath square roots); do not edit.",
         "// clang-format off",
         "namespace ops_ref {",
         f"constexpr int kNc = {NC};",
         f"constexpr int kNr = {NR};",
         "constexpr int kScale[kNc] = {" + ", ".join(str(s) for s in SCALES) + "};",
         "constexpr double kValues[kNc][kNr] = {"]
for c in range(NC):
    lines.append("  {" + ", ".join(hexd(v) for v in values[c]) + "},")
lines.append("};")
lines.append("constexpr unsigned char kStates[kNc][kNr] = {")
for c in range(NC):
    lines.append("  {" + ", ".join(str(s) for s in states[c]) + "},")
lines.append("};")

lines.append("struct TRangeStats { int lc, lr, hc, hr, mask; int n; double mean, var, sum, sumsq, min, max, "
             "p0, p12_5, p50, p99_9, p100, q1, q2, q3; };")
lines.append("constexpr TRangeStats kRangeStats[] = {")
for (lc, lr, hc, hr) in [(0, 0, 0, 0), (1, 1, 2, 20), (4, 0, 4, 0), (5, 30, 2, 10), (2, 1, 2, 2), (3, 1, 3, 40)]:
    for mask in (None, 64, 0x84):
        xs = selected(lc, lr, hc, hr, mask)
        n = len(xs)
        fx = [F(x) for x in xs]
        mean = sum(fx) / n if n else F(0)
        mn = min(xs) if xs else 1.7976931348623157e308
        mx = max(xs) if xs else -1.7976931348623157e308
        q = quartiles(xs) if xs else [F(0)] * 3
        vals = [mean, fam_var(xs), sum(fx), sum(x * x for x in fx), mn, mx] + \
               [percentile(xs, p) for p in (0, 12.5, 50, 99.9, 100)] + q
        lines.append("  {%d, %d, %d, %d, %d, %d, %s}," % (lc, lr, hc, hr, mask if mask is not None else 0, n,
                                                      ", ".join(d(v) for v in vals)))
lines.append("};")

lines.append("struct TMeans { int col; int n; double geo, harm; };")
lines.append("constexpr TMeans kMeans[] = {")
for col in (2, 5):
    xs = selected(col, 0, col, 0, None)
    lnsum = mp.fsum(mp.log(mp.mpf(x)) for x in xs)
    geo = mp.exp(lnsum / len(xs))
    harm = F(len(xs)) / sum(1 / F(x) for x in xs)
    lines.append("  {%d, %d, %s, %s}," % (col, len(xs), d(geo), d(harm)))
lines.append("};")

lines.append("struct TCovarCase { int loc, hic, lor, hir, mode; double m[6][6]; };")
lines.append("constexpr TCovarCase kCovar[] = {")
for (loc, hic, lor, hir) in [(1, 6, 1, 40), (2, 5, 5, 30)]:
    for mode in range(5):
        m = covar(loc, hic, lor, hir, mode)
        n = hic - loc + 1
        rows = []
        for j in range(6):
            rows.append("{" + ", ".join(d(m[j][k]) if j < n and k < n else "0.0" for k in range(6)) + "}")
        lines.append("  {%d, %d, %d, %d, %d, {%s}}," % (loc, hic, lor, hir, mode, ", ".join(rows)))
lines.append("};")
lines.append("}  // namespace ops_ref")
lines.append("// clang-format on")

with open("ops_reference.inc", "w") as f:
    f.write("\n".join(lines) + "\n")

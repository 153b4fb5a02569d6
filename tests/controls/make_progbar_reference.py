#!/usr/bin/python3
"""Reference colours of the progress bar's gradient lines (progbar_gradient.inc).

Exact rational arithmetic: colour table entry i is, per channel,
floor(c0 + (c1 - c0) * i / 1023); line k of a bar of length n in an inner
area of size S takes entry j, limited to 0..1023:
  cover   round(1023 k / S)
  stretch round(1023 k / n)
  move    round(1023 k / S) - round(1023 (n - 1) / S) + 1023
with round to nearest, ties to even.
"""
from fractions import Fraction
import math

C0 = (10, 200, 30)   # ColorMin as (r, g, b)
C1 = (250, 20, 90)   # ColorMax
S = 52               # inner width: 60 - 4 - 4
VALUE, MIN, MAX = 40, 0, 100

def rnd(q):
    fl = math.floor(q)
    d = q - fl
    if d > Fraction(1, 2): return fl + 1
    if d < Fraction(1, 2): return fl
    return fl if fl % 2 == 0 else fl + 1

def entry(i):
    if i == 0: rgb = C0
    elif i == 1023: rgb = C1
    else: rgb = tuple(math.floor(a + Fraction((b - a) * i, 1023)) for a, b in zip(C0, C1))
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16)

n = rnd(Fraction(S * (VALUE - MIN), MAX - MIN))
clamp = lambda j: max(0, min(1023, j))
maps = {
    'Cover': [clamp(rnd(Fraction(1023 * k, S))) for k in range(n)],
    'Stretch': [clamp(rnd(Fraction(1023 * k, n))) for k in range(n)],
    'Move': [clamp(rnd(Fraction(1023 * k, S)) - rnd(Fraction(1023 * (n - 1), S)) + 1023) for k in range(n)],
}
print('// Written by make_progbar_reference.py; do not edit.')
print(f'constexpr int32_t kRefBarLength = {n};')
for name, js in maps.items():
    print(f'constexpr TColor kRef{name}[] = {{' + ', '.join('0x%06X' % entry(j) for j in js) + '};')

#!/usr/bin/python3
"""Reference pixel positions and needle angles of the meter (meter_reference.inc).

mpmath at 50 digits. Default meter 297 x 209, rims 8 (top), 10 (sides,
bottom): layout 90: R = 175, centre (148, 191); layout 300: R = 175/1.866,
centre (148, round(16 + R)). Linear range 0 .. 1 and logarithmic 1 .. 1000.
ConvertToPixelCoords: a = (-90 - angle) degrees, angle = 180 - A/2 + A f;
X = round(cos a * pct/100 * R + cx), Y = round(cy - sin a * pct/100 * R),
rounding to nearest, ties to even.
"""
from mpmath import mp, mpf, cos, sin, pi, log, nint, floor

mp.dps = 50

def layout(a):
    if a == 90:
        return mpf(175), 148, 191
    r = min(mpf(297 // 2 - 18), mpf(175) / mpf('1.866'))
    return r, 148, int(nint(16 + r))

rows = []
for A in (90, 300):
    R, cx, cy = layout(A)
    for logarithmic, lo, hi, values in ((0, 0, 1, ('0', '0.25', '0.5', '0.8', '1')),
                                        (1, 1, 1000, ('1', '10', '31.6', '500', '1000'))):
        for v in values:
            v = mpf(v)
            f = (log(v) - log(lo)) / (log(hi) - log(lo)) if logarithmic else (v - lo) / (hi - lo)
            angle = 180 - mpf(A) / 2 + A * f
            for pct in (100, 50):
                a = (-90 - angle) * pi / 180
                x = nint(cos(a) * pct / 100 * R + cx)
                y = nint(cy - sin(a) * pct / 100 * R)
                rows.append(f'    {{{A}, {logarithmic}, {lo}, {hi}, {mp.nstr(v, 6)}, {pct}, {mp.nstr(angle, 20)}, {int(x)}, {int(y)}}},')
print('// Written by make_meter_reference.py; do not edit.')
print('struct TMeterRef { int32_t Span; int32_t Log; double Min, Max, Value; double Pct; double Angle; int32_t X, Y; };')
print('constexpr TMeterRef kMeterRef[] = {')
print('\n'.join(rows))
print('};')

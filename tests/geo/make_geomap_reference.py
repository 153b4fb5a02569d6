#!/usr/bin/python3
"""Reference values of the map calibration tests (test_geomap_fits.cpp),
computed apart from the library:

- cmEquiRect and cmBiquadraticPn: numpy.linalg.lstsq (rcond 1e-14) on the
  same uncentred bases, for 1, 2, 4, 5 and 200 control points;
- cmUTM: pyproj, WGS 84 / UTM zone 33N, with the affine map fitted by numpy;
- cmMillerCylindrical: pyproj "+proj=mill";
- cmConicConformal: a plain transcription of the apex search on control
  points of a pyproj Lambert conformal conic;
- cmParabolicIp: graticule lines on parabolas known in closed form;
- the resolution: a haversine of the fitted corners' positions;
- PositionInMap: the edge terms in exact rational arithmetic;
- CalibQuality: numpy's standard deviation of the pixel residuals.

Run by hand with Debian's python3-numpy and python3-pyproj; the output
geomap_reference.inc is committed and the tests need neither.
"""
import math
import random
from fractions import Fraction

import numpy as np
import pyproj

OUT = []
RCOND = 1e-14
# Pixels are compared exactly: a reference pixel this close to a rounding
# boundary is not used.
PIXEL_MARGIN = 1e-3


def lit(v):
    r = repr(float(v))
    return r if ("." in r or "e" in r or "inf" in r or "nan" in r) else r + ".0"


def emit(line=""):
    OUT.append(line)


def round_half_even(v):
    return int(np.rint(v))


def safe_pixel(v):
    frac = abs(v - math.floor(v) - 0.5)
    return frac > PIXEL_MARGIN


# ---------------------------------------------------------------- least squares


def design(u, v, quadratic):
    cols = [np.ones(len(u)), np.array(u, float), np.array(v, float)]
    if quadratic:
        uu = np.array(u, float)
        vv = np.array(v, float)
        cols += [uu * uu, uu * vv, vv * vv]
    return np.column_stack(cols)


def lstsq(A, b):
    s = np.linalg.svd(A, compute_uv=False)
    if len(s):
        ratios = s / s[0]
        # No singular value may sit near the cut-off, where the two
        # implementations could decide differently.
        for r in ratios:
            assert r > 1e-11 or r < 1e-15, ratios
    coeff, *_ = np.linalg.lstsq(A, np.array(b, float), rcond=RCOND)
    alt = np.linalg.pinv(A, rcond=RCOND) @ np.array(b, float)
    return coeff, alt


def poly_eval(c, u, v, quadratic):
    if quadratic:
        return c[0] + c[1] * u + c[2] * v + c[3] * u * u + c[4] * u * v + c[5] * v * v
    return c[0] + c[1] * u + c[2] * v


# ---------------------------------------------------------------- polynomial models


def truth_position(x, y):
    """A smooth, slightly curved map of about 2° x 3° over 2000 x 1600 pixels."""
    lat = 49.0 - 0.00125 * y + 2.0e-8 * x * y - 1.5e-9 * x * x
    lon = 15.0 + 0.0015 * x - 1.0e-8 * y * y + 3.0e-9 * x * y
    return lat, lon


def poly_case(name, model, quadratic, n, seed):
    rng = random.Random(seed)
    quads = []
    for i in range(n):
        x = rng.randrange(0, 2000)
        y = rng.randrange(0, 1600)
        lat, lon = truth_position(x, y)
        lat += rng.uniform(-3e-3, 3e-3)
        lon += rng.uniform(-3e-3, 3e-3)
        quads.append((lat, lon, x, y))
    xs = [q[2] for q in quads]
    ys = [q[3] for q in quads]
    lats = [q[0] for q in quads]
    lons = [q[1] for q in quads]
    A_img = design(xs, ys, quadratic)
    A_map = design(lats, lons, quadratic)
    cl, cl2 = lstsq(A_img, lats)
    cg, cg2 = lstsq(A_img, lons)
    cx, cx2 = lstsq(A_map, xs)
    cy, cy2 = lstsq(A_map, ys)
    # Query pixels: the control points, midpoints between them and points
    # of the whole image; kept where two numpy methods agree far inside the
    # test's tolerance (minimum-norm fits of few points are sensitive away
    # from their points).
    candidates = [(xs[0], ys[0])]
    for i in range(1, len(xs)):
        candidates.append(((xs[0] + xs[i]) // 2, (ys[0] + ys[i]) // 2))
    candidates += [(0, 0), (1000, 800), (1999, 1599), (250, 1300), (1700, 100)]
    to_map = []
    for (x, y) in candidates:
        lat = poly_eval(cl, x, y, quadratic)
        lon = poly_eval(cg, x, y, quadratic)
        if abs(lat - poly_eval(cl2, x, y, quadratic)) > 1e-10 or abs(lon - poly_eval(cg2, x, y, quadratic)) > 1e-10:
            continue
        to_map.append((x, y, lat, lon))
        if len(to_map) == 6:
            break
    assert len(to_map) >= 2, name
    to_pixel = []
    rng2 = random.Random(seed + 1)
    tries = 0
    while len(to_pixel) < 6 and tries < 1000:
        tries += 1
        if len(to_pixel) == 0:
            lat, lon = lats[0], lons[0]
        else:
            lat = rng2.uniform(47.2, 49.0)
            lon = rng2.uniform(15.0, 18.0)
        px = poly_eval(cx, lat, lon, quadratic)
        py = poly_eval(cy, lat, lon, quadratic)
        if abs(px - poly_eval(cx2, lat, lon, quadratic)) > 1e-6 or abs(py - poly_eval(cy2, lat, lon, quadratic)) > 1e-6:
            continue
        if not (safe_pixel(px) and safe_pixel(py)):
            continue
        to_pixel.append((lat, lon, round_half_even(px), round_half_even(py)))
    assert len(to_pixel) == 6
    return dict(name=name, model=model, quads=quads, to_map=to_map, to_pixel=to_pixel,
                coeffs=(cl, cg, cx, cy))


def emit_poly_cases(cases):
    emit("inline const std::vector<TPolyRef> kPolyRefs = {")
    for c in cases:
        emit('    {"%s", %s,' % (c["name"], c["model"]))
        emit("     {" + ", ".join("{%s, %s, %d, %d}" % (lit(a), lit(b), x, y) for a, b, x, y in c["quads"]) + "},")
        emit("     {" + ", ".join("{%d, %d, %s, %s}" % (x, y, lit(a), lit(b)) for x, y, a, b in c["to_map"]) + "},")
        emit("     {" + ", ".join("{%s, %s, %d, %d}" % (lit(a), lit(b), x, y) for a, b, x, y in c["to_pixel"]) + "}},")
    emit("};")


# ---------------------------------------------------------------- quality and resolution


def quality_of(case):
    cl, cg, cx, cy = case["coeffs"]
    dx, dy = [], []
    for lat, lon, x, y in case["quads"]:
        px = poly_eval(cx, lat, lon, True)
        py = poly_eval(cy, lat, lon, True)
        assert abs(abs(px - math.floor(px) - 0.5)) > 1e-5 and abs(py - math.floor(py) - 0.5) > 1e-5, (px, py)
        dx.append(x - round_half_even(px))
        dy.append(y - round_half_even(py))
    return float(np.std(dx, ddof=1)), float(np.std(dy, ddof=1))


def haversine(r, lat1, lon1, lat2, lon2):
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp = math.radians(lat2 - lat1)
    dl = math.radians(lon2 - lon1)
    h = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return r * 2 * math.atan2(math.sqrt(h), math.sqrt(1 - h))


def resolution_of(case, w, h):
    cl, cg, _, _ = case["coeffs"]
    quad = case["model"] == "cmBiquadraticPn"
    west = (poly_eval(cl, 0, h // 2, quad), poly_eval(cg, 0, h // 2, quad))
    east = (poly_eval(cl, w, h // 2, quad), poly_eval(cg, w, h // 2, quad))
    d = haversine(6378000.0, west[0], west[1], east[0], east[1])
    corners = [(0, 0), (0, h), (w, h), (w, 0)]
    cpos = [(poly_eval(cl, x, y, quad), poly_eval(cg, x, y, quad)) for x, y in corners]
    return d / w, cpos


# ---------------------------------------------------------------- UTM


def utm_case():
    fwd = pyproj.Transformer.from_crs("EPSG:4326", "EPSG:32633", always_xy=True)
    inv = pyproj.Transformer.from_crs("EPSG:32633", "EPSG:4326", always_xy=True)
    # Pixel (x, y) lies at easting 520000 + 25x − 2y, northing 5360000 − 2x − 25y.
    def en(x, y):
        return 520000.0 + 25.0 * x - 2.0 * y, 5360000.0 - 2.0 * x - 25.0 * y

    pix = [(0, 0), (1600, 0), (0, 1200), (1600, 1200), (800, 600), (300, 900)]
    quads = []
    for x, y in pix:
        e, n = en(x, y)
        quads.append((n, e, x, y))
    A = design([q[2] for q in quads], [q[3] for q in quads], False)
    cn, _ = lstsq(A, [q[0] for q in quads])
    ce, _ = lstsq(A, [q[1] for q in quads])
    B = design([q[0] for q in quads], [q[1] for q in quads], False)
    rx, _ = lstsq(B, [q[2] for q in quads])
    ry, _ = lstsq(B, [q[3] for q in quads])
    to_map = []
    for x, y in [(0, 0), (800, 600), (1599, 1199), (-400, 300)]:
        n = poly_eval(cn, x, y, False)
        e = poly_eval(ce, x, y, False)
        lon, lat = inv.transform(e, n)
        to_map.append((x, y, lat, lon))
    to_pixel = []
    # The last position lies in zone 32, west of the map.
    for lat, lon in [(48.3, 15.4), (48.0, 16.1), (47.9, 15.0), (48.2, 14.95), (48.1, 11.7)]:
        e, n = fwd.transform(lon, lat)
        px = poly_eval(rx, n, e, False)
        py = poly_eval(ry, n, e, False)
        assert safe_pixel(px) and safe_pixel(py), (px, py)
        to_pixel.append((lat, lon, round_half_even(px), round_half_even(py)))
    return quads, to_map, to_pixel


# ---------------------------------------------------------------- Miller


def miller_case():
    mill = pyproj.Proj("+proj=mill +R=6371000 +lon_0=0 +no_defs")
    scale = 20000.0  # metres per pixel
    x0, y0 = -20015086.796, 14675000.0  # map origin: west edge, top

    def pos(x, y):
        lon, lat = mill(x0 + scale * x, y0 - scale * y, inverse=True)
        return lat, lon

    def pixel(lat, lon):
        X, Y = mill(lon, lat)
        return (X - x0) / scale, (y0 - Y) / scale

    pix = [(100, 100), (1900, 150), (1000, 700), (400, 1200), (1600, 1300), (50, 1400), (1000, 200)]
    quads = [pos(x, y) + (x, y) for x, y in pix]
    to_map = [(x, y) + pos(x, y) for x, y in [(0, 0), (1000, 734), (1999, 1467), (700, 300)]]
    to_pixel = []
    for lat, lon in [(0.0, 0.0), (60.0, -120.0), (-45.5, 30.25), (75.0, 170.0)]:
        px, py = pixel(lat, lon)
        to_pixel.append((lat, lon, px, py))
    return quads, to_map, to_pixel


# ---------------------------------------------------------------- conic


def centred_line(u, v):
    """The straight line of TCurveFit.CalcLinFit, as written in its docs:
    centred sums, D = n·Sxx − Sx²; None when D is 0."""
    n = float(len(u))
    if len(u) <= 1:
        return None
    mu = 0.0
    mv = 0.0
    for a, b in zip(u, v):
        mu += a
        mv += b
    mu /= n
    mv /= n
    sx = sy = sxx = syy = sxy = 0.0
    for a, b in zip(u, v):
        p = a - mu
        q = b - mv
        sx += p
        sy += q
        sxx += p * p
        syy += q * q
        sxy += p * q
    D = n * sxx - sx * sx
    if D == 0.0 or not math.isfinite(D):
        return None
    k = (n * sxy - sx * sy) / D
    dc = (sxx * sy - sx * sxy) / D
    return k, dc - k * mu + mv


def conic_search(quads, w, h):
    """The apex search: 5 x 5 candidates around the centre, the step halved
    from 1 000 000 pixels down to 1."""
    if len(quads) < 3:
        return None, 0.0
    minx, maxx, miny, maxy = w, 0, h, 0
    for _, _, x, y in quads:
        minx, maxx = min(minx, x), max(maxx, x)
        miny, maxy = min(miny, y), max(maxy, y)
    cx = int((minx + maxx) / 2)  # truncation towards zero
    cy = int((miny + maxy) / 2)
    best = 1e10
    best_pars = None
    closest_gap = math.inf
    step = 1000000
    while step > 0:
        bx, by = cx, cy
        for i in range(-2, 3):
            for j in range(-2, 3):
                x0 = cx + i * step
                y0 = cy + j * step
                r = [math.sqrt(float(x - x0) ** 2 + float(y - y0) ** 2) for _, _, x, y in quads]
                lat_fit = centred_line(r, [q[0] for q in quads])
                if lat_fit is None:
                    continue
                sel = [q for q in quads if q[3] != y0]
                ang = [math.atan(float(x - x0) / float(y - y0)) for _, _, x, y in sel]
                lon_fit = centred_line(ang, [q[1] for q in sel])
                if lon_fit is None:
                    continue
                c2, c3 = lat_fit
                c4, c5 = lon_fit
                sslat = sum((q[0] - (c2 * ri + c3)) ** 2 for q, ri in zip(quads, r))
                sslon = sum((q[1] - (c4 * ai + c5)) ** 2 for q, ai in zip(sel, ang))
                err = sslat * sslat + sslon * sslon
                if best_pars is not None and err != best:
                    closest_gap = min(closest_gap, abs(err - best) / max(abs(best), 1e-300))
                if err < best:
                    best = err
                    best_pars = (float(x0), float(y0), c2, c3, c4, c5)
                    bx, by = x0, y0
        cx, cy = bx, by
        step //= 2
    return best_pars, closest_gap


def conic_cases():
    lcc = pyproj.Proj("+proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 +lon_0=-96 +R=6371000 +no_defs")
    scale = 4000.0
    x0, y0 = -2400000.0, 1600000.0

    def pos(x, y):
        lon, lat = lcc(x0 + scale * x, y0 - scale * y, inverse=True)
        return lat, lon

    pix = [(60, 80), (600, 40), (1150, 90), (90, 420), (610, 400), (1130, 430), (70, 760), (590, 790), (1170, 740),
           (333, 555)]
    cases = []
    quads = [pos(x, y) + (x, y) for x, y in pix]
    pars, gap = conic_search(quads, 1200, 800)
    assert gap > 1e-12, gap
    cases.append(("lcc_usa", 1200, 800, quads, pars))
    # Three points whose distances from the first centre are equal: that
    # candidate's straight-line fit fails and is skipped.
    three = [(45.0, 10.0, 0, 0), (45.2, 10.6, 100, 0), (44.6, 10.1, 0, 100)]
    pars, gap = conic_search(three, 0, 0)
    assert gap > 1e-12, gap
    cases.append(("three_equal_radii", 0, 0, three, pars))
    return cases


# ---------------------------------------------------------------- graticule parabolas


def parabolic_case():
    """Parallels y = Y(φ) + (x − 500)²/2000 and meridians
    x = X(λ) + (y − 400)²/4000, traced at pixels where both are integers."""
    par = {46.0: 700, 47.0: 450, 48.0: 200}
    mer = {14.0: 150, 15.0: 450, 16.0: 750}
    lines = []
    for phi, y0 in par.items():
        pts = [(x, y0 + (x - 500) ** 2 // 2000) for x in range(100, 1000, 200)]
        assert all((x - 500) ** 2 % 2000 == 0 for x, _ in pts)
        lines.append(("gtlParallel", phi, pts))
    for lam, x0 in mer.items():
        pts = [(x0 + (y - 400) ** 2 // 4000, y) for y in range(0, 900, 200)]
        assert all((y - 400) ** 2 % 4000 == 0 for _, y in pts)
        lines.append(("gtlMeridian", lam, pts))

    def p_coef(phi):
        return (par[phi] + 500 * 500 / 2000.0, -1000 / 2000.0, 1 / 2000.0)

    def m_coef(lam):
        return (mer[lam] + 400 * 400 / 4000.0, -800 / 4000.0, 1 / 4000.0)

    def ev(c, t):
        return c[0] + c[1] * t + c[2] * t * t

    def two_nearest(values, target):
        order = sorted(range(len(values)), key=lambda i: (abs(values[i] - target), i))
        return values[order[0]], values[order[1]]

    def interp(cf, vf, ch, vh, t):
        return tuple(h + (f - h) * (t - vh) / (vf - vh) for f, h in zip(cf, ch))

    to_pixel = []
    for phi, lam in [(47.0, 15.0), (46.5, 14.5), (47.25, 15.75), (48.4, 13.8), (45.6, 16.3)]:
        f, h = two_nearest(list(par), phi)
        b, d = two_nearest(list(mer), lam)
        pc = interp(p_coef(f), f, p_coef(h), h, phi)
        mc = interp(m_coef(b), b, m_coef(d), d, lam)
        x = 500.0
        for _ in range(200):  # the exact intersection (a contraction)
            y = ev(pc, x)
            x = ev(mc, y)
        y = ev(pc, x)
        to_pixel.append((phi, lam, x, y))
    to_map = []
    for px, py in [(450, 450), (300, 600), (600, 300), (700, 650), (520, 380)]:
        # parallels by vertical distance, meridians by horizontal distance
        pv = sorted(par, key=lambda v: (abs(py - ev(p_coef(v), px)), list(par).index(v)))
        a, b = pv[0], pv[1]
        fa, fb = ev(p_coef(a), px), ev(p_coef(b), px)
        lat = b + (a - b) * (py - fb) / (fa - fb)
        mv = sorted(mer, key=lambda v: (abs(px - ev(m_coef(v), py)), list(mer).index(v)))
        a, b = mv[0], mv[1]
        ga, gb = ev(m_coef(a), py), ev(m_coef(b), py)
        lon = b + (a - b) * (px - gb) / (ga - gb)
        to_map.append((px, py, lat, lon))
    return lines, to_pixel, to_map


# ---------------------------------------------------------------- PositionInMap


def position_in_map_exact(lat, lon, corners):
    c = [(Fraction(a), Fraction(b)) for a, b in corners]
    P = (Fraction(lat), Fraction(lon))

    def term(pi, pj):
        return (pi[0] - pj[0]) * (pj[1] - P[1]) + (pi[1] - pj[1]) * (P[0] - pj[0])

    closing = term(c[3], c[0])
    terms = [term(c[i], c[i + 1]) for i in range(3)]
    if closing > 0:
        return all(t > 0 for t in terms)
    if closing < 0:
        return all(t < 0 for t in terms)
    return False


def position_cases():
    # A skewed map: top-left, bottom-left, bottom-right, top-right.
    corners = [(49.5, 14.25), (47.0, 14.75), (46.75, 18.5), (49.25, 18.0)]
    pts = [
        (48.0, 16.0), (49.0, 14.5), (47.0, 14.75), (49.5, 14.25), (48.25, 14.5), (48.5, 14.4),
        (47.1, 16.0), (46.8, 16.0), (46.875, 16.625), (49.375, 16.125), (49.4, 16.125), (48.0, 18.25),
        (48.0, 18.3), (50.0, 16.0), (48.0, 13.0), (46.75, 18.5), (49.25, 18.0), (48.0, 18.2),
    ]
    rows = []
    for lat, lon in pts:
        rows.append((lat, lon, position_in_map_exact(lat, lon, corners)))
    # The same positions against the corners in the opposite turn (the
    # closing edge's sign flips, so does every term).
    mirrored = [(a, -b) for a, b in corners]
    for lat, lon in pts[:6]:
        rows.append(("m", lat, -lon, position_in_map_exact(lat, -lon, mirrored)))
    return corners, rows


# ---------------------------------------------------------------- output


def main():
    emit("// Generated by make_geomap_reference.py (numpy %s, pyproj %s, PROJ %s). Do not edit."
         % (np.__version__, pyproj.__version__, pyproj.proj_version_str))
    cases = []
    for model, quad in [("cmEquiRect", False), ("cmBiquadraticPn", True)]:
        for n, seed in [(1, 11), (2, 12), (4, 13), (5, 14), (200, 15)]:
            cases.append(poly_case("%s_%d" % (model, n), model, quad, n, seed + (100 if quad else 0)))
    emit_poly_cases(cases)

    big = [c for c in cases if c["name"] == "cmBiquadraticPn_200"][0]
    qx, qy = quality_of(big)
    emit("// CalibQuality of cmBiquadraticPn_200: numpy.std(ddof=1) of the rounded pixel residuals.")
    emit("inline constexpr double kQualityBiquad200[] = {%s, %s};" % (lit(qx), lit(qy)))
    eq = [c for c in cases if c["name"] == "cmEquiRect_200"][0]
    res, cpos = resolution_of(eq, 2000, 1600)
    emit("// cmEquiRect_200 on a 2000 x 1600 image: resolution (haversine, R = 6378000 m) and corners.")
    emit("inline constexpr double kResolutionEquiRect200 = %s;" % lit(res))
    emit("inline constexpr double kCornersEquiRect200[4][2] = {%s};"
         % ", ".join("{%s, %s}" % (lit(a), lit(b)) for a, b in cpos))

    quads, to_map, to_pixel = utm_case()
    emit("// cmUTM, zone 33 north, WGS 84: control points (northing, easting, pixel), pyproj conversions.")
    emit("inline const std::vector<TRefQuad> kUTMQuads = {" +
         ", ".join("{%s, %s, %d, %d}" % (lit(n), lit(e), x, y) for n, e, x, y in quads) + "};")
    emit("inline const std::vector<TRefToMap> kUTMToMap = {" +
         ", ".join("{%d, %d, %s, %s}" % (x, y, lit(a), lit(b)) for x, y, a, b in to_map) + "};")
    emit("inline const std::vector<TRefToPixel> kUTMToPixel = {" +
         ", ".join("{%s, %s, %d, %d}" % (lit(a), lit(b), x, y) for a, b, x, y in to_pixel) + "};")

    quads, to_map, to_pixel = miller_case()
    emit("// cmMillerCylindrical: pyproj +proj=mill +R=6371000, 20 km per pixel.")
    emit("inline const std::vector<TRefQuad> kMillerQuads = {" +
         ", ".join("{%s, %s, %d, %d}" % (lit(a), lit(b), x, y) for a, b, x, y in quads) + "};")
    emit("inline const std::vector<TRefToMap> kMillerToMap = {" +
         ", ".join("{%d, %d, %s, %s}" % (x, y, lit(a), lit(b)) for x, y, a, b in to_map) + "};")
    emit("inline const std::vector<TRefToPixelReal> kMillerToPixel = {" +
         ", ".join("{%s, %s, %s, %s}" % (lit(a), lit(b), lit(x), lit(y)) for a, b, x, y in to_pixel) + "};")

    emit("// cmConicConformal: the apex search transcribed; control points of a pyproj LCC.")
    emit("inline const std::vector<TConicRef> kConicRefs = {")
    for name, w, h, quads, pars in conic_cases():
        emit('    {"%s", %d, %d, {' % (name, w, h) +
             ", ".join("{%s, %s, %d, %d}" % (lit(a), lit(b), x, y) for a, b, x, y in quads) + "}, {" +
             ", ".join(lit(p) for p in pars) + "}},")
    emit("};")

    lines, to_pixel, to_map = parabolic_case()
    emit("// cmParabolicIp: lines on parabolas known in closed form.")
    emit("inline const std::vector<TRefLine> kParabolicLines = {")
    for kind, value, pts in lines:
        emit("    {%s, %s, {%s}}," % (kind, lit(value), ", ".join("{%d, %d}" % p for p in pts)))
    emit("};")
    emit("inline const std::vector<TRefToPixelReal> kParabolicToPixel = {" +
         ", ".join("{%s, %s, %s, %s}" % (lit(a), lit(b), lit(x), lit(y)) for a, b, x, y in to_pixel) + "};")
    emit("inline const std::vector<TRefToMap> kParabolicToMap = {" +
         ", ".join("{%d, %d, %s, %s}" % (x, y, lit(a), lit(b)) for x, y, a, b in to_map) + "};")

    corners, rows = position_cases()
    emit("// PositionInMap in exact rational arithmetic.")
    emit("inline constexpr double kPositionCorners[4][2] = {%s};"
         % ", ".join("{%s, %s}" % (lit(a), lit(b)) for a, b in corners))
    emit("inline const std::vector<TPositionRef> kPositionRefs = {")
    for r in rows:
        if r[0] == "m":
            emit("    {true, %s, %s, %s}," % (lit(r[1]), lit(r[2]), "true" if r[3] else "false"))
        else:
            emit("    {false, %s, %s, %s}," % (lit(r[0]), lit(r[1]), "true" if r[2] else "false"))
    emit("};")

    with open("geomap_reference.inc", "w") as f:
        f.write("\n".join(OUT) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Writes the data sets of the demo's console tour (numpy, fixed seed): a
small clinical trial, a thrown ball's heights, a noisy 50 Hz hum and two
clouds of points. Run once; the CSV files are committed and compiled into
the demo."""
import os

import numpy as np

here = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(20240611)


def write(name, header, rows):
    with open(name, "w", newline="\n") as f:
        f.write(",".join(header) + "\n")
        for row in rows:
            f.write(",".join(row) + "\n")


# A trial of 60 patients: group 1 takes the drug, group 2 a placebo; outcome
# 1 improved, 2 unchanged, 3 worse; systolic blood pressure (mmHg) before
# and after eight weeks.
rows = []
groups = np.repeat([1, 2], 30)
rng.shuffle(groups)
for i, g in enumerate(groups, start=1):
    p = [0.55, 0.30, 0.15] if g == 1 else [0.25, 0.45, 0.30]
    outcome = rng.choice([1, 2, 3], p=p)
    before = int(round(rng.normal(152, 11)))
    drop = rng.normal(11, 7) if g == 1 else rng.normal(3, 7)
    after = int(round(before - drop))
    rows.append([f"P{i:02d}", str(g), str(outcome), str(before), str(after)])
write("trial.csv", ["patient", "group", "outcome", "bp_before", "bp_after"], rows)

# A ball thrown upwards from 1.5 m at 4 m/s, its height filmed at 25 frames
# per second and read to the millimetre with 5 mm of scatter.
t = np.arange(20) * 0.04
h = 1.5 + 4.0 * t - 0.5 * 9.81 * t * t + rng.normal(0, 0.005, t.size)
write("ball.csv", ["t_s", "height_m"], [[f"{a:.2f}", f"{b:.3f}"] for a, b in zip(t, h)])

# 1024 samples at 1 kHz of a 50 Hz hum of amplitude 1 buried in noise of
# standard deviation 1.
n = 1024
k = np.arange(n)
x = np.sin(2 * np.pi * 50 * k / 1000 + 0.3) + rng.normal(0, 1, n)
write("hum.csv", ["volts"], [[f"{v:.4f}"] for v in x])

# Two clouds of 40 points: A around (2, 3), B around (6, 1); the label
# column says which cloud a point came from (k-means does not read it).
a = rng.normal([2.0, 3.0], 0.5, (40, 2))
b = rng.normal([6.0, 1.0], 0.6, (40, 2))
points = [(p, "A") for p in a] + [(p, "B") for p in b]
order = rng.permutation(len(points))
write("clouds.csv", ["x", "y", "cloud"],
      [[f"{points[i][0][0]:.3f}", f"{points[i][0][1]:.3f}", points[i][1]] for i in order])

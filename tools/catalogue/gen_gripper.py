#!/usr/bin/env python3
"""Writes the electric gripper catalogue of the product database.

    python3 tools/catalogue/gen_gripper.py           # writes data/db/40_gripper.sql
    python3 tools/catalogue/gen_gripper.py --check   # exit 1 when the committed file is stale

Table Gurippa holds one row per gripper model: its stroke, its gripping-force charts (100 %,
70 % and 40 % force setting, each three straight segments over the gripping point L), its
overhang limits, external-load limits, speeds and specification texts. Change the tables
below, never the SQL, then run the script again and commit both. The output depends on
nothing but this file, so every run writes the same bytes.
"""

import argparse
import os
import sys
from decimal import ROUND_HALF_UP, Decimal

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GRIPPER_SQL = os.path.join(ROOT, "data", "db", "40_gripper.sql")

D = Decimal

# Breakpoints of the three curves; the selection engine uses the same fixed values for every model.
BREAKS = {100: (D("27.9"), D("55.6")), 70: (D("26.5"), D("62.9")), 40: (D("26.9"), D("41.6"))}
LEVEL = {100: D("1"), 70: D("0.7"), 40: D("0.4")}

# Fall of the chart per mm of L, as a share of the largest force per mm of the 100 % reach, by
# segment: steep near the body, flatter further out, as a catalogue grip-force chart is drawn.
FALL = (D("0.45"), D("0.30"), D("0.18"))
# The 100 % chart starts a little above HAND_MAX, so the cap flattens it close to the body.
HEAD = D("1.04")
# Reach of the 70 % and 40 % setting relative to the 100 % reach.
REACH_70, REACH_40 = D("1.3"), D("1.6")

# The heaviest work the gripper screen takes in selection mode, by series: the largest model of
# the series must hold it at a friction coefficient of 0.2.
SELECTION_MASS = {"QDPA": D("2.143"), "QDPC": D("1.837"), "QDPB": D("1.99")}
FRICTION_CAP = D("0.2")

SOFTWARE = "KSW-SETUP-1"
TEACHING_BOX = "KTB-G1-3"

# Per series: number of fingers (TN), sizes with their data.
# size: (strokes, HAND_MAX N, reach L at 100 % in mm, SP_MAX mm/s, (OA_SP_MIN, OA_SP_MAX) mm/s,
#        (FV_ALL N, MP_ALL, MY_ALL, MR_ALL N m), body mass g, rated power W, (min, max) power W)
SERIES = {
    "QDPA": {
        "name": "parallel gripper, two fingers",
        "TN": 2,
        "shock": "150",
        "sizes": {
            10: ((4, 6, 8), 14, 40, 80, (5, 15), (58, D("0.26"), D("0.26"), D("0.52")), 85, 6, (3, 12)),
            16: ((6, 8, 10), 40, 60, 100, (5, 20), (118, D("0.68"), D("0.68"), D("1.36")), 170, 10, (4, 20)),
            20: ((8, 10, 12), 80, 80, 120, (5, 20), (196, D("1.3"), D("1.3"), D("2.6")), 320, 14, (5, 28)),
            25: ((10, 12, 16), 140, 100, 150, (5, 25), (294, D("2.4"), D("2.4"), D("4.8")), 520, 20, (7, 40)),
            32: ((12, 16, 20), 215, 120, 150, (5, 25), (470, D("4.2"), D("4.2"), D("8.4")), 860, 28, (9, 56)),
        },
    },
    "QDPC": {
        "name": "parallel gripper, long stroke",
        "TN": 2,
        "shock": "150",
        "sizes": {
            16: ((8, 10, 14), 30, 70, 120, (5, 20), (98, D("0.5"), D("0.5"), D("1")), 260, 10, (4, 20)),
            20: ((10, 14, 20), 60, 90, 150, (5, 20), (176, D("1.1"), D("1.1"), D("2.2")), 430, 14, (5, 28)),
            25: ((14, 20, 30), 100, 110, 180, (5, 25), (274, D("2"), D("2"), D("4")), 690, 20, (7, 40)),
            32: ((20, 30, 40), 140, 130, 200, (5, 25), (392, D("3.6"), D("3.6"), D("7.2")), 1050, 28, (9, 56)),
            40: ((20, 30, 40), 185, 150, 200, (5, 30), (540, D("5.8"), D("5.8"), D("11.6")), 1480, 36, (12, 72)),
        },
    },
    "QDPB": {
        "name": "three-finger gripper",
        "TN": 3,
        "shock": "100",
        # No external-load limits are published for the three-finger series (0 = none).
        "sizes": {
            6: ((1, 2, 3), 8, 20, 60, (5, 10), (0, 0, 0, 0), 60, 4, (2, 8)),
            10: ((2, 3, 4), 20, 30, 80, (5, 15), (0, 0, 0, 0), 120, 6, (3, 12)),
            16: ((3, 4, 6), 45, 40, 100, (5, 15), (0, 0, 0, 0), 240, 10, (4, 20)),
            20: ((4, 6, 8), 80, 50, 100, (5, 20), (0, 0, 0, 0), 410, 14, (5, 28)),
            25: ((6, 8, 10), 135, 60, 120, (5, 20), (0, 0, 0, 0), 640, 20, (7, 40)),
        },
    },
}

COLUMNS = [
    ("ID", "INTEGER PRIMARY KEY"),
    ("SERIES_ID", "TEXT NOT NULL"),
    ("Model_No", "TEXT NOT NULL"),
    ("STR_ALL", "REAL NOT NULL"),
    ("SIZE_CM", "REAL NOT NULL"),
    ("TN", "REAL NOT NULL"),
    ("HAND_MAX", "REAL NOT NULL"),
    ("HAND_MIN", "REAL NOT NULL"),
    ("HD_MIN", "REAL NOT NULL"),
    ("HD_MAX", "REAL NOT NULL"),
] + [(f"{kind}_{level}{seg}", "REAL NOT NULL")
     for level in (100, 70, 40) for seg in "ABC" for kind in ("YMAX", "SLOPE")] + [
    ("OVH_ALL_100", "REAL NOT NULL"),
    ("OVH_ALL_70", "REAL NOT NULL"),
    ("OVH_ALL_40", "REAL NOT NULL"),
    ("OYMAX_100_70", "REAL NOT NULL"),
    ("OSLOPE_100_70", "REAL NOT NULL"),
    ("OYMAX_70_40", "REAL NOT NULL"),
    ("OSLOPE_70_40", "REAL NOT NULL"),
    ("FV_ALL", "REAL NOT NULL DEFAULT 0"),
    ("MP_ALL", "REAL NOT NULL DEFAULT 0"),
    ("MY_ALL", "REAL NOT NULL DEFAULT 0"),
    ("MR_ALL", "REAL NOT NULL DEFAULT 0"),
    ("SP_MAX", "REAL NOT NULL"),
    ("OA_SP_MIN", "REAL NOT NULL"),
    ("OA_SP_MAX", "REAL NOT NULL"),
    ("Con", "TEXT NOT NULL"),
    ("Set_Soft", "TEXT NOT NULL"),
    ("Teach_Box", "TEXT NOT NULL"),
    ("Hand_Show", "TEXT NOT NULL"),
    ("OC_SP_RANGE", "TEXT NOT NULL"),
    ("OA_SP_RANGE", "TEXT NOT NULL"),
    ("GB_S", "TEXT NOT NULL"),
    ("GB_NS", "TEXT NOT NULL"),
    ("SHOCK", "TEXT NOT NULL"),
    ("OND_H", "TEXT NOT NULL"),
    ("STD_H", "TEXT NOT NULL"),
    ("WEIGHT_H", "TEXT NOT NULL"),
    ("POWER", "TEXT NOT NULL"),
    ("POWER_MIN", "TEXT NOT NULL"),
    ("POWER_MAX", "TEXT NOT NULL"),
]


def rounded(x, places):
    return x.quantize(D(1).scaleb(-places), rounding=ROUND_HALF_UP)


def curve(level, hand_max, reach):
    """Three segments (YMAX, SLOPE) continuous at the level's breakpoints.

    The slopes are rounded first and each YMAX is derived from the one before, so the
    segments meet exactly (in decimal) at the breakpoints."""
    b1, b2 = BREAKS[level]
    slopes = [rounded(LEVEL[level] * hand_max * f / reach, 4) for f in FALL]
    y0 = rounded((HEAD if level == 100 else LEVEL[level]) * hand_max, 2)
    ya = y0
    yb = ya - b1 * slopes[0] + b1 * slopes[1]
    yc = yb - b2 * slopes[1] + b2 * slopes[2]
    return [(ya, slopes[0]), (yb, slopes[1]), (yc, slopes[2])]


def value_at(segments, level, x):
    b1, b2 = BREAKS[level]
    ymax, slope = segments[0 if x < b1 else 1 if x < b2 else 2]
    return ymax - x * slope


def hand_min(hand_max, stroke_index):
    # The longer stroke variants carry heavier fingers: their least settable force is higher.
    return rounded(hand_max * D("0.3") * (1 + D("0.05") * stroke_index), 1)


def text(x):
    t = format(D(x).normalize(), "f")
    return "0" if t in ("-0", "") else t


def all_rows():
    rows = []
    for series, s in SERIES.items():
        mins = [hand_min(D(v[1]), i) for v in s["sizes"].values() for i in range(len(v[0]))]
        hd_min = min(mins)
        hd_max = max(D(v[1]) for v in s["sizes"].values())
        for size, (strokes, hmax, reach, sp_max, (oa_min, oa_max), loads, mass, power,
                   (p_min, p_max)) in s["sizes"].items():
            hmax, reach = D(hmax), D(reach)
            o100 = reach
            o70 = rounded(reach * REACH_70, 1)
            o40 = rounded(reach * REACH_40, 1)
            for i, stroke in enumerate(strokes):
                hmin = hand_min(hmax, i)
                row = {
                    "ID": len(rows) + 1,
                    "SERIES_ID": series,
                    "Model_No": "%s%d-S%02d-R3" % (series, size, stroke),
                    "STR_ALL": stroke,
                    "SIZE_CM": size,
                    "TN": s["TN"],
                    "HAND_MAX": hmax,
                    "HAND_MIN": hmin,
                    "HD_MIN": hd_min,
                    "HD_MAX": hd_max,
                }
                for level in (100, 70, 40):
                    for seg, (ymax, slope) in zip("ABC", curve(level, hmax, reach)):
                        row[f"YMAX_{level}{seg}"] = ymax
                        row[f"SLOPE_{level}{seg}"] = slope
                row.update({
                    "OVH_ALL_100": o100,
                    "OVH_ALL_70": o70,
                    "OVH_ALL_40": o40,
                    # The allowed L + H runs straight from the 100 % reach to the 70 % reach and on
                    # to the 40 % reach over the load ratio: these pairs make both lines meet them.
                    "OYMAX_100_70": o100,
                    "OSLOPE_100_70": o70 - o100,
                    "OYMAX_70_40": o70,
                    "OSLOPE_70_40": o40 - o70,
                    "FV_ALL": D(loads[0]),
                    "MP_ALL": D(loads[1]),
                    "MY_ALL": D(loads[2]),
                    "MR_ALL": D(loads[3]),
                    "SP_MAX": sp_max,
                    "OA_SP_MIN": oa_min,
                    "OA_SP_MAX": oa_max,
                    "Con": "KCG1-%s%d" % (series, size),
                    "Set_Soft": SOFTWARE,
                    "Teach_Box": TEACHING_BOX,
                    "Hand_Show": "%s-%s" % (text(hmin), text(hmax)),
                    "OC_SP_RANGE": "5-%d" % sp_max,
                    "OA_SP_RANGE": "%d-%d" % (oa_min, oa_max),
                    "GB_S": "±0.02",
                    "GB_NS": "≤0.1",
                    "SHOCK": s["shock"],
                    "OND_H": "5-40",
                    "STD_H": "35-80",
                    "WEIGHT_H": str(mass + 10 * i),
                    "POWER": str(power),
                    "POWER_MIN": str(p_min),
                    "POWER_MAX": str(p_max),
                })
                rows.append(row)
    return rows


def check_rows(rows):
    """Refuses a catalogue the selection engine could not divide with, or whose charts are no charts."""
    faults = []
    models = set()
    for r in rows:
        name = r["Model_No"]
        if name in models:
            faults.append(f"{name}: model number twice")
        models.add(name)
        if r["TN"] <= 0:
            faults.append(f"{name}: TN must be above 0")
        if not (0 < r["HAND_MIN"] < r["HAND_MAX"]):
            faults.append(f"{name}: HAND_MIN must lie between 0 and HAND_MAX")
        if not (r["HD_MIN"] <= r["HAND_MIN"] and r["HAND_MAX"] <= r["HD_MAX"]):
            faults.append(f"{name}: HD_MIN/HD_MAX must hold every force of the series")
        o100, o70, o40 = r["OVH_ALL_100"], r["OVH_ALL_70"], r["OVH_ALL_40"]
        if not (0 < o100 < o70 < o40):
            faults.append(f"{name}: the reaches must grow strictly from 100 % over 70 % to 40 %")
        if r["OYMAX_100_70"] + r["OSLOPE_100_70"] != o70 or r["OYMAX_70_40"] + r["OSLOPE_70_40"] != o40:
            faults.append(f"{name}: the span lines do not meet the reaches")
        for level in (100, 70, 40):
            segs = [(r[f"YMAX_{level}{s}"], r[f"SLOPE_{level}{s}"]) for s in "ABC"]
            if any(slope <= 0 for _, slope in segs):
                faults.append(f"{name}: the {level} % chart must fall with L")
            for b in BREAKS[level]:
                i = 0 if b == BREAKS[level][0] else 1
                left = segs[i][0] - b * segs[i][1]
                right = segs[i + 1][0] - b * segs[i + 1][1]
                if left != right:
                    faults.append(f"{name}: the {level} % chart breaks at L = {b}")
            # Every chart must give a force above 0 as far as the interpolation reads it.
            if value_at(segs, level, o40) <= 0:
                faults.append(f"{name}: the {level} % chart reaches 0 before L = {o40}")
        for x in (D(0), o100, o70, o40):
            f100 = min(r["HAND_MAX"], value_at([(r[f"YMAX_100{s}"], r[f"SLOPE_100{s}"]) for s in "ABC"], 100, x))
            f70 = value_at([(r[f"YMAX_70{s}"], r[f"SLOPE_70{s}"]) for s in "ABC"], 70, x)
            f40 = value_at([(r[f"YMAX_40{s}"], r[f"SLOPE_40{s}"]) for s in "ABC"], 40, x)
            if not (f100 > f70 > f40 > 0):
                faults.append(f"{name}: at L = {x} the 100/70/40 % forces must fall in that order")
        if not (0 < r["OA_SP_MIN"] < r["OA_SP_MAX"] <= r["SP_MAX"]):
            faults.append(f"{name}: pushing speeds must lie within the speed")
    for series, mass in SELECTION_MASS.items():
        strongest = max((r for r in rows if r["SERIES_ID"] == series), key=lambda r: r["HAND_MAX"])
        need = mass * D("9.8") * 4 / (D(strongest["TN"]) * FRICTION_CAP)
        if strongest["HAND_MAX"] < need:
            faults.append(f"{series}: no model holds the heaviest work the screen takes ({need} N needed)")
    if faults:
        raise SystemExit("\n".join(faults))


def sql_value(v):
    if isinstance(v, str):
        return "'" + v.replace("'", "''") + "'"
    return text(v)


def gripper_sql(rows):
    names = [n for n, _ in COLUMNS]
    counts = {}
    for row in rows:
        counts[row["SERIES_ID"]] = counts.get(row["SERIES_ID"], 0) + 1
    head = [
        "-- Electric gripper catalogue: one row per model.",
        "-- Generated by tools/catalogue/gen_gripper.py: change the script and run it again, do not edit by hand.",
        "-- Rows: " + ", ".join("%s %d" % (s, counts[s]) for s in counts) + ", %d in all." % len(rows),
        "",
        "CREATE TABLE Gurippa (\n" + ",\n".join("  %s %s" % c for c in COLUMNS) + "\n);",
        "CREATE INDEX GurippaSeries ON Gurippa (SERIES_ID, STR_ALL);",
        "CREATE INDEX GurippaModel ON Gurippa (Model_No);",
        "",
        "INSERT INTO Gurippa (%s) VALUES" % ", ".join(names),
    ]
    body = ",\n".join("(" + ", ".join(sql_value(row[n]) for n in names) + ")" for row in rows) + ";\n"
    return "\n".join(head) + "\n" + body


def build():
    rows = all_rows()
    check_rows(rows)
    return gripper_sql(rows)


def write(path, text_):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text_)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the file on disk, write nothing")
    args = parser.parse_args()
    out = build()
    if args.check:
        try:
            with open(GRIPPER_SQL, encoding="utf-8") as f:
                if f.read() == out:
                    return 0
        except OSError:
            pass
        print("stale: " + os.path.relpath(GRIPPER_SQL, ROOT), file=sys.stderr)
        return 1
    write(GRIPPER_SQL, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

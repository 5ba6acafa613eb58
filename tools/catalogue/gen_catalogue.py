#!/usr/bin/env python3
"""Writes the actuator catalogue of the product database.

    python3 tools/catalogue/gen_catalogue.py           # writes data/db/20_actuator.sql and 30_exp.sql
    python3 tools/catalogue/gen_catalogue.py --check   # exit 1 when the committed files are stale

Table Actuator holds one row per orderable variant, table Exp the performance curves the
allowable-value operations read. Both come from the tables below; change them here, never
the SQL, then run the script again and commit the script together with both files.
The output depends on nothing but this file, so every run writes the same bytes.
"""

import argparse
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ACTUATOR_SQL = os.path.join(ROOT, "data", "db", "20_actuator.sql")
EXP_SQL = os.path.join(ROOT, "data", "db", "30_exp.sql")

TEMPERATURE = (0, 40)  # one pair for the whole table: the temperature check refuses two
HUMIDITY = "35-85"
SOFTWARE = "KSW-SETUP-1"

# Standard strokes, as the unit data offers them (ParaId 10 rod, 11 slider belt,
# 12 slider screw, 13 slide table).
STROKES_ROD = list(range(50, 401, 50))
STROKES_BELT = list(range(100, 1001, 100)) + [1200, 1500]
STROKES_SCREW = list(range(50, 801, 50))
STROKES_TABLE = [25, 50, 75, 100, 125, 150]

# Motor types: 0 step motor (limits from curves), 1 servo motor (fixed columns).
MOTOR_LETTER = {0: "S", 1: "V"}
CONTROLLER = {0: "KC6SN-******", 1: "KC6VN-******"}  # the six stars stand for the actuator part
TEACHING_BOX = {0: "KTB-S1-3", 1: "KTB-V1-3"}
RESTING_TIME = {0: 0.15, 1: 0.1}

# Drives of the slider (Drive_ID): 1 belt (standard strokes 11, mountings 0, 1, 2),
# 2 screw (standard strokes 12, mountings 0 and 1). Rod and table carry 2 (screw).
DRIVE_LETTER = {1: "B", 2: "K"}

# Guide_ID: 1 sliding bush, 2 linear guide, 3 cross roller guide.
# RepeatabilityID: position in the condition screen's repeatability list.
REPEATABILITY = {0: "\u00b10.02", 1: "\u00b10.05", 2: "\u00b10.08"}

# Controller rule of the result page: Controller less 6 characters + Model_No less k.
CUT = {"QDR": 17, "QDS": 13, "QDT": 15}

# Lead code letters per size: A the longest lead.
LEAD_CODES = "ABC"

G = 9.8

SERIES = {
    "QDR": {
        "type": 1,
        "guide": 1,
        "sizes": {
            16: {"leads": [10, 5, 2.5]},
            25: {"leads": [12, 6, 3]},
            32: {"leads": [16, 8, 4]},
        },
    },
    "QDS": {"type": 2, "guide": 2, "sizes": {16: {"leads": [10, 5]}, 25: {"leads": [12, 6]}, 32: {"leads": [16, 8]}}},
    "QDT": {"type": 3, "guide": 3, "sizes": {8: {"leads": [8, 4]}, 16: {"leads": [10, 5]}, 25: {"leads": [16, 8]}}},
}

# --- rod type QDR -----------------------------------------------------------------------------
# Horizontal work mass with an external guide (kg) at <= 2000 mm/s2, step motor, by lead code;
# 3000 mm/s2 carries 75 %, the servo motor 80 % of it.
ROD_H2000 = {16: [8, 14, 20], 25: [20, 35, 50], 32: [40, 60, 80]}
# Vertical work mass at low speed: step motor (curve start, pictures 1-3), servo motor (fixed).
ROD_VERTICAL_CURVE = {16: [2.5, 5, 9], 25: [8, 16, 30], 32: [12, 25, 46]}
ROD_VERTICAL_SERVO = {16: [2, 4, 8], 25: [6, 12, 24], 32: [10, 20, 40]}
# Pushing force (N): F_Min, F_Max at low duty ratio.
ROD_PUSH = {
    16: [(14, 38), (27, 74), (51, 141)],
    25: [(63, 122), (126, 238), (232, 452)],
    32: [(80, 189), (156, 370), (296, 707)],
}
# Rod-end load W = 0.1 F Lc / (D + Lc + s + L) - k (D + s + L): F, k, D, L1, L2, and the
# allowance of stroke plus L over the stroke (st_max = stroke + allowance).
ROD_END = {
    16: {"F": 500, "k": 0.01, "D": 45, "L1": 100, "L2": 70, "allow": 50},
    25: {"F": 1000, "k": 0.02, "D": 60, "L1": 120, "L2": 80, "allow": 80},
    32: {"F": 2000, "k": 0.03, "D": 75, "L1": 140, "L2": 100, "allow": 100},
}
ROD_BODY = {16: (0.55, 0.0025), 25: (1.2, 0.005), 32: (2.3, 0.008)}

# --- slider QDS --------------------------------------------------------------------------------
SLIDER_BELT_MASS = {16: [3, 5], 25: [8, 12], 32: [15, 25]}  # pictures 7-9, curve start
SLIDER_SCREW_MASS = {16: 10, 25: 25, 32: 45}  # picture 10, by size
SLIDER_VERTICAL_MASS = {16: [1, 2], 25: [3, 6], 32: [6, 12]}  # pictures 4-6
SLIDER_BODY = {1: {16: (0.8, 0.0015), 25: (1.6, 0.003), 32: (2.9, 0.005)},
               2: {16: (0.9, 0.0025), 25: (1.8, 0.005), 32: (3.2, 0.008)}}

# --- slide table QDT ---------------------------------------------------------------------------
TABLE_H = {8: [1, 2], 16: [4, 6], 25: [8, 12]}
TABLE_VERTICAL_MASS = {8: [0.5, 1], 16: [1.5, 3], 25: [3, 6]}  # pictures 26-28
TABLE_PUSH = {  # F_Min, F_Max_1 (duty ratio <= 20 %), F_Max_2 (>= 30 %)
    8: [(6, 14, 10), (12, 28, 20)],
    16: [(18, 50, 36), (36, 100, 72)],
    25: [(40, 120, 85), (80, 240, 170)],
}
TABLE_WEIGHT = {8: 1.5, 16: 4, 25: 8}  # N
TABLE_BODY = {8: (0.3, 0.002), 16: (0.9, 0.004), 25: (1.8, 0.008)}

POWER = {  # rated, stand-by, instantaneous (W) by motor type and size
    0: {8: (20, 2.5, 32), 16: (38, 3.5, 58), 25: (52, 6, 85), 32: (78, 10, 130)},
    1: {8: (25, 1, 60), 16: (45, 1.5, 110), 25: (60, 2, 150), 32: (100, 3, 250)},
}

# --- overhang charts ---------------------------------------------------------------------------
# Five charts per size, numbered from the first picture of the size. The role of each chart:
#   r0  Lz, horizontal mounting (pitch moment)
#   r1  Ly, wall mounting
#   r2  Ly horizontal, Lz wall (yaw moment)
#   r3  Lx horizontal, Lz vertical
#   r4  Lx wall, Ly vertical
# Allowable dynamic moment (N m) and the geometric overhang limit (mm) of each chart.
OVERHANG = {
    "QDS": {
        16: {"first": 11, "moment": [6, 5, 8, 4, 5], "cap": [400, 350, 450, 300, 350]},
        25: {"first": 16, "moment": [15, 12, 20, 10, 12], "cap": [600, 500, 650, 450, 500]},
        32: {"first": 21, "moment": [30, 25, 40, 20, 25], "cap": [800, 700, 900, 600, 700]},
    },
    "QDT": {
        8: {"first": 29, "moment": [1.0, 0.8, 1.2, 0.6, 0.8], "cap": [100, 80, 120, 60, 80]},
        16: {"first": 34, "moment": [4, 3, 5, 2.5, 3], "cap": [200, 160, 220, 140, 160]},
        25: {"first": 39, "moment": [10, 8, 12, 6, 8], "cap": [300, 250, 320, 220, 250]},
    },
}
# Chart roles read by each overhang column: (column, role).
OVERHANG_COLUMNS = [
    ("Ly_sh_Max", 2), ("Lz_sh_Max", 0), ("Lx_sh_Max", 3),
    ("Ly_kb_Max", 1), ("Lz_kb_Max", 2), ("Lx_kb_Max", 4),
    ("Ly_st_Max", 4), ("Lz_st_Max", 3),
]
# Acceleration (m/s2) each curve is drawn for: the slider's curves 1, 2, 3 are the classes up
# to 1000, up to 3000 and above 3000 mm/s2 (the worst case of each); the table has curve 1 only.
CLASS_ACCEL = {"QDS": {1: 1.0, 2: 3.0, 3: 5.0}, "QDT": {1: 3.0}}

PICTURE_VERTICAL_ROD = {16: 1, 25: 2, 32: 3}
PICTURE_VERTICAL_SLIDER = {16: 4, 25: 5, 32: 6}
PICTURE_DRIVE1 = {16: 7, 25: 8, 32: 9}
PICTURE_DRIVE2 = 10
PICTURE_VERTICAL_TABLE = {8: 26, 16: 27, 25: 28}

COLUMNS = [
    ("ID", "INTEGER PRIMARY KEY"),
    ("TypeID", "INTEGER NOT NULL"),
    ("Series", "TEXT NOT NULL"),
    ("Model_No", "TEXT NOT NULL"),
    ("Stroke", "REAL NOT NULL"),
    ("Size_DB", "INTEGER NOT NULL"),
    ("Feed_screw_lead", "REAL NOT NULL"),
    ("Motor_type_ID", "INTEGER NOT NULL"),
    ("MountingID", "INTEGER NOT NULL"),
    ("Drive_ID", "INTEGER NOT NULL"),
    ("Guide_ID", "INTEGER NOT NULL"),
    ("TemperatureMin", "INTEGER NOT NULL"),
    ("TemperatureMax", "INTEGER NOT NULL"),
    ("v_min", "REAL NOT NULL"),
    ("V_Max_horizontal", "REAL NOT NULL"),
    ("V_Max_vertical", "REAL NOT NULL"),
    ("V_Pressing_Max", "REAL NOT NULL"),
    ("V_Pressing_Default", "REAL NOT NULL"),
    ("a_Max", "REAL NOT NULL"),
    ("m_Max_horizontal_2000", "REAL NOT NULL"),
    ("m_Max_horizontal_3000", "REAL NOT NULL"),
    ("m_Max_horizontal", "REAL NOT NULL"),
    ("m_Max_vertical", "REAL NOT NULL"),
    ("st_max", "REAL NOT NULL"),
    ("Ly_sh_Max", "REAL NOT NULL"),
    ("Lz_sh_Max", "REAL NOT NULL"),
    ("Lx_sh_Max", "REAL NOT NULL"),
    ("Ly_kb_Max", "REAL NOT NULL"),
    ("Lz_kb_Max", "REAL NOT NULL"),
    ("Lx_kb_Max", "REAL NOT NULL"),
    ("Ly_st_Max", "REAL NOT NULL"),
    ("Lz_st_Max", "REAL NOT NULL"),
    ("F", "REAL NOT NULL"),
    ("k", "REAL NOT NULL"),
    ("L1", "REAL NOT NULL"),
    ("L2", "REAL NOT NULL"),
    ("D", "REAL NOT NULL"),
    ("F_Min", "REAL NOT NULL"),
    ("F_Max_1", "REAL NOT NULL"),
    ("F_Max_2", "REAL NOT NULL"),
    ("F_Max_3", "REAL NOT NULL"),
    ("F_Max_4", "REAL NOT NULL"),
    ("w_Table", "REAL NOT NULL"),
    ("RepeatabilityID", "INTEGER NOT NULL"),
    ("Repeatability", "TEXT NOT NULL"),
    ("Controller", "TEXT NOT NULL"),
    ("Software", "TEXT NOT NULL"),
    ("Teaching_box", "TEXT NOT NULL"),
    ("Power_rated", "REAL NOT NULL"),
    ("Power_stand_by", "REAL NOT NULL"),
    ("Power_instantaneous", "REAL NOT NULL"),
    ("Humidity", "TEXT NOT NULL"),
    ("m_Main_body", "REAL NOT NULL"),
    ("Resting_time", "REAL NOT NULL"),
]

EXP_COLUMNS = [
    ("SeriesName", "TEXT NOT NULL"),
    ("PageNumber", "INTEGER NOT NULL"),
    ("PictureNumber", "INTEGER NOT NULL"),
    ("CurveNumber", "REAL NOT NULL"),
    ("SegmentNumber", "INTEGER NOT NULL"),
    ("FunctionType", "INTEGER NOT NULL"),
    ("a0", "REAL NOT NULL"),
    ("a1", "REAL NOT NULL"),
    ("a2", "REAL NOT NULL"),
    ("a3", "REAL NOT NULL"),
    ("a4", "REAL NOT NULL"),
    ("Xmin", "REAL NOT NULL"),
    ("Xmax", "REAL NOT NULL"),
    ("Ymin", "REAL NOT NULL"),
    ("Ymax", "REAL NOT NULL"),
]


def r5(x):
    """Rounds a speed to 5 mm/s."""
    return 5 * math.floor(x / 5 + 0.5)


def rnd(x, digits):
    v = round(x + 0.0, digits)
    return 0.0 if v == 0 else v


def half_up(x):
    return math.floor(x + 0.5)


# --- rows --------------------------------------------------------------------------------------


def base_row(series, size, lead, motor, stroke):
    power = POWER[motor][size]
    return {
        "TypeID": SERIES[series]["type"],
        "Series": series,
        "Stroke": stroke,
        "Size_DB": size,
        "Feed_screw_lead": lead,
        "Motor_type_ID": motor,
        "MountingID": 0,
        "Drive_ID": 2,
        "Guide_ID": SERIES[series]["guide"],
        "TemperatureMin": TEMPERATURE[0],
        "TemperatureMax": TEMPERATURE[1],
        "v_min": max(1, half_up(lead / 2)),
        "m_Max_horizontal_2000": 0.0,
        "m_Max_horizontal_3000": 0.0,
        "m_Max_horizontal": 0.0,
        "m_Max_vertical": 0.0,
        "st_max": stroke,
        "F": 0, "k": 0, "L1": 0, "L2": 0, "D": 0,
        "F_Min": 0, "F_Max_1": 0, "F_Max_2": 0, "F_Max_3": 0, "F_Max_4": 0,
        "w_Table": 0,
        "V_Pressing_Max": 0, "V_Pressing_Default": 0,
        "Controller": CONTROLLER[motor],
        "Software": SOFTWARE,
        "Teaching_box": TEACHING_BOX[motor],
        "Power_rated": power[0],
        "Power_stand_by": power[1],
        "Power_instantaneous": power[2],
        "Humidity": HUMIDITY,
        "Resting_time": RESTING_TIME[motor],
        **{name: 0 for name, _ in OVERHANG_COLUMNS},
    }


def pressing(row, lead_index):
    row["V_Pressing_Max"] = [35, 30, 20][lead_index]
    row["V_Pressing_Default"] = min(row["V_Pressing_Max"], max(row["v_min"], 10))


def overhang_columns(row, series, size):
    caps = OVERHANG[series][size]["cap"]
    for name, role in OVERHANG_COLUMNS:
        row[name] = caps[role]


def body(row, table):
    m0, per_mm = table
    row["m_Main_body"] = rnd(m0 + per_mm * row["Stroke"] + (0.1 if row["Motor_type_ID"] == 1 else 0), 2)


def rod_rows():
    for size, sizeDef in SERIES["QDR"]["sizes"].items():
        end = ROD_END[size]
        for li, lead in enumerate(sizeDef["leads"]):
            for motor in (0, 1):
                for stroke in STROKES_ROD:
                    row = base_row("QDR", size, lead, motor, stroke)
                    # long screws whip: the highest speed falls above 300 mm
                    factor = {350: 0.9, 400: 0.8}.get(stroke, 1.0)
                    vh = r5(50 * lead * factor)
                    row["V_Max_horizontal"] = vh
                    row["V_Max_vertical"] = r5(0.8 * vh)
                    row["a_Max"] = 3000
                    h2000 = ROD_H2000[size][li] * (0.8 if motor == 1 else 1.0)
                    row["m_Max_horizontal_2000"] = rnd(h2000, 1)
                    row["m_Max_horizontal_3000"] = rnd(0.5 * half_up(2 * 0.75 * h2000), 1)
                    row["m_Max_horizontal"] = row["m_Max_horizontal_2000"]
                    row["m_Max_vertical"] = -1 if motor == 0 else ROD_VERTICAL_SERVO[size][li]
                    row["st_max"] = stroke + end["allow"]
                    for col in ("F", "k", "D", "L1", "L2"):
                        row[col] = end[col]
                    fmin, fmax = ROD_PUSH[size][li]
                    row["F_Min"] = fmin
                    row["F_Max_1"] = fmax
                    if size == 16:  # derated at 20, 70 and 100 % duty ratio
                        row["F_Max_2"] = rnd(0.9 * fmax, 1)
                        row["F_Max_3"] = rnd(0.75 * fmax, 1)
                        row["F_Max_4"] = rnd(0.65 * fmax, 1)
                    elif size == 32:  # derated from 50 % to 100 %
                        row["F_Max_2"] = row["F_Max_3"] = row["F_Max_4"] = rnd(0.8 * fmax, 1)
                    else:  # no derating
                        row["F_Max_2"] = row["F_Max_3"] = row["F_Max_4"] = fmax
                    pressing(row, li)
                    row["RepeatabilityID"] = 0
                    row["Model_No"] = "QDR%d%s%s-%04d-M-R3-N-DC24" % (size, LEAD_CODES[li], MOTOR_LETTER[motor], stroke)
                    body(row, ROD_BODY[size])
                    yield row


def slider_rows():
    for size, sizeDef in SERIES["QDS"]["sizes"].items():
        for drive in (1, 2):
            strokes = STROKES_BELT if drive == 1 else STROKES_SCREW
            mountings = (0, 1, 2) if drive == 1 else (0, 1)
            for li, lead in enumerate(sizeDef["leads"]):
                for motor in (0, 1):
                    for stroke in strokes:
                        if drive == 1:
                            vh = r5(75 * lead)
                            a_max = 3000
                            curve_mass = SLIDER_BELT_MASS[size][li]
                        else:
                            factor = 1.0
                            if stroke > 500:
                                factor = {550: 0.8, 600: 0.8, 650: 0.65, 700: 0.65}.get(stroke, 0.55)
                            vh = r5(50 * lead * factor)
                            a_max = 3000 if motor == 0 else 5000
                            curve_mass = SLIDER_SCREW_MASS[size]
                        vertical = SLIDER_VERTICAL_MASS[size][li]
                        scale = 0.9 if motor == 1 else 1.0
                        model = "QDS%d%s%s%s-%04d-R3-DC24" % (
                            size, DRIVE_LETTER[drive], LEAD_CODES[li], MOTOR_LETTER[motor], stroke)
                        for mounting in mountings:
                            row = base_row("QDS", size, lead, motor, stroke)
                            row["Model_No"] = model
                            row["MountingID"] = mounting
                            row["Drive_ID"] = drive
                            row["V_Max_horizontal"] = vh
                            row["V_Max_vertical"] = r5(0.8 * vh)
                            row["a_Max"] = a_max
                            row["m_Max_horizontal"] = rnd(curve_mass * scale, 1)
                            row["m_Max_horizontal_2000"] = row["m_Max_horizontal"]
                            row["m_Max_horizontal_3000"] = row["m_Max_horizontal"]
                            row["m_Max_vertical"] = rnd(vertical * scale, 2)
                            overhang_columns(row, "QDS", size)
                            row["RepeatabilityID"] = 2 if drive == 1 else 0
                            body(row, SLIDER_BODY[drive][size])
                            yield row


def table_rows():
    for size, sizeDef in SERIES["QDT"]["sizes"].items():
        for li, lead in enumerate(sizeDef["leads"]):
            for motor in (0, 1):
                for stroke in STROKES_TABLE:
                    row = base_row("QDT", size, lead, motor, stroke)
                    row["Model_No"] = "QDT%d%s%s-%04d-R3-N-DC24" % (size, LEAD_CODES[li], MOTOR_LETTER[motor], stroke)
                    vh = 400 if li == 0 else 200
                    row["V_Max_horizontal"] = vh
                    row["V_Max_vertical"] = r5(0.8 * vh)
                    row["a_Max"] = 3000
                    row["m_Max_horizontal"] = TABLE_H[size][li]
                    row["m_Max_horizontal_2000"] = row["m_Max_horizontal"]
                    row["m_Max_horizontal_3000"] = row["m_Max_horizontal"]
                    row["m_Max_vertical"] = rnd(TABLE_VERTICAL_MASS[size][li] * (0.9 if motor == 1 else 1.0), 2)
                    fmin, f1, f2 = TABLE_PUSH[size][li]
                    row["F_Min"] = fmin
                    row["F_Max_1"] = f1
                    row["F_Max_2"] = row["F_Max_3"] = row["F_Max_4"] = f2
                    row["w_Table"] = TABLE_WEIGHT[size]
                    pressing(row, li)
                    overhang_columns(row, "QDT", size)
                    row["RepeatabilityID"] = 1
                    body(row, TABLE_BODY[size])
                    yield row


def all_rows():
    rows = list(rod_rows()) + list(slider_rows()) + list(table_rows())
    for i, row in enumerate(rows, start=1):
        row["ID"] = i
        row["Repeatability"] = REPEATABILITY[row["RepeatabilityID"]]
    return rows


def rod_end_load(row, s, L):
    lc = row["L1"] if s + L <= 100 else row["L2"]
    return 0.1 * row["F"] * lc / (row["D"] + lc + s + L) - row["k"] * (row["D"] + s + L)


def check_rows(rows):
    """Refuses to write a catalogue that breaks the rules the engine relies on."""
    seen = set()
    for row in rows:
        cut = CUT[row["Series"]]
        assert len(row["Model_No"]) > cut and len(row["Controller"]) > 6, row["Model_No"]
        assert "'" not in row["Model_No"]
        key = (row["Model_No"], row["MountingID"])
        assert key not in seen, key
        seen.add(key)
        assert row["v_min"] < min(row["V_Max_horizontal"], row["V_Max_vertical"])
        if row["Series"] == "QDR":
            # positive over the whole range the rod allows, and falling with the stroke
            top = row["st_max"]
            loads = [rod_end_load(row, s, 0) for s in range(0, int(top) + 1)]
            assert all(w > 0 for w in loads) and all(b <= a for a, b in zip(loads, loads[1:])), row["Model_No"]
        if row["Series"] in ("QDR", "QDT"):
            fmax = [row["F_Max_%d" % i] for i in range(1, 5)]
            assert all(b <= a for a, b in zip(fmax, fmax[1:])) and fmax[-1] > row["F_Min"] > 0
            assert row["v_min"] <= row["V_Pressing_Default"] <= row["V_Pressing_Max"]


# --- curves ------------------------------------------------------------------------------------


class Segment:
    def __init__(self, kind, coeffs, x0, x1, y0, y1):
        self.kind = kind
        self.coeffs = list(coeffs) + [0.0] * (5 - len(coeffs))
        self.x0, self.x1, self.y0, self.y1 = x0, x1, y0, y1


def evaluate(seg, x):
    a = seg.coeffs
    if seg.kind == 1:
        y = a[0] + a[1] * x + a[2] * x ** 2 + a[3] * x ** 3 + a[4] * x ** 4
    elif seg.kind == 2:
        y = a[0] * x ** a[1]
    elif seg.kind == 3:
        y = a[0] * math.exp(a[1] * x)
    else:
        y = a[0] * math.log(x) + a[1]
    lo, hi = min(seg.y0, seg.y1), max(seg.y0, seg.y1)
    return y if seg.y0 == seg.y1 else min(max(y, lo), hi)


def through(kind, xa, ya, xb, yb):
    """Coefficients of a formula of the given type through two points."""
    if kind == 2:
        p = math.log(yb / ya) / math.log(xb / xa)
        return [ya / xa ** p, p]
    if kind == 3:
        b = math.log(yb / ya) / (xb - xa)
        return [ya / math.exp(b * xa), b]
    if kind == 4:
        a0 = (yb - ya) / (math.log(xb) - math.log(xa))
        return [a0, ya - a0 * math.log(xa)]
    raise ValueError(kind)


def speed_curve(m0, top, variant):
    """Allowable mass (kg) over speed (mm/s): flat, then falling to 40 % at the top speed.
    Segments 1 to 4."""
    x1, x2, x3 = (rnd(top * f, 1) for f in (0.3, 0.6, 0.85))
    y2, y3, y4 = (rnd(m0 * f, 3) for f in (0.8, 0.55, 0.4))
    c = (m0 - y2) / (x2 - x1) ** 2  # m0 - c (x - x1)^2
    segs = [
        Segment(1, [m0], 0, x1, m0, m0),
        Segment(1, [m0 - c * x1 * x1, 2 * c * x1, -c], x1, x2, m0, y2),
    ]
    third, fourth = (3, 2) if variant % 2 == 0 else (4, 3)
    segs.append(Segment(third, through(third, x2, y2, x3, y3), x2, x3, y2, y3))
    segs.append(Segment(fourth, through(fourth, x3, y3, top, y4), x3, top, y3, y4))
    return 1, segs


def overhang_curve(moment, cap, accel, mass_top, variant):
    """Largest overhang (mm) over work mass (kg): the geometric limit, then the moment limit
    1000 M / (m (g + a)). Segments 0 to 2."""
    a0 = 1000.0 * moment / (G + accel)
    m_cap = math.ceil(a0 / cap * 1000) / 1000  # up, so the moment limit starts at or below the cap
    m_mid = rnd(m_cap + 0.4 * (mass_top - m_cap), 2)
    y_cap = rnd(a0 / m_cap, 1)
    assert m_cap < m_mid < mass_top, (moment, cap, mass_top)
    y_mid, y_top = rnd(a0 / m_mid, 1), rnd(a0 / mass_top, 1)
    last = 4 if variant % 2 == 0 else 3
    segs = [
        Segment(1, [cap], 0, m_cap, cap, cap),
        Segment(2, [a0, -1], m_cap, m_mid, y_cap, y_mid),
        Segment(last, through(last, m_mid, a0 / m_mid, mass_top, a0 / mass_top), m_mid, mass_top, y_mid, y_top),
    ]
    return 0, segs


def nice_top(mass):
    step = 0.5 if mass < 5 else (1 if mass < 20 else 5)
    return math.ceil(1.2 * mass / step) * step


def speed_charts():
    """(series, picture, curve) -> (size, mass at low speed) of every speed chart."""
    charts = {}
    for size in SERIES["QDR"]["sizes"]:
        for li in range(3):
            charts[("QDR", PICTURE_VERTICAL_ROD[size], li + 1)] = (size, ROD_VERTICAL_CURVE[size][li])
    for n, size in enumerate(sorted(SERIES["QDS"]["sizes"])):
        for li in range(2):
            charts[("QDS", PICTURE_VERTICAL_SLIDER[size], li + 1)] = (size, SLIDER_VERTICAL_MASS[size][li])
            charts[("QDS", PICTURE_DRIVE1[size], li + 1)] = (size, SLIDER_BELT_MASS[size][li])
        charts[("QDS", PICTURE_DRIVE2, n + 1)] = (size, SLIDER_SCREW_MASS[size])
    for size in SERIES["QDT"]["sizes"]:
        for li in range(2):
            charts[("QDT", PICTURE_VERTICAL_TABLE[size], li + 1)] = (size, TABLE_VERTICAL_MASS[size][li])
    return charts


def speed_chart_of(row):
    """The speed chart a row reads its allowable mass from."""
    s, size = row["Series"], row["Size_DB"]
    curve = SERIES[s]["sizes"][size]["leads"].index(row["Feed_screw_lead"]) + 1
    if s == "QDR":
        return (s, PICTURE_VERTICAL_ROD[size], curve)
    if s == "QDT":
        return (s, PICTURE_VERTICAL_TABLE[size], curve)
    if row["MountingID"] == 2:
        return (s, PICTURE_VERTICAL_SLIDER[size], curve)
    if row["Drive_ID"] == 1:
        return (s, PICTURE_DRIVE1[size], curve)
    return (s, PICTURE_DRIVE2, sorted(SERIES[s]["sizes"]).index(size) + 1)


def all_curves(rows):
    """(series, picture, curve) -> (first segment number, segments)."""
    charts = speed_charts()
    # A speed chart reaches the highest speed of every row that reads it.
    top_speed = {}
    for row in rows:
        key = speed_chart_of(row)
        top_speed[key] = max(top_speed.get(key, 0), row["V_Max_horizontal"], row["V_Max_vertical"])
    curves = {}
    for n, key in enumerate(sorted(charts)):
        curves[key] = speed_curve(charts[key][1], top_speed[key], n)

    # An overhang chart covers every mass a row of its size may carry, with room to spare.
    for series, sizes in OVERHANG.items():
        for size, chart in sizes.items():
            heaviest = max(m for (s, _, _), (sz, m) in charts.items() if s == series and sz == size)
            for row in rows:
                if row["Series"] == series and row["Size_DB"] == size:
                    heaviest = max(heaviest, row["m_Max_horizontal"], row["m_Max_vertical"])
            top = nice_top(heaviest)
            for role in range(5):
                for curve, accel in CLASS_ACCEL[series].items():
                    key = (series, chart["first"] + role, curve)
                    curves[key] = overhang_curve(chart["moment"][role], chart["cap"][role], accel, top, role + curve)
    return curves


def check_curves(curves):
    for key, (first, segs) in curves.items():
        assert segs[0].x0 == 0, key
        for a, b in zip(segs, segs[1:]):
            assert a.x1 == b.x0, key
        prev = None
        for seg in segs:
            for i in range(0, 201):
                x = seg.x0 + (seg.x1 - seg.x0) * i / 200
                y = evaluate(seg, x)
                assert y > 0 and math.isfinite(y), (key, x, y)
                assert prev is None or y <= prev + 1e-9, (key, x, y, prev)
                prev = y


# --- output ------------------------------------------------------------------------------------


def sql_value(v):
    if isinstance(v, str):
        return "'" + v.replace("'", "''") + "'"
    if isinstance(v, int):
        return str(v)
    if float(v).is_integer() and abs(v) < 1e15:
        return str(int(v))
    return "%.12g" % v


def inserts(table, names, records, chunk=100):
    out = []
    for start in range(0, len(records), chunk):
        out.append("INSERT INTO %s (%s) VALUES\n" % (table, ", ".join(names)))
        part = records[start:start + chunk]
        out.append(",\n".join("(" + ", ".join(sql_value(v) for v in rec) + ")" for rec in part))
        out.append(";\n")
    return "".join(out)


def actuator_sql(rows):
    names = [n for n, _ in COLUMNS]
    counts = {}
    for row in rows:
        counts[row["Series"]] = counts.get(row["Series"], 0) + 1
    head = [
        "-- Actuator catalogue: one row per orderable variant.",
        "-- Generated by tools/catalogue/gen_catalogue.py: change the script and run it again, do not edit by hand.",
        "-- Rows: " + ", ".join("%s %d" % (s, counts[s]) for s in sorted(counts)) + ", %d in all." % len(rows),
        "",
        "CREATE TABLE Actuator (\n" + ",\n".join("  %s %s" % c for c in COLUMNS) + "\n);",
        "CREATE INDEX ActuatorSelect ON Actuator (Series, Stroke, MountingID, Drive_ID, Motor_type_ID);",
        "CREATE INDEX ActuatorModel ON Actuator (Model_No);",
        "",
    ]
    return "\n".join(head) + inserts("Actuator", names, [[row[n] for n in names] for row in rows])


def exp_sql(curves):
    names = [n for n, _ in EXP_COLUMNS]
    records = []
    for key in sorted(curves):
        series, picture, curve = key
        first, segs = curves[key]
        for i, seg in enumerate(segs):
            records.append([series, 1, picture, curve, first + i, seg.kind] + seg.coeffs +
                           [seg.x0, seg.x1, seg.y0, seg.y1])
    head = [
        "-- Performance curves: one row per segment of a curve (SeriesName, PageNumber, PictureNumber, CurveNumber).",
        "-- Generated by tools/catalogue/gen_catalogue.py: change the script and run it again, do not edit by hand.",
        "-- Curves: %d, segments: %d." % (len(curves), len(records)),
        "",
        "CREATE TABLE Exp (\n" + ",\n".join("  %s %s" % c for c in EXP_COLUMNS) + "\n);",
        "CREATE UNIQUE INDEX ExpCurve ON Exp (SeriesName, PageNumber, PictureNumber, CurveNumber, SegmentNumber);",
        "",
    ]
    return "\n".join(head) + inserts("Exp", names, records)


def build():
    rows = all_rows()
    check_rows(rows)
    curves = all_curves(rows)
    check_curves(curves)
    return actuator_sql(rows), exp_sql(curves)


def write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = parser.parse_args()
    outputs = dict(zip((ACTUATOR_SQL, EXP_SQL), build()))
    if args.check:
        stale = []
        for path, text in outputs.items():
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        for path in stale:
            print("stale: " + os.path.relpath(path, ROOT), file=sys.stderr)
        return 1 if stale else 0
    for path, text in outputs.items():
        write(path, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

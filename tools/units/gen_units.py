#!/usr/bin/env python3
"""Writes data/db/10_units.sql: units, parameters, standard values and unit schemes.

    python3 tools/units/gen_units.py > data/db/10_units.sql
    python3 tools/units/gen_units.py --language-entries   # SeriesItems names the language files need

Every parameter is described once, in its default (base) unit; the rows of the
other units are converted from it, so that all units of a parameter describe
the same physical range and their standard value lists match index by index
(a screen that picks a default by list position gets the same quantity in
every unit scheme).
"""

import sys
from decimal import ROUND_CEILING, ROUND_FLOOR, ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 40

LAN_ID = 1033

# category id: (name, [(unit id, UnitName, UnitNameExt, MultiPlier, AddNum)])
# value x MultiPlier - AddNum = value in the base unit (unit 0).
CATEGORIES = {
    1: ("length", [(0, "mm", "millimetre", "1", "0"), (1, "inch", "inch", "25.4", "0")]),
    2: ("speed", [(0, "mm/s", "millimetre per second", "1", "0"), (1, "inch/s", "inch per second", "25.4", "0")]),
    3: ("acceleration", [(0, "mm/s2", "millimetre per second squared", "1", "0"),
                         (1, "G", "standard gravity", "9806.65", "0"),
                         (2, "inch/s2", "inch per second squared", "25.4", "0")]),
    4: ("mass", [(0, "kg", "kilogram", "1", "0"), (1, "g", "gram", "0.001", "0"),
                 (2, "lb", "pound", "0.45359237", "0")]),
    5: ("force", [(0, "N", "newton", "1", "0"), (1, "kgf", "kilogram-force", "9.80665", "0"),
                  (2, "lbf", "pound-force", "4.4482216152605", "0")]),
    6: ("temperature", [(0, "degC", "degree Celsius", "1", "0"),
                        (1, "degF", "degree Fahrenheit", "0.555555555555556", "17.7777777777778")]),
    7: ("percent", [(0, "%", "percent", "1", "0")]),
    8: ("time", [(0, "s", "second", "1", "0"), (1, "ms", "millisecond", "0.001", "0")]),
    9: ("moment", [(0, "N.m", "newton metre", "1", "0"), (1, "kgf.m", "kilogram-force metre", "9.80665", "0"),
                   (2, "lbf.in", "pound-force inch", "0.112984829027617", "0")]),
    10: ("frequency", [(0, "c/min", "cycles per minute", "1", "0"), (1, "c/s", "cycles per second", "60", "0")]),
    11: ("dimensionless", [(0, "-", "dimensionless", "1", "0")]),
}
LEN, SPEED, ACC, MASS, FORCE, TEMP, PCT, TIME, MOMENT, FREQ, DIMLESS = range(1, 12)

# Decimal places per unit, by category; parameters override where their values need it.
DECIMALS = {
    LEN: [0, 2], SPEED: [0, 2], ACC: [0, 2, 1], MASS: [2, 0, 2], FORCE: [1, 2, 2], TEMP: [0, 0],
    PCT: [0], TIME: [2, 0], MOMENT: [2, 3, 2], FREQ: [0, 2], DIMLESS: [2],
}
GRIP_LEN = [1, 3]
GRIP_MASS = [3, 0, 3]

# The built-in scheme 1 "Inch-pound": the unit id chosen in each category.
INCH_POUND = {LEN: 1, SPEED: 1, ACC: 2, MASS: 2, FORCE: 2, TEMP: 1, PCT: 0, TIME: 0, MOMENT: 2, FREQ: 0,
              DIMLESS: 0}

# Confine: 0 min < x < max, 1 min <= x < max, 2 min < x <= max, 3 min <= x <= max.


def steps(first, last, step):
    return list(range(first, last + 1, step))


class Para:
    def __init__(self, family, para_id, cat, name, values, lo, hi, confine, default_index=0, decimals=None,
                 stroke=False):
        self.family, self.para_id, self.cat, self.name = family, para_id, cat, name
        self.values = [Decimal(str(v)) for v in values]
        self.lo, self.hi, self.confine = Decimal(str(lo)), Decimal(str(hi)), confine
        self.default_index = default_index
        self.decimals = decimals or DECIMALS[cat]
        # A stroke typed in another unit must map back onto its standard stroke (the smallest standard
        # stroke not below it), so its list values are rounded down, never up.
        self.stroke = stroke


class General:
    def __init__(self, para_id, cat, decimals=None, lo=0, hi=100000):
        self.para_id, self.cat = para_id, cat
        self.decimals = decimals or DECIMALS[cat]
        self.lo, self.hi = Decimal(str(lo)), Decimal(str(hi))


ROD = steps(50, 400, 50)
SLIDER_BELT = steps(100, 1000, 100) + [1200, 1500]
SLIDER_SCREW = steps(50, 800, 50)
TABLE = steps(25, 150, 25)
SPEEDS = [50, 100, 200, 300, 400, 500, 600, 800, 1000, 1200, 1500, 1800]
ACCELERATIONS = [300, 1000, 2000, 3000, 5000, 10000, 20000]
OVERHANGS = [0, 10, 20, 30, 50, 80, 100, 150, 200, 300, 500]

ACTUATOR = [
    Para(1, 10, LEN, "Stroke (rod)", ROD, 0, 400, 2, stroke=True),
    Para(1, 11, LEN, "Stroke (slider, belt)", SLIDER_BELT, 0, 1500, 2, stroke=True),
    Para(1, 12, LEN, "Stroke (slider, screw)", SLIDER_SCREW, 0, 800, 2, stroke=True),
    Para(1, 13, LEN, "Stroke (slide table)", TABLE, 0, 150, 2, stroke=True),
    Para(1, 20, TEMP, "Ambient temperature", [0, 20, 25, 30, 35, 40], 0, 40, 3, default_index=1),
    Para(1, 30, MASS, "Work mass", [0.5, 1, 2, 3, 5, 8, 10, 15, 20, 25, 30, 40, 50, 60, 80], 0, 100, 2,
         default_index=3),
    Para(1, 40, SPEED, "Speed", SPEEDS, 0, 1800, 2, default_index=2),
    Para(1, 50, ACC, "Acceleration", ACCELERATIONS, 0, 20000, 2, default_index=2),
    Para(1, 60, ACC, "Deceleration", ACCELERATIONS, 0, 20000, 2, default_index=2),
    Para(1, 70, FORCE, "Pushing force", [5, 10, 20, 30, 50, 80, 100, 150, 200, 300, 500, 800], 0, 1000, 2,
         default_index=1),
    Para(1, 90, MASS, "Jig mass", [0, 0.1, 0.2, 0.5, 1, 2, 3, 5, 10, 20], 0, 50, 3, default_index=3),
    # The breakpoints of the pushing-force curves over the duty ratio.
    Para(1, 100, PCT, "Duty ratio", [15, 20, 30, 50, 70, 100], 0, 100, 3),
    Para(1, 110, LEN, "Distance L", [0, 10, 20, 30, 50, 80, 100, 150, 200, 300], 0, 1000, 3, decimals=[1, 2]),
    Para(1, 120, LEN, "Overhang Lx", OVERHANGS, 0, 1000, 3, default_index=1),
    Para(1, 130, LEN, "Overhang Ly", OVERHANGS, 0, 1000, 3, default_index=1),
    Para(1, 140, LEN, "Overhang Lz", OVERHANGS, 0, 1000, 3, default_index=1),
    Para(1, 150, TIME, "Duty time A", [0.5, 1, 2, 3, 5, 10, 20, 30, 60], 0, 3600, 2),
    Para(1, 160, TIME, "Duty time B", [1, 2, 3, 5, 10, 20, 30, 60, 100, 120], 0, 3600, 2),
    # Working values of the result page; the page narrows the limits to the chosen model.
    Para(1, 170, ACC, "Acceleration (result)", ACCELERATIONS, 1, 20000, 3),
    Para(1, 180, ACC, "Deceleration (result)", ACCELERATIONS, 1, 20000, 3),
    Para(1, 190, LEN, "Stroke (result)", sorted(set(ROD + SLIDER_BELT + SLIDER_SCREW + TABLE)), 1, 1500, 3,
         stroke=True),
    Para(1, 200, SPEED, "Speed (result)", SPEEDS, 1, 1800, 3),
    Para(1, 210, LEN, "Pushing start position", [0, 10, 20, 40, 50, 80, 100, 200, 400, 800, 1200], 0, 1500, 3),
    Para(1, 220, SPEED, "Pushing speed", [5, 10, 15, 20, 25, 30, 40, 50], 1, 100, 3),
]

MOMENT_FORCES = [0, 1, 2, 5, 10, 20, 50, 100]
MOMENT_ARMS = [0, 10, 20, 30, 50, 80, 100]
GRIP_ACCELERATIONS = [500, 1000, 1500, 2000, 3000, 5000]

GRIPPER = [
    Para(2, 10, LEN, "Stroke (QDPA)", [2, 4, 6, 8, 10, 12, 16, 20], 0, 100, 2, decimals=GRIP_LEN),
    Para(2, 11, LEN, "Stroke (QDPC)", [4, 6, 8, 10, 14, 20, 30, 40], 0, 100, 2, decimals=GRIP_LEN),
    Para(2, 12, LEN, "Stroke (QDPB)", [1, 2, 3, 4, 5, 6, 8, 10], 0, 100, 2, decimals=GRIP_LEN),
    Para(2, 20, MASS, "Work mass (QDPA, QDPB)", [0.05, 0.1, 0.2, 0.3, 0.5, 0.8, 1, 1.2, 1.5, 1.8], 0.001, 10, 3,
         decimals=GRIP_MASS),
    Para(2, 21, MASS, "Work mass (QDPC)", [0.05, 0.1, 0.2, 0.3, 0.5, 0.8, 1, 1.2, 1.5], 0.001, 10, 3,
         decimals=GRIP_MASS),
    # The required force divides by the coefficient: 0 is refused.
    Para(2, 30, DIMLESS, "Friction coefficient", [0.1, 0.15, 0.2, 0.3, 0.4, 0.5], 0, 1, 2),
    Para(2, 40, FORCE, "Gripping force", [1, 2, 5, 10, 20, 30, 50, 80, 100, 150, 200], 0.1, 1000, 3),
    Para(2, 50, LEN, "Gripping point L (QDPA)", [0, 10, 20, 30, 40, 50, 60, 80, 100], 0, 500, 3, default_index=3,
         decimals=GRIP_LEN),
    Para(2, 51, LEN, "Gripping point L (QDPC)", [0, 10, 20, 30, 40, 50, 60, 80, 100, 120], 0, 500, 3,
         default_index=3, decimals=GRIP_LEN),
    Para(2, 52, LEN, "Gripping point L (QDPB)", [0, 5, 10, 15, 20, 25, 30, 40, 50], 0, 500, 3, default_index=3,
         decimals=GRIP_LEN),
    Para(2, 60, LEN, "Overhang H (QDPA)", [0, 5, 10, 15, 20, 30, 40, 50], 0, 500, 3, default_index=3,
         decimals=GRIP_LEN),
    Para(2, 61, LEN, "Overhang H (QDPC)", [0, 10, 20, 30, 40, 50, 60, 80], 0, 500, 3, default_index=3,
         decimals=GRIP_LEN),
    Para(2, 70, FORCE, "Vertical load (QDPA)", [0, 5, 10, 20, 50, 100, 200], 0, 1000, 3),
    Para(2, 71, FORCE, "Vertical load (QDPC)", [0, 10, 20, 50, 100, 200, 500], 0, 1000, 3),
    Para(2, 80, FORCE, "Pitch moment: force", MOMENT_FORCES, 0, 10000, 3),
    Para(2, 90, LEN, "Pitch moment: distance L", MOMENT_ARMS, 0, 10000, 3, decimals=GRIP_LEN),
    Para(2, 100, FORCE, "Yaw moment: force", MOMENT_FORCES, 0, 10000, 3),
    Para(2, 110, LEN, "Yaw moment: distance H", MOMENT_ARMS, 0, 10000, 3, decimals=GRIP_LEN),
    Para(2, 120, FORCE, "Roll moment: force", MOMENT_FORCES, 0, 10000, 3),
    Para(2, 130, LEN, "Roll moment: distance L", MOMENT_ARMS, 0, 10000, 3, decimals=GRIP_LEN),
    # Motion time; the page narrows the limits to the chosen model.
    Para(2, 140, SPEED, "Speed", [50, 80, 100, 120, 150, 200], 5, 500, 3),
    Para(2, 150, ACC, "Acceleration", GRIP_ACCELERATIONS, 100, 10000, 3, default_index=3),
    Para(2, 160, ACC, "Deceleration", GRIP_ACCELERATIONS, 100, 10000, 3, default_index=3),
    Para(2, 170, LEN, "Moving distance", [5, 10, 15, 20, 30, 40], 0.5, 100, 3, decimals=GRIP_LEN),
    Para(2, 180, SPEED, "Pushing speed", [5, 10, 15, 20, 30], 1, 100, 3),
    Para(2, 190, LEN, "Pushing start position", [1, 2, 3, 5, 8, 10, 15, 20], 0, 100, 3, decimals=GRIP_LEN),
]

# General parameters (ParaType 1): units of the read-only result fields.
GENERAL = [
    General(900, ACC), General(910, SPEED), General(920, MASS), General(930, FORCE), General(940, LEN),
    General(950, TEMP, lo=-50, hi=150), General(960, PCT, decimals=[2], hi=1000),
    General(970, TIME, decimals=[3, 1]),
    General(1010, TIME, decimals=[3, 1]), General(1020, FORCE), General(1030, LEN, decimals=GRIP_LEN),
    General(1040, MOMENT), General(1140, LEN, decimals=GRIP_LEN), General(1150, MASS, decimals=GRIP_MASS),
    General(1160, FORCE), General(1170, LEN, decimals=GRIP_LEN), General(1180, LEN, decimals=GRIP_LEN),
    General(1190, FORCE), General(1200, FORCE), General(1210, LEN, decimals=GRIP_LEN), General(1220, FORCE),
    General(1230, LEN, decimals=GRIP_LEN), General(1240, FORCE), General(1250, LEN, decimals=GRIP_LEN),
]

# Scheme items of the result fields as the result pages bind them: (item, general ParaId, name).
ACTUATOR_RESULT_ITEMS = [
    (900, 900, "Result: acceleration"), (901, 900, "Result: deceleration"), (902, 910, "Result: speed"),
    (903, 920, "Result: work mass"), (904, 930, "Result: load on the rod end"),
    (905, 930, "Result: pushing force"), (906, 920, "Result: jig mass"),
    (907, 960, "Result: load factor of the overhangs"), (908, 930, "Result: required pushing force"),
    (909, 940, "Input: stroke"), (910, 950, "Input: ambient temperature"), (911, 930, "Input: pushing force"),
    (912, 920, "Input: jig mass"), (913, 960, "Input: duty ratio"), (914, 940, "Input: distance L"),
    (915, 920, "Input: work mass"), (916, 910, "Input: speed"), (917, 940, "Input: overhang Lx"),
    (918, 940, "Input: overhang Ly"), (919, 940, "Input: overhang Lz"), (920, 900, "Input: acceleration"),
    (921, 900, "Input: deceleration"), (922, 970, "Acceleration time t1"), (923, 970, "Constant-speed time t2"),
    (924, 970, "Deceleration time t3"), (925, 970, "Pushing time t5"), (926, 970, "Total time T"),
]
GRIPPER_RESULT_ITEMS = [
    (900, 1010, "Acceleration time t1"), (901, 1010, "Constant-speed time t2"),
    (902, 1010, "Deceleration time t3"), (903, 1010, "Pushing time t5"), (904, 1010, "Total time T"),
    (905, 1020, "Result: gripping force"), (906, 1030, "Result: span L+H"), (907, 1020, "Result: vertical load"),
    (908, 1140, "Input: stroke"), (909, 1150, "Input: work mass"), (910, 1160, "Input: gripping force"),
    (911, 1170, "Input: gripping point L"), (912, 1180, "Input: overhang H"), (913, 1190, "Input: vertical load"),
    (914, 1200, "Input: pitch moment force"), (915, 1210, "Input: pitch moment distance L"),
    (916, 1220, "Input: yaw moment force"), (917, 1230, "Input: yaw moment distance H"),
    (918, 1240, "Input: roll moment force"), (919, 1250, "Input: roll moment distance L"),
]

# Names of the items that group several variant parameters.
VARIANT_ITEM_NAMES = {
    (1, 1): "Stroke",
    (2, 1): "Stroke", (2, 2): "Work mass", (2, 5): "Gripping point L", (2, 6): "Overhang H",
    (2, 7): "Vertical load",
}

SERIES = [(1, "Electric actuator", ACTUATOR, ACTUATOR_RESULT_ITEMS),
          (2, "Electric gripper", GRIPPER, GRIPPER_RESULT_ITEMS)]


def para_tag(p):
    """Language id (group "SeriesItems") of a parameter's name."""
    return p.para_id if p.family == 1 else 2000 + p.para_id


def item_tag(family, item, paras):
    """Language id of a scheme item's name: its parameter's when it has one, else its own."""
    if len(paras) == 1:
        return para_tag(paras[0])
    return (1000 if family == 1 else 3000) + item


def units(cat):
    return CATEGORIES[cat][1]


def from_base(cat, unit_id, x):
    _, name, _, mult, add = units(cat)[unit_id]
    if cat == TEMP and name in ("F", "degF"):
        return x * Decimal("1.8") + 32
    return (x + Decimal(add)) / Decimal(mult)


def quant(x, places, rounding):
    return x.quantize(Decimal(1).scaleb(-places), rounding=rounding)


def num(x):
    """Shortest plain decimal text of a Decimal (no exponent)."""
    t = format(x.normalize(), "f")
    return "0" if t in ("-0", "") else t


def within(v, lo, hi, confine):
    return {0: lo < v < hi, 1: lo <= v < hi, 2: lo < v <= hi, 3: lo <= v <= hi}[confine]


def unit_rows(p):
    """Per unit: (unit id, decimals, min, max, default number, standard values) in that unit."""
    out = []
    for (uid, name, _, _, _), places in zip(units(p.cat), p.decimals):
        # The limits of every unit lie inside the physical range, so no unit admits more than the base.
        lo = quant(from_base(p.cat, uid, p.lo), places, ROUND_CEILING)
        hi = quant(from_base(p.cat, uid, p.hi), places, ROUND_FLOOR)
        values = []
        for v in p.values:
            c = quant(from_base(p.cat, uid, v), places, ROUND_FLOOR if p.stroke else ROUND_HALF_UP)
            values.append(min(max(c, lo), hi))
        if len(values) > 127:
            raise SystemExit(f"{p.family}/{p.para_id} {name}: more than 127 standard values")
        if any(a >= b for a, b in zip(values, values[1:])):
            raise SystemExit(f"{p.family}/{p.para_id} {name}: values not ascending after rounding: {values}")
        bad = [v for v in values if not within(v, lo, hi, p.confine)]
        if bad:
            raise SystemExit(f"{p.family}/{p.para_id} {name}: {bad} outside {lo}..{hi} (Confine {p.confine})")
        out.append((uid, places, lo, hi, values[p.default_index], values))
    return out


def items_of(paras):
    """Scheme items of a family in order: item number -> its parameters."""
    items = {}
    for p in paras:
        items.setdefault(p.para_id // 10, []).append(p)
    return items


def sql():
    w = []
    w.append("-- Units, parameters, standard values and unit schemes.")
    w.append("-- Generated by tools/units/gen_units.py: change the script and run it again, do not edit by hand.")
    w.append("")
    w.append("CREATE TABLE UnitCategory (UnitCategoryId INTEGER NOT NULL, SubUnitCategoryId INTEGER NOT NULL, "
             "UnitName TEXT NOT NULL, UnitNameExt TEXT, MultiPlier REAL NOT NULL, AddNum REAL NOT NULL, "
             "PRIMARY KEY (UnitCategoryId, SubUnitCategoryId));")
    w.append("CREATE TABLE ParaInfo (SeriesID INTEGER NOT NULL, ParaId INTEGER NOT NULL, ParaType INTEGER NOT NULL, "
             "UnitCategoryID INTEGER NOT NULL, SubUnitCategoryID INTEGER NOT NULL, IsDefaultUnit INTEGER NOT NULL, "
             "Avail_DecPoint INTEGER NOT NULL, InputMin REAL, InputMax REAL, Confine INTEGER NOT NULL, "
             "LanId INTEGER NOT NULL, DefNum REAL, "
             "PRIMARY KEY (SeriesID, ParaId, UnitCategoryID, SubUnitCategoryID, LanId));")
    w.append("CREATE TABLE UnitSchemeMaster (SchemeID INTEGER PRIMARY KEY AUTOINCREMENT, SchemeName TEXT NOT NULL, "
             "Memol TEXT);")
    w.append("CREATE TABLE UnitSchemeDetail (SchemeID INTEGER NOT NULL, SeriesID INTEGER NOT NULL, "
             "ItemID INTEGER NOT NULL, UnitCategoryID INTEGER NOT NULL, SubUnitCategoryID INTEGER NOT NULL, "
             "PRIMARY KEY (SchemeID, SeriesID, ItemID));")
    w.append("CREATE TABLE CommonValue (RecNumber INTEGER PRIMARY KEY, SeriesID INTEGER NOT NULL, "
             "ParaID INTEGER NOT NULL, ParaDisName TEXT, UnitCategoryID INTEGER NOT NULL, "
             "SubUnitCategoryID INTEGER NOT NULL, LanId INTEGER NOT NULL, SortNo INTEGER NOT NULL, "
             "NumPopData REAL NOT NULL);")
    w.append("CREATE TABLE SeriesItems (SeriesID INTEGER NOT NULL, SeriesTag INTEGER NOT NULL, "
             "ParaID INTEGER NOT NULL, ItemTag INTEGER NOT NULL, PRIMARY KEY (SeriesID, ParaID));")
    w.append("CREATE TABLE SeriesDetail (SeriesID INTEGER NOT NULL, ItemID INTEGER NOT NULL, ItemName TEXT, "
             "ItemTag INTEGER NOT NULL, DefUnitCategoryID INTEGER NOT NULL, DefSubUnitCategoryID INTEGER NOT NULL, "
             "PRIMARY KEY (SeriesID, ItemID));")
    w.append("CREATE TABLE Series (SeriesName TEXT PRIMARY KEY, ALLAREA INTEGER NOT NULL, ASIA INTEGER NOT NULL, "
             "EUROPE INTEGER NOT NULL, NORTHAMERICA INTEGER NOT NULL);")
    w.append("")

    w.append("INSERT INTO UnitCategory (UnitCategoryId, SubUnitCategoryId, UnitName, UnitNameExt, MultiPlier, "
             "AddNum) VALUES")
    rows = []
    for cat, (_, us) in CATEGORIES.items():
        for uid, name, ext, mult, add in us:
            rows.append(f"({cat}, {uid}, '{name}', '{ext}', {mult}, {add})")
    w.append(",\n".join(rows) + ";")
    w.append("")

    w.append("-- ParaInfo: one row per unit of each parameter. Unit 0 is the default unit.")
    cols = ("INSERT INTO ParaInfo (SeriesID, ParaId, ParaType, UnitCategoryID, SubUnitCategoryID, IsDefaultUnit, "
            "Avail_DecPoint, InputMin, InputMax, Confine, LanId, DefNum) VALUES")
    for family, name, paras, _ in SERIES:
        w.append(f"-- {name}")
        w.append(cols)
        rows = []
        for p in paras:
            for uid, places, lo, hi, defnum, _ in unit_rows(p):
                rows.append(f"({family}, {p.para_id}, 0, {p.cat}, {uid}, {1 if uid == 0 else 0}, {places}, "
                            f"{num(lo)}, {num(hi)}, {p.confine}, {LAN_ID}, {num(defnum)})")
        w.append(",\n".join(rows) + ";")
    w.append("-- General parameters: the units of the result fields, found for every family.")
    w.append(cols)
    rows = []
    for g in GENERAL:
        for (uid, _, _, _, _), places in zip(units(g.cat), g.decimals):
            lo = quant(from_base(g.cat, uid, g.lo), places, ROUND_CEILING)
            hi = quant(from_base(g.cat, uid, g.hi), places, ROUND_FLOOR)
            rows.append(f"(0, {g.para_id}, 1, {g.cat}, {uid}, {1 if uid == 0 else 0}, {places}, {num(lo)}, "
                        f"{num(hi)}, 3, {LAN_ID}, 0)")
    w.append(",\n".join(rows) + ";")
    w.append("")

    w.append("-- Standard values offered by the drop-down fields, per unit, ascending.")
    rec = 0
    for family, name, paras, _ in SERIES:
        for p in paras:
            w.append(f"-- {name}: {p.para_id} {p.name}")
            w.append("INSERT INTO CommonValue (RecNumber, SeriesID, ParaID, ParaDisName, UnitCategoryID, "
                     "SubUnitCategoryID, LanId, SortNo, NumPopData) VALUES")
            rows = []
            for uid, _, _, _, _, values in unit_rows(p):
                for sort_no, v in enumerate(values, 1):
                    rec += 1
                    rows.append(f"({rec}, {family}, {p.para_id}, '', {p.cat}, {uid}, {LAN_ID}, {sort_no}, {num(v)})")
            w.append(",\n".join(rows) + ";")
    if rec < 657:
        raise SystemExit("the protected RecNumbers 104-109 and 652-657 need at least 657 standard values")
    w.append("")

    w.append("INSERT INTO UnitSchemeMaster (SchemeID, SchemeName, Memol) VALUES")
    w.append("(1, 'Inch-pound', 'Built-in scheme: lengths in inch, speeds in inch/s, accelerations in inch/s2, "
             "masses in lb, forces in lbf, temperatures in degF, moments in lbf.in.');")
    w.append("")

    detail, scheme, series_items = [], [], []
    for family, name, paras, result_items in SERIES:
        for p in paras:
            series_items.append(f"({family}, {family}, {p.para_id}, {para_tag(p)})")
        for item, ps in items_of(paras).items():
            cat = ps[0].cat
            if any(q.cat != cat for q in ps):
                raise SystemExit(f"item {family}/{item} mixes categories")
            label = VARIANT_ITEM_NAMES.get((family, item), ps[0].name)
            if len(ps) > 1 and (family, item) not in VARIANT_ITEM_NAMES:
                raise SystemExit(f"item {family}/{item} has variants but no name of its own")
            detail.append(f"({family}, {item}, '{label}', {item_tag(family, item, ps)}, {cat}, 0)")
            scheme.append(f"(1, {family}, {item}, {cat}, {INCH_POUND[cat]})")
        general = {g.para_id: g for g in GENERAL}
        for item, para_id, label in result_items:
            cat = general[para_id].cat
            detail.append(f"({family}, {item}, '{label}', {(1000 if family == 1 else 3000) + item}, {cat}, 0)")
            scheme.append(f"(1, {family}, {item}, {cat}, {INCH_POUND[cat]})")

    w.append("-- Items of each family with their default unit; a new scheme starts from these.")
    w.append("INSERT INTO SeriesDetail (SeriesID, ItemID, ItemName, ItemTag, DefUnitCategoryID, "
             "DefSubUnitCategoryID) VALUES")
    w.append(",\n".join(detail) + ";")
    w.append("INSERT INTO UnitSchemeDetail (SchemeID, SeriesID, ItemID, UnitCategoryID, SubUnitCategoryID) VALUES")
    w.append(",\n".join(scheme) + ";")
    w.append("-- Parameters whose standard values the settings screen edits.")
    w.append("INSERT INTO SeriesItems (SeriesID, SeriesTag, ParaID, ItemTag) VALUES")
    w.append(",\n".join(series_items) + ";")
    w.append("INSERT INTO Series (SeriesName, ALLAREA, ASIA, EUROPE, NORTHAMERICA) VALUES")
    w.append(",\n".join(f"('{name}', 1, 1, 1, 1)" for _, name, _, _ in SERIES) + ";")
    return "\n".join(w) + "\n"


def language_entries():
    """Every id of the language group "SeriesItems" that the tables use, with its English name."""
    names = {}
    for family, name, paras, result_items in SERIES:
        names[family] = name
        for p in paras:
            names[para_tag(p)] = p.name
        for item, ps in items_of(paras).items():
            names.setdefault(item_tag(family, item, ps), VARIANT_ITEM_NAMES.get((family, item), ps[0].name))
        for item, _, label in result_items:
            names[(1000 if family == 1 else 3000) + item] = label
    return "\n".join(f'<Item ParaId="{k}" value="{v}"/>' for k, v in sorted(names.items())) + "\n"


if __name__ == "__main__":
    sys.stdout.write(language_entries() if "--language-entries" in sys.argv[1:] else sql())

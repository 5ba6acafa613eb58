#!/usr/bin/env python3
"""Makes a stress copy of the product database: table Actuator holds the
shipped rows repeated N times (new IDs, everything else the same).

    python3 tools/stressdb/make_stress_db.py build/bin/data/KRVData.db /tmp/KRVData-x100.db [--times 100]
"""
import argparse
import shutil
import sqlite3
import sys


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("source")
    ap.add_argument("target")
    ap.add_argument("--times", type=int, default=100)
    args = ap.parse_args()
    if args.times < 1:
        print("--times must be at least 1", file=sys.stderr)
        return 2
    shutil.copyfile(args.source, args.target)
    db = sqlite3.connect(args.target)
    columns = [r[1] for r in db.execute("PRAGMA table_info(Actuator)")]
    if "ID" not in columns:
        print("table Actuator has no ID column", file=sys.stderr)
        return 1
    others = ",".join('"%s"' % c for c in columns if c != "ID")
    (max_id,) = db.execute("SELECT MAX(ID) FROM Actuator").fetchone()
    for i in range(1, args.times):
        db.execute(
            'INSERT INTO Actuator (ID,%s) SELECT ID + ?, %s FROM Actuator WHERE ID <= ?' % (others, others),
            (i * max_id, max_id),
        )
    db.commit()
    (count,) = db.execute("SELECT COUNT(*) FROM Actuator").fetchone()
    db.execute("VACUUM")
    db.close()
    print("%s: %d rows in Actuator" % (args.target, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())

/*
 * Tests for the actuator selection engine, each run against a throwaway SQLite database built from
 * a small fixture of actuator rows and single-segment curves. EngineDb writes the Actuator and Exp
 * tables into a temporary program folder, then opens it through TDM and TCurveReader and hands out
 * a TEngineContext whose result table the engine fills. The builders Rod, Slider and Table give
 * baseline conditions that the fixture rows pass, and each case changes one or two fields to push
 * the run into a single step. A case then checks the returned code, the filter text, the IDs left
 * in the result, and that the filter alone reselects those rows. Other tests cover CheckModel,
 * non-finite inputs, missing columns, a broken curve table and a large exclusion list.
 */
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace sizing;

namespace {

// NaN and Inf are used only by the bad-value cases, to show that the engine never writes
// non-finite text into its SQL.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Column, SQL type, default value of every column of table Actuator.
struct ColumnDefault {
    const char* name;
    const char* type;
    // Bound for every row that does not set this column, so a fixture row only lists the columns
    // that differ from these defaults.
    QVariant value;
};

// Fill uses this list in order both to build the CREATE TABLE statement and to place the bound
// values, so a column's position here is its position in the INSERT.
const QList<ColumnDefault>& ActuatorColumns()
{
    // The defaults alone make a QDR rod of size 16 and lead 10 at stroke 100, rated 0..40 degrees,
    // which is what fixture row 1 relies on by setting only ID and Model_No.
    static const QList<ColumnDefault> columns = {
        {"ID", "INTEGER", 0},
        {"TypeID", "INTEGER", 1},
        {"Series", "TEXT", "QDR"},
        {"Model_No", "TEXT", "X"},
        {"Stroke", "REAL", 100},
        {"Size_DB", "INTEGER", 16},
        {"Feed_screw_lead", "REAL", 10},
        {"Motor_type_ID", "INTEGER", 1},
        {"MountingID", "INTEGER", 0},
        {"Drive_ID", "INTEGER", 1},
        {"Guide_ID", "INTEGER", 0},
        {"TemperatureMin", "INTEGER", 0},
        {"TemperatureMax", "INTEGER", 40},
        {"v_min", "REAL", 10},
        {"V_Max_horizontal", "REAL", 500},
        {"V_Max_vertical", "REAL", 400},
        {"V_Pressing_Max", "REAL", 30},
        {"V_Pressing_Default", "REAL", 10},
        {"a_Max", "REAL", 3000},
        {"m_Max_horizontal_2000", "REAL", 10},
        {"m_Max_horizontal_3000", "REAL", 6},
        {"m_Max_horizontal", "REAL", 10},
        {"m_Max_vertical", "REAL", 4},
        {"st_max", "REAL", 300},
        {"Ly_sh_Max", "REAL", 100},
        {"Lz_sh_Max", "REAL", 100},
        {"Lx_sh_Max", "REAL", 100},
        {"Ly_kb_Max", "REAL", 80},
        {"Lz_kb_Max", "REAL", 80},
        {"Lx_kb_Max", "REAL", 80},
        {"Ly_st_Max", "REAL", 60},
        {"Lz_st_Max", "REAL", 60},
        {"F", "REAL", 10000},
        {"k", "REAL", 0.01},
        {"L1", "REAL", 50},
        {"L2", "REAL", 80},
        {"D", "REAL", 20},
        {"F_Min", "REAL", 20},
        {"F_Max_1", "REAL", 100},
        {"F_Max_2", "REAL", 100},
        {"F_Max_3", "REAL", 100},
        {"F_Max_4", "REAL", 100},
        {"w_Table", "REAL", 5},
        {"RepeatabilityID", "INTEGER", 0},
        {"Repeatability", "TEXT", "±0.02"},
        {"Controller", "TEXT", "C1"},
        {"Software", "TEXT", "S1"},
        {"Teaching_box", "TEXT", "T1"},
        {"Power_rated", "REAL", 30},
        {"Power_stand_by", "REAL", 3},
        {"Power_instantaneous", "REAL", 50},
        {"Humidity", "TEXT", "35-85"},
        {"m_Main_body", "REAL", 0.7},
        {"Resting_time", "REAL", 0.1},
    };
    // A function-local static is built once on first call and shared by every EngineDb created
    // later.
    return columns;
}

using Row = QList<QPair<QString, QVariant>>;

// Rod (QDR, stroke 100): 1 fixed vertical mass 4; 2 curve mass 8 - 0.01 V and
// the strongest; 3 a lead without curve, weak; 4 another stroke; 5 curve mass 1.
// Slider (QDS, stroke 200): 11 horizontal drive 1, column mass 8; 12 the same
// with curve mass 15 and no load-factor curves; 13 wall, column mass 6;
// 14 vertical, curve mass 3; 15 horizontal drive 2, curve mass 20 up to 500 mm/s.
// Slide table (QDT, stroke 50): 21 size 8, column masses 2 and 1, force 10..50;
// 22 size 16, curve vertical mass 2.5, force 20..100.
const QList<Row>& FixtureRows()
{
    // A value of -1 in m_Max_vertical together with Motor_type_ID 0 marks the rows whose vertical
    // mass comes from a curve in the cases below (2, 3 and 5); row 1 keeps the fixed column value
    // 4. For the rod vertical case at V 200, row 2's curve gives 8 - 0.01 * 200 = 6, so mass 5
    // keeps row 2 and mass 7 leaves no row.
    static const QList<Row> rows = {
        {{"ID", 1}, {"Model_No", "QDR16-10-100"}},
        {{"ID", 2},
         {"Model_No", "QDR25-12-100"},
         {"Size_DB", 25},
         {"Feed_screw_lead", 12},
         {"Motor_type_ID", 0},
         {"m_Max_vertical", -1},
         {"a_Max", 5000},
         {"V_Max_horizontal", 800},
         {"V_Max_vertical", 600},
         {"m_Max_horizontal_2000", 20},
         {"m_Max_horizontal_3000", 12},
         {"st_max", 400},
         {"F", 20000},
         {"F_Min", 30},
         {"F_Max_1", 150},
         {"v_min", 20}},
        {{"ID", 3},
         {"Model_No", "QDR16-7-100"},
         {"Feed_screw_lead", 7},
         {"Motor_type_ID", 0},
         {"m_Max_vertical", -1},
         {"a_Max", 2000},
         {"V_Max_horizontal", 300},
         {"m_Max_horizontal_2000", 3}},
        {{"ID", 4}, {"Model_No", "QDR16-10-200"}, {"Stroke", 200}},
        {{"ID", 5},
         {"Model_No", "QDR25-6-100"},
         {"Size_DB", 25},
         {"Feed_screw_lead", 6},
         {"Motor_type_ID", 0},
         {"m_Max_vertical", -1}},

        {{"ID", 11},
         {"TypeID", 2},
         {"Series", "QDS"},
         {"Model_No", "QDS16-10-200-H1"},
         {"Stroke", 200},
         {"m_Max_horizontal", 8}},
        {{"ID", 12},
         {"TypeID", 2},
         {"Series", "QDS"},
         {"Model_No", "QDS25-12-200-H1"},
         {"Stroke", 200},
         {"Size_DB", 25},
         {"Feed_screw_lead", 12},
         {"Motor_type_ID", 0}},
        {{"ID", 13},
         {"TypeID", 2},
         {"Series", "QDS"},
         {"Model_No", "QDS16-10-200-W1"},
         {"Stroke", 200},
         {"MountingID", 1},
         {"m_Max_horizontal", 6}},
        {{"ID", 14},
         {"TypeID", 2},
         {"Series", "QDS"},
         {"Model_No", "QDS16-10-200-V1"},
         {"Stroke", 200},
         {"MountingID", 2},
         {"Motor_type_ID", 0},
         {"V_Max_vertical", 100}},
        {{"ID", 15},
         {"TypeID", 2},
         {"Series", "QDS"},
         {"Model_No", "QDS32-16-200-H2"},
         {"Stroke", 200},
         {"Size_DB", 32},
         {"Feed_screw_lead", 16},
         {"Motor_type_ID", 0},
         {"Drive_ID", 2},
         {"V_Max_horizontal", 1000}},

        {{"ID", 21},
         {"TypeID", 3},
         {"Series", "QDT"},
         {"Model_No", "QDT8-4-50"},
         {"Stroke", 50},
         {"Size_DB", 8},
         {"Feed_screw_lead", 4},
         {"m_Max_horizontal", 2},
         {"m_Max_vertical", 1},
         {"F_Min", 10},
         {"F_Max_1", 50},
         {"F_Max_2", 30}},
        {{"ID", 22},
         {"TypeID", 3},
         {"Series", "QDT"},
         {"Model_No", "QDT16-5-50"},
         {"Stroke", 50},
         {"Size_DB", 16},
         {"Feed_screw_lead", 5},
         {"Motor_type_ID", 0},
         {"m_Max_horizontal", 4},
         {"F_Min", 20},
         {"F_Max_1", 100},
         {"F_Max_2", 60}},
    };
    // Callers copy this list when they need extra rows, as TemperatureRangeMustBeOnePair does, so
    // the shared fixture is never changed.
    return rows;
}

// Single-segment curves y = a0 + a1 x on [xmin, xmax].
struct Curve {
    // Series, picture and curve together pick the curve; each becomes one Exp row with page and
    // segment 1 and a linear function type.
    const char* series;
    int picture;
    int curve;
    // For a constant curve a1 is 0 and a0 is the value over the whole range; the QDS drive 2 curve
    // ends at xmax 500, which is why a slider on drive 2 at V 600 fails its mass step.
    double a0, a1, xmin, xmax;
};

const QList<Curve>& FixtureCurves()
{
    static const QList<Curve> curves = {
        {"QDR", 1, 1, 3, 0, 0, 1000},     // size 16 lead 10
        {"QDR", 2, 1, 8, -0.01, 0, 1000}, // size 25 lead 12
        {"QDR", 2, 2, 1, 0, 0, 1000},     // size 25 lead 6
        {"QDS", 8, 1, 15, 0, 0, 1000},    // drive 1, size 25 lead 12
        {"QDS", 4, 1, 3, 0, 0, 1000},     // vertical, size 16 lead 10
        {"QDS", 10, 3, 20, 0, 0, 500},    // drive 2, size 32
        {"QDS", 11, 1, 100, 0, 0, 100},   // overhang maxima, size 16
        {"QDS", 12, 1, 100, 0, 0, 100},
        {"QDS", 13, 1, 100, 0, 0, 100},
        {"QDS", 14, 1, 100, 0, 0, 100},
        {"QDS", 15, 1, 100, 0, 0, 100},
        {"QDT", 27, 1, 2.5, 0, 0, 1000}, // vertical, size 16 lead 5
        {"QDT", 29, 1, 100, 0, 0, 100},  // overhang maxima, size 8
        {"QDT", 30, 1, 100, 0, 0, 100},
        {"QDT", 31, 1, 100, 0, 0, 100},
        {"QDT", 32, 1, 100, 0, 0, 100},
        {"QDT", 33, 1, 100, 0, 0, 100},
        {"QDT", 34, 1, 50, 0, 0, 100}, // overhang maxima, size 16 (35
                                       // missing)
        {"QDT", 36, 1, 50, 0, 0, 100},
        {"QDT", 37, 1, 50, 0, 0, 100},
        {"QDT", 38, 1, 50, 0, 0, 100},
    };
    // The same curve set goes into every database, including those built with custom rows.
    return curves;
}

// Every EngineDb draws the next counter value for its Qt connection name, so two databases open in
// one test, such as sound and db, never share a connection.
QAtomicInt fixtureCounter;

// A program folder whose database holds table Actuator (without skipColumn)
// filled by rows, and table Exp, and the engine context on it.
class EngineDb {
  public:
    // The constructor fills the database first, then connects TDM to the folder; ok() is false
    // when either part fails, and every test asserts it before running the engine.
    explicit EngineDb(const QList<Row>& rows = FixtureRows(), const QString& skipColumn = QString(),
                      const QStringList& extraSql = {})
    {
        // fetchAndAddRelaxed returns the old value, so the first fixture is named
        // selection-fixture-0 and the next one -1, and so on.
        const QString name = QStringLiteral("selection-fixture-%1").arg(fixtureCounter.fetchAndAddRelaxed(1));
        // The database file lives under data/ in the temporary folder, and TDM is given the folder
        // itself, so the directory must exist before SQLite can create the file.
        QDir().mkpath(m_dir.filePath("data"));
        {
            // The block scope ends this QSqlDatabase handle before removeDatabase runs; Qt warns
            // and keeps the connection if a handle is still alive at removal.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(m_dir.filePath("data/KRVData.db"));
            // Fill runs only when open succeeds, thanks to the short-circuit &&, and close runs
            // either way.
            m_ok = db.open() && Fill(db, rows, skipColumn, extraSql);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        m_dm = std::make_unique<TDM>(m_dir.path());
        // Connect is judged only by whether its result holds a value; on failure m_ok turns false
        // but the curve reader is still built on the TDM.
        m_ok = m_ok && m_dm->Connect().has_value();
        m_curves = std::make_unique<TCurveReader>(*m_dm);
    }

    bool ok() const { return m_ok; }
    // Each call builds a new context over the same TDM, result table and curve reader, so a run's
    // error text stays in that context, while the result table is shared by every context of this
    // EngineDb.
    TEngineContext ctx() { return TEngineContext{*m_dm, m_result, *m_curves, {}, {}}; }
    // Tests read the engine's output here after each run; SelectByConditions and CheckModel both
    // write into this table through the context.
    DataTable& result() { return m_result; }

  private:
    // The whole fill happens in one transaction, and any failed statement returns false at once,
    // leaving the constructor's m_ok false.
    static bool Fill(QSqlDatabase& db, const QList<Row>& rows, const QString& skipColumn,
                     const QStringList& extraSql)
    {
        QSqlQuery q(db);
        QStringList defs, names, marks;
        QList<QVariant> defaults;
        // Skipping a column removes it from the table, the INSERT and the defaults together, so
        // the statement and the bound values stay in step.
        for (const ColumnDefault& c : ActuatorColumns()) {
            if (skipColumn == QLatin1String(c.name)) continue;
            defs << QStringLiteral("%1 %2").arg(c.name, c.type);
            names << c.name;
            marks << "?";
            defaults << c.value;
        }
        // Column names and types are pasted into the SQL text, which is fine only because they
        // come from the fixed ActuatorColumns list.
        if (!q.exec("CREATE TABLE Actuator (" + defs.join(", ") + ")")) return false;
        // Exp holds curve coefficients; the engine and TCurveReader read these columns when a
        // limit comes from a curve.
        if (!q.exec(
                "CREATE TABLE Exp (SeriesName TEXT, PageNumber INTEGER, PictureNumber INTEGER, CurveNumber "
                "REAL, SegmentNumber INTEGER, FunctionType INTEGER, a0 REAL, a1 REAL, a2 REAL, a3 REAL, "
                "a4 REAL, Xmin REAL, Xmax REAL, Ymin REAL, Ymax REAL)"))
            return false;
        // The return value of transaction() is not checked; commit() at the end decides the
        // result.
        db.transaction();
        // The statement is prepared once and run per row with positional binds in the same order
        // as names.
        q.prepare("INSERT INTO Actuator (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ")");
        for (const Row& row : rows) {
            QList<QVariant> values = defaults;
            for (const auto& [column, value] : row) {
                // A row may set a column that was skipped, for example Feed_screw_lead in the
                // missing-column test; indexOf then gives -1 and the value is dropped rather than
                // shifting the others.
                const qsizetype i = names.indexOf(column);
                if (i >= 0) values[i] = value;
            }
            for (const QVariant& v : values)
                q.addBindValue(v);
            if (!q.exec()) return false;
        }
        // Fixed literals fill page 1, segment 1, function type 1, the unused coefficients a2..a4
        // and Ymin/Ymax, leaving seven positional binds per curve.
        q.prepare("INSERT INTO Exp VALUES (?, 1, ?, ?, 1, 1, ?, ?, 0, 0, 0, ?, ?, 0, 0)");
        for (const Curve& c : FixtureCurves()) {
            // The binds follow the order of the seven ? marks: series, picture, curve number, a0,
            // a1, Xmin, Xmax.
            for (const QVariant& v : {QVariant(c.series), QVariant(c.picture), QVariant(c.curve),
                                      QVariant(c.a0), QVariant(c.a1), QVariant(c.xmin), QVariant(c.xmax)})
                q.addBindValue(v);
            if (!q.exec()) return false;
        }
        // extraSql runs after all inserts and inside the same transaction, so tests can drop the
        // Actuator table or an Exp column after the data is in place.
        for (const QString& sql : extraSql)
            if (!q.exec(sql)) return false;
        return db.commit();
    }

    // QTemporaryDir removes the folder and the database file when the EngineDb is destroyed; it is
    // declared first, so it is built before the constructor body uses m_dir.
    QTemporaryDir m_dir;
    bool m_ok = false;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TCurveReader> m_curves;
    // Declared last, m_result is built before ctx() hands out a reference to it and outlives every
    // context taken from this EngineDb inside one test.
    DataTable m_result;
};

// Baseline rod conditions that rows 1, 2 and 5 pass in each use, guide and mounting the cases use;
// use, guide and mounting are passed in because the engine takes a different path for each.
TConditionJudge Rod(quint8 use, quint8 guide, quint8 mounting)
{
    TConditionJudge c;
    c.Temperature = 20;
    c.TypeID = 1;
    c.Series = "QDR";
    c.Stroke = 100;
    c.StrokeStd = 100;
    c.Use = use;
    c.Guide = guide;
    c.Mounting = mounting;
    // V 200 sits between v_min 10 (20 for row 2) and the lowest vertical limit 400, and mass 5 is
    // at most the horizontal column value 10, so only the changed field can fail a case.
    c.V = 200;
    c.m = 5;
    c.F = 50;
    c.m_jig = 1;
    c.Time_Ratio = 50;
    c.Lx = c.Ly = c.Lz = 10;
    // Both values at 1000 stay under every a_Max in the fixture (2000 on row 3) and under the 2000
    // threshold at which the rod horizontal cases switch to the m_Max_horizontal_3000 column.
    c.a1 = c.a2 = 1000;
    return c;
}

// Slider conditions leave Use unset; the case that sets Use to 1 expects the same rows as
// positioning, so the baseline stays valid for both.
TConditionJudge Slider(quint8 mounting, quint8 drive = 1)
{
    TConditionJudge c;
    c.Temperature = 20;
    c.TypeID = 2;
    c.Series = "QDS";
    c.Stroke = 200;
    c.StrokeStd = 200;
    c.Mounting = mounting;
    c.Drive = drive;
    c.V = 200;
    c.m = 5;
    // Overhangs of 10 pass both the column maxima (at least 60) and the overhang curves (100, or
    // 50 for QDT size 16).
    c.Lx = c.Ly = c.Lz = 10;
    c.a1 = c.a2 = 1000;
    return c;
}

// Mass 2 fits under the vertical slider curve value 3, while the Slider default of 5 exceeds it;
// MissingColumn uses this builder so that the run reaches the vertical overhang step.
TConditionJudge SliderVertical()
{
    TConditionJudge c = Slider(2);
    c.m = 2;
    return c;
}

// Table baselines use mass 1 so that row 21 passes its m_Max_horizontal of 2, and force 30 so that
// both rows fit F_Min..F_Max_1 (10..50 and 20..100).
TConditionJudge Table(quint8 use, quint8 mounting)
{
    TConditionJudge c;
    c.Temperature = 20;
    c.TypeID = 3;
    c.Series = "QDT";
    c.Stroke = 50;
    c.StrokeStd = 50;
    c.Use = use;
    c.Mounting = mounting;
    c.V = 200;
    c.m = 1;
    c.F = 30;
    c.m_jig = 0.5;
    c.Time_Ratio = 10;
    c.Lx = c.Ly = c.Lz = 10;
    c.a1 = c.a2 = 1000;
    return c;
}

// Returns the IDs sorted, so comparisons do not depend on the order the engine leaves rows in; a
// closed table gives an empty list rather than an error.
QList<qint64> Ids(const DataTable& t)
{
    QList<qint64> ids;
    if (!t.isOpen()) return ids;
    for (int r = 0; r < t.rowCount(); ++r)
        ids << t.value(r, "ID").toLongLong();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Converting to std::string lets gtest print the full filter on a mismatch.
std::string Text(const QString& s)
{
    return s.toStdString();
}

struct SelectCase {
    const char* name;
    TConditionJudge conditions;
    // Applied to a copy of conditions, so the shared static cases stay unchanged between runs.
    std::function<void(TConditionJudge&)> change;
    // The code SelectByConditions must return; 0 means rows were found, and the IDs and the
    // reselection are then checked.
    int code;
    QList<qint64> ids;  // the suitable rows on code 0
    const char* filter; // the whole filter text, where the case pins it
};

const QList<SelectCase>& SelectCases()
{
    using C = TConditionJudge&;
    // Cases are grouped by type, use and mounting; within a group each case changes one condition
    // past the limit that one step tests and expects that step's code. Where filter is given, the
    // whole text must match, which pins the order in which the steps append their clauses.
    static const QList<SelectCase> cases = {
        // Rod, positioning, first guide, horizontal.
        {"rod horizontal",
         Rod(0, 0, 0),
         [](C) {},
         0,
         {1, 2, 5},
         " And Stroke=100 And Series ='QDR' And v_min <= 200 And V_Max_horizontal >= 200"
         " And m_Max_horizontal_2000 >= 5"},
        {"rod no row at the stroke",
         Rod(0, 0, 0),
         [](C c) { c.StrokeStd = 150; },
         13,
         {},
         " And Stroke=150 And Series ='QDR'"},
        {"rod speed", Rod(0, 0, 0), [](C c) { c.V = 900; }, 4, {}, nullptr},
        {"rod horizontal mass", Rod(0, 0, 0), [](C c) { c.m = 25; }, 6, {}, nullptr},
        {"rod both accelerations 2000 stay on the 2000 column",
         Rod(0, 0, 0),
         [](C c) { c.a1 = c.a2 = 2000; },
         0,
         {1, 2, 5},
         " And Stroke=100 And Series ='QDR' And v_min <= 200 And V_Max_horizontal >= 200"
         " And m_Max_horizontal_2000 >= 5"},
        {"rod acceleration above 2000",
         Rod(0, 0, 0),
         [](C c) { c.a1 = 2000.1; },
         0,
         {1, 2, 5},
         " And Stroke=100 And Series ='QDR' And v_min <= 200 And V_Max_horizontal >= 200 And a_Max >= 2000.1"
         " And a_Max >= 1000 And m_Max_horizontal_3000 >= 5"},
        {"rod deceleration above 2000 excludes the weak row",
         Rod(0, 0, 0),
         [](C c) { c.a2 = 2500; },
         0,
         {1, 2, 5},
         nullptr},
        {"rod acceleration", Rod(0, 0, 0), [](C c) { c.a1 = 6000; }, 2, {}, nullptr},
        {"rod deceleration", Rod(0, 0, 0), [](C c) { c.a2 = 6000; }, 3, {}, nullptr},
        {"rod 3000 column",
         Rod(0, 0, 0),
         [](C c) {
             // Acceleration 2500 moves the rod horizontal mass check to m_Max_horizontal_3000,
             // whose largest value is 12 on row 2, so mass 13 leaves no row and gives code 6.
             c.a1 = 2500;
             c.m = 13;
         },
         6,
         {},
         nullptr},

        // Rod, positioning, second guide, horizontal.
        {"rod guide stroke plus L equal to st_max",
         Rod(0, 1, 0),
         [](C c) { c.L = 300; },
         0,
         {2},
         " And Stroke=100 And Series ='QDR' And st_max >= 400 And v_min <= 200 And V_Max_horizontal >= 200"
         " And m_Max_horizontal_2000 >= 5"},
        {"rod guide stroke plus L", Rod(0, 1, 0), [](C c) { c.L = 300.5; }, 7, {}, nullptr},
        {"rod guide end load", Rod(0, 1, 0), [](C c) { c.m = 65; }, 8, {}, nullptr},
        {"rod guide end load excludes, then mass",
         Rod(0, 1, 0),
         [](C c) { c.m = 40; },
         6,
         {},
         " And Stroke=100 And Series ='QDR' And st_max >= 100 And ID <> 1 And ID <> 3 And ID <> 5"
         " And v_min <= 200 And V_Max_horizontal >= 200 And m_Max_horizontal_2000 >= 40"},

        // Rod, positioning, vertical (either guide).
        {"rod vertical",
         Rod(0, 0, 1),
         [](C) {},
         0,
         {2},
         " And Stroke=100 And Series ='QDR' And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_Vertical >= 200 And ID <> 1 And ID <> 3 And ID <> 5"},
        {"rod vertical second guide", Rod(0, 1, 1), [](C) {}, 0, {2}, nullptr},
        {"rod vertical fixed mass", Rod(0, 0, 1), [](C c) { c.m = 4; }, 0, {1, 2}, nullptr},
        {"rod vertical mass", Rod(0, 0, 1), [](C c) { c.m = 7; }, 5, {}, nullptr},
        {"rod vertical speed", Rod(0, 0, 1), [](C c) { c.V = 700; }, 4, {}, nullptr},
        {"rod vertical acceleration", Rod(0, 0, 1), [](C c) { c.a1 = 5001; }, 2, {}, nullptr},

        // Rod, pushing, first guide.
        {"rod pushing",
         Rod(1, 0, 0),
         [](C) {},
         0,
         {1, 2, 5},
         " And Stroke=100 And Series ='QDR' And ID <> 3 And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_horizontal >= 200"},
        {"rod pushing vertical",
         Rod(1, 0, 1),
         [](C) {},
         0,
         {1, 2, 5},
         " And Stroke=100 And Series ='QDR' And ID <> 3 And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_Vertical >= 200"},
        {"rod pushing duty ratio 0", Rod(1, 0, 0), [](C c) { c.Time_Ratio = 0; }, 0, {1, 2, 5}, nullptr},
        {"rod pushing duty ratio 100", Rod(1, 0, 0), [](C c) { c.Time_Ratio = 100; }, 0, {1, 2, 5}, nullptr},
        {"rod pushing duty ratio below 0",
         Rod(1, 0, 0),
         [](C c) { c.Time_Ratio = -0.5; },
         10,
         {},
         " And Stroke=100 And Series ='QDR'"},
        {"rod pushing duty ratio above 100",
         Rod(1, 0, 0),
         [](C c) { c.Time_Ratio = 100.5; },
         10,
         {},
         nullptr},
        {"rod pushing force too high", Rod(1, 0, 0), [](C c) { c.F = 200; }, 11, {}, nullptr},
        {"rod pushing force too low", Rod(1, 0, 0), [](C c) { c.F = 10; }, 11, {}, nullptr},
        {"rod pushing force only the strong row",
         Rod(1, 0, 0),
         [](C c) { c.F = 120; },
         0,
         {2},
         " And Stroke=100 And Series ='QDR' And ID <> 1 And ID <> 3 And ID <> 5 And a_Max >= 1000"
         " And a_Max >= 1000 And v_min <= 200 And V_Max_horizontal >= 200"},
        {"rod pushing jig mass", Rod(1, 0, 0), [](C c) { c.m_jig = 10; }, 9, {}, nullptr},
        {"rod pushing acceleration", Rod(1, 0, 0), [](C c) { c.a1 = 6000; }, 2, {}, nullptr},
        {"rod pushing speed", Rod(1, 0, 0), [](C c) { c.V = 5; }, 4, {}, nullptr},

        // Rod, pushing, second guide.
        {"rod pushing guide horizontal",
         Rod(1, 1, 0),
         [](C) {},
         0,
         {1, 2, 3, 5},
         " And Stroke=100 And Series ='QDR' And st_max >= 100 And a_Max >= 1000 And a_Max >= 1000"
         " And v_min <= 200 And V_Max_horizontal >= 200"},
        {"rod pushing guide stroke plus L", Rod(1, 1, 0), [](C c) { c.L = 350; }, 7, {}, nullptr},
        {"rod pushing guide jig on the rod end", Rod(1, 1, 0), [](C c) { c.m_jig = 65; }, 9, {}, nullptr},
        {"rod pushing guide vertical",
         Rod(1, 1, 1),
         [](C) {},
         0,
         {1, 2, 3, 5},
         " And Stroke=100 And Series ='QDR' And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_Vertical >= 200"},
        {"rod pushing guide vertical speed", Rod(1, 1, 1), [](C c) { c.V = 650; }, 4, {}, nullptr},
        {"rod pushing guide duty ratio", Rod(1, 1, 1), [](C c) { c.Time_Ratio = 101; }, 10, {}, nullptr},
        {"rod pushing guide force", Rod(1, 1, 1), [](C c) { c.F = 1000; }, 11, {}, nullptr},

        // Slider.
        {"slider horizontal",
         Slider(0),
         [](C) {},
         0,
         {11, 12},
         " And Stroke=200 And Series ='QDS' And a_Max >= 1000 And a_Max >= 1000 And MountingID =0 And "
         "Drive_ID =1"
         " And v_min <= 200 And V_Max_horizontal >= 200 And Ly_sh_Max >= 10 And Lz_sh_Max >= 10"
         " And Lx_sh_Max >= 10"},
        {"slider no row at the stroke reports 2",
         Slider(0),
         [](C c) { c.StrokeStd = 150; },
         2,
         {},
         " And Stroke=150 And Series ='QDS' And a_Max >= 1000"},
        {"slider acceleration", Slider(0), [](C c) { c.a1 = 3001; }, 2, {}, nullptr},
        {"slider deceleration", Slider(0), [](C c) { c.a2 = 3001; }, 3, {}, nullptr},
        {"slider speed", Slider(0), [](C c) { c.V = 600; }, 4, {}, nullptr},
        {"slider column mass excludes",
         Slider(0),
         [](C c) { c.m = 10; },
         0,
         {12},
         " And Stroke=200 And Series ='QDS' And a_Max >= 1000 And a_Max >= 1000 And MountingID =0 And "
         "Drive_ID =1"
         " And v_min <= 200 And V_Max_horizontal >= 200 And ID <> 11 And Ly_sh_Max >= 10 And Lz_sh_Max >= 10"
         " And Lx_sh_Max >= 10"},
        {"slider mass", Slider(0), [](C c) { c.m = 20; }, 5, {}, nullptr},
        {"slider overhang limit", Slider(0), [](C c) { c.Ly = 150; }, 14, {}, nullptr},
        {"slider load factor unknown keeps the row",
         Slider(0),
         [](C c) { c.Lx = c.Ly = c.Lz = 40; },
         0,
         {12},
         " And Stroke=200 And Series ='QDS' And a_Max >= 1000 And a_Max >= 1000 And MountingID =0 And "
         "Drive_ID =1"
         " And v_min <= 200 And V_Max_horizontal >= 200 And Ly_sh_Max >= 40 And Lz_sh_Max >= 40"
         " And Lx_sh_Max >= 40 And ID <> 11"},
        {"slider wall", Slider(1), [](C) {}, 0, {13}, nullptr},
        {"slider wall overhang limit", Slider(1), [](C c) { c.Lz = 90; }, 14, {}, nullptr},
        {"slider wall load factor", Slider(1), [](C c) { c.Lx = c.Ly = c.Lz = 40; }, 15, {}, nullptr},
        {"slider second drive", Slider(0, 2), [](C) {}, 0, {15}, nullptr},
        {"slider second drive beyond its curve", Slider(0, 2), [](C c) { c.V = 600; }, 5, {}, nullptr},
        {"slider vertical",
         Slider(2),
         [](C c) { c.m = 2; },
         0,
         {14},
         " And Stroke=200 And Series ='QDS' And a_Max >= 1000 And a_Max >= 1000 And MountingID =2"
         " And v_min <= 200 And V_Max_horizontal >= 200 And Ly_st_Max >= 10 And Lz_st_Max >= 10"},
        {"slider vertical mass", Slider(2), [](C) {}, 5, {}, nullptr},
        {"slider vertical overhang limit",
         Slider(2),
         [](C c) {
             // Mass 2 first clears the vertical slider mass curve of 3, so the run reaches the
             // overhang step, where Lz 61 is above the Lz_st_Max default of 60.
             c.m = 2;
             c.Lz = 61;
         },
         14,
         {},
         nullptr},
        {"slider vertical load factor",
         Slider(2),
         [](C c) {
             // With Lz 60 at the column maximum and Ly 50 under 60, every overhang limit passes,
             // and the case expects the later step that combines the load factors to fail instead.
             c.m = 2;
             c.Lz = 60;
             c.Ly = 50;
         },
         15,
         {},
         nullptr},
        {"slider pushing is judged as positioning", Slider(0), [](C c) { c.Use = 1; }, 0, {11, 12}, nullptr},

        // Slide table, positioning.
        {"table horizontal",
         Table(0, 0),
         [](C) {},
         0,
         {21, 22},
         " And Stroke=50 And Series ='QDT' And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_horizontal >= 200 And m_Max_horizontal >= 1 And Ly_sh_Max >= 10 And Lz_sh_Max >= 10"
         " And Lx_sh_Max >= 10"},
        {"table no row at the stroke", Table(0, 0), [](C c) { c.StrokeStd = 75; }, 13, {}, nullptr},
        {"table acceleration", Table(0, 0), [](C c) { c.a1 = 3001; }, 2, {}, nullptr},
        {"table deceleration", Table(0, 0), [](C c) { c.a2 = 3001; }, 3, {}, nullptr},
        {"table speed", Table(0, 0), [](C c) { c.V = 501; }, 4, {}, nullptr},
        {"table horizontal mass", Table(0, 0), [](C c) { c.m = 5; }, 6, {}, nullptr},
        {"table overhang limit", Table(0, 0), [](C c) { c.Lx = 150; }, 14, {}, nullptr},
        {"table load factor excludes", Table(0, 0), [](C c) { c.Lx = c.Ly = c.Lz = 20; }, 0, {21}, nullptr},
        {"table load factor", Table(0, 0), [](C c) { c.Lx = c.Ly = c.Lz = 40; }, 15, {}, nullptr},
        {"table wall", Table(0, 1), [](C) {}, 0, {21, 22}, nullptr},
        {"table wall overhang limit", Table(0, 1), [](C c) { c.Ly = 81; }, 14, {}, nullptr},
        {"table vertical",
         Table(0, 2),
         [](C c) { c.m = 2; },
         0,
         {22},
         " And Stroke=50 And Series ='QDT' And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_Vertical >= 200 And ID <> 21 And Ly_st_Max >= 10 And Lz_st_Max >= 10"},
        {"table vertical speed", Table(0, 2), [](C c) { c.V = 401; }, 4, {}, nullptr},
        {"table vertical mass", Table(0, 2), [](C c) { c.m = 3; }, 5, {}, nullptr},
        {"table vertical overhang limit",
         Table(0, 2),
         [](C c) {
             // Mass 0.5 fits the table vertical limits of both rows (1 and 2.5), so only the
             // overhang Lz 61 against Lz_st_Max 60 can fail.
             c.m = 0.5;
             c.Lz = 61;
         },
         14,
         {},
         nullptr},
        {"table vertical load factor",
         Table(0, 2),
         [](C c) {
             // Same shape as the slider case, but the table path expects code 16 here rather than
             // 15.
             c.m = 0.5;
             c.Lz = 60;
             c.Ly = 50;
         },
         16,
         {},
         nullptr},

        // Slide table, pushing.
        {"table pushing",
         Table(1, 0),
         [](C) {},
         0,
         {21, 22},
         " And Stroke=50 And Series ='QDT' And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_horizontal >= 200"},
        {"table pushing force excludes",
         Table(1, 0),
         [](C c) { c.F = 60; },
         0,
         {22},
         " And Stroke=50 And Series ='QDT' And ID <> 21 And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_horizontal >= 200"},
        {"table pushing force too high", Table(1, 0), [](C c) { c.F = 200; }, 11, {}, nullptr},
        {"table pushing force too low", Table(1, 0), [](C c) { c.F = 5; }, 11, {}, nullptr},
        {"table pushing duty ratio", Table(1, 0), [](C c) { c.Time_Ratio = -1; }, 10, {}, nullptr},
        {"table pushing speed", Table(1, 0), [](C c) { c.V = 600; }, 4, {}, nullptr},
        {"table pushing down with the table weight",
         Table(1, 1),
         [](C) {},
         0,
         {21, 22},
         " And Stroke=50 And Series ='QDT' And a_Max >= 1000 And a_Max >= 1000 And v_min <= 200"
         " And V_Max_Vertical >= 200"},
        {"table pushing down force", Table(1, 1), [](C c) { c.F = 95; }, 12, {}, nullptr},
        {"table pushing vertical force", Table(1, 2), [](C c) { c.F = 200; }, 12, {}, nullptr},
        {"table pushing vertical", Table(1, 2), [](C c) { c.F = 95; }, 0, {22}, nullptr},

        // Conditions the engine cannot judge.
        {"unknown series", Rod(0, 0, 0), [](C c) { c.Series = "QDX"; }, -1, {}, " And Stroke=100"},
        {"rod mounting not offered", Rod(0, 0, 0), [](C c) { c.Mounting = 2; }, -1, {}, nullptr},
        {"slider drive not offered", Slider(0), [](C c) { c.Drive = 3; }, -1, {}, nullptr},
        {"table use not offered", Table(0, 0), [](C c) { c.Use = 2; }, -1, {}, nullptr},

        // Temperature against the table's single range 0..40.
        {"temperature at the lower end", Rod(0, 0, 0), [](C c) { c.Temperature = 0; }, 0, {1, 2, 5}, nullptr},
        {"temperature at the upper end",
         Rod(0, 0, 0),
         [](C c) { c.Temperature = 40; },
         0,
         {1, 2, 5},
         nullptr},
        {"temperature below", Rod(0, 0, 0), [](C c) { c.Temperature = -1; }, 1, {}, " And Stroke=100"},
        {"temperature above", Rod(0, 0, 0), [](C c) { c.Temperature = 41; }, 1, {}, nullptr},
    };
    // Every case runs on the one EngineDb of the test fixture, so each run must replace the
    // previous result rather than build on it.
    return cases;
}

// The fixture builds one default database per test; SetUp asserts ok() so that a failed fill stops
// the test before any engine call.
class SelectionEngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(db.ok()); }
    EngineDb db;
};

} // namespace

// Walks every SelectCase against one database and checks the code, the filter where the case pins
// it, and for code 0 the sorted IDs, the cursor position and that the filter alone reselects the
// same rows.
TEST_F(SelectionEngineTest, EachStepGivesItsCodeAndTheFilterItBuilt)
{
    for (const SelectCase& sc : SelectCases()) {
        SCOPED_TRACE(sc.name);
        TConditionJudge c = sc.conditions;
        sc.change(c);
        TEngineContext ctx = db.ctx();
        // Starting from non-empty text shows that the engine replaces the filter instead of
        // appending to it, since every expected filter begins with " And Stroke=" or " And
        // Model_No=".
        QString filter = "left over";
        const int code = SelectByConditions(ctx, c, filter);
        EXPECT_EQ(code, sc.code);
        if (sc.filter) {
            EXPECT_EQ(Text(filter), sc.filter);
        }
        if (code == 0) {
            EXPECT_EQ(Ids(db.result()), sc.ids);
            // recNo 0 means the result is positioned on its first row, as a freshly run query is.
            EXPECT_EQ(db.result().recNo(), 0); // on the first row, as a fresh query leaves it
            // The filter handed back selects exactly the rows the engine left.
            DataTable rows = db.result();
            ASSERT_TRUE(RunActuatorQuery(ctx, filter));
            // Equal ID lists show that every exclusion the engine made while walking rows is
            // recorded in the filter, for example as " And ID <> 3".
            EXPECT_EQ(Ids(db.result()), Ids(rows));
        }
        else {
            // On any nonzero code the result table must be empty, so callers never see rows from a
            // failed run.
            EXPECT_TRUE(db.result().isEmpty());
        }
    }
}

// With a model number the filter begins with the Model_No clause, and the usual steps then judge
// only that model.
TEST_F(SelectionEngineTest, ModelNumberLimitsTheRunToThatModel)
{
    TEngineContext ctx = db.ctx();
    QString filter;
    // For Rod(0, 0, 0) the filter matches the plain horizontal case except for the leading
    // Model_No clause; only row 2 has that model.
    EXPECT_EQ(SelectByConditions(ctx, Rod(0, 0, 0), filter, "QDR25-12-100"), 0);
    EXPECT_EQ(Text(filter), " And Model_No='QDR25-12-100' And Stroke=100 And Series ='QDR' And v_min <= 200"
                            " And V_Max_horizontal >= 200 And m_Max_horizontal_2000 >= 5");
    EXPECT_EQ(Ids(db.result()), QList<qint64>{2});

    TConditionJudge heavy = Rod(0, 0, 0);
    heavy.m = 15;
    // Mass 15 exceeds row 1's m_Max_horizontal_2000 of 10 but not row 2's 20, so the same
    // conditions fail on one model and pass on the other.
    EXPECT_EQ(SelectByConditions(ctx, heavy, filter, "QDR16-10-100"), 6);
    EXPECT_EQ(SelectByConditions(ctx, heavy, filter, "QDR25-12-100"), 0);

    TConditionJudge vertical = Rod(0, 0, 1);
    EXPECT_EQ(SelectByConditions(ctx, vertical, filter, "QDR16-10-100"), 5);
    // Vertical at mass 5 excludes row 1 (fixed limit 4), and the filter ends with that exclusion
    // because it was the last clause written before the run stopped.
    EXPECT_TRUE(filter.endsWith(" And ID <> 1"));

    // A model number is text: quotes stay inside the SQL string.
    EXPECT_EQ(SelectByConditions(ctx, Rod(0, 0, 0), filter, "QDR' Or '1'='1"), 13);
    // Each single quote in the model number is doubled inside the SQL literal, so the text matches
    // no Model_No and the run stops at the stroke step with 13.
    EXPECT_EQ(Text(filter), " And Model_No='QDR'' Or ''1''=''1' And Stroke=100 And Series ='QDR'");
    // The same context runs again after the failed quoted case and still returns row 11.
    EXPECT_EQ(SelectByConditions(ctx, Slider(0), filter, "QDS16-10-200-H1"), 0);
    EXPECT_EQ(Ids(db.result()), QList<qint64>{11});
}

// CheckModel judges one named model with fewer checks than a full selection; the cases show which
// conditions it still reads and which it ignores.
TEST_F(SelectionEngineTest, CheckModelRunsOnlyItsFewChecks)
{
    struct Case {
        const char* name;
        TConditionJudge conditions;
        std::function<void(TConditionJudge&)> change;
        const char* model;
        int code;
    };
    using C = TConditionJudge&;
    // Codes here come from CheckModel and are compared to nothing from SelectByConditions; for
    // example 2 is a stroke-plus-L failure here, where the selection run used 7.
    const QList<Case> cases = {
        {"no model number", Rod(0, 0, 0), [](C) {}, "", -1},
        {"rod first guide: temperature only", Rod(0, 0, 0), [](C) {}, "NO SUCH MODEL", 0},
        {"rod pushing first guide", Rod(1, 0, 0), [](C c) { c.m_jig = 1000; }, "QDR16-10-100", 0},
        {"rod guide stroke plus L at st_max", Rod(0, 1, 0), [](C c) { c.L = 200; }, "QDR16-10-100", 0},
        {"rod guide stroke plus L", Rod(0, 1, 0), [](C c) { c.L = 201; }, "QDR16-10-100", 2},
        {"rod pushing guide stroke plus L", Rod(1, 1, 0), [](C c) { c.L = 201; }, "QDR16-10-100", 2},
        {"rod guide vertical", Rod(0, 1, 1), [](C c) { c.L = 1000; }, "QDR16-10-100", 0},
        {"rod guide unknown model", Rod(0, 1, 0), [](C) {}, "NO SUCH MODEL", 2},
        {"slider horizontal", Slider(0), [](C) {}, "QDS16-10-200-H1", 0},
        {"slider horizontal overhang", Slider(0), [](C c) { c.Ly = 150; }, "QDS16-10-200-H1", 3},
        {"slider wall overhang", Slider(1), [](C c) { c.Lx = 81; }, "QDS16-10-200-W1", 3},
        {"slider vertical overhang", Slider(2), [](C c) { c.Lz = 61; }, "QDS16-10-200-V1", 3},
        {"slider vertical ignores Lx", Slider(2), [](C c) { c.Lx = 1000; }, "QDS16-10-200-V1", 0},
        {"slider mass is not checked", Slider(0), [](C c) { c.m = 1000; }, "QDS16-10-200-H1", 0},
        {"table transfer overhang", Table(0, 0), [](C c) { c.Lx = 150; }, "QDT8-4-50", 3},
        {"table pushing: temperature only", Table(1, 0), [](C c) { c.Lx = 150; }, "QDT8-4-50", 0},
        {"temperature", Slider(0), [](C c) { c.Temperature = 41; }, "QDS16-10-200-H1", 1},
        {"quoted model number", Slider(0), [](C) {}, "QDS'16", 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A copy is taken so that change never edits the const case list.
        TConditionJudge c = k.conditions;
        k.change(c);
        TEngineContext ctx = db.ctx();
        EXPECT_EQ(CheckModel(ctx, c, k.model), k.code);
    }
    // Where a check ran, the model's rows are the result.
    TEngineContext ctx = db.ctx();
    // After a check that passed, the result holds the rows of that model, here only row 11.
    ASSERT_EQ(CheckModel(ctx, Slider(0), "QDS16-10-200-H1"), 0);
    EXPECT_EQ(Ids(db.result()), QList<qint64>{11});
}

// Every row must share one TemperatureMin/TemperatureMax pair; row 99 adds 0..50 next to 0..40,
// and both engine entry points then return -1 rather than judge the temperature.
TEST(SelectionEngine, TemperatureRangeMustBeOnePair)
{
    QList<Row> rows = FixtureRows();
    rows.append({{"ID", 99}, {"Model_No", "QDR-HOT"}, {"TemperatureMax", 50}});
    EngineDb db(rows);
    ASSERT_TRUE(db.ok());
    TEngineContext ctx = db.ctx();
    QString filter;
    EXPECT_EQ(SelectByConditions(ctx, Rod(0, 0, 0), filter), -1);
    EXPECT_EQ(SelectByConditions(ctx, Slider(0), filter, "QDS16-10-200-H1"), -1);
    EXPECT_EQ(CheckModel(ctx, Rod(0, 0, 0), "QDR16-10-100"), -1);

    // An empty Actuator table has no temperature pair at all, which is also -1, not a code for a
    // condition.
    EngineDb empty(QList<Row>{});
    ASSERT_TRUE(empty.ok());
    TEngineContext emptyCtx = empty.ctx();
    EXPECT_EQ(SelectByConditions(emptyCtx, Rod(0, 0, 0), filter), -1);
}

// A value that has no decimal form fails the first step that reads it; huge,
// negative and zero values are written and judged like any other.
TEST_F(SelectionEngineTest, BadValuesGiveCodesAndNeverReachTheSql)
{
    struct Case {
        const char* name;
        TConditionJudge conditions;
        std::function<void(TConditionJudge&)> change;
        int code;
    };
    using C = TConditionJudge&;
    const QList<Case> cases = {
        {"temperature NaN", Rod(0, 0, 0), [](C c) { c.Temperature = NaN; }, 1},
        {"temperature -inf", Slider(0), [](C c) { c.Temperature = -Inf; }, 1},
        {"temperature huge", Table(0, 0), [](C c) { c.Temperature = 1e300; }, 1},
        {"standard stroke NaN, rod", Rod(0, 0, 0), [](C c) { c.StrokeStd = NaN; }, 13},
        {"standard stroke inf, slider", Slider(0), [](C c) { c.StrokeStd = Inf; }, 2},
        {"standard stroke NaN, table pushing", Table(1, 0), [](C c) { c.StrokeStd = NaN; }, 13},
        {"standard stroke negative", Rod(0, 0, 0), [](C c) { c.StrokeStd = -100; }, 13},
        {"standard stroke huge", Table(0, 0), [](C c) { c.StrokeStd = -1e300; }, 13},
        {"speed NaN", Rod(0, 0, 0), [](C c) { c.V = NaN; }, 4},
        {"speed inf", Rod(0, 0, 1), [](C c) { c.V = Inf; }, 4},
        {"speed huge", Slider(0), [](C c) { c.V = 1e300; }, 4},
        {"speed negative", Table(0, 0), [](C c) { c.V = -5; }, 4},
        {"speed zero", Table(1, 1), [](C c) { c.V = 0; }, 4},
        {"mass NaN, rod horizontal", Rod(0, 0, 0), [](C c) { c.m = NaN; }, 6},
        {"mass huge, rod horizontal", Rod(0, 0, 0), [](C c) { c.m = 1e300; }, 6},
        {"mass zero, rod horizontal", Rod(0, 0, 0), [](C c) { c.m = 0; }, 0},
        {"mass NaN, rod vertical", Rod(0, 0, 1), [](C c) { c.m = NaN; }, 5},
        {"mass inf, rod end load", Rod(0, 1, 0), [](C c) { c.m = Inf; }, 8},
        {"mass NaN, slider", Slider(0), [](C c) { c.m = NaN; }, 5},
        {"mass NaN, slider vertical", Slider(2), [](C c) { c.m = NaN; }, 5},
        {"mass NaN, table", Table(0, 0), [](C c) { c.m = NaN; }, 6},
        {"mass NaN, table vertical", Table(0, 2), [](C c) { c.m = NaN; }, 5},
        {"acceleration NaN, rod horizontal", Rod(0, 0, 0), [](C c) { c.a1 = NaN; }, 2},
        {"deceleration inf, rod horizontal", Rod(0, 0, 0), [](C c) { c.a2 = Inf; }, 3},
        {"acceleration NaN, slider", Slider(0), [](C c) { c.a1 = NaN; }, 2},
        {"deceleration -inf, table", Table(0, 0), [](C c) { c.a2 = -Inf; }, 3},
        {"acceleration negative", Rod(0, 0, 1), [](C c) { c.a1 = -1000; }, 0},
        {"L NaN", Rod(0, 1, 0), [](C c) { c.L = NaN; }, 7},
        {"stroke plus L overflows", Rod(0, 1, 0),
         [](C c) {
             // Stroke plus L is 3.4e308, beyond the largest double, so the sum is infinite and the
             // stroke-plus-L step fails with 7.
             c.Stroke = 1.7e308;
             c.L = 1.7e308;
         },
         7},
        {"L huge", Rod(1, 1, 0), [](C c) { c.L = 1e300; }, 7},
        {"duty ratio NaN", Rod(1, 0, 0), [](C c) { c.Time_Ratio = NaN; }, 10},
        {"duty ratio inf", Table(1, 0), [](C c) { c.Time_Ratio = Inf; }, 10},
        {"pushing force NaN", Rod(1, 0, 0), [](C c) { c.F = NaN; }, 11},
        {"pushing force huge", Rod(1, 1, 1), [](C c) { c.F = 1e300; }, 11},
        {"pushing force NaN, table down", Table(1, 1), [](C c) { c.F = NaN; }, 12},
        {"jig mass NaN, rod", Rod(1, 0, 0), [](C c) { c.m_jig = NaN; }, 9},
        {"jig mass NaN, rod end load", Rod(1, 1, 0), [](C c) { c.m_jig = NaN; }, 9},
        {"jig mass NaN, table down", Table(1, 1), [](C c) { c.m_jig = NaN; }, 12},
        {"jig mass NaN, table horizontal does not read it", Table(1, 0), [](C c) { c.m_jig = NaN; }, 0},
        {"overhang NaN, slider", Slider(0), [](C c) { c.Lx = NaN; }, 14},
        {"overhang inf, slider wall", Slider(1), [](C c) { c.Lz = Inf; }, 14},
        {"overhang NaN, table vertical", Table(0, 2), [](C c) { c.Ly = NaN; }, 14},
        {"Lx NaN, table vertical does not read it", Table(0, 2), [](C c) { c.Lx = NaN; }, 0},
        {"overhang huge", Table(0, 0), [](C c) { c.Ly = 1e300; }, 14},
        {"overhang negative", Slider(0), [](C c) { c.Lx = -10; }, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TConditionJudge c = k.conditions;
        k.change(c);
        TEngineContext ctx = db.ctx();
        QString filter;
        EXPECT_EQ(SelectByConditions(ctx, c, filter), k.code);
        for (const char* word : {"nan", "inf", "null"}) {
            EXPECT_FALSE(filter.contains(QLatin1String(word), Qt::CaseInsensitive)) << Text(filter);
        }
    }

    TEngineContext ctx = db.ctx();
    QString filter;
    TConditionJudge huge = Rod(0, 0, 0);
    huge.V = 1e300;
    // A huge but finite speed is written out as 1E300 and then fails the speed limit on every row,
    // giving code 4.
    EXPECT_EQ(SelectByConditions(ctx, huge, filter), 4);
    EXPECT_TRUE(filter.endsWith(" And v_min <= 1E300 And V_Max_horizontal >= 1E300")) << Text(filter);
    TConditionJudge notANumber = Rod(0, 0, 0);
    notANumber.V = NaN;
    EXPECT_EQ(SelectByConditions(ctx, notANumber, filter), 4);
    // NaN speed fails before any speed clause is written, so the filter stops after the stroke and
    // series clauses.
    EXPECT_EQ(Text(filter), " And Stroke=100 And Series ='QDR'");

    TConditionJudge check = Rod(0, 1, 0);
    check.L = NaN;
    // CheckModel also rejects non-finite inputs; temperature is judged before overhang, so NaN
    // temperature gives 1 even though Lx is already infinite.
    EXPECT_EQ(CheckModel(ctx, check, "QDR16-10-100"), 2);
    check = Slider(0);
    check.Lx = Inf;
    EXPECT_EQ(CheckModel(ctx, check, "QDS16-10-200-H1"), 3);
    check.Temperature = NaN;
    EXPECT_EQ(CheckModel(ctx, check, "QDS16-10-200-H1"), 1);
}

// A column the current step reads is missing: the run ends there as a failed
// statement (-1, the statement and the column named), never with the code of
// a condition no row meets.
TEST(SelectionEngine, MissingColumnEndsTheRunAsAFailedStatement)
{
    // Each case removes one column and picks conditions under which the run reaches a step that
    // reads it; step is the code that step returns on its own failure and is printed only when the
    // check fails.
    struct Case {
        const char* column;
        TConditionJudge conditions;
        int step; // the code of the step that reads it
    };
    // Feed_screw_lead appears twice because the rod pushing path and the slider path each read it
    // at a different step.
    const QList<Case> cases = {
        {"TemperatureMin", Rod(0, 0, 0), -1},
        {"Series", Rod(0, 0, 0), 13},
        {"Stroke", Table(0, 0), 13},
        {"a_Max", Slider(0), 2},
        {"V_Max_horizontal", Rod(0, 0, 0), 4},
        {"V_Max_vertical", Rod(0, 0, 1), 4},
        {"m_Max_horizontal_2000", Rod(0, 0, 0), 6},
        {"st_max", Rod(0, 1, 0), 7},
        {"L2", Rod(0, 1, 0), 8},
        {"m_Max_vertical", Rod(0, 0, 1), 5},
        {"ID", Rod(0, 0, 1), 5},
        {"F_Min", Rod(1, 0, 0), 11},
        {"v_min", Rod(0, 0, 0), 4},
        {"Feed_screw_lead", Rod(1, 0, 0), 9},
        {"MountingID", Slider(0), 4},
        {"Feed_screw_lead", Slider(0), 5},
        {"Lx_sh_Max", Slider(0), 14},
        {"Ly_st_Max", SliderVertical(), 14},
        {"Size_DB", Table(0, 0), 15},
        {"m_Max_horizontal", Table(0, 0), 6},
        {"w_Table", Table(1, 1), 12},
        {"F_Max_2", Table(1, 0), 11},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.column);
        // The fixture rows still set some skipped columns; Fill drops those values, so the table
        // is built without the column.
        EngineDb db(FixtureRows(), k.column);
        ASSERT_TRUE(db.ok());
        TEngineContext ctx = db.ctx();
        QString filter;
        // A missing column must give the database-error code, not the step's own code, and
        // QueryFailure must name both the column and the Actuator table.
        EXPECT_EQ(SelectByConditions(ctx, k.conditions, filter), JudgeCode::DatabaseError) << k.step;
        EXPECT_TRUE(ctx.QueryFailure.contains(k.column, Qt::CaseInsensitive))
            << ctx.QueryFailure.toStdString();
        EXPECT_TRUE(ctx.QueryFailure.contains("Actuator")) << ctx.QueryFailure.toStdString();
        EXPECT_TRUE(db.result().isEmpty());
    }

    // CheckModel on a slider reads Lx_sh_Max, so its removal also ends the check as a database
    // error.
    EngineDb noModel(FixtureRows(), "Lx_sh_Max");
    ASSERT_TRUE(noModel.ok());
    TEngineContext ctx = noModel.ctx();
    EXPECT_EQ(CheckModel(ctx, Slider(0), "QDS16-10-200-H1"), CheckCode::DatabaseError);
    EXPECT_TRUE(ctx.QueryFailure.contains("Lx_sh_Max")) << ctx.QueryFailure.toStdString();
    // The next run on a sound table starts without the old failure.
    EngineDb sound;
    ASSERT_TRUE(sound.ok());
    TEngineContext soundCtx = sound.ctx();
    // A stale QueryFailure set before the call must be cleared by a run that succeeds.
    soundCtx.QueryFailure = "left over";
    EXPECT_EQ(CheckModel(soundCtx, Slider(0), "QDS16-10-200-H1"), CheckCode::Ok);
    EXPECT_TRUE(soundCtx.QueryFailure.isEmpty());

    // Dropping the whole Actuator table after the fill gives -1 from both entry points.
    EngineDb noTable(FixtureRows(), QString(), {"DROP TABLE Actuator"});
    ASSERT_TRUE(noTable.ok());
    TEngineContext noTableCtx = noTable.ctx();
    QString filter;
    EXPECT_EQ(SelectByConditions(noTableCtx, Rod(0, 0, 0), filter), -1);
    EXPECT_EQ(CheckModel(noTableCtx, Rod(0, 0, 0), "QDR16-10-100"), -1);
}

// A curve lookup that raises an error while rows are walked ends the run: no
// row is excluded for a limit that was never read.
TEST(SelectionEngine, CurveLookupErrorEndsTheRunAsAFailedStatement)
{
    struct Case {
        const char* what;
        TConditionJudge conditions;
    };
    // Each condition set reaches a step that reads a limit from a curve while rows are walked.
    const QList<Case> cases = {
        {"vertical rod", Rod(0, 0, 1)},
        {"rod pushing, jig at v_min", Rod(1, 0, 0)},
        {"slider", Slider(0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EngineDb sound;
        ASSERT_TRUE(sound.ok());
        TEngineContext soundCtx = sound.ctx();
        QString filter;
        // The same conditions are first run on a sound database, so the later failure can come
        // only from the broken Exp table.
        ASSERT_EQ(SelectByConditions(soundCtx, k.conditions, filter), JudgeCode::Ok);
        EXPECT_TRUE(soundCtx.QueryFailure.isEmpty());

        // Dropping Exp.a1 makes every curve lookup a failed statement, and QueryFailure must name
        // both the Exp table and the column a1.
        EngineDb db(FixtureRows(), QString(), {"ALTER TABLE Exp DROP COLUMN a1"});
        ASSERT_TRUE(db.ok());
        TEngineContext ctx = db.ctx();
        EXPECT_EQ(SelectByConditions(ctx, k.conditions, filter), JudgeCode::DatabaseError);
        EXPECT_TRUE(ctx.QueryFailure.contains("from Exp")) << ctx.QueryFailure.toStdString();
        EXPECT_TRUE(ctx.QueryFailure.contains("a1")) << ctx.QueryFailure.toStdString();
        // The result stays empty, so no row is left or excluded on a curve that was never read.
        EXPECT_TRUE(db.result().isEmpty());
    }
}

// Thousands of excluded rows: the filter text keeps one " And ID <> n" per
// row (more than SQLite could evaluate as written), the run stays quick.
TEST(SelectionEngine, ManyExclusionsStayQuickAndExact)
{
    // 5000 rows differing only in ID, model and m_Max_vertical; each 1000th row gets limit 10 and
    // the rest get 1.
    constexpr int Count = 5000;
    QList<Row> rows;
    rows.reserve(Count);
    for (int i = 1; i <= Count; ++i)
        rows.append({{"ID", i},
                     {"Model_No", QStringLiteral("QDR-%1").arg(i)},
                     {"m_Max_vertical", i % 1000 == 0 ? 10 : 1}});
    EngineDb db(rows);
    ASSERT_TRUE(db.ok());
    TEngineContext ctx = db.ctx();
    QString filter;
    QElapsedTimer timer;
    timer.start();
    // At vertical mass 5 every row with limit 1 is excluded one by one, 5000 - 5 = 4995
    // exclusions, leaving rows 1000 to 5000 in steps of 1000; the whole run must finish in under 3
    // seconds.
    EXPECT_EQ(SelectByConditions(ctx, Rod(0, 0, 1), filter), 0);
    const qint64 ms = timer.elapsed();
    EXPECT_LT(ms, 3000);
    EXPECT_EQ(filter.count(QLatin1String(" And ID <> ")), Count - Count / 1000);
    // The exclusions are written in ascending ID order, one clause per row.
    EXPECT_TRUE(filter.contains(QLatin1String(" And ID <> 1 And ID <> 2 And ID <> 3 ")));
    EXPECT_EQ(Ids(db.result()), (QList<qint64>{1000, 2000, 3000, 4000, 5000}));

    // Excluding every row is the mass code.
    TConditionJudge heavy = Rod(0, 0, 1);
    // Mass 11 is above even the limit of 10, so all 5000 rows are excluded and the run returns the
    // vertical mass code 5 with an empty result.
    heavy.m = 11;
    EXPECT_EQ(SelectByConditions(ctx, heavy, filter), 5);
    EXPECT_EQ(filter.count(QLatin1String(" And ID <> ")), Count);
    EXPECT_TRUE(db.result().isEmpty());
}

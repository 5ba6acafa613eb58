/*
 * Checks TResultModel, which opens one actuator model by its number from an SQLite database. It
 * fills nine result rows from a TConditionJudge record and judges each row against bounds taken
 * from the model record and the curves. It then reports input limits, a controller text, motion
 * times and recalculation results. The fixture writes an Actuator table and an Exp curve table
 * into a temporary directory, then connects a TDM and a TCurveReader and bundles them in a shared
 * TEngineContext. The model tests follow the order the page uses: Open, FillResultRows, optionally
 * SetRowUnit, then Recalculate or CalcMotionTimes, and Clear when a working value changes.
 */
#include "sizing/actuator/Curves.h"
#include "sizing/core/DM.h"
#include "sizing/locale/UnitManage.h"
#include "sizing/result/ResultModel.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace sizing;

namespace {

// Range separator passed to every judge and format call; allowed texts such as "0 - 2000" are
// joined with it.
const QString Sep = QStringLiteral(" - ");

// Column list for the Actuator table that SetUp creates. The fixture inserts fill only a subset of
// these columns and leave the others NULL.
const char* const ActuatorColumns =
    "ID integer, TypeID integer, Series text, Model_No text, Stroke real, Size_DB integer, Feed_screw_lead "
    "real, "
    "Motor_type_ID integer, MountingID integer, Drive_ID integer, Guide_ID integer, TemperatureMin integer, "
    "TemperatureMax integer, v_min real, V_Max_horizontal real, V_Max_vertical real, V_Pressing_Max real, "
    "V_Pressing_Default real, a_Max real, m_Max_horizontal_2000 real, m_Max_horizontal_3000 real, "
    "m_Max_horizontal real, m_Max_vertical real, st_max real, Ly_sh_Max real, Lz_sh_Max real, Lx_sh_Max "
    "real, "
    "Ly_kb_Max real, Lz_kb_Max real, Lx_kb_Max real, Ly_st_Max real, Lz_st_Max real, F real, k real, L1 "
    "real, "
    "L2 real, D real, F_Min real, F_Max_1 real, F_Max_2 real, F_Max_3 real, F_Max_4 real, w_Table real, "
    "RepeatabilityID integer, Repeatability text, Controller text, Software text, Teaching_box text, "
    "Power_rated real, Power_stand_by real, Power_instantaneous real, Humidity text, m_Main_body real, "
    "Resting_time real";

// Rod (two leads, one without a curve), slider, slide table; one temperature range.
const char* const FixtureSql[] = {
    "insert into Actuator (ID, TypeID, Series, Model_No, Stroke, Size_DB, Feed_screw_lead, Motor_type_ID, "
    "MountingID, Drive_ID, TemperatureMin, TemperatureMax, v_min, V_Max_horizontal, V_Max_vertical, "
    "V_Pressing_Max, V_Pressing_Default, a_Max, m_Max_horizontal_2000, m_Max_horizontal_3000, "
    "m_Max_vertical, "
    "st_max, F, k, L1, L2, D, F_Min, F_Max_1, F_Max_2, F_Max_3, F_Max_4, Controller, Resting_time) values "
    "(1, 1, 'QDR', 'QDR16-10-100-N-STD-DC24', 100, 16, 10, 0, 0, 1, 0, 40, 10, 500, 300, 30, 20, 2500, 8, 5, "
    "-1, "
    "200, 1000, 0.01, 50, 80, 20, 30, 100, 80, 60, 40, 'KC-R16-000000', 0.2), "
    "(2, 1, 'QDR', 'QDR16-07-100-N-STD-DC24', 100, 16, 7, 0, 0, 1, 0, 40, 10, 500, 300, 30, 20, 2500, 8, 5, "
    "-1, "
    "200, 1000, 0.01, 50, 80, 20, 30, 100, 80, 60, 40, 'KC-R16-000000', 0.2)",
    "insert into Actuator (ID, TypeID, Series, Model_No, Stroke, Size_DB, Feed_screw_lead, Motor_type_ID, "
    "MountingID, Drive_ID, TemperatureMin, TemperatureMax, v_min, V_Max_horizontal, V_Max_vertical, a_Max, "
    "m_Max_horizontal, m_Max_vertical, Ly_sh_Max, Lz_sh_Max, Lx_sh_Max, F_Min, Controller) values "
    "(3, 2, 'QDS', 'QDS16-10-100-N-DC24', 100, 16, 10, 0, 0, 1, 0, 40, 10, 600, 400, 3000, 10, 4, 1000, "
    "1000, 1000, 0, 'KC-S16-000000'), "
    "(5, 2, 'QDS', 'QDS16-10-100-M-DC24', 100, 16, 10, 1, 0, 1, 0, 40, 10, 600, 400, 3000, 10, 4, 1000, "
    "1000, 1000, 0, 'KC-S16-000000')",
    "insert into Actuator (ID, TypeID, Series, Model_No, Stroke, Size_DB, Feed_screw_lead, Motor_type_ID, "
    "MountingID, Drive_ID, TemperatureMin, TemperatureMax, v_min, V_Max_horizontal, V_Max_vertical, "
    "V_Pressing_Max, V_Pressing_Default, a_Max, m_Max_horizontal, m_Max_vertical, w_Table, F_Min, F_Max_1, "
    "F_Max_2, Controller, Resting_time) values "
    "(4, 3, 'QDT', 'QDT08-04-100-N-STD-DC', 100, 8, 4, 1, 0, 1, 0, 40, 5, 400, 200, 25, 15, 3000, 6, 3, 5, "
    "20, "
    "100, 60, 'KC-T08-000000', 0)",
    "create table Exp (SeriesName text, PageNumber integer, PictureNumber integer, CurveNumber real, "
    "SegmentNumber integer, FunctionType integer, a0 real, a1 real, a2 real, a3 real, a4 real, Xmin real, "
    "Xmax real, Ymin real, Ymax real)",
    // Rod size 16, lead 10: vertical mass 4 - 0.002·v kg.
    "insert into Exp values ('QDR', 1, 1, 1, 1, 1, 4, -0.002, 0, 0, 0, 0, 1000, 0, 0)",
    // Slider size 16, horizontal: largest Lz 100, Ly 200, Lx 400 mm for 0 to 50 kg.
    "insert into Exp values ('QDS', 1, 11, 1, 1, 1, 100, 0, 0, 0, 0, 0, 50, 0, 0), "
    "('QDS', 1, 13, 1, 1, 1, 200, 0, 0, 0, 0, 0, 50, 0, 0), "
    "('QDS', 1, 14, 1, 1, 1, 400, 0, 0, 0, 0, 0, 50, 0, 0)",
    // Slider size 16, lead 10, drive 1: 12 kg at any speed.
    "insert into Exp values ('QDS', 1, 7, 1, 1, 1, 12, 0, 0, 0, 0, 0, 1000, 0, 0)",
};

// Model numbers of the fixture rows; Open looks a model up by this exact string.
const QString Rod = QStringLiteral("QDR16-10-100-N-STD-DC24");
const QString RodNoCurve = QStringLiteral("QDR16-07-100-N-STD-DC24");
const QString Slider = QStringLiteral("QDS16-10-100-N-DC24");
const QString SliderFixedMass = QStringLiteral("QDS16-10-100-M-DC24"); // motor type 1
const QString Table = QStringLiteral("QDT08-04-100-N-STD-DC");

// Base record for every builder: a horizontal rod (mounting 0) in transfer use (Use 0) with the
// first guide, carrying 2 kg at V 200 with a1 and a2 both 1000. The other builders copy it and
// change only what their case needs.
TConditionJudge rodTransfer()
{
    TConditionJudge c;
    c.Temperature = 20;
    c.TypeID = 1;
    c.Series = "QDR";
    c.Stroke = 100;
    // StrokeStd is kept apart from Stroke. The recalculation test checks that it stays 100 when
    // the working stroke becomes 90.
    c.StrokeStd = 100;
    c.Use = 0;
    c.Guide = 0;
    c.Mounting = 0;
    c.V = 200;
    c.m = 2;
    c.a1 = 1000;
    c.a2 = 1000;
    return c;
}

// Pushing use adds force 50, jig mass 1 and duty ratio 10, which rows 6 and 7 judge. Row 5 then
// takes its value from m_jig: 1 · 9.8 = 9.8.
TConditionJudge rodPushing()
{
    TConditionJudge c = rodTransfer();
    c.Use = 1;
    c.F = 50;
    c.m_jig = 1;
    c.Time_Ratio = 10;
    return c;
}

// Slider on drive 1 with 3 kg and overhangs Lz 10, Ly 20, Lx 40. Against the fixture curves of
// 100, 200 and 400 these give row 8 a load factor of 0.10 + 0.10 + 0.10 = 0.30.
TConditionJudge sliderTransfer()
{
    TConditionJudge c = rodTransfer();
    c.TypeID = 2;
    c.Series = "QDS";
    c.Drive = 1;
    c.m = 3;
    c.Lz = 10;
    c.Ly = 20;
    c.Lx = 40;
    return c;
}

// Slide table pushing with mounting 1. Row 9 gets w_Table 5 + 9.8 · 1 + F 10 = 24.8, and the speed
// row uses the vertical maximum of 200.
TConditionJudge tablePushing()
{
    TConditionJudge c = rodTransfer();
    c.TypeID = 3;
    c.Series = "QDT";
    c.Use = 1;
    c.Mounting = 1;
    c.F = 10;
    c.m_jig = 1;
    c.Time_Ratio = 10;
    return c;
}

// Collects the numbers of the rows flagged Applies, so tests compare sets regardless of row order.
std::set<int> applying(const std::array<TResultRow, 9>& rows)
{
    std::set<int> s;
    for (const TResultRow& r : rows)
        if (r.Applies) s.insert(r.Row);
    return s;
}

// Builds a fresh database for each test, so a test that alters a table (the curve error test drops
// a column) cannot affect the others.
class ResultModelTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // QTemporaryDir creates its directory on construction; if it is invalid, nothing below can
        // be written.
        ASSERT_TRUE(dir.isValid());
        // The database goes under data/ inside the directory whose path TDM receives below.
        QDir().mkpath(dir.filePath("data"));
        {
            // A separately named connection writes the fixture, so it does not use Qt's default
            // connection.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "result-fixture");
            db.setDatabaseName(dir.filePath("data/KRVData.db"));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("create table Actuator (%1)").arg(ActuatorColumns)))
                << q.lastError().text().toStdString();
            for (const char* sql : FixtureSql)
                ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            db.close();
        }
        // removeDatabase is called after the inner block, once the database and query handles are
        // destroyed; Qt warns when a connection is removed while handles still use it.
        QSqlDatabase::removeDatabase("result-fixture");
        dm = std::make_unique<TDM>(dir.path());
        ASSERT_TRUE(dm->Connect().has_value());
        curves = std::make_unique<TCurveReader>(*dm);
        // The context holds references to dm, queryResult and curves, so those members must
        // outlive every model built from ctx. The last two members are left at their defaults.
        ctx = std::make_unique<TEngineContext>(TEngineContext{*dm, queryResult, *curves, {}, {}});
    }

    // Shared options. The C locale gives '.' decimals and no grouping, so texts can be compared
    // with fixed strings. Mode 3 is the check mode in which Overall gives a verdict; mode 0 is the
    // selection mode.
    TResultOptions options(int mode = 0) const
    {
        TResultOptions o;
        o.WorkMode = mode;
        o.Locale = QLocale::c();
        o.RangeSeparator = Sep;
        return o;
    }

    // A model opened and filled from `c`, as the page does when it is shown.
    std::unique_ptr<TResultModel> shown(const QString& model, const TConditionJudge& c, int mode = 0,
                                        TResultJudge judge = {})
    {
        // Tests that pass no judge run with the engine; the lambda tests pass their own to see the
        // record that Recalculate hands over.
        auto m = std::make_unique<TResultModel>(*ctx, options(mode), std::move(judge));
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value. A failed Open still lets the fill run, as the unknown-model test relies
        // on.
        EXPECT_TRUE(m->Open(model));
        m->FillResultRows(c);
        return m;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TCurveReader> curves;
    DataTable queryResult;
    std::unique_ptr<TEngineContext> ctx;
};

} // namespace

// --- which rows apply ---

TEST(ResultRowLayout, RowsFollowSeriesUseGuideAndMounting)
{
    struct Case {
        const char* name;
        const char* series;
        quint8 use, guide, mounting;
        std::set<int> rows;
        int fourth, fifth; // row on line 4 and 5, 0 for none
    };
    // The unknown series gets only rows 1 to 3, so no row beyond speed applies without a known
    // series.
    const Case cases[] = {
        {"rod transfer", "QDR", 0, 0, 0, {1, 2, 3, 4}, 4, 0},
        {"rod transfer, second guide, horizontal", "QDR", 0, 1, 0, {1, 2, 3, 4, 5}, 4, 5},
        {"rod transfer, second guide, vertical", "QDR", 0, 1, 1, {1, 2, 3, 4}, 4, 0},
        {"rod pushing, first guide", "QDR", 1, 0, 1, {1, 2, 3, 6, 7}, 6, 7},
        {"rod pushing, second guide, horizontal", "QDR", 1, 1, 0, {1, 2, 3, 5, 6}, 6, 5},
        {"rod pushing, second guide, vertical", "QDR", 1, 1, 1, {1, 2, 3, 6}, 6, 0},
        {"slider", "QDS", 0, 0, 2, {1, 2, 3, 4, 8}, 4, 8},
        {"slide table transfer", "QDT", 0, 0, 1, {1, 2, 3, 4, 8}, 4, 8},
        {"slide table pushing", "QDT", 1, 0, 0, {1, 2, 3, 9}, 9, 0},
        {"unknown series", "QDX", 0, 0, 0, {1, 2, 3}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TConditionJudge r;
        r.Series = c.series;
        r.TypeID = 1; // the series decides, not the type
        r.Use = c.use;
        r.Guide = c.guide;
        r.Mounting = c.mounting;
        const auto rows = TResultModel::RowLayout(r);
        EXPECT_EQ(applying(rows), c.rows);
        for (const TResultRow& row : rows) {
            SCOPED_TRACE(row.Row);
            // Expected place: rows 1 to 3 keep their number, the rows named fourth and fifth get 4
            // and 5, and any other row gets 0. For example, rod pushing with the second guide,
            // horizontal, puts row 6 on place 4 and row 5 on place 5.
            const int expected = row.Row <= 3          ? row.Row
                                 : row.Row == c.fourth ? 4
                                 : row.Row == c.fifth  ? 5
                                                       : 0;
            EXPECT_EQ(row.Place, expected);
        }
    }
}

// --- load factor and verdict of one row ---

struct JudgeCase {
    const char* name;
    int row;
    double value;
    double lower, upper;
    bool valueAvailable;
    // A null valueText leaves the value text uncompared; the huge-value case uses it.
    const char* valueText;
    const char* allowed;
    // A rate of "-" means no load factor; the loop checks that Rate is empty exactly then.
    const char* rate;
    TVerdict verdict;
    // Whether the row's unit button can be used. It is false here wherever the value is missing,
    // no limit is available, or row 4 is judged against 0.
    bool unitEnabled;
};

TEST(ResultRowJudge, LoadFactorAndVerdictFromTheShownNumbers)
{
    const auto OK = TVerdict::OK, NG = TVerdict::NG, None = TVerdict::None;
    // Verdicts compare the rounded shown numbers, not the raw ones. 2000.4 shows as 2000 and
    // passes, while 2000.5 shows as 2001 and fails at 2001 / 2000 = 100.1%. Row 3's rate is value
    // over upper (10 / 500 = 2.0%), row 6 never has a rate, and row 9's is 24.8 / 100.
    const JudgeCase cases[] = {
        {"exactly at the bound", 1, 2000, 0, 2000, true, "2000", "0 - 2000", "100.0%", OK, true},
        {"above, but shown equal", 1, 2000.4, 0, 2000, true, "2000", "0 - 2000", "100.0%", OK, true},
        {"shown one above", 1, 2000.5, 0, 2000, true, "2001", "0 - 2000", "100.1%", NG, true},
        {"speed at v_min", 3, 10, 10, 500, true, "10", "10 - 500", "2.0%", OK, true},
        {"speed one below v_min", 3, 9, 10, 500, true, "9", "10 - 500", "1.8%", NG, true},
        {"mass 0 against 0", 4, 0, 0, 0, true, "0.00", "0 - 0.00", "-", OK, false},
        {"mass against 0", 4, 0.01, 0, 0, true, "0.01", "0 - 0.00", "-", NG, false},
        {"mass shown as 0 against 0", 4, 0.004, 0, 0, true, "0.00", "0 - 0.00", "-", OK, false},
        // A row that applies but cannot be judged is never passed.
        {"mass limit not available", 4, 3, 0, -1, true, "3.00", "-", "-", NG, false},
        {"jig mass limit not available", 7, 1, 0, -1, true, "1.00", "-", "-", NG, false},
        {"jig mass within", 7, 1, 0, 3.98, true, "1.00", "0 - 3.98", "25.1%", OK, true},
        {"load factor failed", 8, -1, 0, 1, false, "-", "0 - 1", "-", NG, false},
        {"load factor half", 8, 0.5, 0, 1, true, "0.50", "0 - 1", "50.0%", OK, true},
        {"load factor shown as 1", 8, 1.004, 0, 1, true, "1.00", "0 - 1", "100.0%", OK, true},
        {"load factor shown above 1", 8, 1.005, 0, 1, true, "1.01", "0 - 1", "101.0%", NG, true},
        {"pushing force within", 6, 50, 30, 100, true, "50.0", "30.0 - 100.0", "-", OK, true},
        {"pushing force above", 6, 120, 30, 100, true, "120.0", "30.0 - 100.0", "-", NG, true},
        {"pushing force below the least", 6, 20, 30, 100, true, "20.0", "30.0 - 100.0", "-", NG, true},
        // An upper bound of 0 outside row 4: no quotient, but nothing above 0 is allowed ...
        {"rod-end load against 0", 5, 19.6, 0, 0, true, "19.6", "0 - 0.0", "-", NG, true},
        {"pushing force against 0", 6, 50, 30, 0, true, "50.0", "30.0 - 0.0", "-", NG, true},
        {"no rod-end load against 0", 5, 0, 0, 0, true, "0.0", "0 - 0.0", "-", OK, true},
        // ... but the lower bound of rows 3, 6 and 9 is still judged.
        {"speed below v_min against 0", 3, 5, 10, 0, true, "5", "10 - 0", "-", NG, true},
        // A computed limit below zero allows nothing.
        {"rod-end load against a negative limit", 5, 19.6, 0, -3.5, true, "19.6", "0 - -3.5", "-", NG, true},
        // Row 9 keeps two decimals for its value, its bounds those of their unit.
        {"required force", 9, 24.8, 20, 100, true, "24.80", "20.00 - 100.00", "24.8%", OK, true},
        // A quotient beyond a double is no load factor, but still NG.
        {"huge value", 1, 1e308, 0, 0.5, true, nullptr, "0 - 1", "-", NG, true},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TResultRow row;
        row.Row = c.row;
        row.Applies = true;
        row.Value = c.value;
        row.ValueAvailable = c.valueAvailable;
        row.Lower = c.lower;
        row.Upper = c.upper;
        row.BoundsSet = true;
        // TRowUnit{} chooses no unit, so each row keeps its own decimals for the value. Rows 1 and
        // 3 use 0, rows 5 and 6 use 1, and rows 4, 7, 8 and 9 use 2.
        JudgeResultRow(row, TRowUnit{}, Sep, QLocale::c());
        if (c.valueText) {
            EXPECT_EQ(row.ValueText.toStdString(), c.valueText);
        }
        EXPECT_EQ(row.AllowedText.toStdString(), c.allowed);
        EXPECT_EQ(row.RateText.toStdString(), c.rate);
        EXPECT_EQ(row.Verdict, c.verdict);
        EXPECT_EQ(row.UnitEnabled, c.unitEnabled);
        // Rate holds a number exactly when the rate text is not "-".
        EXPECT_EQ(row.Rate.has_value(), QString(c.rate) != "-");
    }
}

TEST(ResultRowJudge, RowsNotShownOrWithoutBoundsAreNotJudged)
{
    TResultRow row;
    row.Row = 1;
    row.Value = 5000;
    row.ValueAvailable = true;
    row.Upper = 2000;
    row.BoundsSet = true;
    // Applies is left at its default of false here, so the row is formatted but gets neither a
    // rate text nor a verdict.
    JudgeResultRow(row, TRowUnit{}, Sep, QLocale::c());
    EXPECT_EQ(row.ValueText, "5000");
    EXPECT_EQ(row.AllowedText, "0 - 2000");
    EXPECT_TRUE(row.RateText.isEmpty());
    EXPECT_EQ(row.Verdict, TVerdict::None);

    row.Applies = true;
    // With Applies set but no bounds, the allowed text stays empty and nothing is judged.
    row.BoundsSet = false;
    JudgeResultRow(row, TRowUnit{}, Sep, QLocale::c());
    EXPECT_EQ(row.ValueText, "5000");
    EXPECT_TRUE(row.AllowedText.isEmpty());
    EXPECT_TRUE(row.RateText.isEmpty());
    EXPECT_EQ(row.Verdict, TVerdict::None);
}

TEST(ResultRowJudge, ShownUnitDecidesTheRounding)
{
    TUnitEntry mms2{0, "mm/s2", 1, 0};
    TUnitEntry g{1, "G", 9806.65, 0};
    TSinglePop def;
    def.IsDefaultUnit = 1;
    def.Unit = &mms2;
    TSinglePop inG;
    inG.Avail_DecPoint = 2;
    inG.Unit = &g;

    TResultRow row;
    row.Row = 1;
    row.Applies = true;
    row.Value = 2040;
    row.ValueAvailable = true;
    row.Upper = 2030;
    row.BoundsSet = true;
    // In the unit with no conversion, 2040 against 2030 fails at 100.5%.
    JudgeResultRow(row, TRowUnit{}, Sep, QLocale::c());
    EXPECT_EQ(row.Verdict, TVerdict::NG);
    EXPECT_EQ(row.RateText, "100.5%");

    // 0.208 G and 0.207 G are both shown as 0.21.
    JudgeResultRow(row, TRowUnit{&inG, &def}, Sep, QLocale("de_DE"));
    EXPECT_EQ(row.ValueText, "0,21");
    EXPECT_EQ(row.AllowedText, "0 - 0,21");
    // de_DE uses a comma as the decimal mark. After conversion both numbers show as 0.21, so the
    // same row now passes: the verdict follows the shown unit.
    EXPECT_EQ(row.RateText, "100,0%");
    EXPECT_EQ(row.Verdict, TVerdict::OK);

    // Switching back rewrites value and range only.
    FormatResultRow(row, TRowUnit{&def, &def}, Sep, QLocale::c());
    EXPECT_EQ(row.ValueText, "2040");
    EXPECT_EQ(row.AllowedText, "0 - 2030");
    // FormatResultRow leaves the rate and verdict from the last judge call, so the rate keeps its
    // comma and the row stays OK.
    EXPECT_EQ(row.RateText, "100,0%");
    EXPECT_EQ(row.Verdict, TVerdict::OK);
}

TEST(ResultRowJudge, OverallVerdictLooksAtApplyingRowsOnly)
{
    std::array<TResultRow, 9> rows;
    // Every row starts out not applying, so nothing is judged and the overall result is None.
    EXPECT_EQ(OverallVerdict(rows), TVerdict::None);
    rows[0].Applies = true;
    rows[0].Verdict = TVerdict::OK;
    rows[7].Applies = true; // without bounds (no model record): nothing to judge it by
    EXPECT_EQ(OverallVerdict(rows), TVerdict::OK);
    rows[5].Verdict = TVerdict::NG; // not shown
    EXPECT_EQ(OverallVerdict(rows), TVerdict::OK);
    rows[5].Applies = true;
    EXPECT_EQ(OverallVerdict(rows), TVerdict::NG);

    // A row that applies and has its bounds but no verdict was not judged: not OK.
    rows[5].Verdict = TVerdict::OK;
    EXPECT_EQ(OverallVerdict(rows), TVerdict::OK);
    rows[7].BoundsSet = true;
    // Once index 7 has bounds but still no verdict, it counts as not passed and the overall result
    // turns NG.
    EXPECT_EQ(OverallVerdict(rows), TVerdict::NG);
}

// --- controller text ---

TEST(ResultControllerText, CutsByTheSeries)
{
    struct Case {
        const char* series;
        const char* controller;
        const char* model;
        std::optional<QString> text;
    };
    // The series decides what is cut. KC-R16-000000 with QDR16-10-100-N-STD-DC24 gives KC-R16-
    // followed by QDR16-. When a string is no longer than the part its series cuts off, that piece
    // is empty, and an unknown series gives no text at all.
    const Case cases[] = {
        {"QDR", "KC-R16-000000", "QDR16-10-100-N-STD-DC24", QString("KC-R16-QDR16-")},
        {"QDS", "KC-S16-000000", "QDS16-10-100-N-DC24", QString("KC-S16-QDS16-")},
        {"QDT", "KC-T08-000000", "QDT08-04-100-N-STD-DC", QString("KC-T08-QDT08-")},
        {"QDR", "SHORT", "QDR16", QString("")},          // shorter than the parts cut off
        {"QDS", "123456", "1234567890123", QString("")}, // exactly as long: nothing left
        {"QDX", "KC-R16-000000", "QDR16-10-100-N-STD-DC24", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(ControllerText(c.series, c.controller, c.model), c.text);
    }
}

// --- the rows of a model ---

TEST_F(ResultModelTest, RodHorizontalTransferAccelerationClasses)
{
    struct Case {
        const char* name;
        double a1, a2, m;
        double accelerationMax, massMax;
        TVerdict massVerdict;
    };
    // The fixture rod allows 8 kg in the 2000 class and 5 kg in the 3000 class. At a1 = a2 = 2000
    // the mass decides: 6 kg exceeds 5, so the 2000 class with its 8 kg applies and passes, while
    // 5 kg fits the 3000 class, which is chosen with its higher acceleration.
    const Case cases[] = {
        // Above 2000 only the 3000 class remains, whatever the mass.
        {"a1 2500", 2500, 1000, 7, 3000, 5, TVerdict::NG},
        {"a1 = a2 = 2000, mass above the 3000 class", 2000, 2000, 6, 2000, 8, TVerdict::OK},
        {"a1 = a2 = 2000, mass within the 3000 class", 2000, 2000, 5, 3000, 5, TVerdict::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TConditionJudge r = rodTransfer();
        r.a1 = c.a1;
        r.a2 = c.a2;
        r.m = c.m;
        const auto model = shown(Rod, r);
        EXPECT_EQ(model->Row(1).Upper, c.accelerationMax);
        EXPECT_EQ(model->Row(2).Upper, c.accelerationMax);
        EXPECT_EQ(model->Row(4).Upper, c.massMax);
        EXPECT_EQ(model->Row(4).Verdict, c.massVerdict);
        ASSERT_TRUE(model->Limits());
        EXPECT_EQ(model->Limits()->Acceleration.Upper, c.accelerationMax);
    }
}

TEST_F(ResultModelTest, RodTransferRowsLimitsAndTexts)
{
    TConditionJudge r = rodTransfer();
    r.Guide = 1; // also the load on the rod end
    const auto model = shown(Rod, r);
    // Guide 1 on a horizontal rod adds row 5, matching the layout test.
    EXPECT_EQ(applying(model->Rows()), (std::set<int>{1, 2, 3, 4, 5}));

    const TResultRow& a = model->Row(1);
    EXPECT_EQ(a.ValueText, "1000");
    EXPECT_EQ(a.AllowedText, "0 - 3000");
    // 1000 / 3000 = 33.3%: with a1 at 1000 the 3000 class is taken, since the 2 kg fits its 5 kg.
    EXPECT_EQ(a.RateText, "33.3%");
    EXPECT_EQ(a.Verdict, TVerdict::OK);
    const TResultRow& v = model->Row(3);
    EXPECT_EQ(v.AllowedText, "10 - 500"); // horizontal: V_Max_horizontal
    // 200 / 500 = 40.0%.
    EXPECT_EQ(v.RateText, "40.0%");
    EXPECT_EQ(model->Row(4).AllowedText, "0 - 5.00");
    // 2 / 5 = 40.0%.
    EXPECT_EQ(model->Row(4).RateText, "40.0%");

    // Rod-end load: 2 kg · 9.8 against 0.1·1000·50/170 − 0.01·120 = 28.2 N.
    const TResultRow& load = model->Row(5);
    EXPECT_EQ(load.ValueText, "19.6");
    EXPECT_EQ(load.AllowedText, "0 - 28.2");
    // 19.6 / 28.2 ≈ 69.5%.
    EXPECT_EQ(load.RateText, "69.5%");
    EXPECT_EQ(load.Verdict, TVerdict::OK);

    ASSERT_TRUE(model->Limits());
    const TInputLimits& l = *model->Limits();
    // The stroke limit runs from 1 to the model's stroke of 100. PushingSpeed is set only for
    // pushing use.
    EXPECT_EQ(l.Stroke.Lower, 1);
    EXPECT_EQ(l.Stroke.Upper, 100);
    EXPECT_EQ(l.Deceleration.Upper, 3000);
    EXPECT_EQ(l.Speed.Lower, 10);
    EXPECT_EQ(l.Speed.Upper, 500);
    EXPECT_FALSE(l.PushingSpeed);

    EXPECT_EQ(model->Controller(), QString("KC-R16-QDR16-"));
    // The initial working values take a1 and the stroke from the record. The pushing speed of 20
    // matches the rod's V_Pressing_Default.
    const TWorkingValues w = model->InitialWorkingValues(r);
    EXPECT_EQ(w.a1, 1000);
    EXPECT_EQ(w.Stroke, 100);
    EXPECT_DOUBLE_EQ(w.StartPoint, 80);
    EXPECT_EQ(w.PushingSpeed, 20);
    EXPECT_DOUBLE_EQ(model->StartPointChoice(r), 60);
}

TEST_F(ResultModelTest, RodVerticalTransferUsesTheCurveAtTheSpeed)
{
    TConditionJudge r = rodTransfer();
    r.Mounting = 1;
    r.m = 3.7;
    const auto model = shown(Rod, r);
    EXPECT_EQ(model->Row(3).AllowedText, "10 - 300"); // V_Max_vertical
    EXPECT_EQ(model->Row(4).AllowedText, "0 - 3.60"); // 4 − 0.002 · 200
    // 3.7 kg exceeds the 3.60 limit, so the row is NG.
    EXPECT_EQ(model->Row(4).Verdict, TVerdict::NG);
    EXPECT_EQ(model->Row(1).Upper, 2500); // a_Max outside the horizontal rule
}

TEST_F(ResultModelTest, RodPushingRows)
{
    const auto model = shown(Rod, rodPushing());
    EXPECT_EQ(applying(model->Rows()), (std::set<int>{1, 2, 3, 6, 7}));
    EXPECT_EQ(model->Row(6).AllowedText, "30.0 - 100.0"); // F_Min, F_Max_1 below 25 degC
    // Row 6 never has a rate; only its two bounds are checked.
    EXPECT_EQ(model->Row(6).RateText, "-");
    EXPECT_EQ(model->Row(6).Verdict, TVerdict::OK);
    EXPECT_EQ(model->Row(7).AllowedText, "0 - 3.98"); // curve at v_min 10
    EXPECT_EQ(model->Row(7).Verdict, TVerdict::OK);
    EXPECT_EQ(model->Row(5).ValueText, "9.8"); // m_jig · 9.8 in pushing
    ASSERT_TRUE(model->Limits());
    ASSERT_TRUE(model->Limits()->PushingSpeed);
    EXPECT_EQ(model->Limits()->PushingSpeed->Lower, 10);
    // The pushing speed runs from v_min 10 to V_Pressing_Max 30.
    EXPECT_EQ(model->Limits()->PushingSpeed->Upper, 30);

    // No curve for the lead: the jig mass limit is not available and not judged.
    const auto noCurve = shown(RodNoCurve, rodPushing());
    EXPECT_EQ(noCurve->Row(7).AllowedText, "-");
    EXPECT_EQ(noCurve->Row(7).RateText, "-");
    EXPECT_EQ(noCurve->Row(7).Verdict, TVerdict::NG);
    // No limit to convert, so the unit button is off, as for the other rows without a limit.
    EXPECT_FALSE(noCurve->Row(7).UnitEnabled);
}

TEST_F(ResultModelTest, SliderLoadFactorAndCurveMass)
{
    QStringList diagnostics;
    // Captures the lines the model sends, so the test can see whether it reported anything.
    ctx->ShowDiagnostics = [&](const QStringList& lines) { diagnostics = lines; };
    const auto model = shown(Slider, sliderTransfer());
    EXPECT_EQ(applying(model->Rows()), (std::set<int>{1, 2, 3, 4, 8}));
    // 10/100 + 20/200 + 40/400
    EXPECT_EQ(model->Row(8).ValueText, "0.30");
    // Row 8's allowed range is always 0 to 1.
    EXPECT_EQ(model->Row(8).AllowedText, "0 - 1");
    EXPECT_EQ(model->Row(8).RateText, "30.0%");
    EXPECT_EQ(model->Row(8).Verdict, TVerdict::OK);
    EXPECT_EQ(model->Row(4).AllowedText, "0 - 12.00"); // motor type 0, drive 1: the curve
    EXPECT_EQ(shown(SliderFixedMass, sliderTransfer())->Row(4).AllowedText, "0 - 10.00"); // m_Max_horizontal
    TConditionJudge vertical = sliderTransfer();
    vertical.Mounting = 2;
    EXPECT_EQ(shown(SliderFixedMass, vertical)->Row(4).AllowedText, "0 - 4.00"); // m_Max_vertical
    EXPECT_EQ(shown(SliderFixedMass, vertical)->Row(3).AllowedText, "10 - 400"); // V_Max_vertical
    EXPECT_TRUE(diagnostics.isEmpty()) << "the page shows the maxima only while TESTDATAVISIBLE is 0";

    TResultOptions o = options();
    // TestDataVisible set to 0 turns the diagnostics on; this one fill sends 6 lines.
    o.TestDataVisible = 0;
    TResultModel showing(*ctx, o);
    ASSERT_TRUE(showing.Open(Slider));
    showing.FillResultRows(sliderTransfer());
    EXPECT_EQ(diagnostics.size(), 6);

    // A mass beyond the overhang curves: value "-", no load factor, unit button off, never passed.
    TConditionJudge heavy = sliderTransfer();
    // 80 kg lies beyond the curves' 0 to 50 kg range, so no overhang limit, and with it no load
    // factor, can be found.
    heavy.m = 80;
    const auto failed = shown(Slider, heavy);
    EXPECT_EQ(failed->Row(8).ValueText, "-");
    EXPECT_EQ(failed->Row(8).RateText, "-");
    EXPECT_EQ(failed->Row(8).AllowedText, "0 - 1");
    EXPECT_EQ(failed->Row(8).Verdict, TVerdict::NG);
    EXPECT_FALSE(failed->Row(8).UnitEnabled);
}

TEST_F(ResultModelTest, SlideTablePushingRequiredForce)
{
    const auto model = shown(Table, tablePushing());
    EXPECT_EQ(applying(model->Rows()), (std::set<int>{1, 2, 3, 9}));
    // w_Table + 9.8 · m_jig + F = 5 + 9.8 + 10
    EXPECT_EQ(model->Row(9).ValueText, "24.80");
    // Bounds from the table's F_Min 20 and F_Max_1 100, shown with two decimals.
    EXPECT_EQ(model->Row(9).AllowedText, "20.00 - 100.00");
    EXPECT_EQ(model->Row(9).Verdict, TVerdict::OK);
    EXPECT_EQ(model->Row(3).AllowedText, "5 - 200"); // pushing, mounting 1: vertical
    // 15 is the table's V_Pressing_Default.
    EXPECT_EQ(model->InitialWorkingValues(tablePushing()).PushingSpeed, 15);
    EXPECT_EQ(model->Controller(), QString("KC-T08-QDT08-"));
}

TEST_F(ResultModelTest, UnknownModelShowsValuesWithoutBoundsOrVerdicts)
{
    // Check mode, yet with no model record there are no bounds, so there is no overall verdict
    // either.
    TResultModel model(*ctx, options(3));
    EXPECT_FALSE(model.Open("NO-SUCH-MODEL"));
    EXPECT_FALSE(model.Controller());
    model.FillResultRows(sliderTransfer());
    // Values still come from the condition record (a1 1000, m 3). Row 8 needs the model and shows
    // "-".
    EXPECT_EQ(model.Row(1).ValueText, "1000");
    EXPECT_EQ(model.Row(4).ValueText, "3.00");
    EXPECT_EQ(model.Row(8).ValueText, "-");
    for (const TResultRow& r : model.Rows()) {
        EXPECT_FALSE(r.BoundsSet);
        EXPECT_TRUE(r.AllowedText.isEmpty());
        EXPECT_EQ(r.Verdict, TVerdict::None);
    }
    EXPECT_FALSE(model.Limits());
    EXPECT_EQ(model.Overall(), TVerdict::None);
}

TEST_F(ResultModelTest, ModelNumberIsQuoted)
{
    // Each single quote is doubled, so a model number that contains quotes stays a single string
    // literal.
    EXPECT_EQ(TResultModel::ModelQuery("A'B"), "Select * From Actuator Where Model_No='A''B'");
    TResultModel model(*ctx, options());
    // Such a number matches no row: Open fails and the connection stays usable.
    EXPECT_FALSE(model.Open("x' or '1'='1"));
    EXPECT_TRUE(dm->isConnected());
}

TEST_F(ResultModelTest, OverallVerdictOnlyInCheckMode)
{
    // In check mode the rod passes. At 9 kg row 4 exceeds its limit, so the result is NG, while
    // selection mode never gives an overall verdict.
    EXPECT_EQ(shown(Rod, rodTransfer(), 3)->Overall(), TVerdict::OK);
    TConditionJudge heavy = rodTransfer();
    heavy.m = 9;
    EXPECT_EQ(shown(Rod, heavy, 3)->Overall(), TVerdict::NG);
    EXPECT_EQ(shown(Rod, heavy, 0)->Overall(), TVerdict::None);
}

TEST_F(ResultModelTest, ACurveLookupErrorEndsTheCalculationWithoutRowsOrVerdict)
{
    TConditionJudge vertical = rodTransfer();
    vertical.Mounting = 1;
    vertical.m = 50;
    // The table changes under the open page: a coefficient the curve needs is gone.
    TResultModel model(*ctx, options(3));
    ASSERT_TRUE(model.Open(Rod));
    // The vertical mounting makes row 4 read the Exp curve, which now lacks a1, so the lookup
    // during the fill fails.
    ASSERT_TRUE(dm->Execute("alter table Exp drop column a1"));
    model.FillResultRows(vertical);
    // QueryFailure keeps the failing query and its error text; the test expects both the table and
    // the column to appear in it.
    EXPECT_TRUE(model.QueryFailure().contains("from Exp")) << model.QueryFailure().toStdString();
    EXPECT_TRUE(model.QueryFailure().contains("a1")) << model.QueryFailure().toStdString();
    for (const TResultRow& r : model.Rows()) {
        SCOPED_TRACE(r.Row);
        EXPECT_TRUE(r.ValueText.isEmpty());
        EXPECT_TRUE(r.AllowedText.isEmpty());
        EXPECT_TRUE(r.RateText.isEmpty());
        EXPECT_EQ(r.Verdict, TVerdict::None);
    }
    EXPECT_FALSE(model.Limits());
    EXPECT_EQ(model.Overall(), TVerdict::None);

    // The calculate button: the same end, and no times either.
    const TRecalculation r = model.Recalculate(vertical, model.InitialWorkingValues(vertical), false);
    // Any nonzero code means failure; the recalculation reports the same QueryFailure that the
    // model keeps.
    EXPECT_NE(r.Code, 0);
    EXPECT_TRUE(r.QueryFailure.contains("from Exp")) << r.QueryFailure.toStdString();
    EXPECT_EQ(model.QueryFailure(), r.QueryFailure);
    // Motion stays empty: the failure ends the calculation before any times are computed.
    EXPECT_FALSE(model.Motion());
    EXPECT_EQ(model.Overall(), TVerdict::None);
    EXPECT_EQ(model.Row(4).Verdict, TVerdict::None);

    // Clearing (a working value changed) forgets the failure with the rows.
    model.Clear();
    // Clear also empties QueryFailure, so the next fill starts clean.
    EXPECT_TRUE(model.QueryFailure().isEmpty());
}

TEST_F(ResultModelTest, CheckIsNotPassedOnARowThatCannotBeJudgedOrAZeroLimit)
{
    // Above 25 degC a duty ratio the pushing table does not cover allows no force at all.
    TConditionJudge uncovered = rodPushing();
    uncovered.Temperature = 30;
    uncovered.Time_Ratio = 150;
    const auto pushing = shown(Rod, uncovered, 3);
    // An upper bound of 0.0 with force 50 above the lower bound of 30: no rate, NG, and the
    // overall result turns NG.
    EXPECT_EQ(pushing->Row(6).AllowedText, "30.0 - 0.0");
    EXPECT_EQ(pushing->Row(6).RateText, "-");
    EXPECT_EQ(pushing->Row(6).Verdict, TVerdict::NG);
    EXPECT_EQ(pushing->Overall(), TVerdict::NG);

    // A vertical rod whose lead has no curve: the mass row has no limit to be judged by.
    TConditionJudge vertical = rodTransfer();
    vertical.Mounting = 1;
    // Check mode with the lead of 7 that has no curve in Exp.
    const auto noCurve = shown(RodNoCurve, vertical, 3);
    EXPECT_EQ(noCurve->Row(4).AllowedText, "-");
    EXPECT_EQ(noCurve->Row(4).Verdict, TVerdict::NG);
    EXPECT_EQ(noCurve->Overall(), TVerdict::NG);
    // The same with a curve: judged, and within it.
    EXPECT_EQ(shown(Rod, vertical, 3)->Overall(), TVerdict::OK);
}

TEST_F(ResultModelTest, SwitchingARowUnitKeepsTheLoadFactor)
{
    // Switching the mass row from kg to g shows 2 kg as 2000 and the 5 kg limit as 5000, without
    // decimals.
    TUnitEntry kg{0, "kg", 1, 0};
    TUnitEntry g{1, "g", 0.001, 0};
    TSinglePop inKg;
    inKg.IsDefaultUnit = 1;
    inKg.Avail_DecPoint = 2;
    inKg.Unit = &kg;
    TSinglePop inG;
    inG.Unit = &g;

    const auto model = shown(Rod, rodTransfer());
    const QString rate = model->Row(4).RateText;
    // The second unit is the one marked as default. Switching re-formats the value and range but
    // keeps the rate.
    model->SetRowUnit(4, TRowUnit{&inG, &inKg});
    EXPECT_EQ(model->Row(4).ValueText, "2000");
    EXPECT_EQ(model->Row(4).AllowedText, "0 - 5000");
    EXPECT_EQ(model->Row(4).RateText, rate);
    // The next fill uses the unit set.
    model->FillResultRows(rodTransfer());
    // The unit set stays with row 4, so a new fill formats in g again.
    EXPECT_EQ(model->Row(4).ValueText, "2000");
}

// --- motion times and recalculation ---

TEST_F(ResultModelTest, MotionTimesUseTheModelsRestingTime)
{
    const auto model = shown(Rod, rodTransfer());
    const TWorkingValues w = model->InitialWorkingValues(rodTransfer());
    // V 200, a 1000: 0.2 s up, 0.2 s down, (100 − 40)/200 cruising, 0.2 s rest.
    const auto& t = model->CalcMotionTimes(w, false);
    ASSERT_TRUE(t.has_value());
    // The move takes 0.2 + 0.3 + 0.2 s, plus the fixture's Resting_time of 0.2 s.
    EXPECT_NEAR(t->T, 0.2 + 0.3 + 0.2 + 0.2, 1e-12);
    // The last position sample ends at the total time.
    EXPECT_NEAR(t->Position.last().x(), t->T, 1e-12);

    TResultModel unknown(*ctx, options());
    unknown.Open("NO-SUCH-MODEL");
    const auto& t0 = unknown.CalcMotionTimes(w, false);
    ASSERT_TRUE(t0.has_value());
    // Without a model record no resting time is added, so the total is 0.7 s.
    EXPECT_NEAR(t0->T, 0.7, 1e-12);

    // Pushing from the preset start point (80 mm) at 20 mm/s: 1 s of pushing.
    const auto& p = model->CalcMotionTimes(w, true);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->T5, 1, 1e-12);

    TWorkingValues early = w;
    // A start point this close to the origin is rejected with MSGPRESSSPEED, and Motion then holds
    // the error instead of times.
    early.StartPoint = 0.1;
    const auto& u = model->CalcMotionTimes(early, true);
    ASSERT_FALSE(u.has_value());
    EXPECT_EQ(u.error().MessageKey, "MSGPRESSSPEED");
    ASSERT_TRUE(model->Motion());
    EXPECT_FALSE(model->Motion()->has_value());
    // The rows are untouched by the times.
    EXPECT_EQ(model->Row(1).Verdict, TVerdict::OK);
}

TEST_F(ResultModelTest, RecalculationJudgesACopyWithTheWorkingValues)
{
    TConditionJudge seen;
    int calls = 0;
    int code = 0;
    // Stores the record it is given, counts its calls and returns `code`, which the test changes
    // later.
    const auto judge = [&](TEngineContext&, const TConditionJudge& c, const QString& model, int mode) {
        seen = c;
        ++calls;
        EXPECT_EQ(model, Rod);
        EXPECT_EQ(mode, 0);
        return code;
    };
    const TConditionJudge record = rodTransfer();
    const auto model = shown(Rod, record, 0, judge);
    TWorkingValues w = model->InitialWorkingValues(record);
    w.a1 = 2500;
    w.a2 = 1500;
    w.V = 400;
    w.Stroke = 90;

    // The judge is called once with a copy of the record that holds the working values; the
    // caller's record keeps a1 at 1000 while the judge saw 2500.
    const TRecalculation r = model->Recalculate(record, w, false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(r.Code, 0);
    EXPECT_TRUE(r.MessageKey.isEmpty());
    EXPECT_EQ(seen.a1, 2500);
    EXPECT_EQ(seen.a2, 1500);
    EXPECT_EQ(seen.V, 400);
    EXPECT_EQ(seen.Stroke, 90);
    // StrokeStd keeps the record's 100; only Stroke takes the working value of 90.
    EXPECT_EQ(seen.StrokeStd, 100);
    EXPECT_EQ(seen.m, record.m);
    EXPECT_EQ(record.a1, 1000);
    EXPECT_EQ(model->Row(1).ValueText, "2500");
    EXPECT_EQ(model->Row(1).AllowedText, "0 - 3000"); // a1 above 2000 now
    EXPECT_EQ(model->Row(3).ValueText, "400");
    ASSERT_TRUE(model->Motion());
    EXPECT_TRUE(model->Motion()->has_value());

    // A changed working value clears everything until the next calculation.
    model->Clear();
    EXPECT_TRUE(model->Row(1).ValueText.isEmpty());
    // Clear empties the texts but keeps which rows apply.
    EXPECT_TRUE(model->Row(1).Applies);
    EXPECT_FALSE(model->Motion());
    EXPECT_FALSE(model->Limits());

    // Any other code: its message, empty rows, the times all the same.
    code = 5;
    const TRecalculation failed = model->Recalculate(record, w, false);
    EXPECT_EQ(failed.Code, 5);
    // In selection mode a nonzero code n gives the key MSGJUDGE followed by n, here MSGJUDGE5; the
    // motion times are still computed.
    EXPECT_EQ(failed.MessageKey, "MSGJUDGE5");
    for (const TResultRow& row : model->Rows()) {
        EXPECT_TRUE(row.ValueText.isEmpty());
        EXPECT_EQ(row.Verdict, TVerdict::None);
    }
    ASSERT_TRUE(model->Motion());
    EXPECT_TRUE(model->Motion()->has_value());
}

TEST_F(ResultModelTest, RecalculationMessageKeysByMode)
{
    const auto judge = [](TEngineContext&, const TConditionJudge&, const QString&, int) { return -1; };
    const auto check = shown(Rod, rodTransfer(), 3, judge);
    const TRecalculation r =
        check->Recalculate(rodTransfer(), check->InitialWorkingValues(rodTransfer()), false);
    // In check mode the key is MSGCALJUDGE followed by the code, here -1, and there is no overall
    // verdict.
    EXPECT_EQ(r.MessageKey, "MSGCALJUDGE-1");
    EXPECT_EQ(check->Overall(), TVerdict::None);
}

TEST_F(ResultModelTest, RecalculationWithTheEngine)
{
    const TConditionJudge record = rodTransfer();

    // Check mode: the temperature and stroke checks pass; the rows follow the new speed.
    const auto check = shown(Rod, record, 3);
    TWorkingValues w = check->InitialWorkingValues(record);
    w.V = 450;
    TRecalculation r = check->Recalculate(record, w, false);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(check->Row(3).ValueText, "450");
    // 450 / 500 = 90.0%.
    EXPECT_EQ(check->Row(3).RateText, "90.0%");
    EXPECT_EQ(check->Overall(), TVerdict::OK);

    TConditionJudge hot = record;
    hot.Temperature = 55;
    r = check->Recalculate(hot, w, false);
    // 55 lies outside the fixture's 0 to 40 temperature range, so the engine returns 1 and the
    // rows are emptied.
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.MessageKey, "MSGCALJUDGE1");
    EXPECT_TRUE(check->Row(3).ValueText.isEmpty());

    // Selection mode, limited to the model: an acceleration above a_Max fails.
    const auto select = shown(Rod, record, 0);
    w = select->InitialWorkingValues(record);
    r = select->Recalculate(record, w, false);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(select->Row(1).Verdict, TVerdict::OK);
    w.a1 = 2600;
    r = select->Recalculate(record, w, false);
    // 2600 exceeds the rod's a_Max of 2500, which gives code 2.
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.MessageKey, "MSGJUDGE2");
}

/*
 * Tests the allowable-value operations that read the current row of the result table and, where
 * needed, a curve from the Exp table. The fixture gives every series, picture and curve one row
 * whose coefficients make the answer encode which curve was read and at which X, so each
 * expectation can be computed with curveId. A few extra rows under invented series give a zero
 * maximum and a missing curve. The remaining tests build one-row results by hand and call each
 * operation through an engine context whose display callback records the diagnostic lines. A last
 * test runs every row of the shipped catalogue.
 */
#include "sizing/actuator/ActuatorQuery.h"
#include "sizing/actuator/AllowableValues.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace sizing;

namespace {

// Every curve of the fixture answers picture × 10 + curve + X / 1000, so a
// value tells which picture and curve were asked for, and at which X.
double curveId(int picture, int curve, double x)
{
    // With V = 200, picture 1 curve 1 gives 10 + 1 + 0.2 = 11.2.
    return picture * 10 + curve + x / 1000;
}

// Each row sets a0 to picture x 10 + curve and a1 to 0.001, valid for X from 0 to 100000, which
// gives the value curveId describes.
QStringList fixtureStatements()
{
    QStringList s{
        "create table Exp (SeriesName text, PageNumber integer, PictureNumber integer, CurveNumber real, "
        "SegmentNumber integer, FunctionType integer, a0 real, a1 real, a2 real, a3 real, a4 real, "
        "Xmin real, Xmax real, Ymin real, Ymax real)"};
    QStringList rows;
    // Three series, 43 pictures and 3 curves each make 387 curve rows in one insert.
    for (const char* series : {"QDR", "QDS", "QDT"})
        for (int picture = 1; picture <= 43; ++picture)
            for (int curve = 1; curve <= 3; ++curve)
                rows << QStringLiteral("('%1', 1, %2, %3, 1, 1, %4, 0.001, 0, 0, 0, 0, 100000, 0, 0)")
                            .arg(series)
                            .arg(picture)
                            .arg(curve)
                            .arg(picture * 10 + curve);
    // A zero maximum (picture 13) and a missing one (picture 14) for the slider's first overhang curves.
    rows << "('ZERO', 1, 11, 1, 1, 1, 5, 0, 0, 0, 0, 0, 100, 0, 0)"
         << "('ZERO', 1, 13, 1, 1, 1, 0, 0, 0, 0, 0, 0, 100, 0, 0)"
         << "('ZERO', 1, 14, 1, 1, 1, 5, 0, 0, 0, 0, 0, 100, 0, 0)"
         << "('PART', 1, 11, 1, 1, 1, 5, 0, 0, 0, 0, 0, 100, 0, 0)"
         << "('PART', 1, 13, 1, 1, 1, 5, 0, 0, 0, 0, 0, 100, 0, 0)";
    s << "insert into Exp values " + rows.join(',');
    return s;
}

// Uses its own named connection, closed and out of scope before removal, as Qt requires. A failed
// statement stops the current test through ASSERT_TRUE.
void execute(const QString& database, const QStringList& statements)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "allowable-fixture");
        db.setDatabaseName(database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& st : statements)
            ASSERT_TRUE(q.exec(st)) << st.toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase("allowable-fixture");
}

using Fields = std::vector<std::pair<QString, QVariant>>;

// A one-row result as a query would leave it; names in another case than the
// operations write them.
DataTable rowOf(const Fields& fields)
{
    QVector<DataTable::Column> columns;
    QVector<QVariant> values;
    for (const auto& [name, value] : fields) {
        // A double becomes a Double column and anything else a LongLong column, like integer
        // columns read from SQLite.
        columns.append({name, value.typeId() == QMetaType::Double ? QMetaType::Double : QMetaType::LongLong});
        values.append(value);
    }
    DataTable t(columns, {values});
    // Opened so the operations can read its one row as the current row.
    t.open();
    return t;
}

class AllowableTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath("data"));
        execute(dir.filePath("data/KRVData.db"), fixtureStatements());
        ASSERT_TRUE(dm.Connect().has_value());
    }

    // Replaces the whole result, so each case starts on a fresh row.
    void useRow(const Fields& fields) { result = rowOf(fields); }

    QTemporaryDir dir;
    TDM dm{dir.path()};
    DataTable result;
    TCurveReader curves{dm};
    QList<QStringList> shown;
    // The display callback collects each list of lines, so the tests can see whether a diagnostic
    // window would have opened and what it would show.
    TEngineContext ctx{dm, result, curves, [this](const QStringList& lines) { shown << lines; }, {}};
};

// Speed 200 and mass 2 are the X values the curve operations are expected to read at.
TConditionJudge conditions(const QString& series)
{
    TConditionJudge c;
    c.Series = series;
    c.V = 200;
    c.m = 2;
    return c;
}

} // namespace

// Each case gives the picture and curve that the size and lead should select; picture 0 expects
// -1.
TEST_F(AllowableTest, MassCurvesByPictureAndLead)
{
    using Op = double (*)(TEngineContext&, const TConditionJudge&);
    // A captureless lambda adapts the three-argument rod operation to the shared pointer type,
    // reading at the conditions' speed.
    const Op rodVertical = [](TEngineContext& ctx, const TConditionJudge& c) {
        return RodVerticalAllowableMass(ctx, c, c.V);
    };
    const struct {
        const char* name;
        Op op;
        const char* series;
        int size;
        double lead;
        int picture; // 0: no curve, -1
        int curve;
    } cases[] = {
        {"rod", rodVertical, "QDR", 16, 10, 1, 1},
        {"rod", rodVertical, "QDR", 16, 5, 1, 2},
        {"rod", rodVertical, "QDR", 16, 2.5, 1, 3},
        {"rod", rodVertical, "QDR", 16, 2.4, 0, 0}, // size 16 compares the lead as it is
        {"rod", rodVertical, "QDR", 25, 12, 2, 1},
        {"rod", rodVertical, "QDR", 25, 6.4, 2, 2}, // 25 and 32 round it first
        {"rod", rodVertical, "QDR", 25, 2.6, 2, 3},
        {"rod", rodVertical, "QDR", 25, 12.5, 2, 1}, // a half rounds to the even neighbour
        {"rod", rodVertical, "QDR", 25, 3.5, 0, 0},  // 4: none
        {"rod", rodVertical, "QDR", 32, 16, 3, 1},
        {"rod", rodVertical, "QDR", 32, 7.6, 3, 2},
        {"rod", rodVertical, "QDR", 32, 4, 3, 3},
        {"rod", rodVertical, "QDR", 20, 10, 0, 0},
        {"rod", rodVertical, "QDX", 16, 10, 0, 0}, // the series of the conditions names the curve
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 16, 10, 4, 1},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 16, 5, 4, 2},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 25, 12, 5, 1},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 25, 6, 5, 2},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 32, 16, 6, 1},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 32, 8, 6, 2},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 32, 4, 0, 0},
        {"slider vertical", SliderVerticalAllowableMass, "QDS", 8, 4, 0, 0},
        {"slider drive 1", SliderDrive1AllowableMass, "QDS", 16, 10, 7, 1},
        {"slider drive 1", SliderDrive1AllowableMass, "QDS", 25, 6, 8, 2},
        {"slider drive 1", SliderDrive1AllowableMass, "QDS", 32, 16, 9, 1},
        {"slider drive 1", SliderDrive1AllowableMass, "QDS", 32, 12, 0, 0},
        {"slider drive 2", SliderDrive2AllowableMass, "QDS", 16, 99, 10, 1},
        {"slider drive 2", SliderDrive2AllowableMass, "QDS", 25, 99, 10, 2},
        {"slider drive 2", SliderDrive2AllowableMass, "QDS", 32, 99, 10, 3},
        {"slider drive 2", SliderDrive2AllowableMass, "QDS", 8, 99, 0, 0},
        {"table vertical", TableVerticalAllowableMass, "QDT", 8, 4, 26, 1},
        {"table vertical", TableVerticalAllowableMass, "QDT", 8, 8, 26, 2},
        {"table vertical", TableVerticalAllowableMass, "QDT", 16, 5, 27, 1},
        {"table vertical", TableVerticalAllowableMass, "QDT", 16, 10, 27, 2},
        {"table vertical", TableVerticalAllowableMass, "QDT", 25, 8, 28, 1},
        {"table vertical", TableVerticalAllowableMass, "QDT", 25, 16, 28, 2},
        {"table vertical", TableVerticalAllowableMass, "QDT", 25, 10, 0, 0},
    };
    for (const auto& k : cases) {
        // The column names are in upper and lower case on purpose, and m_Max_vertical = -1 sends
        // the rod case to its curve.
        useRow({{"SIZE_DB", k.size}, {"feed_screw_lead", k.lead}, {"M_MAX_VERTICAL", -1.0}});
        const TConditionJudge c = conditions(k.series);
        // For example, QDS size 25 lead 6 should give picture 5 curve 2, so 50 + 2 + 0.2 = 52.2.
        const double expected = k.picture ? curveId(k.picture, k.curve, c.V) : -1;
        EXPECT_DOUBLE_EQ(k.op(ctx, c), expected) << k.name << " size " << k.size << " lead " << k.lead;
    }
    // No mass operation shows a diagnostic window.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(AllowableTest, RodVerticalMassFromTheColumnUnlessMinusOne)
{
    const TConditionJudge c = conditions("QDR");
    useRow({{"Size_DB", 16}, {"Feed_screw_lead", 10.0}, {"m_Max_Vertical", 7.5}});
    // A column value other than -1 is returned as it is, without reading a curve.
    EXPECT_EQ(RodVerticalAllowableMass(ctx, c, 100), 7.5);
    useRow({{"Size_DB", 16}, {"Feed_screw_lead", 10.0}, {"m_Max_Vertical", -1.0}});
    EXPECT_DOUBLE_EQ(RodVerticalAllowableMass(ctx, c, 100), curveId(1, 1, 100));
    const TCurveResult r = RodVerticalMassCurve(ctx, c, 300);
    EXPECT_EQ(r.Failed, 0);
    EXPECT_DOUBLE_EQ(r.Y, curveId(1, 1, 300));
    useRow({{"Size_DB", 16}, {"Feed_screw_lead", 7.0}, {"m_Max_Vertical", -1.0}});
    // Lead 7 has no curve at size 16: the curve result is marked failed and the allowable mass is
    // -1.
    EXPECT_EQ(RodVerticalMassCurve(ctx, c, 300).Failed, 1);
    EXPECT_EQ(RodVerticalAllowableMass(ctx, c, 100), -1);
}

// The expectations follow 0.1 x f x Ln / (stroke + L + Ln + d) - K x (stroke + L + d), where Ln is
// L1 while stroke + L is at most 100 and L2 above.
TEST_F(AllowableTest, RodLateralLoadUsesL1UpToStrokePlusL100)
{
    useRow({{"l1", 20.0}, {"L2", 30.0}, {"d", 10.0}, {"f", 1000.0}, {"K", 0.01}});
    const struct {
        double stroke, L, expected;
    } cases[] = {
        {60, 40, 0.1 * 1000 * 20 / 130 - 0.01 * 110},       // exactly 100: L1
        {60, 40.5, 0.1 * 1000 * 30 / 140.5 - 0.01 * 110.5}, // above: L2
        {0, 0, 0.1 * 1000 * 20 / 30 - 0.01 * 10},
    };
    for (const auto& k : cases) {
        TConditionJudge c = conditions("QDR");
        c.Stroke = k.stroke;
        c.L = k.L;
        EXPECT_NEAR(RodLateralAllowableLoad(ctx, c), k.expected, 1e-12) << k.stroke << "+" << k.L;
    }
    // Case one traced: 0.1 x 1000 x 20 / (60 + 40 + 20 + 10) = 15.3846, minus 0.01 x 110 = 1.1,
    // gives 14.2846.
    EXPECT_NEAR(0.1 * 1000 * 20 / 130 - 0.01 * 110, 14.284615384615385, 1e-12);

    // Lengths that cancel in the denominator leave no allowable load.
    useRow({{"L1", 20.0}, {"L2", 30.0}, {"D", -120.0}, {"F", 1000.0}, {"k", 0.01}});
    TConditionJudge c = conditions("QDR");
    c.Stroke = 60;
    c.L = 40;
    // With d = -120 the denominator is 60 + 40 + 20 - 120 = 0, and the operation answers -1
    // instead of dividing.
    EXPECT_EQ(RodLateralAllowableLoad(ctx, c), -1);
}

// For motor 0 size 16 the cases trace linear steps: f1 up to 15 %, then down to f2 at 20 %, to f3
// at 70 % (45 % gives 70) and to f4 at 100 %. Outside 0 to 100 the answer is 0.
TEST_F(AllowableTest, RodMaxPushingForceByTemperatureMotorSizeAndDutyRatio)
{
    const double f1 = 100, f2 = 80, f3 = 60, f4 = 30;
    const struct {
        double temperature;
        int motor;
        int size;
        double ratio;
        double expected;
    } cases[] = {
        {25, 0, 16, 0, f1},
        {25, 0, 16, 15, f1},
        {25, 0, 16, 17.5, (f1 + f2) / 2},
        {25, 0, 16, 20, f2},
        {25, 0, 16, 45, 70},
        {25, 0, 16, 70, f3},
        {25, 0, 16, 85, 45},
        {25, 0, 16, 100, f4},
        {25, 0, 16, 100.1, 0},
        {25, 0, 16, -0.1, 0},
        {25, 0, 25, 50, f1},
        {25, 0, 32, 50, f1},
        {25, 0, 32, 75, (f1 + f2) / 2},
        {25, 0, 32, 100, f2},
        {25, 0, 32, 100.5, 0},
        {25, 0, 20, 10, 0},  // a size without a rule
        {25, 1, 16, 90, f1}, // the other motor type does not depend on the ratio
        {25, 2, 16, 10, 0},
        {24.9, 0, 16, 17.5, f1}, // below 25 degC: F_Max_1 whatever else
        {24.9, 7, 99, 200, f1},
        {-10, 0, 32, 100, f1},
    };
    for (const auto& k : cases) {
        useRow({{"motor_type_id", k.motor},
                {"size_db", k.size},
                {"F_MAX_1", f1},
                {"f_max_2", f2},
                {"F_Max_3", f3},
                {"f_MAX_4", f4}});
        TConditionJudge c = conditions("QDR");
        c.Temperature = k.temperature;
        c.Time_Ratio = k.ratio;
        // Size 32 holds f1 up to 50 % and falls to f2 at 100 %, so 75 % gives 90. Below 25 degC
        // the answer is f1 regardless of the other inputs.
        EXPECT_NEAR(RodMaxPushingForce(ctx, c), k.expected, 1e-9)
            << k.temperature << " degC motor " << k.motor << " size " << k.size << " r " << k.ratio;
    }
}

TEST_F(AllowableTest, TablePushingForces)
{
    useRow({{"f_max_1", 50.0}, {"F_MAX_2", 30.0}, {"W_TABLE", 5.0}, {"Motor_type_ID", 1}});
    // f_max_1 holds up to 20 % and falls to f_max_2 by 30 %, so 25 % gives 40. Ratios outside 0 to
    // 100 give 0.
    const struct {
        double ratio, expected;
    } maxima[] = {{0, 50}, {20, 50}, {25, 40}, {30, 30}, {65, 30}, {100, 30}, {100.1, 0}, {-1, 0}};
    for (const auto& k : maxima) {
        TConditionJudge c = conditions("QDT");
        c.Temperature = 10; // plays no part
        c.Time_Ratio = k.ratio;
        EXPECT_NEAR(TableMaxPushingForce(ctx, c), k.expected, 1e-9) << k.ratio;
    }

    const struct {
        int mounting;
        double expected;
    } required[] = {{0, 10}, {1, 24.8}, {2, 10}, {3, -1}};
    // Mountings 0 and 2 give F itself, mounting 1 gives 24.8 from the row and conditions, and
    // mounting 3 gives -1.
    for (const auto& k : required) {
        TConditionJudge c = conditions("QDT");
        c.Mounting = quint8(k.mounting);
        c.m_jig = 1;
        c.F = 10;
        EXPECT_DOUBLE_EQ(TableRequiredPushingForce(ctx, c), k.expected) << k.mounting;
    }
}

// Each case gives the pictures for Lz, Ly and optionally Lx, and the curve the acceleration
// selects. The factor is the sum of entered / maximum, and flag 0 shows the maxima and then the
// inputs in one window.
TEST_F(AllowableTest, LoadFactorsByPictureWithTheirDiagnosticLines)
{
    using Op = double (*)(TEngineContext&, const TConditionJudge&, quint8);
    const struct {
        const char* name;
        Op op;
        const char* series;
        int size;
        int mounting;
        double accel;
        std::vector<int> pictures; // Lz, Ly[, Lx]
        int curve;
    } cases[] = {
        {"slider", SliderMomentLoadFactor, "QDS", 16, 0, 500, {11, 13, 14}, 1},
        {"slider", SliderMomentLoadFactor, "QDS", 16, 1, 500, {13, 12, 15}, 1},
        {"slider", SliderMomentLoadFactor, "QDS", 25, 0, 2000, {16, 18, 19}, 2},
        {"slider", SliderMomentLoadFactor, "QDS", 25, 1, 2000, {18, 17, 20}, 2},
        {"slider", SliderMomentLoadFactor, "QDS", 32, 0, 4000, {21, 23, 24}, 3},
        {"slider", SliderMomentLoadFactor, "QDS", 32, 1, 4000, {23, 22, 25}, 3},
        {"slider vertical", SliderVerticalMomentLoadFactor, "QDS", 16, 2, 500, {14, 15}, 1},
        {"slider vertical", SliderVerticalMomentLoadFactor, "QDS", 25, 2, 2500, {19, 20}, 2},
        {"slider vertical", SliderVerticalMomentLoadFactor, "QDS", 32, 2, 1000, {24, 25}, 1},
        {"table", TableMomentLoadFactor, "QDT", 8, 0, 5000, {29, 31, 32}, 1},
        {"table", TableMomentLoadFactor, "QDT", 8, 1, 500, {31, 30, 33}, 1},
        {"table", TableMomentLoadFactor, "QDT", 16, 0, 2000, {34, 36, 37}, 1},
        {"table", TableMomentLoadFactor, "QDT", 16, 1, 0, {36, 35, 38}, 1},
        {"table", TableMomentLoadFactor, "QDT", 25, 0, 500, {39, 41, 42}, 1},
        {"table", TableMomentLoadFactor, "QDT", 25, 1, 500, {41, 40, 43}, 1},
        {"table vertical", TableVerticalMomentLoadFactor, "QDT", 8, 2, 500, {32, 33}, 1},
        {"table vertical", TableVerticalMomentLoadFactor, "QDT", 16, 2, 4000, {37, 38}, 1},
        {"table vertical", TableVerticalMomentLoadFactor, "QDT", 25, 2, 500, {42, 43}, 1},
    };
    for (const auto& k : cases) {
        useRow({{"SIZE_DB", k.size}});
        TConditionJudge c = conditions(k.series);
        c.Mounting = quint8(k.mounting);
        c.a1 = k.accel;
        c.a2 = k.accel / 2;
        c.Lz = 10;
        c.Ly = 20;
        c.Lx = 30;
        shown.clear();
        // Flag 0 is the one that opens the diagnostic window.
        const double factor = k.op(ctx, c, 0);

        const char* names[] = {"Lz", "Ly", "Lx"};
        const double entered[] = {c.Lz, c.Ly, c.Lx};
        QStringList expectedLines;
        double expected = 0;
        for (std::size_t i = 0; i < k.pictures.size(); ++i) {
            // Maxima are read at X = m = 2; picture 11 curve 1 gives 111.002.
            const double max = curveId(k.pictures[i], k.curve, c.m);
            // Maxima are printed with up to 15 significant digits and the inputs in default form.
            expectedLines << QStringLiteral("%1_Max=%2").arg(names[i]).arg(max, 0, 'g', 15);
            expected += entered[i] / max;
        }
        for (std::size_t i = 0; i < k.pictures.size(); ++i)
            expectedLines << QStringLiteral("%1_in=%2").arg(names[i]).arg(entered[i]);
        EXPECT_DOUBLE_EQ(factor, expected) << k.name << " size " << k.size << " mounting " << k.mounting;
        ASSERT_EQ(shown.size(), 1) << k.name;
        EXPECT_EQ(shown.front(), expectedLines) << k.name << " size " << k.size << " mounting " << k.mounting;

        // With any other flag no window opens, and the factor is the same.
        shown.clear();
        // Flags 1 and 255 give the same factor and show nothing.
        EXPECT_DOUBLE_EQ(k.op(ctx, c, 1), expected);
        EXPECT_DOUBLE_EQ(k.op(ctx, c, 255), expected);
        EXPECT_TRUE(shown.isEmpty()) << k.name;
    }
}

// The curve follows the larger of a1 and a2: up to 1000 gives 1, up to 3000 gives 2, and anything
// above, including no positive value, gives 3. The vertical operation shifts these to 1, 2 and 0.
TEST_F(AllowableTest, SliderCurveByTheLargerOfAccelerationAndDeceleration)
{
    // The next double above each limit shows that the limit itself still belongs to the lower
    // band.
    const double justAbove1000 = std::nextafter(1000.0, 2000.0);
    const double justAbove3000 = std::nextafter(3000.0, 4000.0);
    const struct {
        double a1, a2;
        int curve;         // SliderMomentLoadFactor
        int verticalCurve; // SliderVerticalMomentLoadFactor; 0 has no curve in the fixture
    } cases[] = {
        {1000, 0, 1, 1},    {0, 1000, 1, 1}, {justAbove1000, 0, 2, 2},
        {3000, 2999, 2, 2}, {0, 3000, 2, 2}, {justAbove3000, 0, 3, 0},
        {0, 0, 3, 0},       {-5, -5, 3, 0},  {1500, justAbove3000, 3, 0},
        {0.001, 0, 1, 1},
    };
    useRow({{"Size_DB", 16}});
    for (const auto& k : cases) {
        TConditionJudge c = conditions("QDS");
        c.a1 = k.a1;
        c.a2 = k.a2;
        c.Lz = c.Ly = c.Lx = 1;
        shown.clear();
        const double f = SliderMomentLoadFactor(ctx, c, 0);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.front().front(),
                  QStringLiteral("Lz_Max=%1").arg(curveId(11, k.curve, c.m), 0, 'g', 15))
            << k.a1 << "/" << k.a2;
        EXPECT_GT(f, 0);

        shown.clear();
        const double v = SliderVerticalMomentLoadFactor(ctx, c, 0);
        ASSERT_EQ(shown.size(), 1);
        // Curve 0 has no fixture row yet, so every maximum and the factor are -1, though the
        // window still opens.
        if (k.verticalCurve == 0) {
            EXPECT_EQ(v, -1) << k.a1 << "/" << k.a2;
            EXPECT_EQ(shown.front(), (QStringList{"Lz_Max=-1", "Ly_Max=-1", "Lz_in=1", "Ly_in=1"}));
        }
        else {
            EXPECT_EQ(shown.front().front(),
                      QStringLiteral("Lz_Max=%1").arg(curveId(14, k.verticalCurve, c.m), 0, 'g', 15));
        }
    }

    // Curve 0 answers once the data holds one.
    execute(dir.filePath("data/KRVData.db"),
            {"insert into Exp values ('QDS', 1, 14, 0, 1, 1, 4, 0, 0, 0, 0, 0, 100, 0, 0),"
             " ('QDS', 1, 15, 0, 1, 1, 8, 0, 0, 0, 0, 0, 100, 0, 0)"});
    // Reconnects so the new rows are read through a fresh connection.
    dm.Close();
    ASSERT_TRUE(dm.Connect().has_value());
    TConditionJudge c = conditions("QDS");
    c.a1 = 5000;
    c.Lz = 2;
    c.Ly = 2;
    // a1 = 5000 selects curve 0, with a0 = 4 for picture 14 and a0 = 8 for picture 15, so 2/4 +
    // 2/8 = 0.75.
    EXPECT_DOUBLE_EQ(SliderVerticalMomentLoadFactor(ctx, c, 1), 2.0 / 4 + 2.0 / 8);
}

// A zero or missing maximum for any one load makes the whole factor -1, even when the other maxima
// are usable. The window still lists every maximum.
TEST_F(AllowableTest, LoadFactorWithoutAUsableMaximumIsMinusOne)
{
    const struct {
        const char* series;
        int size;
        int mounting;
        QStringList maxima;
    } cases[] = {
        {"ZERO", 16, 0, {"Lz_Max=5", "Ly_Max=0", "Lx_Max=5"}},   // a zero maximum: no quotient
        {"PART", 16, 0, {"Lz_Max=5", "Ly_Max=5", "Lx_Max=-1"}},  // a missing curve
        {"QDS", 16, 2, {"Lz_Max=-1", "Ly_Max=-1", "Lx_Max=-1"}}, // vertical is not in the table
        {"QDS", 20, 0, {"Lz_Max=-1", "Ly_Max=-1", "Lx_Max=-1"}}, // nor is size 20
    };
    for (const auto& k : cases) {
        useRow({{"Size_DB", k.size}});
        TConditionJudge c = conditions(k.series);
        c.Mounting = quint8(k.mounting);
        c.a1 = 500;
        c.Lz = 1;
        c.Ly = 2;
        c.Lx = 3;
        shown.clear();
        EXPECT_EQ(SliderMomentLoadFactor(ctx, c, 0), -1) << k.series;
        ASSERT_EQ(shown.size(), 1);
        // Only the first three lines, the maxima, are compared.
        EXPECT_EQ(shown.front().mid(0, 3), k.maxima) << k.series;
    }
    // No window to show in: the value all the same.
    TEngineContext quiet{dm, result, curves, {}, {}};
    useRow({{"Size_DB", 16}});
    TConditionJudge c = conditions("QDT");
    // The context has no display callback, so flag 0 shows nothing; with Lz and Ly left at 0 the
    // factor is 0.
    EXPECT_DOUBLE_EQ(TableVerticalMomentLoadFactor(quiet, c, 0), 0); // Lz = Ly = 0
}

// The operations read the current row and leave the row walk where it was.
TEST_F(AllowableTest, RowWalkIsLeftWhereItWas)
{
    // Three rows walked with next; each row gives its size its own pictures.
    result = DataTable({{"Size_DB", QMetaType::LongLong}, {"Feed_screw_lead", QMetaType::Double}},
                       {{16, 10.0}, {25, 12.0}, {32, 16.0}});
    result.open();
    TConditionJudge c = conditions("QDS");
    c.a1 = 500;
    c.Lz = 1;
    const int pictures[] = {11, 16, 21};
    const int drive1[] = {7, 8, 9};
    for (int row = 0; !result.eof(); result.next(), ++row) {
        EXPECT_DOUBLE_EQ(SliderMomentLoadFactor(ctx, c, 0), 1 / curveId(pictures[row], 1, c.m));
        EXPECT_DOUBLE_EQ(SliderDrive1AllowableMass(ctx, c), curveId(drive1[row], 1, c.V));
        // After both operations, recNo is unchanged, so the loop's own walk stays in step.
        EXPECT_EQ(result.recNo(), row);
        EXPECT_EQ(result.rowCount(), 3);
    }
    // One window per row: SliderMomentLoadFactor is called with flag 0, and the drive-1 mass
    // operation shows nothing.
    EXPECT_EQ(shown.size(), 3);
}

// The curves of the shipped catalogue are the ones its rows ask for.
TEST(ShippedAllowableValues, EveryRowFindsItsCurves)
{
    TDM dm(testsupport::programDir());
    ASSERT_TRUE(dm.Connect().has_value());
    // Skips the test when the shipped database lacks either table.
    if (!dm.MissingTables({"Exp", "Actuator"}).isEmpty())
        GTEST_SKIP() << "the shipped catalogue is not there yet";

    DataTable result;
    TCurveReader curves(dm);
    TEngineContext ctx{dm, result, curves, {}, {}};
    // "ID > 0" has no leading And and is used whole, selecting every Actuator row.
    ASSERT_TRUE(RunActuatorQuery(ctx, "ID > 0"));
    int checked = 0;
    for (; !result.eof(); result.next()) {
        TConditionJudge c;
        c.Series = result.asString("Series");
        c.Mounting = quint8(result.asInteger("MountingID"));
        c.V = result.asFloat("v_min");
        // Reads at each row's own minimum speed and a small mass.
        c.m = 0.1;
        c.Lz = c.Ly = c.Lx = 1;
        // Only motor type 0 models are checked against curves; for rods, the -1 column value
        // decides instead.
        const bool curveMotor = result.asInteger("Motor_type_ID") == 0;
        const QString model = result.asString("Model_No");
        std::vector<double> values;
        if (c.Series == "QDR" && result.asFloat("m_Max_vertical") == -1)
            values.push_back(RodVerticalAllowableMass(ctx, c, c.V));
        if (c.Series == "QDS" && curveMotor)
            values.push_back(c.Mounting == 2                     ? SliderVerticalAllowableMass(ctx, c)
                             : result.asInteger("Drive_ID") == 1 ? SliderDrive1AllowableMass(ctx, c)
                                                                 : SliderDrive2AllowableMass(ctx, c));
        if (c.Series == "QDT" && curveMotor) values.push_back(TableVerticalAllowableMass(ctx, c));
        for (double accel : {500.0, 2000.0, 4000.0}) {
            // Accelerations above the row's a_Max are skipped, since the model cannot reach them.
            if (accel > result.asFloat("a_Max")) continue;
            c.a1 = c.a2 = accel;
            if (c.Series == "QDS")
                values.push_back(c.Mounting == 2 ? SliderVerticalMomentLoadFactor(ctx, c, 1)
                                                 : SliderMomentLoadFactor(ctx, c, 1));
            if (c.Series == "QDT")
                values.push_back(c.Mounting == 2 ? TableVerticalMomentLoadFactor(ctx, c, 1)
                                                 : TableMomentLoadFactor(ctx, c, 1));
        }
        for (double v : values) {
            // Every answer must be positive, so no curve lookup gave -1 or 0.
            EXPECT_GT(v, 0) << model.toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    // Across the whole catalogue, the curve reader must have had no failing query.
    EXPECT_FALSE(curves.HasQueryError());
}

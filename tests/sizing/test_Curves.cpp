/*
 * Builds a small SQLite file with table Exp, whose rows are curve segments keyed by series, page,
 * picture and curve. Each segment has a formula type, coefficients a0 to a4, an X range and a Y
 * range. TCurveReader answers a request by two paths: EvaluateCurveByLookup with separate queries,
 * and EvaluateCurve from a copy of the table read once per connection; the fixture's both()
 * requires the two to agree exactly. The tests cover the formulas, segment borders and gaps,
 * clamping, failing points, series and page matching, CurveLookup, the copy's lifetime, query
 * errors and every shipped curve.
 */
#include "sizing/actuator/Curves.h"
#include "sizing/core/DM.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

using namespace sizing;

namespace {

// Formula types as the cases use them: 1 is a0 + a1 x + a2 x^2 + a3 x^3 + a4 x^4, 2 is a0 x^a1, 3
// is a0 e^(a1 x), and 4 is a0 ln x + a1.
const char* const ExpSchema =
    "create table Exp (SeriesName text, PageNumber integer, PictureNumber integer, CurveNumber real, "
    "SegmentNumber integer, FunctionType integer, a0 real, a1 real, a2 real, a3 real, a4 real, "
    "Xmin real, Xmax real, Ymin real, Ymax real)";

// series, picture, curve, segment, type, a0..a4, Xmin, Xmax, Ymin, Ymax (page 1)
const char* const ExpRows[] = {
    // three adjoining segments
    "('QDR', 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 100, 0, 0)",
    "('QDR', 1, 1, 1, 2, 1, 1000, 1, 0, 0, 0, 100, 200, 0, 0)",
    "('QDR', 1, 1, 1, 3, 1, 5000, 1, 0, 0, 0, 200, 300, 0, 0)",
    // a gap between 100 and 150
    "('QDR', 1, 1, 2, 1, 1, 0, 1, 0, 0, 0, 0, 100, 0, 0)",
    "('QDR', 1, 1, 2, 2, 1, 0, 10, 0, 0, 0, 150, 300, 0, 0)",
    // a single segment 0: 3 x^2
    "('QDR', 1, 2, 1, 0, 2, 3, 2, 0, 0, 0, 10, 20, 0, 0)",
    // the four formulas
    "('QDR', 1, 3, 1, 1, 2, 2, 0.5, 0, 0, 0, 0, 10, 0, 0)",
    "('QDR', 1, 3, 2, 1, 3, 2, 0.5, 0, 0, 0, 0, 10, 0, 0)",
    "('QDR', 1, 3, 3, 1, 4, 2, 1, 0, 0, 0, 0, 100, 0, 0)",
    "('QDR', 1, 3, 4, 1, 1, 1, 2, 3, 4, 5, 0, 10, 0, 0)",
    // clamping: rising with Ymin < Ymax, rising with Ymin > Ymax, falling, Ymin = Ymax
    "('QDR', 1, 4, 1, 1, 1, 0, 1, 0, 0, 0, 0, 100, 10, 50)",
    "('QDR', 1, 4, 2, 1, 1, 0, 1, 0, 0, 0, 0, 100, 50, 10)",
    "('QDR', 1, 4, 3, 1, 1, 100, -1, 0, 0, 0, 0, 100, 50, 10)",
    "('QDR', 1, 4, 4, 1, 1, 0, 1, 0, 0, 0, 0, 100, 20, 20)",
    // outside the formulas' domains
    "('QDR', 1, 5, 1, 1, 4, 2, 7, 0, 0, 0, -10, 10, 0, 0)",
    "('QDR', 1, 5, 2, 1, 2, 1, 0.5, 0, 0, 0, -10, 10, 0, 0)",
    "('QDR', 1, 5, 3, 1, 2, 1, 2, 0, 0, 0, -10, 10, 0, 0)",
    "('QDR', 1, 5, 4, 1, 2, 6, -1, 0, 0, 0, -10, 10, 0, 0)",
    "('QDR', 1, 5, 5, 1, 3, 1, 1000, 0, 0, 0, 0, 1000, 0, 0)",
    "('QDR', 1, 5, 6, 1, 7, 1, 0, 0, 0, 0, 0, 10, 0, 0)",
    "('QDR', 1, 5, 7, 1, 0, 1, 0, 0, 0, 0, 0, 10, 0, 0)",
    "('QDR', 1, 5, 8, 1, 1, 0, 0, 0, 0, 1e306, 0, 10, 0, 0)",
    // curve numbers that are not whole
    "('QDR', 1, 6, 2.5, 1, 1, 25, 0, 0, 0, 0, 0, 10, 0, 0)",
    "('QDR', 1, 6, 0.3, 1, 1, 3, 0, 0, 0, 0, 0, 10, 0, 0)",
    // segments counted from 0
    "('QDR', 1, 7, 1, 0, 1, 1, 0, 0, 0, 0, 0, 10, 0, 0)",
    "('QDR', 1, 7, 1, 1, 1, 2, 0, 0, 0, 0, 10, 20, 0, 0)",
    // a coefficient left empty reads as -1
    "('QDR', 1, 8, 1, 1, 1, 0, 0, NULL, 0, 0, 0, 10, 0, 0)",
    // the same picture on another page and in another series
    "('QDR', 2, 1, 1, 1, 1, 77, 0, 0, 0, 0, 0, 1000, 0, 0)",
    "('Q''DR', 1, 1, 1, 1, 1, 88, 0, 0, 0, 0, 0, 1000, 0, 0)",
};

void buildDatabase(const QString& dir, const QStringList& statements)
{
    // The file goes to data/KRVData.db under dir, where a TDM given dir then finds it.
    QDir().mkpath(dir + "/data");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "curve-fixture");
        db.setDatabaseName(dir + "/data/KRVData.db");
        // An ASSERT in this void helper returns from the helper only; the calling test continues.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        // The block closes and drops the QSqlDatabase handle before removeDatabase, because Qt
        // removes a connection cleanly only when it is no longer in use.
        db.close();
    }
    QSqlDatabase::removeDatabase("curve-fixture");
}

QStringList fixtureStatements()
{
    QStringList s{ExpSchema};
    for (const char* row : ExpRows)
        s << QStringLiteral("insert into Exp values %1").arg(row);
    return s;
}

class CurvesTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary folder and file, so a test that changes rows leaves the
        // others unaffected.
        ASSERT_TRUE(dir.isValid());
        buildDatabase(dir.path(), fixtureStatements());
        ASSERT_TRUE(dm.Connect().has_value());
    }

    // Both paths must give the same answer; the answer is returned.
    TCurveResult both(const TCurveRequest& r)
    {
        const TCurveResult byLookup = reader.EvaluateCurveByLookup(r);
        const TCurveResult cached = reader.EvaluateCurve(r);
        // Exact equality on Y, not a tolerance: both paths must compute the same double.
        EXPECT_EQ(cached.Failed, byLookup.Failed) << r.PictureNumber << "/" << r.CurveNumber << " at " << r.X;
        EXPECT_EQ(cached.Y, byLookup.Y) << r.PictureNumber << "/" << r.CurveNumber << " at " << r.X;
        return cached;
    }

    // Declared before dm and reader, because members are built in declaration order and dm takes
    // dir.path().
    QTemporaryDir dir;
    TDM dm{dir.path()};
    TCurveReader reader{dm};
};

TCurveRequest request(qint32 picture, double curve, double x, const QString& series = "QDR", qint32 page = 1)
{
    return TCurveRequest{series, page, picture, curve, x};
}

} // namespace

TEST_F(CurvesTest, ValuesOfTheFourFormulasWithinTheirSegments)
{
    const double e = std::exp(1.0);
    const struct {
        qint32 picture;
        double curve;
        double x;
        double y;
    } cases[] = {
        {1, 1, 0, 1},             // exactly at the first Xmin
        {1, 1, 50, 101},          // 1 + 2x
        {1, 1, 100, 1100},        // shared border: the higher segment
        {1, 1, 200, 5200},        // shared border again
        {1, 1, 300, 5300},        // exactly at the last Xmax
        {1, 2, 120, 120},         // in the gap: the lower segment's formula
        {1, 2, 149.999, 149.999}, //
        {1, 2, 150, 1500},        //
        {2, 1, 10, 300},          // single segment 0: 3 x^2
        {2, 1, 20, 1200},         //
        {3, 1, 4, 4},             // 2 x^0.5
        {3, 1, 0, 0},             // x = 0 to a positive power
        {3, 2, 2, 2 * e},         // 2 e^(0.5 x)
        {3, 3, 1, 1},             // 2 ln x + 1
        {3, 3, 10, 2 * std::log(10.0) + 1},
        {3, 4, 2, 129},       // 1 + 2x + 3x^2 + 4x^3 + 5x^4
        {5, 3, -3, 9},        // a negative base to a whole power
        {5, 4, 2, 3},         // 6 / x
        {6, 2.5, 1, 25},      // curve numbers written in the shortest form
        {6, 0.1 + 0.2, 1, 3}, //
        {7, 1, 0, 1},         // segments counted from 0
        {7, 1, 5, 1},         //
        {7, 1, 10, 2},        //
        {8, 1, 3, -9},        // a2 missing: -1 · x^2
    };
    // Worked borders: at x = 100, segments 1 and 2 both hold x, and the higher one gives 1000 +
    // 100 = 1100. In curve 2's gap from 100 to 150 the lower segment's y = x applies, so 120 gives
    // 120. 0.1 + 0.2 is not exactly 0.3 as a double, yet it still finds curve 0.3.
    for (const auto& k : cases) {
        const TCurveResult r = both(request(k.picture, k.curve, k.x));
        EXPECT_EQ(r.Failed, 0) << k.picture << "/" << k.curve << " at " << k.x;
        // The allowed error is 1e-12 relative to |y|, or 1e-12 absolute when |y| is below 1.
        EXPECT_NEAR(r.Y, k.y, 1e-12 * std::max(1.0, std::fabs(k.y)))
            << k.picture << "/" << k.curve << " at " << k.x;
    }
    EXPECT_FALSE(reader.HasQueryError());
}

TEST_F(CurvesTest, ResultsAreClampedIntoTheSegmentsYRange)
{
    const struct {
        double curve;
        double x;
        double y;
    } cases[] = {
        {1, 55, 50}, {1, 5, 10},  {1, 30, 30}, // Ymin 10, Ymax 50
        {2, 55, 50}, {2, 5, 10},  {2, 30, 30}, // Ymin 50, Ymax 10
        {3, 5, 50},  {3, 95, 10}, {3, 70, 30}, // falling: 100 - x
        {4, 55, 55}, {4, 5, 5},                // Ymin = Ymax: as computed
    };
    // Ymin and Ymax bound the result whichever of them is larger. Curve 2 swaps them and gives the
    // same values, curve 3's 100 - 5 = 95 clamps to 50, and equal bounds of 20 leave 55 and 5
    // unclamped.
    for (const auto& k : cases) {
        const TCurveResult r = both(request(4, k.curve, k.x));
        EXPECT_EQ(r.Failed, 0);
        EXPECT_DOUBLE_EQ(r.Y, k.y) << k.curve << " at " << k.x;
    }
}

TEST_F(CurvesTest, NoValueOutsideTheCurveOrTheFormulasDomain)
{
    const double inf = std::numeric_limits<double>::infinity();
    const TCurveRequest cases[] = {
        request(1, 1, 300.5), // above the last segment
        request(1, 1, -1),    // below the first
        request(2, 1, 9.99),  // single segment 0
        request(2, 1, 20.01), //
        request(1, 9, 50),    // no such curve
        request(99, 1, 50),   // no such picture
        request(1, 1, 50, "QDX"),
        request(1, 1, 50, "QDR", 3),
        request(5, 1, 0),    // ln 0
        request(5, 1, -1),   // ln of a negative number
        request(5, 2, -4),   // a negative base to a fractional power
        request(5, 4, 0),    // 0 to a negative power
        request(5, 5, 1000), // e^1000 overflows
        request(5, 6, 1),    // function type 7
        request(5, 7, 1),    // function type 0
        request(5, 8, 10),   // the polynomial overflows
        request(1, 1, std::nan("")),
        request(1, 1, inf),
        request(1, std::nan(""), 50),
        request(1, inf, 50),
    };
    // Each case must fail on both paths with Y left at 0. The cases are points beyond the
    // segments, unknown keys, points outside a formula's domain, types 0 and 7, overflow such as
    // 1e306 · 10^4 = 1e310 in the polynomial, and a non-finite X or curve number.
    for (const auto& r : cases) {
        const TCurveResult res = both(r);
        EXPECT_EQ(res.Failed, 1) << r.SeriesName.toStdString() << " " << r.PictureNumber << "/"
                                 << r.CurveNumber << " at " << r.X;
        EXPECT_EQ(res.Y, 0);
    }
    EXPECT_FALSE(reader.HasQueryError());
}

TEST_F(CurvesTest, SeriesAndPageSelectTheCurve)
{
    // Q'DR must be found with its quote taken as part of the value. Lowercase qdr and the code
    // with an always-true clause find nothing, so the series is matched as a literal value,
    // exactly as written.
    EXPECT_EQ(both(request(1, 1, 10, "Q'DR")).Y, 88);
    EXPECT_EQ(both(request(1, 1, 10, "QDR", 2)).Y, 77);
    EXPECT_EQ(both(request(1, 1, 10, "qdr")).Failed, 1); // the series code is matched as written
    EXPECT_EQ(both(request(1, 1, 10, "QDR' or '1'='1")).Failed, 1);
    EXPECT_FALSE(reader.HasQueryError());
}

TEST_F(CurvesTest, LookupReadsFirstRowAsTextOrMinusOne)
{
    // CurveLookup takes the request's series and picture plus the SQL tail it is given, and
    // returns the first row's column as text, so ordering descending yields the highest segment,
    // 3.
    EXPECT_EQ(reader.CurveLookup(request(1, 1, 0), "Xmax", " and CurveNumber= 1 and SegMentNumber=2"), "200");
    EXPECT_EQ(reader.CurveLookup(request(1, 1, 0), "SegMentNumber",
                                 " and CurveNumber= 1 order by SegMentNumber desc"),
              "3");
    EXPECT_EQ(reader.CurveLookup(request(3, 1, 0), "a1", " and CurveNumber= 1 and SegMentNumber=1"), "0.5");
    // A missing row and an SQL error both give "-1"; only the error is recorded, and HasQueryError
    // stays true until ClearQueryError.
    EXPECT_EQ(reader.CurveLookup(request(1, 1, 0), "Xmin", " and CurveNumber= 1 and SegMentNumber=9"), "-1");
    EXPECT_FALSE(reader.HasQueryError());
    EXPECT_EQ(reader.CurveLookup(request(1, 1, 0), "NoSuchColumn", ""), "-1");
    EXPECT_TRUE(reader.HasQueryError());
    // The error names the statement that raised it.
    EXPECT_TRUE(reader.QueryError().startsWith("Select NoSuchColumn from Exp where SeriesName= 'QDR'"))
        << reader.QueryError().toStdString();
    EXPECT_TRUE(reader.QueryError().contains("no such column", Qt::CaseInsensitive));
    reader.ClearQueryError();
    EXPECT_FALSE(reader.HasQueryError());
}

TEST_F(CurvesTest, CopyIsReadOncePerConnection)
{
    // This first EvaluateCurve reads the copy: 1 + 2 · 50 = 101.
    ASSERT_EQ(reader.EvaluateCurve(request(1, 1, 50)).Y, 101);
    {
        // A second named connection writes the file without going through dm, changing a0 to 11.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "curve-writer");
        other.setDatabaseName(dir.filePath("data/KRVData.db"));
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(
            "update Exp set a0 = 11 where PictureNumber = 1 and CurveNumber = 1 and SegmentNumber = 1"));
        other.close();
    }
    QSqlDatabase::removeDatabase("curve-writer");

    // The lookup sees the change, 11 + 2 · 50 = 111, while the copy keeps 101 until the connection
    // is closed and opened again.
    EXPECT_EQ(reader.EvaluateCurveByLookup(request(1, 1, 50)).Y, 111);
    EXPECT_EQ(reader.EvaluateCurve(request(1, 1, 50)).Y, 101); // still the copy of this connection
    dm.Close();
    // With the connection closed, evaluation fails; the error is cleared before reconnecting.
    EXPECT_EQ(reader.EvaluateCurve(request(1, 1, 50)).Failed, 1);
    reader.ClearQueryError();
    ASSERT_TRUE(dm.Connect().has_value());
    EXPECT_EQ(reader.EvaluateCurve(request(1, 1, 50)).Y, 111);
}

TEST(CurvesErrors, FailedQueriesFailTheCurveAndAreKept)
{
    QTemporaryDir dir;
    // No table Exp at all.
    buildDatabase(dir.path(), {"create table Other (x integer)"});
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    TCurveReader reader(dm);
    // With no table Exp, either path fails the curve and records the query error. The error is
    // cleared in between so each path is seen on its own.
    EXPECT_EQ(reader.EvaluateCurve(request(1, 1, 50)).Failed, 1);
    EXPECT_TRUE(reader.HasQueryError());
    reader.ClearQueryError();
    EXPECT_EQ(reader.EvaluateCurveByLookup(request(1, 1, 50)).Failed, 1);
    EXPECT_TRUE(reader.HasQueryError());
}

TEST(CurvesErrors, TableWithoutACoefficientColumnIsReadByLookup)
{
    QTemporaryDir dir;
    buildDatabase(
        dir.path(),
        {"create table Exp (SeriesName text, PageNumber integer, PictureNumber integer, CurveNumber real, "
         "SegmentNumber integer, FunctionType integer, a0 real, a1 real, a2 real, a3 real, "
         "Xmin real, Xmax real, Ymin real, Ymax real)",
         "insert into Exp values ('QDR', 1, 1, 1, 1, 2, 3, 2, 0, 0, 0, 10, 0, 0),"
         " ('QDR', 1, 1, 2, 1, 1, 3, 2, 0, 0, 0, 10, 0, 0)"});
    TDM dm(dir.path());
    ASSERT_TRUE(dm.Connect().has_value());
    TCurveReader reader(dm);
    // A power curve never reads a4 ...
    const TCurveResult power = reader.EvaluateCurve(request(1, 1, 2));
    EXPECT_EQ(power.Failed, 0);
    // The power curve gives 3 · 2^2 = 12 with no error recorded, even though the table has no a4
    // column.
    EXPECT_EQ(power.Y, 12);
    EXPECT_FALSE(reader.HasQueryError());
    // ... a polynomial does, and its lookup fails.
    EXPECT_EQ(reader.EvaluateCurve(request(1, 2, 2)).Failed, 1);
    EXPECT_TRUE(reader.HasQueryError());
}

// Every curve of the shipped database, read both ways at the segment borders,
// just inside and outside them, between them and beyond the curve.
TEST(ShippedCurves, CopyAnswersAsTheLookupsOnEveryCurve)
{
    TDM dm(testsupport::programDir());
    ASSERT_TRUE(dm.Connect().has_value()) << testsupport::programDir().toStdString();
    // Skipped, not failed, when the shipped database has no Exp table.
    if (!dm.MissingTables({"Exp"}).isEmpty()) GTEST_SKIP() << "the shipped database has no table Exp yet";

    using CurveKey = std::tuple<QString, qint32, qint32, double>;
    std::set<CurveKey> curves;
    std::map<CurveKey, std::set<double>> borders;
    {
        QSqlQuery q(dm.database());
        ASSERT_TRUE(q.exec("select SeriesName, PageNumber, PictureNumber, CurveNumber, Xmin, Xmax from Exp"));
        while (q.next()) {
            // Curves are keyed by series, page, picture and curve number; each segment adds its
            // Xmin and Xmax to its curve's borders.
            const CurveKey key{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(),
                               q.value(3).toDouble()};
            curves.insert(key);
            borders[key].insert(q.value(4).toDouble());
            borders[key].insert(q.value(5).toDouble());
        }
    }
    ASSERT_FALSE(curves.empty());

    TCurveReader reader(dm);
    int evaluated = 0, withValue = 0;
    for (const CurveKey& key : curves) {
        const auto& b = borders[key];
        std::set<double> xs;
        const double lo = *b.begin(), hi = *b.rbegin();
        // Test points are each border and the doubles just below and above it, half a unit either
        // side, midpoints between borders, 17 evenly spaced points from lo to hi, one unit beyond
        // each end, and 0.
        for (double x : b)
            for (double v : {x, std::nextafter(x, -1e300), std::nextafter(x, 1e300), x - 0.5, x + 0.5})
                xs.insert(v);
        for (auto it = b.begin(); std::next(it) != b.end(); ++it)
            xs.insert((*it + *std::next(it)) / 2);
        for (int i = 0; i <= 16; ++i)
            xs.insert(lo + (hi - lo) * i / 16);
        xs.insert(lo - 1);
        xs.insert(hi + 1);
        xs.insert(0);
        for (double x : xs) {
            const TCurveRequest r{std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key), x};
            const TCurveResult byLookup = reader.EvaluateCurveByLookup(r);
            const TCurveResult cached = reader.EvaluateCurve(r);
            // ASSERT stops at the first disagreement, so one broken curve does not flood the
            // output.
            ASSERT_EQ(cached.Failed, byLookup.Failed)
                << std::get<0>(key).toStdString() << " " << std::get<2>(key) << "/" << std::get<3>(key)
                << " at " << x;
            ASSERT_EQ(cached.Y, byLookup.Y) << std::get<0>(key).toStdString() << " " << std::get<2>(key)
                                            << "/" << std::get<3>(key) << " at " << x;
            // Y stays finite at every point, failed ones included.
            EXPECT_TRUE(std::isfinite(cached.Y));
            ++evaluated;
            withValue += cached.Failed == 0;
        }
    }
    EXPECT_FALSE(reader.HasQueryError()) << reader.QueryError().toStdString();
    EXPECT_GT(withValue, 0);
    EXPECT_GT(evaluated, withValue); // points outside the curves fail on both paths
}

// Checks on the actuator catalogue shipped in data/KRVData.db: tables Actuator and Exp.
#include "sizing/core/DM.h"
#include "support/TestSupport.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

using namespace sizing;

namespace {

// One segment of a curve as stored, and the curve as its segments by number.
struct Segment {
    // Selects the formula in formula(): 1 is a quartic polynomial, 2 a power law, 3 an
    // exponential, 4 a logarithm; any other value makes formula() return NaN.
    int type = 0;
    // Coefficients a0 to a4 as read from the Exp columns of the same names; types 2 to 4 use only
    // a[0] and a[1].
    double a[5] = {};
    // X range of the segment, used by evaluate() to find the segment, and Y range used to clamp
    // its value; ymin equal to ymax turns the clamp off.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
using Curve = std::map<int, Segment>;
using CurveKey = std::tuple<QString, int, int>; // series, picture, curve (page 1)

// Computes the segment's value at x with no range check. Example: type 2 with a0=10, a1=-0.5 at
// x=4 gives 10·4^-0.5 = 5.
double formula(const Segment& s, double x)
{
    switch (s.type) {
    case 1: return s.a[0] + s.a[1] * x + s.a[2] * x * x + s.a[3] * x * x * x + s.a[4] * x * x * x * x;
    case 2: return s.a[0] * std::pow(x, s.a[1]);
    case 3: return s.a[0] * std::exp(s.a[1] * x);
    // Only defined for x > 0, which CurvesFallSmoothlyAndStayPositive checks through each such
    // segment's xmin.
    case 4: return s.a[0] * std::log(x) + s.a[1];
    default: return std::nan("");
    }
}

// The curve reading the program does: the segment search from the highest segment down
// (a border belongs to the higher segment), then the clamp into the segment's Y range.
std::optional<double> evaluate(const Curve& curve, double x)
{
    // A curve with no segments has no value anywhere.
    if (curve.empty()) return std::nullopt;
    // -1 when segment s is absent or x lies below its xmin, 1 when x lies above its xmax, 0 when x
    // is inside. An absent segment counts as -1, so stepping past either end of the numbering
    // stops both loops below.
    auto position = [&](int s) {
        const auto it = curve.find(s);
        if (it == curve.end() || x < it->second.xmin) return -1;
        return x > it->second.xmax ? 1 : 0;
    };
    // The search starts at the highest segment number, which lets a border value shared by two
    // segments land in the higher one.
    const int top = curve.rbegin()->first;
    int s = top;
    // With a single segment numbered 0, x must lie inside it.
    if (top == 0) {
        if (position(0) != 0) return std::nullopt;
    }
    else if (position(s) > 0) {
        while (position(s) > 0)
            ++s;
    }
    else {
        // Walks down to the first segment whose xmin is at or below x. With the same example, x=10
        // stops at segment 2, because 10 ≥ its xmin, and never looks at segment 1.
        while (s >= 0 && position(s) < 0)
            --s;
    }
    // Falling below segment 0 (x under the lowest xmin) ends here with nothing.
    if (s < 0 || position(s) < 0) return std::nullopt;
    const Segment& seg = curve.at(s);
    double y = formula(seg, x);
    // Ymin and Ymax may be stored in either order, so the clamp bounds are sorted first.
    if (seg.ymin != seg.ymax) y = std::clamp(y, std::min(seg.ymin, seg.ymax), std::max(seg.ymin, seg.ymax));
    return y;
}

// Number of trailing characters dropped from a model number when the controller text is built in
// ModelNumbersAreLongEnoughForTheControllerText; a series missing here yields 0 from QMap::value.
const QMap<QString, int> CutOfSeries = {{"QDR", 17}, {"QDS", 13}, {"QDT", 15}};

// Sizes and leads the allowable-value tables know, in curve-number order.
const std::map<QString, std::map<int, std::vector<double>>> LeadsOfSize = {
    {"QDR", {{16, {10, 5, 2.5}}, {25, {12, 6, 3}}, {32, {16, 8, 4}}}},
    {"QDS", {{16, {10, 5}}, {25, {12, 6}}, {32, {16, 8}}}},
    {"QDT", {{8, {8, 4}}, {16, {10, 5}}, {25, {16, 8}}}},
};

// Overhang pictures by series and size: horizontal (Lz, Ly, Lx), wall (Lz, Ly, Lx), vertical (Lz, Ly).
struct OverhangPictures {
    // Picture numbers per size: three for horizontal mounting, three for wall mounting, two for
    // vertical mounting, in the orders given above.
    int horizontal[3], wall[3], vertical[2];
};
// Only the QDS and QDT sizes appear, so overhangCharts() and Overhang.at() throw std::out_of_range
// for any QDR size.
const std::map<std::pair<QString, int>, OverhangPictures> Overhang = {
    {{"QDS", 16}, {{11, 13, 14}, {13, 12, 15}, {14, 15}}},
    {{"QDS", 25}, {{16, 18, 19}, {18, 17, 20}, {19, 20}}},
    {{"QDS", 32}, {{21, 23, 24}, {23, 22, 25}, {24, 25}}},
    {{"QDT", 8}, {{29, 31, 32}, {31, 30, 33}, {32, 33}}},
    {{"QDT", 16}, {{34, 36, 37}, {36, 35, 38}, {37, 38}}},
    {{"QDT", 25}, {{39, 41, 42}, {41, 40, 43}, {42, 43}}},
};

// One product row, the columns these checks read.
struct Row {
    // mounting and drive hold MountingID and Drive_ID, which speedChart() uses to choose a QDS
    // picture.
    int id = 0, typeId = 0, size = 0, motor = 0, mounting = 0, drive = 0;
    QString series, model, controller;
    // vH and vV are the horizontal and vertical top speeds; mH and mV are the allowable masses,
    // where mV is -1 on rod rows with motor type 0.
    double stroke = 0, lead = 0, vMin = 0, vH = 0, vV = 0, mH = 0, mV = 0;
};

// Loads the catalogue once per suite into static state that every test reads: product rows in
// s_rows, page-1 curves in s_curves.
class CatalogueDataTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        // The database connection is created once and shared by all tests of the suite;
        // TearDownTestSuite deletes it.
        s_dm = new TDM(testsupport::programDir());
        // An ASSERT here only leaves the static setup early, so s_rows stays empty and SetUp()
        // then stops every test with "no catalogue".
        ASSERT_TRUE(s_dm->Connect().has_value()) << "build the program folder first";
        DataTable t;
        // Rows are read in ID order, so s_rows follows the table's IDs.
        ASSERT_TRUE(s_dm->RunCommand("select * from Actuator order by ID", t));
        for (t.first(); !t.eof(); t.next()) {
            Row r;
            r.id = t.asInteger("ID");
            r.typeId = t.asInteger("TypeID");
            r.series = t.asString("Series");
            r.model = t.asString("Model_No");
            r.controller = t.asString("Controller");
            r.stroke = t.asFloat("Stroke");
            r.size = t.asInteger("Size_DB");
            r.lead = t.asFloat("Feed_screw_lead");
            r.motor = t.asInteger("Motor_type_ID");
            r.mounting = t.asInteger("MountingID");
            r.drive = t.asInteger("Drive_ID");
            r.vMin = t.asFloat("v_min");
            r.vH = t.asFloat("V_Max_horizontal");
            r.vV = t.asFloat("V_Max_vertical");
            r.mH = t.asFloat("m_Max_horizontal");
            r.mV = t.asFloat("m_Max_vertical");
            s_rows.push_back(r);
        }
        // Only page 1 of the curve table is loaded; every CurveKey in this file therefore means a
        // page-1 curve.
        ASSERT_TRUE(s_dm->RunCommand("select * from Exp where PageNumber=1", t));
        for (t.first(); !t.eof(); t.next()) {
            Segment s;
            s.type = t.asInteger("FunctionType");
            for (int i = 0; i < 5; ++i)
                s.a[i] = t.asFloat(QString("a%1").arg(i));
            s.xmin = t.asFloat("Xmin");
            s.xmax = t.asFloat("Xmax");
            s.ymin = t.asFloat("Ymin");
            s.ymax = t.asFloat("Ymax");
            // CurveNumber is read as a float and rounded to the nearest integer so it matches the
            // integer curve numbers used in the keys.
            const CurveKey key{t.asString("SeriesName"), t.asInteger("PictureNumber"),
                               int(std::lround(t.asFloat("CurveNumber")))};
            // Segments group by (series, picture, curve); a second row with the same segment
            // number replaces the first.
            s_curves[key][t.asInteger("SegmentNumber")] = s;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_dm;
        s_dm = nullptr;
    }

    // A failed query is only recorded as a test failure, with the SQL text and the database error,
    // and the empty table is returned so the test can go on.
    DataTable query(const QString& sql)
    {
        DataTable t;
        // An EXPECT is used here rather than an ASSERT because an ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(s_dm->RunCommand(sql, t)) << sql.toStdString() << ": " << s_dm->lastError().toStdString();
        return t;
    }

    // Maps a row's lead to its 1-based curve number by its position in LeadsOfSize. Example: QDR
    // size 25 with lead 6 gives curve 2.
    static int curveOfLead(const Row& r)
    {
        // Throws std::out_of_range for a series or size that LeadsOfSize lacks.
        const auto& leads = LeadsOfSize.at(r.series).at(r.size);
        for (size_t i = 0; i < leads.size(); ++i)
            if (std::fabs(leads[i] - r.lead) < 1e-9) return int(i) + 1;
        // An unknown lead yields -1, which then shows up as a missing chart key in the tests.
        return -1;
    }

    // The speed chart the row's allowable mass comes from (motor type 0), or nothing.
    static CurveKey speedChart(const Row& r)
    {
        // Picture numbers follow the size index: QDR uses pictures 1 to 3, QDT 26 to 28, and QDS 4
        // to 6 for mounting 2, 7 to 9 for drive 1, and picture 10 otherwise.
        const int curve = curveOfLead(r);
        if (r.series == "QDR") return CurveKey{r.series, 1 + sizeIndex(r.series, r.size), curve};
        if (r.series == "QDT") return CurveKey{r.series, 26 + sizeIndex(r.series, r.size), curve};
        const int bySize = sizeIndex(r.series, r.size);
        if (r.mounting == 2) return CurveKey{r.series, 4 + bySize, curve};
        if (r.drive == 1) return CurveKey{r.series, 7 + bySize, curve};
        // The last QDS case selects its curve by size instead of by lead. Example: a size-25
        // drive-2 slider in mounting 0 or 1 reads picture 10, curve 2.
        return CurveKey{r.series, 10, bySize + 1};
    }

    // Gives the position of a size within its series: QDT sizes 8/16/25 and other series' sizes
    // 16/25/32 map to 0/1/2; any other size falls into 2.
    static int sizeIndex(const QString& series, int size)
    {
        if (series == "QDT") return size == 8 ? 0 : size == 16 ? 1 : 2;
        return size == 16 ? 0 : size == 25 ? 1 : 2;
    }

    // The overhang charts of a size: horizontal and wall mounting with every curve of the
    // acceleration classes (slider 1 to 3, table 1), vertical mounting (slider 1 and 2, table 1).
    static std::vector<CurveKey> overhangCharts(const QString& series, int size)
    {
        std::vector<CurveKey> out;
        const OverhangPictures& p = Overhang.at({series, size});
        // Only QDS has three acceleration classes; QDT has one.
        const int lastClass = series == "QDS" ? 3 : 1;
        for (int c = 1; c <= lastClass; ++c)
            for (int i = 0; i < 3; ++i) {
                // A class adds all three horizontal and all three wall pictures. Because pictures
                // are shared between mountings, the list can hold the same key twice; for QDS 16,
                // picture 13 appears in both horizontal and wall.
                out.push_back({series, p.horizontal[i], c});
                out.push_back({series, p.wall[i], c});
            }
        // Vertical charts stop at class 2 even for QDS, giving QDS 3·6 + 2·2 = 22 entries and QDT
        // 6 + 2 = 8.
        for (int c = 1; c <= std::min(lastClass, 2); ++c)
            for (int pic : p.vertical)
                out.push_back({series, pic, c});
        return out;
    }

    // Every chart the allowable-value operations may ask for a row of this series, size and lead.
    static std::vector<CurveKey> chartsOfCombination(const QString& series, int size, int leadCurve)
    {
        // Lists the same pictures as speedChart() for every mounting and drive at once, plus the
        // overhang charts, so that a combination is covered whichever row of it is chosen.
        const int bySize = sizeIndex(series, size);
        // Rod combinations need only their speed chart, since Overhang has no QDR sizes.
        if (series == "QDR") return {{series, 1 + bySize, leadCurve}};
        std::vector<CurveKey> out = overhangCharts(series, size);
        if (series == "QDS") {
            out.push_back({series, 4 + bySize, leadCurve});
            out.push_back({series, 7 + bySize, leadCurve});
            out.push_back({series, 10, bySize + 1});
        }
        else {
            out.push_back({series, 26 + bySize, leadCurve});
        }
        return out;
    }

    // Builds a readable label for failure messages, such as "QDS picture 10 curve 2".
    static std::string name(const CurveKey& k)
    {
        return QString("%1 picture %2 curve %3")
            .arg(std::get<0>(k))
            .arg(std::get<1>(k))
            .arg(std::get<2>(k))
            .toStdString();
    }

    // Runs before each test and stops it when the suite setup could not connect or loaded no rows.
    void SetUp() override { ASSERT_TRUE(s_dm && s_dm->isConnected() && !s_rows.empty()) << "no catalogue"; }

    // Owned by the suite: created in SetUpTestSuite and deleted and set to null in
    // TearDownTestSuite.
    static TDM* s_dm;
    static std::vector<Row> s_rows;
    // Curves keyed by (series, picture, curve), each holding its segments ordered by segment
    // number.
    static std::map<CurveKey, Curve> s_curves;
};

TDM* CatalogueDataTest::s_dm = nullptr;
std::vector<Row> CatalogueDataTest::s_rows;
std::map<CurveKey, Curve> CatalogueDataTest::s_curves;

// Each column is checked by a one-row select, which fails on an unknown column; the non-empty
// check also requires the table to have at least one row.
TEST_F(CatalogueDataTest, EveryColumnTheProgramReadsExists)
{
    // Spelled as the program writes them, several differently in different places.
    const QStringList actuator = {"ID",
                                  "TypeID",
                                  "Series",
                                  "Model_No",
                                  "Stroke",
                                  "Size_DB",
                                  "Feed_screw_lead",
                                  "Motor_type_ID",
                                  "Motor_Type_ID",
                                  "MountingID",
                                  "Drive_ID",
                                  "Drive_Id",
                                  "Guide_ID",
                                  "TemperatureMin",
                                  "TemperatureMax",
                                  "v_min",
                                  "V_Max_horizontal",
                                  "V_Max_vertical",
                                  "V_Max_Vertical",
                                  "V_Pressing_Max",
                                  "V_Pressing_Default",
                                  "a_Max",
                                  "m_Max_horizontal_2000",
                                  "m_Max_horizontal_3000",
                                  "m_Max_horizontal",
                                  "m_Max_vertical",
                                  "m_Max_Vertical",
                                  "st_max",
                                  "Ly_sh_Max",
                                  "Lz_sh_Max",
                                  "Lx_sh_Max",
                                  "Ly_kb_Max",
                                  "Lz_kb_Max",
                                  "Lx_kb_Max",
                                  "Ly_st_Max",
                                  "Lz_st_Max",
                                  "F",
                                  "k",
                                  "L1",
                                  "L2",
                                  "D",
                                  "F_Min",
                                  "F_Max_1",
                                  "F_Max_2",
                                  "F_Max_3",
                                  "F_Max_4",
                                  "w_Table",
                                  "RepeatabilityID",
                                  "Repeatability",
                                  "Controller",
                                  "Software",
                                  "Teaching_box",
                                  "Power_rated",
                                  "Power_stand_by",
                                  "Power_instantaneous",
                                  "Humidity",
                                  "m_Main_body",
                                  "Resting_time"};
    const QStringList exp = {"SeriesName",
                             "PageNumber",
                             "PictureNumber",
                             "CurveNumber",
                             "SegmentNumber",
                             "SegMentNumber",
                             "FunctionType",
                             "a0",
                             "a1",
                             "a2",
                             "a3",
                             "a4",
                             "Xmin",
                             "Xmax",
                             "Ymin",
                             "Ymax"};
    // Both tables are walked by a single loop over (table name, column list) pairs, and the column
    // name goes straight into the SQL text.
    for (const auto& [table, columns] :
         {std::pair{QString("Actuator"), actuator}, std::pair{QString("Exp"), exp}})
        for (const QString& c : columns) {
            DataTable t;
            EXPECT_TRUE(s_dm->RunCommand("select " + c + " from " + table + " limit 1", t))
                << table.toStdString() << "." << c.toStdString();
            EXPECT_FALSE(t.isEmpty()) << table.toStdString() << "." << c.toStdString();
        }
}

// Requires at least a thousand rows, no repeated ID, and a TypeID of 1, 2 or 3 matching the
// series; a row of any other series must have TypeID 0.
TEST_F(CatalogueDataTest, RowsAreManyWithUniqueIdsAndTheThreeSeries)
{
    EXPECT_GE(s_rows.size(), 1000u);
    QSet<int> ids;
    for (const Row& r : s_rows) {
        EXPECT_FALSE(ids.contains(r.id)) << r.id;
        ids.insert(r.id);
        // QDR maps to 1, QDS to 2, QDT to 3; anything else maps to 0.
        const int type = r.series == "QDR" ? 1 : r.series == "QDS" ? 2 : r.series == "QDT" ? 3 : 0;
        EXPECT_EQ(r.typeId, type) << r.model.toStdString();
    }
    // the series lists of the model picker
    for (int type = 1; type <= 3; ++type)
        EXPECT_EQ(
            query(QString("Select DISTINCT(Series) From Actuator where TypeID=%1").arg(type)).rowCount(), 1);
}

// The set of (series, size, lead) triples in the rows must equal LeadsOfSize exactly: no extra
// triple and no unused one. The leads are compared as exact doubles.
TEST_F(CatalogueDataTest, SizesAndLeadsAreExactlyThoseOfTheCurveTables)
{
    std::set<std::tuple<QString, int, double>> expected, found;
    for (const auto& [series, sizes] : LeadsOfSize)
        for (const auto& [size, leads] : sizes)
            for (double lead : leads)
                expected.insert({series, size, lead});
    for (const Row& r : s_rows)
        found.insert({r.series, r.size, r.lead});
    EXPECT_EQ(found, expected);
    for (const Row& r : s_rows)
        EXPECT_TRUE(r.motor == 0 || r.motor == 1) << r.model.toStdString();
}

// Each stroke must be one of the standard strokes stored in CommonValue for its kind of actuator,
// with ParaID 10 for rods, 11 for belts, 12 for screws and 13 for tables.
TEST_F(CatalogueDataTest, StrokesAreStandardStrokesOfTheirTypeAndDrive)
{
    auto standard = [&](int paraId) {
        QSet<double> out;
        DataTable t = query(QString("select NumPopData from CommonValue where SeriesID=1 and ParaID=%1 "
                                    "and UnitCategoryID=1 and SubUnitCategoryID=0")
                                .arg(paraId));
        for (t.first(); !t.eof(); t.next())
            out.insert(t.asFloat("NumPopData"));
        return out;
    };
    const QSet<double> rod = standard(10), belt = standard(11), screw = standard(12), table = standard(13);
    // An empty list would make every row fail, so the test stops first if any list is empty.
    ASSERT_FALSE(rod.isEmpty() || belt.isEmpty() || screw.isEmpty() || table.isEmpty());
    for (const Row& r : s_rows) {
        // QDR rows use the rod list and QDT rows the table list; QDS rows use the belt list when
        // Drive_ID is 1 and the screw list otherwise.
        const QSet<double>& list = r.series == "QDR"   ? rod
                                   : r.series == "QDT" ? table
                                   : r.drive == 1      ? belt
                                                       : screw;
        EXPECT_TRUE(list.contains(r.stroke)) << r.model.toStdString() << " stroke " << r.stroke;
    }
}

// DISTINCT over both columns gives exactly one row only when every product has the range 0 to 40.
TEST_F(CatalogueDataTest, WholeTableHasOneTemperaturePair)
{
    DataTable t = query("Select DISTINCT TemperatureMin, TemperatureMax from Actuator");
    ASSERT_EQ(t.rowCount(), 1);
    t.first();
    EXPECT_EQ(t.asInteger("TemperatureMin"), 0);
    EXPECT_EQ(t.asInteger("TemperatureMax"), 40);
}

// mV of -1 marks the rows whose vertical mass is read from a curve, which must be exactly the QDR
// rows with motor type 0; every other row needs a positive stored mass.
TEST_F(CatalogueDataTest, OnlyRodStepMotorRowsTakeTheirVerticalMassFromCurves)
{
    for (const Row& r : s_rows) {
        if (r.series == "QDR" && r.motor == 0)
            EXPECT_EQ(r.mV, -1) << r.model.toStdString();
        else
            EXPECT_GT(r.mV, 0) << r.model.toStdString();
    }
}

// insert().second is false when a model number repeats a mounting, so each (model, mounting) pair
// occurs once; the second pass then requires the full mounting set of the drive.
TEST_F(CatalogueDataTest, SliderModelsHaveOneRowPerMountingOfTheirDrive)
{
    // Drive 1 offers the vertical mounting, drive 2 does not (the condition screen removes it).
    std::map<QString, std::set<int>> mountings;
    for (const Row& r : s_rows) {
        if (r.series != "QDS") {
            // Rods and tables carry mounting 0 only.
            EXPECT_EQ(r.mounting, 0) << r.model.toStdString();
            continue;
        }
        EXPECT_TRUE(r.drive == 1 || r.drive == 2) << r.model.toStdString();
        EXPECT_TRUE(mountings[r.model].insert(r.mounting).second) << r.model.toStdString();
    }
    for (const Row& r : s_rows) {
        if (r.series == "QDS") {
            EXPECT_EQ(mountings[r.model], (r.drive == 1 ? std::set<int>{0, 1, 2} : std::set<int>{0, 1}))
                << r.model.toStdString();
        }
    }

    // The result page reads the first row of a model number: its rows must agree on all but ID and
    // MountingID.
    DataTable t =
        query("select a.Model_No from Actuator a join Actuator b on a.Model_No = b.Model_No and a.ID < b.ID "
              "where a.Stroke <> b.Stroke or a.Drive_ID <> b.Drive_ID or a.Motor_type_ID <> b.Motor_type_ID "
              "or a.a_Max <> b.a_Max or a.V_Max_horizontal <> b.V_Max_horizontal "
              "or a.m_Max_horizontal <> b.m_Max_horizontal or a.m_Max_vertical <> b.m_Max_vertical "
              "or a.Ly_sh_Max <> b.Ly_sh_Max or a.Lz_st_Max <> b.Lz_st_Max or a.Controller <> b.Controller "
              "or a.m_Main_body <> b.m_Main_body or a.Series <> 'QDS'");
    // The self-join with a.ID < b.ID reports each pair of same-model rows once. The final
    // "a.Series <> 'QDS'" term makes any repeated model number outside QDS a failure as well.
    EXPECT_EQ(t.rowCount(), 0);
}

// Builds the controller text from the controller name minus its last 6 characters plus the model
// number minus its series cut. Example: a 20-character QDS model keeps its first 7 characters.
TEST_F(CatalogueDataTest, ModelNumbersAreLongEnoughForTheControllerText)
{
    for (const Row& r : s_rows) {
        const int cut = CutOfSeries.value(r.series);
        // Both lengths are asserted first, so left() never receives a negative count.
        ASSERT_GT(r.model.size(), cut) << r.model.toStdString();
        ASSERT_GT(r.controller.size(), 6) << r.controller.toStdString();
        const QString text = r.controller.left(r.controller.size() - 6) + r.model.left(r.model.size() - cut);
        // the controller names the actuator it drives: series and size
        EXPECT_TRUE(text.contains(r.series + QString::number(r.size))) << text.toStdString();
        EXPECT_FALSE(text.contains('*')) << text.toStdString();
        EXPECT_FALSE(r.model.contains('\'')) << r.model.toStdString();
    }
}

// Reads every column straight from the table instead of from s_rows, since many of these limits
// are not kept in Row.
TEST_F(CatalogueDataTest, LimitsArePlausible)
{
    DataTable t = query("select * from Actuator");
    QMap<int, QString> repeatability;
    for (t.first(); !t.eof(); t.next()) {
        const std::string model = t.asString("Model_No").toStdString();
        const QString series = t.asString("Series");
        const double vMin = t.asFloat("v_min");
        EXPECT_GT(vMin, 0) << model;
        // The lowest speed must sit below both top speeds, and the vertical top speed may not
        // exceed the horizontal one.
        EXPECT_LT(vMin, std::min(t.asFloat("V_Max_horizontal"), t.asFloat("V_Max_vertical"))) << model;
        EXPECT_LE(t.asFloat("V_Max_vertical"), t.asFloat("V_Max_horizontal")) << model;
        EXPECT_GE(t.asFloat("a_Max"), 3000) << model;
        EXPECT_LE(t.asFloat("a_Max"), 5000) << model;
        EXPECT_GE(t.asFloat("st_max"), t.asFloat("Stroke")) << model;
        EXPECT_GT(t.asFloat("m_Main_body"), 0) << model;
        EXPECT_GT(t.asFloat("Power_rated"), 0) << model;
        EXPECT_FALSE(t.asString("Humidity").isEmpty()) << model;
        if (series == "QDR") {
            // Rods carry two horizontal masses; the one in the 2000 column must be at least the
            // one in the 3000 column, and both must be positive.
            EXPECT_GE(t.asFloat("m_Max_horizontal_2000"), t.asFloat("m_Max_horizontal_3000")) << model;
            EXPECT_GT(t.asFloat("m_Max_horizontal_3000"), 0) << model;
        }
        else {
            EXPECT_GT(t.asFloat("m_Max_horizontal"), 0) << model;
            for (const char* c : {"Ly_sh_Max", "Lz_sh_Max", "Lx_sh_Max", "Ly_kb_Max", "Lz_kb_Max",
                                  "Lx_kb_Max", "Ly_st_Max", "Lz_st_Max"})
                EXPECT_GT(t.asFloat(c), 0) << model << " " << c;
        }
        if (series != "QDS") {
            // pushing: the force falls as the duty ratio rises and stays above the least force
            const double fMin = t.asFloat("F_Min");
            double previous = t.asFloat("F_Max_1");
            EXPECT_GT(fMin, 0) << model;
            // F_Max_1 to F_Max_4 must never rise; previous ends at F_Max_4, which must still
            // exceed F_Min.
            for (const char* c : {"F_Max_2", "F_Max_3", "F_Max_4"}) {
                EXPECT_LE(t.asFloat(c), previous) << model << " " << c;
                previous = t.asFloat(c);
            }
            EXPECT_GT(previous, fMin) << model;
            EXPECT_LE(vMin, t.asFloat("V_Pressing_Default")) << model;
            EXPECT_LE(t.asFloat("V_Pressing_Default"), t.asFloat("V_Pressing_Max")) << model;
        }
        // A positive w_Table appears on tables only and on every table.
        EXPECT_EQ(t.asFloat("w_Table") > 0, series == "QDT") << model;
        const int id = t.asInteger("RepeatabilityID");
        // The first row seen with a RepeatabilityID sets its text; every later row with that ID
        // must carry the same text.
        if (repeatability.contains(id))
            EXPECT_EQ(repeatability[id], t.asString("Repeatability")) << model;
        else
            repeatability[id] = t.asString("Repeatability");
    }
}

// For each rod, the end load 0.1·F·Lc/(D + Lc + s) − k·(D + s) is sampled in 0.5 mm steps up to
// st_max. It must stay positive and never rise, including where Lc switches from L1 to L2 above
// 100.
TEST_F(CatalogueDataTest, RodEndLoadIsPositiveAndFallsWithStrokeAndDistance)
{
    DataTable t = query("select * from Actuator where Series='QDR'");
    for (t.first(); !t.eof(); t.next()) {
        const std::string model = t.asString("Model_No").toStdString();
        const double F = t.asFloat("F"), k = t.asFloat("k"), D = t.asFloat("D");
        auto load = [&](double sPlusL) {
            const double lc = sPlusL <= 100 ? t.asFloat("L1") : t.asFloat("L2");
            // Example with F=1000, k=0.01, D=20, L1=60 at s=50: 0.1·1000·60/130 − 0.01·70 ≈ 46.15
            // − 0.70 = 45.45.
            return 0.1 * F * lc / (D + lc + sPlusL) - k * (D + sPlusL);
        };
        // tens of newtons for a short rod
        EXPECT_GE(load(50), 10) << model;
        EXPECT_LE(load(50), 200) << model;
        double previous = load(0);
        for (double s = 0.5; s <= t.asFloat("st_max"); s += 0.5) {
            const double w = load(s);
            EXPECT_GT(w, 0) << model << " at " << s;
            // The 1e-9 slack lets equal neighbouring values pass despite rounding.
            EXPECT_LE(w, previous + 1e-9) << model << " at " << s;
            previous = w;
        }
    }
}

// Collects each distinct (series, size, lead curve) of the rows and asks that every chart from
// chartsOfCombination exist among the loaded curves.
TEST_F(CatalogueDataTest, EveryCombinationHasEveryChartItsOperationsAskFor)
{
    std::set<std::tuple<QString, int, int>> combinations;
    for (const Row& r : s_rows)
        combinations.insert({r.series, r.size, curveOfLead(r)});
    for (const auto& [series, size, leadCurve] : combinations)
        for (const CurveKey& key : chartsOfCombination(series, size, leadCurve))
            EXPECT_TRUE(s_curves.count(key)) << "missing " << name(key);
}

// Checks each chart's segments: they run without gaps from x=0, their numbers start at 0 or 1 and
// count up by one, and the last xmax reaches the largest x the rows need.
TEST_F(CatalogueDataTest, ChartsCoverTheSpeedsAndMassesOfTheirRows)
{
    // What each chart has to reach: the highest speed of the rows that read it (speed charts),
    // the heaviest work mass a row of its size can carry (overhang charts).
    std::map<CurveKey, double> reach;
    std::map<std::pair<QString, int>, double> heaviest;
    for (const Row& r : s_rows) {
        const CurveKey speed = speedChart(r);
        // A speed chart must reach the larger of the horizontal and vertical top speeds of every
        // row that reads it.
        reach[speed] = std::max(reach[speed], std::max(r.vH, r.vV));
        double mass = std::max(r.mH, r.mV);
        // For rod rows whose mV is -1, the speed chart's value at 0 stands in as a possible mass;
        // a chart that cannot be read there adds 0.
        if (s_curves.count(speed)) mass = std::max(mass, evaluate(s_curves.at(speed), 0).value_or(0));
        heaviest[{r.series, r.size}] = std::max(heaviest[{r.series, r.size}], mass);
    }
    for (const auto& [combo, mass] : heaviest)
        if (Overhang.count(combo))
            for (const CurveKey& key : overhangCharts(combo.first, combo.second))
                reach[key] = mass;
    for (const auto& [key, top] : reach) {
        ASSERT_TRUE(s_curves.count(key)) << "missing " << name(key);
        const Curve& curve = s_curves.at(key);
        const int first = curve.begin()->first;
        EXPECT_TRUE(first == 0 || first == 1) << name(key);
        int expectedNumber = first;
        double end = 0;
        for (const auto& [number, seg] : curve) {
            EXPECT_EQ(number, expectedNumber++) << name(key);
            // end starts at 0, so the first segment must begin at x=0, and each later one exactly
            // where the previous one ends; the comparison is exact.
            EXPECT_EQ(seg.xmin, end) << name(key) << " segment " << number;
            EXPECT_LT(seg.xmin, seg.xmax) << name(key) << " segment " << number;
            end = seg.xmax;
        }
        EXPECT_GE(end, top) << name(key);
        EXPECT_TRUE(evaluate(curve, 0).has_value()) << name(key);
        // The reading at the top value must also succeed, which also needs no gap left by the
        // search in evaluate().
        EXPECT_TRUE(evaluate(curve, top).has_value()) << name(key);
    }
}

// Every segment must match its stored Y range within 1% and fall from ymin to ymax. Readings at
// 101 points per segment must be positive and finite and never rise across the whole curve, and
// the curve must end at its last xmax.
TEST_F(CatalogueDataTest, CurvesFallSmoothlyAndStayPositive)
{
    std::set<int> types;
    for (const auto& [key, curve] : s_curves) {
        double previous = INFINITY;
        for (const auto& [number, seg] : curve) {
            types.insert(seg.type);
            // the Y range holds the formula's own values at the ends of the segment
            const double tolerance = 0.01 * std::max(std::fabs(seg.ymin), std::fabs(seg.ymax)) + 1e-6;
            EXPECT_NEAR(formula(seg, seg.xmin), seg.ymin, tolerance) << name(key) << " segment " << number;
            EXPECT_NEAR(formula(seg, seg.xmax), seg.ymax, tolerance) << name(key) << " segment " << number;
            EXPECT_GE(seg.ymin, seg.ymax) << name(key) << " segment " << number;
            // A power law with a negative exponent, or a logarithm, is infinite or undefined at 0,
            // so such segments must start above 0.
            if ((seg.type == 2 && seg.a[1] < 0) || seg.type == 4) {
                EXPECT_GT(seg.xmin, 0) << name(key) << " segment " << number << ": formula undefined at 0";
            }
            for (int i = 0; i <= 100; ++i) {
                const double x = seg.xmin + (seg.xmax - seg.xmin) * i / 100.0;
                // Values are read through evaluate(), so the border rule and the clamp apply, as
                // in the program. previous carries over between segments, so a jump up at a border
                // fails.
                const std::optional<double> y = evaluate(curve, x);
                ASSERT_TRUE(y.has_value()) << name(key) << " at " << x;
                ASSERT_TRUE(std::isfinite(*y)) << name(key) << " at " << x;
                EXPECT_GT(*y, 0) << name(key) << " at " << x;
                EXPECT_LE(*y, previous + 1e-9) << name(key) << " rises at " << x;
                previous = *y;
            }
        }
        // 0.5 past the last xmax, the search climbs to a missing segment and must return nothing.
        EXPECT_FALSE(evaluate(curve, curve.rbegin()->second.xmax + 0.5).has_value()) << name(key);
    }
    // All four formula types must appear across the catalogue's curves.
    EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4}));
}

// Applications run through the SQL steps of the selection: each step narrows the filter of the
// one before; `emptyAt` is the first step that leaves no row (-1: all leave rows, at least `atLeast`).
struct Application {
    // Label of the case, printed with its failures.
    const char* what;
    // WHERE fragments, each joined to the ones before it with And.
    std::vector<const char*> steps;
    // Index of the step expected to leave no rows, or -1 when no step should empty the result.
    int emptyAt;
    // Minimum row count after the last step; checked only when emptyAt is -1.
    int atLeast;
};

// Example: "rod horizontal too fast" keeps rows after the stroke and series step but none after
// the 1000 mm/s speed step, so emptyAt is 1.
TEST_F(CatalogueDataTest, TypicalApplicationsLeaveModelsAndExcessiveOnesStopAtTheirStep)
{
    const Application cases[] = {
        {"rod horizontal 5 kg 200 mm/s 3000 mm/s2",
         {"Stroke=100 And Series ='QDR'", "v_min <= 200 And V_Max_horizontal >= 200", "a_Max >= 3000",
          "m_Max_horizontal_3000 >= 5"},
         -1,
         10},
        {"rod horizontal too fast",
         {"Stroke=100 And Series ='QDR'", "v_min <= 1000 And V_Max_horizontal >= 1000"},
         1,
         0},
        {"rod horizontal too heavy",
         {"Stroke=100 And Series ='QDR'", "v_min <= 100 And V_Max_horizontal >= 100",
          "m_Max_horizontal_2000 >= 120"},
         2,
         0},
        {"rod above the highest acceleration", {"Stroke=100 And Series ='QDR'", "a_Max >= 3500"}, 1, 0},
        {"slider screw wall 10 kg 300 mm/s",
         {"Stroke=300 And Series ='QDS'", "a_Max >= 2000", "MountingID =1 And Drive_ID =2",
          "v_min <= 300 And V_Max_horizontal >= 300",
          "Ly_kb_Max >= 50 And Lz_kb_Max >= 50 And Lx_kb_Max >= 50"},
         -1,
         4},
        {"slider belt vertical overhang too long",
         {"Stroke=300 And Series ='QDS'", "MountingID =2", "Ly_st_Max >= 800 And Lz_st_Max >= 100"},
         2,
         0},
        {"slide table horizontal 2 kg 200 mm/s",
         {"Stroke=50 And Series ='QDT'", "a_Max >= 2000", "v_min <= 200 And V_Max_horizontal >= 200",
          "m_Max_horizontal >= 2"},
         -1,
         6},
        {"slide table too heavy",
         {"Stroke=50 And Series ='QDT'", "v_min <= 100 And V_Max_horizontal >= 100",
          "m_Max_horizontal >= 20"},
         2,
         0},
    };
    for (const Application& c : cases) {
        QString filter;
        int emptyAt = -1, left = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The filter grows step by step, so step i is run with steps 0 to i combined.
            filter += (i ? " And " : "") + QString(c.steps[i]);
            left = query("Select * From Actuator Where " + filter).rowCount();
            // Counting stops at the first empty step; left then stays 0 and later steps are not
            // run.
            if (left == 0) {
                emptyAt = int(i);
                break;
            }
        }
        EXPECT_EQ(emptyAt, c.emptyAt) << c.what;
        if (c.emptyAt < 0) {
            EXPECT_GE(left, c.atLeast) << c.what;
        }
    }
}

// Skips rods and servo rows; every other row's speed chart must exist.
TEST_F(CatalogueDataTest, CurveMassesMatchTheCatalogueAtLowSpeed)
{
    // Step-motor sliders and tables list the curve's low-speed mass as their nominal mass, and the
    // curve carries less at the highest speed than at the lowest.
    for (const Row& r : s_rows) {
        if (r.motor != 0 || r.series == "QDR") continue;
        const CurveKey key = speedChart(r);
        ASSERT_TRUE(s_curves.count(key)) << name(key);
        // A curve that cannot be read at a speed gives -1 here, which fails the checks below
        // instead of stopping the test.
        const double low = evaluate(s_curves.at(key), r.vMin).value_or(-1);
        const double high = evaluate(s_curves.at(key), r.vH).value_or(-1);
        // Vertical-mounting sliders and all tables must list the low-speed curve mass as mV, other
        // sliders as mH; EXPECT_DOUBLE_EQ allows only a few units of rounding.
        EXPECT_DOUBLE_EQ(low, r.mounting == 2 || r.series == "QDT" ? r.mV : r.mH) << r.model.toStdString();
        EXPECT_GT(high, 0) << r.model.toStdString();
        // The mass at the horizontal top speed must be positive and no larger than the mass at the
        // lowest speed.
        EXPECT_LE(high, low) << r.model.toStdString();
    }
}

} // namespace

/*
 * Checks the shipped gripper table row by row through the formulas that read it. SetUpTestSuite
 * reads every Gurippa row once, in ID order, into s_table and converts each one with GripRowAt
 * into s_rows. Row i of s_rows matches row i of s_table, because both come from that one query.
 * The tests then check the series, sizes and strokes, the three force curves and their
 * breakpoints, the span lines, the text and limit columns, and the stroke presets stored in
 * CommonValue.
 */
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/gripper/GripperConditions.h"
#include "sizing/gripper/GripperFormulas.h"
#include "support/TestSupport.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace sizing;

namespace {

class GripperCatalogue : public ::testing::Test {
  protected:
    // Runs once for the whole suite; a row that GripRowAt cannot convert stops the setup with that
    // row's error text.
    static void SetUpTestSuite()
    {
        TDM dm(testsupport::programDir());
        ASSERT_TRUE(dm.Connect().has_value()) << "build the program folder first";
        ASSERT_TRUE(dm.RunCommand("Select * From Gurippa Order By ID", s_table));
        for (int r = 0; r < s_table.rowCount(); ++r) {
            const auto row = GripRowAt(s_table, r);
            ASSERT_TRUE(row.has_value()) << row.error().toStdString();
            s_rows.push_back(*row);
        }
    }
    // static inline lets the table and rows persist across every test of the suite without a
    // separate definition.
    static inline DataTable s_table;
    static inline std::vector<TGripRow> s_rows;
};

// A segment's value at L is YMax minus L times Slope, so a positive slope makes it fall as L
// grows: YMax 50 and Slope 2 give 30 at L 10.
double segmentAt(const TGripSegment& s, double L)
{
    return s.YMax - L * s.Slope;
}

} // namespace

TEST_F(GripperCatalogue, ManyRowsOfTheThreeSeriesWithSizesAndStrokes)
{
    // Sizes are grouped per series, and rows are counted per pair of series and size.
    ASSERT_GE(s_rows.size(), 40u);
    std::map<QString, QSet<double>> sizes;
    std::map<std::pair<QString, double>, int> strokes;
    QSet<QString> models;
    for (const TGripRow& r : s_rows) {
        sizes[r.SeriesId].insert(r.SIZE_CM);
        ++strokes[{r.SeriesId, r.SIZE_CM}];
        // Each model number may appear only once.
        EXPECT_FALSE(models.contains(r.ModelNo)) << r.ModelNo.toStdString();
        models.insert(r.ModelNo);
        EXPECT_GT(r.STR_ALL, 0);
        EXPECT_LE(r.STR_ALL, 100); // the stroke field's upper limit
    }
    // Exactly three series, each with at least four sizes, and every pair of series and size with
    // at least two rows.
    EXPECT_EQ(sizes.size(), 3u);
    for (const QString& s : GripperSeriesCodes())
        EXPECT_GE(sizes[s].size(), 4u) << s.toStdString();
    for (const auto& [key, n] : strokes)
        EXPECT_GE(n, 2) << key.first.toStdString() << ' ' << key.second;
}

TEST_F(GripperCatalogue, CurvesFallAndMeetAtTheBreakpoints)
{
    // The breakpoints are listed in the same order as the curves below: 100, 70, 40.
    const TGripBreaks breaks[] = {Breaks100, Breaks70, Breaks40};
    for (const TGripRow& r : s_rows) {
        SCOPED_TRACE(r.ModelNo.toStdString());
        const std::array<TGripSegment, 3>* curves[] = {&r.Curve100, &r.Curve70, &r.Curve40};
        for (int c = 0; c < 3; ++c) {
            const auto& seg = *curves[c];
            for (const TGripSegment& s : seg)
                EXPECT_GT(s.Slope, 0);
            // Adjacent segments must give the same value at their shared breakpoint, within 1e-9,
            // so each curve has no jump.
            EXPECT_NEAR(segmentAt(seg[0], breaks[c].B1), segmentAt(seg[1], breaks[c].B1), 1e-9);
            EXPECT_NEAR(segmentAt(seg[1], breaks[c].B2), segmentAt(seg[2], breaks[c].B2), 1e-9);
        }
        // Every curve gives a force, strongest at 100 %, as far as the interpolation reads it.
        for (double L = 0; L <= r.OVH_ALL_40; L += 0.5) {
            // L steps by 0.5 from 0 up to OVH_ALL_40 inclusive, and at each step the 100 curve
            // beats the 70 curve, which beats the 40 curve.
            const double f100 = GripForce100(L, r);
            const double f70 = GripForce70(L, r);
            const double f40 = GripForce40(L, r, true);
            EXPECT_GT(f100, f70) << L;
            EXPECT_GT(f70, f40) << L;
            EXPECT_GT(f40, 0) << L;
            const double allowed = AllowedGripForce(L, r, true);
            EXPECT_GT(allowed, 0) << L;
            // The allowed force stays positive and never exceeds HAND_MAX.
            EXPECT_LE(allowed, r.HAND_MAX) << L;
        }
        // Past OVH_ALL_40 the allowed force is -1.
        EXPECT_EQ(AllowedGripForce(r.OVH_ALL_40 + 0.1, r, true), -1);
        EXPECT_LT(r.HAND_MIN, GripForce40(0, r, true));
    }
}

TEST_F(GripperCatalogue, SpanLinesJoinTheReaches)
{
    for (const TGripRow& r : s_rows) {
        SCOPED_TRACE(r.ModelNo.toStdString());
        // The reaches grow from the 100 curve to the 70 curve to the 40 curve.
        EXPECT_LT(r.OVH_ALL_100, r.OVH_ALL_70);
        EXPECT_LT(r.OVH_ALL_70, r.OVH_ALL_40);
        // Probing 1e-9 to each side of 100, 70 and 40 shows that the span lines meet the reaches
        // with no jump at the joins.
        EXPECT_NEAR(AllowedSpan(100 - 1e-9, r), r.OVH_ALL_100, 1e-6);
        EXPECT_NEAR(AllowedSpan(70 + 1e-9, r), r.OVH_ALL_70, 1e-6);
        EXPECT_NEAR(AllowedSpan(70 - 1e-9, r), r.OVH_ALL_70, 1e-6);
        EXPECT_NEAR(AllowedSpan(40 + 1e-9, r), r.OVH_ALL_40, 1e-6);
        double last = AllowedSpan(100, r);
        // Stepping down from 100 to 0 by 1, the allowed span never shrinks.
        for (double p = 99; p >= 0; p -= 1) {
            EXPECT_GE(AllowedSpan(p, r), last) << p;
            last = AllowedSpan(p, r);
        }
    }
}

TEST_F(GripperCatalogue, LoadsSpeedsTextsAndLimitsOfTheSeries)
{
    // Columns without a TGripRow field are read from s_table through indices looked up once by
    // name.
    const int speed = s_table.columnIndex("SP_MAX");
    const int oaMin = s_table.columnIndex("OA_SP_MIN");
    const int oaMax = s_table.columnIndex("OA_SP_MAX");
    const int hdMin = s_table.columnIndex("HD_MIN");
    const int hdMax = s_table.columnIndex("HD_MAX");
    std::map<QString, double> strongest;
    for (int i = 0; i < int(s_rows.size()); ++i) {
        const TGripRow& r = s_rows[std::size_t(i)];
        SCOPED_TRACE(r.ModelNo.toStdString());
        // QDPB rows have no load limits: all four are zero or less for QDPB and positive for the
        // other series.
        const bool loads = r.SeriesId != "QDPB";
        for (double limit : {r.FV_ALL, r.MP_ALL, r.MY_ALL, r.MR_ALL})
            EXPECT_EQ(limit > 0, loads);
        // The OA speeds form a positive range that lies within SP_MAX.
        EXPECT_GT(s_table.value(i, oaMin).toDouble(), 0);
        EXPECT_LT(s_table.value(i, oaMin).toDouble(), s_table.value(i, oaMax).toDouble());
        EXPECT_LE(s_table.value(i, oaMax).toDouble(), s_table.value(i, speed).toDouble());
        // The HD columns enclose the row's HAND_MIN and HAND_MAX.
        EXPECT_LE(s_table.value(i, hdMin).toDouble(), r.HAND_MIN);
        EXPECT_GE(s_table.value(i, hdMax).toDouble(), r.HAND_MAX);
        for (const char* text :
             {"Con", "Set_Soft", "Teach_Box", "Hand_Show", "OC_SP_RANGE", "OA_SP_RANGE", "GB_S", "GB_NS",
              "SHOCK", "OND_H", "STD_H", "WEIGHT_H", "POWER", "POWER_MIN", "POWER_MAX"})
            EXPECT_FALSE(s_table.value(i, text).toString().trimmed().isEmpty()) << text;
        double& best = strongest[r.SeriesId];
        // The map entry starts at 0.0 on first use and keeps the series' largest quotient. For
        // example, HAND_MAX 40, TN 2 and GripFrictionCap 0.2 give 9.8 * 4 / 0.4 = 98 and 40 / 98 ≈
        // 0.41. Each series' largest quotient must then reach the upper limit that
        // GripperMassLimits gives in Selection mode.
        best = std::max(best, r.HAND_MAX / (9.8 * 4 / (r.TN * GripFrictionCap)));
    }
    // The heaviest work the selection screen takes is held by the series' strongest model.
    for (const QString& s : GripperSeriesCodes())
        EXPECT_GE(strongest[s], GripperMassLimits(s, TGripperMode::Selection).second) << s.toStdString();
}

TEST_F(GripperCatalogue, StrokesAreAmongTheStrokePresetsOfTheirSeries)
{
    TDM dm(testsupport::programDir());
    ASSERT_TRUE(dm.Connect().has_value());
    // ParaID is 10 plus the series' index in GripperSeriesCodes, so the second series reads ParaID
    // 11 from the GripperFamily rows with SubUnitCategoryID 0.
    for (int s = 0; s < GripperSeriesCodes().size(); ++s) {
        const QString series = GripperSeriesCodes()[s];
        DataTable presets;
        ASSERT_TRUE(
            dm.RunCommand(QString("Select NumPopData From CommonValue Where SeriesID = %1 And ParaID = %2 "
                                  "And SubUnitCategoryID = 0")
                              .arg(GripperFamily)
                              .arg(10 + s),
                          presets));
        QSet<double> strokes;
        // The table cursor is walked from first to eof, gathering the preset strokes as numbers.
        for (presets.first(); !presets.eof(); presets.next())
            strokes.insert(presets.asFloat("NumPopData"));
        ASSERT_FALSE(strokes.isEmpty()) << series.toStdString();
        for (const TGripRow& r : s_rows)
            if (r.SeriesId == series) {
                // Each row's STR_ALL must equal one of its series' presets exactly.
                EXPECT_TRUE(strokes.contains(r.STR_ALL)) << r.ModelNo.toStdString();
            }
    }
}

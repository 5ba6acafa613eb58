/*
 * Checks the gripper sizing formulas against small hand-built rows. The cases cover tolerant
 * double comparisons, the three-segment grip-force curves at 100, 70 and 40 %, and the required
 * force from mass and friction or from an entered value. They also cover the allowed force and
 * span between the overhang reaches, the moments, and loading a model row from a DataTable. Most
 * tests run a table of cases through one function, with SCOPED_TRACE naming the failing case.
 * SteppedRow and Friction build the shared inputs, and GripRowAt is fed a one-row table in which a
 * case can change or drop a column.
 */
#include "sizing/core/DataTable.h"
#include "sizing/gripper/GripperFormulas.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// The largest double below x, so a case can sit one representable step short of a breakpoint and
// show which segment the breakpoint itself belongs to.
double below(double x)
{
    return std::nextafter(x, -Inf);
}

// Flat segments with a value of their own each, so the segment a length
// falls into shows in the force.
TGripRow SteppedRow()
{
    TGripRow r;
    r.ModelNo = "G1";
    r.TN = 2;
    r.HAND_MAX = 100;
    r.HAND_MIN = 28;
    // Each curve holds three (YMAX, SLOPE) pairs, one per segment, and the force is YMAX −
    // SLOPE·L. Slopes of 0 make every segment flat, so the force alone tells which segment was
    // used.
    r.Curve100 = {{{90, 0}, {80, 0}, {70, 0}}};
    r.Curve70 = {{{60, 0}, {50, 0}, {40, 0}}};
    r.Curve40 = {{{30, 0}, {25, 0}, {22, 0}}};
    // The reaches rise strictly, 20 < 30 < 40; GripRowAt refuses rows where two of them are equal.
    r.OVH_ALL_100 = 20;
    r.OVH_ALL_70 = 30;
    r.OVH_ALL_40 = 40;
    r.OYMAX_100_70 = 20;
    r.OSLOPE_100_70 = 10;
    r.OYMAX_70_40 = 30;
    r.OSLOPE_70_40 = 10;
    return r;
}

TGurippaCondition Friction(double mass, double friction)
{
    TGurippaCondition c;
    c.Series = "QDPA";
    c.UseFriction = true;
    c.Mass = mass;
    c.Friction = friction;
    return c;
}

} // namespace

TEST(GripperFormulas, TolerantComparisons)
{
    // The tolerance is relative away from zero: at 1e6 a difference of 1e-7 still counts as equal,
    // while at 1 a difference of 1e-11 does not. GripExactEpsilon separates even neighbouring
    // doubles.
    const struct {
        double a, b, eps;
        bool equal;
    } cases[] = {
        {1, 1 + 1e-13, GripEpsilon, true},
        {1, 1 + 1e-11, GripEpsilon, false},
        {0, 1e-13, GripEpsilon, true}, // near 0 the tolerance is absolute
        {1e6, 1e6 + 1e-7, GripEpsilon, true},
        {1e6, 1e6 + 1e-5, GripEpsilon, false},
        {27.9, below(27.9), GripExactEpsilon, false},
        {0.2, 0.2, GripExactEpsilon, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.a << " vs " << k.b);
        EXPECT_EQ(GripEquals(k.a, k.b, k.eps), k.equal);
        // An unequal pair must order both ways, smaller GripLess and larger GripGreater. An equal
        // pair must satisfy neither.
        EXPECT_EQ(GripLess(std::min(k.a, k.b), std::max(k.a, k.b), k.eps), !k.equal);
        EXPECT_EQ(GripGreater(std::max(k.a, k.b), std::min(k.a, k.b), k.eps), !k.equal);
        // The larger value is never GripLess than the smaller, whether or not the pair is equal.
        EXPECT_FALSE(GripLess(std::max(k.a, k.b), std::min(k.a, k.b), k.eps));
    }
}

TEST(GripperFormulas, BreakpointsTakeTheUpperSegment)
{
    const TGripRow r = SteppedRow();
    const struct {
        int curve;
        double L;
        double force;
    } cases[] = {
        {100, 0, 90},    {100, below(27.9), 90}, {100, 27.9, 80}, {100, below(55.6), 80},
        {100, 55.6, 70}, {70, below(26.5), 60},  {70, 26.5, 50},  {70, below(62.9), 50},
        {70, 62.9, 40},  {40, below(26.9), 30},  {40, 26.9, 25},  {40, below(41.6), 25},
        {40, 41.6, 22},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.curve << " % at L = " << k.L);
        // The 40 % curve is called with true, which leaves it uncapped by HAND_MIN (28), so the
        // flat values 30 and 25 show as they are.
        const double f = k.curve == 100  ? GripForce100(k.L, r)
                         : k.curve == 70 ? GripForce70(k.L, r)
                                         : GripForce40(k.L, r, true);
        EXPECT_EQ(f, k.force);
    }
}

TEST(GripperFormulas, SegmentsFallWithLAndAreCapped)
{
    TGripRow r = SteppedRow();
    // Worked numbers: at L 10 the first segment gives 120 − 10 = 110, capped to 100. At 27.9 the
    // second gives 106.05 − 13.95 = 92.1. At 60 the third gives 92.15 − 15 = 77.15.
    r.Curve100 = {{{120, 1}, {106.05, 0.5}, {92.15, 0.25}}};
    EXPECT_DOUBLE_EQ(GripForce100(10, r), 100); // 110 capped at HAND_MAX
    EXPECT_DOUBLE_EQ(GripForce100(25, r), 95);
    EXPECT_DOUBLE_EQ(GripForce100(27.9, r), 92.1);
    EXPECT_DOUBLE_EQ(GripForce100(60, r), 77.15);
    // The 40 % curve is capped at HAND_MIN only for a force entered directly.
    EXPECT_EQ(GripForce40(0, r, false), 28);
    EXPECT_EQ(GripForce40(0, r, true), 30);
    EXPECT_EQ(GripForce40(30, r, false), 25);
}

TEST(GripperFormulas, RequiredForceCapsTheFrictionAbove02)
{
    const struct {
        double mass, friction, tn, force;
    } cases[] = {
        {1, 0.2, 2, 98},          {1, 0.3, 2, 98}, // as 0.2
        {1, 0.2000000001, 2, 98}, {1, 0.1, 2, 196}, {0.5, 0.1, 4, 49},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "friction " << k.friction);
        // The results scale as mass / (friction · TN). Halving the friction doubles 98 to 196, and
        // mass 0.5 with TN 4 gives a quarter of 196, which is 49. Frictions above 0.2 give the
        // same 98 as 0.2.
        const auto f = RequiredGripForce(Friction(k.mass, k.friction), k.tn);
        ASSERT_TRUE(f.has_value()) << f.error().toStdString();
        EXPECT_DOUBLE_EQ(*f, k.force);
    }
    TGurippaCondition direct;
    direct.Grasp = 12.5;
    // A condition without UseFriction returns its Grasp value unchanged.
    EXPECT_EQ(RequiredGripForce(direct, 2).value(), 12.5);
    // The entered force needs no divisor: a TN of 0 does not matter then.
    EXPECT_EQ(RequiredGripForce(direct, 0).value(), 12.5);
}

TEST(GripperFormulas, RefusesWhatWouldDivideByZeroOrGiveNoNumber)
{
    TGurippaCondition noForce;
    const struct {
        const char* what;
        TGurippaCondition c;
        double tn;
        const char* named;
    } cases[] = {
        {"friction 0", Friction(1, 0), 2, "Friction"},
        {"negative friction", Friction(1, -0.1), 2, "Friction"},
        {"mass 0", Friction(0, 0.2), 2, "Mass"},
        {"negative mass", Friction(-1, 0.2), 2, "Mass"},
        {"TN 0", Friction(1, 0.2), 0, "TN"},
        {"negative TN", Friction(1, 0.2), -2, "TN"},
        {"TN not a number", Friction(1, 0.2), NaN, "TN"},
        {"mass not finite", Friction(Inf, 0.2), 2, "Mass"},
        {"force too large", Friction(1e308, 0.01), 2, "Mass"},
        {"no entered force", noForce, 2, "Grasp"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto f = RequiredGripForce(k.c, k.tn);
        // Streaming *f only runs when the value is unexpectedly present, so the failure message
        // shows the force that was computed.
        ASSERT_FALSE(f.has_value()) << *f;
        EXPECT_TRUE(f.error().contains(k.named)) << f.error().toStdString();
    }
    EXPECT_FALSE(LoadRatio(10, 0).has_value());
    // A ratio that overflows a double is refused rather than returned as infinity.
    EXPECT_FALSE(LoadRatio(1e308, 1e-10).has_value());
    // The ratio is a percentage: 50 / 80 · 100 = 62.5.
    EXPECT_DOUBLE_EQ(LoadRatio(50, 80).value(), 62.5);
}

TEST(GripperFormulas, AllowedForceFollowsTheRulesInOrder)
{
    const TGripRow r = SteppedRow(); // reaches 20, 30, 40
    const struct {
        double L;
        double allowed;
    } cases[] = {
        {0, 90},
        {20, 90},
        {20 + 1e-14, 90},    // equal to O100 within the tolerance: no interpolation
        {25, 60 + 0.5 * 30}, // between O100 and O70 (F100 90, F70 60 at 25)
        {30, 50},            // F70 at 30
        {35, 25 + 0.5 * 25}, // between O70 and O40 (F70 50, F40 25 at 35)
        {40, 25},            // F40 at 40, segment B
        {40.001, -1},        // beyond every curve
        {1e300, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "L = " << k.L);
        // Worked case at L 25: halfway from reach 20 to reach 30, so F70 60 plus half of (F100 90
        // − 60) gives 75.
        EXPECT_DOUBLE_EQ(AllowedGripForce(k.L, r, true), k.allowed);
    }
    TGripRow weak = r;
    weak.HAND_MAX = 70;
    // HAND_MAX bounds the allowed force, so the 90 of the first segment drops to 70.
    EXPECT_EQ(AllowedGripForce(0, weak, true), 70);

    QStringList trace{"earlier"};
    // The trace is appended after the entries already present. With false the 40 % value is capped
    // at HAND_MIN, so it reads 28 instead of 25.
    AllowedGripForce(25, r, false, &trace);
    EXPECT_EQ(trace, QStringList({"earlier", "HAND_JUD_100 = 90", "HAND_JUD_70 = 60", "HAND_JUD_40 = 28"}));
}

TEST(GripperFormulas, AllowedSpanByLoadRatio)
{
    const TGripRow r = SteppedRow();
    const struct {
        double p;
        double span;
    } cases[] = {
        {100, 20}, {100 + 1e-11, 20}, {100.5, -1}, {85, 25}, {70, 30},
        {55, 35},  {40, 40},          {10, 40},    {0, 40},  {-0.5, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "p = " << k.p);
        // The span runs linearly between the reaches: 85 % lies midway between 100 % → 20 and 70 %
        // → 30, giving 25. Anything at or below 40 % keeps 40. Ratios above 100 beyond tolerance,
        // or below 0, give −1.
        EXPECT_NEAR(AllowedSpan(k.p, r), k.span, 1e-12);
    }
}

TEST(GripperFormulas, MomentsInNewtonMetres)
{
    TGurippaCondition c;
    c.MP_F = 10;
    c.MP_L = 50;
    c.MY_F = 4;
    c.MY_H = 250;
    c.MR_F = 0;
    c.MR_L = 100;
    const TGripMoments m = GripMoments(c);
    // Force times length over 1000: 10 · 50 / 1000 = 0.5 and 4 · 250 / 1000 = 1.
    EXPECT_DOUBLE_EQ(m.Mp, 0.5);
    EXPECT_DOUBLE_EQ(m.My, 1);
    EXPECT_EQ(m.Mr, 0);
}

TEST(GripperFormulas, RowsThatWouldDivideByZeroAreRefusedNamingModelAndColumn)
{
    const QStringList numbers = {"STR_ALL",      "SIZE_CM",       "TN",          "HAND_MAX",
                                 "HAND_MIN",     "OVH_ALL_100",   "OVH_ALL_70",  "OVH_ALL_40",
                                 "OYMAX_100_70", "OSLOPE_100_70", "OYMAX_70_40", "OSLOPE_70_40",
                                 "FV_ALL",       "MP_ALL",        "MY_ALL",      "MR_ALL"};
    QStringList curves;
    for (const char* level : {"100", "70", "40"})
        for (const char* seg : {"A", "B", "C"})
            curves << QString("YMAX_%1%2").arg(level, seg) << QString("SLOPE_%1%2").arg(level, seg);
    // Builds a one-row table in which every numeric column is 2.0, except OVH_ALL_70 at 30 and
    // OVH_ALL_40 at 40, so the reaches rise 2 < 30 < 40. Changes override a value and drop leaves
    // a column out. The row is appended before open().
    auto table = [&](const QHash<QString, QVariant>& changes, const QString& drop = {}) {
        DataTable t;
        QVector<QVariant> values;
        auto add = [&](const QString& name, QMetaType::Type type, QVariant v) {
            if (name == drop) return;
            t.appendColumn(name, type);
            values.append(changes.contains(name) ? changes[name] : v);
        };
        add("ID", QMetaType::LongLong, 7);
        add("SERIES_ID", QMetaType::QString, "QDPA");
        add("Model_No", QMetaType::QString, "G7");
        for (const QString& n : numbers + curves)
            add(n, QMetaType::Double, n == "OVH_ALL_70" ? 30.0 : n == "OVH_ALL_40" ? 40.0 : 2.0);
        t.appendRow(values);
        t.open();
        return t;
    };
    // The unchanged table loads, so each refusal below comes from its one change.
    ASSERT_TRUE(GripRowAt(table({}), 0).has_value());
    const struct {
        const char* what;
        QHash<QString, QVariant> changes;
        QString drop;
        QStringList named;
    } cases[] = {
        {"TN 0", {{"TN", 0.0}}, {}, {"G7", "TN"}},
        {"TN empty", {{"TN", QVariant()}}, {}, {"G7", "TN"}},
        {"O70 = O100", {{"OVH_ALL_100", 30.0}}, {}, {"G7", "OVH_ALL_70", "OVH_ALL_100"}},
        {"O40 = O70", {{"OVH_ALL_40", 30.0}}, {}, {"G7", "OVH_ALL_40", "OVH_ALL_70"}},
        {"a slope that is no number", {{"SLOPE_70B", "steep"}}, {}, {"G7", "SLOPE_70B"}},
        {"no column", {}, "OSLOPE_70_40", {"OSLOPE_70_40"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto row = GripRowAt(table(k.changes, k.drop), 0);
        ASSERT_FALSE(row.has_value());
        for (const QString& n : k.named)
            EXPECT_TRUE(row.error().contains(n)) << row.error().toStdString();
    }
}

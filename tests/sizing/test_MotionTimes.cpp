#include "sizing/result/MotionTimes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

constexpr double Eps = 1e-9;

void expectAxis(const TAxis& axis, double max, double increment, const char* what)
{
    EXPECT_NEAR(axis.Max, max, 1e-12) << what;
    EXPECT_NEAR(axis.Increment, increment, 1e-12) << what;
}

// Time never runs backwards and every value is a number.
void expectWellFormed(const QVector<QPointF>& series)
{
    ASSERT_FALSE(series.isEmpty());
    for (int i = 0; i < series.size(); ++i) {
        EXPECT_TRUE(std::isfinite(series[i].x()) && std::isfinite(series[i].y())) << i;
        if (i > 0) {
            EXPECT_GE(series[i].x(), series[i - 1].x()) << i;
        }
    }
}

} // namespace

struct AxisCase {
    double in;
    double max;
    double increment;
};

TEST(MotionTimes, LengthAxis)
{
    for (const AxisCase& c : {AxisCase{100, 120, 30},
                              {19.4, 20, 5},
                              {19.5, 40, 10},
                              {20, 40, 10},
                              {1000, 1020, 255},
                              {0.4, 20, 5}}) {
        SCOPED_TRACE(c.in);
        expectAxis(ScaleLengthAxis(c.in), c.max, c.increment, "length");
    }
}

TEST(MotionTimes, SpeedAxis)
{
    for (const AxisCase& c :
         {AxisCase{200, 210, 70}, {29.4, 30, 10}, {30, 60, 20}, {1000, 1020, 340}, {50, 60, 20}}) {
        SCOPED_TRACE(c.in);
        expectAxis(ScaleSpeedAxis(c.in), c.max, c.increment, "speed");
    }
}

TEST(MotionTimes, TimeAxis)
{
    // Mantissa steps: 0.5 up to 3, 1 up to 5, 2 above; the maximum is the next
    // step above the mantissa unless the mantissa sits on a step.
    for (const AxisCase& c : {AxisCase{0.37, 0.4, 0.1},
                              {2.4, 2.5, 0.5},
                              {3, 3, 0.5},
                              {0.65, 0.8, 0.2},
                              {1.581, 2, 0.5},
                              {12, 15, 5},
                              {7, 8, 2},
                              {4, 4, 1},
                              {1, 1, 0.5},
                              {0.1, 0.1, 0.02},
                              {123.4, 150, 50},
                              {3.4875, 4, 1}}) {
        SCOPED_TRACE(c.in);
        expectAxis(ScaleTimeAxis(c.in), c.max, c.increment, "time");
    }
    // No move, no time: the axis of one second rather than an endless loop.
    for (double t :
         {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        expectAxis(ScaleTimeAxis(t), 1, 0.5, "degenerate");
}

struct TransferCase {
    const char* name;
    double V, S, a2, a1, R;
    double T1, T2, T3, T;
    int speedPoints, positionPoints;
};

TEST(MotionTimes, TransferTimesAndChart)
{
    const double tri = std::sqrt(0.02);
    const TransferCase cases[] = {
        // ta 0.1, td 0.2, Sa 30 < 100: cruise (100 - 30) / 200 = 0.35 s.
        {"trapezoid", 200, 100, 1000, 2000, 0, 0.1, 0.35, 0.2, 0.65, 5, 203},
        {"trapezoid with rest", 200, 100, 1000, 2000, 0.2, 0.1, 0.35, 0.2, 0.85, 5, 203},
        // Sa 40 > 20: the speed is never reached, peak sqrt(2·20·1000/2) = 141.4.
        {"triangle", 200, 20, 1000, 1000, 0, tri, 0, tri, 2 * tri, 4, 202},
        {"triangle, unequal ramps", 200, 20, 1000, 2000, 0, std::sqrt(1.0 / 150), 0, std::sqrt(40.0 / 1500),
         std::sqrt(1.0 / 150) + std::sqrt(40.0 / 1500), 4, 202},
        // S exactly Sa (40): no cruise phase, T2 = 0, the triangle formulas.
        {"stroke equal to ramp distance", 200, 40, 1000, 1000, 0, 0.2, 0, 0.2, 0.4, 4, 202},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = CalcTransferTime(c.V, c.S, c.a2, c.a1, c.R);
        ASSERT_TRUE(r.has_value()) << r.error().Text.toStdString();
        EXPECT_NEAR(r->T1, c.T1, Eps);
        EXPECT_NEAR(r->T2, c.T2, Eps);
        EXPECT_NEAR(r->T3, c.T3, Eps);
        EXPECT_NEAR(r->T, c.T, Eps);
        EXPECT_FALSE(r->HasT5);
        EXPECT_EQ(r->Speed.size(), c.speedPoints);
        EXPECT_EQ(r->Position.size(), c.positionPoints);
        expectWellFormed(r->Speed);
        expectWellFormed(r->Position);

        // Starts at rest, ends at rest at the total time, having covered the stroke.
        EXPECT_EQ(r->Speed.first(), QPointF(0, 0));
        EXPECT_NEAR(r->Speed.last().x(), c.T, Eps);
        EXPECT_NEAR(r->Speed.last().y(), 0, Eps);
        EXPECT_NEAR(r->Speed[1].y(), c.a1 * c.T1, Eps);
        EXPECT_EQ(r->Position.first(), QPointF(0, 0));
        EXPECT_NEAR(r->Position.last().x(), c.T, Eps);
        EXPECT_NEAR(r->Position.last().y(), c.S, 1e-9);
        EXPECT_NEAR(r->Position[100].x(), c.T1, Eps);
        EXPECT_NEAR(r->Position[100].y(), c.a1 / 2 * c.T1 * c.T1, Eps);
        // The resting time holds the speed at 0 and the position at the end.
        EXPECT_NEAR(r->Speed[r->Speed.size() - 2].y(), 0, 1e-9);
        EXPECT_NEAR(r->Speed[r->Speed.size() - 2].x(), c.T - c.R, Eps);
        EXPECT_NEAR(r->Position[r->Position.size() - 2].x(), c.T - c.R, Eps);

        expectAxis(r->Right, ScaleLengthAxis(c.S).Max, ScaleLengthAxis(c.S).Increment, "right");
        expectAxis(r->Left, ScaleSpeedAxis(c.V).Max, ScaleSpeedAxis(c.V).Increment, "left");
        expectAxis(r->Bottom, ScaleTimeAxis(c.T).Max, ScaleTimeAxis(c.T).Increment, "bottom");
    }
}

TEST(MotionTimes, TransferAxesOfTheWorkedExample)
{
    const auto r = CalcTransferTime(200, 100, 1000, 2000, 0);
    ASSERT_TRUE(r.has_value());
    expectAxis(r->Right, 120, 30, "right");
    expectAxis(r->Left, 210, 70, "left");
    expectAxis(r->Bottom, 0.8, 0.2, "bottom");
    // Cruise: the third point is (T1 + T2, V).
    EXPECT_NEAR(r->Speed[2].x(), 0.45, Eps);
    EXPECT_NEAR(r->Speed[2].y(), 200, Eps);
    EXPECT_NEAR(r->Position[101].y(), 10 + 70, Eps);
}

TEST(MotionTimes, TransferWithRestingTimeThatIsNoTimeCountsNoRest)
{
    for (double R : {-0.5, std::numeric_limits<double>::quiet_NaN()}) {
        const auto r = CalcTransferTime(200, 100, 1000, 2000, R);
        ASSERT_TRUE(r.has_value());
        EXPECT_NEAR(r->T, 0.65, Eps);
    }
}

struct PushCase {
    const char* name;
    double Vp, P, S, V, a2, a1;
    double T1, T2, T3, T5, T;
    int speedPoints, positionPoints;
    double leftMax;     // from V, or from Vp when pushing is faster
    double endOfChange; // position at T1 + T2 + T3
};

TEST(MotionTimes, PushingTimesAndChart)
{
    const double t1 = std::sqrt(0.0302);
    const PushCase cases[] = {
        // Sa 20 + Sd 19.8 <= 80: V is reached; T2 = (80 - 39.8) / 200. The change
        // phase is drawn as if slowing to 0 (20 + 40.2 + 16.2), then a jump to P.
        {"slowing to Vp", 20, 80, 100, 200, 1000, 1000, 0.2, 0.201, 0.18, 1, 1.581, 5, 203, 210, 76.4},
        // Sa + Sd = 39.8 > 30: V never reached.
        {"triangle", 20, 30, 100, 200, 1000, 1000, t1, 0, (1000 * t1 - 20) / 1000, 3.5,
         t1 + (1000 * t1 - 20) / 1000 + 3.5, 4, 202, 210,
         500 * t1 * t1 + 500 * std::pow((1000 * t1 - 20) / 1000, 2)},
        // Vp above V: 0.2 + 48.75 at V, then up to Vp over 1.05 mm, exactly at P.
        {"speeding up to Vp", 50, 50, 100, 20, 1000, 1000, 0.02, 2.4375, 0.03, 1, 3.4875, 5, 203, 60, 50},
        // P at the least reachable point: Vp²/(2·a1) = 0.2 gives T3 = 0.
        {"start point at the limit, Vp below V", 20, 0.2, 100, 200, 1000, 1000, 0.02, 0, 0, 99.8 / 20,
         0.02 + 99.8 / 20, 4, 202, 210, 0.2},
        // V²/(2·a1) + (Vp² - V²)/(2·a2) = 1.25 gives T2 = 0.
        {"start point at the limit, Vp above V", 50, 1.25, 100, 20, 1000, 1000, 0.02, 0, 0.03, 98.75 / 50,
         0.05 + 98.75 / 50, 5, 203, 60, 1.25},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = CalcPushingTime(c.Vp, c.P, c.S, c.V, c.a2, c.a1);
        ASSERT_TRUE(r.has_value()) << r.error().Text.toStdString();
        EXPECT_TRUE(r->HasT5);
        EXPECT_NEAR(r->T1, c.T1, Eps);
        EXPECT_NEAR(r->T2, c.T2, Eps);
        EXPECT_NEAR(r->T3, c.T3, Eps);
        EXPECT_NEAR(r->T5, c.T5, Eps);
        EXPECT_NEAR(r->T, c.T, Eps); // no resting time in a pushing move
        EXPECT_EQ(r->Speed.size(), c.speedPoints);
        EXPECT_EQ(r->Position.size(), c.positionPoints);
        expectWellFormed(r->Speed);
        expectWellFormed(r->Position);

        EXPECT_EQ(r->Speed.first(), QPointF(0, 0));
        EXPECT_NEAR(r->Speed.last().x(), c.T, Eps);
        EXPECT_NEAR(r->Speed.last().y(), c.Vp, Eps);
        // Before pushing the speed is Vp, whichever way it changed.
        EXPECT_NEAR(r->Speed[r->Speed.size() - 2].y(), c.Vp, 1e-9);
        EXPECT_NEAR(r->Position.last().x(), c.T, Eps);
        EXPECT_NEAR(r->Position.last().y(), c.S, 1e-9);
        EXPECT_NEAR(r->Position[r->Position.size() - 2].x(), c.T1 + c.T2 + c.T3, Eps);
        EXPECT_NEAR(r->Position[r->Position.size() - 2].y(), c.endOfChange, 1e-9);
        EXPECT_NEAR(r->Left.Max, c.leftMax, 1e-12);
        expectAxis(r->Right, 120, 30, "right");
        expectAxis(r->Bottom, ScaleTimeAxis(c.T).Max, ScaleTimeAxis(c.T).Increment, "bottom");
    }
}

TEST(MotionTimes, PushingSpeedCurveRisesFromVToVp)
{
    const auto r = CalcPushingTime(50, 50, 100, 20, 1000, 1000);
    ASSERT_TRUE(r.has_value());
    ASSERT_EQ(r->Speed.size(), 5);
    EXPECT_NEAR(r->Speed[2].y(), 20, Eps);
    EXPECT_NEAR(r->Speed[3].y(), 50, Eps);
    EXPECT_GT(r->Speed[3].x(), r->Speed[2].x());
}

TEST(MotionTimes, UnreachableStartPointGivesTheMessageAndNoTimes)
{
    struct Case {
        const char* name;
        double Vp, P, V;
    };
    for (const Case& c : {Case{"Vp below V, just short of 0.2", 20, 0.19, 200},
                          Case{"Vp above V, just short of 1.25", 50, 1.24, 20}, Case{"at 0", 20, 0, 200},
                          Case{"negative", 20, -5, 200}}) {
        SCOPED_TRACE(c.name);
        const auto r = CalcPushingTime(c.Vp, c.P, 100, c.V, 1000, 1000);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, TMotionError::Kind::StartPointUnreachable);
        EXPECT_EQ(r.error().MessageKey, "MSGPRESSSPEED");
    }
}

TEST(MotionTimes, BadInputsAreRefusedNamingTheValue)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double V, S, a2, a1;
        const char* input;
    };
    for (const Case& c :
         {Case{0, 100, 1000, 1000, "Speed"}, Case{-200, 100, 1000, 1000, "Speed"},
          Case{nan, 100, 1000, 1000, "Speed"}, Case{200, 0, 1000, 1000, "Stroke"},
          Case{200, inf, 1000, 1000, "Stroke"}, Case{200, 100, 0, 1000, "Deceleration"},
          Case{200, 100, 1000, -1, "Acceleration"}, Case{200, 100, 1000, nan, "Acceleration"}}) {
        SCOPED_TRACE(c.input);
        const auto t = CalcTransferTime(c.V, c.S, c.a2, c.a1, 0);
        ASSERT_FALSE(t.has_value());
        EXPECT_EQ(t.error().kind, TMotionError::Kind::BadInput);
        EXPECT_EQ(t.error().Input, c.input);
        EXPECT_TRUE(t.error().MessageKey.isEmpty());
        EXPECT_FALSE(t.error().Text.isEmpty());

        const auto p =
            CalcPushingTime(20, std::isfinite(c.S) && c.S > 0 ? c.S * 0.8 : 80, c.S, c.V, c.a2, c.a1);
        ASSERT_FALSE(p.has_value());
        EXPECT_EQ(p.error().kind, TMotionError::Kind::BadInput);
        EXPECT_EQ(p.error().Input, c.input);
    }

    for (double Vp : {0.0, -20.0, nan}) {
        const auto p = CalcPushingTime(Vp, 80, 100, 200, 1000, 1000);
        ASSERT_FALSE(p.has_value());
        EXPECT_EQ(p.error().Input, "PushingSpeed");
    }
    // A start point beyond the stroke end would push for a negative time.
    for (double P : {100.5, nan}) {
        const auto p = CalcPushingTime(20, P, 100, 200, 1000, 1000);
        ASSERT_FALSE(p.has_value());
        EXPECT_EQ(p.error().kind, TMotionError::Kind::BadInput);
        EXPECT_EQ(p.error().Input, "StartPoint");
    }
    // At the stroke end exactly: no pushing phase, still a result.
    const auto atEnd = CalcPushingTime(20, 100, 100, 200, 1000, 1000);
    ASSERT_TRUE(atEnd.has_value());
    EXPECT_EQ(atEnd->T5, 0);

    // Finite but extreme values that overflow on the way are refused too.
    const auto huge = CalcTransferTime(1e300, 1e300, 1e-300, 1e-300, 0);
    ASSERT_FALSE(huge.has_value());
    EXPECT_EQ(huge.error().kind, TMotionError::Kind::BadInput);
}

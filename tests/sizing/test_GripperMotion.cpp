/*
 * Checks the gripper motion calculation, covering positioning as an accelerate–cruise–decelerate
 * profile and pushing with a change to the pushing speed before a constant-speed push. It also
 * covers the chart axes derived from the result, input refusal and the limits drawn from a model
 * row. The expected times and distances are worked out by hand from v = a·t and s = v²/(2a) in the
 * comments beside each case. The helpers check the returned series for shape rather than every
 * point: finite and time-ordered, position rising no faster than the fastest speed, and the end
 * reached.
 */
#include "sizing/gripper/GripperMotion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace sizing;

namespace {

constexpr double Eps = 1e-9;
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void expectAxis(const TAxis& axis, double max, double increment, const char* what)
{
    EXPECT_NEAR(axis.Max, max, 1e-12) << what;
    EXPECT_NEAR(axis.Increment, increment, 1e-12) << what;
}

void expectPoint(const QPointF& p, double t, double v, const char* what)
{
    EXPECT_NEAR(p.x(), t, Eps) << what;
    EXPECT_NEAR(p.y(), v, Eps) << what;
}

// Every point a number, time never running backwards.
void expectWellFormed(const QVector<QPointF>& series)
{
    for (int i = 0; i < series.size(); ++i) {
        EXPECT_TRUE(std::isfinite(series[i].x()) && std::isfinite(series[i].y())) << i;
        if (i > 0) {
            EXPECT_GE(series[i].x(), series[i - 1].x()) << i;
        }
    }
}

// The position only grows and never faster than the fastest speed of the
// move: a jump between two parts of the path would need more.
void expectContinuousPosition(const TMotionResult& r, double end)
{
    expectWellFormed(r.Position);
    double fastest = 0;
    // The speed series holds the corners of the profile, so its largest y is the peak speed that
    // bounds every position step.
    for (const QPointF& p : r.Speed)
        fastest = std::max(fastest, p.y());
    for (int i = 1; i < r.Position.size(); ++i) {
        const double dx = r.Position[i].y() - r.Position[i - 1].y();
        // Position may not fall by more than rounding, and may not rise faster than the peak speed
        // over the time step.
        EXPECT_GE(dx, -Eps) << i;
        EXPECT_LE(dx, fastest * (r.Position[i].x() - r.Position[i - 1].x()) + Eps) << i;
    }
    // The end tolerance is relative, so large strokes are not held to an absolute 1e-9.
    EXPECT_NEAR(r.Position.back().y(), end, 1e-9 * std::max(1.0, end));
}

struct SpeedPoint {
    double t;
    double v;
};

void expectSpeedSeries(const QVector<QPointF>& speed, std::initializer_list<SpeedPoint> points)
{
    // ASSERT_EQ in a void helper returns only from the helper; the caller's test continues.
    ASSERT_EQ(speed.size(), qsizetype(points.size()));
    int i = 0;
    for (const SpeedPoint& p : points) {
        SCOPED_TRACE(i);
        expectPoint(speed[i++], p.t, p.v, "speed point");
    }
}

struct AxisCase {
    double in;
    double max;
    double increment;
};

} // namespace

TEST(GripperMotion, TimeAxis)
{
    // The expected max is T rounded up to a multiple of a step chosen from the mantissa m. The
    // step is 0.2 up to m 1.5, 0.5 up to 3, 1 up to 5 and 2 beyond, times the power of ten. For
    // example, 123.4 has m 1.234, so the step is 0.2·100 = 20 and the max is 140. For 3.2 the step
    // is 1, giving 4, and for 1.49 the step is 0.2, giving 1.6.
    for (const AxisCase& c : {
             AxisCase{7, 8, 2},
             {2, 2, 0.5},
             {0.75, 0.8, 0.2},
             {0.5, 0.5, 0.1},
             // Exact powers of ten: 1 and 10 give the mantissa 1, 0.1 the mantissa 10.
             {1, 1, 0.2},
             {10, 10, 2},
             {0.1, 0.1, 0.02},
             {0.001, 0.001, 0.0002},
             // The step changes at m = 1.5, 3 and 5; these values sit on a step.
             {1.5, 1.5, 0.5},
             {15, 15, 5},
             {3, 3, 0.5},
             {0.3, 0.3, 0.05},
             {5, 5, 1},
             {50, 50, 10},
             // Just off the boundaries.
             {1.4, 1.4, 0.2},
             {1.49, 1.6, 0.2},
             {1.51, 2, 0.5},
             {3.2, 4, 1},
             {5.5, 6, 2},
             {9.99, 10, 2},
             {123.4, 140, 20},
             {0.641, 0.8, 0.2},
             {0.34375, 0.4, 0.1},
             {1.3, 1.4, 0.2},
             // Whether the mantissa sits on a step is decided on five
             // decimals: a sixth is not seen, and the top (its one-decimal
             // truncation) lies a hair below T; a fifth is.
             {4.000001, 4, 1},
             {4.00002, 5, 1},
             {0.400001, 0.4, 0.1},
         }) {
        SCOPED_TRACE(c.in);
        const auto axis = GripperTimeAxis(c.in);
        ASSERT_TRUE(axis.has_value());
        expectAxis(*axis, c.max, c.increment, "time");
    }
}

TEST(GripperMotion, TimeAxisRefusesWhatIsNoTime)
{
    // No time, or one whose axis would overflow or vanish: refused, never an
    // endless mantissa loop or an infinite label.
    for (double T : {0.0, -1.0, -0.5, NaN, Inf, -Inf, 1.7e308, 5e-324}) {
        SCOPED_TRACE(T);
        const auto axis = GripperTimeAxis(T);
        ASSERT_FALSE(axis.has_value());
        EXPECT_EQ(axis.error().kind, TMotionError::Kind::BadInput);
        EXPECT_EQ(axis.error().Input, "T");
    }
}

TEST(GripperMotion, PositionAndSpeedAxes)
{
    // The position axis max is the next multiple of 20 strictly above the value rounded to an
    // integer, and the increment is a quarter of it: 150 → 160, 40 and 20 → 40, 10.
    for (const AxisCase& c : {AxisCase{150, 160, 40},
                              {10, 20, 5},
                              {19.4, 20, 5},
                              {19.5, 40, 10}, // 19.5 is nearest to 20 (ties to even)
                              {20, 40, 10},
                              {0.5, 20, 5},
                              {20.5, 40, 10}}) {
        SCOPED_TRACE(c.in);
        const auto axis = GripperPositionAxis(c.in);
        ASSERT_TRUE(axis.has_value());
        expectAxis(*axis, c.max, c.increment, "position");
    }
    // The speed axis uses multiples of 30 and a third as increment: 100 → 120, 40 and 200 → 210,
    // 70.
    for (const AxisCase& c :
         {AxisCase{100, 120, 40}, {5, 30, 10}, {29.4, 30, 10}, {30, 60, 20}, {50, 60, 20}, {200, 210, 70}}) {
        SCOPED_TRACE(c.in);
        const auto axis = GripperSpeedAxis(c.in);
        ASSERT_TRUE(axis.has_value());
        expectAxis(*axis, c.max, c.increment, "speed");
    }
    for (double x : {0.0, -10.0, NaN, Inf}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(GripperPositionAxis(x).has_value());
        EXPECT_FALSE(GripperSpeedAxis(x).has_value());
    }
}

TEST(GripperMotion, PositioningWithConstantSpeed)
{
    // Sr = 5 mm of 10: 0.05 s up, 0.05 s at 100 mm/s, 0.05 s down.
    const auto r = CalcGripperPositioning(100, 2000, 2000, 10);
    ASSERT_TRUE(r.has_value()) << r.error().Text.toStdString();
    EXPECT_NEAR(r->T1, 0.05, Eps);
    EXPECT_NEAR(r->T2, 0.05, Eps);
    EXPECT_NEAR(r->T3, 0.05, Eps);
    EXPECT_EQ(r->T5, 0);
    EXPECT_FALSE(r->HasT5);
    EXPECT_NEAR(r->T, 0.15, Eps);
    // The speed series repeats its last point at 0.15 because positioning has no pushing phase;
    // the position series does the same below.
    expectSpeedSeries(r->Speed, {{0, 0}, {0.05, 100}, {0.1, 100}, {0.15, 0}, {0.15, 0}});

    // 101 points from 0 to the end of acceleration, one at the end of constant speed, 100 during
    // deceleration, and the repeated end point, 203 in all.
    ASSERT_EQ(r->Position.size(), 203);
    expectPoint(r->Position[0], 0, 0, "start");
    expectPoint(r->Position[1], 0.0005, 2000 * 0.0005 * 0.0005 / 2, "first acceleration point");
    expectPoint(r->Position[100], 0.05, 2.5, "end of acceleration");
    expectPoint(r->Position[101], 0.1, 7.5, "end of constant speed");
    // The deceleration point is measured back from the end: 10 minus d/2 times the remaining
    // 0.0495 s squared.
    expectPoint(r->Position[102], 0.1005, 7.5 + 2000 * 0.05 * 0.05 / 2 - 1000 * 0.0495 * 0.0495,
                "deceleration");
    expectPoint(r->Position[201], 0.15, 10, "end of deceleration");
    expectPoint(r->Position[202], 0.15, 10, "end point");
    expectContinuousPosition(*r, 10);

    expectAxis(r->Right, 20, 5, "position");
    expectAxis(r->Left, 120, 40, "speed");
    expectAxis(r->Bottom, 0.15, 0.05, "time");
}

TEST(GripperMotion, PositioningWithoutConstantSpeed)
{
    // 4 mm is less than the 5 mm of a full ramp up and down.
    const auto r = CalcGripperPositioning(100, 2000, 2000, 4);
    ASSERT_TRUE(r.has_value());
    // With a = d, each half covers S/2 = a·t1²/2, so t1 = √(S/a) = √(4/2000).
    const double t1 = std::sqrt(0.002);
    EXPECT_NEAR(r->T1, t1, Eps);
    EXPECT_NEAR(r->T1, 0.0447, 1e-4);
    EXPECT_NEAR(r->T3, t1, Eps);
    EXPECT_EQ(r->T2, 0);
    EXPECT_NEAR(r->T, 2 * t1, Eps);
    expectSpeedSeries(r->Speed, {{0, 0}, {t1, 2000 * t1}, {2 * t1, 0}, {2 * t1, 0}});
    // There is no constant-speed point, so there is one fewer point than in the 203 of the full
    // profile.
    ASSERT_EQ(r->Position.size(), 202);
    expectPoint(r->Position[100], t1, 2, "top of the triangle");
    expectPoint(r->Position[201], 2 * t1, 4, "end point");
    expectContinuousPosition(*r, 4);
    expectAxis(r->Right, 20, 5, "position");
    // T = 0.0894…: mantissa 8.94, step 2, top 10.
    expectAxis(r->Bottom, 0.1, 0.02, "time");
}

TEST(GripperMotion, PositioningWithUnequalRamps)
{
    struct Case {
        double V, a, d, S;
        double t1, t2, t3;
        int speedPoints, positionPoints;
    };
    // The peaks meet with a·t1 = d·t3, and S = a·t1²/2 + d·t3²/2. So t1² = 2S / (a + a²/d), and
    // likewise t3² = 2S / (d + d²/a).
    const double triangleT1 = std::sqrt(2 * 10 / (1000 + 1000.0 * 1000 / 4000));
    const double triangleT3 = std::sqrt(2 * 10 / (4000 + 4000.0 * 4000 / 1000));
    for (const Case& c : {
             // Sr = 25: 0.2 s up, 0.375 s at 200, 0.05 s down.
             Case{200, 1000, 4000, 100, 0.2, 0.375, 0.05, 5, 203},
             Case{200, 1000, 4000, 10, triangleT1, 0, triangleT3, 4, 202},
             // Exactly Sr: no constant-speed phase, and the triangle reaches V.
             Case{100, 2000, 2000, 5, 0.05, 0, 0.05, 4, 202},
         }) {
        SCOPED_TRACE(c.S);
        const auto r = CalcGripperPositioning(c.V, c.a, c.d, c.S);
        ASSERT_TRUE(r.has_value());
        EXPECT_NEAR(r->T1, c.t1, Eps);
        EXPECT_NEAR(r->T2, c.t2, Eps);
        EXPECT_NEAR(r->T3, c.t3, Eps);
        EXPECT_NEAR(r->T, c.t1 + c.t2 + c.t3, Eps);
        EXPECT_EQ(r->Speed.size(), c.speedPoints);
        EXPECT_EQ(r->Position.size(), c.positionPoints);
        // The ramps meet: the peak reached by accelerating is the one left by decelerating.
        EXPECT_NEAR(c.a * r->T1, c.d * r->T3, 1e-6);
        expectPoint(r->Speed.back(), r->T, 0, "at rest");
        expectWellFormed(r->Speed);
        expectContinuousPosition(*r, c.S);
        expectPoint(r->Position.back(), r->T, c.S, "end point");
    }
}

TEST(GripperMotion, PushingSlowingDownAfterReachingV)
{
    // Sa = 2.5, Sd = 2.4: 0.05 s up, 0.051 s at 100, 0.04 s down to 20, 0.5 s pushing.
    const auto r = CalcGripperPushing(100, 2000, 2000, 20, 20, 10);
    ASSERT_TRUE(r.has_value()) << r.error().Text.toStdString();
    EXPECT_TRUE(r->HasT5);
    EXPECT_NEAR(r->T1, 0.05, Eps);
    EXPECT_NEAR(r->T2, 0.051, Eps);
    EXPECT_NEAR(r->T3, 0.04, Eps);
    EXPECT_NEAR(r->T5, 0.5, Eps);
    EXPECT_NEAR(r->T, 0.641, Eps);
    expectSpeedSeries(r->Speed, {{0, 0}, {0.05, 100}, {0.101, 100}, {0.141, 20}, {0.641, 20}});
    ASSERT_EQ(r->Position.size(), 203);
    expectPoint(r->Position[0], 0, 0, "start");
    expectPoint(r->Position[100], 0.05, 2.5, "end of acceleration");
    expectPoint(r->Position[101], 0.101, 7.6, "end of constant speed");
    expectPoint(r->Position[102], 0.1014, 7.6 + 100 * 0.0004 - 1000 * 0.0004 * 0.0004, "ramp");
    expectPoint(r->Position[201], 0.141, 10, "start of the push");
    expectPoint(r->Position[202], 0.641, 20, "end point");
    expectContinuousPosition(*r, 20);
    expectAxis(r->Right, 40, 10, "position");
    expectAxis(r->Left, 120, 40, "speed from V");
    // T 0.641 has mantissa 6.41, so the step is 2·0.1 and the max is 0.8.
    expectAxis(r->Bottom, 0.8, 0.2, "time");
}

TEST(GripperMotion, PushingSlowingDownWithoutReachingV)
{
    // Sa + Sd = 4.9 > 3: 1000·t1² + (4e6·t1² − 400) / 4000 = 3, so t1² = 0.00155.
    const auto r = CalcGripperPushing(100, 2000, 2000, 10, 20, 3);
    ASSERT_TRUE(r.has_value());
    const double t1 = std::sqrt(0.00155);
    // Slowing from a·t1 to 20 takes (2000·t1 − 20)/2000 = t1 − 0.01.
    const double t3 = t1 - 0.01;
    EXPECT_NEAR(r->T1, t1, Eps);
    EXPECT_EQ(r->T2, 0);
    EXPECT_NEAR(r->T3, t3, Eps);
    // The push covers the remaining 10 − 3 = 7 mm at 20 mm/s, which takes 0.35 s.
    EXPECT_NEAR(r->T5, 0.35, Eps);
    EXPECT_NEAR(r->T, t1 + t3 + 0.35, Eps);
    EXPECT_NEAR(r->T, 0.41874, 1e-5);
    // No point at V: the peak is a·t1 ≈ 78.7 mm/s.
    expectSpeedSeries(r->Speed, {{0, 0}, {t1, 2000 * t1}, {t1 + t3, 20}, {r->T, 20}});
    ASSERT_EQ(r->Position.size(), 202);
    expectPoint(r->Position[100], t1, 1000 * t1 * t1, "end of acceleration");
    expectPoint(r->Position[101], t1 + t3 / 100, 1.55 + 2000 * t1 * t3 / 100 - 1000 * t3 * t3 / 10000,
                "ramp");
    expectPoint(r->Position[200], t1 + t3, 3, "start of the push");
    expectPoint(r->Position[201], r->T, 10, "end point");
    expectContinuousPosition(*r, 10);
    expectAxis(r->Right, 20, 5, "position");
    expectAxis(r->Left, 120, 40, "speed from V");
    expectAxis(r->Bottom, 0.5, 0.1, "time");
}

TEST(GripperMotion, PushingSpeedingUpToAFasterPush)
{
    // V < Vp: 0.01 s up to 20, 0.21875 s at 20, 0.015 s up to 50, 0.1 s pushing.
    const auto r = CalcGripperPushing(20, 2000, 2000, 10, 50, 5);
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->T1, 0.01, Eps);
    EXPECT_NEAR(r->T2, 0.21875, Eps);
    EXPECT_NEAR(r->T3, 0.015, Eps);
    EXPECT_NEAR(r->T5, 0.1, Eps);
    EXPECT_NEAR(r->T, 0.34375, Eps);
    expectSpeedSeries(r->Speed, {{0, 0}, {0.01, 20}, {0.22875, 20}, {0.24375, 50}, {0.34375, 50}});
    ASSERT_EQ(r->Position.size(), 203);
    // 0.1 mm of acceleration plus 4.375 mm at constant speed gives 4.475.
    expectPoint(r->Position[101], 0.22875, 4.475, "end of constant speed");
    expectPoint(r->Position[102], 0.22875 + 0.00015, 4.475 + 20 * 0.00015 + 1000 * 0.00015 * 0.00015, "ramp");
    expectPoint(r->Position[201], 0.24375, 5, "start of the push");
    expectPoint(r->Position[202], 0.34375, 10, "end point");
    expectContinuousPosition(*r, 10);
    // When Vp exceeds V the speed axis is sized from Vp, so 50 gives 60 with increment 20.
    expectAxis(r->Left, 60, 20, "speed from Vp");
    expectAxis(r->Bottom, 0.4, 0.1, "time");
}

TEST(GripperMotion, PushThatCannotStartIsItsOwnOutcome)
{
    struct Case {
        double V, Vp, Sp;
        bool starts;
    };
    // Vp ≤ V: 20 mm/s is reached after 0.1 mm. Vp > V: 0.1 mm to 20, then 0.525 mm to 50.
    for (const Case& c : {Case{50, 20, 0.099, false},
                          {50, 20, 0.0, false},
                          {50, 20, 0.1, true},
                          {20, 20, 0.099, false},
                          {20, 20, 0.1, true},
                          {20, 50, 0.62, false},
                          {20, 50, 0.625, true}}) {
        SCOPED_TRACE(testing::Message() << c.V << " " << c.Vp << " " << c.Sp);
        // The same Sp boundary decides both the predicate and whether CalcGripperPushing succeeds,
        // so both are checked against one expectation.
        EXPECT_EQ(GripperPushCanStart(c.V, 2000, 2000, c.Vp, c.Sp), c.starts);
        const auto r = CalcGripperPushing(c.V, 2000, 2000, 10, c.Vp, c.Sp);
        ASSERT_EQ(r.has_value(), c.starts);
        if (!c.starts) {
            // An unreachable start point is its own error kind, carrying a message key and no
            // input name, unlike BadInput.
            EXPECT_EQ(r.error().kind, TMotionError::Kind::StartPointUnreachable);
            EXPECT_EQ(r.error().MessageKey, "MSGPRESSSPEED");
            continue;
        }
        // Exactly at the least start nothing is left between reaching the
        // pushing speed and pushing (slowing down), or between reaching V and
        // speeding up to Vp (speeding up).
        EXPECT_NEAR(c.Vp <= c.V ? r->T3 : r->T2, 0, 1e-9);
        expectWellFormed(r->Speed);
        expectContinuousPosition(*r, 10);
    }
}

TEST(GripperMotion, PushingEqualSpeedsAndStartAtTheEnd)
{
    // V = Vp: no speed change before the push.
    auto r = CalcGripperPushing(50, 2000, 2000, 10, 50, 5);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->T3, 0);
    // Reaching 50 takes 0.025 s over 0.625 mm, the rest of the way to Sp runs at 50, and the push
    // covers 5 mm in 0.1 s.
    EXPECT_NEAR(r->T, 0.025 + (5 - 0.625) / 50 + 0.1, Eps);
    expectContinuousPosition(*r, 10);
    // Sp = S: nothing left to push.
    r = CalcGripperPushing(100, 2000, 2000, 10, 20, 10);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->T5, 0);
    // With no push the speed series ends at the pushing speed 20, not at rest, after T1 + T2 + T3.
    expectPoint(r->Speed.back(), r->T1 + r->T2 + r->T3, 20, "end");
    expectContinuousPosition(*r, 10);
}

TEST(GripperMotion, RefusedInputsNameTheValue)
{
    struct Case {
        TGripperMotionInput in;
        const char* input;
    };
    using M = TGripperMotionMode;
    const TGripperMotionInput pos{M::Positioning, 100, 2000, 2000, 10, 0, 0};
    const TGripperMotionInput push{M::Pushing, 100, 2000, 2000, 10, 20, 5};
    // Copies the input and sets the one field named by the member pointer, so each case differs
    // from a valid base in a single value.
    auto with = [](TGripperMotionInput in, double TGripperMotionInput::*field, double x) {
        in.*field = x;
        return in;
    };
    using I = TGripperMotionInput;
    for (const Case& c : {
             Case{with(pos, &I::V, 0), "V"},
             {with(pos, &I::V, -100), "V"},
             {with(pos, &I::V, NaN), "V"},
             {with(pos, &I::V, Inf), "V"},
             {with(pos, &I::a, 0), "a"},
             {with(pos, &I::a, -1), "a"},
             {with(pos, &I::d, 0), "d"},
             {with(pos, &I::d, NaN), "d"},
             {with(pos, &I::S, 0), "S"},
             {with(pos, &I::S, -10), "S"},
             {with(pos, &I::S, Inf), "S"},
             {with(push, &I::V, 0), "V"},
             {with(push, &I::a, 0), "a"},
             {with(push, &I::d, -2000), "d"},
             {with(push, &I::S, 0), "S"},
             {with(push, &I::Vp, 0), "Vp"},
             {with(push, &I::Vp, -20), "Vp"},
             {with(push, &I::Vp, Inf), "Vp"},
             {with(push, &I::Sp, -0.1), "Sp"},
             {with(push, &I::Sp, 10.1), "Sp"},
             {with(push, &I::Sp, NaN), "Sp"},
             {with(push, &I::Sp, Inf), "Sp"},
             // Finite but beyond what a double holds on the way.
             {with(with(pos, &I::S, 1e308), &I::V, 1e-300), ""},
             {with(with(push, &I::S, 1e308), &I::Vp, 1e-10), ""},
             // So short and steep that the time underflows to none.
             {with(with(with(pos, &I::S, 1e-320), &I::a, 1e300), &I::d, 1e300), "T"},
         }) {
        SCOPED_TRACE(testing::Message()
                     << (c.in.Mode == M::Pushing ? "pushing " : "positioning ") << c.input);
        const auto r = CalcGripperMotion(c.in);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, TMotionError::Kind::BadInput);
        EXPECT_EQ(r.error().Input, QString::fromLatin1(c.input));
        EXPECT_FALSE(r.error().Text.isEmpty());
        EXPECT_TRUE(r.error().MessageKey.isEmpty());
    }
}

TEST(GripperMotion, ModeChoosesTheCalculation)
{
    TGripperMotionInput in{TGripperMotionMode::Positioning, 100, 2000, 2000, 10, 20, 0.05};
    // Vp and Sp do not count in positioning, even when they could not push.
    auto r = CalcGripperMotion(in);
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->HasT5);
    EXPECT_NEAR(r->T, 0.15, Eps);
    in.Mode = TGripperMotionMode::Pushing;
    r = CalcGripperMotion(in);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().MessageKey, "MSGPRESSSPEED");
}

TEST(GripperMotion, LimitsFromTheModelRowAndTheMode)
{
    const TGripperMotionRow row{100, 20, 10, 30};
    // The third and fourth arguments act as S and Sp here. The start point may reach S − 0.5 =
    // 9.5, and in pushing the stroke must reach Sp + 0.5 = 3.5.
    auto l = GripperMotionLimits(row, TGripperMotionMode::Positioning, 10, 3);
    EXPECT_EQ(l.Speed.Lower, 5);
    EXPECT_EQ(l.Speed.Upper, 100);
    EXPECT_EQ(l.Stroke.Lower, 0.5);
    EXPECT_EQ(l.Stroke.Upper, 20);
    EXPECT_EQ(l.PushingSpeed.Lower, 10);
    EXPECT_EQ(l.PushingSpeed.Upper, 30);
    EXPECT_EQ(l.StartPoint.Lower, 0);
    EXPECT_EQ(l.StartPoint.Upper, 9.5);

    l = GripperMotionLimits(row, TGripperMotionMode::Pushing, 10, 3);
    EXPECT_EQ(l.Stroke.Lower, 3.5);
    EXPECT_EQ(l.Stroke.Upper, 20);

    // The follow-ups: S left → Sp up to S − 0.5; Sp left → S from Sp + 0.5 (pushing only).
    EXPECT_EQ(GripperStartPointLimits(12).Upper, 11.5);
    EXPECT_EQ(GripperStartPointLimits(12).Lower, 0);
    EXPECT_EQ(GripperStrokeLowerLimit(TGripperMotionMode::Pushing, 7), 7.5);
    EXPECT_EQ(GripperStrokeLowerLimit(TGripperMotionMode::Positioning, 7), 0.5);
}

TEST(GripperMotion, CheckAgainstTheLimits)
{
    using M = TGripperMotionMode;
    const TGripperMotionRow row{100, 20, 10, 30};
    struct Case {
        TGripperMotionInput in;
        bool withRow;
        const char* refused; // empty: accepted
    };
    for (const Case& c : {
             Case{{M::Positioning, 100, 2000, 2000, 20, 0, 0}, true, ""},
             {{M::Positioning, 100.1, 2000, 2000, 10, 0, 0}, true, "V"},
             {{M::Positioning, 4.9, 2000, 2000, 10, 0, 0}, true, "V"},
             {{M::Positioning, 50, 2000, 2000, 20.1, 0, 0}, true, "S"},
             {{M::Positioning, 50, 2000, 2000, 0.4, 0, 0}, true, "S"},
             // Positioning ignores Vp and Sp.
             {{M::Positioning, 50, 2000, 2000, 0.5, 99, 99}, true, ""},
             {{M::Pushing, 50, 2000, 2000, 10, 20, 9.5}, true, ""},
             {{M::Pushing, 50, 2000, 2000, 10, 20, 9.6}, true, "S"},
             {{M::Pushing, 50, 2000, 2000, 10, 9, 5}, true, "Vp"},
             {{M::Pushing, 50, 2000, 2000, 10, 31, 5}, true, "Vp"},
             {{M::Pushing, 50, 2000, 2000, 10, 20, -0.1}, true, "Sp"},
             // Without a row: no upper limits of V and S, none of Vp.
             {{M::Positioning, 1000, 2000, 2000, 1000, 0, 0}, false, ""},
             {{M::Positioning, 4, 2000, 2000, 10, 0, 0}, false, "V"},
             {{M::Positioning, 10, 2000, 2000, 0.49, 0, 0}, false, "S"},
             {{M::Pushing, 50, 2000, 2000, 10, 500, 9.5}, false, ""},
             {{M::Pushing, 50, 2000, 2000, 10, 20, 9.6}, false, "S"},
             {{M::Pushing, 50, 2000, 2000, 10, 20, -1}, false, "Sp"},
             {{M::Pushing, 50, 2000, 2000, 10, 20, NaN}, false, "Sp"},
             {{M::Pushing, NaN, 2000, 2000, 10, 20, 5}, false, "V"},
         }) {
        SCOPED_TRACE(testing::Message() << c.in.V << " " << c.in.S << " " << c.in.Vp << " " << c.in.Sp);
        // withRow picks between the row and no row, which removes the row-based upper limits.
        const auto ok = CheckGripperMotionLimits(c.in, c.withRow ? std::optional(row) : std::nullopt);
        // An empty refused string marks a case that must be accepted.
        if (*c.refused == 0) {
            EXPECT_TRUE(ok.has_value()) << ok.error().Text.toStdString();
            continue;
        }
        ASSERT_FALSE(ok.has_value());
        EXPECT_EQ(ok.error().Input, QString::fromLatin1(c.refused));
        EXPECT_FALSE(ok.error().Text.isEmpty());
    }
}

/*
 * Works out how a gripper's fingers move over time and sizes the three chart axes from the result,
 * for two cases: a plain move that ends at rest, and a move that ends in a push at constant speed.
 * CalcGripperMotion picks one of the two calculations by mode. Each calculation first refuses bad
 * inputs, then derives the phase times and checks that they are finite. It then sets the axes
 * through setAxes, fills the speed and position series, and checks everything once more. The limit
 * functions at the end only test inputs against the model row and the fixed margins, and the
 * calculations do not call them.
 */
#include "sizing/gripper/GripperMotion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sizing {

namespace {

// Samples per curved phase. A position series is (0,0), these acceleration points, one cruise
// point if there is a cruise, these ramp points and one closing point: 203 or 202 points.
constexpr int CurvePoints = 100;

using TCheck = std::expected<void, TMotionError>;

std::unexpected<TMotionError> refused(const QString& input, const QString& text)
{
    // Every input refusal is Kind::BadInput with an empty message key; only the unreachable push
    // start carries one.
    return std::unexpected(TMotionError{TMotionError::Kind::BadInput, QString(), input, text});
}

bool positive(double x)
{
    return std::isfinite(x) && x > 0;
}

// Zero or negative values would divide by zero or give no motion, NaN and
// infinity no number at all; all are refused before any division.
TCheck requirePositive(double value, const char* input, const char* what)
{
    if (positive(value)) return {};
    return refused(QString::fromLatin1(input),
                   QStringLiteral("%1 must be a finite number above 0").arg(QLatin1String(what)));
}

// Finite inputs of extreme size can still overflow or underflow on the way.
TCheck requireFinite(const TMotionResult& r)
{
    auto finite = [](const QVector<QPointF>& series) {
        return std::all_of(series.begin(), series.end(),
                           [](const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
    };
    bool ok = finite(r.Speed) && finite(r.Position);
    for (double t : {r.T1, r.T2, r.T3, r.T5, r.T})
        ok = ok && std::isfinite(t);
    if (ok) return {};
    return refused(QString(), QStringLiteral("the values are beyond what the time calculation can handle"));
}

TCheck setAxes(TMotionResult& r, double S, double scalingSpeed)
{
    // All three axes are built before any is stored, so a refusal leaves r's axes untouched and
    // returns the first failure: right, then left, then bottom.
    auto right = GripperPositionAxis(S);
    if (!right) return std::unexpected(right.error());
    auto left = GripperSpeedAxis(scalingSpeed);
    if (!left) return std::unexpected(left.error());
    auto bottom = GripperTimeAxis(r.T);
    if (!bottom) return std::unexpected(bottom.error());
    r.Right = *right;
    r.Left = *left;
    r.Bottom = *bottom;
    return {};
}

void addAcceleration(QVector<QPointF>& position, double a, double t1)
{
    // The caller adds (0, 0); this adds t1/100 up to t1 on x = a·t²/2, so a = 1000, t1 = 0.1 ends
    // at (0.1, 5).
    for (int i = 1; i <= CurvePoints; ++i) {
        const double t = i * t1 / CurvePoints;
        position.append({t, a * t * t / 2});
    }
}

// The nearest whole number, ties to even, as every axis of the program rounds.
double nearestWhole(double x)
{
    // std::round takes halves away from zero; halving first turns an exact half into a quarter,
    // which rounds one way only: 2.5 gives 2·round(1.25) = 2, and 3.5 gives 2·round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

bool withinRange(double x, const TMotionInputRange& range)
{
    return x >= range.Lower && x <= range.Upper; // false for NaN
}

TCheck outside(const char* input, const char* what, const TMotionInputRange& range)
{
    return refused(QString::fromLatin1(input), QStringLiteral("%1 must lie between %2 and %3")
                                                   .arg(QLatin1String(what))
                                                   .arg(range.Lower, 0, 'g', 10)
                                                   .arg(range.Upper, 0, 'g', 10));
}

TCheck below(const char* input, const char* what, double lower)
{
    return refused(QString::fromLatin1(input),
                   QStringLiteral("%1 must be at least %2").arg(QLatin1String(what)).arg(lower, 0, 'g', 10));
}

} // namespace

std::expected<TAxis, TMotionError> GripperPositionAxis(double S)
{
    if (!positive(S)) return refused("S", "the position axis needs a finite distance above 0");
    // S = 47.6 rounds to 48, trunc(2.4) + 1 = 3, so the axis runs to 60 in steps of 15; the top
    // always lies above the rounded distance, so 40 also gives 60.
    const double k = std::trunc(nearestWhole(S) / 20) + 1;
    return TAxis{20 * k, 5 * k};
}

std::expected<TAxis, TMotionError> GripperSpeedAxis(double v)
{
    if (!positive(v)) return refused("V", "the speed axis needs a finite speed above 0");
    // v = 100: trunc(3.33) + 1 = 4, so the top is 120 with steps of 40.
    const double k = std::trunc(nearestWhole(v) / 30) + 1;
    return TAxis{30 * k, 10 * k};
}

std::expected<TAxis, TMotionError> GripperTimeAxis(double T)
{
    if (!positive(T)) return refused("T", "the time axis needs a finite total time above 0");

    double m = T;
    int n = 0;
    if (T >= 1) {
        while (m >= 10) {
            m /= 10;
            ++n;
        }
    }
    else {
        while (m <= 1) {
            m *= 10;
            ++n;
        }
    }
    // T = 7: m = 7, n = 0, g = 2. 700000 is not a multiple of 200000, so the top is 2·(70 div 20 +
    // 1) = 8, with steps of 2. T = 2.5 gives g = 0.5, and since it is a multiple, a top of 25/10 =
    // 2.5.
    const double g = m < 1.5 ? 0.2 : m <= 3 ? 0.5 : m <= 5 ? 1 : 2;
    // m ≤ 10 here, so these whole numbers stay far inside 64 bits.
    const auto M = std::int64_t(std::trunc(m * 100000));
    const auto G = std::int64_t(std::trunc(g * 100000));
    const auto m10 = std::int64_t(std::trunc(m * 10));
    // The multiple test runs on truncated whole numbers, not on a floating-point remainder.
    const double t = M % G == 0 ? double(m10) / 10 : g * double(m10 / std::int64_t(std::trunc(g * 10)) + 1);

    const double scale = std::pow(10.0, n);
    const TAxis axis = T >= 1 ? TAxis{t * scale, g * scale} : TAxis{t / scale, g / scale};
    // For an extreme T, 10ⁿ can overflow to infinity or the scaled values can fall to 0; both are
    // refused.
    if (!positive(axis.Max) || !positive(axis.Increment))
        return refused("T", "the total time is beyond what the time axis can show");
    return axis;
}

bool GripperPushCanStart(double V, double a, double d, double Vp, double Sp)
{
    // V = 100, a = 1000, Vp = 20: speeding straight up to Vp takes 400/2000 = 0.2 mm. With Vp =
    // 200 and d = 1000 it takes 5 mm to reach V plus 30000/2000 = 15 mm at d, so Sp must be at
    // least 20.
    const double least = Vp <= V ? Vp * Vp / (2 * a) : V * V / (2 * a) + (Vp * Vp - V * V) / (2 * d);
    return Sp >= least;
}

TMotionOutcome CalcGripperPositioning(double V, double a, double d, double S)
{
    for (auto check :
         {requirePositive(V, "V", "the speed"), requirePositive(a, "a", "the acceleration"),
          requirePositive(d, "d", "the deceleration"), requirePositive(S, "S", "the moving distance")})
        if (!check) return std::unexpected(check.error());

    TMotionResult r;
    double t1 = V / a;
    double t3 = V / d;
    // Sr is the distance of speeding up to V and straight back down. V = 100, a = 1000, d = 500
    // gives t1 = 0.1, t3 = 0.2, Sr = 15; then S = 40 cruises for 25/100 = 0.25, so T = 0.55.
    const double Sr = V / 2 * (t1 + t3);
    const bool cruise = S > Sr;
    double t2 = 0;
    if (cruise) {
        t2 = (S - Sr) / V;
    }
    else {
        // Without a cruise, the peak speed a·t1 equals d·t3 and the two ramps cover S. At S = Sr
        // these reduce to V/a and V/d, so the branches meet. S = 10 with the numbers above gives
        // t1 ≈ 0.0816, t3 ≈ 0.163 and a peak of about 81.6.
        t1 = std::sqrt(2 * S / (a + a * a / d));
        t3 = std::sqrt(2 * S / (d + d * d / a));
    }
    r.T1 = t1;
    r.T2 = t2;
    r.T3 = t3;
    r.T = t1 + t2 + t3;
    if (auto ok = requireFinite(r); !ok) return std::unexpected(ok.error());
    if (auto ok = setAxes(r, S, V); !ok) return std::unexpected(ok.error());

    r.Speed.append({0, 0});
    r.Speed.append({t1, a * t1});
    if (cruise) {
        r.Speed.append({t1 + t2, V});
        // V − d·t3 is 0 only in exact arithmetic; the second point at the same time brings the
        // line down to exactly 0.
        r.Speed.append({t1 + t2 + t3, V - d * t3});
        r.Speed.append({t1 + t2 + t3, 0});
    }
    else {
        r.Speed.append({t1 + t3, a * t1 - d * t3});
        r.Speed.append({t1 + t3, 0});
    }

    r.Position.reserve(2 * CurvePoints + 3);
    r.Position.append({0, 0});
    addAcceleration(r.Position, a, t1);
    double x0 = a * t1 * t1 / 2;
    if (cruise) {
        x0 += V * t2;
        r.Position.append({t1 + t2, x0});
    }
    const double start = t1 + t2;
    for (int i = 1; i <= CurvePoints; ++i) {
        const double tau = i * t3 / CurvePoints;
        const double left = t3 - tau;
        // The parabola is written back from its stop: τ = 0 gives x0, τ = t3 gives x0 + d·t3²/2,
        // and the slope falls to 0.
        r.Position.append({start + tau, x0 + d * t3 * t3 / 2 - d / 2 * left * left});
    }
    // x0 + d·t3²/2 equals S in exact arithmetic; in the cruise case it is V²/2a + (S − Sr) +
    // V²/2d.
    r.Position.append({r.T, x0 + d * t3 * t3 / 2});

    // The times can be finite while a·t² or V·t2 overflows, so the series are checked again.
    if (auto ok = requireFinite(r); !ok) return std::unexpected(ok.error());
    return r;
}

TMotionOutcome CalcGripperPushing(double V, double a, double d, double S, double Vp, double Sp)
{
    for (auto check :
         {requirePositive(V, "V", "the speed"), requirePositive(a, "a", "the acceleration"),
          requirePositive(d, "d", "the deceleration"), requirePositive(S, "S", "the moving distance"),
          requirePositive(Vp, "Vp", "the pushing speed")})
        if (!check) return std::unexpected(check.error());
    // A start beyond the end would push backwards for a negative time.
    if (!std::isfinite(Sp) || Sp < 0 || Sp > S)
        return refused("Sp", "the pushing start position must lie between 0 and the moving distance");

    // Only this refusal carries a message key. V, a, d and Vp are already known to be positive and
    // finite here, as GripperPushCanStart needs.
    if (!GripperPushCanStart(V, a, d, Vp, Sp))
        return std::unexpected(TMotionError{TMotionError::Kind::StartPointUnreachable, "MSGPRESSSPEED", "Sp",
                                            "the pushing speed cannot be reached by the start position"});

    TMotionResult r;
    r.HasT5 = true;
    const double t5 = (S - Sp) / Vp;
    const double Sa = V * V / (2 * a);
    // When slowing, the move speeds up towards V, may cruise, then slows at d to Vp by Sp.
    // Otherwise it reaches V, cruises, then speeds up at d to Vp.
    const bool slowing = V >= Vp;
    bool reachesV = true;
    double t1 = V / a, t2 = 0, t3 = 0;
    if (slowing) {
        const double Sd = (V * V - Vp * Vp) / (2 * d);
        // Reaching V and slowing back to Vp would need more than Sp. The peak vs then solves
        // vs²/2a + (vs² − Vp²)/2d = Sp, and t1 = vs/a. V = 100, a = d = 1000, Vp = 20, Sp = 8
        // gives Sa + Sd = 9.8 > 8, t1 ≈ 0.0906, t3 ≈ 0.0706.
        if (Sa + Sd > Sp) {
            reachesV = false;
            t1 = std::sqrt((Vp * Vp + 2 * d * Sp) / (a * d + a * a));
            t3 = (a * t1 - Vp) / d;
        }
        else {
            t2 = (Sp - Sa - Sd) / V;
            t3 = (V - Vp) / d;
        }
    }
    else {
        // Because the start check passed, this cruise is not negative in exact arithmetic, so V is
        // always reached in this branch.
        t2 = (Sp - Sa - (Vp * Vp - V * V) / (2 * d)) / V;
        t3 = (Vp - V) / d;
    }
    // With Sp exactly at the least start position these are 0 in exact
    // arithmetic; rounding must not make them a little negative.
    t2 = std::max(t2, 0.0);
    t3 = std::max(t3, 0.0);
    r.T1 = t1;
    r.T2 = t2;
    r.T3 = t3;
    r.T5 = t5;
    r.T = t1 + t2 + t3 + t5;
    if (auto ok = requireFinite(r); !ok) return std::unexpected(ok.error());
    if (auto ok = setAxes(r, S, slowing ? V : Vp); !ok) return std::unexpected(ok.error());

    const double vs = reachesV ? V : a * t1; // speed where the ramp starts
    r.Speed.append({0, 0});
    r.Speed.append({t1, a * t1});
    if (reachesV) r.Speed.append({t1 + t2, V});
    r.Speed.append({t1 + t2 + t3, slowing ? vs - d * t3 : V + d * t3});
    r.Speed.append({r.T, Vp});

    r.Position.reserve(2 * CurvePoints + 3);
    r.Position.append({0, 0});
    addAcceleration(r.Position, a, t1);
    const double x0 = a * t1 * t1 / 2 + V * t2; // t2 is 0 when V is never reached
    if (reachesV) r.Position.append({t1 + t2, x0});
    const double start = t1 + t2;
    for (int i = 1; i <= CurvePoints; ++i) {
        const double tau = i * t3 / CurvePoints;
        // The ramp either slows from vs at −d or speeds up from V at +d; either way it ends at Sp
        // in exact arithmetic.
        const double x = slowing ? x0 + vs * tau - d / 2 * tau * tau : x0 + V * tau + d / 2 * tau * tau;
        r.Position.append({start + tau, x});
    }
    // The push at constant Vp is a straight line, so one closing point is enough: Sp + Vp·t5 = S.
    r.Position.append({r.T, Sp + Vp * t5});

    if (auto ok = requireFinite(r); !ok) return std::unexpected(ok.error());
    return r;
}

TMotionOutcome CalcGripperMotion(const TGripperMotionInput& in)
{
    if (in.Mode == TGripperMotionMode::Pushing)
        return CalcGripperPushing(in.V, in.a, in.d, in.S, in.Vp, in.Sp);
    return CalcGripperPositioning(in.V, in.a, in.d, in.S);
}

double GripperStrokeLowerLimit(TGripperMotionMode mode, double Sp)
{
    // Sp = 10 in pushing gives 10.5.
    return mode == TGripperMotionMode::Pushing ? Sp + GripperPushMargin : GripperPushMargin;
}

TMotionInputRange GripperStartPointLimits(double S)
{
    // S = 10 gives 0 .. 9.5. An S below 0.5 gives an empty range, which every Sp fails.
    return {0, S - GripperPushMargin};
}

TGripperMotionLimits GripperMotionLimits(const TGripperMotionRow& row, TGripperMotionMode mode, double S,
                                         double Sp)
{
    TGripperMotionLimits l;
    l.Speed = {GripperLowestSpeed, row.SP_MAX};
    l.Stroke = {GripperStrokeLowerLimit(mode, Sp), row.STR_ALL};
    l.PushingSpeed = {row.OA_SP_MIN, row.OA_SP_MAX};
    l.StartPoint = GripperStartPointLimits(S);
    return l;
}

TCheck CheckGripperMotionLimits(const TGripperMotionInput& in, const std::optional<TGripperMotionRow>& row)
{
    const bool pushing = in.Mode == TGripperMotionMode::Pushing;
    // With a row, the order is V, S, Vp, Sp, and the first failure is returned.
    if (row) {
        const TGripperMotionLimits l = GripperMotionLimits(*row, in.Mode, in.S, in.Sp);
        if (!withinRange(in.V, l.Speed)) return outside("V", "the speed", l.Speed);
        if (!withinRange(in.S, l.Stroke)) return outside("S", "the moving distance", l.Stroke);
        if (pushing && !withinRange(in.Vp, l.PushingSpeed))
            return outside("Vp", "the pushing speed", l.PushingSpeed);
        if (pushing && !withinRange(in.Sp, l.StartPoint))
            return outside("Sp", "the pushing start position", l.StartPoint);
        return {};
    }
    // The test is written as !(x >= limit), so NaN is refused too.
    if (!(in.V >= GripperLowestSpeed)) return below("V", "the speed", GripperLowestSpeed);
    // S's lower limit is worked out from Sp, which must be a number for that.
    if (pushing && !(in.Sp >= 0 && std::isfinite(in.Sp)))
        return outside("Sp", "the pushing start position", GripperStartPointLimits(in.S));
    const double lowestS = GripperStrokeLowerLimit(in.Mode, in.Sp);
    if (!(in.S >= lowestS)) return below("S", "the moving distance", lowestS);
    // The upper bound of Sp needs S, which has passed by now.
    if (pushing && !withinRange(in.Sp, GripperStartPointLimits(in.S)))
        return outside("Sp", "the pushing start position", GripperStartPointLimits(in.S));
    return {};
}

} // namespace sizing

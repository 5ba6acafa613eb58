#include "sizing/result/MotionTimes.h"

#include <cmath>
#include <cstdint>

namespace sizing {

namespace {

constexpr int CurvePoints = 100;

double roundHalfEven(double x)
{
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return std::round(x);
}

// n div a div b on whole numbers, truncating towards zero like integer division;
// done in doubles so that no length or speed can overflow an integer.
double divDiv(double n, double a, double b)
{
    return std::trunc(std::trunc(n / a) / b);
}

bool positive(double x)
{
    return std::isfinite(x) && x > 0;
}

std::unexpected<TMotionError> badInput(const QString& input, const QString& text)
{
    return std::unexpected(TMotionError{TMotionError::Kind::BadInput, QString(), input, text});
}

// Zero, negative, NaN or infinite values would divide by zero or draw a chart
// that runs backwards; the page's input limits keep them out, so they are
// refused rather than given a meaning.
std::expected<void, TMotionError> requirePositive(double value, const char* input, const char* what)
{
    if (positive(value)) return {};
    return badInput(QString::fromLatin1(input),
                    QStringLiteral("%1 must be a finite number above 0").arg(QLatin1String(what)));
}

// Extreme but finite inputs can still overflow on the way (a1² / a2 and the like).
std::expected<void, TMotionError> requireFiniteTimes(const TMotionResult& r)
{
    for (double t : {r.T1, r.T2, r.T3, r.T5, r.T})
        if (!std::isfinite(t))
            return badInput(QString(), QStringLiteral("the working values are beyond what the time "
                                                      "calculation can handle"));
    return {};
}

void addAccelerationCurve(QVector<QPointF>& position, double a1, double T1)
{
    for (int i = 1; i <= CurvePoints; ++i) {
        const double x = T1 * i / CurvePoints;
        position.append({x, a1 / 2 * x * x});
    }
}

} // namespace

TAxis ScaleLengthAxis(double length)
{
    const double k = divDiv(roundHalfEven(length), 4, 5);
    return {20 * (k + 1), 5 * (k + 1)};
}

TAxis ScaleSpeedAxis(double speed)
{
    const double k = divDiv(roundHalfEven(speed), 3, 10);
    return {30 * (k + 1), 10 * (k + 1)};
}

TAxis ScaleTimeAxis(double totalTime)
{
    // Only a move of positive length has a time to scale; anything else (which
    // the motion calculations refuse before getting here) gets the axis of 1 s.
    if (!std::isfinite(totalTime) || totalTime <= 0) totalTime = 1;

    double m = totalTime;
    double scale = 1;
    if (m >= 1) {
        while (m >= 10) {
            m /= 10;
            scale *= 10;
        }
    }
    else {
        int e = 0;
        while (m <= 1) {
            m *= 10;
            ++e;
        }
        scale = std::pow(10.0, -e);
    }

    const double step = m <= 3 ? 0.5 : m <= 5 ? 1 : 2;
    const auto m1000 = std::int64_t(std::trunc(m * 1000));
    const auto s1000 = std::int64_t(std::trunc(step * 1000));
    double top = 0;
    if (m1000 % s1000 != 0) {
        const auto m10 = std::int64_t(std::trunc(m * 10));
        const auto s10 = std::int64_t(std::trunc(step * 10));
        top = step * double(m10 / s10 + 1);
    }
    else {
        top = double(std::int64_t(std::trunc(m * 10))) / 10;
    }
    return {top * scale, step * scale};
}

TMotionOutcome CalcTransferTime(double V, double S, double a2, double a1, double restingTime)
{
    if (auto ok = requirePositive(V, "Speed", "the speed"); !ok) return std::unexpected(ok.error());
    if (auto ok = requirePositive(S, "Stroke", "the stroke"); !ok) return std::unexpected(ok.error());
    if (auto ok = requirePositive(a2, "Deceleration", "the deceleration"); !ok)
        return std::unexpected(ok.error());
    if (auto ok = requirePositive(a1, "Acceleration", "the acceleration"); !ok)
        return std::unexpected(ok.error());
    // The resting time comes from the product data; a value that is no time at
    // all counts as no rest, like a resting time that cannot be read.
    const double R = std::isfinite(restingTime) && restingTime > 0 ? restingTime : 0;

    TMotionResult r;
    r.Right = ScaleLengthAxis(S);
    r.Left = ScaleSpeedAxis(V);

    const double ta = V / a1;
    const double td = V / a2;
    const double Sa = V / 2 * (ta + td);
    const bool cruise = S > Sa;
    if (cruise) {
        r.T1 = ta;
        r.T3 = td;
        r.T2 = (S - Sa) / V;
    }
    else {
        r.T1 = std::sqrt(2 * S / (a1 + a1 * a1 / a2));
        r.T3 = std::sqrt(2 * S / (a2 + a2 * a2 / a1));
        r.T2 = 0;
    }
    r.T = r.T1 + r.T2 + r.T3 + R;
    if (auto ok = requireFiniteTimes(r); !ok) return std::unexpected(ok.error());
    r.Bottom = ScaleTimeAxis(r.T);

    const double T1 = r.T1, T2 = r.T2, T3 = r.T3;
    r.Speed.append({0, 0});
    r.Speed.append({T1, a1 * T1});
    r.Position.append({0, 0});
    addAccelerationCurve(r.Position, a1, T1);
    if (cruise) {
        const double D = a1 / 2 * T1 * T1 + V * T2 + a2 / 2 * T3 * T3;
        r.Speed.append({T1 + T2, V});
        r.Speed.append({T1 + T2 + T3, V - a2 * T3});
        r.Speed.append({T1 + T2 + T3 + R, 0});
        r.Position.append({T1 + T2, a1 / 2 * T1 * T1 + V * T2});
        for (int i = 1; i <= CurvePoints; ++i) {
            const double x = T1 + T2 + T3 * i / CurvePoints;
            const double rest = T1 + T2 + T3 - x;
            r.Position.append({x, D - a2 / 2 * rest * rest});
        }
        r.Position.append({T1 + T2 + T3 + R, D});
    }
    else {
        const double D = a1 / 2 * T1 * T1 + a2 / 2 * T3 * T3;
        r.Speed.append({T1 + T3, a1 * T1 - a2 * T3});
        r.Speed.append({T1 + T3 + R, 0});
        for (int i = 1; i <= CurvePoints; ++i) {
            const double x = T1 + T3 * i / CurvePoints;
            const double rest = T1 + T3 - x;
            r.Position.append({x, D - a2 / 2 * rest * rest});
        }
        r.Position.append({T1 + T3 + R, D});
    }
    return r;
}

TMotionOutcome CalcPushingTime(double Vp, double P, double S, double V, double a2, double a1)
{
    if (auto ok = requirePositive(Vp, "PushingSpeed", "the pushing speed"); !ok)
        return std::unexpected(ok.error());
    if (auto ok = requirePositive(S, "Stroke", "the stroke"); !ok) return std::unexpected(ok.error());
    if (auto ok = requirePositive(V, "Speed", "the speed"); !ok) return std::unexpected(ok.error());
    if (auto ok = requirePositive(a2, "Deceleration", "the deceleration"); !ok)
        return std::unexpected(ok.error());
    if (auto ok = requirePositive(a1, "Acceleration", "the acceleration"); !ok)
        return std::unexpected(ok.error());
    if (!std::isfinite(P)) return badInput("StartPoint", "the start point must be a finite number");
    // A start point beyond the stroke end would give a negative pushing time.
    if (P > S) return badInput("StartPoint", "the start point lies beyond the stroke end");

    const double reachedAt = Vp <= V ? Vp * Vp / (2 * a1) : V * V / (2 * a1) + (Vp * Vp - V * V) / (2 * a2);
    if (!(P >= reachedAt))
        return std::unexpected(TMotionError{TMotionError::Kind::StartPointUnreachable, "MSGPRESSSPEED",
                                            "StartPoint",
                                            "the move cannot be at the pushing speed by the start point"});

    TMotionResult r;
    r.HasT5 = true;
    r.T5 = (S - P) / Vp;
    const double Sa = V * V / (2 * a1);
    enum { Triangle, Slowing, Speeding } shape;
    r.Right = ScaleLengthAxis(S);
    if (V >= Vp) {
        r.Left = ScaleSpeedAxis(V);
        const double Sd = (V * V - Vp * Vp) / (2 * a2);
        if (Sa + Sd > P) {
            shape = Triangle;
            r.T1 = std::sqrt((Vp * Vp + 2 * a2 * P) / (a1 * a2 + a1 * a1));
            r.T2 = 0;
            r.T3 = (a1 * r.T1 - Vp) / a2;
        }
        else {
            shape = Slowing;
            r.T1 = V / a1;
            r.T2 = (P - Sa - Sd) / V;
            r.T3 = (V - Vp) / a2;
        }
    }
    else {
        shape = Speeding;
        r.Left = ScaleSpeedAxis(Vp);
        r.T1 = V / a1;
        r.T2 = (P - Sa - (Vp * Vp - V * V) / (2 * a2)) / V;
        r.T3 = (Vp - V) / a2;
    }
    // With the start point exactly at the least reachable one these are 0 in
    // exact arithmetic; rounding must not make them a little negative.
    r.T2 = std::max(r.T2, 0.0);
    r.T3 = std::max(r.T3, 0.0);
    r.T = r.T1 + r.T2 + r.T3 + r.T5;
    if (auto ok = requireFiniteTimes(r); !ok) return std::unexpected(ok.error());
    r.Bottom = ScaleTimeAxis(r.T);

    const double T1 = r.T1, T2 = r.T2, T3 = r.T3, T5 = r.T5;
    r.Speed.append({0, 0});
    r.Speed.append({T1, a1 * T1});
    if (shape == Triangle) {
        r.Speed.append({T1 + T3, a1 * T1 - a2 * T3});
    }
    else {
        r.Speed.append({T1 + T2, V});
        r.Speed.append({T1 + T2 + T3, shape == Slowing ? V - a2 * T3 : V + a2 * T3});
    }
    r.Speed.append({T1 + T2 + T3 + T5, Vp});

    r.Position.append({0, 0});
    addAccelerationCurve(r.Position, a1, T1);
    const double reached = a1 / 2 * T1 * T1 + V * T2; // T2 is 0 for the triangle
    if (shape != Triangle) r.Position.append({T1 + T2, reached});
    for (int i = 1; i <= CurvePoints; ++i) {
        const double x = T1 + T2 + T3 * i / CurvePoints;
        const double tau = T3 * i / CurvePoints;
        double y = 0;
        if (shape == Speeding) {
            const double v0 = V / a2;
            y = reached + a2 / 2 * (v0 + tau) * (v0 + tau) - a2 / 2 * v0 * v0;
        }
        else {
            // Ends with zero slope although the move goes on at Vp; the
            // chart's documented shape, not the exact path.
            const double rest = T1 + T2 + T3 - x;
            y = reached + a2 / 2 * T3 * T3 - a2 / 2 * rest * rest;
        }
        r.Position.append({x, y});
    }
    r.Position.append({T1 + T2 + T3 + T5, P + Vp * T5});
    return r;
}

} // namespace sizing

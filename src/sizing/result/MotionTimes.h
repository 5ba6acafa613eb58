#pragma once

#include <QPointF>
#include <QString>
#include <QVector>
#include <expected>

namespace sizing {

// A chart axis running from 0 to Max with a label every Increment.
struct TAxis {
    double Max = 0;
    double Increment = 0;
};

// One move of an actuator: times in s, the speed series (s, mm/s) drawn
// against the left axis, the position series (s, mm) against the right axis,
// time on the bottom axis. T5 is the pushing time and is set only for a
// pushing move (HasT5).
struct TMotionResult {
    double T1 = 0; // acceleration
    double T2 = 0; // constant speed
    double T3 = 0; // deceleration, or the change to the pushing speed
    double T5 = 0; // pushing
    double T = 0;  // total
    bool HasT5 = false;
    QVector<QPointF> Speed;
    QVector<QPointF> Position;
    TAxis Left, Right, Bottom;
};

// Why no times were worked out. An unreachable pushing start point carries the
// message key the page shows ("MSGPRESSSPEED"); a bad input names the working
// value (Speed, Stroke, Acceleration, Deceleration, PushingSpeed, StartPoint)
// and has no message key, since the page's input limits keep such values out.
struct TMotionError {
    enum class Kind { BadInput, StartPointUnreachable };
    Kind kind = Kind::BadInput;
    QString MessageKey;
    QString Input;
    QString Text;
};

using TMotionOutcome = std::expected<TMotionResult, TMotionError>;

// Displacement axis from a length, mm (max 20·(k+1), increment 5·(k+1)).
TAxis ScaleLengthAxis(double length);
// Speed axis from a speed, mm/s (max 30·(k+1), increment 10·(k+1)).
TAxis ScaleSpeedAxis(double speed);
// Time axis from a total time, s: a round maximum at or above it with 2 to 20
// labels.
TAxis ScaleTimeAxis(double totalTime);

// A transfer move of stroke S at speed V with acceleration a1 and deceleration
// a2, followed by restingTime s at rest (included in T and the last chart
// point). All in mm, mm/s, mm/s2, s.
TMotionOutcome CalcTransferTime(double V, double S, double a2, double a1, double restingTime = 0);

// A pushing move: to the start point P at speed V, changing to the pushing
// speed Vp on the way, then pushing from P to the stroke end S at Vp. Refused
// with StartPointUnreachable when the move cannot be at Vp by P.
TMotionOutcome CalcPushingTime(double Vp, double P, double S, double V, double a2, double a1);

} // namespace sizing

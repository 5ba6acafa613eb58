#pragma once

#include "sizing/result/MotionTimes.h"

#include <expected>
#include <optional>

// Motion time of a gripper's fingers and the chart that shows it. The result
// and error records are those of the actuator's motion times, so that the
// same chart description and output serve both; only the rules differ.
//
// Units in and out: mm, mm/s, mm/s2, s. Failures are values: a refused input
// is TMotionError::Kind::BadInput with Input naming the value ("V", "a", "d",
// "S", "Vp", "Sp", or "T" for a time axis) and a reason in Text; a push that
// cannot start is Kind::StartPointUnreachable with MessageKey "MSGPRESSSPEED".
// No result ever holds an infinite or NaN number.

namespace sizing {

enum class TGripperMotionMode { Positioning, Pushing };

// The six inputs of the motion section. Vp and Sp count in pushing only.
struct TGripperMotionInput {
    TGripperMotionMode Mode = TGripperMotionMode::Positioning;
    double V = 0;  // speed
    double a = 0;  // acceleration
    double d = 0;  // deceleration
    double S = 0;  // moving distance
    double Vp = 0; // pushing speed
    double Sp = 0; // pushing start position, 0 ≤ Sp ≤ S
};

// Positioning: accelerate at a towards V, run at V, decelerate at d to rest
// after S. Speed series 5 points (4 when V is never reached), position series
// 203 points (202), ending at (T, S). Axes: right from S, left from V, bottom
// from T. T5 is 0 and HasT5 false.
TMotionOutcome CalcGripperPositioning(double V, double a, double d, double S);

// Pushing: to the start position Sp (speed changes at the rate d from the
// travelling speed to Vp on the way), then at Vp to S. Refused with
// StartPointUnreachable when the move cannot be at Vp by Sp (see
// GripperPushCanStart). Speed series 5 points (4 when V ≥ Vp and V is never
// reached), position series 203 (202), ending at (T, S). The left axis is
// scaled from the larger of V and Vp. HasT5 is true.
TMotionOutcome CalcGripperPushing(double V, double a, double d, double S, double Vp, double Sp);

// One of the two above as the mode says.
TMotionOutcome CalcGripperMotion(const TGripperMotionInput& input);

// The speed check of pushing: false when the push cannot start because Vp
// cannot be reached (or slowed to) by Sp: Vp ≤ V and Sp < Vp²/(2a), or Vp > V
// and Sp < V²/(2a) + (Vp² − V²)/(2d). Meaningful for positive finite inputs.
bool GripperPushCanStart(double V, double a, double d, double Vp, double Sp);

// The chart axes. Position (right) from the moving distance: with s the
// nearest whole number, k = s div 20 + 1, max 20k, increment 5k. Speed (left)
// from the scaling speed: k = v div 30 + 1, max 30k, increment 10k. Each
// refuses a value that is not finite or not above 0.
std::expected<TAxis, TMotionError> GripperPositionAxis(double S);
std::expected<TAxis, TMotionError> GripperSpeedAxis(double v);

// Time (bottom) from the total time T > 0: T brought to a mantissa m by n
// powers of ten (1 ≤ m < 10 for T ≥ 1, 1 < m ≤ 10 for T < 1), a step g of 0.2
// (m < 1.5), 0.5 (m ≤ 3), 1 (m ≤ 5) or 2, a top of trunc(10m)/10 when
// trunc(100000m) is a multiple of trunc(100000g), else g·(trunc(10m) div
// trunc(10g) + 1); the axis is scaled back by 10ⁿ. Refuses T ≤ 0, a
// non-finite T and a T whose axis would not be a finite positive number.
std::expected<TAxis, TMotionError> GripperTimeAxis(double T);

// The model row values that bound the inputs (columns of the gripper table).
struct TGripperMotionRow {
    double SP_MAX = 0;    // highest speed, mm/s
    double STR_ALL = 0;   // stroke, mm
    double OA_SP_MIN = 0; // pushing speed, lowest, mm/s
    double OA_SP_MAX = 0; // pushing speed, highest, mm/s
};

struct TMotionInputRange {
    double Lower = 0;
    double Upper = 0;
};

// Limits of the inputs, in base units. Acceleration and deceleration have no
// limits here: they come from the unit parameters.
struct TGripperMotionLimits {
    TMotionInputRange Speed;        // 5 .. SP_MAX
    TMotionInputRange Stroke;       // 0.5 (positioning) or Sp + 0.5 (pushing) .. STR_ALL
    TMotionInputRange PushingSpeed; // OA_SP_MIN .. OA_SP_MAX
    TMotionInputRange StartPoint;   // 0 .. S − 0.5
};

constexpr double GripperLowestSpeed = 5.0;
// Distance kept between the start position and the end of the move.
constexpr double GripperPushMargin = 0.5;

// The limits as the page sets them on entry, from the model row, the mode and
// the current S and Sp. Calling it again after S or Sp was left, or after the
// mode changed, gives the follow-ups as well (the two functions below).
TGripperMotionLimits GripperMotionLimits(const TGripperMotionRow& row, TGripperMotionMode mode, double S,
                                         double Sp);
// Lower limit of S: Sp + 0.5 in pushing, 0.5 in positioning.
double GripperStrokeLowerLimit(TGripperMotionMode mode, double Sp);
// Limits of Sp: 0 .. S − 0.5.
TMotionInputRange GripperStartPointLimits(double S);

// The input against its limits, the first one outside (V, S, then Vp and Sp
// in pushing) named in the error. Without a model row only the limits that do
// not come from it are checked: V ≥ 5, the lower limit of S and both of Sp.
std::expected<void, TMotionError> CheckGripperMotionLimits(const TGripperMotionInput& input,
                                                           const std::optional<TGripperMotionRow>& row);

} // namespace sizing

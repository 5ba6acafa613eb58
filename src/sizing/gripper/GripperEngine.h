#pragma once

#include "sizing/gripper/GripperContext.h"
#include "sizing/gripper/GripperFormulas.h"
#include "sizing/gripper/GurippaCondition.h"

#include <QString>
#include <array>
#include <expected>
#include <optional>

namespace sizing {

// What SelectGrippers returns; the screen shows the message of the code.
namespace GripCode {
// A statement failed (TGripperContext::QueryFailure) or the condition or a row
// was refused before a division by zero (TGripperContext::Refusal): the answer
// means nothing. Never one of the codes below.
inline constexpr int Failed = -1;
inline constexpr int Ok = 0;
// No model of the series has the stroke, carries the force, or allows the force at the gripping point.
inline constexpr int Force = 1;
// No remaining model allows L + H at its load ratio.
inline constexpr int Span = 2;
// The entered force lies below the smallest force of every remaining model.
inline constexpr int MinimumForce = 3;
} // namespace GripCode

// The bits CheckExternalLoads returns (0: every check passed; Failed as above).
namespace GripLoadBit {
inline constexpr int VerticalLoad = 1;
inline constexpr int Pitch = 2;
inline constexpr int Yaw = 4;
inline constexpr int Roll = 8;
// Alone: every model that takes the loads needs more than the entered force.
inline constexpr int MinimumForce = 16;
} // namespace GripLoadBit

// Runs "Select * From Gurippa Where " + filter (trimmed, a leading "And" cut
// off). True when it ran and QueryResult holds a row; the rows then stand in
// QueryResult, on the first. An SQL error is false with ctx.QueryFailure set.
bool RunGripperQuery(TGripperContext& ctx, const QString& filter);

// Selection mode: narrows BaseFilter over the series, the stroke, the force
// capacity, the force at the gripping point, the span and (force entered
// directly) the smallest force. Returns a GripCode; on 0 BaseFilter selects
// the remaining models. Failed when ctx.Failed(): a statement that failed is
// never taken for "no row".
int SelectGrippers(TGripperContext& ctx, const TGurippaCondition& c);

// The external-load check after SelectGrippers (not for "QDPB"): the set of
// GripLoadBit values of the loads no remaining model takes, or 16 alone; 0
// when every check passed; GripCode::Failed as above.
int CheckExternalLoads(TGripperContext& ctx, const TGurippaCondition& c);

// The model shown on the result page: the smallest SIZE_CM, then the smallest
// HAND_MIN, then the first row. Empty when no row is left (or on a failure,
// ctx.Failed()); otherwise QueryResult stands on the picked row.
QString PickGripperModel(TGripperContext& ctx);

// Traces the row on which QueryResult stands: switches tracing on, fills
// GripperTrace with the three curve values, "HAND_JUD = " R and "JUD_P = " p,
// and hands it to ShowTrace. Refused (the reason, also in ctx.Refusal) for no
// current row, a refused row or condition, or an F100 of 0.
std::expected<void, QString> TraceGripJudgement(TGripperContext& ctx, const TGurippaCondition& c);

enum class TGripVerdict { None, OK, NG }; // None: the row is not judged

// One row of the result page's load table. Allowed and Rate are −1 where the
// page shows "-"; Empty rows (the model has no such limit) show "-" throughout.
struct TGripLoadRow {
    double Value = 0;
    double Allowed = -1;
    double Rate = -1; // percent
    bool Empty = false;
    TGripVerdict Verdict = TGripVerdict::None;
};

enum GripLoadRowIndex { GripRowForce, GripRowSpan, GripRowVertical, GripRowPitch, GripRowYaw, GripRowRoll };

struct TGripEvaluation {
    double Freq = 0; // required gripping force, N
    double F100 = 0; // 100 % curve at L, N
    double R = -1;   // allowed force at L, N; −1 beyond every curve
    double P = 0;    // load ratio, %
    double Span = 0; // L + H, mm
    double J = -1;   // allowed span at P, mm; −1 when none
    TGripMoments Moments;
    std::array<TGripLoadRow, 6> Rows{}; // in GripLoadRowIndex order
    // Step "force at the gripping point" run again over the rows of QueryResult
    // (it adds their exclusions to BaseFilter): true when a row passed.
    bool ForceAtPointPassed = false;
    // Step "minimum force" run again the same way; only with the force entered
    // directly (nullopt with UseFriction).
    std::optional<bool> MinimumForcePassed;
};

// The numbers of the result page's load table for the row on which
// QueryResult stands, with the two re-runs of the gripping-force row over
// every row of QueryResult (the current row stays current). Refused like
// TraceGripJudgement.
std::expected<TGripEvaluation, QString> EvaluateGripperModel(TGripperContext& ctx,
                                                             const TGurippaCondition& c);

} // namespace sizing

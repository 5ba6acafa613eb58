#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/EngineContext.h"

namespace sizing {

// Limits of one product row that no single column gives. Each operation reads
// the current row of ctx.QueryResult and a copy of the conditions; -1 means
// "not available" (a failed curve request, a row outside the curve tables).
// Load factors take showDiagnostics: 0 shows the maxima in the diagnostic
// window, anything else shows nothing.
//
// Curves are chosen by the row's Size_DB and Feed_screw_lead; a size or lead
// the curve tables do not list gives -1 (RodVerticalMassCurve: Failed). A load
// factor is -1 when any maximum is not above 0 (missing or 0: no quotient).
// RodLateralAllowableLoad is -1 when the row's lengths make it undefined;
// TableRequiredPushingForce is -1 for a Mounting other than 0, 1 and 2.

TCurveResult RodVerticalMassCurve(TEngineContext& ctx, const TConditionJudge& c, double speed);
double RodVerticalAllowableMass(TEngineContext& ctx, const TConditionJudge& c, double speed);
double RodLateralAllowableLoad(TEngineContext& ctx, const TConditionJudge& c);
double RodMaxPushingForce(TEngineContext& ctx, const TConditionJudge& c);
double SliderDrive1AllowableMass(TEngineContext& ctx, const TConditionJudge& c);
double SliderDrive2AllowableMass(TEngineContext& ctx, const TConditionJudge& c);
double SliderVerticalAllowableMass(TEngineContext& ctx, const TConditionJudge& c);
double TableVerticalAllowableMass(TEngineContext& ctx, const TConditionJudge& c);
double SliderMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics);
double SliderVerticalMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics);
double TableMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics);
double TableVerticalMomentLoadFactor(TEngineContext& ctx, const TConditionJudge& c, quint8 showDiagnostics);
double TableMaxPushingForce(TEngineContext& ctx, const TConditionJudge& c);
double TableRequiredPushingForce(TEngineContext& ctx, const TConditionJudge& c);

} // namespace sizing

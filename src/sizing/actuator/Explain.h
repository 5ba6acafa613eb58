#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/EngineContext.h"

#include <QString>
#include <QVector>
#include <optional>

namespace sizing {

// Why a model of a series does or does not do the job, and how far each
// condition could go before it would not.
//
// The first check of the selection chain a row fails. Quantity names what was
// compared, a field of the conditions ("V", "m", "a1", "a2", "F", "L", "Lx",
// "Ly", "Lz", "m_jig", "Temperature", "Time_Ratio", "Mounting", "Drive") or
// "LoadFactor" for the moment load factor checks. Value is the conditions'
// value (for the end-load checks the load in N, for the rod stroke check
// stroke plus L), Limit the row's limit it was compared with: an upper limit
// unless LowerLimit. LoadFactor is Value / Limit for an upper limit and
// Limit / Value for a lower one, so above 1 means failed; for the load factor
// checks Value is the factor itself and Limit 1. Where the row gives no limit
// (a curve without a value, an empty column), Limit and LoadFactor are NaN.
// For a choice the row does not offer (mounting, drive) Limit is the row's
// own choice and LoadFactor NaN.
struct TCheckFailure {
    int Code = 0; // the JudgeCode the check answers with
    QString Quantity;
    double Value = 0;
    double Limit = 0;
    double LoadFactor = 0;
    bool LowerLimit = false;
    bool Choice = false; // a mounting or drive the row does not offer
};

// The largest value of one condition at which the row passes every check, the
// other conditions unchanged. Parameter is "V", "m", "a" (acceleration and
// deceleration set to the same value), "L", "Lx", "Ly", "Lz" or "F". Value is
// empty when no value passes; Capped when no check limits it below the
// parameter's input limit, which Value then is.
struct TLargestValue {
    QString Parameter;
    std::optional<double> Value;
    bool Capped = false;
};

struct TModelExplanation {
    qint64 ID = 0;
    QString ModelNo;
    bool Passes = false;                       // among the models SelectByConditions returns
    std::optional<TCheckFailure> FirstFailure; // empty when Passes
    // In this order, each where the condition screen shows it for the
    // conditions: V, m, a, L, Lx, Ly, Lz, F.
    QVector<TLargestValue> Largest;
};

struct TSeriesExplanation {
    int Code = 0; // what SelectByConditions answers for the conditions
    // Every row whose Series and Stroke are the conditions' series and
    // standard stroke, by ID. Empty for a series without a row at that stroke,
    // and on -1.
    QVector<TModelExplanation> Models;
};

// Conditions in default units, as SelectByConditions takes them. A failed
// statement gives code -1, no models and the statement in ctx.QueryFailure.
TSeriesExplanation ExplainConditions(TEngineContext& ctx, const TConditionJudge& c);

} // namespace sizing

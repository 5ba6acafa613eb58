#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/actuator/ResultCodes.h"

#include <QString>

namespace sizing {

// Selection mode: which rows of table Actuator can do the job described by the
// conditions (default units). Returns a JudgeCode. filter is cleared and built
// step by step, each condition beginning with " And ", excluded rows as
// " And ID <> " and the id; the caller gets it whatever the outcome, and on 0
// it selects exactly the suitable rows, which are then in ctx.QueryResult. On
// any other code ctx.QueryResult holds no row of table Actuator.
//
// A non-empty modelNo limits the run to that model number (the result page
// judging the model on display).
//
// A statement that raises an SQL error, a curve lookup that does, or a column
// a step reads that the rows lack ends the run with -1 and the statement in
// ctx.QueryFailure: never with the code of a condition, nor with rows left
// out for a limit that was never read.
//
// A condition value that is not a finite number is never written into the
// filter: the first step that reads it fails with its own code, and the
// filter stays as it was before that step.
int SelectByConditions(TEngineContext& ctx, TConditionJudge c, QString& filter,
                       const QString& modelNo = QString());

// Check mode for one model number: only the temperature range, the rod's
// stroke plus L (second guide choice, horizontal) and the overhang limits of
// slider and slide-table transfer. Returns a CheckCode; -1 for an empty model
// number. A model number that does not exist passes when no row check applies
// to its type and use. Failed statements as SelectByConditions.
int CheckModel(TEngineContext& ctx, TConditionJudge c, const QString& modelNo);

} // namespace sizing

#pragma once

#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/actuator/Explain.h"
#include "sizing/actuator/ResultCodes.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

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

class TActuatorCatalogue;

// SelectByConditions without a model number, judged on the copy of table
// Actuator in ctx.Catalogue (a copy of its own when the context has none):
// the same code and, on 0, the same rows in the same order. No statement runs
// but the copy's reading; ctx.QueryResult is left alone. A copy that cannot be
// read gives -1 with its statement in ctx.QueryFailure.
struct TCatalogueSelection {
    int Code = 0;
    QVector<qint64> IDs;
    QStringList ModelNos;
};
TCatalogueSelection SelectFromCatalogue(TEngineContext& ctx, const TConditionJudge& c);

// The copy an in-memory run judges from: ctx.Catalogue, or a copy read into
// own. Null (and the reason in ctx.QueryFailure) when it cannot be read.
TActuatorCatalogue* EngineCatalogue(TEngineContext& ctx, std::unique_ptr<TActuatorCatalogue>& own);

// The selection chain on one row of the copy alone: 0 when the row is among
// the models the conditions select, else the code of the first check it
// fails, with what that check compared where it compared the row (not for
// the temperature, the duty ratio or -1).
struct TRowJudgement {
    int Code = 0;
    std::optional<TCheckFailure> Failure;
};
TRowJudgement JudgeCatalogueRow(TEngineContext& ctx, const TActuatorCatalogue& catalogue,
                                const TConditionJudge& c, int row);

} // namespace sizing

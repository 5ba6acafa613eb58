/*
 * Keeps the gripper engine's failure texts and builds the fixed Gurippa statements. ExecuteQuery
 * runs SQL through the shared DM into QueryResult. ClearFailure empties both failure texts before
 * each action, and FailureText then reports the SQL failure ahead of any refusal.
 */
#include "sizing/gripper/GripperContext.h"

#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"

namespace sizing {

bool TGripperContext::ExecuteQuery(const QString& sql)
{
    if (DM.RunCommand(sql, QueryResult)) return true;
    // Only the first SQL failure of an action is kept until ClearFailure, so later statements
    // never overwrite the earliest cause.
    if (QueryFailure.isEmpty()) QueryFailure = sql + QStringLiteral(": ") + DM.lastError();
    return false;
}

void TGripperContext::ClearFailure()
{
    QueryFailure.clear();
    Refusal.clear();
}

QString TGripperContext::FailureText() const
{
    return QueryFailure.isEmpty() ? Refusal : QueryFailure;
}

QString GripperModelSql(const QString& model)
{
    return QStringLiteral("Select * From Gurippa where Model_No = ") + SqlText(model);
}

QString GripperStrokeSql(const QString& model)
{
    return QStringLiteral("Select Str_All From Gurippa where Model_No = ") + SqlText(model);
}

QString GripperSeriesModelsSql(const QString& series)
{
    return QStringLiteral("Select Model_No From Gurippa where Series_ID = ") + SqlText(series);
}

QString GripForceLimitsSql(const QString& series)
{
    return QStringLiteral("Select HD_MIN, HD_MAX From Gurippa where Series_ID = ") + SqlText(series);
}

} // namespace sizing

/*
 * Runs the engines' statements and collects the first SQL failure of an action, whether from a
 * statement here or a curve lookup, into QueryFailure.
 */
#include "sizing/actuator/EngineContext.h"

#include "sizing/actuator/Curves.h"
#include "sizing/core/DM.h"

namespace sizing {

bool TEngineContext::ExecuteQuery(const QString& sql)
{
    // RunCommand closes the table first and leaves it closed on any failure.
    if (DM.RunCommand(sql, QueryResult)) return true;
    // Only the first failure is kept; later statements never overwrite it.
    if (QueryFailure.isEmpty()) QueryFailure = sql + QStringLiteral(": ") + DM.lastError();
    return false;
}

void TEngineContext::ClearQueryFailure()
{
    QueryFailure.clear();
    Curves.ClearQueryError();
}

bool TEngineContext::QueryFailed()
{
    // A curve error is taken over only when no statement failed first.
    if (QueryFailure.isEmpty() && Curves.HasQueryError()) QueryFailure = Curves.QueryError();
    return !QueryFailure.isEmpty();
}

QString QueryErrorText()
{
    return QString::fromUtf8("SQL语句执行错误!");
}

QString QueryErrorCaption()
{
    return QString::fromUtf8("提示");
}

} // namespace sizing

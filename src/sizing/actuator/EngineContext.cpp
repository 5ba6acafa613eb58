#include "sizing/actuator/EngineContext.h"

#include "sizing/core/DM.h"

namespace sizing {

bool TEngineContext::ExecuteQuery(const QString& sql)
{
    // RunCommand closes the table first and leaves it closed on any failure.
    return DM.RunCommand(sql, QueryResult);
}

} // namespace sizing

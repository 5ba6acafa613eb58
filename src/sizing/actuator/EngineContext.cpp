#include "sizing/actuator/EngineContext.h"

#include "sizing/core/DM.h"

namespace sizing {

bool TEngineContext::ExecuteQuery(const QString& sql)
{
    QueryResult.close();
    DataTable packet;
    if (!DM.RunCommand(sql, packet)) return false;
    QueryResult = std::move(packet);
    QueryResult.open();
    return true;
}

} // namespace sizing

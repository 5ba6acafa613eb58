#pragma once

#include "sizing/actuator/EngineContext.h"

#include <QString>

namespace sizing {

// Tests a filter (conditions each beginning with " And ") against table
// Actuator; the rows stay in ctx.QueryResult. False on an SQL error or when no
// row passes.
bool RunActuatorQuery(TEngineContext& ctx, const QString& filter);

} // namespace sizing

/*
 * Gives every caller the same condition display texts, built on first use.
 */
#include "sizing/actuator/ActuatorConditionStr.h"

namespace sizing {

TActuatorConditionStr& ActuatorConditionStr()
{
    static TActuatorConditionStr texts;
    return texts;
}

} // namespace sizing

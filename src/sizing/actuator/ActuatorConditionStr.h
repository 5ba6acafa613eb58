#pragma once

#include <QString>

namespace sizing {

// The display texts of the actuator conditions as the condition screen showed
// them; the result page and the reports print them.
struct TActuatorConditionStr {
    QString TypeText;
    QString UseText;
    QString MountingText;
    QString GuideText;
    QString DriveText;
    // The condition screen's case 1 to 8 (type, use, guide); the result page lays out by it.
    int ConditionCase = 0;
};

// The one set of the process, filled by the condition screen.
TActuatorConditionStr& ActuatorConditionStr();

} // namespace sizing

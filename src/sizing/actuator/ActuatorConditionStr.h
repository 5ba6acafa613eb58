#pragma once

#include <QString>

namespace sizing {

// The display texts of the actuator conditions as the condition screen showed
// them; the result page and the reports print them. The GUI's application
// object holds the one set of a session.
struct TActuatorConditionStr {
    QString TypeText;
    QString UseText;
    QString MountingText;
    QString GuideText;
    QString DriveText;
    // The condition screen's case 1 to 8 (type, use, guide); the result page lays out by it.
    int ConditionCase = 0;
};

} // namespace sizing

#pragma once

#include "sizing/actuator/ConditionJudge.h"

#include <QList>
#include <QString>
#include <optional>

namespace sizing {

// The lines of the condition block of the actuator result page (and of the
// report that repeats it). The pushing force, jig mass and duty ratio lines
// always come together, as do the three overhangs.
enum class TConditionLine {
    Type,
    Application,
    Guide,
    Drive,
    Mounting,
    Stroke,
    Temperature,
    PushingForce,
    JigMass,
    DutyRatio,
    L,
    WorkMass,
    Speed,
    Lx,
    Ly,
    Lz,
    Acceleration,
    Deceleration,
    Voltage,
    MotorType,
};

// The lines the condition block shows for a condition case (ConditionCase)
// and mounting, top to bottom: type and application; the guide line (cases
// 1 to 4) or the drive line (case 5); mounting, stroke, temperature; the
// load lines of the case; acceleration, deceleration, voltage, motor type.
// Distance L shows in cases 2 and 4 for mounting 0 only. Case 6 and any
// number outside 1 to 8 show every line in the block's design order.
QList<TConditionLine> ConditionLines(int conditionCase, int mounting);

// A stable name of a line ("Type", "PushingForce", "Lx", ...), for output
// that names lines.
QString ConditionLineName(TConditionLine line);

// The number a numeric line shows, in its default unit: stroke, temperature,
// pushing force, jig mass, L, work mass, speed, the overhangs, acceleration
// and deceleration of the record. Nothing for the text lines and the duty
// ratio (written as it was entered, without conversion).
std::optional<double> ConditionLineNumber(TConditionLine line, const TConditionJudge& record);

// The explanation a result row's button gives in check mode: the message
// key, and whether the box is titled with the general caption (the text of
// "MSG001") instead of the row's name. An empty key gives no message.
struct TExplanation {
    QString Key;
    bool GeneralCaption = false;
};

// The explanation of row 1 to 9 for the record's type, use, mounting,
// series and motor type. Row 4 of the curve-limited cases (rod positioning
// vertical, every slider, slide-table positioning vertical) depends on the
// motor type: 0 "MSGExplaintion4", 1 "MSGExplaintion5", 2 none. Any other
// row number has none.
TExplanation ExplanationFor(int row, const TConditionJudge& record);

} // namespace sizing

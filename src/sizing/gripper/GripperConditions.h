#pragma once

#include "sizing/gripper/GurippaCondition.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <expected>
#include <utility>

namespace sizing {

class TDM;
class TUnitManage;

// The gripper screens' unit parameters are those of module family 2.
inline constexpr int GripperFamily = 2;

// The series codes the gripper screen offers, in its list order.
const QStringList& GripperSeriesCodes();

enum class TGripperMode { Selection, Check };

// Conditions as the command-line tool reads them: a JSON object whose keys are
// the field names of TGurippaCondition (UseFriction a JSON boolean). A missing
// key keeps 0, an empty text or false; an unknown key, a key given twice, a
// value of the wrong type or a number that is not finite is refused naming it.
std::expected<TGurippaCondition, QString> GripperConditionsFromJson(const QJsonObject& object);
std::expected<TGurippaCondition, QString> GripperConditionsFromJsonText(const QByteArray& text);
QJsonObject GripperConditionsToJson(const TGurippaCondition& c);
const QStringList& GripperConditionFieldNames();

// One number the gripper screen takes for the record, with the limits its
// field checks it against (base units; Confine as the unit data hold it).
struct TGripperInput {
    QString Key; // field name of TGurippaCondition
    int ParaId = 0;
    double Value = 0;
    double InputMin = 0;
    double InputMax = 0;
    int Confine = 3;
};

// The mass limits (lower, upper) of a mode and series: in selection mode the
// most a model of the series can hold, in check mode 0.001 to 10 kg.
std::pair<double, double> GripperMassLimits(const QString& series, TGripperMode mode);

// HD_MIN and HD_MAX of the first row of the series: the limits of a directly
// entered force in selection mode. Refused when the series has no row or the
// table cannot be read.
std::expected<std::pair<double, double>, QString> GripForceLimits(TDM& dm, const QString& series);

// The inputs the screen takes for the record, top to bottom, with the limits
// of the mode: stroke; mass and friction, or the entered force; gripping
// point; and except for "QDPB" the overhang, the vertical load and the six
// moment fields. The unit manager must have family 2 loaded.
std::expected<QList<TGripperInput>, QString> GripperInputs(TDM& dm, const TUnitManage& units,
                                                           const TGurippaCondition& c, TGripperMode mode);

// A record from elsewhere (a conditions file) checked as the screen would
// take it: a series the screen offers, "QDPB" without overhang and loads,
// every input within its limits. Every refusal begins with the field name.
std::expected<void, QString> CheckGripperConditions(TDM& dm, const TUnitManage& units,
                                                    const TGurippaCondition& c, TGripperMode mode);

} // namespace sizing

#pragma once

#include "sizing/gripper/GripperEngine.h"
#include "sizing/gripper/GripperMotion.h"
#include "sizing/gripper/GurippaCondition.h"
#include "sizing/report/PrintPara.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <array>
#include <optional>

namespace sizing {

class DataTable;
class TUnitManage;
class TXMLLan;

// The catalogue texts of a gripper model as its result page shows them.
struct TGripperModelTexts {
    QString ModelNo;
    QString Controller;
    QString Software;
    QString TeachingBox;
    // In the order of the specification panel: stroke, gripping force,
    // opening/closing speed, pushing speed, repeatability, lost motion, shock,
    // temperature, humidity, body mass, power, stand-by and maximum power.
    std::array<QString, 13> Specs;
    double FV_ALL = 0;
    // The allowed pitch, yaw and roll moments as the table writes them.
    std::array<QString, 3> MomentAllowed;

    // From the model's row of Gurippa (the row the table stands on).
    static TGripperModelTexts FromRow(const DataTable& row);
};

// The specification lines: value column, the page's value field, first and
// second name label (null: one line), the fixed unit beside the value and the
// name the page is designed with.
struct TGripperSpecLine {
    const char* Column;
    const char* Field;
    const char* Label1;
    const char* Label2;
    const char* Unit;
    const char* Caption;
    // The fixed unit label: "SB" and the field's name after "Ret".
    QString UnitLabel() const { return QStringLiteral("SB") + QString::fromLatin1(Field + 3); }
};
extern const std::array<TGripperSpecLine, 13> GripperSpecLines;

// Everything the gripper result page shows, as numbers and choices: the
// report's texts are made from it the way the page writes them.
struct TGripperReportSource {
    const TXMLLan* Lan = nullptr; // captions and messages; without one, captions stay empty
    const TUnitManage* Units = nullptr;
    int SchemeId = 0;
    QLocale Locale;
    QString Title;
    bool Check = false;
    TGurippaCondition Condition;
    // The load boxes of the load page: vertical, pitch, yaw, roll.
    std::array<bool, 4> LoadsChecked{};
    std::optional<TGripperModelTexts> Model; // none: no model was shown
    std::optional<TGripEvaluation> Evaluation;
    TGripperMotionInput Motion;
    std::optional<TMotionResult> MotionResult;
    // Motion inputs as typed, by field (CBSP, CBACC, CBDEC, CBSTR_CAL,
    // CBOASP, CBOABegin); a field not given shows its value as its unit
    // button writes it.
    QHash<QString, QString> MotionTexts;
    // The unit each unit button shows, by button name (SBSTR_in, SBUnit1,
    // SBSP, SBT1, ...); a button not given shows the scheme's unit.
    QHash<QString, int> UnitIndex;
    QString ChartFile;
};

// The report record of a gripper result (the print dialog's own fields stay
// empty): equipment, inputs (17 lines, 18 in check mode, filled from the
// top), motion conditions and times, specifications, the load table and, in
// check mode, the verdict.
TPrintPara GripperReportData(const TGripperReportSource& source);

// The motion inputs a result page starts with for a model, with the texts its
// fields show: the first standard value of speed, moving distance, pushing
// speed and start position in the scheme's unit (the distance no longer than
// the stroke), acceleration and deceleration 2000; positioning.
struct TGripperMotionStart {
    TGripperMotionInput Input;
    QHash<QString, QString> Texts; // by field, as TGripperReportSource::MotionTexts
};
inline constexpr double GripperStartAcceleration = 2000;
TGripperMotionStart DefaultGripperMotion(const TUnitManage& units, int schemeId, const TGripperMotionRow& row,
                                         const QLocale& locale = QLocale());

} // namespace sizing

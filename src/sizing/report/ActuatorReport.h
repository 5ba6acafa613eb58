#pragma once

#include "sizing/actuator/ActuatorConditionStr.h"
#include "sizing/actuator/ConditionJudge.h"
#include "sizing/report/PrintPara.h"
#include "sizing/result/ResultModel.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <array>

namespace sizing {

class DataTable;
class TUnitManage;
class TXMLLan;

// The device and specification texts of an actuator model as its result page
// shows them.
struct TActuatorDeviceTexts {
    QString ModelNo;
    QString Controller;
    QString Software;
    QString TeachingBox;
    QString PowerRated;
    QString PowerStandBy;
    QString PowerInstantaneous;
    QString Guide;
    QString Drive;
    QString FeedScrewLead;
    QString Repeatability;
    QString Temperature;
    QString Humidity;
    QString MainBodyMass;
};

// From the model's record: numbers fixed as the page writes them, guide and
// drive named by the language (data group "Actuator"), the temperature range
// joined with rangeSeparator.
TActuatorDeviceTexts ActuatorDeviceTexts(const DataTable& record, const QString& controller,
                                         const QString& rangeSeparator, const TXMLLan* lan,
                                         const QLocale& locale = QLocale());

// The condition screen's display texts of a record, from the language's
// lists and captions of that screen: type, use, guide, drive and mounting,
// and the condition case.
TActuatorConditionStr ActuatorConditionTexts(const TXMLLan& lan, const TConditionJudge& record);

// Everything the actuator result page shows, as numbers and choices.
struct TActuatorReportSource {
    const TXMLLan* Lan = nullptr;
    const TUnitManage* Units = nullptr;
    int SchemeId = 0;
    QLocale Locale;
    QString Title;
    int WorkMode = 0; // 0 selection, 3 check
    TConditionJudge Condition;
    TActuatorConditionStr Texts;
    // The model as the page holds it: opened, rows filled, motion worked out.
    const TResultModel* Model = nullptr;
    TActuatorDeviceTexts Device;
    QString RangeSeparator;
    TWorkingValues Working;
    // The page's application choice: false transfer (RdoUse1), true pushing.
    bool PagePushing = false;
    // Working values as typed, by field (CBa1, CBa2, CBStroke, CBV,
    // CBStartPoint, CBPressing_speed); a field not given shows its value as
    // its unit button writes it.
    QHash<QString, QString> WorkingTexts;
    // The unit each unit button shows, by name (SBStroke_in, SBUnit1, SBa1,
    // SBT1, ...); a button not given shows the scheme's unit.
    QHash<QString, int> UnitIndex;
    QString ChartFile;
};

// The report record of an actuator result (the print dialog's own fields stay
// empty).
TPrintPara ActuatorReportData(const TActuatorReportSource& source);

} // namespace sizing

#pragma once

#include <QString>
#include <QVector>

namespace sizing {

// Everything a printed or exported report shows, as the result page shows it:
// texts only, so laying the report out needs no calculation. A result page
// fills one record; the print dialog owns it until it closes.

// One line of inputs, motion conditions or specifications. Name2 is a second
// line of the name (empty when the name has one line).
struct TInPutNameValue {
    QString Name;
    QString Name2;
    QString Value;
    QString Unit;

    bool operator==(const TInPutNameValue&) const = default;
};

// One judged row (or one motion time: name, value and unit only).
struct TResultValue {
    QString Name;
    QString Value;
    QString Allowed;
    QString Rate;
    QString Unit;
    QString Judgement;

    bool operator==(const TResultValue&) const = default;
};

// The equipment: two headings, the names of the four device lines, then
// their four model numbers in the same order.
struct TSelectResult {
    QString DeviceHead;
    QString ModelHead;
    QString ActuatorName;
    QString ControllerName;
    QString SoftwareName;
    QString TeachingBoxName;
    QString Actuator;
    QString Controller;
    QString Software;
    QString TeachingBox;

    bool operator==(const TSelectResult&) const = default;
};

// The headings of the result rows.
struct TResultName {
    QString Name;
    QString Value;
    QString Allowed;
    QString Rate;
    QString Unit;

    bool operator==(const TResultName&) const = default;
};

struct TPrintPara {
    QString Title;
    // Typed in the print dialog, with the captions of its labels.
    QString Caption;
    QString User;
    QString Date;
    QString Remarks;
    QString CaptionLabel;
    QString UserLabel;
    QString DateLabel;
    QString RemarksLabel;
    QString ModeText;
    QString InputTitle;
    QString PropertyTitle;
    QString RateTitle;
    QString SpecTitle;
    QString ChartFile; // full path of the chart picture saved for the report
    TSelectResult Device;
    QVector<TInPutNameValue> Inputs;
    QVector<TInPutNameValue> Motion;
    QVector<TResultValue> Times;
    QVector<TInPutNameValue> Specs;
    TResultName ResultHeads;
    QVector<TResultValue> Results;
    QString Verdict; // empty when the page gives none

    void Clear() { *this = TPrintPara(); }
    bool operator==(const TPrintPara&) const = default;
};

} // namespace sizing

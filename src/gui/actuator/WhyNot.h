#pragma once

#include "sizing/actuator/ConditionJudge.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

namespace gui {

class TActuatorFlow;
class TSkinButton;

// Works out why each model of the series does or does not do the job for the
// conditions and shows the table modally, in the units of the flow's
// condition screen. A failed statement is said instead; false then.
bool ShowWhyNot(TActuatorFlow& flow, const sizing::TConditionJudge& conditions, QWidget* parent);

// The condition screen's "Why not" button: shown once Next ended with a result
// code, for exactly the conditions judged then; hidden again by any change of
// an input of the screen (and by a judgement that found models).
class TWhyNotButton : public QObject {
    Q_OBJECT
  public:
    TWhyNotButton(TActuatorFlow& flow, QWidget* screen, TSkinButton* button);

    // After SelectByConditions: code and the conditions it judged.
    void Judged(int code, const sizing::TConditionJudge& conditions);
    void Forget();
    bool Available() const { return m_judged.has_value(); }
    // The table for the judged conditions.
    void Open();

  private:
    void Watch(QWidget* screen);

    TActuatorFlow& m_flow;
    QPointer<QWidget> m_screen;
    TSkinButton* m_button;
    std::optional<sizing::TConditionJudge> m_judged;
};

// Widens a skin button of the actuator screens so that its caption fits.
void FitCaption(TSkinButton* button);

} // namespace gui

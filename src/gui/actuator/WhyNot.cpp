/*
 * Links the condition screen to the "Why not" table. Each TWhyNotButton watches every input of its
 * screen and is told the outcome of each judgement. Judged keeps a copy of the judged conditions
 * and shows the button; any input change runs Forget, which drops the copy and hides the button.
 * Open explains only that kept copy, not the screen's current values.
 */
#include "gui/actuator/WhyNot.h"

#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/actuator/FrmWhyNot.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/SkinButton.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/actuator/Explain.h"
#include "sizing/actuator/ResultCodes.h"
#include "sizing/core/BaseClass.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace gui {

// ---------------------------------------------------------------- opening it

bool ShowWhyNot(TActuatorFlow& flow, const sizing::TConditionJudge& conditions, QWidget* parent)
{
    sizing::TBaseClass& base = flow.App().Base();
    sizing::TEngineContext ctx = base.Engine();
    // The wait cursor covers only the explanation and is restored before any box or dialog opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const sizing::TSeriesExplanation explanation = sizing::ExplainConditions(ctx, conditions);
    QApplication::restoreOverrideCursor();
    // A failed query is reported through the context, not the return value: the message is shown
    // and no table opens.
    if (!ctx.QueryFailure.isEmpty()) {
        ShowMessageBox(sizing::QueryErrorText(), sizing::QueryErrorCaption(), mkInformation, true, 1,
                       sizing::DialogButtonCaptions(), mbOK, parent);
        return false;
    }
    TFrmWhyNot dialog(explanation, conditions, WhyNotUnitsOf(flow.Conditions()), parent);
    dialog.exec();
    return true;
}

// ---------------------------------------------------------------- the condition screen's button

TWhyNotButton::TWhyNotButton(TActuatorFlow& flow, QWidget* screen, TSkinButton* button)
    : QObject(screen), m_flow(flow), m_screen(screen), m_button(button)
{
    m_button->hide();
    FitCaption(m_button);
    connect(m_button, &TSkinButton::clicked, this, &TWhyNotButton::Open);
    Watch(screen);
}

// Every input of the screen: a change of any of them is a change of the conditions.
void TWhyNotButton::Watch(QWidget* screen)
{
    for (QComboBox* b : screen->findChildren<QComboBox*>()) {
        // Both signals are connected so that typing in an editable combo box, which changes only
        // its text, also forgets the judgement.
        connect(b, &QComboBox::currentIndexChanged, this, &TWhyNotButton::Forget);
        connect(b, &QComboBox::currentTextChanged, this, &TWhyNotButton::Forget);
    }
    for (QLineEdit* e : screen->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, &TWhyNotButton::Forget);
    // Only checkable buttons are watched, because pressing a plain button does not change the
    // conditions.
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->isCheckable()) connect(b, &QAbstractButton::toggled, this, &TWhyNotButton::Forget);
}

void TWhyNotButton::Judged(int code, const sizing::TConditionJudge& conditions)
{
    // A database error is handled like success here: neither gets an explanation.
    if (code == sizing::JudgeCode::Ok || code == sizing::JudgeCode::DatabaseError) {
        Forget();
        return;
    }
    m_judged = conditions;
    m_button->show();
}

void TWhyNotButton::Forget()
{
    m_judged.reset();
    m_button->hide();
    FitCaption(m_button);
}

void TWhyNotButton::Open()
{
    if (!m_judged) return;
    // A local copy stays valid even if m_judged is reset while the modal dialog runs.
    const sizing::TConditionJudge judged = *m_judged;
    ShowWhyNot(m_flow, judged, m_screen ? m_screen->window() : nullptr);
}

void FitCaption(TSkinButton* button)
{
    // This only ever widens the button, never narrows it.
    const int need = button->sizeHint().width();
    if (need > button->width()) button->setFixedWidth(need);
}

} // namespace gui

/*
 * Runs the actuator screens as one sequence: the condition screen on the work page, the series
 * screen on the series page and the result screen on the result page. Each screen is made on its
 * first open and handed to the host page that holds it. The flow keeps it through a QPointer, so a
 * freed screen reads as null and is made again on the next open. The open and back methods switch
 * the host's page, current screen and help topic together. History restore and save go through
 * callbacks set from outside, and do nothing while unset.
 */
#include "gui/actuator/ActuatorFlow.h"

#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/Application.h"
#include "gui/result/FrmResult.h"
#include "sizing/core/BaseClass.h"

namespace gui {

TActuatorFlow::TActuatorFlow(TApplication& app, TWorkHost& host) : m_app(app), m_host(host) {}

// The screens belong to the host's pages, which free them.
TActuatorFlow::~TActuatorFlow() = default;

TFrmSelectionActuator* TActuatorFlow::Conditions() const
{
    return m_conditions;
}

TFrmActuatorSelection* TActuatorFlow::Series() const
{
    return m_series;
}

TFrmResult* TActuatorFlow::Result() const
{
    return m_result;
}

bool TActuatorFlow::CheckMode() const
{
    return m_app.WorkMode() == wmActuatorCalculat;
}

QWidget* TActuatorFlow::Start()
{
    if (!m_conditions) {
        m_conditions = new TFrmSelectionActuator(*this);
        // The flag is copied only when the screen is made, so setting RestoreFromHistory later
        // does not reach an existing screen.
        m_conditions->RestoreFromHistory = RestoreFromHistory;
        m_host.HostScreen(m_conditions, TWorkHost::TPage::Work);
    }
    m_host.SetCurrentScreen(m_conditions);
    m_host.ShowPage(TWorkHost::TPage::Work);
    m_conditions->show();
    return m_conditions;
}

TFrmActuatorSelection* TActuatorFlow::OpenSeries(const QString& filter, const QPixmap& mountingPicture,
                                                 const QString& mountingText, const QPixmap& typePicture)
{
    if (!m_series) {
        m_series = new TFrmActuatorSelection(*this);
        m_host.HostScreen(m_series, TWorkHost::TPage::Series);
    }
    // Without a typePicture, the side view cut from the series' drawing stands for the type. An
    // empty mountingText falls back to the context's mounting text.
    const sizing::TActuatorConditionStr& texts = m_app.ActuatorTexts();
    const QString series = m_app.Base().ConditionJudge.Series;
    m_series->SetType(typePicture.isNull()
                          ? TFrmActuatorSelection::SeriesSideView(series, m_app.Base().Language)
                          : typePicture,
                      texts.TypeText);
    m_series->SetMounting(mountingPicture, mountingText.isEmpty() ? texts.MountingText : mountingText);
    m_series->SetSelection(series, filter);
    m_host.SetCurrentScreen(m_series);
    m_host.ShowPage(TWorkHost::TPage::Series);
    m_series->show();
    m_series->FormShow();
    return m_series;
}

TFrmResult* TActuatorFlow::OpenResult(const QString& modelNo, const QPixmap& mountingPicture,
                                      const QString& mountingText)
{
    if (!m_result) {
        m_result = new TFrmResult(m_app, m_host, *this);
        m_host.HostScreen(m_result, TWorkHost::TPage::Result);
    }
    // The same result screen is reused for every model, so each open sets the model and mounting
    // again before FormShow works them out.
    m_result->SetModelNo(modelNo);
    m_result->SetMounting(mountingPicture, mountingText);
    m_result->FormShow();
    m_result->show();
    m_host.SetCurrentScreen(m_result);
    m_host.ShowPage(TWorkHost::TPage::Result);
    return m_result;
}

void TActuatorFlow::BackToConditions()
{
    m_host.ShowPage(TWorkHost::TPage::Work);
    m_host.SetCurrentScreen(m_conditions);
    m_host.SetHelpTopic(QStringLiteral("4-1-1.htm"));
}

void TActuatorFlow::BackToSeries()
{
    m_host.ShowPage(TWorkHost::TPage::Series);
    m_host.SetCurrentScreen(m_series);
    m_host.SetHelpTopic(QStringLiteral("4-1-2.htm"));
}

void TActuatorFlow::ToMainPage()
{
    m_host.ShowPage(TWorkHost::TPage::Main);
    m_host.SetHelpTopic(QStringLiteral("3.htm"));
}

void TActuatorFlow::ResultReturn()
{
    // In check mode there is no series screen, so Return on the result page goes back to the
    // conditions. In selection mode it goes back to the series.
    if (CheckMode())
        BackToConditions();
    else
        BackToSeries();
}

void TActuatorFlow::ResultCancel()
{
    // Cancel closes whichever earlier screens exist before the main page is shown.
    if (m_series) m_series->close();
    if (m_conditions) m_conditions->close();
    ToMainPage();
}

bool TActuatorFlow::RestoreResultPage(QWidget* page)
{
    // Without a restorer nothing is restored and the result is false.
    return m_restorer && m_restorer(page);
}

void TActuatorFlow::SaveHistory(QWidget* parent)
{
    if (m_saver) m_saver(parent);
}

TWorkFlowFactory ActuatorFlowFactory()
{
    // The int argument is not used, so work modes 0 and 3 both get the same flow type.
    return [](TApplication& app, TWorkHost& host, int) { return std::make_unique<TActuatorFlow>(app, host); };
}

} // namespace gui

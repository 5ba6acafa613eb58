/*
 * Runs one gripper selection or check for as long as the work lasts. The engine is built on first
 * use and then kept. The screen is made on the first Start, handed to the host's work page and
 * reused on later Starts. ToMainPage only hides it.
 */
#include "gui/gripper/GripperFlow.h"

#include "gui/core/Application.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "sizing/core/BaseClass.h"

namespace gui {

TGripperFlow::TGripperFlow(TApplication& app, TWorkHost& host) : m_app(app), m_host(host) {}

sizing::TGripperContext& TGripperFlow::Engine()
{
    // Built lazily so that the database and shared result are taken from the application at the
    // moment of first use, not when the flow is constructed.
    if (!m_engine) {
        sizing::TBaseClass& base = m_app.Base();
        m_engine = std::make_unique<sizing::TGripperContext>(
            m_app.DM(), base.QueryResult, [&base](const QStringList& lines) { base.ShowTrace(lines); });
    }
    return *m_engine;
}

// The screen belongs to the host's page, which frees it.
TGripperFlow::~TGripperFlow() = default;

bool TGripperFlow::CheckMode() const
{
    return m_app.WorkMode() == wmGurippaCalculat;
}

sizing::TGripperMode TGripperFlow::Mode() const
{
    return CheckMode() ? sizing::TGripperMode::Check : sizing::TGripperMode::Selection;
}

TFrmGurippaSelect* TGripperFlow::Screen() const
{
    return m_screen;
}

QWidget* TGripperFlow::Start()
{
    // The QPointer clears itself if the host frees the screen, so the next Start builds a new one
    // instead of reusing a dangling pointer.
    if (!m_screen) {
        m_screen = new TFrmGurippaSelect(*this);
        m_host.HostScreen(m_screen, TWorkHost::TPage::Work);
    }
    m_host.SetCurrentScreen(m_screen);
    m_host.ShowPage(TWorkHost::TPage::Work);
    m_screen->show();
    return m_screen;
}

void TGripperFlow::ToMainPage()
{
    if (m_screen) m_screen->hide();
    m_host.ShowPage(TWorkHost::TPage::Main);
    // Leaving the work also points the host's help back to the main page's topic.
    m_host.SetHelpTopic(QStringLiteral("3.htm"));
}

TWorkFlowFactory GripperFlowFactory()
{
    return [](TApplication& app, TWorkHost& host, int) { return std::make_unique<TGripperFlow>(app, host); };
}

} // namespace gui

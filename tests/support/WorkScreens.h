#pragma once

#include "gui/actuator/ActuatorFlow.h"
#include "gui/core/Application.h"
#include "gui/core/WorkHost.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <array>
#include <memory>

namespace testsupport {

// The main window's pages without the main window: what a flow and its screens
// ask of their host, recorded for the tests. The pages carry the names of the
// main window's (MainPage, WorkPage, Electric, Result).
class TestHost : public gui::TWorkHost {
  public:
    explicit TestHost(gui::TApplication& app) : m_app(app)
    {
        m_window.setObjectName("TestHostWindow");
        m_window.resize(1024, 669);
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_pages = new QStackedWidget(&m_window);
        layout->addWidget(m_pages);
        m_hint = new QLabel(&m_window);
        m_hint->setObjectName("labHint");
        layout->addWidget(m_hint);
        const char* names[] = {"MainPage", "WorkPage", "Electric", "Result"};
        for (int i = 0; i < 4; ++i) {
            auto* page = new QWidget(m_pages);
            page->setObjectName(names[i]);
            auto* pl = new QVBoxLayout(page);
            pl->setContentsMargins(0, 0, 0, 0);
            m_panels[i] = page;
            m_pages->addWidget(page);
        }
    }

    QWidget* Window() { return &m_window; }
    TPage Page() const { return TPage(m_pages->currentIndex()); }
    QWidget* Panel(TPage page) const { return m_panels[int(page)]; }
    QWidget* CurrentScreen() const { return m_current; }
    QString HelpTopic() const { return m_app.Loaded() ? m_app.Base().HelpTopic : QString(); }
    QString LastHint() const { return m_hint->text(); }

    // Frees every hosted screen as the main window does on New, and lets the
    // deferred deletions run.
    void FreeScreens()
    {
        for (QWidget* panel : m_panels)
            for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
        m_current = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void ShowPage(TPage page) override { m_pages->setCurrentIndex(int(page)); }
    void HostScreen(QWidget* screen, TPage page) override
    {
        screen->setParent(m_panels[int(page)]);
        screen->setWindowFlags(Qt::Widget);
        m_panels[int(page)]->layout()->addWidget(screen);
    }
    void SetCurrentScreen(QWidget* screen) override { m_current = screen; }
    gui::HintHandler Hints() override
    {
        return [this](QWidget* control) {
            if (control) m_hint->setText(control->toolTip());
        };
    }
    void SetHelpTopic(const QString& topic) override { m_app.SetHelpTopic(topic); }
    QString WorkTitle() const override { return QStringLiteral("VOXA-test"); }

  private:
    gui::TApplication& m_app;
    QWidget m_window;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_hint = nullptr;
    std::array<QWidget*, 4> m_panels{};
    QWidget* m_current = nullptr;
};

// What a screen test builds its screens on: the application object opened on
// the program folder set before, the stand-in host shown, and an actuator flow.
// Open gives the reason when the application cannot be opened.
struct ScreenSession {
    std::unique_ptr<gui::TApplication> app;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<gui::TActuatorFlow> flow;

    QString Open()
    {
        Close();
        auto opened = gui::TApplication::Opened();
        if (!opened) return opened.error();
        app = std::move(*opened);
        host = std::make_unique<TestHost>(*app);
        flow = std::make_unique<gui::TActuatorFlow>(*app, *host);
        host->Window()->show();
        return QTest::qWaitForWindowExposed(host->Window()) ? QString()
                                                            : QStringLiteral("the host was not shown");
    }
    // The screens first, then the flow, the host and the application.
    void Close()
    {
        if (host) host->FreeScreens();
        flow.reset();
        host.reset();
        app.reset();
    }
    ~ScreenSession() { Close(); }
    // The objectName of the host's page on show.
    QString PageName() const { return host->Panel(host->Page())->objectName(); }
};

} // namespace testsupport

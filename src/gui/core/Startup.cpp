#include "gui/core/Startup.h"

#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmAgreement.h"
#include "gui/core/FrmDebugInfo.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/FrmSplash.h"
#include "gui/core/SkinButton.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ContextLoader.h"
#include "sizing/core/ProgramFolder.h"
#include "sizing/core/SystemSettings.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <future>
#include <thread>

#ifdef KORIMO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace gui {

TFontPreparation::TFontPreparation()
{
    m_thread = std::jthread([this](std::stop_token stop) {
#ifdef KORIMO_HAVE_FONTCONFIG
        FcInit();
#endif
        {
            std::unique_lock lock(m_mutex);
            m_configured = true;
            m_configuredChanged.notify_all();
            if (!m_ready.wait(lock, stop, [this] { return m_applicationReady; })) return;
        }
        QFontDatabase::families(); // fills the list, under the font database's own lock
    });
}

TFontPreparation::~TFontPreparation()
{
    Finish();
}

void TFontPreparation::ApplicationReady()
{
    {
        std::lock_guard lock(m_mutex);
        m_applicationReady = true;
    }
    m_ready.notify_all();
}

void TFontPreparation::Configured()
{
    std::unique_lock lock(m_mutex);
    m_configuredChanged.wait(lock, [this] { return m_configured; });
}

void TFontPreparation::Finish()
{
    if (!m_thread.joinable()) return;
    m_thread.request_stop();
    m_thread.join();
}

StartedProgram::StartedProgram() = default;
StartedProgram::~StartedProgram() = default;
StartedProgram::StartedProgram(StartedProgram&&) noexcept = default;

std::expected<StartedProgram, StartFailure> StartProgram(const StartOptions& options)
{
    SetNonInteractive(options.quitWhenReady);
    const QString ini = sizing::SettingsFilePath();
    const sizing::EarlySettings early = sizing::ReadEarlySettings(ini);
    sizing::ApplyInstallerLanguage(ini);

    const auto fontsConfigured = [&options] {
        if (options.fonts) options.fonts->Configured();
    };
    if (early.DisplayAgree) {
        fontsConfigured();
        TFrmAgreement agreement(ini);
        if (IsNonInteractive()) {
            // Nobody can click: the agreement is answered as its first button would be.
            QTimer::singleShot(0, &agreement, [&agreement] {
                if (auto* agree = agreement.findChild<TSkinButton*>("skbAgree")) Q_EMIT agree->clicked();
            });
        }
        agreement.exec();
        if (!agreement.Accepted()) return std::unexpected(StartFailure{true, QString()});
    }

    // The database, the language file, the unit tables and the window's pictures
    // need no window: they load on a thread of their own while the splash is
    // painted and the main window is built; the connection is then handed to
    // this thread.
    std::promise<std::expected<sizing::TLoadedContext, QString>> contextPromise;
    std::future<std::expected<sizing::TLoadedContext, QString>> context = contextPromise.get_future();
    std::jthread loader([&contextPromise, gui = QThread::currentThread()] {
        // The frame's pictures first: the window needs them first.
        for (const QString& name : TFrmMainShell::FramePictureNames())
            OfferPicture(name, ReadPicture(name));
        auto loaded = sizing::LoadContext(gui);
        const QString language = loaded ? loaded->base->Language : QString();
        contextPromise.set_value(std::move(loaded));
        // The main page's picture is loaded after the context is handed over.
        if (!language.isEmpty()) {
            const QString name = TFrmMainShell::MainPictureName(language);
            OfferPicture(name, ReadPicture(name));
        }
    });

    // The splash is shown once the window is built and waits for its context
    // (a splash window paints as it is shown): its text then finds the font
    // list that the font thread prepares in the meantime. The splash's picture,
    // the window's widgets and its frame measure no text, so they are made while
    // the font configuration is still being read.
    StartedProgram started;
    started.app = std::make_unique<TApplication>();
    auto splash = std::make_unique<TFrmSplash>();
    auto shell = TFrmMainShell::Create(*started.app, [&context, &fontsConfigured, shown = splash.get()] {
        fontsConfigured();
        shown->show();
        return context.get();
    });
    if (!shell) return std::unexpected(StartFailure{false, shell.error()});
    started.mainWindow = std::move(*shell);
    for (const auto& [mode, factory] : options.flows)
        started.mainWindow->RegisterFlow(mode, factory);
    if (options.prepareMainWindow) options.prepareMainWindow(*started.mainWindow);
    // The printed report form is made here and completes the gauge.
    SplashProgress(15);

    // The diagnostic window is made at the first trace line (it belongs to the
    // main window): most sessions never show one.
    {
        started.app->Base().SetTraceSink(
            [main = QPointer<TFrmMainShell>(started.mainWindow.get()),
             info = QPointer<TFrmDebugInfo>()](const QStringList& lines) mutable {
                if (!info) {
                    if (!main) return;
                    info = new TFrmDebugInfo(main);
                }
                info->ShowLines(lines);
            });
    }
    started.splashGauge = splash->position();
    splash->hide();
    splash.reset();
    return started;
}

int RunProgram(const StartOptions& options)
{
    auto started = StartProgram(options);
    if (!started) {
        if (started.error().declined) return 0;
        ShowMessageBox(started.error().message + "\r\rVOXA cannot start.", "VOXA", mkError, true, 1,
                       QString(), mbOK);
        return 1;
    }
    TFrmMainShell* main = started->mainWindow.get();
    // Maximized at start; where no window manager takes the request, the
    // available area of the screen is the maximized size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    if (options.quitWhenReady) {
        // Quit once every pending event of the first show has run.
        QTimer::singleShot(0, qApp, [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); });
    }
    else {
        QObject::connect(qApp, &QApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
    }
    const int rc = QApplication::exec();
    return rc;
}

} // namespace gui

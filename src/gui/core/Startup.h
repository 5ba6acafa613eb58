#pragma once

#include "gui/core/WorkHost.h"

#include <QString>
#include <condition_variable>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace gui {

class TApplication;
class TFontPreparation;
class TFrmMainShell;

struct StartOptions {
    bool quitWhenReady = false; // end with 0 once the main window is shown and idle
    // The font configuration being read on a thread of its own, waited for
    // before the first window that draws text; none: Qt reads it when needed.
    TFontPreparation* fonts = nullptr;
    // The work flows of the program by work mode, registered with the main window.
    std::vector<std::pair<int, TWorkFlowFactory>> flows;
    // Runs once the main window is made, before it is shown: registers the
    // main window's commands.
    std::function<void(TFrmMainShell& mainWindow)> prepareMainWindow;
};

// What the entry sequence leaves running. The application object outlives
// the main window, which keeps it by reference.
struct StartedProgram {
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TFrmMainShell> mainWindow;
    int splashGauge = 0; // the gauge when the splash was hidden: 100 after a full start
    ~StartedProgram();
    StartedProgram();
    StartedProgram(StartedProgram&&) noexcept;
};

// Why the start was given up. declined: the agreement was not accepted, which
// ends the process without a word; otherwise message names what is wrong.
struct StartFailure {
    bool declined = false;
    QString message;
};

// Reads the system's font configuration and fills the font list on a thread
// of its own while the program starts: the first text drawn would otherwise
// wait for both, the largest single cost of a start. Made before the
// application object; ApplicationReady once that exists (the font list
// belongs to it); Configured before the first text is measured or drawn;
// Finish, or the destructor, before it goes.
class TFontPreparation {
  public:
    TFontPreparation();
    ~TFontPreparation();
    TFontPreparation(const TFontPreparation&) = delete;
    TFontPreparation& operator=(const TFontPreparation&) = delete;

    void ApplicationReady();
    // Waits until the configuration is read. Text drawn earlier would make Qt
    // read the whole configuration a second time beside the thread: fontconfig
    // lets two first readers both finish and keeps one result.
    void Configured();
    void Finish();

  private:
    std::mutex m_mutex;
    std::condition_variable_any m_ready;
    std::condition_variable m_configuredChanged;
    bool m_applicationReady = false;
    bool m_configured = false;
    std::jthread m_thread;
};

// Entry steps 1 to 9 on the program folder already set: early settings, the
// installer's language, the agreement, the splash, the main window, the
// diagnostic window. The main window is created but not yet shown.
std::expected<StartedProgram, StartFailure> StartProgram(const StartOptions& options);

// The whole entry sequence including the message loop; the process exit code.
int RunProgram(const StartOptions& options);

} // namespace gui

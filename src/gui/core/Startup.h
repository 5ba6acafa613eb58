#pragma once

#include <QString>
#include <expected>
#include <memory>

namespace gui {

class TFrmMainShell;
class TFrmDebugInfo;

struct StartOptions {
    bool quitWhenReady = false; // end with 0 once the main window is shown and idle
};

// What the entry sequence leaves running.
struct StartedProgram {
    std::unique_ptr<TFrmMainShell> mainWindow;
    std::unique_ptr<TFrmDebugInfo> debugInfo;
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

// Entry steps 1 to 9 on the program folder already set: early settings, the
// installer's language, the agreement, the splash, the main window, the
// diagnostic window. The main window is created but not yet shown.
std::expected<StartedProgram, StartFailure> StartProgram(const StartOptions& options);

// The whole entry sequence including the message loop; the process exit code.
int RunProgram(const StartOptions& options);

} // namespace gui

#pragma once

// The main window as the program builds it for work: a copy of the program
// folder, the application object, the main window with the flows of the four
// work modes (and their history files) registered, shown and exposed. The GUI
// tests that walk whole works start from it. Header only: the tests that include
// it link the screens.
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/history/HistoryWork.h"
#include "sizing/core/ProgramFolder.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace testsupport {

struct WorkShell {
    // In the order of making; the main window goes first, the folder last.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<gui::TApplication> app;
    std::unique_ptr<gui::THistoryWork> history;
    std::unique_ptr<gui::TFrmMainShell> shell;

    ~WorkShell()
    {
        shell.reset();
        history.reset();
        app.reset();
        gui::SetNonInteractive(false);
    }
};

// Empty shell and a reason when the window cannot be made. Message boxes answer
// themselves (non-interactive) while the result lives. prepare, when given, sees
// the copied folder before the program reads it (to set keys of its System.ini).
inline std::unique_ptr<WorkShell> MakeWorkShell(QString* failure = nullptr,
                                                const std::function<void(const QString&)>& prepare = {})
{
    auto w = std::make_unique<WorkShell>();
    const auto fail = [&](const QString& why) {
        if (failure) *failure = why;
        return std::unique_ptr<WorkShell>();
    };
    w->dir = std::make_unique<QTemporaryDir>();
    if (!w->dir->isValid() || !CopyProgramFolder(w->dir->path()))
        return fail("cannot copy the program folder");
    if (prepare) prepare(w->dir->path());
    sizing::SetProgramFolder(w->dir->path());
    gui::SetNonInteractive(true);
    w->app = std::make_unique<gui::TApplication>();
    w->history = std::make_unique<gui::THistoryWork>();
    auto shell = gui::TFrmMainShell::Create(*w->app);
    if (!shell) return fail(shell.error());
    w->shell = std::move(*shell);
    for (const auto& [mode, factory] : w->history->Flows())
        w->shell->RegisterFlow(mode, factory);
    w->history->Register(*w->shell);
    w->shell->show();
    if (!QTest::qWaitForWindowExposed(w->shell.get())) return fail("the main window was never exposed");
    return w;
}

} // namespace testsupport

// History files of the four kinds, saved and opened again on the offscreen
// platform: a work is run once to its result, then each iteration saves it
// from its result page (without the file dialog) and opens it through the
// History command's Open until the result page is shown and painted again.
//   SEA  actuator selection: condition, series and result screens
//   CEA  actuator check: condition and result screens
//   SEG  gripper selection: the gripper screen with its result page
//   CEG  gripper check
// The goal is under 150 ms for a round trip.
//
//   build/bench/bench_history
#include "BenchProgram.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/history/FormStateFile.h"
#include "gui/history/HistoryWork.h"
#include "gui/history/SaveHistoryDlg.h"
#include "gui/result/FrmResult.h"
#include "sizing/core/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

using namespace gui;
using namespace benchsupport;

namespace {

// Times saving a finished work to a history file and opening it again, for each of the four work
// modes. One Session, built on first use, copies the program folder into a temporary directory and
// makes the application and main shell there. It registers the history's flows, then runs a
// selection of each kind once so the check modes have a model to type in. Each benchmark drives
// its mode from New to its result once; every iteration then saves over the Screens list, frees
// the work screens and opens the file through the history, settling and repainting before the
// clock stops. Save and open together make the manual time, and their medians go into counters;
// main resets the shell and application before the Session is destroyed at exit.
constexpr int Runs = 15;

struct Session {
    QTemporaryDir dir;
    std::unique_ptr<TApplication> app;
    THistoryWork history;
    std::unique_ptr<TFrmMainShell> shell;
    QString actuatorModel;
    QString gripperModel;

    Session()
    {
        if (!UseProgramCopy(dir.path(), false)) qFatal("cannot copy the program folder");
        SetNonInteractive(true);
        app = std::make_unique<TApplication>();
        auto created = TFrmMainShell::Create(*app);
        if (!created) qFatal("%s", qPrintable(created.error()));
        shell = std::move(*created);
        // Every flow the history knows is registered before history.Register, so the shell can
        // build each kind of work that a file may reopen.
        for (const auto& [mode, factory] : history.Flows())
            shell->RegisterFlow(mode, factory);
        history.Register(*shell);
        shell->resize(1280, 900);
        shell->show();
        Settle();
        // The models come from selection runs made here, so Work can type them into the check
        // modes' model fields; each stays empty when its run does not reach a result.
        if (auto* r = qobject_cast<TFrmResult*>(Work(wmActuatorSelect))) actuatorModel = r->ModelNo();
        if (QWidget* g = Work(wmGurippaSelect))
            if (auto* model = g->findChild<QLineEdit*>("RetModel_No")) gripperModel = model->text();
    }

    // The work of a mode run from New to its result page; null when it does not get there.
    QWidget* Work(int mode)
    {
        shell->SelectMode(mode);
        shell->New();
        if (mode == wmGurippaSelect || mode == wmGurippaCalculat) {
            auto* g = qobject_cast<TFrmGurippaSelect*>(shell->CurrentWorkScreen());
            if (!g) return nullptr;
            if (mode == wmGurippaCalculat) g->findChild<QComboBox*>("CBModel")->setCurrentText(gripperModel);
            g->SkbNextClick();
            // Next may stop on the external-condition page; a second Next moves on from it, and
            // any page other than the result page after that gives null.
            if (g->PageIndex() == TFrmGurippaSelect::PgExtCondition) g->SkbNext2Click();
            return g->PageIndex() == TFrmGurippaSelect::PgSelecteResult ? g->ResultPage() : nullptr;
        }
        auto* c = qobject_cast<TFrmSelectionActuator*>(shell->CurrentWorkScreen());
        if (!c) return nullptr;
        if (mode == wmActuatorCalculat) c->findChild<QLineEdit*>("REModel_No")->setText(actuatorModel);
        c->SkbNextClick();
        // In check mode the condition screen's Next leaves no series screen current, so this cast
        // fails and the step is skipped.
        if (auto* s = qobject_cast<TFrmActuatorSelection*>(shell->CurrentWorkScreen())) s->SkbNextClick();
        return qobject_cast<TFrmResult*>(shell->CurrentWorkScreen());
    }

    // The screens the result page's Save writes, in their order.
    QList<THistoryScreen> Screens(int mode) const
    {
        QList<THistoryScreen> screens;
        const auto add = [&screens](QWidget* screen, const TSavableControls& controls) {
            // Null screens are left out of the list.
            if (screen) screens << THistoryScreen{screen, controls};
        };
        // Two passes keep the order: condition and series screens first, then result and gripper
        // screens; the series screen is saved only in selection mode.
        for (QWidget* w : shell->findChildren<QWidget*>()) {
            if (auto* s = qobject_cast<TFrmSelectionActuator*>(w)) add(s, s->SavableControls());
            if (auto* s = qobject_cast<TFrmActuatorSelection*>(w); s && mode == wmActuatorSelect)
                add(s, s->SavableControls());
        }
        for (QWidget* w : shell->findChildren<QWidget*>()) {
            if (auto* s = qobject_cast<TFrmResult*>(w)) add(s, s->SavableControls());
            if (auto* s = qobject_cast<TFrmGurippaSelect*>(w)) add(s, s->SavableControls());
        }
        return screens;
    }

    bool ResultShown(int mode) const
    {
        // A gripper screen counts only when the mode is a gripper mode and its result page is
        // current; otherwise any current TFrmResult counts.
        if (auto* g = qobject_cast<TFrmGurippaSelect*>(shell->CurrentWorkScreen()))
            return (mode == wmGurippaSelect || mode == wmGurippaCalculat) &&
                   g->PageIndex() == TFrmGurippaSelect::PgSelecteResult;
        return qobject_cast<TFrmResult*>(shell->CurrentWorkScreen()) != nullptr;
    }
};

Session& session()
{
    // Built by the first benchmark that calls this and kept for the whole run, so later modes
    // reuse the same shell and folder.
    static Session s;
    return s;
}

template <int Mode> void BM_RoundTrip(benchmark::State& state)
{
    Session& s = session();
    // Any mode other than the first three gets CEG.
    const char* ext = Mode == wmActuatorSelect     ? "SEA"
                      : Mode == wmActuatorCalculat ? "CEA"
                      : Mode == wmGurippaSelect    ? "SEG"
                                                   : "CEG";
    const QString file = s.dir.filePath(QStringLiteral("bench.") + ext);
    // Work runs once before timing; each iteration then saves and reopens this one file,
    // overwriting it.
    if (!s.Work(Mode)) {
        state.SkipWithError("the work does not reach its result");
        return;
    }
    std::vector<double> saves, opens;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const TSaveHistoryDlg saved(ext, s.Screens(Mode), s.shell.get(), file);
        const double save = double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        // Freeing the screens first makes Open build them anew, so the open time includes making
        // them and ResultShown sees the reopened work.
        s.shell->FreeWorkScreens();
        const bool opened = s.history.Open(*s.shell, file);
        Settle();
        s.shell->repaint();
        const double open = double(clock.nsecsElapsed()) / 1e6;
        // On a failed round trip the loop stops; the times already pushed still feed the medians.
        if (!saved.Saved() || !opened || !s.ResultShown(Mode)) {
            state.SkipWithError("the round trip did not show the result");
            break;
        }
        saves.push_back(save);
        opens.push_back(open);
        // Manual time is in seconds: a 20 ms save and a 110 ms open give 0.13.
        state.SetIterationTime((save + open) / 1000);
        TakeNonInteractiveLog();
    }
    state.counters["save_ms"] = Median(saves);
    state.counters["open_ms"] = Median(opens);
}

} // namespace

BENCHMARK(BM_RoundTrip<wmActuatorSelect>)
    ->Name("BM_SEA")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip<wmActuatorCalculat>)
    ->Name("BM_CEA")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip<wmGurippaSelect>)
    ->Name("BM_SEG")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip<wmGurippaCalculat>)
    ->Name("BM_CEG")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The platform is picked when QApplication is made, so the variable must be set before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shell goes before the application while QApplication still exists.
    session().shell.reset();
    session().app.reset();
    return 0;
}

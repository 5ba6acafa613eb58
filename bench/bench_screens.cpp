// The actuator screens driven as an engineer drives them, on the offscreen
// platform, each step timed until the main window is painted again:
//   New       main page -> condition screen
//   Next      condition screen -> series screen (selection on the shipped catalogue)
//   Model     series screen -> result page with its chart
//   Calculate result page recalculated
// BM_FirstOpen runs the four steps once in a fresh process (the output module
// loads at the first chart); the others repeat a step and give its median.
// The gripper screen, in selection mode on the shipped catalogue:
//   GripperNext    condition page -> load page (the selection run)
//   GripperResult  load page -> result page with its chart
// BM_Floor builds and paints a plain form with as many widgets as the result
// page, in the same run: what Qt itself needs for a page of that size.
// BM_SeriesFill refills the series screen (the variants, each with the margin
// its result page would show) and paints it: /0 the longest list a selection
// gives on the shipped catalogue (every rod variant at one stroke), /1 the
// whole slider series, the biggest of the catalogue, as if all of it were
// suitable. BM_Model, opening one result page, is the yardstick beside it.
//
//   build/bench/bench_screens
#include "BenchProgram.h"
#include "gui/actuator/ActuatorFlow.h"
#include "gui/actuator/FrmActuatorSelection.h"
#include "gui/actuator/FrmSelectionActuator.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/gripper/FrmGurippaSelect.h"
#include "gui/gripper/GripperFlow.h"
#include "gui/gripper/GripperResultPage.h"
#include "gui/result/FrmResult.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

using namespace gui;
using namespace benchsupport;

namespace {

constexpr int Runs = 15;

struct Session {
    QTemporaryDir dir;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TFrmMainShell> shell;

    Session()
    {
        if (!UseProgramCopy(dir.path(), true)) qFatal("cannot copy the program folder");
        SetNonInteractive(true);
        app = std::make_unique<TApplication>();
        auto created = TFrmMainShell::Create(*app);
        if (!created) qFatal("%s", qPrintable(created.error()));
        shell = std::move(*created);
        for (int mode : {wmActuatorSelect, wmActuatorCalculat})
            shell->RegisterFlow(mode, ActuatorFlowFactory());
        for (int mode : {wmGurippaSelect, wmGurippaCalculat})
            shell->RegisterFlow(mode, GripperFlowFactory());
        shell->resize(1280, 900);
        shell->show();
        Settle();
    }

    // One step and the window painted after it, in milliseconds.
    template <class Step> double timed(Step step)
    {
        QElapsedTimer clock;
        clock.start();
        step();
        Settle();
        shell->repaint();
        return double(clock.nsecsElapsed()) / 1e6;
    }
    template <class T> T* current() const { return qobject_cast<T*>(shell->CurrentWorkScreen()); }

    double New()
    {
        return timed([this] { shell->New(); });
    }
    double Next()
    {
        return timed([this] {
            if (auto* s = current<TFrmSelectionActuator>()) s->SkbNextClick();
        });
    }
    double Model()
    {
        return timed([this] {
            if (auto* s = current<TFrmActuatorSelection>()) s->SkbNextClick();
        });
    }
    double Calculate()
    {
        return timed([this] {
            if (auto* s = current<TFrmResult>()) s->SBCalculateClick();
        });
    }
    // A new gripper screen with a light work that several models hold.
    void NewGripper()
    {
        if (app->WorkMode() != wmGurippaSelect) shell->SelectMode(wmGurippaSelect);
        shell->New();
        Settle();
        if (auto* g = current<TFrmGurippaSelect>()) {
            g->findChild<QComboBox*>("CBMass")->setEditText("0.05");
            g->findChild<QComboBox*>("CBFriction")->setEditText("0.2");
        }
    }
    double GripperNext()
    {
        return timed([this] {
            if (auto* g = current<TFrmGurippaSelect>()) g->SkbNextClick();
        });
    }
    double GripperResult()
    {
        return timed([this] {
            if (auto* g = current<TFrmGurippaSelect>()) g->SkbNext2Click();
        });
    }
    void Check(benchmark::State& state, const char* step, bool ok) const
    {
        if (!ok) state.SkipWithError(step);
    }
};

Session& session()
{
    static Session s;
    return s;
}

void BM_FirstOpen(benchmark::State& state)
{
    Session& s = session();
    for (auto _ : state) {
        const double n = s.New(), x = s.Next(), m = s.Model(), c = s.Calculate();
        state.counters["new_ms"] = n;
        state.counters["next_ms"] = x;
        state.counters["model_ms"] = m;
        state.counters["calculate_ms"] = c;
        state.SetIterationTime((n + x + m + c) / 1000);
        s.Check(state, "no result page", s.current<TFrmResult>() != nullptr);
    }
}

// Each step repeated from the state the step before it leaves.
template <int Step> void BM_Step(benchmark::State& state)
{
    Session& s = session();
    std::vector<double> times;
    for (auto _ : state) {
        double t = 0;
        if (Step == 0) t = s.New();
        if (Step >= 1) s.New();
        if (Step == 1) t = s.Next();
        if (Step >= 2) s.Next();
        if (Step == 2) t = s.Model();
        if (Step >= 3) {
            s.Model();
            t = s.Calculate();
        }
        times.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    const bool reached = Step == 0   ? s.current<TFrmSelectionActuator>() != nullptr
                         : Step == 1 ? s.current<TFrmActuatorSelection>() != nullptr
                                     : s.current<TFrmResult>() != nullptr;
    s.Check(state, "the step did not reach its screen", reached);
    ReportTimes(state, times);
}

// The gripper pages: Step 0 Next to the load page, 1 Next to the result page.
template <int Step> void BM_GripperStep(benchmark::State& state)
{
    Session& s = session();
    std::vector<double> times;
    int page = -1;
    for (auto _ : state) {
        s.NewGripper();
        double t = s.GripperNext();
        if (Step == 1) t = s.GripperResult();
        times.push_back(t);
        state.SetIterationTime(t / 1000);
        auto* g = s.current<TFrmGurippaSelect>();
        page = g ? g->PageIndex() : -1;
    }
    s.Check(state, "the step did not reach its page", page == Step + 1);
    if (Step == 1)
        if (auto* g = s.current<TFrmGurippaSelect>())
            s.Check(state, "no model on the result page",
                    g->ResultPage()->State() == TGripperResultPage::TState::Shown);
    // The actuator steps after these start in their own mode.
    s.shell->SelectMode(wmActuatorSelect);
    ReportTimes(state, times);
}

// A plain form with as many widgets as the result page, made and painted.
void BM_Floor(benchmark::State& state)
{
    Session& s = session();
    s.New();
    s.Next();
    s.Model();
    const int widgets =
        s.current<TFrmResult>() ? int(s.current<TFrmResult>()->findChildren<QWidget*>().size()) : 400;
    std::vector<double> times;
    for (auto _ : state) {
        const double t = TimePlainForm<QWidget>(nullptr, QSize(1280, 900), widgets, 40);
        times.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["widgets"] = widgets;
    ReportTimes(state, times);
}

// The series screen refilled for the list of argument 0 (see above).
void BM_SeriesFill(benchmark::State& state)
{
    Session& s = session();
    if (s.app->WorkMode() != wmActuatorSelect) s.shell->SelectMode(wmActuatorSelect);
    s.New();
    s.Next();
    auto* series = s.current<TFrmActuatorSelection>();
    if (!series) {
        state.SkipWithError("no series screen");
        return;
    }
    sizing::TBaseClass& base = s.app->Base();
    sizing::TConditionJudge c;
    c.Temperature = 25;
    c.a1 = c.a2 = 1000;
    QString filter;
    if (state.range(0) == 0) {
        c.TypeID = 1;
        c.Series = "QDR";
        c.Stroke = c.StrokeStd = 100;
        c.m = 1;
        c.V = 100;
        sizing::TEngineContext ctx = base.Engine();
        if (sizing::SelectByConditions(ctx, c, filter) != 0) {
            state.SkipWithError("the selection found nothing");
            return;
        }
    }
    else {
        c.TypeID = 2;
        c.Series = "QDS";
        c.Stroke = c.StrokeStd = 300;
        c.Drive = 1;
        c.m = 2;
        c.V = 300;
        c.Lx = c.Ly = c.Lz = 50;
        filter = " And Series='QDS'";
    }
    base.ConditionJudge = c;
    series->SetSelection(c.Series, filter);
    std::vector<double> times;
    for (auto _ : state) {
        const double t = s.timed([series] { series->CBMotor_typeChange(); });
        times.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    auto* grid = series->findChild<QTableWidget*>("SGSeries");
    const int rows = grid ? grid->rowCount() - 1 : 0;
    state.counters["rows"] = rows;
    s.Check(state, "no margins worked out",
            grid && rows > 0 && grid->item(1, TFrmActuatorSelection::RateColumn)->text().endsWith('%'));
    ReportTimes(state, times);
}

} // namespace

BENCHMARK(BM_FirstOpen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<0>)->Name("BM_New")->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<1>)->Name("BM_Next")->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<2>)->Name("BM_Model")->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<3>)->Name("BM_Calculate")->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GripperStep<0>)
    ->Name("BM_GripperNext")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GripperStep<1>)
    ->Name("BM_GripperResult")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesFill)->Arg(0)->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeriesFill)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session().shell.reset();
    session().app.reset();
    return 0;
}

// The settings screen, on the offscreen platform, against the shipped program
// folder (a copy):
//   Open            Settings pressed -> the screen made (transaction begun, its
//                   lists filled, the first family's values read), shown and painted
//   LanguageSwitch  OK on the Language page with another language chosen -> the
//                   transaction committed, the settings file written, the screen
//                   gone, the main window translated into the language and painted;
//                   once between German and English, once between Japanese and English
// BM_Floor makes, shows and paints a plain dialog with as many widgets as the
// settings screen, in the same run: what Qt itself needs for a window of that size.
// Each gives the median of its runs.
//
//   build/bench/bench_settings
#include "BenchProgram.h"
#include "gui/core/AppServices.h"
#include "gui/core/Application.h"
#include "gui/core/FrmMainShell.h"
#include "gui/core/SkinButton.h"
#include "gui/settings/FrmAllSetting.h"
#include "gui/settings/SettingsCommand.h"
#include "sizing/core/BaseClass.h"
#include "sizing/core/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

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
        SetNonInteractive(true); // the save question answers Save
        app = std::make_unique<TApplication>();
        auto created = TFrmMainShell::Create(*app);
        if (!created) qFatal("%s", qPrintable(created.error()));
        shell = std::move(*created);
        RegisterSettingsCommand(*shell);
        shell->resize(1280, 900);
        shell->show();
        Settle();
    }

    // The screen as the Settings command makes it, shown and painted.
    std::unique_ptr<TFrmAllSetting> open(double& ms)
    {
        QElapsedTimer clock;
        clock.start();
        shell->FreeWorkScreens();
        auto screen = std::make_unique<TFrmAllSetting>(shell.get());
        screen->SetSettingsFileTime(shell->settingsFileTime());
        screen->show();
        Settle();
        screen->repaint();
        ms = double(clock.nsecsElapsed()) / 1e6;
        return screen;
    }
};

Session& session()
{
    static Session s;
    return s;
}

void BM_Open(benchmark::State& state)
{
    Session& s = session();
    std::vector<double> times;
    for (auto _ : state) {
        double t = 0;
        auto screen = s.open(t);
        times.push_back(t);
        state.SetIterationTime(t / 1000);
        screen->reject(); // leaves without saving: nothing changes between runs
        screen.reset();
        Settle();
    }
    ReportTimes(state, times);
}

// row: the language list's row of the language switched to (English in between).
void BM_LanguageSwitch(benchmark::State& state, int languageRow, const char* newCaption)
{
    Session& s = session();
    std::vector<double> times;
    bool translated = true;
    int n = 0;
    for (auto _ : state) {
        double opened = 0;
        auto screen = s.open(opened);
        const int row = n++ % 2 == 0 ? languageRow : 3; // the language, then English again
        screen->BitBtnLanguageClick();
        auto* list = screen->findChild<QTreeWidget*>("lvLanguage");
        list->setCurrentItem(list->topLevelItem(row));
        Settle();

        QElapsedTimer clock;
        clock.start();
        screen->BitBtnCloseClick();
        const bool language = screen->LanguageChanged(), saved = screen->SettingsSaved(),
                   param = screen->ParamChanged();
        screen.reset();
        s.shell->ApplySettings(language, saved, param);
        Settle();
        s.shell->repaint();
        const double t = double(clock.nsecsElapsed()) / 1e6;
        times.push_back(t);
        state.SetIterationTime(t / 1000);
        const QString caption = s.shell->findChild<TSkinButton*>("skbNew")->Caption();
        translated = translated && caption == (row == languageRow ? QString::fromUtf8(newCaption) : "New");
    }
    if (!translated) state.SkipWithError("the main window was not translated");
    ReportTimes(state, times);
}

// A plain dialog with as many widgets as the settings screen, made and painted.
void BM_Floor(benchmark::State& state)
{
    Session& s = session();
    double ignored = 0;
    int widgets = 0;
    {
        auto screen = s.open(ignored);
        widgets = int(screen->findChildren<QWidget*>().size());
        screen->reject();
    }
    Settle();
    std::vector<double> times;
    for (auto _ : state) {
        const double t = TimePlainForm<QDialog>(s.shell.get(), QSize(634, 550), widgets, 20);
        times.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["widgets"] = widgets;
    ReportTimes(state, times);
}

} // namespace

BENCHMARK(BM_Open)->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LanguageSwitch, German, 6, "Neu")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LanguageSwitch, Japanese, 0, "新規")
    ->UseManualTime()
    ->Iterations(Runs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->UseManualTime()->Iterations(Runs)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("VOXA");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session().shell.reset();
    session().app.reset();
    return 0;
}

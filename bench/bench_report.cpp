// The printed report of one full actuator record: laid out and written as an
// A4 PDF with its chart picture (what an export costs), beside the same page
// drawn once into a 794 × 1123 picture (the floor: the painting alone, with no
// file and no PDF). Layout alone is given too, to show it costs next to nothing.
// BM_CsvToPdfs runs korimo-size on a CSV file of sized lines with --pdf-dir:
// one report per line, start to end, given as pages per second.
//
//   build/bench/bench_report --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "render/ChartPainter.h"
#include "render/ReportFiles.h"
#include "render/ReportPainter.h"
#include "sizing/report/ReportPage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace sizing;

namespace {

// Times the printed report of one actuator record three ways: layout plus PDF file, layout painted
// into an image, and layout alone; it also runs the program folder's command-line tool over a CSV
// file and counts the PDFs it writes. TSession, built once on first use, holds a temporary
// directory, a filled record whose chart picture is saved there as a BMP, and the PDF path that
// each PDF iteration overwrites. LayoutReport turns the record and this version text into a
// TReportPage, which the render functions then write or paint.
const QString Version = QStringLiteral("1.0.3");

struct TSession {
    QTemporaryDir dir;
    TPrintPara record;
    QString pdf;
};

TSession& session()
{
    // The lambda fills the record once, on the first call, and the static keeps it for every
    // benchmark.
    static TSession s = [] {
        TSession s;
        TPrintPara& p = s.record;
        p.Title = "Actuator Sizing";
        p.Caption = "Press line 4";
        p.User = "Maren Holt";
        p.Date = "2026-12-13";
        p.Remarks = WrapRemarks(QString(280, QLatin1Char('r')));
        p.CaptionLabel = "Title";
        p.UserLabel = "User";
        p.DateLabel = "Date";
        p.RemarksLabel = "Remarks";
        p.ModeText = "Check result";
        p.InputTitle = "Input conditions";
        p.PropertyTitle = "System characteristics";
        p.RateTitle = "Load factors";
        p.SpecTitle = "Specifications";
        p.Device = {"Device",       "Model number", "Actuator", "Controller", "Software",
                    "Teaching box", "KRV-40-S-200", "KRC-1",    "KRSoft 3",   "KRT-2"};
        // Rows: 15 inputs, 6 motion lines, 5 times, 10 specifications and 5 results.
        for (int i = 0; i < 15; ++i)
            p.Inputs.append(
                {QStringLiteral("Input %1").arg(i), QString(), QStringLiteral("%1mm").arg(i * 10), {}});
        p.Motion = {{"Acceleration", "", "3000", "mm/s2"}, {"Deceleration", "", "2500", "mm/s2"},
                    {"Stroke", "", "200", "mm"},           {"Speed", "", "400", "mm/s"},
                    {"Start", "point", "180", "mm"},       {"Push speed", "", "20", "mm/s"}};
        for (int i = 0; i < 5; ++i)
            p.Times.append({QStringLiteral("t%1").arg(i + 1), "0.25", "", "", "s", ""});
        for (int i = 0; i < 10; ++i)
            p.Specs.append({QStringLiteral("Spec %1").arg(i), i == 1 || i == 2 ? "power" : "", "100W", {}});
        p.ResultHeads = {"Item", "Value", "Allowed", "Rate", "Unit"};
        for (int r = 0; r < 5; ++r)
            p.Results.append({QStringLiteral("Row %1").arg(r), "12.5", "40", "31%", "N", "OK"});
        p.Verdict = "Suitable";

        render::TChartDescription chart;
        // Speed is drawn against the left axis and position against the right.
        chart.Series = {
            {"Speed", {{0, 0}, {0.1, 300}, {0.4, 300}, {0.5, 0}}, Qt::blue, 1.5, render::TChartSide::Left},
            {"Position", {{0, 0}, {0.25, 50}, {0.5, 100}}, Qt::red, 3, render::TChartSide::Right}};
        chart.Left = {{330, 110}, "Speed (mm/s)", Qt::blue};
        chart.Right = {{120, 30}, "Position (mm)", Qt::red};
        chart.Bottom = {{0.6, 0.2}, "Time (s)", Qt::black};
        p.ChartFile = s.dir.filePath("ChartTime.bmp");
        // The record refers to the picture by path, so the file must exist before any report is
        // laid out.
        render::ChartPicture(chart, {324, 194}).save(p.ChartFile, "BMP");
        s.pdf = s.dir.filePath("report.pdf");
        return s;
    }();
    return s;
}

void BM_LayoutAndPdf(benchmark::State& state)
{
    TSession& s = session();
    for (auto _ : state) {
        const TReportPage page = LayoutReport(s.record, Version);
        const render::TRenderResult written = render::WriteReportPdf(page, s.pdf);
        if (!written) state.SkipWithError(written.error().toStdString().c_str());
    }
}

void BM_Floor(benchmark::State& state)
{
    TSession& s = session();
    // Layout is done once here, so the loop times only the painting.
    const TReportPage page = LayoutReport(s.record, Version);
    for (auto _ : state) {
        QImage image = render::ReportPageImage(page);
        benchmark::DoNotOptimize(image);
    }
}

void BM_LayoutOnly(benchmark::State& state)
{
    TSession& s = session();
    for (auto _ : state) {
        TReportPage page = LayoutReport(s.record, Version);
        benchmark::DoNotOptimize(page);
    }
}

void BM_CsvToPdfs(benchmark::State& state)
{
    // Each run should write one PDF per line, 20 in all.
    constexpr int Lines = 20;
    QTemporaryDir dir;
    QFile csv(dir.filePath("apps.csv"));
    if (!csv.open(QIODevice::WriteOnly)) return state.SkipWithError("no CSV file");
    csv.write("Series,TypeID,Temperature,Stroke,StrokeStd,Use,Mounting,V,m,a1,a2,Drive\n");
    for (int i = 0; i < Lines; ++i)
        csv.write(QStringLiteral("QDR,1,25,%1,%1,0,0,200,%2,3000,3000,1\n")
                      .arg(50 + 50 * (i % 4))
                      .arg(1 + i % 5)
                      .toUtf8());
    csv.close();
    int pages = 0;
    for (auto _ : state) {
        // The output folder is emptied first, so the count covers only this run's files.
        QDir(dir.filePath("pdfs")).removeRecursively();
        QProcess run;
        run.start(QStringLiteral(KORIMO_PROGRAM_DIR "/korimo-size"),
                  {"actuator", "select", "--csv", csv.fileName(), "--pdf-dir", dir.filePath("pdfs")});
        // A run that takes over 600000 ms (ten minutes) or exits nonzero skips the benchmark.
        if (!run.waitForFinished(600000) || run.exitCode() != 0)
            return state.SkipWithError("korimo-size failed");
        pages += int(QDir(dir.filePath("pdfs")).entryList({"*.pdf"}, QDir::Files).size());
    }
    // Pages summed over all iterations give pages per second; the counter gives pages per run,
    // e.g. 60 over 3 runs is 20.
    state.SetItemsProcessed(pages);
    state.counters["pages"] = double(pages) / double(state.iterations());
}

} // namespace

// Real time is used because the work is done in a child process, whose CPU time this process does
// not see.
BENCHMARK(BM_CsvToPdfs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_LayoutAndPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Set before QGuiApplication, which picks its platform when it is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Selection speed on the shipped catalogue and on a stress copy whose table
// Actuator is the shipped rows repeated 100 times, against the floor of one
// full read of Actuator into a DataTable over the same connection; the
// explanation of each condition set against one selection of the same set;
// batches of applications judged by statements and on the in-memory copy of
// the catalogue, side by side; and the batch command
// "korimo-size actuator select --csv" on 10,000 lines.
//
//   build/bench/bench_selection --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The stress copy is made once by tools/stressdb/make_stress_db.py (next to
// this binary, KRVData-x100.db). After the runs a summary gives, per condition
// set, the median time, its ratio to the floor and the scaling ratio
// t(stress) / (100 × t(shipped)).
#include "sizing/actuator/ActuatorCatalogue.h"
#include "sizing/actuator/ConditionJudge.h"
#include "sizing/actuator/Curves.h"
#include "sizing/actuator/EngineContext.h"
#include "sizing/actuator/Explain.h"
#include "sizing/actuator/SelectionEngine.h"
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace sizing;

namespace {

// Pairs a condition set with its label; the label becomes part of each benchmark's registered name
// and of its key in samples, and the summary builds the same keys from it.
struct ConditionSet {
    const char* name;
    TConditionJudge c;
};

// Fields not set here keep whatever TConditionJudge gives them by default; StrokeStd is set equal
// to Stroke, and each variant in conditionSets starts from a copy of this.
TConditionJudge base(const char* series, int type, double stroke)
{
    TConditionJudge c;
    c.Series = series;
    c.TypeID = type;
    c.Temperature = 25;
    c.Stroke = c.StrokeStd = stroke;
    c.Drive = 1;
    c.V = 200;
    c.m = 5;
    c.a1 = c.a2 = 3000;
    c.Time_Ratio = 30;
    return c;
}

// Builds 16 sets: six for QDR, five for QDS and five for QDT. Each variant copies its series base
// and then overrides fields in one comma-separated statement, so the overrides take effect in
// order.
std::vector<ConditionSet> conditionSets()
{
    std::vector<ConditionSet> s;
    auto add = [&](const char* name, TConditionJudge c) { s.push_back({name, c}); };
    auto rod = base("QDR", 1, 100);
    add("rod/transfer/guide0/horizontal", rod);
    auto c = rod;
    c.Mounting = 1, c.m = 3, c.V = 300, c.a1 = c.a2 = 2000;
    add("rod/transfer/guide0/vertical", c);
    c = rod, c.Guide = 1, c.Stroke = c.StrokeStd = 200, c.L = 50, c.m = 3;
    add("rod/transfer/guide1/horizontal", c);
    c = rod, c.Guide = 1, c.Mounting = 1, c.m = 2, c.V = 150, c.a1 = c.a2 = 2000;
    add("rod/transfer/guide1/vertical", c);
    c = rod, c.Use = 1, c.F = 100, c.m_jig = 1, c.V = 50, c.Temperature = 30;
    add("rod/pushing/guide0", c);
    c = rod, c.Use = 1, c.Guide = 1, c.F = 100, c.m_jig = 1, c.V = 50, c.Temperature = 30;
    add("rod/pushing/guide1", c);
    auto slider = base("QDS", 2, 300);
    slider.Drive = 2, slider.m = 10, slider.V = 300, slider.a1 = slider.a2 = 2000;
    slider.Lx = slider.Ly = slider.Lz = 50;
    add("slider/drive2/horizontal", slider);
    c = slider, c.Mounting = 1;
    add("slider/drive2/wall", c);
    c = slider, c.Drive = 1, c.Stroke = c.StrokeStd = 500, c.m = 5, c.V = 500;
    add("slider/drive1/horizontal", c);
    c = slider, c.Drive = 1, c.Mounting = 1, c.Stroke = c.StrokeStd = 500, c.m = 5, c.V = 500;
    add("slider/drive1/wall", c);
    c = slider, c.Drive = 1, c.Mounting = 2, c.Stroke = c.StrokeStd = 500, c.m = 3, c.Lx = 0,
    c.Ly = c.Lz = 30;
    add("slider/drive1/vertical", c);
    auto table = base("QDT", 3, 50);
    table.m = 2, table.Lx = table.Ly = table.Lz = 20;
    add("table/transfer/horizontal", table);
    c = table, c.Mounting = 1;
    add("table/transfer/wall", c);
    c = table, c.Mounting = 2, c.m = 1, c.V = 150;
    add("table/transfer/vertical", c);
    c = table, c.Use = 1, c.F = 60, c.Time_Ratio = 25, c.m_jig = 0.5;
    add("table/pushing/horizontal", c);
    c = table, c.Use = 1, c.Mounting = 1, c.F = 60, c.Time_Ratio = 25, c.m_jig = 0.5;
    add("table/pushing/vertical-weighing", c);
    return s;
}

QString shippedDb()
{
    // The directory macro is joined to the literal by string-literal concatenation, so the build
    // must define it as a quoted string.
    return QStringLiteral(KORIMO_PROGRAM_DIR "/data/KRVData.db");
}

// The path is cached in a static, so the age check and any rebuild run at most once per process.
// The path is cached even if the script failed.
QString stressDb()
{
    static QString path;
    if (!path.isEmpty()) return path;
    path = QStringLiteral(KORIMO_BENCH_DIR "/KRVData-x100.db");
    // Rebuilds the stress copy when it is missing or older than the shipped database, so edits to
    // the shipped catalogue reach the stress runs.
    if (!QFileInfo(path).exists() || QFileInfo(path).lastModified() < QFileInfo(shippedDb()).lastModified()) {
        QProcess p;
        p.start("python3", {QStringLiteral(KORIMO_SOURCE_DIR "/tools/stressdb/make_stress_db.py"),
                            shippedDb(), path, "--times", "100"});
        // Waits up to 600000 ms (ten minutes) for the script; a failure is only reported, and the
        // path is returned anyway.
        p.waitForFinished(600000);
        if (p.exitCode() != 0)
            std::fprintf(stderr, "stress copy failed: %s\n", p.readAllStandardError().constData());
    }
    return path;
}

// One open database with everything the engine needs.
struct Db {
    // dm is declared first so it is destroyed last; curves and catalogue are built from *dm and
    // are destroyed before it.
    std::unique_ptr<TDM> dm;
    DataTable result;
    std::unique_ptr<TCurveReader> curves;
    std::unique_ptr<TActuatorCatalogue> catalogue;
    explicit Db(const QString& path)
    {
        dm = std::make_unique<TDM>(QDir::tempPath());
        dm->setDatabasePath(path);
        // A failed connection is only reported; the Db is still built, and later statements run
        // against it.
        if (!dm->Connect()) std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        curves = std::make_unique<TCurveReader>(*dm);
        catalogue = std::make_unique<TActuatorCatalogue>(*dm);
    }
    // Builds a fresh context on each call that refers to this Db's connection, result table, curve
    // reader and catalogue, so every context for one database shares them.
    TEngineContext ctx() { return TEngineContext{*dm, result, *curves, {}, {}, catalogue.get()}; }
};

// Closed before main returns: Qt's connection registry is gone by static destruction.
std::map<bool, std::unique_ptr<Db>> dbs;

Db& database(bool stress)
{
    // operator[] adds an empty slot on first use. Each of the two databases is then opened once
    // and reused, and the stress copy is made only when a benchmark asks for it.
    auto& d = dbs[stress];
    if (!d) d = std::make_unique<Db>(stress ? stressDb() : shippedDb());
    return *d;
}

// Medians per benchmark name, for the summary.
std::map<std::string, std::vector<double>> samples;

// Takes its argument by value so the caller's samples stay unsorted. For an even count it returns
// the upper middle: {4,1,3,2} sorts to {1,2,3,4} and gives v[2] = 3.
double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FullRead(benchmark::State& state, bool stress)
{
    Db& db = database(stress);
    // Stored under "floor/shipped" or "floor/stress", the keys summary reads for the floor.
    auto& out = samples[std::string("floor/") + (stress ? "stress" : "shipped")];
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        DataTable t;
        db.dm->RunCommand("Select * From Actuator", t);
        // Using the row count keeps the read from being optimized away.
        benchmark::DoNotOptimize(t.rowCount());
        out.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void BM_Select(benchmark::State& state, ConditionSet set, bool stress)
{
    Db& db = database(stress);
    TEngineContext ctx = db.ctx();
    // The key has no "select/" prefix, unlike the registered name; summary looks up set.name +
    // "/shipped" and "/stress".
    auto& out = samples[std::string(set.name) + "/" + (stress ? "stress" : "shipped")];
    // Stays -99 only if no iteration ran; otherwise the counter shows the return code of the last
    // selection.
    int code = -99;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        QString filter;
        code = SelectByConditions(ctx, set.c, filter);
        benchmark::DoNotOptimize(filter);
        out.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["code"] = code;
}

// The explanation of a set, after one untimed run has read the catalogue copy.
void BM_Explain(benchmark::State& state, ConditionSet set)
{
    Db& db = database(false);
    TEngineContext ctx = db.ctx();
    auto& out = samples[std::string("explain/") + set.name];
    int rows = 0;
    // This untimed call also gives the model count reported as rows.
    rows = int(ExplainConditions(ctx, set.c).Models.size());
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const TSeriesExplanation x = ExplainConditions(ctx, set.c);
        benchmark::DoNotOptimize(x.Models.size());
        out.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["rows"] = rows;
    // Stored as a one-element vector so summary can read it with median like every other sample.
    samples[std::string("rows/") + set.name] = {double(rows)};
}

// Applications judged one after another, by statements or on the in-memory
// copy; the copy is read before the clock starts, as a long batch reads it once.
void BM_Batch(benchmark::State& state, bool stress, bool memory, int lines)
{
    Db& db = database(stress);
    TEngineContext ctx = db.ctx();
    const auto sets = conditionSets();
    if (memory) db.catalogue->Ensure();
    auto& out =
        samples[std::string("batch/") + (memory ? "memory/" : "sql/") + (stress ? "stress" : "shipped")];
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < lines; ++i) {
            // Cycles through the 16 sets. For example, 10000 lines make exactly 625 rounds, while
            // 60 lines make three full rounds plus the first 12 sets.
            const TConditionJudge& c = sets[size_t(i) % sets.size()].c;
            if (memory) {
                benchmark::DoNotOptimize(SelectFromCatalogue(ctx, c).Code);
            }
            else {
                QString filter;
                benchmark::DoNotOptimize(SelectByConditions(ctx, c, filter));
            }
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The counter keeps only the last iteration's rate, while out keeps all of them; for
        // example, 2000 lines in 0.5 s give 4000 lines/s.
        state.counters["lines_per_s"] = lines / s;
        out.push_back(lines / s);
    }
}

void BM_CsvBatch(benchmark::State& state, bool stress)
{
    // The temporary directory and its CSV last until the function returns, which is after every
    // iteration.
    QTemporaryDir dir;
    const QString csv = dir.filePath("apps.csv");
    {
        QFile f(csv);
        // The file lives in its own block so it is closed and flushed before the child process
        // reads it.
        f.open(QIODevice::WriteOnly);
        f.write("Series,TypeID,Temperature,Stroke,StrokeStd,Use,Guide,Drive,Mounting,V,m,L,F,m_jig,Time_"
                "Ratio,Lx,Ly,Lz,"
                "a1,a2\n");
        const auto sets = conditionSets();
        for (int i = 0; i < 10000; ++i) {
            const TConditionJudge& c = sets[size_t(i) % sets.size()].c;
            // The twenty placeholders follow the header's column order, one line per application.
            // Each line of the 10000 takes set i % 16.
            f.write(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,%16,%17,%18,%19,%20\n")
                        .arg(c.Series)
                        .arg(c.TypeID)
                        .arg(c.Temperature)
                        .arg(c.Stroke)
                        .arg(c.StrokeStd)
                        .arg(c.Use)
                        .arg(c.Guide)
                        .arg(c.Drive)
                        .arg(c.Mounting)
                        .arg(c.V)
                        .arg(c.m)
                        .arg(c.L)
                        .arg(c.F)
                        .arg(c.m_jig)
                        .arg(c.Time_Ratio)
                        .arg(c.Lx)
                        .arg(c.Ly)
                        .arg(c.Lz)
                        .arg(c.a1)
                        .arg(c.a2)
                        .toUtf8());
        }
    }
    for (auto _ : state) {
        QProcess p;
        const auto t0 = std::chrono::steady_clock::now();
        QStringList args{"actuator", "select", "--csv", csv};
        // For the stress copy, "--db <path>" goes ahead of the subcommand.
        if (stress) args = QStringList{"--db", stressDb()} + args;
        p.start(QStringLiteral(KORIMO_PROGRAM_DIR "/korimo-size"), args);
        p.waitForFinished(600000);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Manual time counts only the child's run, not the writing of the CSV.
        state.SetIterationTime(s);
        // The count is the number of newlines in the child's output less one.
        const int lines = int(p.readAllStandardOutput().count('\n')) - 1;
        state.counters["lines"] = lines;
        state.counters["lines_per_s"] = lines / s;
        // Summary prints these keys only when they hold samples.
        samples[stress ? "csv/stress" : "csv/shipped"].push_back(lines / s);
    }
}

void registerAll()
{
    // Shipped runs are reported in microseconds and stress runs in milliseconds, matching their
    // expected scale.
    benchmark::RegisterBenchmark("floor/full_read/shipped", BM_FullRead, false)
        ->Unit(benchmark::kMicrosecond);
    for (const ConditionSet& set : conditionSets())
        benchmark::RegisterBenchmark((std::string("select/") + set.name + "/shipped").c_str(), BM_Select, set,
                                     false)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("floor/full_read/stress", BM_FullRead, true)->Unit(benchmark::kMillisecond);
    for (const ConditionSet& set : conditionSets())
        benchmark::RegisterBenchmark((std::string("select/") + set.name + "/stress").c_str(), BM_Select, set,
                                     true)
            ->Unit(benchmark::kMillisecond);
    for (const ConditionSet& set : conditionSets())
        benchmark::RegisterBenchmark((std::string("explain/") + set.name).c_str(), BM_Explain, set)
            ->Unit(benchmark::kMillisecond);
    // Fewer lines where each takes long; the figure is lines per second.
    benchmark::RegisterBenchmark("batch/sql/shipped", BM_Batch, false, false, 2000)->Iterations(3);
    benchmark::RegisterBenchmark("batch/memory/shipped", BM_Batch, false, true, 10000)->Iterations(3);
    // The statement path on the stress copy is the slowest, so it judges only 60 lines. Every
    // batch runs a fixed three iterations, which gives three rates per batch.
    benchmark::RegisterBenchmark("batch/sql/stress", BM_Batch, true, false, 60)->Iterations(3);
    benchmark::RegisterBenchmark("batch/memory/stress", BM_Batch, true, true, 1000)->Iterations(3);
    // Each CSV benchmark starts the command-line program exactly once.
    for (bool stress : {false, true})
        benchmark::RegisterBenchmark(stress ? "csv/10000_lines/stress" : "csv/10000_lines/shipped",
                                     BM_CsvBatch, stress)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

// Reads samples by the same keys the benchmarks wrote. Because operator[] adds empty entries, a
// benchmark excluded by a filter shows as a median of 0.
void summary()
{
    // The floor is the median time of one full read of Actuator on the shipped catalogue.
    const double floorShipped = median(samples["floor/shipped"]);
    std::printf("\n%-36s %12s %10s %12s %9s\n", "condition set", "shipped ms", "x floor", "stress ms",
                "scaling");
    for (const ConditionSet& set : conditionSets()) {
        const double a = median(samples[std::string(set.name) + "/shipped"]);
        const double b = median(samples[std::string(set.name) + "/stress"]);
        std::printf("%-36s %12.3f %10.2f %12.3f %9.3f\n", set.name, a * 1e3, a / floorShipped, b * 1e3,
                    a > 0 ? b / (100 * a) : 0.0);
    }
    std::printf("floor (Select * From Actuator into a DataTable): shipped %.3f ms, stress %.3f ms\n",
                floorShipped * 1e3, median(samples["floor/stress"]) * 1e3);

    std::printf("\n%-36s %6s %12s %12s %9s\n", "explanation", "rows", "explain ms", "select ms", "ratio");
    for (const ConditionSet& set : conditionSets()) {
        const double x = median(samples[std::string("explain/") + set.name]);
        const double a = median(samples[std::string(set.name) + "/shipped"]);
        // Skips sets whose explanation was not run, since their median is 0.
        if (x == 0) continue;
        std::printf("%-36s %6.0f %12.3f %12.3f %9.1f\n", set.name,
                    median(samples[std::string("rows/") + set.name]), x * 1e3, a * 1e3, a > 0 ? x / a : 0.0);
    }
    std::printf("\n%-24s %16s %16s %9s\n", "batch (lines/s)", "statements", "in memory", "ratio");
    for (const char* db : {"shipped", "stress"}) {
        const double sql = median(samples[std::string("batch/sql/") + db]);
        const double mem = median(samples[std::string("batch/memory/") + db]);
        // The ratio is in-memory lines per second over statement lines per second; for example,
        // 50000 against 2000 gives 25.0.
        std::printf("%-24s %16.0f %16.0f %9.1f\n", db, sql, mem, sql > 0 ? mem / sql : 0.0);
    }
    for (const char* db : {"shipped", "stress"})
        if (!samples[std::string("csv/") + db].empty())
            std::printf("actuator select --csv, %s: %.0f lines/s\n", db,
                        median(samples[std::string("csv/") + db]));
}

} // namespace

int main(int argc, char** argv)
{
    // The application object exists before any database is opened or process started, and it is
    // still alive when dbs is cleared.
    QCoreApplication app(argc, argv);
    // Registration happens before Initialize, so the flags it parses (filters, repetitions) apply
    // to the benchmarks registered here.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after Shutdown, from the samples gathered during every run.
    summary();
    std::fflush(stdout);
    // Closes both databases while app still exists.
    dbs.clear();
    return 0;
}

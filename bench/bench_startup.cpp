// Start-up against the floor: VOXA --quit-when-ready beside a plain Qt Widgets
// program that shows one window and quits the same way (floor_window), both on
// the offscreen platform. Each iteration starts one process; the counters give
// the wall time and the child's peak resident memory.
//
// SideBySide runs once in English and once in Japanese (the CJK fonts are the
// heaviest a start can load).
//
//   build/bench/bench_startup --benchmark_filter=SideBySide
//   build/bench/bench_startup --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct RunResult {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

RunResult runOnce(const QString& program, const QStringList& extra = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> args{"program", "--quit-when-ready"};
    for (const QString& a : extra)
        args.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv.data(), environ) != 0) return r;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.maxRssKb = usage.ru_maxrss;
    r.status = status;
    return r;
}

// A copy of the program folder in which the agreement is already answered, as
// on every start after the first, set to start in the given language.
QString voxaCopy(const QString& language = QStringLiteral("English"))
{
    static std::map<QString, std::pair<std::unique_ptr<QTemporaryDir>, QString>> copies;
    auto& [dirPtr, program] = copies[language];
    if (!dirPtr) dirPtr = std::make_unique<QTemporaryDir>();
    QTemporaryDir& dir = *dirPtr;
    if (program.isEmpty()) {
        const QString src = QStringLiteral(KORIMO_PROGRAM_DIR);
        const auto copyTree = [](const auto& self, const QString& from, const QString& to) -> void {
            QDir().mkpath(to);
            const QDir d(from);
            for (const QString& f : d.entryList(QDir::Files))
                QFile::copy(d.filePath(f), to + "/" + f);
            for (const QString& s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                self(self, d.filePath(s), to + "/" + s);
        };
        copyTree(copyTree, src, dir.path());
        QFile ini(dir.filePath("System.ini"));
        if (ini.open(QIODevice::ReadOnly)) {
            QByteArray text = ini.readAll();
            ini.close();
            text.replace("DisplayAgree=1", "DisplayAgree=0");
            text.replace("DefaultLanguage=English", "DefaultLanguage=" + language.toUtf8());
            if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) ini.write(text);
        }
        QFile::setPermissions(dir.filePath("VOXA"), QFile::permissions(src + "/VOXA"));
        program = dir.filePath("VOXA");
    }
    return program;
}

void measure(benchmark::State& state, const QString& program)
{
    long rss = 0;
    for (auto _ : state) {
        const RunResult r = runOnce(program);
        if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 0) {
            state.SkipWithError("the program did not end with 0");
            return;
        }
        state.SetIterationTime(r.seconds);
        rss = std::max(rss, r.maxRssKb);
    }
    state.counters["peak_rss_MB"] = double(rss) / 1024.0;
}

void BM_FloorWindow(benchmark::State& state)
{
    measure(state, QStringLiteral(KORIMO_BENCH_DIR "/floor_window"));
}

void BM_VoxaStartup(benchmark::State& state)
{
    measure(state, voxaCopy());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The floor's arguments for a start in the language: in Japanese its window
// shows a line of Japanese in the font the Japanese language file names, so
// that both programs load the CJK fonts.
QStringList floorArguments(const QString& language)
{
    if (language != "Japanese") return {};
    return {"--text", QString::fromUtf8("電動アクチュエータ選定"), "--font", "Noto Sans CJK JP"};
}

// The two side by side: each iteration starts the floor and VOXA one after the
// other (alternating which goes first), so that a machine that slows down or
// speeds up during the run weighs on both alike. The counters are medians over
// the iterations; ratio is the median of the per-iteration ratios.
void BM_SideBySide(benchmark::State& state, const char* language)
{
    const QString floor = QStringLiteral(KORIMO_BENCH_DIR "/floor_window");
    const QString voxa = voxaCopy(QString::fromLatin1(language));
    const QStringList floorArgs = floorArguments(QString::fromLatin1(language));
    std::vector<double> floorMs, voxaMs, ratios;
    long floorRss = 0, voxaRss = 0;
    bool voxaFirst = false;
    for (auto _ : state) {
        RunResult f, v;
        if (voxaFirst) {
            v = runOnce(voxa);
            f = runOnce(floor, floorArgs);
        }
        else {
            f = runOnce(floor, floorArgs);
            v = runOnce(voxa);
        }
        voxaFirst = !voxaFirst;
        for (const RunResult* r : {&f, &v})
            if (!WIFEXITED(r->status) || WEXITSTATUS(r->status) != 0) {
                state.SkipWithError("a program did not end with 0");
                return;
            }
        state.SetIterationTime(f.seconds + v.seconds);
        floorMs.push_back(f.seconds * 1000);
        voxaMs.push_back(v.seconds * 1000);
        ratios.push_back(v.seconds / f.seconds);
        floorRss = std::max(floorRss, f.maxRssKb);
        voxaRss = std::max(voxaRss, v.maxRssKb);
    }
    state.counters["floor_ms"] = median(floorMs);
    state.counters["voxa_ms"] = median(voxaMs);
    state.counters["wall_ratio"] = median(ratios);
    state.counters["floor_rss_MB"] = double(floorRss) / 1024.0;
    state.counters["voxa_rss_MB"] = double(voxaRss) / 1024.0;
    state.counters["rss_ratio"] = floorRss ? double(voxaRss) / double(floorRss) : 0.0;
}

} // namespace

BENCHMARK(BM_FloorWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoxaStartup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SideBySide, English, "English")
    ->UseManualTime()
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SideBySide, Japanese, "Japanese")
    ->UseManualTime()
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

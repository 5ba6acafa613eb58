// Refusing a language file that declares entities, against the floor of
// reading the shipped English.xml. Each refused file declares one internal
// entity of 4,000 characters and refers to it 10, 10,000 or 400,000 times in
// one message (the last is 1.6 MB, and would expand to 1.6 billion
// characters); the parameter-entity files refer to a parameter entity as often
// inside the declaration itself. A refusal must cost the same whatever the count.
//
//   build/bench/bench_language
//   build/bench/bench_language --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "sizing/locale/XMLLan.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <map>

using sizing::TXMLLan;

namespace {

enum Kind { Internal, Parameter };

QByteArray declaringFile(Kind kind, int references)
{
    const QByteArray value(4000, 'x');
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Language [\n";
    if (kind == Internal) {
        xml += "<!ENTITY e \"" + value + "\">\n]>\n<Language><Forms/><Messages><M>";
        xml.reserve(xml.size() + references * 4 + 64);
        for (int i = 0; i < references; ++i)
            xml += "&e;\n";
        xml += "</M></Messages><Data/></Language>\n";
    }
    else {
        xml += "<!ENTITY % c \"<!-- " + value + " -->\">\n";
        xml.reserve(xml.size() + references * 4 + 64);
        for (int i = 0; i < references; ++i)
            xml += "%c;\n";
        xml += "]>\n<Language><Forms/><Messages><M>m</M></Messages><Data/></Language>\n";
    }
    return xml;
}

// The files, written once per kind and count.
QString fileFor(Kind kind, int references)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> files;
    QString& path = files[{kind, references}];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("%1-%2.xml").arg(kind).arg(references));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(declaringFile(kind, references)) < 0) path.clear();
    }
    return path;
}

void refuse(benchmark::State& state, Kind kind)
{
    const QString path = fileFor(kind, int(state.range(0)));
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    for (auto _ : state) {
        const TXMLLan lan(path);
        if (lan.isLoaded() || !lan.loadError().contains(QStringLiteral("document type"))) {
            state.SkipWithError("the file was not refused for its declaration");
            return;
        }
        benchmark::DoNotOptimize(lan.loadError().size());
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}

void BM_RefuseEntityReferences(benchmark::State& state)
{
    refuse(state, Internal);
}

void BM_RefuseParameterEntityReferences(benchmark::State& state)
{
    refuse(state, Parameter);
}

void BM_ReadShippedEnglish(benchmark::State& state)
{
    const QString path = QStringLiteral(KORIMO_PROGRAM_DIR "/Language/English.xml");
    for (auto _ : state) {
        const TXMLLan lan(path);
        if (!lan.isLoaded()) {
            state.SkipWithError(qPrintable(lan.loadError()));
            return;
        }
        benchmark::DoNotOptimize(lan.FontName().size());
    }
    state.counters["file_bytes"] = double(QFileInfo(path).size());
}

} // namespace

BENCHMARK(BM_RefuseEntityReferences)->Arg(10)->Arg(10'000)->Arg(400'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefuseParameterEntityReferences)
    ->Arg(10)
    ->Arg(10'000)
    ->Arg(400'000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadShippedEnglish)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

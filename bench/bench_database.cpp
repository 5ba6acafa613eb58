// What checking the product database's tables and columns adds to opening it:
// opening and closing the shipped data/KRVData.db (the floor) beside opening it
// and checking it against the declared schema, in one run.
//
//   build/bench/bench_database
//   build/bench/bench_database --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "sizing/core/DM.h"
#include "sizing/core/DatabaseSchema.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

void BM_Connect(benchmark::State& state)
{
    sizing::TDM dm(QStringLiteral(KORIMO_PROGRAM_DIR));
    for (auto _ : state) {
        if (!dm.Connect()) state.SkipWithError("the database does not open");
        dm.Close();
    }
}

void BM_ConnectAndVerify(benchmark::State& state)
{
    sizing::TDM dm(QStringLiteral(KORIMO_PROGRAM_DIR));
    for (auto _ : state) {
        if (!dm.Connect()) state.SkipWithError("the database does not open");
        if (!sizing::VerifyDatabaseSchema(dm)) state.SkipWithError("the shipped database fails its check");
        dm.Close();
    }
}

} // namespace

BENCHMARK(BM_Connect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectAndVerify)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

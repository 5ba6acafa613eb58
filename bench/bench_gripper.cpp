// Gripper selection on the shipped catalogue, as the screen runs it before the
// result page (SelectGrippers, then CheckExternalLoads for code 0 except
// "QDPB", then PickGripperModel when both are 0), over condition sets that
// walk every result code and external-load bit; side by side with the floor
// of one full read of table Gurippa into a DataTable over the same connection.
//
//   build/bench/bench_gripper --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// After the runs a summary gives, per condition set, the codes, the median
// time and its ratio to the floor, and the same for the whole table of sets.
#include "sizing/core/DM.h"
#include "sizing/core/DataTable.h"
#include "sizing/gripper/GripperEngine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

using namespace sizing;

namespace {

struct ConditionSet {
    const char* name;
    TGurippaCondition c;
    int code;     // the selection's code the set is made for
    int external; // and the external-load bits
};

TGurippaCondition plain(const char* series = "QDPA")
{
    TGurippaCondition c;
    c.Series = series;
    c.Stroke = 6;
    c.UseFriction = true;
    c.Mass = 0.3;
    c.Friction = 0.2;
    c.GraspPoint = 30;
    c.Overhang = 15;
    return c;
}

std::vector<ConditionSet> conditionSets()
{
    std::vector<ConditionSet> s;
    auto add = [&](const char* name, TGurippaCondition c, int code, int external) {
        s.push_back({name, c, code, external});
    };
    add("0/friction", plain(), 0, 0);
    auto c = plain();
    c.UseFriction = false, c.Grasp = 30;
    add("0/direct-force", c, 0, 0);
    c = plain("QDPB"), c.Stroke = 3, c.GraspPoint = 15, c.Overhang = 0;
    add("0/three-fingers", c, 0, 0);
    c = plain(), c.Stroke = 50;
    add("1/stroke", c, 1, 0);
    c = plain(), c.GraspPoint = 400;
    add("1/gripping-point", c, 1, 0);
    c = plain(), c.Overhang = 300;
    add("2/span", c, 2, 0);
    c = plain(), c.UseFriction = false, c.Grasp = 1, c.GraspPoint = 10, c.Overhang = 5, c.Stroke = 4;
    add("3/minimum-force", c, 3, 0);
    c = plain(), c.Fv = 900;
    add("bit1/vertical", c, 0, 1);
    c = plain(), c.MP_F = 1000, c.MP_L = 100;
    add("bit2/pitch", c, 0, 2);
    c = plain(), c.MY_F = 1000, c.MY_H = 100;
    add("bit4/yaw", c, 0, 4);
    c = plain(), c.MR_F = 1000, c.MR_L = 100;
    add("bit8/roll", c, 0, 8);
    c = plain(), c.Fv = 900, c.MP_F = c.MY_F = c.MR_F = 1000, c.MP_L = c.MY_H = c.MR_L = 100;
    add("bits15/all", c, 0, 15);
    c = plain(), c.UseFriction = false, c.Grasp = 5, c.GraspPoint = 10, c.Overhang = 5, c.Stroke = 4,
    c.Fv = 100;
    add("16/minimum-force-with-loads", c, 0, 16);
    return s;
}

struct Outcome {
    int code = -99;
    int external = -99;
    QString model;
};

// What the screen runs up to the result page.
Outcome runSelection(TGripperContext& ctx, const TGurippaCondition& c)
{
    Outcome o;
    o.code = SelectGrippers(ctx, c);
    o.external = 0;
    if (o.code == GripCode::Ok && c.Series != QLatin1String("QDPB")) o.external = CheckExternalLoads(ctx, c);
    if (o.code == GripCode::Ok && o.external == 0) o.model = PickGripperModel(ctx);
    return o;
}

struct Db {
    std::unique_ptr<TDM> dm;
    DataTable result;
    std::unique_ptr<TGripperContext> ctx;
    Db()
    {
        dm = std::make_unique<TDM>(QDir::tempPath());
        dm->setDatabasePath(QStringLiteral(KORIMO_PROGRAM_DIR "/data/KRVData.db"));
        if (!dm->Connect()) std::fprintf(stderr, "cannot open the shipped database\n");
        ctx = std::make_unique<TGripperContext>(*dm, result);
    }
};

// Closed before main returns: Qt's connection registry is gone by static destruction.
std::unique_ptr<Db> db;
std::map<std::string, std::vector<double>> samples;
std::map<std::string, Outcome> outcomes;

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FullRead(benchmark::State& state)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        DataTable t;
        db->dm->RunCommand("Select * From Gurippa", t);
        benchmark::DoNotOptimize(t.rowCount());
        samples["floor"].push_back(seconds(t0));
    }
}

void BM_Select(benchmark::State& state, ConditionSet set)
{
    Outcome o;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        o = runSelection(*db->ctx, set.c);
        benchmark::DoNotOptimize(o);
        samples[set.name].push_back(seconds(t0));
    }
    outcomes[set.name] = o;
    state.counters["code"] = o.code;
    state.counters["external"] = o.external;
    if (o.code != set.code || o.external != set.external || db->ctx->Failed())
        state.SkipWithError("the set no longer gives the code it was made for");
}

// Every set once per iteration: the time per set, on average.
void BM_Table(benchmark::State& state)
{
    const auto sets = conditionSets();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const ConditionSet& s : sets)
            benchmark::DoNotOptimize(runSelection(*db->ctx, s.c));
        samples["table"].push_back(seconds(t0) / double(sets.size()));
    }
}

void registerAll()
{
    benchmark::RegisterBenchmark("floor/full_read", BM_FullRead)->Unit(benchmark::kMicrosecond);
    for (const ConditionSet& set : conditionSets())
        benchmark::RegisterBenchmark((std::string("select/") + set.name).c_str(), BM_Select, set)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("select/whole_table", BM_Table)->Unit(benchmark::kMicrosecond);
}

void summary()
{
    const double floor = median(samples["floor"]);
    std::printf("\n%-30s %5s %5s %-16s %10s %8s\n", "condition set", "code", "bits", "model", "us",
                "x floor");
    double worst = 0;
    for (const ConditionSet& set : conditionSets()) {
        const double t = median(samples[set.name]);
        const Outcome& o = outcomes[set.name];
        worst = std::max(worst, t / floor);
        std::printf("%-30s %5d %5d %-16s %10.1f %8.2f\n", set.name, o.code, o.external, qPrintable(o.model),
                    t * 1e6, t / floor);
    }
    const double table = median(samples["table"]);
    std::printf("floor (Select * From Gurippa into a DataTable): %.1f us\n", floor * 1e6);
    std::printf("whole table, per set: %.1f us = %.2f x floor; slowest set %.2f x floor\n", table * 1e6,
                table / floor, worst);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db = std::make_unique<Db>();
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    summary();
    db.reset();
    return 0;
}

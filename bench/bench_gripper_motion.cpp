// Time per gripper motion calculation: the times, both chart series (about
// 200 position points) and the three axes, for positioning with and without a
// constant-speed phase and for the three kinds of push; the actuator's
// transfer calculation, which draws the same chart, alongside for scale.
//
//   build/bench/bench_gripper_motion --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "sizing/gripper/GripperMotion.h"
#include "sizing/result/MotionTimes.h"

#include <benchmark/benchmark.h>

using namespace sizing;

namespace {

void run(benchmark::State& state, const TGripperMotionInput& in)
{
    for (auto _ : state) {
        TMotionOutcome r = CalcGripperMotion(in);
        benchmark::DoNotOptimize(r);
        if (!r) state.SkipWithError("refused");
    }
}

using M = TGripperMotionMode;

void BM_PositioningConstantSpeed(benchmark::State& s)
{
    run(s, {M::Positioning, 100, 2000, 2000, 10, 0, 0});
}
void BM_PositioningNoConstantSpeed(benchmark::State& s)
{
    run(s, {M::Positioning, 100, 2000, 2000, 4, 0, 0});
}
void BM_PushingSlowingAfterV(benchmark::State& s)
{
    run(s, {M::Pushing, 100, 2000, 2000, 20, 20, 10});
}
void BM_PushingSlowingBeforeV(benchmark::State& s)
{
    run(s, {M::Pushing, 100, 2000, 2000, 10, 20, 3});
}
void BM_PushingSpeedingUp(benchmark::State& s)
{
    run(s, {M::Pushing, 20, 2000, 2000, 10, 50, 5});
}
void BM_PushCannotStart(benchmark::State& s)
{
    for (auto _ : s) {
        TMotionOutcome r = CalcGripperMotion({M::Pushing, 50, 2000, 2000, 10, 20, 0.05});
        benchmark::DoNotOptimize(r);
    }
}
void BM_TimeAxis(benchmark::State& s)
{
    double T = 0.641;
    for (auto _ : s) {
        benchmark::DoNotOptimize(T);
        auto axis = GripperTimeAxis(T);
        benchmark::DoNotOptimize(axis);
    }
}
void BM_ActuatorTransferForScale(benchmark::State& s)
{
    for (auto _ : s) {
        TMotionOutcome r = CalcTransferTime(100, 10, 2000, 2000);
        benchmark::DoNotOptimize(r);
    }
}

} // namespace

BENCHMARK(BM_PositioningConstantSpeed);
BENCHMARK(BM_PositioningNoConstantSpeed);
BENCHMARK(BM_PushingSlowingAfterV);
BENCHMARK(BM_PushingSlowingBeforeV);
BENCHMARK(BM_PushingSpeedingUp);
BENCHMARK(BM_PushCannotStart);
BENCHMARK(BM_TimeAxis);
BENCHMARK(BM_ActuatorTransferForScale);

BENCHMARK_MAIN();

// The real time of the game's start-up: program entry, configuration, the
// title (whose fades pass in virtual time), building the sprite bank and
// reading the levels, then the menu and Exit. A player waits for this once
// per run, so it should stay far below the title's own few seconds.
#include <benchmark/benchmark.h>

#include "tests/support/harness_run.h"

namespace {

qp6test::HarnessRun start_up_run(const std::string& script) {
    qp6test::HarnessRun run;
    run.program = qp6test::program_path("quilpap6");
    run.files = {{"QUILPAP6.CFG", "1\r\n1\r\n"}};
    run.copy_shipped = {"sprites.qp6", "levels.qp6", "MAP.QP6"};
    run.script = script;
    return run;
}

void BM_StartUpToMenuAndExit(benchmark::State& state) {
    const auto run = start_up_run("polls 300\nkey Esc\n");
    for (auto _ : state) {
        const auto result = qp6test::run_headless(run);
        if (result.exit_status != 0) state.SkipWithError("the run did not end through Exit");
    }
}
BENCHMARK(BM_StartUpToMenuAndExit)->Unit(benchmark::kMillisecond);

// The menu's waiting loop: a hundred thousand passes of mouse and keyboard
// reads (100 s of virtual time) before the key, the cost of an idle menu.
void BM_MenuWaiting(benchmark::State& state) {
    auto run = start_up_run("polls 300\npolls 100000\nkey Esc\n");
    run.idle_limit_s = 1000;
    for (auto _ : state) {
        const auto result = qp6test::run_headless(run);
        if (result.exit_status != 0) state.SkipWithError("the run did not end through Exit");
    }
}
BENCHMARK(BM_MenuWaiting)->Unit(benchmark::kMillisecond);

}  // namespace

// The solver over the shipped levels: all twelve together, and each alone,
// with traps counted (the full search, the slowest case).
#include <benchmark/benchmark.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "common/tile_codes.h"
#include "tools/solver/solver.h"

namespace {

std::vector<common::Grid> shipped_levels() {
    std::ifstream in(std::string(QP6_SOURCE_DIR) + "/data/levels.txt", std::ios::binary);
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) {
        // Binary mode leaves the carriage return of a CRLF line in place, and it would otherwise
        // be passed on as part of the row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    std::vector<common::Grid> levels;
    // Only whole groups of nine rows become levels: 108 lines give first = 0, 9, up to 99, so
    // twelve levels, while a missing file gives none and both benchmarks skip.
    for (size_t first = 0; first + 9 <= rows.size(); first += 9) {
        common::Grid grid;
        for (int y = 1; y <= 9; ++y) grid.set_row(y, rows[first + static_cast<size_t>(y - 1)]);
        levels.push_back(grid);
    }
    return levels;
}

const std::vector<common::Grid>& levels() {
    // Read on the first call and kept; both benchmarks make that call before their timed loop, so
    // file reading stays out of the figures.
    static const std::vector<common::Grid> all = shipped_levels();
    return all;
}

void BM_SolveAllTwelve(benchmark::State& state) {
    if (levels().size() != 12) {
        state.SkipWithError("data/levels.txt does not hold twelve levels");
        return;
    }
    for (auto _ : state)
        for (const auto& level : levels()) benchmark::DoNotOptimize(qp6solve::solve_level(level));
}
BENCHMARK(BM_SolveAllTwelve)->Unit(benchmark::kMillisecond);

void BM_SolveOne(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    // The argument counts levels from 1, so n - 1 below is a valid index only after this check.
    if (n > levels().size()) {
        state.SkipWithError("no such level");
        return;
    }
    std::size_t states = 0;
    for (auto _ : state) {
        const auto r = qp6solve::solve_level(levels()[n - 1]);
        states = r.states;
        benchmark::DoNotOptimize(r);
    }
    state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(BM_SolveOne)->DenseRange(1, 12)->Unit(benchmark::kMillisecond);

}  // namespace

// player_step with effects discarded: a figure walking to and fro over a
// level that has something of everything, and a copy of the state per step
// as a breadth-first search would make.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/mechanics/mechanics.h"

namespace {

qp6::Grid busy_level() {
    const std::vector<std::string> rows = {
        "x e < > a *  U  0 A ",  //
        "####################",  //
        "  %   o   l    B    ",  //
        "m  -  b   l   i     ",  //
        "######## #l###ii####",  //
        "   v      l       U ",  //
        "                    ",  //
        "  +  +      ll  %   ",  //
        "####################",  //
    };
    qp6::Grid g;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            g.at(x, y) = static_cast<unsigned char>(
                rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]);
    return g;
}

const qp6::Direction pattern[] = {
    qp6::Direction::right, qp6::Direction::right, qp6::Direction::down, qp6::Direction::right,
    qp6::Direction::left,  qp6::Direction::up,    qp6::Direction::none, qp6::Direction::left,
    qp6::Direction::right, qp6::Direction::end,   qp6::Direction::left, qp6::Direction::down,
};

void BM_player_step_discarded(benchmark::State& bench) {
    const qp6::Grid source = busy_level();
    qp6::DiscardEffects none;
    qp6::LevelState start;
    qp6::build_level(start, source, false, none);
    qp6::LevelState state = start;
    size_t i = 0;
    for (auto _ : bench) {
        if (state.level_ended()) state = start;
        state.previous_direction = state.direction;
        state.direction = pattern[i++ % std::size(pattern)];
        qp6::player_step(state, none);
        benchmark::DoNotOptimize(state);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_player_step_discarded);

// A search expands a state by copying it, stepping the copy and hashing it.
void BM_copy_step_compare(benchmark::State& bench) {
    const qp6::Grid source = busy_level();
    qp6::DiscardEffects none;
    qp6::LevelState start;
    qp6::build_level(start, source, false, none);
    size_t i = 0;
    for (auto _ : bench) {
        qp6::LevelState next = start;
        next.direction = pattern[i++ % std::size(pattern)];
        qp6::player_step(next, none);
        bool same = next.level_grid.cells == start.level_grid.cells;
        benchmark::DoNotOptimize(same);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_copy_step_compare);

}  // namespace

// player_step with effects discarded: a figure walking to and fro over a
// level that has something of everything, and a copy of the state per step
// as a breadth-first search would make.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "game/mechanics/mechanics.h"

namespace {

qp6::Grid busy_level() {
    const std::vector<std::string> rows = {
        "  x e < > a *  U  0 ",  //
        " % o  l   %   l A o ",  //
        "######l#######l#####",  //
        "  b   l  --   l  i  ",  //
        "## ###l#####+#l#iii#",  //
        "   v  l   U   l  %  ",  //
        "m  %  l  o    l   B ",  //
        "   +  l   1 d   +   ",  //
        "####################",  //
    };
    qp6::Grid g;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            g.at(x, y) = static_cast<unsigned char>(
                rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)]);
    return g;
}

// A fixed random walk of the cursor keys, End and no key.
std::vector<qp6::Direction> key_walk() {
    std::mt19937 random(2024);
    const qp6::Direction keys[] = {qp6::Direction::left, qp6::Direction::right,
                                   qp6::Direction::up,   qp6::Direction::down,
                                   qp6::Direction::end,  qp6::Direction::none};
    std::vector<qp6::Direction> walk(4096);
    for (auto& d : walk) d = keys[random() % std::size(keys)];
    return walk;
}

void BM_player_step_discarded(benchmark::State& bench) {
    const qp6::Grid source = busy_level();
    qp6::DiscardEffects none;
    qp6::LevelState start;
    qp6::build_level(start, source, false, none);
    qp6::LevelState state = start;
    const std::vector<qp6::Direction> walk = key_walk();
    size_t i = 0;
    for (auto _ : bench) {
        // A fresh level now and then, as a search restarts from its states.
        if (state.level_ended() || i % 512 == 0) state = start;
        qp6::set_step_input(state, walk[i++ % walk.size()], 0);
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
    const std::vector<qp6::Direction> walk = key_walk();
    size_t i = 0;
    for (auto _ : bench) {
        qp6::LevelState next = start;
        qp6::set_step_input(next, walk[i++ % walk.size()], 0);
        qp6::player_step(next, none);
        bool same = next.level_grid.cells == start.level_grid.cells;
        benchmark::DoNotOptimize(same);
    }
    bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_copy_step_compare);

}  // namespace

// How long the shared formats take: one picture line decoded, the 43 sprites
// of the game's bank decoded, one level unscrambled.
#include <benchmark/benchmark.h>

#include "common/picture.h"
#include "common/scramble.h"

namespace {

std::string picture_line() {
    std::string line;
    // The remainder keeps colours within 0..250, below the 255 that encode_colour refuses, and the
    // full length spares decode_picture_line its missing-character errors, so the timing covers
    // plain decoding.
    for (int k = 0; k < common::picture_line_length; ++k)
        line += static_cast<char>(common::encode_colour(k % 251));
    return line;
}

void decode_one_picture(benchmark::State& state) {
    const std::string line = picture_line();
    for (auto _ : state) benchmark::DoNotOptimize(common::decode_picture_line(line, false));
}
BENCHMARK(decode_one_picture);

void decode_game_bank_pictures(benchmark::State& state) {
    const std::string line = picture_line();
    for (auto _ : state) {
        // Of the bank's 43 sprites five are solid colours and need no decoding, which leaves 38:
        // passes 1 to 36 plain, then 37 and 38 with recolour set.
        for (int n = 1; n <= 38; ++n)
            benchmark::DoNotOptimize(common::decode_picture_line(line, n > 36));
    }
}
BENCHMARK(decode_game_bank_pictures);

void unscramble_one_level(benchmark::State& state) {
    std::array<std::string, 10> plain;
    // Row 0 stays empty because rows count from 1.
    for (int y = 1; y <= 9; ++y) plain[static_cast<size_t>(y)] = "#m %e+<>-ivxo#ba*$AB";
    const auto stored = common::scramble(plain);
    common::Grid grid;
    for (auto _ : state) {
        common::unscramble(stored, grid);
        benchmark::DoNotOptimize(grid);
    }
}
BENCHMARK(unscramble_one_level);

}  // namespace

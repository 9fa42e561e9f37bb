// Benchmarks of the level editor on the headless PC: one full redraw of the
// editing screen and of the tile chooser, and the level check's counting.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "leveleditor/editor.h"

namespace {

tileplan::EditorState* bench_state = nullptr;

// A level that uses every kind of cell the editor draws.
void fill_level(tileplan::EditorState& state) {
    const std::string rows[9] = {
        "#m  e  %  o  x  l  #", "#ABCDGHUV01bf<>-iv+#", "#   a*$   #####    #",
        "#lllll    TTTTT    #", "#uuuuu    SSSSS    #", "#ddddd    ^^^^^    #",
        "#<<<<<    99999    #", "#>>>>>    -----    #", "####################"};
    for (int r = 1; r <= 9; ++r) tileplan::set_row(state.grid, r, rows[r - 1], false);
    state.grid.at(2, 3) = 219;
    state.grid.at(3, 3) = 200;
    state.grid.at(4, 3) = 156;
}

void BM_draw_level_screen(benchmark::State& s) {
    for (auto _ : s) {
        pc::cls();
        tileplan::draw_screen(*bench_state, tileplan::ScreenMode::level);
    }
}
BENCHMARK(BM_draw_level_screen);

void BM_draw_tile_chooser(benchmark::State& s) {
    for (auto _ : s) {
        pc::cls();
        tileplan::draw_screen(*bench_state, tileplan::ScreenMode::palette);
    }
}
BENCHMARK(BM_draw_tile_chooser);

void BM_check_report(benchmark::State& s) {
    for (auto _ : s) benchmark::DoNotOptimize(tileplan::check_report(bench_state->grid));
}
BENCHMARK(BM_check_report);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The tile images come from a sprite file of solid pictures in a scratch
    // directory; the PC runs headless without a script.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qp6-bench-leveleditor-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "config");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // not the user's settings
    {
        std::ofstream sprites(dir / "sprites.qp6", std::ios::binary);
        for (int n = 1; n <= 35; ++n)
            sprites << std::string(320, static_cast<char>(101 + n)) << "\r\n";
    }
    const std::filesystem::path old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    setenv("QP6_DISPLAY", "headless", 1);
    unsetenv("QP6_SCRIPT");
    char name[] = "bench_leveleditor";
    char* pc_argv[] = {name, nullptr};
    const int status = pc::run(1, pc_argv, "TILEPLAN", [] {
        tileplan::EditorState state;
        state.palette = tileplan::build_tile_palette();
        pc::screen(pc::Mode::graphics320x200);
        tileplan::prepare_tile_images(state);
        fill_level(state);
        bench_state = &state;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    });
    std::filesystem::current_path(old_cwd);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}

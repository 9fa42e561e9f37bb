// The emulated PC's hot paths: a sprite put, a text-screen render, idle
// headless polls, and the real-time step delay's accuracy.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pc/backends/real_clock.h"
#include "pc/backends/window/window.h"
#include "pc/core.h"
#include "pc/internal.h"
#include "pc/pc.h"

namespace {

void BM_SpritePut(benchmark::State& state) {
    pc::screen(pc::Mode::graphics320x200);
    pc::Image sprite;
    sprite.width = 16;
    sprite.height = 20;
    sprite.pixels.assign(320, 7);
    const auto mode = state.range(0) ? pc::PutMode::exclusive_or : pc::PutMode::pset;
    int x = 0;
    for (auto _ : state) {
        pc::put_image(x, 40, sprite, mode);
        x = (x + 16) % 304;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpritePut)->Arg(0)->Arg(1);

void BM_TextScreenRender(benchmark::State& state) {
    pc::screen(pc::Mode::text80x25);
    pc::color(30, 1);
    for (int i = 0; i < 24; ++i) pc::print_line(std::string(79, static_cast<char>('A' + i)));
    pc::detail::Frame frame;
    bool blink = false;
    for (auto _ : state) {
        pc::detail::render_frame(frame, blink);
        blink = !blink;
        benchmark::DoNotOptimize(frame.rgb.data());
    }
}
BENCHMARK(BM_TextScreenRender)->Unit(benchmark::kMicrosecond);

// 100,000 reads of an empty keyboard and of the mouse in a headless run.
void BM_HeadlessPolls(benchmark::State& state) {
    setenv("QP6_DISPLAY", "headless", 1);
    setenv("QP6_IDLE_LIMIT", "100000", 1);
    unsetenv("QP6_SCRIPT");
    unsetenv("QP6_TRACE");
    // The run's final snapshot and its settings go to a scratch folder of
    // its own, removed afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "qp6-bench-pc-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::filesystem::path dir = pattern;
    std::filesystem::create_directories(dir / "config");
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const std::string saved_config = old_config ? old_config : "";
    setenv("QP6_SNAPSHOTS", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    for (auto _ : state) {
        pc::run(1, argv, "bench", [] {
            for (int i = 0; i < 50000; ++i) {
                benchmark::DoNotOptimize(pc::inkey());
                benchmark::DoNotOptimize(pc::mouse(3));
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    unsetenv("QP6_SNAPSHOTS");
    if (old_config) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessPolls)->Unit(benchmark::kMillisecond);

// Times one step delay per iteration; reports the mean error against the
// setting and the jitter.
void time_step_delays(benchmark::State& state) {
    const double want = pc::step_delay_ms();
    std::vector<double> took;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        pc::count_loop(20 * pc::clock_reads_per_tick());
        took.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    double mean = 0, var = 0;
    for (double t : took) mean += t;
    mean /= static_cast<double>(took.size());
    for (double t : took) var += (t - mean) * (t - mean);
    state.counters["mean_error_pct"] = 100.0 * (mean - want) / want;
    state.counters["jitter_ms"] = std::sqrt(var / static_cast<double>(took.size()));
}

// The display backends' real clock with no display: its sleep is a plain one.
class RealClockOnly final : public pc::detail::Backend {
  public:
    double now_ms() const override { return clock_.now_ms(); }
    double start_seconds() const override { return clock_.start_seconds(); }
    void wait_until(double t_ms) override { clock_.wait_until(t_ms, sleep_); }
    void read(pc::detail::Read what) override { clock_.rest(what, sleep_); }
    void pump() override {}
    void speaker_frequency(double) override {}
    bool run_program(const pc::detail::ProgramRun&) override { return false; }
    void program_ended() override {}
    bool hold_last_screen(const pc::detail::Frame&, const std::string&) override { return false; }
    void set_title(const std::string&) override {}

  private:
    pc::detail::RealClock clock_;
    pc::detail::RealClock::Sleep sleep_ = [](double ms) {
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
    };
};

// One step delay of the window backend's clock (no window: the same wait
// without host events). Reports the mean error and the jitter.
void BM_StepDelayRealTime(benchmark::State& state) {
    pc::core::Machine& m = pc::core::machine();
    m.backend = std::make_unique<RealClockOnly>();
    time_step_delays(state);
    m.backend = pc::detail::make_headless_backend();
}
BENCHMARK(BM_StepDelayRealTime)->Iterations(30)->Unit(benchmark::kMillisecond);

// The same inside a window (SDL's dummy driver unless a display is given
// with SDL_VIDEODRIVER): the wait sleeps in the backend, which wakes for host
// events and its own frames.
void BM_StepDelayWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pc::core::Machine& m = pc::core::machine();
    pc::detail::DisplaySettings settings = pc::core::Options{};  // the table's defaults
    std::unique_ptr<pc::detail::Backend> window = pc::detail::make_sdl_backend("bench", settings);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    m.backend = std::move(window);
    m.running = true;
    // the window's first frames (mapping it, the first present) come first
    for (int i = 0; i < 3; ++i) pc::count_loop(20 * pc::clock_reads_per_tick());
    time_step_delays(state);
    m.running = false;
    m.backend = pc::detail::make_headless_backend();
}
BENCHMARK(BM_StepDelayWindow)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

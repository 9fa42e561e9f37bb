// The speaker's and the window's hot paths: one audio buffer (the callback
// must finish far inside its 5.3 ms), a tune token parsed, a frame scaled.
#include <benchmark/benchmark.h>

#include "pc/speaker/audio_wave.h"
#include "pc/speaker/music.h"
#include "pc/backends/pointer.h"
#include "pc/backends/window/sdl_frame.h"

namespace {

void BM_RenderAudioBuffer(benchmark::State& state) {
    pc::audio::SquareWave wave(48000, 8000);
    pc::audio::FrequencySchedule schedule;
    std::vector<std::int16_t> out(256);
    double t = 0;
    for (auto _ : state) {
        schedule.push(t / 5.3 > 0.5 ? 1047 : 0, t + 2.5);  // a change inside every buffer
        schedule.render(wave, out.data(), out.size(), t);
        benchmark::DoNotOptimize(out.data());
        t += 5.3;
    }
}
BENCHMARK(BM_RenderAudioBuffer);

void BM_ParseToken(benchmark::State& state) {
    for (auto _ : state) {
        pc::music::MusicState s;
        std::vector<pc::music::Note> notes;
        pc::music::parse_music("MBO4L16", s, notes);
        pc::music::parse_music("L8C", s, notes);
        benchmark::DoNotOptimize(notes.data());
    }
}
BENCHMARK(BM_ParseToken);

pc::detail::Frame frame(int w, int h) {
    pc::detail::Frame f;
    f.width = w;
    f.height = h;
    f.rgb.assign(static_cast<size_t>(w) * h, 0x0000AA);
    return f;
}

// What one presented frame costs the program's thread: pointer and integer
// upscale for a 960x720 window.
void BM_PresentWorkGraphics(benchmark::State& state) {
    pc::detail::Frame f = frame(320, 200);
    for (auto _ : state) {
        pc::detail::Frame copy = f;
        pc::detail::draw_pointer(copy, {true, false, 100, 100});
        auto big = pc::sdl::upscale(copy, pc::sdl::integer_factor(320, 200, 960, 720));
        benchmark::DoNotOptimize(big.rgb.data());
    }
}
BENCHMARK(BM_PresentWorkGraphics);

void BM_PresentWorkText(benchmark::State& state) {
    pc::detail::Frame f = frame(720, 400);
    for (auto _ : state) {
        pc::detail::Frame copy = f;
        pc::detail::draw_pointer(copy, {true, true, 100, 100});
        auto big = pc::sdl::upscale(copy, pc::sdl::integer_factor(720, 400, 960, 720));
        benchmark::DoNotOptimize(big.rgb.data());
    }
}
BENCHMARK(BM_PresentWorkText);

void BM_Screenshot(benchmark::State& state) {
    pc::detail::Frame f = frame(720, 400);
    for (auto _ : state) {
        auto shot = pc::sdl::scale_sharp(f, pc::sdl::screenshot_width, pc::sdl::screenshot_height);
        benchmark::DoNotOptimize(shot.rgb.data());
    }
}
BENCHMARK(BM_Screenshot);

}  // namespace

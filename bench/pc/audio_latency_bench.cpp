// The window's sound path from the program's call that starts a tone to the
// first sample of it handed to the audio driver (its buffer's handing-over
// time plus the sample's place in the buffer). What the driver and an audio
// server add after that is theirs; SDL's dummy driver (the default here) and
// disk driver add nothing of their own, a sound server its own buffer.
//
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null bench_audio_latency
//
// Two cases: a tone that wakes a paused device, and a tone started while the
// device runs (a sound effect during play).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "pc/backends/window/sdl_audio.h"

namespace {

using pc::sdl::SdlAudio;

// What the audio thread saw: the moment the first sound sample of a tone
// reached the driver, and whether a whole buffer of silence went by.
struct Watch {
    std::atomic<bool> armed{false};
    std::atomic<double> first_sound_ms{-1};
    std::atomic<int> silent_buffers{0};
    int rate = 48000;
};

void tap(void* user, const std::int16_t* samples, std::size_t count, double handed_ms) {
    auto* w = static_cast<Watch*>(user);
    std::size_t i = 0;
    while (i < count && samples[i] == 0) ++i;
    if (i == count) {
        ++w->silent_buffers;
        return;
    }
    w->silent_buffers = 0;
    if (w->armed.exchange(false)) w->first_sound_ms = handed_ms + i * 1000.0 / w->rate;
}

bool wait_for(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void BM_ToneToDriver(benchmark::State& state) {
    const bool device_running = state.range(0) != 0;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SdlAudio audio(0.25, 1e9);
    if (!audio.open()) {
        state.SkipWithError("no audio device");
        return;
    }
    Watch watch;
    audio.set_tap(&tap, &watch);
    double sum = 0, longest = 0;
    for (auto _ : state) {
        audio.set_frequency(0);
        if (device_running) {
            // the device keeps running through a short silence of its own
            audio.set_frequency(440);
            watch.silent_buffers = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            audio.set_frequency(0);
            if (!wait_for([&] { return watch.silent_buffers >= 2; })) {
                state.SkipWithError("the device never went quiet");
                return;
            }
        } else if (!wait_for([&] {
                       audio.pause_if_silent();
                       return audio.paused();
                   })) {
            state.SkipWithError("the device never paused");
            return;
        }
        watch.first_sound_ms = -1;
        watch.armed = true;
        const double called = SdlAudio::clock_ms();
        audio.set_frequency(1000);
        if (!wait_for([&] { return watch.first_sound_ms >= 0; })) {
            state.SkipWithError("no sound came");
            return;
        }
        const double latency = watch.first_sound_ms - called;
        state.SetIterationTime(latency / 1000.0);
        sum += latency;
        longest = std::max(longest, latency);
    }
    state.counters["latency_ms"] = sum / static_cast<double>(state.iterations());
    // longer than behind_ms: the change came too late for its own sample
    state.counters["longest_ms"] = longest;
    state.counters["behind_ms"] = audio.latency_ms();
    state.SetLabel(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
}
BENCHMARK(BM_ToneToDriver)
    ->ArgName("device_running")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

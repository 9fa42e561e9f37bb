// The audio renderer: square waves rendered into buffers, checked for their
// pitch, their edges at note boundaries and their DC.
#include "pc/speaker/audio_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using pc::audio::FrequencySchedule;
using pc::audio::SquareWave;

constexpr int rate = 48000;
constexpr double amplitude = 8000;

std::vector<std::int16_t> render(SquareWave& w, size_t n) {
    std::vector<std::int16_t> out(n);
    w.render(out.data(), n);
    return out;
}

// Rising crossings through zero per second.
double measured_hz(const std::vector<std::int16_t>& s) {
    int rises = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++rises;
    return rises * static_cast<double>(rate) / s.size();
}

int largest_step(const std::vector<std::int16_t>& s) {
    int m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

TEST(SquareWave, SoundsAtTheFrequencyAskedFor) {
    for (double hz : {131.0, 440.0, 1976.0, 7902.0}) {
        SquareWave w(rate, amplitude);
        w.set_frequency(hz);
        auto s = render(w, rate);  // one second
        EXPECT_NEAR(measured_hz(s), hz, hz * 0.01 + 1) << hz;
    }
}

TEST(SquareWave, NoStepAtANoteBoundaryExceedsTheWavesOwnEdge) {
    SquareWave steady(rate, amplitude);
    steady.set_frequency(440);
    int own_step = largest_step(render(steady, rate / 10));
    ASSERT_GT(own_step, 0);
    EXPECT_LE(own_step, steady.max_step() + 1);

    // start, pitch change mid-wave, stop, restart, and a change of pitch
    // arriving in every possible phase
    SquareWave w(rate, amplitude);
    std::vector<std::int16_t> all;
    auto add = [&](size_t n) {
        auto s = render(w, n);
        all.insert(all.end(), s.begin(), s.end());
    };
    add(100);
    w.set_frequency(131);
    add(1237);
    w.set_frequency(1976);
    add(333);
    w.set_frequency(0);
    add(2000);
    w.set_frequency(523);
    for (int i = 0; i < 200; ++i) {
        w.set_frequency(i % 2 ? 523 : 7040);
        add(7 + i % 13);
    }
    w.set_frequency(0);
    add(2000);
    EXPECT_LE(largest_step(all), own_step);
}

TEST(SquareWave, StopsAtTheEndOfACycleAndLeavesNoDc) {
    SquareWave w(rate, amplitude);
    w.set_frequency(440);
    auto note = render(w, 4000);
    w.set_frequency(0);
    auto tail = render(w, 2000);
    note.insert(note.end(), tail.begin(), tail.end());
    double sum = 0;
    for (auto v : note) sum += v;
    // a DC residue of a whole half cycle would be amplitude * 54 samples
    EXPECT_LT(std::abs(sum), amplitude * 4);
    EXPECT_EQ(tail.back(), 0);
    // silence is zero, not one of the wave's levels
    SquareWave quiet(rate, amplitude);
    for (auto v : render(quiet, 100)) EXPECT_EQ(v, 0);
}

TEST(SquareWave, KeepsBelowFullScaleAtAnyPitch) {
    for (double hz : {37.0, 1000.0, 24000.0, 32767.0}) {
        SquareWave w(rate, amplitude);
        w.set_frequency(hz);
        for (auto v : render(w, 4800)) ASSERT_LE(std::abs(v), amplitude) << hz;
    }
}

TEST(FrequencySchedule, PlaysEachChangeAtTheSampleItsTimeFallsOn) {
    SquareWave w(rate, amplitude);
    FrequencySchedule schedule;
    // 48 samples per ms: a change at 10 ms into a chunk starting at 100 ms
    schedule.push(1000, 110);
    schedule.push(0, 130);
    schedule.push(2000, 500);  // after this chunk: waits for a later one
    std::vector<std::int16_t> out(48 * 40);
    schedule.render(w, out.data(), out.size(), 100);
    for (size_t i = 0; i < 480; ++i) ASSERT_EQ(out[i], 0) << i;
    EXPECT_NE(out[481], 0);
    // 1000 Hz stopped at 130 ms, after the cycle under way: silent from 131 ms
    for (size_t i = 48 * 31 + 8; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << i;
    std::vector<std::int16_t> later(48 * 10);
    schedule.render(w, later.data(), later.size(), 495);
    for (size_t i = 0; i < 48 * 5; ++i) ASSERT_EQ(later[i], 0) << i;
    EXPECT_NE(later[48 * 5 + 1], 0);
}

TEST(FrequencySchedule, AChangeFromThePastTakesEffectAtOnce) {
    SquareWave w(rate, amplitude);
    FrequencySchedule schedule;
    schedule.push(440, 10);
    std::vector<std::int16_t> out(480);
    schedule.render(w, out.data(), out.size(), 1000);
    EXPECT_NE(out[1], 0);
}

}  // namespace

// Square-wave rendering and the timed frequency schedule of the speaker.
#include "pc/speaker/audio_wave.h"

#include <algorithm>
#include <cmath>

namespace pc::audio {

namespace {
// Each edge of the wave takes this many samples: soft enough not to click,
// short enough to stay a square wave up to the notes of octave 6.
constexpr double edge_samples = 4;
constexpr std::size_t max_pending = 4096;
}  // namespace

SquareWave::SquareWave(int sample_rate, double amplitude)
    : rate_(sample_rate > 0 ? sample_rate : 48000),
      amplitude_(std::clamp(amplitude, 0.0, 32767.0)),
      slew_(2.0 / edge_samples) {}

void SquareWave::set_frequency(double hz) {
    if (hz > 0) {
        if (!sounding_) phase_ = 0;
        hz_ = hz;
        sounding_ = true;
        stopping_ = false;
    } else if (sounding_) {
        stopping_ = true;
    }
}

void SquareWave::render(std::int16_t* out, std::size_t count) {
    // Above half the sample rate a square wave cannot be drawn; it is held at
    // the highest pitch that can, so it stays a tone rather than noise.
    double step = std::min(hz_, rate_ / 2.0) / rate_;
    for (std::size_t i = 0; i < count; ++i) {
        double target = 0;
        if (sounding_) {
            phase_ += step;
            // stopping only at the end of a whole cycle leaves no DC behind
            bool cycle_done = phase_ >= 1.0;
            if (phase_ >= 1.0) phase_ -= std::floor(phase_);
            if (stopping_ && cycle_done) {
                sounding_ = false;
                stopping_ = false;
                phase_ = 0;
            } else {
                target = phase_ < 0.5 ? 1.0 : -1.0;
            }
        }
        double delta = std::clamp(target - level_, -slew_, slew_);
        level_ += delta;
        out[i] = static_cast<std::int16_t>(std::lround(level_ * amplitude_));
    }
}

void FrequencySchedule::push(double hz, double t_ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    // changes play in the order they were made, whatever their stamps say
    if (!changes_.empty()) t_ms = std::max(t_ms, changes_.back().t_ms);
    // a device that has stopped asking for sound must not make this grow
    // without end: the oldest changes are the ones nobody will hear
    if (changes_.size() >= max_pending)
        changes_.erase(changes_.begin(), changes_.begin() + max_pending / 2);
    changes_.push_back({hz, t_ms});
}

bool FrequencySchedule::empty() {
    std::lock_guard<std::mutex> lock(mutex_);
    return changes_.empty();
}

void FrequencySchedule::render(SquareWave& wave, std::int16_t* out, std::size_t count,
                               double chunk_start_ms) {
    std::vector<Change> due;
    double ms_per_sample = 1000.0 / wave.sample_rate();
    double chunk_end_ms = chunk_start_ms + count * ms_per_sample;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto split = std::stable_partition(changes_.begin(), changes_.end(),
                                           [&](const Change& c) { return c.t_ms < chunk_end_ms; });
        due.assign(changes_.begin(), split);
        changes_.erase(changes_.begin(), split);
    }
    std::size_t done = 0;
    for (const Change& c : due) {
        double offset = std::floor((c.t_ms - chunk_start_ms) / ms_per_sample);
        std::size_t at = offset <= 0 ? 0 : std::min(count, static_cast<std::size_t>(offset));
        if (at > done) {
            wave.render(out + done, at - done);
            done = at;
        }
        wave.set_frequency(c.hz);
    }
    if (done < count) wave.render(out + done, count - done);
}

}  // namespace pc::audio

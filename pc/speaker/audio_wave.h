// The speaker's sound: a square wave rendered into sample buffers, with its
// edges and its starts and stops slewed over a few samples so it never clicks,
// and a schedule that plays frequency changes at the sample their time falls
// on. Pure computation: the SDL audio callback drives it, tests render it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pc::audio {

class SquareWave {
  public:
    // amplitude: peak sample value (a moderate fraction of full scale).
    SquareWave(int sample_rate, double amplitude);

    // Starts, changes or stops (hz <= 0) the tone. A change of pitch keeps the
    // phase; a stop waits for the end of the current cycle (a zero crossing, and no DC left over);
    // a start from silence begins at phase 0, i.e. at a zero crossing.
    void set_frequency(double hz);
    void render(std::int16_t* out, std::size_t count);

    // The largest step between two samples the wave ever makes: one sample
    // of one of its own edges.
    double max_step() const { return amplitude_ * slew_; }
    int sample_rate() const { return rate_; }
    // No tone and the level back at zero: what is rendered now is silence.
    bool silent() const { return !sounding_ && level_ == 0; }

  private:
    int rate_;
    double amplitude_;
    double slew_;  // largest change of level per sample, in units of amplitude
    double hz_ = 0;
    double phase_ = 0;  // 0..1, high for the first half
    double level_ = 0;  // -1..1
    bool sounding_ = false;
    bool stopping_ = false;
};

// Frequency changes stamped with the time they were asked for, played back by
// the audio thread at the sample where that time falls (after a fixed
// latency). Shared between the program's thread and the audio thread.
class FrequencySchedule {
  public:
    void push(double hz, double t_ms);
    // Renders count samples that begin at chunk_start_ms.
    void render(SquareWave& wave, std::int16_t* out, std::size_t count, double chunk_start_ms);
    // No change waits to be played.
    bool empty();

  private:
    struct Change {
        double hz;
        double t_ms;
    };
    std::mutex mutex_;
    std::vector<Change> changes_;
};

}  // namespace pc::audio

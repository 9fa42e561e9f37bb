// The speaker's sound through SDL2 audio: one square-wave voice, a small
// device buffer, played a fixed short latency behind the program so every
// change lands on its own sample. Without an audio device it stays silent.
#pragma once

#include <SDL.h>

#include <memory>

#include "pc/speaker/audio_wave.h"

namespace pc::sdl {

class SdlAudio {
  public:
    // volume: 0..1 of the speaker's full level. Opens the device if there
    // is one.
    explicit SdlAudio(double volume);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() const { return device_ != 0; }
    void set_frequency(double hz);

    // The peak sample at full volume: a square wave is loud, so half the
    // range (the default volume of a quarter gives -18 dB).
    static constexpr double full_level = 0.5 * 32767;
    static constexpr int wanted_rate = 48000;
    static constexpr int buffer_frames = 512;

  private:
    static void callback(void* self, Uint8* stream, int bytes);
    static double clock_ms();

    SDL_AudioDeviceID device_ = 0;
    double latency_ms_ = 0;
    std::unique_ptr<audio::SquareWave> wave_;
    audio::FrequencySchedule schedule_;
    double last_hz_ = -1;
};

}  // namespace pc::sdl

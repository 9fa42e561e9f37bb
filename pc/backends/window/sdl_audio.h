// The speaker's sound through SDL2 audio: one square-wave voice, a small
// device buffer, played a fixed short latency behind the program (a buffer
// and a half) so every change lands on its own sample. Without an audio
// device it stays silent.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>

#include "pc/speaker/audio_wave.h"

namespace pc::sdl {

class SdlAudio {
  public:
    // volume: 0..1 of the speaker's full level. Opens the device if there
    // is one. close_after_ms: the silence that closes it (tests shorten it).
    explicit SdlAudio(double volume, double close_after_ms = default_close_after_ms);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // There is an audio device (it may be closed while silent).
    bool open() const { return have_audio_; }
    // Starts, changes or stops the tone; a tone wakes a paused device and
    // opens a closed one.
    void set_frequency(double hz);
    // Pauses the device once the speaker is silent and every change has been
    // played; closes it after close_after_ms of that. Called by the program's
    // thread when it idles.
    void pause_if_silent();
    bool paused() const { return paused_; }
    bool closed() const { return device_ == 0; }
    // How far behind the program the sound is rendered, in ms.
    double latency_ms() const { return latency_ms_; }

    // Sees every buffer as it is handed to the device, on the audio thread,
    // with the time of the handing over (a benchmark measures the latency
    // with it). Set while the device is paused.
    using Tap = void (*)(void* user, const std::int16_t* samples, std::size_t count,
                         double handed_ms);
    void set_tap(Tap tap, void* user) {
        tap_user_ = user;
        tap_ = tap;
    }
    static double clock_ms();

    // The peak sample at full volume: a square wave is loud, so half the
    // range (the default volume of a quarter gives -18 dB).
    static constexpr double full_level = 0.5 * 32767;
    static constexpr int wanted_rate = 48000;
    static constexpr int buffer_frames = 256;
    // A silence this long (a person reading a menu) closes the device; the
    // next tone pays for opening it again.
    static constexpr double default_close_after_ms = 10000;

  private:
    bool open_device();
    static void callback(void* self, Uint8* stream, int bytes);

    double volume_;
    double close_after_ms_;
    bool have_audio_ = false;
    SDL_AudioDeviceID device_ = 0;
    double latency_ms_ = 0;
    std::unique_ptr<audio::SquareWave> wave_;
    audio::FrequencySchedule schedule_;
    double last_hz_ = -1;
    bool paused_ = true;
    double paused_at_ms_ = 0;
    // Changes pushed, and the count of them after which the audio thread last
    // found the wave silent with nothing left to play: equal means quiet.
    std::atomic<unsigned long> pushes_{0};
    std::atomic<unsigned long> quiet_after_{0};
    std::atomic<Tap> tap_{nullptr};
    void* tap_user_ = nullptr;
};

}  // namespace pc::sdl

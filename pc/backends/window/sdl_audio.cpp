// SDL2 audio output of the speaker.
#include "pc/backends/window/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "pc/speaker/audio_timing.h"

namespace pc::sdl {

namespace {

// The sound library's own back-ends write their complaints about a missing
// device straight to stderr, eight lines of them for a machine without sound
// card; while the device is looked for they go nowhere, and the program says
// in one line what it means.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) ::close(nowhere);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

double SdlAudio::clock_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

SdlAudio::SdlAudio(double volume, double close_after_ms)
    : volume_(std::clamp(volume, 0.0, 1.0)), close_after_ms_(close_after_ms) {
    bool opened = false;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            opened = open_device();
            if (!opened) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!opened) {
        // no sound: the program runs silent
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return;
    }
    have_audio_ = true;
}

bool SdlAudio::open_device() {
    SDL_AudioSpec want{}, have{};
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_frames;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    {
        QuietStderr quiet;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device_ == 0) return false;
    if (!wave_ || wave_->sample_rate() != have.freq)
        wave_ = std::make_unique<audio::SquareWave>(have.freq, full_level * volume_);
    // A buffer and a half behind the program: changes are stamped with
    // their time, and a change made just before a buffer is asked for still
    // lands inside it (the half is for an audio thread that runs late).
    latency_ms_ = 1.5 * have.samples * 1000.0 / have.freq;
    // the device starts paused: the first tone starts it
    paused_ = true;
    paused_at_ms_ = clock_ms();
    quiet_after_ = pushes_.load();
    return true;
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (have_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::set_frequency(double hz) {
    if (!have_audio_ || hz == last_hz_) return;
    last_hz_ = hz;
    if (device_ == 0) {
        // closed after a long silence: a tone opens it again (a silence
        // has nothing to play)
        if (hz <= 0 || !open_device()) return;
    }
    // a change the program reached late is put back where it belongs, as far
    // as the latency allows
    double late = std::min(audio::output_lateness(), latency_ms_);
    schedule_.push(hz, clock_ms() - late);
    ++pushes_;
    if (hz > 0 && paused_) {
        // The wave starts from silence at a zero crossing, so no click; the
        // change is stamped with its time and lands a latency later as always.
        paused_ = false;
        SDL_PauseAudioDevice(device_, 0);
    }
}

void SdlAudio::pause_if_silent() {
    if (device_ == 0 || last_hz_ > 0) return;
    if (paused_) {
        // SDL keeps a paused device's thread running, writing silence: after
        // a long silence the device is closed, and nothing runs at all
        if (clock_ms() - paused_at_ms_ >= close_after_ms_) {
            SDL_CloseAudioDevice(device_);
            device_ = 0;
        }
        return;
    }
    if (quiet_after_ != pushes_) return;
    paused_ = true;
    paused_at_ms_ = clock_ms();
    SDL_PauseAudioDevice(device_, 1);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const unsigned long pushed = audio->pushes_;  // a change pushed later is not seen here
    std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    const double now = clock_ms();
    audio->schedule_.render(*audio->wave_, out, count, now - audio->latency_ms_);
    if (Tap tap = audio->tap_) tap(audio->tap_user_, out, count, now);
    if (audio->wave_->silent() && audio->schedule_.empty()) audio->quiet_after_ = pushed;
}

}  // namespace pc::sdl

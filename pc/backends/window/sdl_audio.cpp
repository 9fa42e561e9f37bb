// SDL2 audio output of the speaker.
#include "pc/backends/window/sdl_audio.h"

#include <algorithm>
#include <chrono>

#include "pc/speaker/audio_timing.h"

namespace pc::sdl {

double SdlAudio::clock_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

SdlAudio::SdlAudio(double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the program runs silent
    SDL_AudioSpec want{}, have{};
    want.freq = wanted_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = buffer_frames;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    wave_ = std::make_unique<audio::SquareWave>(have.freq, full_level * volume);
    // two device buffers behind the program: changes are stamped with their
    // time and always land inside a buffer still to be rendered
    latency_ms_ = 2.0 * have.samples * 1000.0 / have.freq;
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::set_frequency(double hz) {
    if (device_ == 0 || hz == last_hz_) return;
    last_hz_ = hz;
    // a change the program reached late is put back where it belongs, as far
    // as the latency allows
    double late = std::min(audio::output_lateness(), latency_ms_);
    schedule_.push(hz, clock_ms() - late);
}

void SdlAudio::callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    audio->schedule_.render(*audio->wave_, out, count, clock_ms() - audio->latency_ms_);
}

}  // namespace pc::sdl

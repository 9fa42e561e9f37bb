// The PC speaker of the emulated PC: effect tones, the music notation, the
// background note queue and its queue-low event. (Being filled in.)
#include "pc/internal.h"
#include "pc/pc.h"

namespace pc {

void sound(double, double) {}
void play(const std::string&) {}
void on_play(int, std::function<void()>) {}
void play_event(EventState) {}
void bell() {}

namespace detail {
void speaker_reset() {}
void speaker_update() {}
void speaker_dispatch_event() {}
}  // namespace detail

}  // namespace pc

// The lateness of the change being output, handed from the speaker model to
// the audio backend on the program's thread.
#include "pc/speaker/audio_timing.h"

namespace pc::audio {

namespace {
struct OutputTiming {
    double lateness_ms = 0;
};
OutputTiming timing;
}  // namespace

void set_output_lateness(double ms) {
    timing.lateness_ms = ms > 0 ? ms : 0;
}
double output_lateness() {
    return timing.lateness_ms;
}

}  // namespace pc::audio

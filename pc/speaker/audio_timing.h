// How late the speaker model hands a change of the voice to the sound output.
// The model knows the moment each note starts and stops; the machine's
// servicing reaches that moment a few ms later. The window's audio plays a
// fixed latency behind the program, so it can put the change back on its own
// sample when told the lateness. Program thread only.
#pragma once

namespace pc::audio {

void set_output_lateness(double ms);
double output_lateness();

}  // namespace pc::audio

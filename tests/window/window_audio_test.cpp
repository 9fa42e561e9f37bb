// The window's audio device at rest: paused once the speaker is silent and
// every change has been played, closed after a long silence, and woken or
// opened again by the next tone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "pc/backends/window/sdl_audio.h"

namespace {

// Calls pause_if_silent, as the idling program does, until it pauses (or a
// second passes).
bool pauses(pc::sdl::SdlAudio& audio) {
    for (int i = 0; i < 200 && !audio.paused(); ++i) {
        audio.pause_if_silent();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return audio.paused();
}

TEST(WindowAudio, PausesWhenSilentClosesAfterALongSilenceAndATonesWakesIt) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::sdl::SdlAudio audio(0.25, 300);
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(audio.paused());  // nothing played yet
    audio.set_frequency(440);
    EXPECT_FALSE(audio.paused());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    audio.pause_if_silent();
    EXPECT_FALSE(audio.paused());  // a tone sounds
    audio.set_frequency(0);
    EXPECT_TRUE(pauses(audio));  // the stop has been played
    EXPECT_FALSE(audio.closed());
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    audio.pause_if_silent();
    EXPECT_TRUE(audio.closed());
    audio.set_frequency(0);  // silence opens nothing
    EXPECT_TRUE(audio.closed());
    audio.set_frequency(523);
    EXPECT_FALSE(audio.closed());
    EXPECT_FALSE(audio.paused());
    audio.set_frequency(0);
    EXPECT_TRUE(pauses(audio));
}

// A stop pushed right after a tone, before the device has rendered either,
// is not taken for silence: the device keeps running until both are played.
TEST(WindowAudio, AToneTooShortForABufferIsPlayedBeforeThePause) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pc::sdl::SdlAudio audio(0.25);
    ASSERT_TRUE(audio.open());
    audio.set_frequency(880);
    audio.set_frequency(0);
    audio.pause_if_silent();
    EXPECT_FALSE(audio.paused());
    EXPECT_TRUE(pauses(audio));
}

}  // namespace

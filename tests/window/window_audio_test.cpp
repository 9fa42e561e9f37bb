// The window's audio device at rest: paused once the speaker is silent and
// every change has been played, closed after a long silence, and woken or
// opened again by the next tone.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// What stderr received while an audio device was looked for.
std::string stderr_while_opening(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qp6-audio-" + std::to_string(getpid()) + ".txt"))
                                 .string();
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 2);
    close(file);
    { pc::sdl::SdlAudio audio(0.25); }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(path);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return text;
}

TEST(WindowAudio, NoDeviceIsOneQuietLineAtMost) {
    // ALSA on a machine without a sound card complains at length on its
    // own; a driver that is not there fails at once.
    for (const char* driver : {"alsa", "no-such-driver"}) {
        SCOPED_TRACE(driver);
        const std::string text = stderr_while_opening(driver);
        const long lines = std::count(text.begin(), text.end(), '\n');
        EXPECT_LE(lines, 1) << text;
        if (lines == 1) {
            EXPECT_EQ(text.rfind("no sound: ", 0), 0u) << text;
        }
    }
    EXPECT_NE(stderr_while_opening("no-such-driver"), "");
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

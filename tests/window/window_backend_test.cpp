// The window backend in-process, on SDL's display-less drivers: host events
// reach the PC's keyboard and mouse, the window's own keys do not, and the
// speaker's frequencies come out of the audio device as square waves.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "pc/backends/window/window.h"
#include "pc/core.h"
#include "pc/internal.h"
#include "pc/pc.h"

namespace {

// A scratch name of this process, so that test runs side by side never meet.
std::filesystem::path scratch_path(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

std::unique_ptr<pc::detail::Backend> open_backend(const char* audio_driver,
                                                  const char* record = nullptr) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audio_driver, 1);
    pc::detail::DisplaySettings settings = pc::core::Options{};  // the table's defaults
    settings.scale = 3;
    settings.fullscreen = false;
    settings.volume = 0.25;
    settings.record_path = record ? record : "";
    return pc::detail::make_sdl_backend("window test", settings);
}

void push_key(SDL_Keycode key, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
}

std::vector<std::string> drain_keys() {
    std::vector<std::string> keys;
    for (std::string k = pc::inkey(); !k.empty(); k = pc::inkey()) keys.push_back(k);
    return keys;
}

TEST(WindowBackend, HostKeysFillTheBufferAndWindowKeysStayOut) {
    auto backend = open_backend("dummy");
    ASSERT_TRUE(backend);
    drain_keys();
    push_key(SDLK_UP);
    push_key(SDLK_RETURN, KMOD_LALT);  // fullscreen, not a key
    push_key(SDLK_F11);                // fullscreen again
    push_text("q");
    push_text("Q");
    push_key(SDLK_F10);
    push_key(SDLK_RETURN);
    backend->pump();
    std::vector<std::string> expected = {std::string("\0H", 2), "q", "Q", std::string("\0D", 2),
                                         "\r"};
    EXPECT_EQ(drain_keys(), expected);
}

SDL_Window* test_window();

TEST(WindowBackend, ThePointerMapsThroughTheLetterbox) {
    auto backend = open_backend("dummy");
    ASSERT_TRUE(backend);
    SDL_Window* w = test_window();
    ASSERT_NE(w, nullptr);
    pc::screen(pc::Mode::graphics320x200);  // the driver's x in steps of 2, y in steps of 1
    pc::mouse(0);
    // A wide window has bars left and right, a tall one above and below; a
    // point on a bar is on the picture's nearest edge.
    struct Case {
        int ww, wh;  // the window
        int wx, wy;  // the point in it
        int buttons;
        int x, y;  // the driver's position
    } cases[] = {
        {1280, 720, 640, 360, 1, 320, 100},   // picture 960 x 720 from x 160
        {1280, 720, 400, 180, 1, 160, 50},
        {1280, 720, 161, 0, 0, 0, 0},
        {1280, 720, 100, 700, 0, 0, 194},     // on the left bar
        {1280, 720, 1200, 719, 2, 638, 199},  // on the right bar
        {960, 1000, 480, 500, 1, 320, 100},   // picture 960 x 720 from y 140
        {960, 1000, 480, 50, 0, 320, 0},      // on the top bar
        {960, 1000, 240, 900, 2, 160, 199},   // on the bottom bar
    };
    for (const auto& c : cases) {
        SDL_SetWindowSize(w, c.ww, c.wh);
        SDL_Event e{};
        if (c.buttons) {
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = c.buttons == 1 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        } else {
            e.type = SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
        }
        e.button.x = c.wx;
        e.button.y = c.wy;
        SDL_PushEvent(&e);
        backend->pump();
        const pc::MouseRegisters got = pc::mouse(3);
        SCOPED_TRACE(testing::Message() << c.ww << "x" << c.wh << " at " << c.wx << "," << c.wy);
        EXPECT_EQ(got.x, c.x);
        EXPECT_EQ(got.y, c.y);
        EXPECT_EQ(got.buttons & c.buttons, c.buttons);
    }
}

struct Segment {
    double hz;
    int peak;
};

// The rising zero crossings per second in each 20 ms of a 48 kHz recording.
std::vector<Segment> analyse(const std::vector<std::int16_t>& s, int rate) {
    std::vector<Segment> out;
    size_t w = static_cast<size_t>(rate / 50);
    for (size_t i = 0; i + w <= s.size(); i += w) {
        int rises = 0, peak = 0;
        for (size_t j = i + 1; j < i + w; ++j) {
            if (s[j - 1] < 0 && s[j] >= 0) ++rises;
            peak = std::max(peak, std::abs(static_cast<int>(s[j])));
        }
        out.push_back({rises * 50.0, peak});
    }
    return out;
}

TEST(WindowBackend, TheSpeakerSoundsThroughTheAudioDevice) {
    std::filesystem::path file = scratch_path("qp6-speaker-audio.raw");
    std::filesystem::remove(file);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // The disk driver's own pace (a buffer's time per buffer): the file
    // grows as a device would play, not as fast as the disk takes it.
    unsetenv("SDL_DISKAUDIODELAY");
    const auto recorded = [&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        std::vector<std::int16_t> samples(bytes.size() / 2);
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return analyse(samples, 48000);
    };
    const auto tone_in = [](const std::vector<Segment>& segments) {
        return std::any_of(segments.begin(), segments.end(),
                           [](const Segment& s) { return std::abs(s.hz - 1050) <= 50; });
    };
    // The audio thread renders in its own time: wait for what it wrote (up to
    // a minute, on a slow machine) rather than for a fixed time.
    const auto wait_for = [&](const auto& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done(recorded()) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    {
        auto backend = open_backend("disk");
        ASSERT_TRUE(backend);
        backend->speaker_frequency(1047);
        wait_for(tone_in);
        backend->speaker_frequency(0);
        // silent again after the tone, for a few segments
        wait_for([&](const std::vector<Segment>& segments) {
            return tone_in(segments) && segments.size() >= 4 &&
                   std::all_of(segments.end() - 4, segments.end(),
                               [](const Segment& s) { return s.peak == 0; });
        });
    }
    auto segments = recorded();
    std::filesystem::remove(file);
    ASSERT_FALSE(segments.empty());
    bool heard = false;
    for (const auto& s : segments) {
        if (std::abs(s.hz - 1050) <= 50) heard = true;
        // moderate: the default volume keeps well inside the range
        EXPECT_LE(s.peak, 32767 / 4);
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(segments.back().peak, 0);  // silent again after the stop
}

TEST(WindowBackend, RecordsTheSessionAsAScript) {
    std::filesystem::path file = scratch_path("qp6-speaker-session.txt");
    {
        auto backend = open_backend("dummy", file.c_str());
        ASSERT_TRUE(backend);
        push_key(SDLK_LEFT);
        push_text("x");
        push_key(SDLK_F11);  // the window's own: not recorded
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 480;
        e.button.y = 360;
        SDL_PushEvent(&e);
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        backend->pump();
        drain_keys();
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("wait ", 0) != 0 && l.rfind("#", 0) != 0 && l.rfind("mouse ", 0) != 0)
            lines.push_back(l);
    std::filesystem::remove(file);
    std::vector<std::string> expected = {"key Left", "key x", "down left", "close"};
    EXPECT_EQ(lines, expected);
}

SDL_Window* test_window() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id);
            w && std::string(SDL_GetWindowTitle(w)) == "window test")
            return w;
    return nullptr;
}

std::uint32_t window_pixel(SDL_Window* w, int x, int y) {
    SDL_Renderer* r = SDL_GetRenderer(w);
    SDL_Rect at{x, y, 1, 1};
    std::uint32_t p = 0;
    SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_RGB888, &p, 4);
    return p & 0xFFFFFF;
}

TEST(WindowBackend, ShowsTheScreenAt4x3WithTheF12ScreenshotBeside) {
    std::filesystem::path dir = scratch_path("qp6-speaker-shots");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir);  // screenshots go to the directory the window opened in
    auto backend = open_backend("dummy");
    std::filesystem::current_path(old);
    ASSERT_TRUE(backend);
    SDL_Window* w = test_window();
    ASSERT_NE(w, nullptr);
    pc::screen(pc::Mode::graphics320x200);
    for (int y = 0; y < 200; ++y) pc::line(0, y, 159, y, 4);  // left half red, right half black
    SDL_SetWindowSize(w, 1280, 720);
    // The resize arrives as an event, and presenting waits for the next
    // display frame: pump until the bars show, however long that takes.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (window_pixel(w, 170, 360) != 0xAA0000u && std::chrono::steady_clock::now() < limit) {
        backend->pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // 1280 x 720 shows a 960 x 720 picture between black bars of 160
    EXPECT_EQ(window_pixel(w, 80, 360), 0x000000u);
    EXPECT_EQ(window_pixel(w, 170, 360), 0xAA0000u);
    EXPECT_EQ(window_pixel(w, 630, 360), 0xAA0000u);
    EXPECT_EQ(window_pixel(w, 650, 360), 0x000000u);
    EXPECT_EQ(window_pixel(w, 1200, 360), 0x000000u);

    push_key(SDLK_F12);
    backend->pump();
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    std::ifstream png(shots[0], std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1600);  // IHDR width and height: 4:3
    EXPECT_EQ(be32(20), 1200);
    EXPECT_TRUE(drain_keys().empty());  // F12 is the window's own
    std::filesystem::remove_all(dir);
}

// How many different pictures the window showed, the program polling the
// keyboard meanwhile as at a prompt (an idle poll sleeps until the next
// thing due, a blink phase here, so the window is read after every poll):
// looked at for at least 700 ms (three blink phases) and 10 pictures, and
// for as long as it takes (up to a minute, on a slow machine) to see
// `enough` different ones.
int pictures_shown(SDL_Window* w, int enough) {
    std::set<std::vector<std::uint32_t>> seen;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    // the frame of what was just printed first, a display frame later
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(40)) pc::inkey();
    start = std::chrono::steady_clock::now();
    const auto limit = start + std::chrono::minutes(1);
    for (int looks = 0;; ++looks) {
        const auto now = std::chrono::steady_clock::now();
        const bool looked_long = now - start >= std::chrono::milliseconds(700) && looks >= 10;
        if ((looked_long && static_cast<int>(seen.size()) >= enough) || now > limit) break;
        pc::inkey();
        std::vector<std::uint32_t> pixels(static_cast<size_t>(ww) * wh);
        SDL_RenderReadPixels(SDL_GetRenderer(w), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                             ww * 4);
        seen.insert(pixels);
    }
    return static_cast<int>(seen.size());
}

TEST(WindowBackend, BlinkingTextBlinksAndSteadyTextStaysPut) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QP6_DISPLAY", "window", 1);
    setenv("QP6_HOLD_LAST_SCREEN", "0", 1);  // nobody is there to close it
    unsetenv("QP6_SCRIPT");
    unsetenv("QP6_RECORD");
    char name[] = "window test";
    char* argv[] = {name, nullptr};
    // The run reads (and would write) its settings file: a scratch one,
    // never the user's own.
    std::filesystem::path config = scratch_path("qp6-window-config");
    std::filesystem::create_directories(config);
    const char* old_config = std::getenv("XDG_CONFIG_HOME");
    const std::string saved_config = old_config ? old_config : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    int steady = 0, blinking = 0;
    bool ran = false;
    const int status = pc::run(1, argv, "window test", [&] {
        ran = true;
        SDL_Window* w = test_window();
        if (!w) return;
        pc::color(15, 1);
        pc::print("steady");
        steady = pictures_shown(w, 1);
        pc::color(31, 1);  // bright white, blinking
        pc::print("blink");
        blinking = pictures_shown(w, 2);
    });
    if (old_config) setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(config);
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(steady, 1);
    EXPECT_EQ(blinking, 2);
}

TEST(WindowBackend, NoAudioDeviceIsNoError) {
    auto backend = open_backend("no-such-driver");
    ASSERT_TRUE(backend);
    backend->speaker_frequency(440);
    backend->speaker_frequency(0);
    backend->pump();
}

}  // namespace

// How a run ends in the window, on SDL's dummy video driver: the last screen
// of a program that ended by itself stays, with the window's own hint below
// it, until a key or a click (a script's count as the user's); a close or
// the setting skips it; without any display no window is opened at all.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/backends/window/sdl_frame.h"
#include "pc/backends/window/sdl_hold.h"
#include "pc/backends/window/window.h"
#include "pc/core.h"
#include "tests/support/harness_run.h"

namespace {

// The demo program ends by itself after a name, a key and a step delay.
qp6test::HarnessRun in_window(const std::string& script,
                              std::map<std::string, std::string> env = {}) {
    qp6test::HarnessRun run;
    run.program = QP6_DEMO_PROGRAM;
    run.script = script;
    run.env = {{"QP6_DISPLAY", "window"},
               {"SDL_VIDEODRIVER", "dummy"},
               {"SDL_AUDIODRIVER", "dummy"},
               {"QP6_STEP_DELAY", "10"}};
    for (auto& [k, v] : env) run.env[k] = v;
    return run;
}

// The time of the first trace line of the event, or -1.
long traced_at(const qp6test::HarnessResult& r, const std::string& event) {
    for (const std::string& line : r.trace) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos && line.substr(blank + 1) == event)
            return std::atol(line.c_str());
    }
    return -1;
}

const std::string program_ends = "line Bob\nkey x\n";

TEST(WindowEnd, TheLastScreenStaysUntilAKeyOrAClick) {
    struct Case {
        const char* name;
        std::string script;
        std::map<std::string, std::string> env;
        bool held;
    };
    const Case cases[] = {
        {"a key of the script ends the hold", program_ends + "wait 600\nkey Space\n", {}, true},
        {"so does a click", program_ends + "wait 600\ndown left\nwait 20\nup left\n", {}, true},
        {"and a close", program_ends + "wait 600\nclose\n", {}, true},
        {"the setting turns it off",
         program_ends + "wait 600\nkey Space\n",
         {{"QP6_HOLD_LAST_SCREEN", "0"}},
         false},
        {"a program ended by a close is not held",
         "line Bob\nclose\nwait 600\nkey Space\n",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = qp6test::run_headless(in_window(c.script, c.env));
        EXPECT_EQ(r.exit_status, 0) << r.stderr_text;
        const long held = traced_at(r, "hold"), released = traced_at(r, "hold end");
        EXPECT_EQ(held >= 0, c.held);
        if (c.held) {
            // The run went on past the program's end to the script's answer.
            EXPECT_GE(released, 600);
            EXPECT_GE(released, held);
        }
        EXPECT_GE(traced_at(r, "exit 0"), released);
    }
}

TEST(WindowEnd, KeysTypedAheadDoNotEndTheHold) {
    // The second x was typed before the program ended; only the Space after
    // the end closes the window.
    const auto r =
        qp6test::run_headless(in_window("line Bob\nkey x\nkey x\nwait 600\nkey Space\n"));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_GE(traced_at(r, "hold end"), 600);
}

TEST(WindowEnd, WithoutADisplayNoWindowIsOpened) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* problem;  // the reason, on stderr
    };
    const Case cases[] = {
        {"nothing set",
         {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"SDL's off-screen driver only",
         {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}},
         "no display to open a window on (SDL found only its \"offscreen\" driver)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = qp6test::run_headless(in_window("line Bob\nkey x\n", c.env));
        EXPECT_NE(r.exit_status, 0);
        EXPECT_NE(r.stderr_text.find(c.problem), std::string::npos) << r.stderr_text;
        EXPECT_NE(r.stderr_text.find("no window could be opened (set QP6_DISPLAY=headless"),
                  std::string::npos)
            << r.stderr_text;
        EXPECT_TRUE(r.trace.empty() || traced_at(r, "hold") < 0);
    }
}

TEST(WindowEnd, ADisplayProblemIsFoundBeforeAndAfterSdlStarts) {
    struct Case {
        const char* driver;
        const char* display;
        const char* wayland;
        const char* chosen;
        bool refused;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, true},
        {"", "", "", nullptr, true},
        {nullptr, ":0", nullptr, nullptr, false},
        {nullptr, nullptr, "wayland-0", nullptr, false},
        {nullptr, ":0", nullptr, "x11", false},
        {nullptr, ":0", nullptr, "offscreen", true},
        {nullptr, ":0", nullptr, "dummy", true},
        {"dummy", nullptr, nullptr, "dummy", false},  // asked for: used as asked
        {"offscreen", nullptr, nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!pc::sdl::display_problem(c.driver, c.display, c.wayland, c.chosen).empty(),
                  c.refused)
            << (c.driver ? c.driver : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.chosen ? c.chosen : "-");
}

TEST(WindowEnd, TheHintIsDrawnBelowTheScreenNotIntoIt) {
    pc::detail::Frame screen;
    screen.width = 320;
    screen.height = 200;
    screen.rgb.assign(320 * 200, 0x0000AA);
    for (const auto& [w, h] : {std::pair{960, 720}, std::pair{1280, 720}, std::pair{400, 300}}) {
        const pc::detail::Frame view =
            pc::sdl::held_view(screen, pc::detail::last_screen_hint, w, h);
        ASSERT_EQ(view.width, w);
        ASSERT_EQ(view.height, h);
        const int strip = pc::sdl::hint_strip_height(h);
        const pc::sdl::Rect r = pc::sdl::letterbox_4x3(w, h - strip);
        // The screen whole, at 4:3, above the strip.
        EXPECT_LE(r.y + r.h, h - strip);
        EXPECT_EQ(view.rgb[static_cast<size_t>((r.y + r.h / 2) * w + r.x + r.w / 2)], 0x0000AAu);
        // The hint's letters in the strip, and nothing of the screen there.
        int ink = 0, screen_colour = 0;
        for (int y = h - strip; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = view.rgb[static_cast<size_t>(y * w + x)];
                ink += p == 0xAAAAAA;
                screen_colour += p == 0x0000AA;
            }
        EXPECT_GT(ink, 100) << w << "x" << h;
        EXPECT_EQ(screen_colour, 0) << w << "x" << h;
    }
}

}  // namespace

namespace {

// Closing the last window brings SDL's window close and its quit together:
// that is one close, or a program guarding unsaved work would take it for
// the second one and end at once.
TEST(WindowEnd, OneClickOnCloseIsOneClose) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("qp6-window-end-" + std::to_string(getpid()) + ".txt");
    {
        pc::detail::DisplaySettings settings = pc::core::Options{};  // the table's defaults
        settings.scale = 1;
        settings.volume = 0;
        settings.record_path = file.string();
        auto backend = pc::detail::make_sdl_backend("close test", settings);
        ASSERT_TRUE(backend);
        for (int clicks = 0; clicks < 2; ++clicks) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&e);
            e = SDL_Event{};
            e.type = SDL_QUIT;
            SDL_PushEvent(&e);
            backend->pump();
        }
    }
    std::ifstream in(file);
    int closes = 0;
    for (std::string l; std::getline(in, l);) closes += l == "close";
    std::filesystem::remove(file);
    EXPECT_EQ(closes, 2);
}

}  // namespace

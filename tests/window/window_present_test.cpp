// The window's picture paths on SDL's dummy driver, through the software
// renderer and through the window's surface: what they show is the frame
// scaled sharp into the 4:3 letterbox, a frame shown after another (only its
// change uploaded or recomputed) looks as if it had been shown whole, and an
// unchanged frame is not presented again.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "pc/backends/window/sdl_frame.h"
#include "pc/backends/window/sdl_present.h"
#include "pc/internal.h"
#include "pc/pc.h"

namespace {

// Runs the window's two presenters on windows without a real display and compares the pixels they
// leave with a reference. Window feeds the renderer path and SurfaceWindow the surface path;
// text_frame and graphics_frame draw through the shared pc state and return a finished Frame,
// which a test passes to show. The reference is either scale_sharp placed in the letterbox or the
// same frame shown by a presenter that has shown nothing before. The bool from show counts as a
// result too: it tells whether the frame was presented.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int w, h;
    Window(int width, int height) : w(width), h(height) {
        // SDL picks its video driver when the video subsystem starts, so the variable has to be
        // set before that call.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("present test", 0, 0, w, h, 0);
        // A failed window leaves the renderer null as well, so a test needs to check only the
        // renderer.
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    ~Window() {
        // The renderer draws into the window, so it goes first, and the video subsystem goes last.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> p(static_cast<size_t>(w) * h);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, p.data(), w * 4);
        // The top byte of this format carries no colour; clearing it lets the values compare
        // directly with a frame's 0xRRGGBB.
        for (auto& v : p) v &= 0xFFFFFF;
        return p;
    }
};

// The ten upper lines are the same on every call, so two frames differ only by what last_line
// brings. That gives the incremental tests a small change in a large still picture.
pc::detail::Frame text_frame(const std::string& last_line) {
    pc::screen(pc::Mode::text80x25);
    pc::color(14, 1);
    for (int i = 0; i < 10; ++i) pc::print_line("The Quill Papers 6 \xDB\xB2\xB1\xB0 line " + std::to_string(i));
    pc::color(15, 4);
    pc::print(last_line);
    pc::detail::Frame f;
    pc::detail::render_frame(f, true);
    return f;
}

// The rows form bands ten high in colours 32 to 47. With shift 0, row 3 has colour 32; with shift
// 7 it is (3 + 7) / 10 = 1, colour 33. So a shift of 7 changes rows 3 to 9 of each band and widens
// the box, a change spread over the whole height.
pc::detail::Frame graphics_frame(int shift) {
    pc::screen(pc::Mode::graphics320x200);
    for (int y = 0; y < 200; ++y) pc::line(0, y, 319, y, (y + shift) / 10 % 16 + 32);
    pc::box(100, 60, 140 + shift, 90, 15);
    pc::detail::Frame f;
    pc::detail::render_frame(f, true);
    return f;
}

// The largest difference of the three channels, not their sum: 0x102030 against 0x122029 differs
// by 2, 0 and 7 and gives 7.
int channel_difference(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return d;
}

// The sizes cover a window that is 4:3 already, one too wide (bars at the sides) and one too tall
// (bars above and below).
TEST(WindowPresent, ShowsTheFrameScaledSharpIntoTheLetterbox) {
    struct Case {
        int w, h;
        bool text;
    } cases[] = {{960, 720, true}, {960, 720, false}, {1280, 720, true}, {800, 900, false}};
    for (const Case& c : cases) {
        Window win(c.w, c.h);
        ASSERT_NE(win.renderer, nullptr) << SDL_GetError();
        pc::detail::Frame f = c.text ? text_frame("steady") : graphics_frame(0);
        // Declared after the window, so it is destroyed before the renderer it draws with.
        pc::sdl::Presenter presenter(win.renderer);
        ASSERT_TRUE(presenter.show(f, false));
        const std::vector<std::uint32_t> shown = win.pixels();
        const pc::sdl::Rect box = pc::sdl::letterbox_4x3(c.w, c.h);
        const pc::detail::Frame want = pc::sdl::scale_sharp(f, box.w, box.h);
        // the renderer's linear filter rounds its own way: edges may differ
        // by a little, flat areas and the bars not at all
        int far_off = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const std::uint32_t got = shown[static_cast<size_t>(y) * c.w + x];
                const bool inside =
                    x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                // Outside the letterbox black is expected, so a picture drawn over the bars counts
                // as far off too.
                const std::uint32_t expected =
                    inside ? want.rgb[static_cast<size_t>(y - box.y) * box.w + (x - box.x)] : 0;
                if (channel_difference(got, expected) > 48) ++far_off;
            }
        // Half a percent of the pixels may be far off: for 960 x 720 that is fewer than 3456.
        EXPECT_LT(far_off, c.w * c.h / 200) << c.w << "x" << c.h << (c.text ? " text" : " graphics");
    }
}

TEST(WindowPresent, AFrameShownAfterAnotherLooksAsIfShownWhole) {
    struct Case {
        int w, h;
        bool text;
    } cases[] = {{960, 720, true}, {960, 720, false}, {3840, 2160, true}};
    for (const Case& c : cases) {
        Window win(c.w, c.h);
        ASSERT_NE(win.renderer, nullptr) << SDL_GetError();
        const pc::detail::Frame a = c.text ? text_frame("Enter filename:? ") : graphics_frame(0);
        const pc::detail::Frame b = c.text ? text_frame("Enter filename:? MY") : graphics_frame(7);
        pc::sdl::Presenter step(win.renderer);
        ASSERT_TRUE(step.show(a, false));
        ASSERT_TRUE(step.show(b, false));
        // The pixels are copied out here because the second presenter draws over the same window.
        const std::vector<std::uint32_t> incremental = win.pixels();
        // A new presenter has no earlier frame to compare with, so it has to draw b whole.
        pc::sdl::Presenter whole(win.renderer);
        ASSERT_TRUE(whole.show(b, false));
        EXPECT_TRUE(incremental == win.pixels()) << c.w << "x" << c.h;
    }
}

// The surface path scales on the CPU through taps: the screenshot's sharp
// scaling to within a rounding step, and a frame shown after another (only
// the output pixels its change reaches recomputed) exactly as if shown whole.
std::vector<std::uint32_t> surface_pixels(SDL_Window* w) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    std::vector<std::uint32_t> p(static_cast<size_t>(s->w) * s->h);
    // The pitch is the length of a row in bytes and may be more than w * 4, so rows are found by
    // pitch / 4 and not by the width.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            p[static_cast<size_t>(y) * s->w + x] =
                static_cast<const std::uint32_t*>(s->pixels)[static_cast<size_t>(y) * s->pitch / 4 + x] &
                0xFFFFFF;
    return p;
}

// Has no renderer on purpose: SDL does not allow a window's surface to be used together with a
// renderer on the same window.
struct SurfaceWindow {
    SDL_Window* window = nullptr;
    SurfaceWindow(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("surface test", 0, 0, w, h, 0);
    }
    ~SurfaceWindow() {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Stricter than the renderer test: here the worst single pixel decides, not a share of them, since
// this path does its own scaling and no renderer's filter comes between.
TEST(WindowSurface, ShowsWhatTheScreenshotScalingShows) {
    struct Case {
        int w, h;
        bool text;
    } cases[] = {{960, 720, true}, {960, 720, false}, {1280, 720, true}, {800, 900, false},
                 {3840, 2160, true}};
    for (const Case& c : cases) {
        SurfaceWindow win(c.w, c.h);
        ASSERT_NE(win.window, nullptr) << SDL_GetError();
        pc::sdl::SurfacePresenter presenter(win.window);
        ASSERT_TRUE(presenter.usable());
        const pc::detail::Frame f = c.text ? text_frame("steady") : graphics_frame(0);
        ASSERT_TRUE(presenter.show(f, false));
        const std::vector<std::uint32_t> shown = surface_pixels(win.window);
        const pc::sdl::Rect box = pc::sdl::letterbox_4x3(c.w, c.h);
        const pc::detail::Frame want = pc::sdl::scale_sharp(f, box.w, box.h);
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool inside =
                    x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
                const std::uint32_t expected =
                    inside ? want.rgb[static_cast<size_t>(y - box.y) * box.w + (x - box.x)] : 0;
                worst = std::max(worst, channel_difference(shown[static_cast<size_t>(y) * c.w + x],
                                                           expected));
            }
        EXPECT_LE(worst, 2) << c.w << "x" << c.h << (c.text ? " text" : " graphics");
    }
}

// Each case shows a and then b in one window, and b alone in another, so nothing of a can be left
// in the reference. The 1000 x 700 case has a letterbox whose width is no whole number (933.3),
// where the edges of a changed area are hardest to get right.
TEST(WindowSurface, AFrameShownAfterAnotherLooksAsIfShownWhole) {
    struct Case {
        int w, h;
        bool text;
        const char* before;
        const char* after;
    } cases[] = {
        {960, 720, true, "Enter filename:? ", "Enter filename:? MY"},
        {3840, 2160, true, "Enter filename:? ", "Enter filename:? MY"},
        {1000, 700, true, "a", "b"},
        {960, 720, false, nullptr, nullptr},
        {3840, 2160, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const pc::detail::Frame a = c.text ? text_frame(c.before) : graphics_frame(0);
        const pc::detail::Frame b = c.text ? text_frame(c.after) : graphics_frame(7);
        std::vector<std::uint32_t> incremental, whole;
        {
            SurfaceWindow win(c.w, c.h);
            pc::sdl::SurfacePresenter step(win.window);
            ASSERT_TRUE(step.show(a, false));
            ASSERT_TRUE(step.show(b, false));
            EXPECT_FALSE(step.show(b, false));  // nothing new: not presented
            // Read after the refused third show, so this also checks that it left the surface as
            // it was.
            incremental = surface_pixels(win.window);
        }
        {
            SurfaceWindow win(c.w, c.h);
            pc::sdl::SurfacePresenter once(win.window);
            ASSERT_TRUE(once.show(b, false));
            whole = surface_pixels(win.window);
        }
        EXPECT_TRUE(incremental == whole) << c.w << "x" << c.h << (c.text ? " text" : " graphics");
    }
}

// A resized window (fullscreen toggled, a drag of its border) gets a new
// surface: the next show draws all of it, at the new size.
TEST(WindowSurface, AResizedWindowIsDrawnWholeAtItsNewSize) {
    const pc::detail::Frame f = text_frame("Enter filename:? ");
    std::vector<std::uint32_t> resized, fresh;
    {
        SurfaceWindow win(960, 720);
        pc::sdl::SurfacePresenter presenter(win.window);
        ASSERT_TRUE(presenter.show(f, false));
        SDL_SetWindowSize(win.window, 1280, 720);
        // The frame is the same as before, so the true stands for the window's own request to be
        // drawn again.
        ASSERT_TRUE(presenter.show(f, true));
        // Tells a resize that did not happen apart from wrong pixels after one that did.
        ASSERT_EQ(SDL_GetWindowSurface(win.window)->w, 1280);
        resized = surface_pixels(win.window);
    }
    {
        SurfaceWindow win(1280, 720);
        pc::sdl::SurfacePresenter presenter(win.window);
        ASSERT_TRUE(presenter.show(f, false));
        fresh = surface_pixels(win.window);
    }
    EXPECT_TRUE(resized == fresh);
}

// Goes through the reasons to present in turn: a first frame, the same frame again (refused), the
// same frame when the window asks, and the same frame after invalidate, which works without the
// flag.
TEST(WindowPresent, AnUnchangedFrameIsPresentedOnlyWhenTheWindowAsks) {
    Window win(960, 720);
    ASSERT_NE(win.renderer, nullptr) << SDL_GetError();
    const pc::detail::Frame f = text_frame("steady");
    pc::sdl::Presenter presenter(win.renderer);
    EXPECT_TRUE(presenter.show(f, false));
    EXPECT_FALSE(presenter.show(f, false));
    EXPECT_TRUE(presenter.show(f, true));  // resized or exposed
    presenter.invalidate();
    EXPECT_TRUE(presenter.show(f, false));  // textures lost
}

}  // namespace

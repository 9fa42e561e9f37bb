// One present of the window's picture path, at the default window (960x720)
// and fullscreen at 4K (3840x2160), in text and graphics mode: an unchanged
// screen (what a blink phase with nothing blinking, or a reprint of the same
// text, costs), a blink of the typed line's cursor (text) or a sprite's step
// (graphics), and a whole new frame; BM_Present through the renderer (the
// GPU path), BM_Surface through the window's surface (the path where the
// renderer would be a software rasterizer). "cpu_path" is the way the window drew
// before the scaling moved to the renderer: the frame enlarged on the CPU
// and uploaded whole, for comparison. SDL's dummy video driver and its
// software renderer stand in for a display: on a real GPU the renderer's
// share of the work leaves the CPU.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "pc/backends/window/sdl_frame.h"
#include "pc/backends/window/sdl_present.h"
#include "pc/core.h"
#include "pc/internal.h"
#include "pc/pc.h"

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Window(int w, int h) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// A full text screen with the typed line's cursor, or the level's kind of
// graphics screen.
void fill_screen(bool text) {
    if (text) {
        pc::screen(pc::Mode::text80x25);
        pc::color(15, 2);
        for (int i = 0; i < 24; ++i) pc::print_line(std::string(79, static_cast<char>('A' + i)));
        pc::print("Enter filename (no extension, press ENTER to back out):? ");
        pc::core::video().input_cursor = true;
    } else {
        pc::screen(pc::Mode::graphics320x200);
        for (int y = 0; y < 200; ++y) pc::line(0, y, 319, y, (y / 8) % 16 + 16);
    }
}

// A sprite's step in graphics: a 16x20 block drawn, then taken away.
void graphics_step() {
    pc::Image sprite;
    sprite.width = 16;
    sprite.height = 20;
    sprite.pixels.assign(320, 15);
    pc::put_image(150, 90, sprite, pc::PutMode::exclusive_or);
}

enum Kind { unchanged, blink, whole };

void present(benchmark::State& state, int w, int h, bool text, Kind kind) {
    Window win(w, h);
    if (!win.renderer) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    fill_screen(text);
    pc::sdl::Presenter presenter(win.renderer);
    pc::detail::Frame frame;
    pc::detail::render_frame(frame, true);
    presenter.show(frame, true);
    bool phase = true;
    for (auto _ : state) {
        if (kind != unchanged) {
            phase = !phase;
            if (!text) graphics_step();
        }
        pc::detail::render_frame(frame, text ? phase : true);
        if (kind == whole) presenter.invalidate();  // uploaded and enlarged whole
        benchmark::DoNotOptimize(presenter.show(frame, false));
    }
    state.counters["factor"] = presenter.factor();
}

// The path without a GPU: the window's surface, only what a change reaches.
void surface(benchmark::State& state, int w, int h, bool text, Kind kind) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
    {
        pc::sdl::SurfacePresenter presenter(window);
        if (!presenter.usable()) {
            state.SkipWithError("no window surface");
        } else {
            fill_screen(text);
            pc::detail::Frame frame;
            pc::detail::render_frame(frame, true);
            presenter.show(frame, true);
            bool phase = true;
            for (auto _ : state) {
                if (kind != unchanged) {
                    phase = !phase;
                    if (!text) graphics_step();
                }
                pc::detail::render_frame(frame, text ? phase : true);
                benchmark::DoNotOptimize(presenter.show(frame, kind == whole));
            }
        }
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The former path: enlarged on the CPU into a new frame, uploaded whole.
void cpu_path(benchmark::State& state, int w, int h, bool text) {
    Window win(w, h);
    if (!win.renderer) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    fill_screen(text);
    pc::detail::Frame frame;
    SDL_Texture* texture = nullptr;
    int tw = 0, th = 0;
    bool phase = true;
    for (auto _ : state) {
        phase = !phase;
        if (!text) graphics_step();
        pc::detail::render_frame(frame, phase);
        pc::sdl::Rect r = pc::sdl::letterbox_4x3(w, h);
        int k = pc::sdl::integer_factor(frame.width, frame.height, r.w, r.h);
        pc::detail::Frame big = pc::sdl::upscale(frame, k);
        if (!texture || big.width != tw || big.height != th) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888,
                                        SDL_TEXTUREACCESS_STREAMING, big.width, big.height);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            tw = big.width;
            th = big.height;
        }
        SDL_UpdateTexture(texture, nullptr, big.rgb.data(), big.width * 4);
        SDL_RenderClear(win.renderer);
        SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopy(win.renderer, texture, nullptr, &dst);
        SDL_RenderPresent(win.renderer);
    }
    if (texture) SDL_DestroyTexture(texture);
}

struct Size {
    const char* name;
    int w, h;
};
constexpr Size sizes[] = {{"960x720", 960, 720}, {"3840x2160", 3840, 2160}};

void register_all() {
    for (const Size& s : sizes) {
        for (bool text : {true, false}) {
            const std::string mode = text ? "text" : "graphics";
            const std::string at = mode + "/" + s.name;
            const int w = s.w, h = s.h;
            benchmark::RegisterBenchmark(("BM_Present/unchanged/" + at).c_str(),
                                         [=](benchmark::State& st) {
                                             present(st, w, h, text, unchanged);
                                         })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("BM_Present/" + std::string(text ? "blink/" : "sprite_step/") + at).c_str(),
                [=](benchmark::State& st) { present(st, w, h, text, blink); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("BM_Present/whole_frame/" + at).c_str(),
                                         [=](benchmark::State& st) {
                                             present(st, w, h, text, whole);
                                         })
                ->Unit(benchmark::kMicrosecond);
            for (Kind kind : {unchanged, blink, whole})
                benchmark::RegisterBenchmark(
                    ("BM_Surface/" +
                     std::string(kind == unchanged ? "unchanged/"
                                 : kind == whole   ? "whole_frame/"
                                 : text            ? "blink/"
                                                   : "sprite_step/") +
                     at)
                        .c_str(),
                    [=](benchmark::State& st) { surface(st, w, h, text, kind); })
                    ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("BM_Present/cpu_path/" + at).c_str(),
                [=](benchmark::State& st) { cpu_path(st, w, h, text); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    register_all();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

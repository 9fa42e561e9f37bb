// Showing frames in the window, sharp at any size. With a GPU, the scaling
// is done there: the native frame (720x400 text, 320x200 graphics) lives in a
// streaming texture that gets only the rows that changed; a render target
// holds it enlarged by a whole number with nearest sampling (again only the
// rows that changed), and each present draws that target linearly into the
// window's 4:3 letterbox. Nothing is allocated per present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/backends/window/sdl_sharp.h"
#include "pc/internal.h"

namespace pc::sdl {

// What the window backend draws with.
class FramePresenter {
  public:
    virtual ~FramePresenter() = default;
    // Shows the frame (pointer already drawn in). Without redraw, a frame
    // equal to the one shown is not presented at all: false is returned.
    // redraw: the window was resized, exposed or lost its contents.
    virtual bool show(const detail::Frame& frame, bool redraw) = 0;
    // What is shown is gone (a device reset): the next show() draws all.
    virtual void invalidate() = 0;
};

class Presenter : public FramePresenter {
  public:
    explicit Presenter(SDL_Renderer* renderer);
    ~Presenter() override;
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    bool show(const detail::Frame& frame, bool redraw) override;
    void invalidate() override { valid_ = false; }

    // For tests and benchmarks: the enlargement factor of the render target
    // in use (0 before the first show, or without targets).
    int factor() const { return factor_; }

  private:
    bool ensure_textures(int w, int h, int out_w, int out_h);

    SDL_Renderer* renderer_;
    SDL_Texture* native_ = nullptr;  // the frame as it is, streaming
    SDL_Texture* target_ = nullptr;  // enlarged by factor_, nearest
    int native_w_ = 0, native_h_ = 0;
    int factor_ = 0;
    bool targets_ = false;  // the renderer can draw into textures
    int max_texture_w_ = 0, max_texture_h_ = 0;
    bool valid_ = false;                // shown_ is in both textures
    std::vector<std::uint32_t> shown_;  // the frame in the textures
};

// Where the renderer would be a software rasterizer (Mesa's llvmpipe under
// Xvfb, a machine without GPU), every present of a whole window costs the
// CPU milliseconds, at 4K tens of them. There the window's own surface is
// drawn instead: only the pixels a change reaches are scaled (sdl_sharp, the
// same picture) and only that rectangle goes to the display.
class SurfacePresenter : public FramePresenter {
  public:
    // False from usable() when the window has no surface in a format this
    // draws (32-bit xRGB).
    explicit SurfacePresenter(SDL_Window* window);
    bool usable() const { return usable_; }

    bool show(const detail::Frame& frame, bool redraw) override;
    void invalidate() override { valid_ = false; }

  private:
    SDL_Window* window_;
    bool usable_ = false;
    bool valid_ = false;  // shown_ is on the surface, and the bars are black
    int frame_w_ = 0, frame_h_ = 0;
    int surface_w_ = 0, surface_h_ = 0;
    std::vector<std::uint32_t> shown_;
    SharpTaps taps_;
};

// How a window is drawn: a renderer and the presenter that uses it, or no
// renderer and the window's surface.
struct Drawing {
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FramePresenter> presenter;
};
// Chooses for the window: the GPU path, or the surface where the renderer
// would be a software rasterizer on X11. `present` "gpu" or "surface"
// (QP6_PRESENT) overrides the choice. False when the window cannot be drawn
// in at all.
bool open_drawing(SDL_Window* window, const std::string& present, Drawing& out);

}  // namespace pc::sdl

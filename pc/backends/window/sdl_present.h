// Showing frames in the window, sharp at any size, with the scaling on the
// GPU: the native frame (720x400 text, 320x200 graphics) lives in a
// streaming texture that gets only the rows that changed; a render target
// holds it enlarged by a whole number with nearest sampling (again only the
// rows that changed), and each present draws that target linearly into the
// window's 4:3 letterbox. Nothing is allocated per present.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "pc/internal.h"

namespace pc::sdl {

class Presenter {
  public:
    explicit Presenter(SDL_Renderer* renderer);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Shows the frame (pointer already drawn in). Without redraw, a frame
    // equal to the one shown is not presented at all: false is returned.
    // redraw: the window was resized, exposed or lost its contents.
    bool show(const detail::Frame& frame, bool redraw);

    // The textures' contents are gone (a device reset): the next show()
    // uploads and enlarges the whole frame.
    void invalidate() { valid_ = false; }

    // For tests and benchmarks: the enlargement factor and the size of the
    // render target in use (0 before the first show, or without targets).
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

}  // namespace pc::sdl

// The window's picture path without a GPU: the changed rectangle of the
// frame, scaled sharp on the CPU into the window's surface, and only the
// output pixels it reaches sent to the display.
#include <algorithm>
#include <cstring>

#include "pc/backends/window/sdl_frame.h"
#include "pc/backends/window/sdl_present.h"

namespace pc::sdl {

SurfacePresenter::SurfacePresenter(SDL_Window* window) : window_(window) {
    // the display's own surface (X11 shared memory), not one emulated
    // through a renderer, which would send the whole window every time
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    usable_ = s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
              s->format->Gmask == 0x00FF00 && s->format->Bmask == 0x0000FF;
}

bool SurfacePresenter::show(const detail::Frame& frame, bool redraw) {
    const int w = frame.width, h = frame.height;
    if (!usable_ || w <= 0 || h <= 0 || frame.rgb.size() < static_cast<size_t>(w) * h)
        return false;
    SDL_Surface* s = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!s || s->format->BytesPerPixel != 4) return false;
    const Rect box = letterbox_4x3(s->w, s->h);
    if (s->w != surface_w_ || s->h != surface_h_ || w != frame_w_ || h != frame_h_) {
        make_taps(taps_, w, h, box.w, box.h);
        surface_w_ = s->w;
        surface_h_ = s->h;
        frame_w_ = w;
        frame_h_ = h;
        valid_ = false;
    }
    const bool whole = redraw || !valid_ || shown_.size() != frame.rgb.size();

    // The native rectangle that changed.
    Span cx{0, w}, cy{0, h};
    if (!whole) {
        const size_t row_bytes = static_cast<size_t>(w) * sizeof(std::uint32_t);
        auto row_at = [&](const std::vector<std::uint32_t>& v, int y) {
            return &v[static_cast<size_t>(y) * w];
        };
        cy = {h, 0};
        cx = {w, 0};
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* a = row_at(frame.rgb, y);
            const std::uint32_t* b = row_at(shown_, y);
            if (std::memcmp(a, b, row_bytes) == 0) continue;
            cy.begin = std::min(cy.begin, y);
            cy.end = y + 1;
            int x0 = 0, x1 = w;
            while (a[x0] == b[x0]) ++x0;
            while (a[x1 - 1] == b[x1 - 1]) --x1;
            cx.begin = std::min(cx.begin, x0);
            cx.end = std::max(cx.end, x1);
        }
        if (cy.empty()) return false;
    }
    if (whole) {
        shown_.assign(frame.rgb.begin(), frame.rgb.begin() + static_cast<std::ptrdiff_t>(w) * h);
    } else {
        for (int y = cy.begin; y < cy.end; ++y) {
            const size_t at = static_cast<size_t>(y) * w;
            std::copy(frame.rgb.begin() + static_cast<std::ptrdiff_t>(at + cx.begin),
                      frame.rgb.begin() + static_cast<std::ptrdiff_t>(at + cx.end),
                      shown_.begin() + static_cast<std::ptrdiff_t>(at + cx.begin));
        }
    }

    const Span ox = whole ? Span{0, box.w} : reached(taps_.cols, cx);
    const Span oy = whole ? Span{0, box.h} : reached(taps_.rows, cy);
    if (whole) SDL_FillRect(s, nullptr, 0);  // the bars
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const int pitch = s->pitch / 4;
    auto* origin = static_cast<std::uint32_t*>(s->pixels) + static_cast<size_t>(box.y) * pitch + box.x;
    scale_rect(frame, taps_, ox, oy, origin, pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!ox.empty() && !oy.empty()) {
        SDL_Rect r{box.x + ox.begin, box.y + oy.begin, ox.end - ox.begin, oy.end - oy.begin};
        SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    }
    valid_ = true;
    return true;
}

}  // namespace pc::sdl

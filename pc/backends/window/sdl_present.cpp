// The window's picture path: dirty rows to a native texture, nearest
// enlargement into a render target, linear draw into the letterbox.
#include "pc/backends/window/sdl_present.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/backends/window/sdl_frame.h"

namespace pc::sdl {

namespace {

// 0xRRGGBB with whatever is in the top byte: the alpha is ignored.
constexpr Uint32 pixel_format = SDL_PIXELFORMAT_RGB888;

// Takes the pointer by reference and nulls it, so a later test of the texture sees that it is gone
// and a second call does nothing.
void destroy(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        max_texture_w_ = info.max_texture_width;
        max_texture_h_ = info.max_texture_height;
    }
    // Decides between two paths: with render targets the frame is enlarged offscreen and then
    // drawn linearly, without them the native texture is stretched straight into the window.
    targets_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

// The renderer is only borrowed, so it must outlive this object; the backend resets its presenter
// before destroying the renderer.
Presenter::~Presenter() {
    destroy(target_);
    destroy(native_);
}

// Makes the textures fit the frame size and the window's output size, keeping those that still do.
// False means there is no native texture to draw from; losing the enlarged target is not a
// failure.
bool Presenter::ensure_textures(int w, int h, int out_w, int out_h) {
    if (!native_ || w != native_w_ || h != native_h_) {
        destroy(native_);
        native_ = SDL_CreateTexture(renderer_, pixel_format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!native_) return false;
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(native_, SDL_ScaleModeNearest);
        native_w_ = w;
        native_h_ = h;
        // Zero matches no usable factor, so the target is rebuilt for the new frame size even if
        // the factor comes out the same.
        factor_ = 0;
        valid_ = false;
    }
    if (!targets_) return true;  // the native texture is drawn to the window directly
    Rect box = letterbox_4x3(out_w, out_h);
    // A 320 x 200 frame in a 960 x 720 box needs 3 across and 4 down, so k is 4 and the target
    // 1280 x 800. A texture limit of 1024 brings k down to 3; a reported limit of 0 counts as no
    // limit.
    int k = integer_factor(w, h, box.w, box.h);
    // within what the renderer can hold
    while (k > 1 && max_texture_w_ > 0 && (w * k > max_texture_w_ || h * k > max_texture_h_)) --k;
    if (target_ && k == factor_) return true;
    destroy(target_);
    target_ = SDL_CreateTexture(renderer_, pixel_format, SDL_TEXTUREACCESS_TARGET, w * k, h * k);
    if (!target_) {
        targets_ = false;  // fall back to the native texture alone
        factor_ = 0;
        return true;
    }
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
    factor_ = k;
    // The new target is empty, so the next upload has to cover every row and not just the changed
    // ones.
    valid_ = false;
    return true;
}

// Returns true only when the window was drawn. An unchanged frame is skipped unless redraw is set,
// and then it is drawn from the textures without an upload.
bool Presenter::show(const detail::Frame& frame, bool redraw) {
    const int w = frame.width, h = frame.height;
    // The row comparisons and copies below index rgb without further checks, so a frame with too
    // few pixels is turned away here.
    if (w <= 0 || h <= 0 || frame.rgb.size() < static_cast<size_t>(w) * h) return false;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    if (!ensure_textures(w, h, out_w, out_h)) return false;

    // The rows [y0, y1) that differ from what the textures hold.
    int y0 = 0, y1 = h;
    if (valid_ && shown_.size() == frame.rgb.size()) {
        const size_t row_bytes = static_cast<size_t>(w) * sizeof(std::uint32_t);
        auto same_row = [&](int y) {
            const size_t at = static_cast<size_t>(y) * w;
            return std::memcmp(&frame.rgb[at], &shown_[at], row_bytes) == 0;
        };
        while (y0 < h && same_row(y0)) ++y0;
        // Past this test at least one row differs, which is what stops the backward search for y1
        // without a bounds check.
        if (y0 == h) {
            if (!redraw) return false;
            // An empty range skips the upload but still lets the window be redrawn.
            y0 = y1 = 0;
        } else {
            while (same_row(y1 - 1)) --y1;
        }
    } else {
        shown_.resize(frame.rgb.size());
    }

    if (y1 > y0) {
        const size_t at = static_cast<size_t>(y0) * w;
        std::copy(frame.rgb.begin() + static_cast<std::ptrdiff_t>(at),
                  frame.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y1) * w),
                  shown_.begin() + static_cast<std::ptrdiff_t>(at));
        SDL_Rect rows{0, y0, w, y1 - y0};
        SDL_UpdateTexture(native_, &rows, &shown_[at], w * static_cast<int>(sizeof(std::uint32_t)));
        if (target_) {
            SDL_SetRenderTarget(renderer_, target_);
            // The same rows in target pixels: with factor 3, rows 10 to 11 become a band at y 30,
            // 6 high.
            SDL_Rect big{0, y0 * factor_, w * factor_, (y1 - y0) * factor_};
            SDL_RenderCopy(renderer_, native_, &rows, &big);
            SDL_SetRenderTarget(renderer_, nullptr);
        }
    }
    valid_ = true;

    Rect box = letterbox_4x3(out_w, out_h);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Clearing the whole output blackens the bars beside the letterbox, which the copy does not
    // cover.
    SDL_RenderClear(renderer_);
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer_, target_ ? target_ : native_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    return true;
}

namespace {

// The renderer draws with the CPU: SDL's software renderer, or GL through
// Mesa's software rasterizers.
bool software_rasterizer(SDL_Renderer* renderer) {
    // Any answer that cannot be obtained counts as not software, which keeps the renderer in use.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    const std::string name = info.name ? info.name : "";
    if (name != "opengl" && name != "opengles2") return false;
    using GetString = const unsigned char* (*)(unsigned);
    // Looked up at run time through SDL, so there is no link dependency on GL; it relies on the GL
    // context of the renderer just created.
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned gl_renderer = 0x1F01;
    const unsigned char* text = get ? get(gl_renderer) : nullptr;
    if (!text) return false;
    const std::string what = reinterpret_cast<const char*>(text);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (what.find(soft) != std::string::npos) return true;
    return false;
}

SDL_Renderer* make_renderer(SDL_Window* window) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer, SDL may pick any it has, including its software one.
    return r ? r : SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

// Fills out only on success. The caller then owns the renderer, which is null when the window's
// surface is drawn.
bool open_drawing(SDL_Window* window, const std::string& want, Drawing& out) {
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_Renderer* renderer = make_renderer(window);
    bool surface = want == "surface";
    // Only an empty setting is decided here, and only on X; any other value except "surface" keeps
    // the renderer.
    if (want.empty() && renderer && driver && std::string(driver) == "x11")
        surface = software_rasterizer(renderer);
    if (surface) {
        // SDL does not allow a window's surface and a renderer on the same window, so the renderer
        // goes first.
        if (renderer) SDL_DestroyRenderer(renderer);
        auto p = std::make_unique<SurfacePresenter>(window);
        if (p->usable()) {
            out.renderer = nullptr;
            out.presenter = std::move(p);
            return true;
        }
        renderer = make_renderer(window);  // the surface cannot be drawn: the renderer after all
    }
    if (!renderer) return false;
    out.renderer = renderer;
    out.presenter = std::make_unique<Presenter>(renderer);
    return true;
}

}  // namespace pc::sdl

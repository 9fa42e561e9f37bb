// The window's start-up check for a display and its picture of a held last
// screen (see sdl_hold.h).
#include "pc/backends/window/sdl_hold.h"

#include <algorithm>
#include <cstring>

#include "pc/backends/window/sdl_frame.h"

namespace pc::sdl {

namespace {

// Decides from the environment and SDL's driver whether a window would be visible, and composes
// the picture of a held screen. held_view starts from a black window, reserves a strip at the
// bottom through hint_strip_height, fits the scaled screen into the rest and then pastes the
// enlarged hint line into the strip. Nothing is kept between calls.
bool set(const char* v) {
    return v && *v;
}

}  // namespace

std::string display_problem(const char* video_driver, const char* display, const char* wayland,
                            const char* chosen) {
    // Tested first, so a driver named by the user passes even without a display, "dummy" included.
    if (set(video_driver)) return "";
    if (!set(display) && !set(wayland))
        return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    if (chosen && (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0))
        return std::string("no display to open a window on (SDL found only its \"") + chosen +
               "\" driver)";
    return "";
}

int hint_strip_height(int h) {
    // A 1200-high window gets 60 rows; below 340 the minimum of 16 applies.
    return std::max(16, h / 20);
}

detail::Frame held_view(const detail::Frame& screen, const std::string& hint, int w, int h) {
    detail::Frame out;
    out.width = std::max(w, 1);
    out.height = std::max(h, 1);
    out.rgb.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // In a window under 16 rows the strip takes everything, and the empty letterbox then skips the
    // screen.
    const int strip = std::min(hint_strip_height(out.height), out.height);
    auto paste = [&](const detail::Frame& f, int x0, int y0) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const int ox = x0 + x, oy = y0 + y;
                // Clipping is needed because a hint wider than the window starts at a negative x
                // and loses both ends.
                if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) continue;
                out.rgb[static_cast<size_t>(oy) * static_cast<size_t>(out.width) +
                        static_cast<size_t>(ox)] =
                    f.rgb[static_cast<size_t>(y) * static_cast<size_t>(f.width) +
                          static_cast<size_t>(x)];
            }
    };
    const Rect r = letterbox_4x3(out.width, out.height - strip);
    if (r.w > 0 && r.h > 0 && screen.width > 0 && screen.height > 0)
        paste(scale_sharp(screen, r.w, r.h), r.x, r.y);
    detail::Frame line;
    detail::render_text_line(line, hint);
    if (line.width > 0) {
        // Whole multiples of the font keep the letters crisp; a window too
        // narrow for the line at its size still shows it at 1x.
        int k = std::max(1, std::min((strip * 3 / 4) / 16, out.width / line.width));
        // A 60-row strip allows 45 / 16 = 2 times, if the doubled line fits the width.
        const detail::Frame big = upscale(line, k);
        paste(big, (out.width - big.width) / 2, out.height - strip + (strip - big.height) / 2);
    }
    return out;
}

}  // namespace pc::sdl

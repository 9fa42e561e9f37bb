// Pictures for the window: the 4:3 letterbox, the mouse pointer drawn over a
// frame, sharp scaling (integer nearest-neighbour, then linear) and PNG
// screenshots. No SDL here, so all of it can be tested without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/internal.h"

namespace pc::sdl {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest 4:3 rectangle centred in an area of w x h.
Rect letterbox_4x3(int w, int h);

// The integer factor for the nearest-neighbour stage: the smallest that makes
// the frame at least as large as the target in both directions (so the
// linear stage only ever shrinks a little), at most max_factor.
int integer_factor(int frame_w, int frame_h, int target_w, int target_h, int max_factor = 8);

// Nearest-neighbour enlargement by k in both directions.
detail::Frame upscale(const detail::Frame& in, int k);

// Integer upscale, then bilinear resampling to out_w x out_h.
detail::Frame scale_sharp(const detail::Frame& in, int out_w, int out_h);


// Writes the frame as an 8-bit RGB PNG; false on failure.
bool write_png(const std::string& path, const detail::Frame& frame);

// Screenshot size: 1600 x 1200 (4:3; the graphics mode scales by exactly 5 x 6).
constexpr int screenshot_width = 1600;
constexpr int screenshot_height = 1200;

}  // namespace pc::sdl

// Pictures for the page: the mouse pointer drawn over a frame, and the frame
// in the canvas's byte order. No emscripten here.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/internal.h"

namespace pc::browser {

// Draws the pointer as the mouse driver does: in text mode the cell under it
// (9x16 pixels) with its colours inverted, in graphics an arrow.
void draw_pointer(detail::Frame& frame, const detail::PointerView& pointer);

// The frame as canvas ImageData bytes (R, G, B, A per pixel), in out.
void to_rgba(const detail::Frame& frame, std::vector<std::uint32_t>& out);

}  // namespace pc::browser

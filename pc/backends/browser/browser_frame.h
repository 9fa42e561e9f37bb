// The frame in the canvas's byte order. No emscripten here.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/internal.h"

namespace pc::browser {

// The frame as canvas ImageData bytes (R, G, B, A per pixel), in out.
void to_rgba(const detail::Frame& frame, std::vector<std::uint32_t>& out);

}  // namespace pc::browser

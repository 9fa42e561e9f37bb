// The canvas pixel order of the browser backend.
#include "pc/backends/browser/browser_frame.h"

namespace pc::browser {

using detail::Frame;

void to_rgba(const Frame& frame, std::vector<std::uint32_t>& out) {
    out.resize(frame.rgb.size());
    // Little-endian memory: the word 0xAABBGGRR is the bytes R, G, B, A.
    for (size_t i = 0; i < frame.rgb.size(); ++i) {
        const std::uint32_t c = frame.rgb[i];
        out[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
}

}  // namespace pc::browser

// A line of text a backend draws itself, outside the PC's screen (the hint
// below a held last screen), in the PC's own 8x16 font.
#include "pc/core.h"

namespace pc::detail {

void render_text_line(Frame& out, const std::string& text) {
    constexpr std::uint32_t ink = 0xAAAAAA, paper = 0x000000;
    out.width = static_cast<int>(text.size()) * 8;
    out.height = 16;
    out.rgb.assign(static_cast<size_t>(out.width) * 16, paper);
    for (size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t code = static_cast<std::uint8_t>(text[i]);
        for (int r = 0; r < 16; ++r) {
            const std::uint8_t bits = core::font_8x16[code][r];
            for (int b = 0; b < 8; ++b)
                if (bits & (0x80 >> b))
                    out.rgb[static_cast<size_t>(r * out.width) + i * 8 + static_cast<size_t>(b)] =
                        ink;
        }
    }
}

}  // namespace pc::detail

// The pointer overlay and the canvas pixel order of the browser backend.
#include "pc/backends/browser/browser_frame.h"

#include <iterator>

namespace pc::browser {

using detail::Frame;

namespace {

// The sixteen text-mode colours.
constexpr std::uint32_t text_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The driver's text pointer keeps the low three bits of each colour, inverted.
std::uint32_t invert_text_colour(std::uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
        if (text_colours[i] == rgb) return text_colours[(i & 7) ^ 7];
    return ~rgb & 0xFFFFFF;
}

// '#' outline (black), '.' fill (white): the driver's graphics arrow.
constexpr const char* arrow[] = {
    "#",        "##",       "#.#",       "#..#",       "#...#",       "#....#",
    "#.....#",  "#......#", "#.......#", "#........#", "#.....#####", "#..#..#",
    "#.#.#..#", "##..#..#", "#....#..#", "     #..#",  "      ##",
};

constexpr int cell_width = 9;
constexpr int cell_height = 16;

}  // namespace

void draw_pointer(Frame& frame, const detail::PointerView& pointer) {
    if (!pointer.visible || frame.width <= 0) return;
    if (pointer.text_mode) {
        const int cx = pointer.x / cell_width * cell_width;
        const int cy = pointer.y / cell_height * cell_height;
        for (int y = cy; y < cy + cell_height && y < frame.height; ++y)
            for (int x = cx; x < cx + cell_width && x < frame.width; ++x) {
                std::uint32_t& p = frame.rgb[static_cast<size_t>(y) * frame.width + x];
                p = invert_text_colour(p);
            }
        return;
    }
    for (int row = 0; row < static_cast<int>(std::size(arrow)); ++row)
        for (int col = 0; arrow[row][col] != '\0'; ++col) {
            const int x = pointer.x + col, y = pointer.y + row;
            const char c = arrow[row][col];
            if (c == ' ' || x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
            frame.rgb[static_cast<size_t>(y) * frame.width + x] = c == '#' ? 0x000000 : 0xFFFFFF;
        }
}

void to_rgba(const Frame& frame, std::vector<std::uint32_t>& out) {
    out.resize(frame.rgb.size());
    // Little-endian memory: the word 0xAABBGGRR is the bytes R, G, B, A.
    for (size_t i = 0; i < frame.rgb.size(); ++i) {
        const std::uint32_t c = frame.rgb[i];
        out[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
}

}  // namespace pc::browser

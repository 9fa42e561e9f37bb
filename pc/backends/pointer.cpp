// The mouse driver's pointer drawn over a frame, for every display backend.
#include "pc/backends/pointer.h"

#include <cstdint>
#include <iterator>

namespace pc::detail {

namespace {

// The sixteen text-mode colours.
constexpr std::uint32_t text_colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The driver's text pointer keeps the low three bits of each colour, inverted.
std::uint32_t invert_text_colour(std::uint32_t rgb) {
    // The mask drops the bright bit before inverting, so 0xAA0000 (4) and 0xFF5555 (12) both
    // become 0x00AAAA (3). Inverting twice therefore does not bring a bright colour back.
    for (int i = 0; i < 16; ++i)
        if (text_colours[i] == rgb) return text_colours[(i & 7) ^ 7];
    // A colour outside the table gets its 24 bits flipped, with the top byte left zero.
    return ~rgb & 0xFFFFFF;
}

// The driver's graphics arrow: '#' outline (black), '.' fill (white).
constexpr const char* arrow[] = {
    "#",        "##",       "#.#",       "#..#",       "#...#",       "#....#",
    "#.....#",  "#......#", "#.......#", "#........#", "#.....#####", "#..#..#",
    "#.#.#..#", "##..#..#", "#....#..#", "     #..#",  "      ##",
};

constexpr int text_cell_width = 9;
constexpr int text_cell_height = 16;

}  // namespace

// This changes the frame in place, so each drawing needs a freshly rendered frame: a second call
// would invert the text cell again, or leave the old arrow behind.
void draw_pointer(Frame& frame, const PointerView& pointer) {
    if (!pointer.visible || frame.width <= 0) return;
    auto put = [&](int x, int y, std::uint32_t rgb) {
        if (x >= 0 && y >= 0 && x < frame.width && y < frame.height)
            frame.rgb[static_cast<size_t>(y) * frame.width + x] = rgb;
    };
    if (pointer.text_mode) {
        // Integer division snaps the pointer to its cell's top left corner: x = 100 gives 11 * 9 =
        // 99.
        int cx = pointer.x / text_cell_width * text_cell_width;
        int cy = pointer.y / text_cell_height * text_cell_height;
        for (int y = cy; y < cy + text_cell_height && y < frame.height; ++y)
            for (int x = cx; x < cx + text_cell_width && x < frame.width; ++x) {
                // Glyph and background pixels are inverted alike, so grey on black turns into
                // black on grey.
                std::uint32_t& p = frame.rgb[static_cast<size_t>(y) * frame.width + x];
                p = invert_text_colour(p);
            }
        return;
    }
    // The rows differ in length, so each ends at its terminator. Spaces match neither test and
    // leave the frame showing through.
    for (int row = 0; row < static_cast<int>(std::size(arrow)); ++row)
        for (int col = 0; arrow[row][col] != '\0'; ++col) {
            char c = arrow[row][col];
            if (c == '#') put(pointer.x + col, pointer.y + row, 0x000000);
            if (c == '.') put(pointer.x + col, pointer.y + row, 0xFFFFFF);
        }
}

}  // namespace pc::detail

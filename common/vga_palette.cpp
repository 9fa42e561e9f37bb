// The VGA default palette: the 16 text colours, 16 greys, then three blocks
// of 72 (bright, dim, dark), each block 24 hues at three saturations, and
// eight blacks.
#include "common/vga_palette.h"

#include <cstddef>

namespace common {

namespace {

std::array<PaletteColour, 256> make_palette() {
    std::array<PaletteColour, 256> p{};
    const std::uint8_t ega[16][3] = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0x2A}, {0x00, 0x2A, 0x00}, {0x00, 0x2A, 0x2A},
        {0x2A, 0x00, 0x00}, {0x2A, 0x00, 0x2A}, {0x2A, 0x15, 0x00}, {0x2A, 0x2A, 0x2A},
        {0x15, 0x15, 0x15}, {0x15, 0x15, 0x3F}, {0x15, 0x3F, 0x15}, {0x15, 0x3F, 0x3F},
        {0x3F, 0x15, 0x15}, {0x3F, 0x15, 0x3F}, {0x3F, 0x3F, 0x15}, {0x3F, 0x3F, 0x3F},
    };
    for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = {ega[i][0], ega[i][1], ega[i][2]};
    const std::uint8_t greys[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                    0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
    for (int i = 0; i < 16; ++i)
        p[static_cast<std::size_t>(16 + i)] = {greys[i], greys[i], greys[i]};
    // Levels 0..4 of each (intensity, saturation) pair, lowest first.
    const std::uint8_t levels[3][3][5] = {
        {{0x00, 0x10, 0x1F, 0x2F, 0x3F},
         {0x1F, 0x27, 0x2F, 0x37, 0x3F},
         {0x2D, 0x31, 0x36, 0x3A, 0x3F}},
        {{0x00, 0x07, 0x0E, 0x15, 0x1C},
         {0x0E, 0x11, 0x15, 0x18, 0x1C},
         {0x14, 0x16, 0x18, 0x1A, 0x1C}},
        {{0x00, 0x04, 0x08, 0x0C, 0x10},
         {0x08, 0x0A, 0x0C, 0x0E, 0x10},
         {0x0B, 0x0C, 0x0D, 0x0F, 0x10}},
    };
    // The hue circle from blue through magenta, red, yellow, green and cyan,
    // as indices into the five levels for red, green and blue.
    const int hues[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    int index = 32;
    for (const auto& intensity : levels) {
        for (const auto& saturation : intensity) {
            for (const auto& hue : hues) {
                p[static_cast<std::size_t>(index++)] = {saturation[hue[0]], saturation[hue[1]],
                                                        saturation[hue[2]]};
            }
        }
    }
    return p;  // 248..255 stay black
}

}  // namespace

const std::array<PaletteColour, 256>& vga_default_palette() {
    static const std::array<PaletteColour, 256> palette = make_palette();
    return palette;
}

}  // namespace common

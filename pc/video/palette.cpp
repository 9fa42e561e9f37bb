// The palettes the VGA BIOS loads at a mode switch: the 256 colours of mode
// 13h, and the 64 EGA-compatible colours of the 80x25 text mode with the
// attribute controller's mapping of the 16 text colours onto them.
#include "pc/core.h"

namespace pc::core {

namespace {

std::array<Rgb, 256> build_mode13_palette() {
    std::array<Rgb, 256> p{};
    static const std::uint8_t ega[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                            {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                            {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                            {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) p[i] = {ega[i][0], ega[i][1], ega[i][2]};
    static const std::uint8_t grey[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                                          28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) p[16 + i] = {grey[i], grey[i], grey[i]};
    // Nine rings of 24 hues: three intensities, each at three saturations.
    // Each ring walks blue, magenta, red, yellow, green, cyan and back, with
    // the five component levels of its block.
    static const std::uint8_t levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    static const std::uint8_t ring[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
    };
    for (int block = 0; block < 9; ++block)
        for (int h = 0; h < 24; ++h) {
            const auto* l = levels[block];
            p[32 + block * 24 + h] = {l[ring[h][0]], l[ring[h][1]], l[ring[h][2]]};
        }
    // 248..255 stay black.
    return p;
}

std::array<Rgb, 256> build_text_palette() {
    std::array<Rgb, 256> p{};
    // Entry i is the EGA colour rgbRGB: low bits at 2/3, high bits at 1/3.
    for (int i = 0; i < 64; ++i) {
        auto level = [&](int hi_bit, int lo_bit) {
            return static_cast<std::uint8_t>(42 * ((i >> hi_bit) & 1) + 21 * ((i >> lo_bit) & 1));
        };
        p[i] = {level(2, 5), level(1, 4), level(0, 3)};
    }
    return p;
}

}  // namespace

const std::array<Rgb, 256>& vga_default_palette() {
    static const std::array<Rgb, 256> p = build_mode13_palette();
    return p;
}

const std::array<Rgb, 256>& text_mode_palette() {
    static const std::array<Rgb, 256> p = build_text_palette();
    return p;
}

const std::array<std::uint8_t, 16> text_colour_dac = {0,  1,  2,  3,  4,  5,  20, 7,
                                                      56, 57, 58, 59, 60, 61, 62, 63};

std::uint32_t rgb_of(Rgb c) {
    auto scale = [](std::uint8_t v) {
        return static_cast<std::uint32_t>((v & 63) * 255 + 31) / 63;
    };
    return (scale(c.r) << 16) | (scale(c.g) << 8) | scale(c.b);
}

}  // namespace pc::core

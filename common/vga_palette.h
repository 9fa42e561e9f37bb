// The VGA mode-13h default palette as the mode switch loads it, for the
// tools that turn pictures into PNG files and back without the emulated PC.
#pragma once

#include <array>
#include <cstdint>

namespace common {

struct PaletteColour {
    std::uint8_t r, g, b;  // 0..63, as the DAC holds them
};

const std::array<PaletteColour, 256>& vga_default_palette();

// 0..63 to 0..255 (63 becomes 255).
constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
    return static_cast<std::uint8_t>((v * 255 + 31) / 63);
}

}  // namespace common

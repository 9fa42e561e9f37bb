// The readable source of the shipped sprites (data/art/sprites.txt): a
// palette of symbols and 36 grids of 16 x 20 symbols, parsed into pictures.
#pragma once

#include <array>
#include <string>

#include "pc/pc.h"

namespace qp6tool {

constexpr int art_sprite_count = 36;

struct ArtSprite {
    std::string name;
    pc::Image picture;  // 16 x 20 palette indices
};

using ArtSet = std::array<ArtSprite, art_sprite_count + 1>;  // 1..36, index 0 unused

// Parses the text of a source file (file names the file in messages).
// Every fault is a ToolError naming the file and line.
ArtSet parse_art_source(const std::string& text, const std::string& file);

}  // namespace qp6tool

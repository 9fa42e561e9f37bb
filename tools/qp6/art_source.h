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
// Every fault is a ToolError naming the file and line. The sprite file's
// source holds all 36 sprites; with whole_set false the source may hold any
// number from 1 (a set of pictures for .PIC files), and the unused entries
// have no name.
ArtSet parse_art_source(const std::string& text, const std::string& file, bool whole_set = true);

}  // namespace qp6tool

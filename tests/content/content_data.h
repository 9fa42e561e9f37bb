// The plain sources of the shipped levels and map, read for the content
// tests straight from the source tree.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/tile_codes.h"

namespace qp6content {

// The twelve levels of data/levels.txt as grids (columns 1..20, rows 1..9).
std::vector<common::Grid> shipped_levels();
// The raw rows of data/levels.txt (108 of them when the file is sound).
std::vector<std::string> shipped_level_rows();
// The nine rows of data/map.txt as a grid.
common::Grid shipped_map();

common::Grid grid_of_rows(const std::array<std::string, 9>& rows);

// Decorations are scenery inside a wall: nothing the figure could fall or
// climb into (decorations hold nothing up), nor the end of a walkway, where
// it would read as a thing to walk up to. One line for each decoration that
// breaks the rule; none for a sound level.
std::vector<std::string> decoration_faults(const common::Grid& level);
int decoration_count(const common::Grid& level);

}  // namespace qp6content

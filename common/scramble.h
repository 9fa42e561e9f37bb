// The cell scramble of the built-in levels and the world map: a shift of
// character codes by row and a fixed order of the 180 cells.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "common/tile_codes.h"

namespace common {

// The shift added to every character code of stored row 1..9 (0 otherwise).
int row_shift(int row);
// Entry 0..179 of the cell-order table: the stored (column, row) that holds
// plain cell number index, plain cells counted row by row from (1, 1).
std::pair<int, int> cell_order(int index);

// Rows 1..9 of stored (scrambled) text into a grid of plain cells. A stored
// row shorter than 20 characters is error 5 for each missing character, and
// that cell is left as no tile; so is a stored byte lower than its row's
// shift. The inverse of scramble for every byte up to 255 - shift.
void unscramble(const std::array<std::string, 10>& stored_rows, Grid& plain);
// The inverse, for the data tools: plain rows 1..9 (20 characters each) into
// stored rows.
std::array<std::string, 10> scramble(const std::array<std::string, 10>& plain_rows);

}  // namespace common

// The rules of the world map, apart from its drawing and sound: which cells
// the figure may enter, where it goes for a key, where it steps off a level
// and when the game is won.
#pragma once

#include <array>
#include <cstdint>

#include "common/tile_codes.h"

namespace qp6 {

using common::Grid;
using common::TileCode;

// Facing codes: the way the figure last moved.
enum Facing : int { facing_left = 1, facing_right = 2, facing_down = 3, facing_up = 4 };

// Map characters.
constexpr TileCode map_path = '-';
constexpr TileCode map_completed = '=';
constexpr TileCode map_scenery = '0';
constexpr TileCode map_start = '!';

// Map sprites.
constexpr int sprite_map_path = 38;
constexpr int sprite_map_entrance = 16;
constexpr int sprite_map_completed = 15;
constexpr int sprite_map_scenery = 39;

// The figure's sprite for a facing code (43, 42, 29, 28).
int figure_sprite(int facing);

// A cell of the map grid; anything outside columns 0..20 and rows 0..9 reads
// as no tile, so the neighbours of a figure on the last column or row (or of
// a map without a start) are simply blocked.
TileCode map_cell(const Grid& grid, int x, int y);

// "A".."O": drawn as an entrance whatever its number.
bool is_entrance_letter(TileCode code);
// An entrance the figure may step onto: a letter of a level that exists.
// Letters past the last built-in level ("M".."O" with twelve levels) must not
// occur in a shipped map; if one does, stepping onto it does nothing.
bool is_open_entrance(TileCode code, int built_in_levels);

// What one key's direction does from (x, y).
struct MapMove {
    int x = 0;
    int y = 0;
    int facing = 0;
    bool moved = false;        // map_moved
    bool enter_level = false;  // enter_level
    int level_number = 0;      // the entrance's letter code - 64
};

// `direction` is 'u', 'd', 'l', 'r' or 0 (no key). Path moves first, then
// entrance moves; a blocked direction leaves the figure where it is.
MapMove map_move(const Grid& grid, int x, int y, char direction, int built_in_levels);

// After a level: the first path cell left, right, above or below, in that
// order; moved is false (and the figure stays) when there is none.
MapMove step_off(const Grid& grid, int x, int y);

// Every entry 1..built_in_levels of the completion table is 1.
bool all_levels_completed(const std::array<std::int16_t, 13>& completion, int built_in_levels);

}  // namespace qp6

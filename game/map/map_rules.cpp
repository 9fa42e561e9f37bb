// The world map's movement, step-off and completion rules.
#include "game/map/map_rules.h"

namespace qp6 {

namespace {

// Decides map moves from a grid and a position passed in, keeping no state of its own. map_move
// and step_off share one neighbour table and read cells through map_cell, so a figure at the edge
// needs no extra bounds test; the caller applies the MapMove they return.
struct Neighbour {
    char direction;
    int dx, dy;
    int facing;
};
// The order of the step-off search: left, right, above, below.
constexpr std::array<Neighbour, 4> neighbours{{
    {'l', -1, 0, facing_left},
    {'r', 1, 0, facing_right},
    {'u', 0, -1, facing_up},
    {'d', 0, 1, facing_down},
}};

}  // namespace

int figure_sprite(int facing) {
    switch (facing) {
        case facing_left:
            return 43;
        case facing_right:
            return 42;
        case facing_down:
            return 29;
        case facing_up:
            return 28;
        default:
            return 42;
    }
}

TileCode map_cell(const Grid& grid, int x, int y) {
    if (x < 0 || x > 20 || y < 0 || y > 9) return common::no_tile;
    return grid.at(x, y);
}

bool is_entrance_letter(TileCode code) {
    return code >= 'A' && code <= 'O';
}

// The code minus 64 is the level number, so with twelve levels 'L' (76 - 64 = 12) is open and 'M'
// (13) is not.
bool is_open_entrance(TileCode code, int built_in_levels) {
    // The completion table has room for twelve levels.
    return is_entrance_letter(code) && code - 64 <= built_in_levels && code - 64 <= 12;
}

MapMove map_move(const Grid& grid, int x, int y, char direction, int built_in_levels) {
    MapMove move{x, y, 0, false, false, 0};
    for (const Neighbour& n : neighbours) {
        if (n.direction != direction) continue;
        const TileCode target = map_cell(grid, x + n.dx, y + n.dy);
        if (target == map_path || is_open_entrance(target, built_in_levels)) {
            move.x = x + n.dx;
            move.y = y + n.dy;
            move.facing = n.facing;
            move.moved = true;
        }
        // The test above accepts only a path or an open entrance, so a move onto anything but a
        // path enters a level: 'C' gives 67 - 64 = 3.
        if (move.moved && target != map_path) {
            move.enter_level = true;
            move.level_number = target - 64;
        }
    }
    return move;
}

// Entrances are passed over here, so stepping off one level cannot enter another.
MapMove step_off(const Grid& grid, int x, int y) {
    for (const Neighbour& n : neighbours) {
        if (map_cell(grid, x + n.dx, y + n.dy) == map_path)
            return MapMove{x + n.dx, y + n.dy, n.facing, true, false, 0};
    }
    return MapMove{x, y, 0, false, false, 0};
}

// Entry 0 is not read, and a count of 0 gives true because the loop never runs.
bool all_levels_completed(const std::array<std::int16_t, 13>& completion, int built_in_levels) {
    for (int n = 1; n <= built_in_levels && n <= 12; ++n) {
        if (completion[static_cast<size_t>(n)] != 1) return false;
    }
    return true;
}

}  // namespace qp6

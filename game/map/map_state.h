// The world map's own state, shared by its drawing and its screen loop.
#pragma once

#include <string>

#include "game/map/map_rules.h"

namespace qp6 {

struct MapState {
    Grid grid;      // the map grid, rebuilt from MAP.QP6 at every game
    int map_x = 0;  // the map position: the figure's cell
    int map_y = 0;
    int facing = facing_right;

    // One pass's values.
    std::string map_direction;  // "u", "d", "l", "r" or empty
    bool map_moved = false;
    bool enter_level = false;
    int level_number = 0;
    bool returned_from_level = false;
    // all_levels_done and game_over are the game's won and lost flags
    // (game.game_won, game.game_lost): the restart entry clears them.
};

extern MapState world_map;

// Reads MAP.QP6 into the map grid and puts the figure on its start.
void read_map();
// Draws every map cell and the figure onto the cleared screen.
void draw_map();
// Draws one cell's own picture (path, entrance or completed mark), opaque.
void draw_map_cell(int x, int y);
// Draws the figure at the map position in the sprite of its facing.
void draw_figure();

}  // namespace qp6

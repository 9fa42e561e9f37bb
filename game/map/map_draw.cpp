// Reading the map file into the map grid, and drawing the map.
#include "common/map_file.h"
#include "game/map/map_state.h"
#include "game/session/game_state.h"
#include "pc/pc.h"

namespace qp6 {

MapState world_map;

namespace {

void draw_sprite(int x, int y, int sprite) {
    pc::put_image(16 * (x - 1), 20 * (y - 1), game.sprites[static_cast<size_t>(sprite)]);
}

}  // namespace

void read_map() {
    common::MapFile file;
    if (game.playing_episode()) {
        // The episode's MAP.TXT, read and checked when the game started.
        const common::Episode& e = game.episode;
        file.grid = e.map;
        file.grid.at(e.start_x, e.start_y) = map_path;
        file.start_x = e.start_x;
        file.start_y = e.start_y;
    } else {
        common::read_map(file);
    }
    world_map.grid = file.grid;
    // Without a "!" the figure stays where it was.
    if (file.start_x != 0) {
        world_map.map_x = file.start_x;
        world_map.map_y = file.start_y;
    }
}

void draw_figure() {
    draw_sprite(world_map.map_x, world_map.map_y, figure_sprite(world_map.facing));
}

void draw_map_cell(int x, int y) {
    const TileCode c = map_cell(world_map.grid, x, y);
    if (c == map_path) draw_sprite(x, y, sprite_map_path);
    if (c == map_completed) draw_sprite(x, y, sprite_map_completed);
    if (is_entrance_letter(c)) draw_sprite(x, y, sprite_map_entrance);
}

void draw_map() {
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            const TileCode c = world_map.grid.at(x, y);
            const bool figure_here = x == world_map.map_x && y == world_map.map_y;
            if (c == map_scenery) draw_sprite(x, y, sprite_map_scenery);
            if (c == map_path && !figure_here) draw_sprite(x, y, sprite_map_path);
            if (is_entrance_letter(c)) draw_sprite(x, y, sprite_map_entrance);
            if (c == map_completed) draw_sprite(x, y, sprite_map_completed);
            // A figure left on an entrance or a completed mark is hidden by it.
            if (figure_here && c != map_completed && !is_entrance_letter(c)) draw_figure();
        }
    }
}

}  // namespace qp6

// The rules of the level set-up: each source cell is drawn by the drawing
// table and turned into its level-grid and switch-grid cells; the teleport
// table, disk count, blinker flag and start cell are gathered on the way.
#include "game/mechanics/mechanics.h"

namespace qp6 {

namespace {

// The drawing table: the sprite of a source cell, 0 for nothing.
int sprite_of(TileCode c) {
    if (c >= 85 && c <= 94) return sprite::teleport;
    if (c >= 65 && c <= 84) return common::switchable_starts_as_brick(c) ? sprite::brick : 0;
    if (c >= '0' && c <= '9') return sprite::lever_up;
    switch (c) {
        case '-':
            return sprite::bridge;
        case 'e':
            return sprite::exit;
        case 'v':
            return sprite::falling_brick;
        case '%':
            return sprite::disk;
        case 'i':
            return sprite::icy_brick;
        case 'l':
        case 'f':
            return sprite::ladder;
        case 'd':
            return sprite::ladder_down;
        case '<':
            return sprite::one_way_left;
        case 'm':
            return sprite::start;
        case 'o':
            return sprite::energy_cube;
        case 'u':
            return sprite::ladder_up;
        case '>':
            return sprite::one_way_right;
        case 'x':
            return sprite::fire;
        case '#':
        case 'b':
            return sprite::brick;
        case '+':
            return sprite::block;
        case 170:
            return sprite::blink_170;
        case 219:
            return sprite::blink_219;
        case 'a':
            return sprite::blink_a;
        case 156:
            return sprite::pound;
        case '*':
            return sprite::star;
        case '$':
            return sprite::dollar;
        default:
            return 0;
    }
}

}  // namespace

void build_level(LevelState& s, const Grid& source, bool reveal_disappearing, Effects& fx) {
    s.level_grid.clear();
    s.switch_grid.clear();
    s.disks_in_level = 0;
    // Slots are cleared with the counts, so no cell of an earlier level is
    // ever taken for a partner.
    s.teleports = {};
    s.blinker = 0;
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            TileCode c = source.at(x, y);
            if (reveal_disappearing && (c == 'b' || c == 'f' || c == 'h')) c = ' ';
            // Drawing and the extra effects of the drawing table.
            if (c >= 200 && c <= 209) {
                if (!fx.discarded) fx.draw_user_art(c - 200, x, y);
            } else if (int n = sprite_of(c); n != 0 && !fx.discarded) {
                fx.draw(n, x, y);
            }
            if (c == '%') add_checked(s.disks_in_level, 1, fx);
            if (c == 'm') {
                s.player.player_x = static_cast<std::int16_t>(x);
                s.player.player_y = static_cast<std::int16_t>(y);
            }
            if (common::is_teleport(c)) {
                TeleportPair& pair = s.teleports[static_cast<size_t>(common::teleport_number(c))];
                ++pair.count;
                if (pair.count <= 2)
                    pair.ends[static_cast<size_t>(pair.count - 1)] =
                        TeleportCell{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
            }
            if (c == 170) s.blinker = 1;
            // The grid rules.
            if (c == 'm') {
                s.level_grid.at(x, y) = ' ';
                s.switch_grid.at(x, y) = ' ';
            } else if (c >= 65 && c <= 84) {
                s.level_grid.at(x, y) =
                    common::switchable_starts_as_brick(c) ? TileCode{'#'} : TileCode{' '};
                s.switch_grid.at(x, y) = c;
            } else if (c >= '0' && c <= '9') {
                s.level_grid.at(x, y) = '|';
                s.switch_grid.at(x, y) = c;
            } else {
                s.level_grid.at(x, y) = c;
                s.switch_grid.at(x, y) = ' ';
            }
        }
    }
    // The per-level values.
    s.disks_collected = 0;
    s.player.pose = 1;
    s.flags = StepFlags{};
    s.vanished_ladder = TeleportCell{};
    s.died = 0;
    s.level_complete = 0;
    s.direction = Direction::none;
}

}  // namespace qp6

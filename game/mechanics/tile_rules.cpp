// The rules of the tiles that a step calls into: levers, teleports, pushable
// blocks, the landing checks, the crumbling bridge, the falling brick, the
// death sequence and the sounds of these events.
#include <utility>

#include "game/mechanics/mechanics.h"

namespace qp6 {

using common::is_teleport;

namespace {

// The setting must be exactly 1. A discarded run also fails this test, so the loops behind it make
// no random draws.
bool sounds_on(const LevelState& s, const Effects& fx) {
    return s.sound_effects == 1 && !fx.discarded;
}

// 1240, 1200, ... 520 Hz: 19 tones of one tick.
void sweep_down(Effects& fx) {
    for (int hz = 1240; hz >= 520; hz -= 40) fx.tone(hz, 1);
}

}  // namespace

void draw_every(const LevelState& s, TileCode code, int sprite, Effects& fx) {
    // Returning here saves the scan of all 180 cells when nothing would be drawn.
    if (fx.discarded) return;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (s.level_grid.at(x, y) == code) fx.draw(sprite, x, y);
}

void falling_sweep(const LevelState& s, Effects& fx) {
    if (sounds_on(s, fx)) sweep_down(fx);
}

void vanish_sound(const LevelState& s, Effects& fx) {
    if (!sounds_on(s, fx)) return;
    for (int hz : {1200, 1000, 800, 600}) fx.tone(hz, 1);
}

void disk_sound(const LevelState& s, Effects& fx) {
    if (!sounds_on(s, fx)) return;
    for (int hz = 500; hz <= 1200; hz += 100) fx.tone(hz, 1);
}

void cube_sound(const LevelState& s, Effects& fx) {
    if (!sounds_on(s, fx)) return;
    // random() stays below 1, so each tone lies between 4000 and 5999 Hz.
    for (int i = 0; i < 10; ++i) fx.tone(4000 + static_cast<int>(fx.random() * 2000), 1);
}

void flip_lever(LevelState& s, Effects& fx) {
    const int lx = s.player.player_x;
    const int ly = s.player.player_y;
    if (sounds_on(s, fx))
        for (int hz : {1000, 2000, 3000}) fx.tone(hz, 1.5);
    // This is the position after the flip: a '|' gives false and becomes '_', anything else gives
    // true and becomes '|'.
    const bool up = s.level_grid.at(lx, ly) != '|';
    s.level_grid.at(lx, ly) = up ? TileCode{'|'} : TileCode{'_'};
    // A lever cell that holds no digit (a bar written straight into a level)
    // reads as lever 0, as the value of a non-digit is 0.
    const TileCode digit = s.switch_grid.at(lx, ly);
    const int n = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    // Each lever owns two neighbouring letters. Lever 3 gives 71 ('G') and 72 ('H'): flipped down,
    // G cells turn to brick and H cells to blank; flipped up, the swap reverses this.
    TileCode first = static_cast<TileCode>(65 + 2 * n);
    TileCode second = static_cast<TileCode>(66 + 2 * n);
    if (up) std::swap(first, second);
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            // The letters are read from switch_grid, which a flip never changes, so the cells can
            // be switched back later. Whatever level_grid holds there is overwritten.
            const TileCode letter = s.switch_grid.at(x, y);
            if (letter == first) {
                s.level_grid.at(x, y) = '#';
                if (!fx.discarded) fx.draw(sprite::brick, x, y);
            } else if (letter == second) {
                s.level_grid.at(x, y) = ' ';
                if (!fx.discarded) fx.draw(sprite::empty, x, y);
            }
        }
    }
}

// The figure must already stand in the teleport cell, because its position decides which end it
// leaves by. From end 1 it goes to end 2, from any other cell of that code to end 1.
void teleport_player(LevelState& s, TileCode teleport, Effects& fx) {
    const TeleportPair& pair = s.teleports[static_cast<size_t>(common::teleport_number(teleport))];
    PlayerState& p = s.player;
    const TeleportCell& end1 = pair.ends[0];
    const bool at_end1 = end1.x == p.player_x && end1.y == p.player_y;
    s.flags.moved = 1;
    // With landed cleared, the loop in end_of_step runs no landing checks at the destination,
    // which would teleport the figure straight back.
    s.flags.landed = 0;
    // A teleport without a recorded partner leads nowhere: the figure stays
    // in it rather than leaving the field (the teleport still sounds).
    if (pair.count != 0 && !(at_end1 && pair.count < 2)) {
        const TeleportCell& destination = at_end1 ? pair.ends[1] : end1;
        p.player_x = destination.x;
        p.player_y = destination.y;
    }
    if (sounds_on(s, fx)) {
        for (int hz = 10000; hz >= 1000; hz -= 1000) fx.tone(hz, 1);
        for (int hz = 1000; hz <= 10000; hz += 1000) fx.tone(hz, 1);
    }
}

void push_block(LevelState& s, Side side, Effects& fx) {
    const int dx = side == Side::left ? -1 : 1;
    PlayerState& p = s.player;
    const int x = p.player_x;
    const int y = p.player_y;
    // The cell beyond the block: a figure at x = 5 pushing right has the block at 6 and needs a
    // blank at 7.
    const int b = x + 2 * dx;
    if (cell_at(s, b, y) != ' ') return;
    s.level_grid.at(x + dx, y) = ' ';
    s.level_grid.at(b, y) = '+';
    if (!fx.discarded) {
        fx.draw_xor(sprite::block, b, y);
        fx.draw_xor(sprite::empty, x + dx, y);
    }
    p.player_x = static_cast<std::int16_t>(x + dx);
    p.pose = side == Side::left ? 2 : 1;
    s.flags.moved = 1;
    // The block falls within this step, one cell per step delay; the solid
    // row below the field stops it in the bottom row.
    if (cell_at(s, b, y + 1) != ' ') return;
    // k counts the rows fallen. With the block in row 4, blanks in rows 5 and 6 and a brick in row
    // 7, the loop ends at k = 2 with the block in row 6.
    int k = 0;
    do {
        ++k;
        s.level_grid.at(b, y + k - 1) = ' ';
        s.level_grid.at(b, y + k) = '+';
        if (!fx.discarded) {
            fx.draw_xor(sprite::block, b, y + k);
            fx.draw(sprite::empty, b, y + k - 1);
            fx.step_delay(1);
        }
    } while (cell_at(s, b, y + k + 1) == ' ');
}

bool landing_checks(LevelState& s, Effects& fx) {
    PlayerState& p = s.player;
    StepFlags& f = s.flags;
    const int x = p.player_x;
    const int y = p.player_y;
    // Later tests use the tile found on arrival, even after its cell is blanked. A climbing figure
    // that lands on a disk therefore keeps pose 3 here.
    const TileCode here = cell_at(s, x, y);  // read once
    if (here == '%') {
        add_checked(s.disks_collected, 1, fx);
        add_checked(s.score, 250, fx);
        s.level_grid.at(x, y) = ' ';
    }
    if (here == 'o') {
        add_checked(s.score, 100, fx);
        s.level_grid.at(x, y) = ' ';
        f.cube_collected = 1;
    }
    if (is_teleport(here)) {
        p.pose = 1;
        teleport_player(s, here, fx);
        // True sends end_of_step round its loop again; the checks below are skipped.
        return true;
    }
    if (here == 'x') {
        s.died = 1;
        add_checked(s.lives, -1, fx);
    }
    if (here == 'l') p.pose = 3;
    // The figure dropped exactly one row, so the ladder it came through is directly above.
    // Dropping right from (5, 4) lands at (6, 5), and the ladder was at (6, 4).
    if (f.ladder_vanished && inside_field(x, y - 1)) {
        s.level_grid.at(x, y - 1) = ' ';
        s.vanished_ladder =
            TeleportCell{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y - 1)};
        // The diagonal drop sets landed but not moved; without this the figure would not be
        // redrawn.
        f.moved = 1;
    }
    // Pose 3 exempts the figure from falling in move_table, so in a blank cell it must be given up
    // or the figure would hang in the air.
    if (p.pose == 3 && here == ' ') {
        p.pose = 1;
        f.moved = 1;
    }
    if (s.disks_collected != s.snapshot.disks_collected) disk_sound(s, fx);
    if (f.cube_collected) {
        cube_sound(s, fx);
        f.cube_collected = 0;
    }
    return false;
}

void crumbling_bridge_rule(LevelState& s, Effects& fx) {
    const int x = s.snapshot.start_x;
    // The bridge is the one under the cell where the step began, not under the figure's new cell.
    const int y = s.snapshot.start_y + 1;
    if (cell_at(s, x, y) != '-') return;
    s.level_grid.at(x, y) = ' ';
    if (!fx.discarded) fx.draw(sprite::empty, x, y);
}

void falling_brick_rule(LevelState& s, Effects& fx) {
    // Cleared before the early return, so a brick from an earlier step is not drawn again by
    // redraw.
    s.flags.brick_fell = 0;
    if (!s.flags.moved) return;
    const int x = s.snapshot.start_x;
    const int y = s.snapshot.start_y;
    if (cell_at(s, x, y - 1) != 'v') return;
    // The cell the figure left becomes brick, while the 'v' above stays in the grid.
    s.level_grid.at(x, y) = '#';
    s.flags.brick_fell = 1;
    if (sounds_on(s, fx))
        for (int i = 0; i < 10; ++i) fx.tone(100 + static_cast<int>(fx.random() * 100), 1);
}

void death_sequence(const LevelState& s, Effects& fx) {
    if (fx.discarded) return;
    fx.draw(sprite::dead_figure, s.player.player_x, s.player.player_y);
    // The life was already taken by the rule that set died. Without sound, 50 step delays hold the
    // picture in place of the tones.
    if (s.sound_effects == 1)
        sweep_down(fx);
    else
        fx.step_delay(50);
}

}  // namespace qp6

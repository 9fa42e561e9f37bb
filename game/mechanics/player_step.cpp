// One step of the player figure: the entry checks, the snapshot, the lever,
// the move table (first matching row wins), the end of step and the redraw
// of the figure, in that order.
#include "game/mechanics/mechanics.h"

namespace qp6 {

using common::can_step_down_from_ladder;
using common::holds_figure_up;
using common::is_teleport;
using common::plain_passable;

bool inside_field(int x, int y) {
    return x >= 1 && x <= 20 && y >= 1 && y <= 9;
}

TileCode cell_at(const LevelState& state, int x, int y) {
    if (y == 10 && x >= 1 && x <= 20) return '#';  // the row below the field holds everything up
    if (!inside_field(x, y)) return no_tile;
    return state.level_grid.at(x, y);
}

void add_checked(std::int16_t& value, int amount, Effects& fx) {
    int result = value + amount;
    if (result < INT16_MIN || result > INT16_MAX) {
        fx.overflow();
        return;
    }
    value = static_cast<std::int16_t>(result);
}

namespace {

void take_snapshot(LevelState& s) {
    StepSnapshot& snap = s.snapshot;
    const int x = s.player.player_x;
    const int y = s.player.player_y;
    snap.start_x = s.player.player_x;
    snap.start_y = s.player.player_y;
    snap.start_pose = s.player.pose;
    snap.disks_collected = s.disks_collected;
    s.flags.landed = 0;
    s.flags.ladder_vanished = 0;
    // Only this step's vanished ladder may be erased by the redraw.
    s.vanished_ladder = TeleportCell{};
    snap.cell_below = cell_at(s, x, y + 1);
    snap.cell_above = cell_at(s, x, y - 1);
    snap.cell_left = cell_at(s, x - 1, y);
    snap.cell_right = cell_at(s, x + 1, y);
    snap.cell_here = cell_at(s, x, y);
}

// Rows L1..L10 (dx -1, pose 2) and R1..R10 (dx +1, pose 1).
void sideways_rows(LevelState& s, int dx, Effects& fx) {
    PlayerState& p = s.player;
    StepFlags& f = s.flags;
    const TileCode side = dx < 0 ? s.snapshot.cell_left : s.snapshot.cell_right;
    const std::int16_t facing = dx < 0 ? 2 : 1;
    const TileCode one_way = dx < 0 ? TileCode{'<'} : TileCode{'>'};
    const int x = p.player_x;
    const int y = p.player_y;

    if (side == 'f') {  // L1: dropped through, diagonally
        // A drop below the field is refused: the row below is solid.
        if (!inside_field(x + dx, y + 1)) return;
        p.player_x = static_cast<std::int16_t>(x + dx);
        p.player_y = static_cast<std::int16_t>(y + 1);
        f.ladder_vanished = 1;
        p.pose = facing;
        f.landed = 1;
    } else if (plain_passable(side)) {  // L2
        p.player_x = static_cast<std::int16_t>(x + dx);
        p.pose = facing;
        f.moved = 1;
    } else if (is_teleport(side)) {  // L3
        p.player_x = static_cast<std::int16_t>(x + dx);
        p.pose = facing;
        teleport_player(s, side, fx);
    } else if (side == 'x') {  // L4
        add_checked(s.lives, -1, fx);
        s.died = 1;
        f.moved = 1;
    } else if (side == '%') {  // L5
        s.level_grid.at(x + dx, y) = ' ';
        p.player_x = static_cast<std::int16_t>(x + dx);
        add_checked(s.disks_collected, 1, fx);
        p.pose = facing;
        f.moved = 1;
    } else if (side == 'h' || side == 'l') {  // L6
        p.player_x = static_cast<std::int16_t>(x + dx);
        p.pose = 3;
        f.moved = 1;
    } else if (side == 'o') {  // L7
        add_checked(s.score, 100, fx);
        s.level_grid.at(x + dx, y) = ' ';
        f.cube_collected = 1;
        p.player_x = static_cast<std::int16_t>(x + dx);
        p.pose = facing;
        f.moved = 1;
    } else if (side == 'e' && s.exit_open()) {  // L8
        p.player_x = static_cast<std::int16_t>(x + dx);
        p.pose = facing;
        f.moved = 1;
        s.level_complete = 1;
    } else if (side == one_way) {  // L9: past the one-way brick
        // A one-way brick at the edge leads out of the field: refused.
        if (!inside_field(x + 2 * dx, y)) return;
        p.player_x = static_cast<std::int16_t>(x + 2 * dx);
        p.pose = facing;
        f.moved = 1;
        f.landed = 1;
    } else if (side == '+') {  // L10
        push_block(s, dx < 0 ? Side::left : Side::right, fx);
    }
}

// The move table: P1, F, P2, U1, U2, L1..L10, R1..R10, D1..D3.
void move_table(LevelState& s, Effects& fx) {
    PlayerState& p = s.player;
    StepFlags& f = s.flags;
    const StepSnapshot& snap = s.snapshot;
    const int y = p.player_y;

    if (snap.cell_here == 'f') {  // P1
        f.ladder_vanished = 1;
        p.pose = 1;
    }
    // F. A disappearing ladder in the bottom row has the solid row below it:
    // the row applies, but the fall out of the field is refused.
    if (snap.cell_here == 'f' && !inside_field(p.player_x, y + 1)) return;
    if (snap.cell_here == 'f' || (p.pose != 3 && !holds_figure_up(snap.cell_below, s.exit_open()))) {
        p.player_y = static_cast<std::int16_t>(y + 1);
        f.moved = 1;
        f.landed = 1;
        return;
    }
    if (snap.cell_below == 'i') {  // P2: ice keeps a sideways direction going
        if (s.previous_direction == Direction::right) s.direction = Direction::right;
        if (s.previous_direction == Direction::left) s.direction = Direction::left;
    }
    switch (s.direction) {
        case Direction::up:
            if (snap.cell_above == 'l') {  // U1
                p.player_y = static_cast<std::int16_t>(y - 1);
                p.pose = 3;
                f.moved = 1;
            } else if (snap.cell_above == 'u') {  // U2
                // Past a one-way ladder in the top row lies no field: refused.
                if (!inside_field(p.player_x, y - 2)) return;
                p.player_y = static_cast<std::int16_t>(y - 2);
                p.pose = 3;
                f.moved = 1;
            }
            return;
        case Direction::left:
            sideways_rows(s, -1, fx);
            return;
        case Direction::right:
            sideways_rows(s, +1, fx);
            return;
        case Direction::down:
            if (snap.cell_below == 'l') {  // D1
                p.player_y = static_cast<std::int16_t>(y + 1);
                p.pose = 3;
                f.moved = 1;
                f.landed = 1;
            } else if (snap.cell_below == 'd') {  // D2
                // Past a one-way ladder in the bottom row lies no field: refused.
                if (!inside_field(p.player_x, y + 2)) return;
                p.player_y = static_cast<std::int16_t>(y + 2);
                p.pose = 3;
                f.moved = 1;
                f.landed = 1;
            } else if (p.pose == 3 && can_step_down_from_ladder(snap.cell_below, s.exit_open())) {
                p.player_y = static_cast<std::int16_t>(y + 1);  // D3
                p.pose = 1;
                f.moved = 1;
                f.landed = 1;
            }
            return;
        default:
            return;
    }
}

void step_sound(const LevelState& s, Effects& fx) {
    if (s.sound_effects != 1 || fx.discarded) return;
    switch (s.direction) {
        case Direction::up:
            fx.tone(1000, 1);
            fx.tone(1250, 1);
            break;
        case Direction::left:
        case Direction::right:
            fx.tone(500, 1);
            break;
        case Direction::down:
            fx.tone(1000, 1);
            fx.tone(750, 1);
            break;
        default:
            break;
    }
}

// E9: only the figure's old and new cells, and what points 3 to 6 restore.
void redraw(LevelState& s, Effects& fx) {
    StepFlags& f = s.flags;
    const StepSnapshot& snap = s.snapshot;
    f.moved = 0;
    const bool show = !fx.discarded;
    if (show) fx.draw(sprite::empty, snap.start_x, snap.start_y);
    if (f.ladder_vanished) {
        if (show && s.vanished_ladder.x != 0)
            fx.draw(sprite::empty, s.vanished_ladder.x, s.vanished_ladder.y);
        f.ladder_vanished = 0;
    }
    if (!show) return;
    const TileCode start = cell_at(s, snap.start_x, snap.start_y);
    if (start == '_' || start == '|') {
        draw_every(s, '|', sprite::lever_up, fx);
        draw_every(s, '_', sprite::lever_down, fx);
    }
    if (is_teleport(start)) {
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 20; ++x)
                if (is_teleport(s.level_grid.at(x, y))) fx.draw(sprite::teleport, x, y);
    }
    if (start == 'l' && snap.start_pose == 3) fx.draw(sprite::ladder, snap.start_x, snap.start_y);
    fx.draw(sprite::figure_right + s.player.pose - 1, s.player.player_x, s.player.player_y);
    if (f.brick_fell) fx.draw(sprite::falling_brick, snap.start_x, snap.start_y);
}

// E1 to E13.
void end_of_step(LevelState& s, Effects& fx) {
    StepFlags& f = s.flags;
    const StepSnapshot& snap = s.snapshot;
    // E1 to E5; a teleport started by the landing checks comes back to E1.
    for (;;) {
        if (snap.cell_here == 'b' || snap.cell_here == 'f') {  // E1
            s.level_grid.at(snap.start_x, snap.start_y) = ' ';
            f.vanish_sound = 1;
        }
        if (f.vanish_sound) {
            vanish_sound(s, fx);
            f.vanish_sound = 0;
        }
        if (s.disks_collected != snap.disks_collected) {  // E2
            disk_sound(s, fx);
            add_checked(s.score, 250, fx);
        }
        if (f.moved) step_sound(s, fx);  // E3
        if (f.cube_collected) {          // E4
            cube_sound(s, fx);
            f.cube_collected = 0;
        }
        if (f.landed && landing_checks(s, fx)) continue;  // E5
        break;
    }
    // E6: the exit check.
    if (cell_at(s, s.player.player_x, s.player.player_y) == 'e' && s.exit_open())
        s.level_complete = 1;
    if (f.moved) crumbling_bridge_rule(s, fx);  // E7
    falling_brick_rule(s, fx);                  // E8 (clears brick_fell first)
    if (f.moved) redraw(s, fx);                 // E9
    animate_tiles(s, fx);                       // E10
    if (s.died) death_sequence(s, fx);          // E11
    if (!fx.discarded) fx.step_delay(1);        // E12
    // E13: the loop reads the outcome flags.
}

}  // namespace

void set_step_input(LevelState& s, Direction direction, std::uint8_t key) {
    s.previous_direction = s.direction;
    s.direction = direction;
    s.key = key;
}

void player_step(LevelState& s, Effects& fx) {
    // 0. The falling sweep of a level that is being left.
    if (s.quit_level || s.gave_up) falling_sweep(s, fx);
    // 1. Cheat keys.
    if (s.cheat_mode) {
        if (s.key == 'L') add_checked(s.lives, 1, fx);
        if (s.key == 'C') {
            s.level_complete = 1;
            // The end of step compares with a snapshot; take this step's so
            // that nothing of the previous step (a disk, a landing) counts twice.
            take_snapshot(s);
            end_of_step(s, fx);
            return;
        }
    }
    // 2. A level being left takes no step and no step delay.
    if (s.gave_up || s.quit_level) return;
    // 3. Snapshot.
    take_snapshot(s);
    // 4. Lever.
    const TileCode here = s.snapshot.cell_here;
    if ((here == '_' || here == '|') && (s.direction == Direction::end || s.key == ' ')) {
        flip_lever(s, fx);
        end_of_step(s, fx);
        return;
    }
    // 5. Move decision.
    move_table(s, fx);
    end_of_step(s, fx);
}

}  // namespace qp6

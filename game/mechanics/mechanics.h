// The rules of level play: the state of a level being played, one step of
// the player figure and every tile rule. No screen and no speaker here: all
// drawing, tones, pauses and random numbers go through Effects, so the same
// player_step runs in the game, in tests and in a solver.
//
// Playing a level without a screen:
//     LevelState state;  DiscardEffects none;
//     build_level(state, plain_cells, false, none);
//     set_step_input(state, Direction::right, 0);  player_step(state, none);
// A LevelState is plain data: copy it to branch, compare or hash its
// level_grid.cells, player, previous_direction and disks_collected.
#pragma once

#include <array>
#include <cstdint>

#include "common/tile_codes.h"

namespace qp6 {

using common::Grid;
using common::no_tile;
using common::TileCode;

// What the rules ask of the outside world. The game draws on the screen and
// plays the speaker; a test records; a solver discards. With discarded set
// the rules skip every effect (and the scans and random draws that only
// feed effects), so a step costs no more than its rules.
class Effects {
  public:
    virtual ~Effects() = default;
    // Sprite 1..43 of the bank at cell (x, y), opaquely or by exclusive-or.
    virtual void draw(int sprite, int x, int y) = 0;
    virtual void draw_xor(int sprite, int x, int y) = 0;
    // User-art slot 0..9 at cell (x, y), opaquely (level set-up only).
    virtual void draw_user_art(int slot, int x, int y) = 0;
    // A tone of hz for ticks clock ticks (the caller checks sound_effects).
    virtual void tone(int hz, double ticks) = 0;
    // count step delays.
    virtual void step_delay(int count) = 0;
    // A uniform random number in [0, 1).
    virtual double random() = 0;
    // A 16-bit addition overflowed (the value was kept).
    virtual void overflow() = 0;

    bool discarded = false;
};

// Effects that go nowhere, for a solver and benchmarks.
class DiscardEffects final : public Effects {
  public:
    DiscardEffects() { discarded = true; }
    void draw(int, int, int) override {}
    void draw_xor(int, int, int) override {}
    void draw_user_art(int, int, int) override {}
    void tone(int, double) override {}
    void step_delay(int) override {}
    double random() override { return 0.0; }
    void overflow() override {}
};

// Sprite numbers of the game's bank that the rules draw.
namespace sprite {
constexpr int energy_cube = 3, bridge = 4, exit = 5, exit_alternate = 6, falling_brick = 7;
constexpr int icy_brick = 8, disk = 9, ladder = 10, ladder_down = 11, ladder_up = 12;
constexpr int one_way_left = 13, one_way_left_alternate = 14, fire = 17, fire_alternate = 18;
constexpr int lever_up = 19, lever_down = 20, blink_170 = 21, blink_170_alternate = 22;
constexpr int one_way_right = 23, one_way_right_alternate = 24;
constexpr int figure_right = 25, figure_left = 26, figure_climbing = 27, start = 26;
constexpr int teleport = 30, blink_219 = 31, blink_219_alternate = 32, star = 33;
constexpr int pound = 34, dollar = 35, dead_figure = 36, brick = 37, block = 40, empty = 41;
constexpr int blink_a = 1, blink_a_alternate = 2;
}  // namespace sprite

enum class Direction : std::uint8_t { none, up, down, left, right, end, del };

struct PlayerState {
    std::int16_t player_x = 1;
    std::int16_t player_y = 1;
    std::int16_t pose = 1;  // 1 facing right, 2 facing left, 3 climbing
};

// Taken at the start of each step; the move table tests these copies.
struct StepSnapshot {
    std::int16_t start_x = 0;
    std::int16_t start_y = 0;
    std::int16_t start_pose = 1;
    std::int16_t disks_collected = 0;
    TileCode cell_here = no_tile;
    TileCode cell_left = no_tile;
    TileCode cell_right = no_tile;
    TileCode cell_above = no_tile;
    TileCode cell_below = no_tile;
};

struct StepFlags {
    std::uint8_t moved = 0;
    std::uint8_t landed = 0;
    std::uint8_t ladder_vanished = 0;
    std::uint8_t brick_fell = 0;
    std::uint8_t vanish_sound = 0;
    std::uint8_t cube_collected = 0;
};

struct TeleportCell {
    std::int16_t x = 0;
    std::int16_t y = 0;
};
// One pair "U".."^": the first two cells of that code in scan order.
struct TeleportPair {
    std::int16_t count = 0;
    std::array<TeleportCell, 2> ends{};  // end 1, end 2
};

// Advanced once per step and kept from level to level.
struct AnimationCounters {
    std::int16_t fire = 0;
    std::int16_t exit = 0;
    std::int16_t arrow = 0;
    std::int16_t blink_170 = 0;
    std::int16_t blink_a = 0;
    std::int16_t blink_219 = 0;
};

// Everything a step reads and writes. Plain data: cheap to copy and compare.
struct LevelState {
    Grid level_grid;
    Grid switch_grid;
    std::array<TeleportPair, 10> teleports{};
    std::int16_t disks_in_level = 0;
    std::int16_t disks_collected = 0;
    std::uint8_t blinker = 0;

    PlayerState player;
    StepSnapshot snapshot;
    StepFlags flags;
    // The cell of the ladder that vanished in this step, for the redraw.
    TeleportCell vanished_ladder;

    // Inputs of a step, set by the in-level loop.
    Direction direction = Direction::none;
    Direction previous_direction = Direction::none;
    std::uint8_t key = 0;  // the one-character key of this pass, upper case; 0 for none

    // The game's own counters and settings, shared with the shell.
    std::int16_t lives = 5;
    std::int16_t score = 0;
    std::int16_t sound_effects = 1;
    std::int16_t cheat_mode = 0;

    // Level outcome.
    std::int16_t died = 0;
    std::int16_t level_complete = 0;
    std::int16_t gave_up = 0;
    std::int16_t quit_level = 0;

    AnimationCounters animation;

    bool exit_open() const { return disks_collected == disks_in_level; }
    bool level_ended() const { return died || level_complete || gave_up || quit_level; }
};

// The tile code the rules see at (x, y): no tile outside the field, except
// the row below it, which acts as a brick.
TileCode cell_at(const LevelState& state, int x, int y);
bool inside_field(int x, int y);

// 16-bit game arithmetic: an overflowing result is reported and the value
// stays as it was.
void add_checked(std::int16_t& value, int amount, Effects& fx);

// Level set-up from the plain source cells: draws every cell, fills the level
// and switch grids, the teleport table, the disk count, the blinker flag and
// the start cell, and resets the per-level values. The animation counters,
// lives and score are left alone.
void build_level(LevelState& state, const Grid& source, bool reveal_disappearing, Effects& fx);

// The in-level loop's share of a pass, before the step: the last direction
// becomes previous_direction, then this pass's direction and key are set
// (key: the one-character key upper-cased, 0 for none or an extended key).
void set_step_input(LevelState& state, Direction direction, std::uint8_t key);

// One step of the player figure.
void player_step(LevelState& state, Effects& fx);

// The tile rules the step calls.
void flip_lever(LevelState& state, Effects& fx);
void teleport_player(LevelState& state, TileCode teleport, Effects& fx);
enum class Side { left, right };
void push_block(LevelState& state, Side side, Effects& fx);
// Returns true when the figure teleported (the step goes back to point E1).
bool landing_checks(LevelState& state, Effects& fx);
void crumbling_bridge_rule(LevelState& state, Effects& fx);
void falling_brick_rule(LevelState& state, Effects& fx);
void animate_tiles(LevelState& state, Effects& fx);
void death_sequence(const LevelState& state, Effects& fx);

// Drawing a kind: every cell of the field holding code gets sprite.
void draw_every(const LevelState& state, TileCode code, int sprite, Effects& fx);

// The sounds (each plays only when sound_effects is 1).
void falling_sweep(const LevelState& state, Effects& fx);
void vanish_sound(const LevelState& state, Effects& fx);
void disk_sound(const LevelState& state, Effects& fx);
void cube_sound(const LevelState& state, Effects& fx);

}  // namespace qp6

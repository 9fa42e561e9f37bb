// The game's program-wide state: what lives for the whole run and is shared
// by the shell, the world map, level play and the mechanics.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/episode.h"
#include "pc/pc.h"

namespace qp6 {

// Level outcome flags, cleared before each level (read by the map and the
// user-level player, set by the in-level loop and the mechanics).
struct LevelOutcome {
    std::int16_t died = 0;
    std::int16_t level_complete = 0;
    std::int16_t gave_up = 0;
    std::int16_t quit_level = 0;
};

struct GameState {
    // Settings, renewed from QUILPAP6.CFG at every (re)start.
    std::int16_t sound_effects = 0;  // 1 on, 2 off (any other value: no effects)
    std::int16_t music = 0;          // 1 on, 0 off

    std::int16_t cheat_mode = 0;
    std::int16_t reveal_disappearing = 0;

    std::int16_t lives = 5;
    std::int16_t score = 0;
    LevelOutcome outcome;
    std::int16_t game_won = 0;
    std::int16_t game_lost = 0;

    std::string disk_tile_code = "%";
    std::int16_t built_in_levels = 12;

    // Level table: levels 0..12, rows 0..9, as stored in levels.qp6.
    std::array<std::array<std::string, 10>, 13> level_table{};
    // Completion table: 1 when that built-in level was completed this game.
    std::array<std::int16_t, 13> completion{};

    // Sprite bank (1..43; index 0 unused) and user-art slots 0..9.
    std::array<pc::Image, 44> sprites{};
    std::array<pc::Image, 10> user_art{};

    // User levels and the error handler's context.
    std::int16_t user_level_flag = 0;  // 1 while a user level is chosen or played
    std::string user_level_file;
    std::int16_t command_line_user_level = 0;
    std::string command_line_user_level_file;
    // 1 listing user levels, 2 opening one, 3 the kept run's own file: its
    // failures are only noted in kept_run_error, never shown on the screen.
    std::int16_t error_context = 0;
    std::int16_t kept_run_error = 0;
    std::int16_t no_user_levels = 0;
    std::int16_t user_level_missing = 0;

    std::int16_t restart_flag = 0;

    // The episode played in place of the built-in levels and the shipped
    // map (quilpap6 --episode DIR); none when its levels is 0.
    common::Episode episode;
    bool playing_episode() const { return episode.levels > 0; }
    // Where a file the run writes for itself lives: in the episode's folder
    // when one is played, so that its run is its own, else in the current
    // directory beside QUILPAP6.CFG.
    std::string run_file(const std::string& name) const {
        return playing_episode() ? common::episode_file_label(episode, name) : name;
    }
};

extern GameState game;

// 16-bit arithmetic of the game state: an overflowing result is error 6 for
// the error handler and the value stays as it was.
void add_checked(std::int16_t& value, int amount);

}  // namespace qp6

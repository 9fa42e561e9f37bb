// Level play: the set-up of a level and the in-level loop.
#pragma once

namespace qp6 {

// Which level to set up: a built-in level number 1..12 from the level table,
// or (level_number 0) the user level named by game.user_level_file.
struct LevelSource {
    int level_number = 0;
    bool user_level() const { return level_number == 0; }
};

// Builds the grids and draws the level. Returns false when a user level file
// could not be opened (the user-level-missing flag is then set and nothing is
// to be played).
bool set_up_level(const LevelSource& source);

// Runs the in-level loop until an outcome flag is set; clears the screen.
void play_level();

}  // namespace qp6

// Entry points of the game shell that the other subsystems call.
#pragma once

#include <string>

namespace qp6 {

// The program's error handler (installed at entry).
void handle_error(int error_number);

// Switch to text mode, clear, suspend the music, set the restart flag and
// continue at the restart entry. Does not return.
[[noreturn]] void restart_game();
// Set the restart flag and continue at the restart entry in the current mode.
[[noreturn]] void go_to_restart_entry();
// Show the main menu (with a mouse reset) without going through the restart
// entry: the user-level player's back-out. Does not return.
[[noreturn]] void go_to_main_menu();

// The endings (lose when game_lost / game_over, otherwise win). Do not return.
[[noreturn]] void show_ending(bool game_over);

// Play a user level: the menu route or the command-line route. Does not return.
[[noreturn]] void play_user_level();

}  // namespace qp6

// The way back to the restart entry: thrown from wherever a game or a user
// level ends, and caught only by the shell's restart loop.
#pragma once

namespace qp6 {

// Thrown by go_to_restart_entry / restart_game; the restart loop takes it.
struct RestartEntry {};

// Switch to text mode, clear, suspend the music, set the restart flag and
// continue at the restart entry. Does not return.
[[noreturn]] void restart_game();
// Set the restart flag and continue at the restart entry in the current mode.
[[noreturn]] void go_to_restart_entry();

}  // namespace qp6

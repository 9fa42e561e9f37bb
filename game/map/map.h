// The world map: where a game of the built-in levels is played from.
#pragma once

namespace qp6 {

// The main menu's Play choice. Reads the map, then runs the map screen until
// the game ends in an ending or goes back to the menu. Does not return.
[[noreturn]] void start_game();

}  // namespace qp6

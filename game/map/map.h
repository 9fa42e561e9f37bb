// The world map: where a game of the built-in levels is played from.
#pragma once

namespace qp6 {

// How a game on the map ended: the lives ran out, or every level is done.
enum class GameEnd { lost, won };

// The main menu's Play choice. Reads the map, then runs the map screen until
// the game ends, with the screen cleared for its ending; quitting goes back
// to the menu through the restart entry and does not return.
[[nodiscard]] GameEnd start_game();

}  // namespace qp6

// The world map: where a game of the built-in levels is played from.
#pragma once

#include <optional>

#include "game/session/kept_run.h"

namespace qp6 {

// How a game on the map ended: the lives ran out, or every level is done.
enum class GameEnd { lost, won };

// The main menu's Play choice. Reads the map, then runs the map screen until
// the game ends, with the screen cleared for its ending; quitting goes back
// to the menu through the restart entry and does not return. A continued
// run starts where it was kept.
[[nodiscard]] GameEnd start_game(const std::optional<KeptRun>& continued = std::nullopt);

}  // namespace qp6

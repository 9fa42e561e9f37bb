// The host's title (the window's, the page's) names where the player is:
// the menu, the map with the levels done, a level by number and name, a
// user level by its file. It is outside the emulated screen, which never
// shows these words.
#pragma once

#include <string>
#include <vector>

namespace qp6 {

inline constexpr const char* game_title = "The Quill Papers 6";

// The name of built-in level n, "" when it has none (an episode's levels
// have none): the one place the titles look names up.
const std::string& level_name(int level_number);

// "The Quill Papers 6 - Map (3 of 12 done)", and, while the figure stands at
// the entrances of levels (one step from entering them), those levels after
// it: "... - Level 10: Engine Room". An episode's folder follows the game's
// name: "The Quill Papers 6 - OUTPOST - Map ...".
std::string map_title(int levels_done, int built_in_levels, const std::vector<int>& entrances);
// "The Quill Papers 6 - Level 10: Engine Room".
std::string level_title(int level_number);
// "The Quill Papers 6 - DOCKING.LEV".
std::string user_level_title(const std::string& file_name);

}  // namespace qp6

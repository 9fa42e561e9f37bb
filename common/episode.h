// An episode: a level maker's own world map and levels in one folder, played
// by the game in place of the shipped ones (quilpap6 --episode DIR) and
// checked by qp6 check-episode. The folder holds MAP.TXT (nine plain rows of
// the map, as qp6 unpack-map writes them), the levels 1.LEV up to 12.LEV as
// the level editor writes them, one for each entrance "A" onwards, and the
// pictures the levels name. Names are matched without regard to case.
//
// The folder is read here from the host's files, whole, before the emulated
// PC starts: a folder that is no sound episode is refused with one message
// naming the file, so a game never stops half-way on a level maker's slip.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/tile_codes.h"

namespace common {

inline constexpr const char* episode_map_name = "MAP.TXT";
inline constexpr int episode_max_levels = 12;

struct Episode {
    std::string folder;    // as given
    std::string map_file;  // "DIR/MAP.TXT", its name as found
    Grid map;              // the map's cells, the start "!" kept
    int start_x = 0, start_y = 0;
    // Levels 1..levels, one for each of the entrances "A" onwards.
    int levels = 0;
    std::array<std::string, 13> level_files{};  // "DIR/1.LEV", names as found
    std::array<Grid, 13> level_grids{};
};

// "DIR/NAME": a file of the episode, as messages name it and the game opens
// it.
std::string episode_file_label(const Episode& episode, const std::string& name);

// Reads and checks the folder. False, with `problem` one line naming the
// file ("EP/3.LEV: not found (the map's entrance C leads to it)"), for a
// folder that is no episode: no MAP.TXT or one that does not parse (only
// "-", "A" to "L", "=", "0", "!" and blanks, rows of at most 20 cells, nine
// rows, exactly one start), entrances that are not "A" onwards each once,
// a level missing or not parsing (nine rows of 20 tile codes), a level the
// map has no entrance for, a picture name that leads out of the folder or
// a picture that is not in it.
bool read_episode(const std::string& folder, Episode& episode, std::string& problem);

// What keeps the map from joining every entrance to the start, whatever
// order the levels are completed in (a completed entrance blocks the way,
// and the figure steps off it onto the first path beside it): one line
// each, none for a sound map.
std::vector<std::string> map_route_problems(const Episode& episode);

// The entrance of level n ("A" for 1).
constexpr char entrance_letter(int level) {
    return static_cast<char>('A' + level - 1);
}

}  // namespace common

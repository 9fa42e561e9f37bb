// The level files: the built-in levels.qp6 and the user levels (.LEV).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace common {

// Levels 0..12, rows 0..9 (level 0 and row 0 unused), rows as stored.
using LevelTable = std::array<std::array<std::string, 10>, 13>;

// Opens levels.qp6 (shipped), reads 12 x 9 lines whole, closes it. A line
// past the end is error 62 and that row stays as it was.
void read_built_in_levels(LevelTable& table);

struct UserLevel {
    std::array<std::string, 10> rows;   // rows 1..9 as read (row 0 unused)
    std::array<std::string, 10> names;  // user-art names for slots 0..9
};

// Reads a .LEV file: nine rows whole, then up to ten list items as names
// (an empty item still uses its slot). Returns false when the file could not
// be opened (the error went to the handler); rows that could not be read
// keep their previous text.
bool read_user_level(const std::string& name, UserLevel& level);

// The lines the level editor writes: the nine rows, then names 0 up to the
// highest non-empty one, or one empty line when none is set.
std::vector<std::string> user_level_lines(const std::array<std::string, 10>& rows,
                                          const std::array<std::string, 10>& names);

}  // namespace common

// The names of the twelve built-in levels, shipped beside the game's data as
// LEVNAMES.TXT (one a line, level 1 first) for the titles the host shows
// outside the emulated screen; no screen of the game shows them.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace common {

inline constexpr const char* level_names_file = "LEVNAMES.TXT";

// Index 1..12; index 0 and any level the file does not name stay empty.
using LevelNames = std::array<std::string, 13>;

// Lines ended by CR LF or LF; blanks around a name are dropped, lines after
// the twelfth ignored.
LevelNames parse_level_names(const std::string& text);

// Reads the file from the first of the directories that holds it, its name
// matched without regard to case. A title is a nicety: a missing or
// unreadable file gives empty names and never reaches the error handler.
LevelNames read_level_names(const std::vector<std::string>& directories);

// From the current directory, then the program's shipped data directory: the
// places the game's own shipped files are looked for.
LevelNames read_shipped_level_names();

}  // namespace common

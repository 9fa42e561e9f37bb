// The words of the host's titles, and the level names they use.
#include "game/session/host_titles.h"

#include <cctype>

#include "common/level_names.h"

namespace qp6 {

namespace {

std::string named_level(int level_number) {
    std::string text = "Level " + std::to_string(level_number);
    const std::string& name = level_name(level_number);
    return name.empty() ? text : text + ": " + name;
}

}  // namespace

const std::string& level_name(int level_number) {
    // Read once: the names are shipped data and do not change during a run.
    static const common::LevelNames names = common::read_shipped_level_names();
    static const std::string none;
    if (level_number < 1 || level_number >= static_cast<int>(names.size())) return none;
    return names[static_cast<size_t>(level_number)];
}

std::string map_title(int levels_done, int built_in_levels, int entrance_level) {
    std::string text = std::string(game_title) + " - Map (" + std::to_string(levels_done) + " of " +
                       std::to_string(built_in_levels) + " done)";
    if (entrance_level > 0) text += " - " + named_level(entrance_level);
    return text;
}

std::string level_title(int level_number) {
    return std::string(game_title) + " - " + named_level(level_number);
}

std::string user_level_title(const std::string& file_name) {
    // As DOS shows a name: in capitals, whatever case it was typed in.
    std::string shown = file_name;
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return std::string(game_title) + " - " + shown;
}

}  // namespace qp6

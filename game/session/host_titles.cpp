// The words of the host's titles, and the level names they use.
#include "game/session/host_titles.h"

#include <cctype>
#include <filesystem>

#include "common/level_names.h"
#include "game/session/game_state.h"

namespace qp6 {

namespace {

std::string in_capitals(std::string text) {
    // As DOS shows a name, whatever case it was typed in.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The game, and the episode played in place of its own levels.
std::string game_part() {
    if (!game.playing_episode()) return game_title;
    std::filesystem::path folder(game.episode.folder);
    if (folder.filename().empty()) folder = folder.parent_path();  // "EP/"
    return std::string(game_title) + " - " + in_capitals(folder.filename().string());
}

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
    // An episode's levels have numbers only.
    if (game.playing_episode()) return none;
    if (level_number < 1 || level_number >= static_cast<int>(names.size())) return none;
    return names[static_cast<size_t>(level_number)];
}

std::string map_title(int levels_done, int built_in_levels, const std::vector<int>& entrances) {
    std::string text = game_part() + " - Map (" + std::to_string(levels_done) + " of " +
                       std::to_string(built_in_levels) + " done)";
    for (size_t i = 0; i < entrances.size(); ++i)
        text += (i == 0 ? " - " : ", ") + named_level(entrances[i]);
    return text;
}

std::string level_title(int level_number) {
    return game_part() + " - " + named_level(level_number);
}

std::string user_level_title(const std::string& file_name) {
    return std::string(game_title) + " - " + in_capitals(file_name);
}

}  // namespace qp6

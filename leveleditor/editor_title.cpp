// The level editor's title words (see editor_title.h).
#include "leveleditor/editor_title.h"

#include <cctype>

namespace tileplan {

namespace {

std::string numbered(const char* what, int number) {
    return std::string(what) + " " + std::to_string(number);
}

}  // namespace

std::string tile_description(TileCode code, const UserArtNames& names) {
    using common::TileKind;
    switch (common::tile_kind(code)) {
        case TileKind::no_tile:
            return "no tile";
        case TileKind::empty:
            return "empty";
        case TileKind::brick:
            return "brick";
        case TileKind::disappearing_brick:
            return "disappearing brick";
        case TileKind::disappearing_ladder:
            return "disappearing ladder";
        case TileKind::hidden_ladder:
            return "hidden ladder";
        case TileKind::ladder:
            return "ladder";
        case TileKind::one_way_ladder_up:
            return "one-way ladder up";
        case TileKind::one_way_ladder_down:
            return "one-way ladder down";
        case TileKind::one_way_brick_left:
            return "one-way brick left";
        case TileKind::one_way_brick_right:
            return "one-way brick right";
        case TileKind::crumbling_bridge:
            return "crumbling bridge";
        case TileKind::icy_brick:
            return "icy brick";
        case TileKind::falling_brick:
            return "falling brick";
        case TileKind::fire:
            return "fire";
        case TileKind::disk:
            return "disk";
        case TileKind::energy_cube:
            return "energy cube";
        case TileKind::exit:
            return "exit";
        case TileKind::start:
            return "start point";
        case TileKind::teleport:
            return numbered("teleport", common::teleport_number(code));
        case TileKind::pushable_block:
            return "pushable block";
        case TileKind::switchable_brick:
            return numbered("brick of lever", common::lever_of_switchable(code)) +
                   (common::switchable_starts_as_brick(code) ? " (on)" : " (off)");
        case TileKind::lever:
            return numbered("lever", code - '0');
        case TileKind::blinking_decoration:
            return "blinking decoration";
        case TileKind::decoration:
            return "decoration";
        case TileKind::user_art: {
            const int slot = code - 200;
            const std::string& name = names[static_cast<size_t>(slot)];
            return numbered("user art", slot) + (name.empty() ? "" : " (" + name + ")");
        }
        case TileKind::lever_up:
            return "lever up";
        case TileKind::lever_down:
            return "lever down";
        case TileKind::other:
            break;
    }
    return numbered("unknown code", code);
}

std::string editor_title(const std::string& file_name, bool level_saved) {
    std::string shown = file_name;
    // As DOS shows a name: in capitals, whatever case it was typed in.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (shown.empty()) shown = "new level";
    return "TILEPLAN - " + shown + (level_saved ? "" : " (not saved)");
}

std::string editor_title_at(const std::string& file_name, bool level_saved, PointerCell cell,
                            TileCode code, const UserArtNames& names) {
    return editor_title(file_name, level_saved) + " - cell " + std::to_string(cell.column) + "," +
           std::to_string(cell.row) + ": " + tile_description(code, names);
}

}  // namespace tileplan

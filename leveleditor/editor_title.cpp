// The level editor's title words (see editor_title.h).
#include "leveleditor/editor_title.h"

#include <cctype>

namespace tileplan {

namespace {

std::string numbered(const char* what, int number) {
    return std::string(what) + " " + std::to_string(number);
}

}  // namespace

// Sorts the code into a kind first, since the number is worked out differently for each kind; a
// code without a named kind still gets words.
std::string tile_description(TileCode code, const UserArtNames& names) {
    using common::TileKind;
    const TileKind kind = common::tile_kind(code);
    switch (kind) {
        case TileKind::teleport:
            return numbered("teleport", common::teleport_number(code));
        case TileKind::switchable_brick:
            return numbered("brick of lever", common::lever_of_switchable(code)) +
                   (common::switchable_starts_as_brick(code) ? " (on)" : " (off)");
        case TileKind::lever:
            // A lever's code is its digit character, so '3' (51) less '0' (48) gives lever 3.
            return numbered("lever", code - '0');
        case TileKind::user_art: {
            // User-art codes count up from 200, so 204 is slot 4. The slot indexes the ten names
            // unchecked, which relies on tile_kind giving user_art for 200 to 209 only.
            const int slot = code - 200;
            const std::string& name = names[static_cast<size_t>(slot)];
            return numbered("user art", slot) + (name.empty() ? "" : " (" + name + ")");
        }
        default:
            // A null name falls through to the numeric text below.
            if (const char* name = common::tile_kind_name(kind)) return name;
            break;
    }
    return numbered("unknown code", code);
}

std::string editor_title(const std::string& file_name, bool level_saved) {
    std::string shown = file_name;
    // As DOS shows a name: in capitals, whatever case it was typed in.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Filled in after the capitals loop, so these words stay in lower case.
    if (shown.empty()) shown = "new level";
    return "TILEPLAN - " + shown + (level_saved ? "" : " (not saved)");
}

std::string editor_title_at(const std::string& file_name, bool level_saved, PointerCell cell,
                            TileCode code, const UserArtNames& names) {
    // Column comes before row: an unsaved docking.lev with '3' at column 5, row 3 ends
    // "DOCKING.LEV (not saved) - cell 5,3: lever 3".
    return editor_title(file_name, level_saved) + " - cell " + std::to_string(cell.column) + "," +
           std::to_string(cell.row) + ": " + tile_description(code, names);
}

}  // namespace tileplan

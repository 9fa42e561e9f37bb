// The words of the level editor's host title (the window's, the page's): the
// level's file, whether it is saved, and on the editing screen the cell
// under the pointer and what it holds. Nothing here touches the PC.
#pragma once

#include <string>

#include "leveleditor/level_rules.h"

namespace tileplan {

// What a cell holds, in words: "ladder", "lever 3", "teleport 2",
// "user art 4 (TREE.PIC)".
std::string tile_description(TileCode code, const UserArtNames& names);

// "TILEPLAN - DOCKING.LEV", with " (not saved)" while unsaved; a level
// never loaded or saved is the "new level". file_name as it was typed.
std::string editor_title(const std::string& file_name, bool level_saved);

// The same with the cell under the pointer: "... - cell 5,3: ladder".
std::string editor_title_at(const std::string& file_name, bool level_saved, PointerCell cell,
                            TileCode code, const UserArtNames& names);

}  // namespace tileplan

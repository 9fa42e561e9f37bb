// The level editor's program-wide state and the procedures of its two
// halves: the graphical editing screen and the text-mode menu with its files.
#pragma once

#include <array>
#include <string>

#include "common/picture.h"
#include "common/undo_history.h"
#include "leveleditor/level_rules.h"
#include "pc/pc.h"

namespace tileplan {

// The 7x7 marks cut from the font's glyphs.
struct TileMarks {
    std::array<pc::Image, 10> digits;
    pc::Image on;       // "O"
    pc::Image off;      // "X"
    pc::Image warning;  // "!"
};

struct EditorState {
    Grid grid;  // the level in memory, columns 1..20, rows 1..9
    UserArtNames user_art_names;
    TilePalette palette;
    TileCode current_tile = '#';
    pc::Image current_tile_image;
    bool level_saved = true;
    // The file the level was loaded from or saved to, as named; empty for a
    // new level. For the host's title.
    std::string file_name;
    bool sound_on = true;
    common::EditorSpriteBank sprites;
    TileMarks marks;
    // The editing screen's undo and redo (Ctrl+Z, Ctrl+Y) of the level grid;
    // cleared when a new, loaded or imported level replaces it.
    common::UndoHistory<Grid> history;
};

enum class ScreenMode { level, palette };

// The editing screen.
void prepare_tile_images(EditorState& state);
void draw_screen(const EditorState& state, ScreenMode mode);
void editing_screen(EditorState& state);
// The host's title for the level in memory (and the cell under the pointer
// on the editing screen).
void show_title(const EditorState& state);

// The menu and its files.
void save_dialogue(EditorState& state, bool from_editing_screen);
// A level file that could not be written: the error as the handler shows
// it, then a key (text mode). The level in memory stays as it is.
void report_unwritten_level(int error_number);

// F5 on the editing screen: the level in memory played in the game, then
// the editing screen again as it was.
void play_test(EditorState& state);
void run_tileplan();

}  // namespace tileplan

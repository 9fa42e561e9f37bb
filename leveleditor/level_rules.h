// The level editor's rules, kept apart from the screen and the files: what a
// key does to a cell, how a cell is drawn, the import conversion, the level
// check and the lines a level is saved as. Nothing here touches the PC.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/tile_codes.h"

namespace tileplan {

using common::Grid;
using common::TileCode;
using UserArtNames = std::array<std::string, 10>;

constexpr int grid_columns = 20;
constexpr int grid_rows = 9;
constexpr int palette_rows = 5;

// The tile chooser's cells, rows 1..5 and columns 1..20 (index 0 unused).
using TilePalette = std::array<std::array<TileCode, grid_columns + 1>, palette_rows + 1>;

// Bricks along row 9, column 1 and column 20, blanks elsewhere (row 1 stays
// open); all user-art names empty.
void new_level(Grid& grid, UserArtNames& names);

// The five rows of the tile chooser.
TilePalette build_tile_palette();

// What the editing keys make of a cell's code.
TileCode digit_key_change(TileCode code, int digit);  // keys "0".."9"
TileCode partner_change(TileCode code);               // key "C"
TileCode v_key_change(TileCode code);                 // key "V"

// One character of a level of the previous game, as this game stores it.
TileCode import_conversion(unsigned char old_code);

// How one cell is drawn: the four steps of drawing a cell.
struct CellLook {
    enum class Mark { none, digit, warning };
    enum class State { none, on, off };
    int base_sprite = 0;  // editor sprite number; 0 draws nothing
    Mark mark = Mark::none;
    int mark_digit = 0;
    State state = State::none;
    int user_art_digit = -1;  // -1 for no user-art digit
};
CellLook cell_look(TileCode code);

// The cell under the mouse driver's pointer (x 0..639, y 0..199). A row
// above 9 is the status line.
struct PointerCell {
    int column = 1;
    int row = 1;
    bool over_grid() const {
        return row >= 1 && row <= grid_rows && column >= 1 && column <= grid_columns;
    }
    bool operator==(const PointerCell&) const = default;
};
PointerCell pointer_cell(int mouse_x, int mouse_y);
// The boxed program name at the left of the status line.
bool over_boxed_name(int mouse_x, int mouse_y);

// Numbers as this program shows them: sign or blank, digits, blank.
std::string number_text(int value);

// The lines of the check page up to its closing text.
std::vector<std::string> check_report(const Grid& grid);

// Row r of a file into the grid: character c is cell (c, r); a short line
// leaves the missing cells without a tile, characters after the 20th are
// ignored. With import_codes each character goes through import_conversion.
void set_row(Grid& grid, int row, const std::string& line, bool import_codes);

// The nine rows as saved: the 20 cells of each row from column 1.
std::array<std::string, 10> level_rows(const Grid& grid);

// Typed input without its leading and trailing blanks.
std::string trim_blanks(const std::string& text);
// A key in upper case (letters a..z only; extended keys unchanged).
std::string upper_key(const std::string& key);

// Whether a typed user-art name comes back from the level file as typed: the
// names are read as list items, so a comma would split it and a leading
// double quote would run on into the lines after it.
bool user_art_name_reloads(const std::string& typed);

// The slot a typed user-art number names: rounded to the nearest whole
// number, halves to the even neighbour; no slot when outside 0..9.
std::optional<int> user_art_slot(double typed);

}  // namespace tileplan

// The level editor's rules without the PC: key changes, cell looks, import,
// the check page, the saved rows and typed numbers.
#include "leveleditor/level_rules.h"

#include <gtest/gtest.h>

namespace tileplan {
namespace {

// Tests the editor's rules as plain calls on a grid, a tile code or a string, with no program
// started. The grid tests mostly begin with grid_from, which lays out a new level and then
// replaces its rows from the top, so rows that are not given keep their border bricks. Key changes
// and cell looks are tables instead: one test body runs once for each entry. Every test builds its
// own grid, so none depends on another having run.
Grid grid_from(const std::vector<std::string>& rows) {
    Grid grid;
    UserArtNames names;
    new_level(grid, names);
    // Rows count from 1 in the grid and from 0 in the list. The false keeps the characters as they
    // are; true would send them through the import conversion.
    for (size_t r = 0; r < rows.size(); ++r) set_row(grid, static_cast<int>(r + 1), rows[r], false);
    return grid;
}

TEST(NewLevel, BricksAlongBothSidesAndTheBottomOnly) {
    Grid grid;
    UserArtNames names;
    // A name left from an earlier level, so that the last loop shows new_level clearing it and not
    // just finding it empty.
    names[4] = "OLD.PIC";
    new_level(grid, names);
    for (int r = 1; r <= 9; ++r) {
        for (int c = 1; c <= 20; ++c) {
            // Row 1 is open between its two end bricks; only row 9 is filled right across.
            bool border = r == 9 || c == 1 || c == 20;
            EXPECT_EQ(grid.at(c, r), border ? '#' : ' ') << c << "," << r;
        }
    }
    for (const auto& name : names) EXPECT_EQ(name, "");
}

TEST(TilePalette, FiveRowsAsTheChooserShowsThem) {
    TilePalette palette = build_tile_palette();
    // The palette is indexed by row and then column, both from 1, the reverse of grid.at(c, r).
    auto row_text = [&](int r) {
        std::string text;
        for (int c = 1; c <= 20; ++c) text += static_cast<char>(palette[r][c]);
        return text;
    };
    EXPECT_EQ(row_text(1), "#vi<>-           lud");
    EXPECT_EQ(row_text(2), std::string(20, ' '));
    // Positions matter as much as codes, because the tutorial script of the example level tests
    // clicks on them: its choose(7, 3) must find '%' in column 7 of this row, and choose(20, 3)
    // must find 'm'.
    EXPECT_EQ(row_text(3), "U + e % o  x     0 m");
    EXPECT_EQ(row_text(4), std::string(20, ' '));
    // Compared as numbers, since many of these codes lie above 127. Columns 11 to 20 hold user
    // art, so the slot is the column less 11: column 14 gives code 203, slot 3.
    const TileCode row5[20] = {219, ' ', 'a', ' ', 156, '*', '$', ' ', 170, ' ',
                               200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
    for (int c = 1; c <= 20; ++c) EXPECT_EQ(palette[5][c], row5[c - 1]) << "column " << c;
}

struct KeyCase {
    TileCode before;
    char key;  // a digit, 'C' or 'V'
    TileCode after;
};

class EditingKeys : public ::testing::TestWithParam<KeyCase> {};

// The key picks the rule under test: 'C' calls partner_change, 'V' calls v_key_change, and
// anything else is taken as a digit. A table entry with another letter would pass a number outside
// 0 to 9.
TEST_P(EditingKeys, ChangeTheCellByItsCode) {
    const KeyCase& k = GetParam();
    TileCode after = k.key == 'C'   ? partner_change(k.before)
                     : k.key == 'V' ? v_key_change(k.before)
                                    : digit_key_change(k.before, k.key - '0');
    EXPECT_EQ(after, k.after) << "code " << k.before << " key " << k.key;
}

// Lever bricks come in pairs of letters, 'A' and 'B' for lever 0 up to 'S' and 'T' for lever 9. A
// digit n gives 'B' + 2n, so '#' with 3 becomes 'H', and even 'S' with 0 becomes 'B' rather than
// 'A'. C swaps the two letters of a pair. V swaps '#' with 'b' and 'l' with 'f'. Teleports and
// levers take the digit directly: 'U' with 7 is 85 + 7 = 92. Codes a key does not apply to come
// back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, EditingKeys,
    ::testing::Values(KeyCase{'#', '3', 'H'}, KeyCase{'H', 'C', 'G'}, KeyCase{'G', 'C', 'H'},
                      KeyCase{'A', 'C', 'B'}, KeyCase{'T', 'C', 'S'}, KeyCase{'S', '0', 'B'},
                      KeyCase{'U', '7', 92}, KeyCase{'^', '0', 'U'}, KeyCase{'0', '7', '7'},
                      KeyCase{'9', '0', '0'}, KeyCase{'e', '7', 'e'}, KeyCase{'b', '3', 'b'},
                      KeyCase{' ', '5', ' '}, KeyCase{'e', 'C', 'e'}, KeyCase{'#', 'C', '#'},
                      KeyCase{'#', 'V', 'b'}, KeyCase{'b', 'V', '#'}, KeyCase{'l', 'V', 'f'},
                      KeyCase{'f', 'V', 'l'}, KeyCase{'H', 'V', 'H'}, KeyCase{'#', '9', 'T'}));

using Mark = CellLook::Mark;
using State = CellLook::State;

// A base_sprite of 0 means no sprite and a user_art_digit of -1 means no user art. Slot 0 is a
// real slot, so 0 could not serve for "none" there.
struct LookCase {
    TileCode code;
    int base_sprite;
    Mark mark;
    int mark_digit;
    State state;
    int user_art_digit;
};

class CellLooks : public ::testing::TestWithParam<LookCase> {};

TEST_P(CellLooks, BaseImageAndMarks) {
    const LookCase& k = GetParam();
    CellLook look = cell_look(k.code);
    EXPECT_EQ(look.base_sprite, k.base_sprite) << "code " << k.code;
    EXPECT_EQ(look.mark, k.mark) << "code " << k.code;
    // The digit counts only when the mark is one; the 0 in the other table entries is a filler and
    // is not compared.
    if (k.mark == Mark::digit) {
        EXPECT_EQ(look.mark_digit, k.mark_digit) << "code " << k.code;
    }
    EXPECT_EQ(look.state, k.state) << "code " << k.code;
    EXPECT_EQ(look.user_art_digit, k.user_art_digit) << "code " << k.code;
}

// The digit follows from the code: 92 - 85 = 7 for a teleport, ('G' - 'A') / 2 = 3 for a lever
// brick, 209 - 200 = 9 for user art. 'f' and 'b' share the sprites of 'l' and '#', so the warning
// mark is all that tells them apart. The last entries pin that a blank, an unknown code and
// no_tile give an empty look.
INSTANTIATE_TEST_SUITE_P(Table, CellLooks,
                         ::testing::Values(LookCase{'a', 1, Mark::none, 0, State::none, -1},
                                           LookCase{'o', 3, Mark::none, 0, State::none, -1},
                                           LookCase{'-', 4, Mark::none, 0, State::none, -1},
                                           LookCase{'e', 5, Mark::none, 0, State::none, -1},
                                           LookCase{'v', 7, Mark::none, 0, State::none, -1},
                                           LookCase{'i', 8, Mark::none, 0, State::none, -1},
                                           LookCase{'%', 9, Mark::none, 0, State::none, -1},
                                           LookCase{'l', 10, Mark::none, 0, State::none, -1},
                                           LookCase{'f', 10, Mark::warning, 0, State::none, -1},
                                           LookCase{'d', 11, Mark::none, 0, State::none, -1},
                                           LookCase{'u', 12, Mark::none, 0, State::none, -1},
                                           LookCase{'<', 13, Mark::none, 0, State::none, -1},
                                           LookCase{'x', 17, Mark::none, 0, State::none, -1},
                                           LookCase{'0', 19, Mark::digit, 0, State::none, -1},
                                           LookCase{'9', 19, Mark::digit, 9, State::none, -1},
                                           LookCase{170, 21, Mark::none, 0, State::none, -1},
                                           LookCase{'>', 23, Mark::none, 0, State::none, -1},
                                           LookCase{'m', 25, Mark::none, 0, State::none, -1},
                                           LookCase{'U', 30, Mark::digit, 0, State::none, -1},
                                           LookCase{92, 30, Mark::digit, 7, State::none, -1},
                                           LookCase{'^', 30, Mark::digit, 9, State::none, -1},
                                           LookCase{219, 31, Mark::none, 0, State::none, -1},
                                           LookCase{'*', 33, Mark::none, 0, State::none, -1},
                                           LookCase{156, 34, Mark::none, 0, State::none, -1},
                                           LookCase{'$', 35, Mark::none, 0, State::none, -1},
                                           LookCase{'#', 36, Mark::none, 0, State::none, -1},
                                           LookCase{'b', 36, Mark::warning, 0, State::none, -1},
                                           LookCase{'+', 39, Mark::none, 0, State::none, -1},
                                           LookCase{'B', 36, Mark::digit, 0, State::on, -1},
                                           LookCase{'A', 0, Mark::digit, 0, State::off, -1},
                                           LookCase{'H', 36, Mark::digit, 3, State::on, -1},
                                           LookCase{'G', 0, Mark::digit, 3, State::off, -1},
                                           LookCase{'S', 0, Mark::digit, 9, State::off, -1},
                                           LookCase{'T', 36, Mark::digit, 9, State::on, -1},
                                           LookCase{200, 0, Mark::none, 0, State::none, 0},
                                           LookCase{209, 0, Mark::none, 0, State::none, 9},
                                           LookCase{' ', 0, Mark::none, 0, State::none, -1},
                                           LookCase{'h', 0, Mark::none, 0, State::none, -1},
                                           LookCase{common::no_tile, 0, Mark::none, 0, State::none,
                                                    -1},
                                           LookCase{'|', 0, Mark::none, 0, State::none, -1}));

// Digits move down by one, with '0' going to 219, while 'T', 'W' and 'Z' move up by one. 'S'
// stays, which fixes where the shift starts. '^' becomes 'x', as in stored levels '^' is teleport
// 9.
TEST(Import, ConversionTable) {
    const std::pair<char, TileCode> cases[] = {{'0', 219}, {'^', 'x'}, {'T', 'U'}, {'Z', '['},
                                               {'W', 'X'}, {'1', '0'}, {'9', '8'}, {'S', 'S'},
                                               {'#', '#'}, {' ', ' '}, {'x', 'x'}, {'m', 'm'}};
    for (auto [old_code, stored] : cases)
        EXPECT_EQ(import_conversion(static_cast<unsigned char>(old_code)), stored) << old_code;
}

TEST(SetRow, ShortLinesLeaveCellsWithoutTileAndLongLinesAreCut) {
    Grid grid;
    set_row(grid, 2, "#####", false);
    set_row(grid, 3, std::string(20, 'e') + "XYZ", false);
    // With true each character is converted: 'T' to 'U', '1' to '0', '^' to 'x' and '0' to 219.
    set_row(grid, 4, "T1^0", true);
    EXPECT_EQ(grid.at(5, 2), '#');
    EXPECT_EQ(grid.at(6, 2), common::no_tile);
    EXPECT_EQ(grid.at(20, 3), 'e');
    // Nothing past column 20 is written: the grid has no column 21.
    Grid cut;
    set_row(cut, 3, std::string(20, 'e') + "XYZ", false);
    Grid expected;
    for (int c = 1; c <= 20; ++c) expected.at(c, 3) = 'e';
    // Comparing all the cells also catches a surplus character that lands in some other row.
    EXPECT_EQ(cut.cells, expected.cells);
    EXPECT_EQ(grid.at(1, 4), 'U');
    EXPECT_EQ(grid.at(2, 4), '0');
    EXPECT_EQ(grid.at(3, 4), 'x');
    EXPECT_EQ(grid.at(4, 4), 219);
    Grid high;
    set_row(high, 1, std::string(1, static_cast<char>(200)), false);
    EXPECT_EQ(high.at(1, 1), 200);  // bytes above 127 are codes, not negative numbers
}

TEST(LevelRows, TwentyCellsPerRowAndGapsKeepTheirColumns) {
    Grid grid = grid_from({"#   m   e   %      #"});
    auto rows = level_rows(grid);
    EXPECT_EQ(rows[1], "#   m   e   %      #");
    EXPECT_EQ(rows[9], std::string(20, '#'));
    // A tile placed past the end of a short row: the cells between stay
    // blank instead of closing up.
    set_row(grid, 2, "##", false);
    // The shorter line has also removed the border brick in column 20, so this tile is now the
    // last one in the row.
    grid.at(5, 2) = 'x';
    rows = level_rows(grid);
    // Columns 3 and 4 hold no tile and come out as spaces, while nothing is written after the last
    // tile. Without those spaces the 'x' would be read back in column 3.
    EXPECT_EQ(rows[2], "##  x");
    set_row(grid, 3, "", false);
    EXPECT_EQ(level_rows(grid)[3], "");
    grid.at(1, 4) = 200;
    // The cast is needed where char is signed: byte 200 would read as -56 there.
    EXPECT_EQ(static_cast<unsigned char>(level_rows(grid)[4][0]), 200);
}

TEST(LevelCheck, NewLevelHasNoStartNoExitAndNothingElseToReport) {
    // The two empty strings are lines of the report, which separate the points, the levers and the
    // teleports.
    const std::vector<std::string> expected = {"Start points :No start point",
                                               "Exit points  :No exit",
                                               "",
                                               "Levers OK",
                                               "",
                                               "Teleports OK"};
    EXPECT_EQ(check_report(grid_from({})), expected);
}

TEST(LevelCheck, GoodLevel) {
    const std::vector<std::string> expected = {
        "Start points :OK", "Exit points  :OK", "", "Levers OK", "", "Teleports OK"};
    // Levers 0 and 1 stand once, and teleports 0 ("UU") and 1 ("VV") have both ends. 'A' and 'S'
    // are lever bricks whose levers may be absent or present; neither case is reported.
    EXPECT_EQ(check_report(grid_from({"#m e 0 1 UU VV A S #"})), expected);
}

TEST(LevelCheck, EveryProblemReportedInOrder) {
    // Two start points, two exits, two levers 3, three of lever 9; one "V"
    // beside a pair of "U", three of teleport 9.
    Grid grid = grid_from({"#mm ee 33 999       #", "#UUV^^^             #"});
    // Each faulty number gets one line, in rising order, however many tiles are surplus: two of
    // lever 3 and three of lever 9 read alike. Teleport 0 has its pair and is left out. The blank
    // after each number is part of the text, as in number_text.
    const std::vector<std::string> expected = {"Start points :Too many start points",
                                               "Exit points  :Too many exits",
                                               "",
                                               "Too many of lever 3 ",
                                               "Too many of lever 9 ",
                                               "",
                                               "Only one teleport 1 ",
                                               "More than two of teleport 9 "};
    EXPECT_EQ(check_report(grid), expected);
}

TEST(Pointer, CellsStatusLineAndBoxedName) {
    EXPECT_EQ(pointer_cell(0, 0), (PointerCell{1, 1}));
    // A cell is 32 pointer units wide and 20 high, so (31, 19) is the last point of cell (1, 1).
    // At the far end, 638 / 32 + 1 = 20 and 179 / 20 + 1 = 9.
    EXPECT_EQ(pointer_cell(31, 19), (PointerCell{1, 1}));
    EXPECT_EQ(pointer_cell(32, 20), (PointerCell{2, 2}));
    EXPECT_EQ(pointer_cell(638, 179), (PointerCell{20, 9}));
    EXPECT_TRUE(pointer_cell(638, 179).over_grid());
    // 180 / 20 + 1 = 10, a row below the grid.
    EXPECT_FALSE(pointer_cell(100, 180).over_grid());
    EXPECT_TRUE(over_boxed_name(12, 182));
    // (161, 192) is the last point inside the box; one step further right or down is outside.
    EXPECT_TRUE(over_boxed_name(161, 192));
    EXPECT_FALSE(over_boxed_name(10, 182));
    EXPECT_FALSE(over_boxed_name(162, 186));
    EXPECT_FALSE(over_boxed_name(40, 193));
    EXPECT_FALSE(over_boxed_name(40, 181));
}

TEST(TypedInput, NumbersBlanksKeysAndUserArtSlots) {
    // A positive number has a blank where the minus sign would stand, and both kinds end in a
    // blank.
    EXPECT_EQ(number_text(3), " 3 ");
    EXPECT_EQ(number_text(-2), "-2 ");
    EXPECT_EQ(trim_blanks("  LEVEL1 "), "LEVEL1");
    EXPECT_EQ(trim_blanks("   "), "");
    EXPECT_EQ(upper_key("d"), "D");
    EXPECT_EQ(upper_key("\x1b"), "\x1b");
    // The length is given because the text starts with a zero byte, where a plain literal would
    // end. The 'h' must stay small: in a two-byte key it is part of a code and not a letter.
    EXPECT_EQ(upper_key(std::string("\0h", 2)), std::string("\0h", 2));
    // Halves round to the even number, so 2.5 gives 2 but 3.5 gives 4, and the range applies after
    // rounding: -0.4 is slot 0, while 9.5 becomes 10 and is refused. 1e300 fits no int, so it has
    // to be refused while still a double.
    const std::pair<double, std::optional<int>> slots[] = {{0, 0},
                                                           {9, 9},
                                                           {2.5, 2},
                                                           {3.5, 4},
                                                           {4.4, 4},
                                                           {-0.4, 0},
                                                           {9.5, std::nullopt},
                                                           {-1, std::nullopt},
                                                           {10, std::nullopt},
                                                           {1e300, std::nullopt}};
    for (auto [typed, slot] : slots) EXPECT_EQ(user_art_slot(typed), slot) << typed;
}

}  // namespace
}  // namespace tileplan

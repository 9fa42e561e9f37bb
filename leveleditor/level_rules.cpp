// The level editor's rules: cell changes, cell looks, import, check, rows.
#include "leveleditor/level_rules.h"

#include <cmath>

namespace tileplan {

using common::tile_kind;
using common::TileKind;

// Holds the editor's rules as functions on tile codes, grids and input values, without touching
// the screen or files. Key presses and old files are translated into codes, cell_look turns a code
// into the sprite and marks to draw, and check_report counts the pieces a level needs. set_row and
// level_rows convert between grid rows and text lines. Grid rows and columns count from 1, so text
// positions are shifted by one. A new level gets walls at the left, right and bottom, with the top
// row left open between the side walls.
void new_level(Grid& grid, UserArtNames& names) {
    for (int r = 1; r <= grid_rows; ++r) {
        for (int c = 1; c <= grid_columns; ++c) {
            bool border = r == grid_rows || c == 1 || c == grid_columns;
            grid.at(c, r) = static_cast<TileCode>(border ? '#' : ' ');
        }
    }
    for (auto& name : names) name.clear();
}

TilePalette build_tile_palette() {
    static const char* const text_rows[4] = {"#vi<>-           lud", "                    ",
                                             "U + e % o  x     0 m", "                    "};
    // Row 5 holds bytes above 127, spelled as codes so that the source's own
    // encoding cannot change them.
    static const TileCode row5[grid_columns] = {219, ' ', 'a', ' ', 156, '*', '$', ' ', 170, ' ',
                                                200, 201, 202, 203, 204, 205, 206, 207, 208, 209};
    TilePalette palette;
    // Row 0 and column 0 stay no_tile, since the palette is indexed from 1 like the grid.
    for (auto& row : palette) row.fill(common::no_tile);
    for (int r = 1; r <= palette_rows; ++r) {
        auto& row = palette[static_cast<size_t>(r)];
        for (int c = 1; c <= grid_columns; ++c) {
            // Each text row must hold exactly grid_columns characters because every position is
            // read. The cast to unsigned char matches how codes above 127 are held.
            row[static_cast<size_t>(c)] =
                r == 5 ? row5[c - 1] : static_cast<unsigned char>(text_rows[r - 1][c - 1]);
        }
    }
    return palette;
}

// Renumbers a lever, brick or teleport and returns other codes unchanged. The digit must be 0 to
// 9, or the result runs into the codes of another kind.
TileCode digit_key_change(TileCode code, int digit) {
    switch (tile_kind(code)) {
        case TileKind::lever:
            return static_cast<TileCode>('0' + digit);
        case TileKind::brick:
        case TileKind::switchable_brick:
            // Brick codes step by two to leave room for each number's partner code: digit 3 gives
            // 72. A plain brick becomes switchable this way, and a switchable one gets the even
            // code whichever of its pair it was.
            return static_cast<TileCode>(66 + 2 * digit);
        case TileKind::teleport:
            // Teleport codes follow directly after the last brick code: 66 + 2 * 9 is 84, and
            // teleport 0 is 85.
            return static_cast<TileCode>(85 + digit);
        default:
            return code;
    }
}

// The two codes of a switchable brick are neighbours, so the starting state is flipped by one step
// down or up while the lever number stays.
TileCode partner_change(TileCode code) {
    if (tile_kind(code) != TileKind::switchable_brick) return code;
    return common::switchable_starts_as_brick(code) ? code - 1 : code + 1;
}

// Swaps each pair both ways, so pressing the key twice restores the tile. Both members of a pair
// share a sprite in base_sprite, so only cell_look's marks can tell them apart.
TileCode v_key_change(TileCode code) {
    switch (code) {
        case '#':
            return 'b';
        case 'b':
            return '#';
        case 'l':
            return 'f';
        case 'f':
            return 'l';
        default:
            return code;
    }
}

// Each test looks at the old code and returns at once, so conversions never chain: '1' becomes '0'
// and is not then turned into 219. Applying it twice to the same data would shift the digits and
// letters again.
TileCode import_conversion(unsigned char old_code) {
    if (old_code == '0') return 219;
    if (old_code == '^') return 'x';
    if (old_code >= 'T' && old_code <= 'Z') return old_code + 1;
    if (old_code >= '1' && old_code <= '9') return old_code - 1;
    return old_code;
}

static int base_sprite(TileCode code) {
    // Numbered tiles are settled by kind first, since each kind spans several codes; the second
    // switch handles single codes. A result of 0 means no sprite, as for blanks and for switchable
    // bricks that start switched off.
    switch (tile_kind(code)) {
        case TileKind::lever:
            return 19;
        case TileKind::teleport:
            return 30;
        case TileKind::switchable_brick:
            return common::switchable_starts_as_brick(code) ? 36 : 0;
        default:
            break;
    }
    switch (code) {
        case 'a':
            return 1;
        case 'o':
            return 3;
        case '-':
            return 4;
        case 'e':
            return 5;
        case 'v':
            return 7;
        case 'i':
            return 8;
        case '%':
            return 9;
        case 'l':
        case 'f':
            return 10;
        case 'd':
            return 11;
        case 'u':
            return 12;
        case '<':
            return 13;
        case 'x':
            return 17;
        case 170:
            return 21;
        case '>':
            return 23;
        case 'm':
            return 25;
        case 219:
            return 31;
        case '*':
            return 33;
        case 156:
            return 34;
        case '$':
            return 35;
        case '#':
        case 'b':
            return 36;
        case '+':
            return 39;
        default:
            return 0;
    }
}

CellLook cell_look(TileCode code) {
    CellLook look;
    look.base_sprite = base_sprite(code);
    switch (tile_kind(code)) {
        case TileKind::switchable_brick:
            look.mark = CellLook::Mark::digit;
            // The digit shown is the number of the lever that works this brick, so matching pairs
            // can be seen on the screen.
            look.mark_digit = common::lever_of_switchable(code);
            look.state = common::switchable_starts_as_brick(code) ? CellLook::State::on
                                                                  : CellLook::State::off;
            break;
        case TileKind::lever:
            look.mark = CellLook::Mark::digit;
            look.mark_digit = code - '0';
            break;
        case TileKind::teleport:
            look.mark = CellLook::Mark::digit;
            look.mark_digit = common::teleport_number(code);
            break;
        case TileKind::disappearing_brick:
        case TileKind::disappearing_ladder:
            look.mark = CellLook::Mark::warning;
            break;
        case TileKind::user_art:
            // User art codes start at 200, so 203 shows digit 3. These cells have no base sprite
            // and are known by the digit alone.
            look.user_art_digit = code - 200;
            break;
        default:
            break;
    }
    return look;
}

// Mouse x counts two units per pixel, so a 16 pixel column is 32 units wide, while y counts single
// pixels. Position (100, 45) gives column 4, row 3. The result is not limited to the grid: y = 185
// gives row 10, so callers must test it before indexing.
PointerCell pointer_cell(int mouse_x, int mouse_y) {
    return PointerCell{mouse_x / 32 + 1, mouse_y / 20 + 1};
}

bool over_boxed_name(int mouse_x, int mouse_y) {
    // Halving turns mouse units into pixels, so the box's inclusive x range of 6 to 80 corresponds
    // to mouse x 12 to 161.
    int x = mouse_x / 2;
    return x >= 6 && x <= 80 && mouse_y >= 182 && mouse_y <= 192;
}

// A blank takes the place of a plus sign and another blank follows the number, so 3 becomes " 3 "
// and joins the report's text without extra spacing.
std::string number_text(int value) {
    if (value < 0) return "-" + std::to_string(-value) + " ";
    return " " + std::to_string(value) + " ";
}

// Counts everything in one pass and then builds the report; the grid is not changed. The empty
// strings separate the groups when the lines are shown.
std::vector<std::string> check_report(const Grid& grid) {
    int start_points = 0;
    int exits = 0;
    std::array<int, 10> levers{};
    std::array<int, 10> teleports{};
    for (int r = 1; r <= grid_rows; ++r) {
        for (int c = 1; c <= grid_columns; ++c) {
            TileCode code = grid.at(c, r);
            switch (tile_kind(code)) {
                case TileKind::start:
                    ++start_points;
                    break;
                case TileKind::exit:
                    ++exits;
                    break;
                case TileKind::teleport:
                    ++teleports[static_cast<size_t>(common::teleport_number(code))];
                    break;
                case TileKind::lever:
                    ++levers[static_cast<size_t>(code - '0')];
                    break;
                default:
                    break;
            }
        }
    }
    // Exactly one is right for start and exit alike; zero and more than one get separate wordings.
    auto verdict = [](int count, const char* none, const char* many) -> std::string {
        return count == 1 ? "OK" : count == 0 ? none : many;
    };
    std::vector<std::string> lines;
    lines.push_back("Start points :" +
                    verdict(start_points, "No start point", "Too many start points"));
    lines.push_back("Exit points  :" + verdict(exits, "No exit", "Too many exits"));
    lines.push_back("");
    bool lever_reported = false;
    for (int k = 0; k < 10; ++k) {
        // A lever number may be missing or occur once, so only repeats are reported.
        if (levers[static_cast<size_t>(k)] > 1) {
            lines.push_back("Too many of lever" + number_text(k));
            lever_reported = true;
        }
    }
    if (!lever_reported) lines.push_back("Levers OK");
    lines.push_back("");
    bool teleport_reported = false;
    for (int k = 0; k < 10; ++k) {
        int count = teleports[static_cast<size_t>(k)];
        // Teleports work in pairs, so a count of 0 or 2 passes without a line; 1 and 3 or more
        // each get their own message.
        if (count == 1) {
            lines.push_back("Only one teleport" + number_text(k));
            teleport_reported = true;
        } else if (count > 2) {
            lines.push_back("More than two of teleport" + number_text(k));
            teleport_reported = true;
        }
    }
    if (!teleport_reported) lines.push_back("Teleports OK");
    return lines;
}

// Columns past the end of a short line become no_tile, which clears whatever the row held before;
// characters beyond the last column are ignored.
void set_row(Grid& grid, int row, const std::string& line, bool import_codes) {
    for (int c = 1; c <= grid_columns; ++c) {
        if (static_cast<size_t>(c) > line.size()) {
            grid.at(c, row) = common::no_tile;
            continue;
        }
        // Going through unsigned char keeps bytes above 127 positive, so that 219 stays 219 where
        // plain char is signed.
        auto ch = static_cast<unsigned char>(line[static_cast<size_t>(c - 1)]);
        grid.at(c, row) = import_codes ? import_conversion(ch) : ch;
    }
}

// Row r goes into element r, and element 0 stays empty. A row of '#', no tile, 'i' and nothing
// further becomes "# i", so reading it back gives a blank in the gap.
std::array<std::string, 10> level_rows(const Grid& grid) {
    std::array<std::string, 10> rows;
    for (int r = 1; r <= grid_rows; ++r) {
        std::string& text = rows[static_cast<size_t>(r)];
        int last = 0;  // the last column that holds a tile
        for (int c = 1; c <= grid_columns; ++c)
            if (grid.at(c, r) != common::no_tile) last = c;
        // A cell without a tile before a later tile is written as a blank:
        // leaving it out would move every later cell of the row one column
        // to the left. Cells without a tile at the end stay off the line.
        for (int c = 1; c <= last; ++c) {
            TileCode code = grid.at(c, r);
            text += code == common::no_tile ? ' ' : static_cast<char>(code);
        }
    }
    return rows;
}

// Only spaces are removed; tabs and other control characters stay. Text made of nothing but spaces
// yields an empty string.
std::string trim_blanks(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string upper_key(const std::string& key) {
    // Empty and longer key strings pass unchanged, so an empty result still means that no key was
    // pressed.
    if (key.size() != 1) return key;
    char ch = key[0];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return std::string(1, ch);
}

bool user_art_name_reloads(const std::string& typed) {
    // A comma is refused anywhere, a quote only as the first character, and an empty name is
    // accepted. The empty test comes first so that typed[0] is read only when there is a
    // character.
    return typed.find(',') == std::string::npos && (typed.empty() || typed[0] != '"');
}

std::optional<int> user_art_slot(double typed) {
    // Infinities and NaN are turned away first; NaN would pass both range comparisons below, since
    // each is false for it.
    if (!std::isfinite(typed)) return std::nullopt;
    double rounded = std::nearbyint(typed);  // the default rounding mode: halves to even
    // The range is tested after rounding and before the cast to int: 2.5 gives slot 2 and 3.5
    // gives 4, while 9.5 rounds to 10 and is refused. Huge values are refused here too, before
    // they could overflow an int.
    if (rounded < 0 || rounded > 9) return std::nullopt;
    return static_cast<int>(rounded);
}

}  // namespace tileplan

// qp6 pack-levels / unpack-levels / pack-map / unpack-map: the built-in
// level file and the map file between their plain rows and stored form.
#include <array>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "common/tile_codes.h"
#include "tools/qp6/commands.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {

namespace {

using Rows = std::array<std::string, 10>;  // rows 1..9

// Each command takes an input path and an output path. This runs before args[0] and args[1] are
// used, so a wrong count ends in the usage message and no file is touched.
void expect_arguments(const Arguments& args, const char* usage) {
    if (args.size() != 2) throw ToolError("qp6", 0, std::string("usage: qp6 ") + usage);
}

// Plain input: exactly `count` rows (trailing empty lines aside).
std::vector<std::string> read_plain_rows(const std::string& path, size_t count) {
    auto lines = read_lines(path);
    while (lines.size() > count && lines.back().empty()) lines.pop_back();
    if (lines.size() != count) {
        throw ToolError(path, 0,
                        "holds " + std::to_string(lines.size()) + " rows; " +
                            std::to_string(count) + " are needed");
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() != 20) {
            throw ToolError(path, static_cast<int>(i + 1),
                            "a row has 20 cells, this one has " + std::to_string(lines[i].size()));
        }
    }
    return lines;
}

// Names a byte for a message by its number, and also by its character where that is visible: 65
// gives byte 65 ("A"), while 32 and 200 give the number alone.
std::string describe_byte(unsigned char c) {
    std::string s = "byte " + std::to_string(c);
    if (c >= 33 && c < 127) s += std::string(" (\"") + static_cast<char>(c) + "\")";
    return s;
}

// Stored rows are read whole, or (the map) as list items: no line ends, no
// end-of-file mark, and for items no comma, no quote and no leading blank.
void check_stored(const Rows& stored, bool as_items, const std::string& path) {
    for (size_t y = 1; y <= 9; ++y) {
        const std::string& row = stored[y];
        // The NUL is added as a string of its own, because text made from a plain literal would
        // end at it.
        std::string bad =
            std::string("\r\n\x1a", 3) + std::string(1, '\0') + (as_items ? ",\"" : "");
        if (row.find_first_of(bad) != std::string::npos || (as_items && row[0] == ' ')) {
            // The row number counts within one level, from 1 to 9, and not through the whole file.
            throw ToolError(path, 0, "row " + std::to_string(y) + " cannot be stored safely");
        }
    }
}

// Copies nine lines into entries 1 to 9 and leaves entry 0 empty. With first = 9 these are
// lines[9] to lines[17], the second level. The caller must have made sure that the lines are
// there.
Rows level_rows(const std::vector<std::string>& lines, size_t first) {
    Rows rows;
    for (size_t y = 1; y <= 9; ++y) rows[y] = lines[first + y - 1];
    return rows;
}

// Undoes the scrambling by way of a grid and reads the grid back as nine strings of 20 cells. The
// result starts at index 0, unlike the Rows it came from, so it can be written out as it is.
std::vector<std::string> plain_rows(const Rows& stored) {
    common::Grid grid;
    common::unscramble(stored, grid);
    std::vector<std::string> out;
    for (int y = 1; y <= 9; ++y) {
        std::string row;
        for (int x = 1; x <= 20; ++x) row += static_cast<char>(grid.at(x, y));
        out.push_back(row);
    }
    return out;
}

// Stored input: at least `count` lines of at least 20 characters.
std::vector<std::string> read_stored_rows(const std::string& path, size_t count, bool as_items) {
    auto lines = read_lines(path);
    if (lines.size() < count) {
        throw ToolError(path, 0,
                        "holds " + std::to_string(lines.size()) + " lines; " +
                            std::to_string(count) + " are needed");
    }
    // Lines beyond count are ignored, as are characters beyond the twentieth in the checks below.
    lines.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (as_items) lines[i] = first_list_item(lines[i]);
        if (lines[i].size() < 20) {
            throw ToolError(
                path, static_cast<int>(i + 1),
                "a stored row has 20 characters, this one has " + std::to_string(lines[i].size()));
        }
        // The shift depends on the row within its level, so it starts again every nine lines:
        // index 8 is row 9, and index 9 is row 1 of the next level.
        int shift = common::row_shift(static_cast<int>(i % 9) + 1);
        for (size_t x = 0; x < 20; ++x) {
            auto c = static_cast<unsigned char>(lines[i][x]);
            // Taking the shift off such a byte would leave a negative code, so it cannot have come
            // from scrambling. With a shift of 5, byte 4 would be refused and byte 5 would stand
            // for code 0.
            if (c < shift) {
                throw ToolError(path, static_cast<int>(i + 1),
                                "column " + std::to_string(x + 1) + ": " + describe_byte(c) +
                                    " is not a stored character");
            }
        }
    }
    return lines;
}

}  // namespace

// The 108 rows are twelve levels of nine. Every row is checked, in plain and in stored form,
// before the output is written, so a fault in the input leaves an existing output file as it was.
int pack_levels(const Arguments& args) {
    expect_arguments(args, "pack-levels PLAIN OUT");
    auto lines = read_plain_rows(args[0], 108);
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t x = 0; x < 20; ++x) {
            auto c = static_cast<unsigned char>(lines[i][x]);
            // The codes are tested before scrambling, while line and column still match what the
            // user sees in the plain file.
            if (!common::level_file_code(c)) {
                throw ToolError(args[0], static_cast<int>(i + 1),
                                "column " + std::to_string(x + 1) + ": " + describe_byte(c) +
                                    " is not a tile code");
            }
        }
    }
    std::vector<std::string> out;
    for (size_t level = 0; level < 12; ++level) {
        Rows stored = common::scramble(level_rows(lines, level * 9));
        // The message names the output file, because the fault lies in the stored form and not in
        // a plain cell.
        check_stored(stored, false, args[1]);
        // Entry 0 of Rows is unused and must be skipped, or each level would gain an empty line.
        out.insert(out.end(), stored.begin() + 1, stored.end());
    }
    write_lines(args[1], out);
    return 0;
}

int unpack_levels(const Arguments& args) {
    expect_arguments(args, "unpack-levels IN PLAIN");
    auto lines = read_stored_rows(args[0], 108, false);
    std::vector<std::string> out;
    for (size_t level = 0; level < 12; ++level) {
        auto rows = plain_rows(level_rows(lines, level * 9));
        out.insert(out.end(), rows.begin(), rows.end());
    }
    // The plain form is given "\n" as its line end explicitly; the stored files are written with
    // the default of write_lines.
    write_lines(args[1], out, "\n");
    return 0;
}

// Differs from pack_levels in holding one grid of nine rows, in its own small set of characters
// and in the stricter test of the stored rows.
int pack_map(const Arguments& args) {
    expect_arguments(args, "pack-map PLAIN OUT");
    auto lines = read_plain_rows(args[0], 9);
    int starts = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t x = 0; x < 20; ++x) {
            char c = lines[i][x];
            bool entrance = c >= 'A' && c <= 'L';  // twelve built-in levels
            if (!entrance && std::string("-=0! ").find(c) == std::string::npos) {
                throw ToolError(args[0], static_cast<int>(i + 1),
                                "column " + std::to_string(x + 1) + ": " +
                                    describe_byte(static_cast<unsigned char>(c)) +
                                    " is not a map character (\"-\", \"A\"..\"L\", \"=\", \"0\", "
                                    "\"!\" or blank)");
            }
            if (c == '!') ++starts;
        }
    }
    // The starts are counted over the whole map, so this can be judged only after the last row;
    // both none and several are refused.
    if (starts != 1) {
        throw ToolError(
            args[0], 0,
            "a map has exactly one start \"!\", this one has " + std::to_string(starts));
    }
    Rows stored = common::scramble(level_rows(lines, 0));
    // The map is read back as list items, so a comma, a quote or a leading blank would change a
    // row and is refused here, though a level row may hold them.
    check_stored(stored, true, args[1]);
    write_lines(args[1], std::vector<std::string>(stored.begin() + 1, stored.end()));
    return 0;
}

int unpack_map(const Arguments& args) {
    expect_arguments(args, "unpack-map IN PLAIN");
    // With true, only the first list item of each line is taken as the row, and its length is
    // checked after that.
    auto lines = read_stored_rows(args[0], 9, true);
    write_lines(args[1], plain_rows(level_rows(lines, 0)), "\n");
    return 0;
}

}  // namespace qp6tool

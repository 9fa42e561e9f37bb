// Reading the plain content sources for the tests.
#include "tests/content/content_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace qp6content {

namespace {

// Blank lines are kept as empty rows, so one between levels would shift all the rows after it. A
// file that can't be opened throws, which keeps it apart from an empty one.
std::vector<std::string> read_rows(const std::string& relative) {
    const std::string path = std::string(QP6_SOURCE_DIR) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode leaves the CR of a CR LF line in place; without this a row would be 21
        // characters long.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        rows.push_back(line);
    }
    return rows;
}

bool is_decoration(common::TileCode c) {
    const auto kind = common::tile_kind(c);
    return kind == common::TileKind::decoration || kind == common::TileKind::blinking_decoration;
}

}  // namespace

// Above a decoration is the hull or a tile that never changes and that the
// figure never enters (brick, ice, one-way brick, falling brick); beside it,
// the field's edge or wall (brick, ice, falling brick); and no jump lands in
// it (the cell two above a one-way ladder up, the cell past a one-way brick).
// So decorations never touch side by side or one above another either: a
// row of them reads as a row of machines to use.
std::vector<std::string> decoration_faults(const common::Grid& level) {
    auto inside = [](int x, int y) { return x >= 1 && x <= 20 && y >= 1 && y <= 9; };
    // A neighbour outside the field counts as the hull.
    auto is = [&](int x, int y, std::string_view codes) {
        return !inside(x, y) ||
               codes.find(static_cast<char>(level.at(x, y))) != std::string_view::npos;
    };
    auto holds = [&](int x, int y, common::TileCode c) {
        return inside(x, y) && level.at(x, y) == c;
    };
    std::vector<std::string> faults;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) {
            if (!is_decoration(level.at(x, y))) continue;
            const std::string where =
                "decoration at (" + std::to_string(x) + ", " + std::to_string(y) + ") ";
            if (!is(x, y - 1, "#i<>v")) faults.push_back(where + "under a cell the figure enters");
            if (!is(x - 1, y, "#iv")) faults.push_back(where + "ends a walkway on its left");
            if (!is(x + 1, y, "#iv")) faults.push_back(where + "ends a walkway on its right");
            if (holds(x, y + 2, 'u')) faults.push_back(where + "where a one-way ladder up lands");
            if (holds(x - 1, y, '>') || holds(x + 1, y, '<'))
                faults.push_back(where + "where a one-way brick lands");
        }
    return faults;
}

int decoration_count(const common::Grid& level) {
    int n = 0;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) n += is_decoration(level.at(x, y));
    return n;
}

common::Grid grid_of_rows(const std::array<std::string, 9>& rows) {
    common::Grid grid;
    for (int y = 1; y <= 9; ++y) grid.set_row(y, rows[static_cast<size_t>(y - 1)]);
    return grid;
}

std::vector<std::string> shipped_level_rows() {
    return read_rows("data/levels.txt");
}

std::vector<common::Grid> shipped_levels() {
    const auto rows = shipped_level_rows();
    std::vector<common::Grid> levels;
    // Only full groups of nine become levels: 110 rows give twelve, and the last two are dropped.
    for (size_t first = 0; first + 9 <= rows.size(); first += 9) {
        std::array<std::string, 9> level;
        for (size_t y = 0; y < 9; ++y) level[y] = rows[first + y];
        levels.push_back(grid_of_rows(level));
    }
    return levels;
}

common::Grid shipped_map() {
    const auto rows = read_rows("data/map.txt");
    std::array<std::string, 9> nine;
    // Rows past the ninth are ignored, and missing ones stay empty strings.
    for (size_t y = 0; y < 9 && y < rows.size(); ++y) nine[y] = rows[y];
    return grid_of_rows(nine);
}

}  // namespace qp6content

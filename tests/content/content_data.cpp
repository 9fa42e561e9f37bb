// Reading the plain content sources for the tests.
#include "tests/content/content_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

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

}  // namespace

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

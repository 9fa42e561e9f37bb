// The cell scramble of the built-in levels and the world map. The shifts
// and the order are fixed forever: levels.qp6 and MAP.QP6 are written with
// them. The shifts keep every stored character of every tile code and map
// character clear of 0, LF, CR, 26 (end of file), the comma, the double
// quote and a leading blank, so the stored rows survive both line and list
// item reading.
#include "common/scramble.h"

#include <cstdint>

#include "pc/pc.h"

namespace common {

namespace {

// Index 0 unused: rows are 1..9.
constexpr std::array<int, 10> row_shifts = {0, 5, 9, 3, 14, 7, 4, 10, 6, 8};

// The stored (column, row) that holds plain cell t, cells counted row by row.
constexpr std::array<std::pair<int, int>, 180> cell_order_table = {{
    {20, 2}, {10, 8}, {3, 2},  {15, 5}, {9, 1},  {10, 5}, {3, 3},  {5, 4},  {11, 1}, {16, 3},
    {16, 9}, {7, 7},  {3, 8},  {14, 4}, {14, 3}, {6, 5},  {5, 6},  {9, 4},  {12, 5}, {16, 8},
    {12, 3}, {10, 6}, {9, 5},  {12, 9}, {5, 8},  {10, 7}, {15, 2}, {11, 9}, {3, 6},  {7, 4},
    {16, 1}, {14, 7}, {7, 2},  {3, 5},  {10, 1}, {10, 4}, {11, 4}, {16, 2}, {15, 1}, {17, 7},
    {8, 8},  {12, 6}, {19, 4}, {15, 3}, {19, 3}, {7, 6},  {12, 1}, {20, 4}, {6, 6},  {1, 3},
    {19, 9}, {2, 2},  {17, 3}, {17, 1}, {2, 3},  {6, 1},  {5, 3},  {1, 2},  {6, 2},  {20, 6},
    {17, 6}, {3, 7},  {18, 3}, {7, 5},  {19, 6}, {13, 2}, {6, 8},  {13, 6}, {15, 4}, {6, 9},
    {4, 8},  {16, 5}, {20, 1}, {11, 5}, {8, 2},  {1, 6},  {7, 3},  {15, 8}, {14, 6}, {5, 5},
    {1, 8},  {17, 4}, {4, 4},  {2, 1},  {14, 9}, {19, 5}, {14, 2}, {14, 8}, {20, 5}, {19, 1},
    {4, 2},  {5, 9},  {6, 7},  {13, 5}, {13, 3}, {18, 2}, {1, 1},  {20, 7}, {8, 4},  {4, 6},
    {15, 6}, {18, 1}, {18, 4}, {12, 4}, {1, 7},  {19, 7}, {9, 8},  {16, 7}, {12, 8}, {11, 7},
    {3, 4},  {4, 1},  {19, 8}, {2, 5},  {13, 8}, {9, 6},  {4, 3},  {17, 9}, {7, 9},  {20, 3},
    {12, 7}, {17, 5}, {8, 1},  {9, 3},  {14, 5}, {8, 7},  {15, 9}, {18, 8}, {11, 6}, {7, 8},
    {2, 7},  {2, 4},  {13, 9}, {2, 6},  {13, 4}, {9, 9},  {6, 4},  {5, 1},  {20, 8}, {1, 5},
    {2, 8},  {18, 5}, {9, 7},  {14, 1}, {3, 9},  {16, 4}, {13, 7}, {2, 9},  {11, 2}, {4, 5},
    {1, 4},  {18, 7}, {12, 2}, {11, 3}, {8, 6},  {9, 2},  {11, 8}, {18, 9}, {4, 9},  {6, 3},
    {10, 3}, {1, 9},  {19, 2}, {5, 2},  {20, 9}, {13, 1}, {17, 2}, {16, 6}, {15, 7}, {3, 1},
    {8, 5},  {10, 2}, {4, 7},  {8, 9},  {10, 9}, {17, 8}, {8, 3},  {18, 6}, {7, 1},  {5, 7},
}};

}  // namespace

int row_shift(int row) {
    return row >= 1 && row <= 9 ? row_shifts[static_cast<size_t>(row)] : 0;
}

std::pair<int, int> cell_order(int index) {
    return cell_order_table[static_cast<size_t>(index)];
}

void unscramble(const std::array<std::string, 10>& stored_rows, Grid& plain) {
    // Shifting back works on a copy, so the reordering below reads only
    // shifted characters, never cells it has already written.
    Grid shifted;
    for (int y = 1; y <= 9; ++y) {
        const std::string& row = stored_rows[static_cast<size_t>(y)];
        for (int x = 1; x <= 20; ++x) {
            if (static_cast<size_t>(x) > row.size()) {
                pc::raise_error(pc::err_illegal_function_call);
                continue;
            }
            int code = static_cast<std::uint8_t>(row[static_cast<size_t>(x - 1)]) - row_shift(y);
            // A byte below the shift has no character to go back to; only a
            // damaged file holds one.
            if (code < 0) {
                pc::raise_error(pc::err_illegal_function_call);
                continue;
            }
            shifted.at(x, y) = static_cast<TileCode>(code);
        }
    }
    plain.clear();
    int next = 0;
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            auto [sx, sy] = cell_order(next++);
            plain.at(x, y) = shifted.at(sx, sy);
        }
    }
}

std::array<std::string, 10> scramble(const std::array<std::string, 10>& plain_rows) {
    std::array<std::string, 10> stored;
    for (int y = 1; y <= 9; ++y) stored[static_cast<size_t>(y)] = std::string(20, ' ');
    int next = 0;
    for (int y = 1; y <= 9; ++y) {
        const std::string& row = plain_rows[static_cast<size_t>(y)];
        for (int x = 1; x <= 20; ++x) {
            auto [sx, sy] = cell_order(next++);
            // A row shorter than 20 is not valid input; a blank keeps it safe.
            auto code = static_cast<size_t>(x) <= row.size()
                            ? static_cast<std::uint8_t>(row[static_cast<size_t>(x - 1)])
                            : static_cast<std::uint8_t>(' ');
            stored[static_cast<size_t>(sy)][static_cast<size_t>(sx - 1)] =
                static_cast<char>(static_cast<std::uint8_t>(code + row_shift(sy)));
        }
    }
    return stored;
}

}  // namespace common

// The cell scramble: a real permutation, shifts that keep stored text
// readable by line and by list item, and the round trip of every code.
#include "common/scramble.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace common {
namespace {

// Every byte a level file may hold, taken from the tile table itself.
std::vector<int> level_codes() {
    std::vector<int> codes;
    for (int c = 0; c <= 255; ++c) {
        TileKind k = tile_kind(static_cast<TileCode>(c));
        if (k != TileKind::other && k != TileKind::lever_up && k != TileKind::lever_down) {
            codes.push_back(c);
        }
    }
    return codes;
}

std::vector<int> map_codes() {
    std::vector<int> codes = {'-', '=', '0', '!', ' '};
    for (int c = 'A'; c <= 'O'; ++c) codes.push_back(c);
    return codes;
}

// Plain rows whose cell t holds codes[(t + offset) % size], so that over all
// offsets every code visits every cell.
std::array<std::string, 10> plain_level(const std::vector<int>& codes, size_t offset) {
    std::array<std::string, 10> rows;
    size_t t = 0;
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x, ++t) {
            rows[static_cast<size_t>(y)] += static_cast<char>(codes[(t + offset) % codes.size()]);
        }
    }
    return rows;
}

void expect_round_trip(const std::array<std::string, 10>& plain) {
    Grid grid;
    unscramble(scramble(plain), grid);
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            ASSERT_EQ(grid.at(x, y),
                      static_cast<unsigned char>(plain[static_cast<size_t>(y)][x - 1]))
                << "cell " << x << "," << y;
        }
    }
}

TEST(CellOrder, IsARealPermutation) {
    std::set<std::pair<int, int>> seen;
    bool identity = true;
    for (int t = 0; t < 180; ++t) {
        auto [x, y] = cell_order(t);
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 20);
        ASSERT_GE(y, 1);
        ASSERT_LE(y, 9);
        seen.insert({x, y});
        if (x != t % 20 + 1 || y != t / 20 + 1) identity = false;
    }
    EXPECT_EQ(seen.size(), 180u);
    EXPECT_FALSE(identity);
    // Not a rotation of the row-by-row order either.
    for (int k = 1; k < 180; ++k) {
        bool rotation = true;
        for (int t = 0; t < 180 && rotation; ++t) {
            auto [x, y] = cell_order(t);
            int s = (t + k) % 180;
            rotation = x == s % 20 + 1 && y == s / 20 + 1;
        }
        EXPECT_FALSE(rotation) << "rotation by " << k;
    }
}

TEST(Scramble, EveryLevelCodeRoundTripsInEveryCell) {
    const auto codes = level_codes();
    ASSERT_TRUE(std::set<int>(codes.begin(), codes.end()).count(219));
    for (size_t offset = 0; offset < 180; ++offset) {
        const auto plain = plain_level(codes, offset);
        const auto stored = scramble(plain);
        for (int y = 1; y <= 9; ++y) {
            const std::string& row = stored[static_cast<size_t>(y)];
            ASSERT_EQ(row.size(), 20u);
            for (char ch : row) {
                auto c = static_cast<unsigned char>(ch);
                ASSERT_TRUE(c != 0 && c != 10 && c != 13 && c != 26)
                    << "stored code " << int(c) << " in row " << y << " offset " << offset;
            }
        }
        expect_round_trip(plain);
    }
}

TEST(Scramble, MapRowsReadAsListItems) {
    const auto codes = map_codes();
    for (size_t offset = 0; offset < 180; ++offset) {
        const auto plain = plain_level(codes, offset);
        const auto stored = scramble(plain);
        for (int y = 1; y <= 9; ++y) {
            const std::string& row = stored[static_cast<size_t>(y)];
            EXPECT_EQ(row.find_first_of(",\"\r\n\x1a"), std::string::npos) << "row " << y;
            EXPECT_NE(row[0], ' ') << "row " << y;
            EXPECT_NE(row.find_first_not_of(' '), std::string::npos);
        }
        expect_round_trip(plain);
    }
}

TEST(Scramble, ShiftsDependOnTheStoredRow) {
    // A level of blanks stores, in each row, the blank raised by that row's
    // shift; the shifts are not all equal.
    std::array<std::string, 10> plain;
    for (int y = 1; y <= 9; ++y) plain[static_cast<size_t>(y)] = std::string(20, ' ');
    const auto stored = scramble(plain);
    // The blank (32) raised by 5, 9, 3, 14, 7, 4, 10, 6 and 8.
    const char expected[10] = {0, '%', ')', '#', '.', '\'', '$', '*', '&', '('};
    for (int y = 1; y <= 9; ++y) {
        EXPECT_EQ(stored[static_cast<size_t>(y)], std::string(20, expected[y])) << "row " << y;
        EXPECT_EQ(row_shift(y), expected[y] - ' ') << "row " << y;
    }
}

}  // namespace
}  // namespace common

// The world map: twelve entrances that stay reachable whatever order the
// levels are completed in, and a step-off that always lands on a path.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/content/content_data.h"

namespace qp6content {
namespace {

using Cell = std::pair<int, int>;
constexpr int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};

common::TileCode at(const common::Grid& map, int x, int y) {
    if (x < 1 || x > 20 || y < 1 || y > 9) return common::no_tile;
    return map.at(x, y);
}

std::map<char, Cell> entrances(const common::Grid& map) {
    std::map<char, Cell> found;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (map.at(x, y) >= 'A' && map.at(x, y) <= 'Z')
                found[static_cast<char>(map.at(x, y))] = {x, y};
    return found;
}

// The map's rule after a level: the first path cell left, right, above,
// below of the entrance, or the entrance itself when there is none.
Cell step_off(const common::Grid& map, Cell entrance) {
    for (int d = 0; d < 4; ++d) {
        const int x = entrance.first + dx[d], y = entrance.second + dy[d];
        if (at(map, x, y) == '-') return {x, y};
    }
    return entrance;
}

// The entrances the figure can walk onto from `from` over path cells.
std::set<char> reachable(const common::Grid& map, Cell from) {
    std::set<char> found;
    std::set<Cell> seen{from};
    std::deque<Cell> queue{from};
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const Cell n{c.first + dx[d], c.second + dy[d]};
            const common::TileCode t = at(map, n.first, n.second);
            if (t >= 'A' && t <= 'O') found.insert(static_cast<char>(t));
            if (t == '-' && seen.insert(n).second) queue.push_back(n);
        }
    }
    return found;
}

TEST(ShippedMap, OneStartAndTheTwelveEntrancesOnce) {
    const common::Grid map = shipped_map();
    int starts = 0;
    std::map<char, int> letters;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) {
            const common::TileCode c = map.at(x, y);
            if (c == '!') ++starts;
            if (c >= 'A' && c <= 'Z') ++letters[static_cast<char>(c)];
            EXPECT_NE(c, '=') << "a completed mark at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(letters.size(), 12u);
    for (char l = 'A'; l <= 'L'; ++l) EXPECT_EQ(letters[l], 1) << l;
}

TEST(ShippedMap, StepOffEveryEntranceLandsOnAPath) {
    const common::Grid map = shipped_map();
    for (const auto& [letter, cell] : entrances(map)) {
        const Cell off = step_off(map, cell);
        EXPECT_NE(off, cell) << letter;
        EXPECT_EQ(at(map, off.first, off.second), '-') << letter;
    }
}

// No piece of path that the figure can never walk on.
TEST(ShippedMap, EveryPathCellReachableFromTheStart) {
    common::Grid map = shipped_map();
    Cell start{0, 0};
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (map.at(x, y) == '!') start = {x, y};
    ASSERT_NE(start.first, 0);
    std::set<Cell> seen{start};
    std::deque<Cell> queue{start};
    while (!queue.empty()) {
        const Cell c = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const Cell n{c.first + dx[d], c.second + dy[d]};
            if (at(map, n.first, n.second) == '-' && seen.insert(n).second) queue.push_back(n);
        }
    }
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) {
            if (map.at(x, y) == '-') {
                EXPECT_TRUE(seen.count({x, y})) << "(" << x << ", " << y << ")";
            }
        }
}

// Every set of completed levels (all 4096), from every cell the figure can
// then stand on: the "!" cell before any level is done, else the step-off
// cell of the level done last. Every level not yet done must be reachable.
TEST(ShippedMap, EveryEntranceReachableInEveryOrder) {
    common::Grid map = shipped_map();
    Cell start{0, 0};
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x)
            if (map.at(x, y) == '!') {
                start = {x, y};
                map.at(x, y) = '-';
            }
    const auto doors = entrances(map);
    ASSERT_EQ(doors.size(), 12u);
    for (unsigned done = 0; done < (1u << 12); ++done) {
        common::Grid now = map;
        std::vector<Cell> standing;
        for (const auto& [letter, cell] : doors)
            if (done & (1u << (letter - 'A'))) now.at(cell.first, cell.second) = '=';
        for (const auto& [letter, cell] : doors)
            if (done & (1u << (letter - 'A'))) standing.push_back(step_off(now, cell));
        if (done == 0) standing.push_back(start);
        for (const Cell& from : standing) {
            const std::set<char> open = reachable(now, from);
            for (const auto& [letter, cell] : doors) {
                if (!(done & (1u << (letter - 'A')))) {
                    ASSERT_TRUE(open.count(letter))
                        << letter << " cut off with completed set " << done << " from ("
                        << from.first << ", " << from.second << ")";
                }
            }
        }
    }
}

}  // namespace
}  // namespace qp6content

// The twelve shipped levels: each is solved by the solver over the real
// rules, the game grows harder as it goes, traps are common, every kind of
// tile appears, every level is decorated, and every level passes the level
// editor's check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/tile_codes.h"
#include "tests/content/content_data.h"

namespace qp6content {
namespace {

using common::Grid;
using common::TileCode;

// A level's answers, as the solver's table gives them.
struct Answer {
    bool solvable = false;
    std::size_t steps = 0;
    bool traps_counted = false;
    std::size_t traps = 0;
    std::size_t risky_cells = 0;
};

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The table of qp6 solve all, written once per test run by the test
// content_solve_shipped_levels, which ctest runs before these.
const std::vector<Answer>& solved() {
    static const std::vector<Answer> answers = [] {
        std::vector<Answer> all;
        std::ifstream in(QP6_SOLVED_TABLE);
        if (!in) ADD_FAILURE() << QP6_SOLVED_TABLE << " is missing: run the tests with ctest";
        for (std::string line; std::getline(in, line);) {
            // | level | name | new kinds | steps | states | traps | risky steps | risky cells |
            std::vector<std::string> cell;
            std::istringstream row(line);
            for (std::string c; std::getline(row, c, '|');) cell.push_back(trimmed(c));
            if (cell.size() < 9 || cell[1].empty() ||
                !std::isdigit(static_cast<unsigned char>(cell[1][0])))
                continue;
            Answer a;
            a.solvable = !cell[4].empty() && std::isdigit(static_cast<unsigned char>(cell[4][0]));
            if (a.solvable) a.steps = std::stoul(cell[4]);
            a.traps_counted = cell[6] != "not counted";
            if (a.traps_counted) a.traps = std::stoul(cell[6]);
            if (cell[8] != "-") a.risky_cells = std::stoul(cell[8]);
            all.push_back(a);
        }
        return all;
    }();
    return answers;
}

std::map<TileCode, int> counts(const Grid& level) {
    std::map<TileCode, int> n;
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 20; ++x) ++n[level.at(x, y)];
    return n;
}

TEST(ShippedLevels, TwelveLevelsOfNineFullRowsOfKnownCodes) {
    const auto rows = shipped_level_rows();
    ASSERT_EQ(rows.size(), 108u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        ASSERT_EQ(rows[i].size(), 20u);
        for (unsigned char c : rows[i]) EXPECT_TRUE(common::level_file_code(c)) << int(c);
    }
}

TEST(ShippedLevels, EverySolvedAtFifteenStepsOrMore) {
    ASSERT_EQ(solved().size(), 12u);
    for (size_t n = 0; n < solved().size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const auto& r = solved()[n];
        EXPECT_TRUE(r.traps_counted) << "the state limit was reached";
        ASSERT_TRUE(r.solvable);
        EXPECT_GE(r.steps, 15u);
    }
}

// Difficulty is measured by the risky cells: the places where, while the
// level can still be won, one key strands the figure. The curve: no level
// easier than the one before, the last four each above the middle of the
// first eight and each harder than the one before, and the last the hardest
// of all.
TEST(ShippedLevels, DifficultyRisesToTheLastLevel) {
    const auto& r = solved();
    ASSERT_EQ(r.size(), 12u);
    std::vector<size_t> risky;
    for (const auto& level : r) risky.push_back(level.risky_cells);
    std::vector<size_t> first_eight(risky.begin(), risky.begin() + 8);
    std::sort(first_eight.begin(), first_eight.end());
    const size_t median_twice = first_eight[3] + first_eight[4];
    for (size_t n = 1; n < 12; ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        EXPECT_GE(risky[n], risky[n - 1]);
        if (n >= 8) {
            EXPECT_GT(2 * risky[n], median_twice);
        }
        if (n >= 9) {
            EXPECT_GT(risky[n], risky[n - 1]);
        }
    }
    for (size_t n = 0; n < 11; ++n) EXPECT_LT(risky[n], risky[11]) << "level " << n + 1;
}

TEST(ShippedLevels, AtLeastHalfHaveTraps) {
    int with_traps = 0;
    for (const auto& r : solved())
        if (r.traps > 0) ++with_traps;
    EXPECT_GE(with_traps, 6);
}

TEST(ShippedLevels, EveryKindOfTileAppears) {
    std::set<TileCode> seen;
    std::set<int> levers_with_both_letters;
    for (const Grid& level : shipped_levels()) {
        const auto n = counts(level);
        for (const auto& [code, count] : n) seen.insert(code);
        for (int lever = 0; lever < 10; ++lever)
            if (n.count(TileCode('0' + lever)) && n.count(TileCode(65 + 2 * lever)) &&
                n.count(TileCode(66 + 2 * lever)))
                levers_with_both_letters.insert(lever);
    }
    const std::vector<std::pair<TileCode, const char*>> wanted = {
        {'l', "ladder"},
        {'h', "hidden ladder"},
        {'u', "one-way ladder up"},
        {'d', "one-way ladder down"},
        {'<', "one-way brick left"},
        {'>', "one-way brick right"},
        {'-', "crumbling bridge"},
        {'i', "icy brick"},
        {'v', "falling brick"},
        {'b', "disappearing brick"},
        {'f', "disappearing ladder"},
        {'x', "fire"},
        {'%', "disk"},
        {'o', "energy cube"},
        {'+', "pushable block"},
        {'a', "decoration a"},
        {'*', "decoration *"},
        {'$', "decoration $"},
        {156, "decoration 156"},
        {170, "decoration 170"},
        {219, "decoration 219"},
    };
    for (const auto& [code, what] : wanted) EXPECT_TRUE(seen.count(code)) << what;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), common::is_teleport)) << "teleport";
    EXPECT_FALSE(levers_with_both_letters.empty()) << "a lever with both its letters";
}

// Every level is decorated, and every decoration is scenery set inside a
// wall (the rule is told with decoration_faults).
TEST(ShippedLevels, EveryDecoratedWithScenerySetInsideWalls) {
    const auto levels = shipped_levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        for (const std::string& fault : decoration_faults(levels[i])) ADD_FAILURE() << fault;
        EXPECT_GE(decoration_count(levels[i]), 3);
    }
}

// The level editor's check, and no switchable brick without its lever.
TEST(ShippedLevels, EveryPassesTheLevelCheck) {
    const auto levels = shipped_levels();
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const auto n = counts(levels[i]);
        auto count = [&](TileCode c) { return n.count(c) ? n.at(c) : 0; };
        EXPECT_EQ(count('m'), 1) << "start points";
        EXPECT_EQ(count('e'), 1) << "exits";
        for (int k = 0; k < 10; ++k) {
            const int teleports = count(TileCode(85 + k));
            EXPECT_TRUE(teleports == 0 || teleports == 2) << "teleport " << k;
            EXPECT_LE(count(TileCode('0' + k)), 1) << "lever " << k;
        }
        for (TileCode letter = 'A'; letter <= 'T'; ++letter) {
            if (count(letter)) {
                EXPECT_EQ(count(TileCode('0' + common::lever_of_switchable(letter))), 1)
                    << "the lever of " << char(letter);
            }
        }
    }
}

}  // namespace
}  // namespace qp6content

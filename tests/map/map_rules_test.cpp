// The world map's rules on small grids: moves, entrances, step-off, the win.
#include "game/map/map_rules.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qp6 {
namespace {

// Rows 1.. of a map, from column 1; cells past a row's end stay no tile.
Grid grid_of(const std::vector<std::string>& rows) {
    Grid g;
    // String positions count from 0 and cells from 1, so rows[1][0] lands at (1, 2). A blank
    // inside a row is stored as a character code and is not the same as a cell the rows never
    // reach.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.at(static_cast<int>(c) + 1, static_cast<int>(r) + 1) =
                static_cast<unsigned char>(rows[r][c]);
    return g;
}

// One call of map_move with its expected outcome. The rows use facing 1 for left, 2 for right, 3
// for down and 4 for up. A blocked case repeats its start in to_x and to_y and puts a 0 in facing
// that is not compared.
struct MoveCase {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
    char direction;
    bool moved;
    int to_x, to_y, facing;
    bool enter_level;
    // Compared only when enter_level is set. It is the letter's place in the alphabet: A gives 1,
    // L gives 12.
    int level_number;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct. Failures then print the case name instead of raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MapMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(MapMoveTest, GoesWhereTheRulesAllow) {
    const MoveCase& c = GetParam();
    // The last argument is the highest level number: with 12, the letter L still opens a level and
    // M blocks like scenery.
    const MapMove m = map_move(grid_of(c.rows), c.x, c.y, c.direction, 12);
    EXPECT_EQ(m.moved, c.moved);
    EXPECT_EQ(m.x, c.to_x);
    EXPECT_EQ(m.y, c.to_y);
    // A blocked move is checked only for staying in place, so these cases do not pin down what
    // facing it reports.
    if (c.moved) {
        EXPECT_EQ(m.facing, c.facing);
    }
    EXPECT_EQ(m.enter_level, c.enter_level);
    if (c.enter_level) {
        EXPECT_EQ(m.level_number, c.level_number);
    }
}

// The figure stands at (2, 2) in the middle of a plus of cells.
INSTANTIATE_TEST_SUITE_P(
    Moves, MapMoveTest,
    testing::Values(
        MoveCase{"PathLeft", {" - ", "---", " - "}, 2, 2, 'l', true, 1, 2, 1, false, 0},
        MoveCase{"PathRight", {" - ", "---", " - "}, 2, 2, 'r', true, 3, 2, 2, false, 0},
        MoveCase{"PathUp", {" - ", "---", " - "}, 2, 2, 'u', true, 2, 1, 4, false, 0},
        MoveCase{"PathDown", {" - ", "---", " - "}, 2, 2, 'd', true, 2, 3, 3, false, 0},
        MoveCase{"NoKey", {" - ", "---", " - "}, 2, 2, 0, false, 2, 2, 0, false, 0},
        MoveCase{"EntranceA", {"   ", "A- ", "   "}, 2, 2, 'l', true, 1, 2, 1, true, 1},
        MoveCase{"EntranceL", {" L ", " - ", "   "}, 2, 2, 'u', true, 2, 1, 4, true, 12},
        MoveCase{"CompletedFromRight", {"   ", "-=-", "   "}, 3, 2, 'l', false, 3, 2, 0, false, 0},
        MoveCase{"CompletedFromLeft", {"   ", "-=-", "   "}, 1, 2, 'r', false, 1, 2, 0, false, 0},
        MoveCase{"CompletedFromAbove", {" - ", " = ", " - "}, 2, 1, 'd', false, 2, 1, 0, false, 0},
        MoveCase{"Scenery", {"   ", "0- ", "   "}, 2, 2, 'l', false, 2, 2, 0, false, 0},
        MoveCase{"Blank", {"   ", " - ", "   "}, 2, 2, 'r', false, 2, 2, 0, false, 0},
        MoveCase{"OtherCharacter", {"   ", "x- ", "   "}, 2, 2, 'l', false, 2, 2, 0, false, 0},
        // Letters past the twelfth level do nothing.
        MoveCase{"LetterM", {"   ", "M- ", "   "}, 2, 2, 'l', false, 2, 2, 0, false, 0},
        MoveCase{"LetterO", {"   ", " -O", "   "}, 2, 2, 'r', false, 2, 2, 0, false, 0},
        // Column 0 and row 0 hold no tile.
        MoveCase{"LeftEdge", {"-  "}, 1, 1, 'l', false, 1, 1, 0, false, 0},
        MoveCase{"TopEdge", {"-  "}, 1, 1, 'u', false, 1, 1, 0, false, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// The field is 20 columns by 9 rows, so (20, 9) is its last cell. The successful step left to (19,
// 9) shows that the two refusals come from the edge and not from a figure that cannot move at all.
TEST(MapMove, LastColumnAndRowAreBlockedOutward) {
    Grid g;
    g.at(20, 9) = '-';
    g.at(19, 9) = '-';
    EXPECT_FALSE(map_move(g, 20, 9, 'r', 12).moved);
    EXPECT_FALSE(map_move(g, 20, 9, 'd', 12).moved);
    EXPECT_TRUE(map_move(g, 20, 9, 'l', 12).moved);
    EXPECT_EQ(map_cell(g, 21, 9), common::no_tile);
    EXPECT_EQ(map_cell(g, 20, 10), common::no_tile);
    // map_cell accepts coordinates outside the field, even negative ones, and answers no_tile for
    // them.
    EXPECT_EQ(map_cell(g, -1, 0), common::no_tile);
}

// The surroundings of a figure at (2, 2) and where step_off should put it. As in MoveCase, facing
// counts only when moved is true.
struct StepOffCase {
    const char* name;
    std::vector<std::string> rows;
    bool moved;
    int to_x, to_y, facing;
};
void PrintTo(const StepOffCase& c, std::ostream* os) {
    *os << c.name;
}

class StepOffTest : public testing::TestWithParam<StepOffCase> {};

// The figure stands on the entrance at (2, 2).
TEST_P(StepOffTest, TakesTheFirstPathLeftRightAboveBelow) {
    const StepOffCase& c = GetParam();
    const MapMove m = step_off(grid_of(c.rows), 2, 2);
    EXPECT_EQ(m.moved, c.moved);
    EXPECT_EQ(m.x, c.to_x);
    EXPECT_EQ(m.y, c.to_y);
    if (c.moved) {
        EXPECT_EQ(m.facing, c.facing);
    }
    // Stepping off must not open another level, even with an entrance next to the figure.
    EXPECT_FALSE(m.enter_level);
}

// Only "-" counts as a path here. In DownOnly the cell above is the entrance B and both sides are
// scenery, so the figure goes down to (2, 3). In NoPathStays the neighbours are "0", "A", "B" and
// "0", so it stays.
INSTANTIATE_TEST_SUITE_P(
    Order, StepOffTest,
    testing::Values(StepOffCase{"AllFourGoLeft", {" - ", "-=-", " - "}, true, 1, 2, 1},
                    StepOffCase{"RightBeforeUp", {" - ", " =-", " - "}, true, 3, 2, 2},
                    StepOffCase{"UpBeforeDown", {" - ", " A ", " - "}, true, 2, 1, 4},
                    StepOffCase{"DownOnly", {" B ", "0C0", " - "}, true, 2, 3, 3},
                    StepOffCase{"NoPathStays", {" B ", "0=A", " 0 "}, false, 2, 2, 0}),
    [](const testing::TestParamInfo<StepOffCase>& info) { return std::string(info.param.name); });

TEST(MapRules, AllLevelsCompletedNeedsEveryOneOfTwelve) {
    // Thirteen entries let level n sit at index n.
    std::array<std::int16_t, 13> table{};
    for (int n = 1; n <= 12; ++n) table[static_cast<size_t>(n)] = 1;
    EXPECT_TRUE(all_levels_completed(table, 12));
    for (int missing = 1; missing <= 12; ++missing) {
        // A fresh copy each round leaves exactly one level open, so a check that skips the first
        // or last level would be caught.
        auto t = table;
        t[static_cast<size_t>(missing)] = 0;
        EXPECT_FALSE(all_levels_completed(t, 12)) << "level " << missing << " not done";
    }
    // Entry 0 is no level.
    table[0] = 0;
    EXPECT_TRUE(all_levels_completed(table, 12));
}

// The map screen tests look for these same sprite numbers, for example 43 after a step left.
TEST(MapRules, FigureSpriteOfEachFacing) {
    EXPECT_EQ(figure_sprite(facing_left), 43);
    EXPECT_EQ(figure_sprite(facing_right), 42);
    EXPECT_EQ(figure_sprite(facing_down), 29);
    EXPECT_EQ(figure_sprite(facing_up), 28);
}

}  // namespace
}  // namespace qp6

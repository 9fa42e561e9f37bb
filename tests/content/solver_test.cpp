// The solver on small levels whose answers are known: shortest lengths,
// levels that cannot be completed, traps, and the script it writes.
#include "tools/solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tests/content/content_data.h"

namespace qp6content {
namespace {

using qp6solve::Input;

// A walled room: the given row 8 on a brick floor, with an optional hole in
// the floor at column hole (0 for none).
common::Grid room(const std::string& row8, int hole = 0) {
    std::array<std::string, 9> rows;
    rows[0] = std::string(20, '#');
    for (int y = 1; y < 7; ++y) rows[static_cast<size_t>(y)] = "#" + std::string(18, ' ') + "#";
    rows[7] = row8;
    rows[8] = std::string(20, '#');
    if (hole) rows[8][static_cast<size_t>(hole - 1)] = ' ';
    return grid_of_rows(rows);
}

struct Case {
    const char* what;
    common::Grid level;
    bool solvable;
    std::vector<Input> solution;
    bool has_traps;
};

TEST(Solver, FindsTheShortestWayOrSaysThereIsNone) {
    const Input R = Input::right, L = Input::left, S = Input::space;
    //                 12345678901234567890
    const Case cases[] = {
        {"open exit three cells away", room("#m  e              #"), true, {R, R, R}, false},
        {"closed exit: the disk first",
         room("#e m %             #"),
         true,
         {R, R, L, L, L, L},
         false},
        {"lever opens the brick B", room("#m0B e             #"), true, {R, S, R, R, R}, false},
        {"the exit walled in: every state a trap", room("#m #e              #"), false, {}, true},
        {"fire on the only way", room("#m x e             #"), false, {}, true},
        {"a hole beside the way is a trap", room("#e m               #", 6), true, {L, L}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qp6solve::SolveResult r = qp6solve::solve_level(c.level);
        EXPECT_EQ(r.solvable, c.solvable);
        EXPECT_EQ(r.solution, c.solution);
        EXPECT_EQ(r.traps > 0, c.has_traps) << r.traps << " traps";
        EXPECT_FALSE(r.state_limit_reached);
        EXPECT_GT(r.states, 0u);
    }
}

// The risky places: a hole one cell right of the start. The start is risky
// (Right drops the figure in for good) and lies on the solution; the walk
// left to the disk and the exit passes no other edge.
TEST(Solver, CountsTheCellsAndStepsWhereOneKeyStrands) {
    const Input L = Input::left;
    struct Risk {
        const char* what;
        common::Grid level;
        std::vector<Input> solution;
        size_t steps;
        std::vector<std::pair<int, int>> cells;
    };
    //                 12345678901234567890
    const Risk cases[] = {
        {"no hole: nothing risky", room("#e %m              #"), {L, L, L}, 0, {}},
        {"hole beside the start", room("#e %m              #", 6), {L, L, L}, 1, {{5, 8}}},
        {"hole two cells off the way", room("#e %m              #", 7), {L, L, L}, 0, {{6, 8}}},
    };
    for (const Risk& c : cases) {
        SCOPED_TRACE(c.what);
        const qp6solve::SolveResult r = qp6solve::solve_level(c.level);
        ASSERT_TRUE(r.solvable);
        EXPECT_EQ(r.solution, c.solution);
        EXPECT_EQ(r.risky_steps, c.steps);
        std::vector<std::pair<int, int>> cells;
        for (const auto& cell : r.risky_cells) {
            cells.emplace_back(cell.x, cell.y);
            EXPECT_EQ(cell.key, Input::right) << "the key into the hole";
        }
        EXPECT_EQ(cells, c.cells);
    }
}

TEST(Solver, StopsAtTheStateLimitWithoutCountingTraps) {
    qp6solve::SolveOptions options;
    options.state_limit = 3;
    const auto r = qp6solve::solve_level(room("#m               e #"), options);
    EXPECT_TRUE(r.state_limit_reached);
    EXPECT_FALSE(r.solvable);
    EXPECT_EQ(r.traps, 0u);
}

TEST(Solver, ScriptGivesOneKeyPerPass) {
    std::vector<std::string> lines;
    qp6solve::append_script({Input::right, Input::none, Input::space, Input::up}, lines);
    const std::vector<std::string> expected{"key Right", "polls 1", "polls 1", "key Space",
                                            "polls 1",   "key Up",  "polls 1"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
}  // namespace qp6content

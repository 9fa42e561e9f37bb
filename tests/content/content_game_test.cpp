// The whole game end to end with the shipped data: the solver's script goes
// from the main menu over the map through all twelve levels, and the game
// run headless ends on the first win page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace qp6test {
namespace {

TEST(WholeGame, SolverScriptReachesTheWinPage) {
    HarnessRun solve;
    solve.program = program_path("qp6");
    solve.args = {"solve-game", "--script", "game.txt"};
    solve.copy_shipped = {"MAP.QP6", "levels.qp6"};
    const HarnessResult script = run_headless(solve);
    ASSERT_EQ(script.exit_status, 0) << script.stderr_text;
    ASSERT_TRUE(script.has_file("game.txt"));

    HarnessRun game;
    game.program = program_path("quilpap6");
    game.script = script.file("game.txt");
    game.copy_shipped = {"MAP.QP6", "levels.qp6", "sprites.qp6", "QUILPAP6.CFG"};
    // The title fades in without reading the keyboard: the limit must outlast it.
    game.idle_limit_s = 10;
    const HarnessResult played = run_headless(game);
    const std::vector<std::string> page = played.snap_text("final");
    ASSERT_GE(page.size(), 1u) << played.stderr_text;
    ASSERT_GE(page[0].size(), 43u);
    EXPECT_EQ(page[0].substr(35, 8), "You Win!") << page[0];
}

}  // namespace
}  // namespace qp6test

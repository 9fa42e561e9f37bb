// The whole game end to end with the shipped data: the solver's script goes
// from the main menu over the map through all twelve levels, and the game
// run headless ends on the first win page. And the documents made by the
// tool from the shipped data: the level table and the contact sheet.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness_run.h"
#include "tools/qp6/png_io.h"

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
    // The win leaves no kept run behind.
    EXPECT_FALSE(played.has_file("QUILPAP6.SAV"));

    // With keep_run = 0 a kept run in the directory is never looked at or
    // touched, and the whole game sounds and shows the same, event for event.
    const std::string kept =
        "QUILPAP6 RUN 1\r\nLEVELS 110000000000\r\nLIVES 2\r\nSCORE 300\r\nPLACE 9 3 2\r\n";
    HarnessRun unkept = game;
    unkept.args = {"--keep-run=0"};
    unkept.files = {{"QUILPAP6.SAV", kept}};
    const HarnessResult same = run_headless(unkept);
    EXPECT_EQ(same.trace, played.trace);
    EXPECT_EQ(same.snap_text("final"), page);
    EXPECT_EQ(same.file("QUILPAP6.SAV"), kept);
    EXPECT_EQ(same.stderr_text, played.stderr_text);
}

// qp6 solve on a level file: what it says and its exit status.
TEST(SolveCommand, ReportsSolutionsAndLevelsThatCannotBeCompleted) {
    const std::string wall = "####################\r\n";
    const std::string air = "#                  #\r\n";
    auto level = [&](const std::string& row8) {
        std::string text = wall;
        for (int y = 2; y <= 7; ++y) text += air;
        return text + row8 + "\r\n" + wall + "\r\n";
    };
    struct Case {
        const char* what;
        std::string file;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"a walk of three", level("#m  e              #"), 0, "solved in 3 steps"},
        {"a walled-in exit", level("#m #e              #"), 1, "cannot be completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessRun run;
        run.program = program_path("qp6");
        run.args = {"solve", "TEST.LEV", "--script", "out.txt"};
        run.files = {{"TEST.LEV", c.file}};
        const HarnessResult r = run_headless(run);
        EXPECT_EQ(r.exit_status, c.status) << r.stderr_text;
        EXPECT_NE(r.stdout_text.find(c.says), std::string::npos) << r.stdout_text;
        EXPECT_EQ(r.has_file("out.txt"), c.status == 0);
        if (c.status == 0) {
            EXPECT_NE(r.file("out.txt").find(
                          "key Right\npolls 1\nkey Right\npolls 1\nkey Right\npolls 1"),
                      std::string::npos);
        }
    }
}

std::string source_file(const std::string& relative) {
    std::ifstream in(std::string(QP6_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The table of docs/levels.md is what the solver prints for the shipped
// levels: a changed level needs the table made again.
// The table is made once per test run by the test content_solve_shipped_levels
// (qp6 solve all --names data/level_names.txt), which ctest runs first.
TEST(LevelTable, DocsHoldTheSolversTable) {
    std::ifstream in(QP6_SOLVED_TABLE, std::ios::binary);
    ASSERT_TRUE(in) << QP6_SOLVED_TABLE << " is missing: run the tests with ctest";
    std::ostringstream read;
    read << in.rdbuf();
    const std::string table = read.str();
    ASSERT_NE(table.find("| 12 |"), std::string::npos) << table;
    EXPECT_NE(source_file("docs/levels.md").find(table), std::string::npos)
        << "docs/levels.md should hold:\n"
        << table;
}

// The contact sheet in docs/ is what qp6 level-sheet draws for the shipped
// levels and sprites, pixel for pixel: a changed level or picture needs the
// sheet made again.
TEST(LevelSheet, DocsHoldTheSheetOfTheShippedLevels) {
    HarnessRun run;
    run.program = program_path("qp6");
    run.args = {"level-sheet", "sprites.qp6", "levels.png"};
    run.copy_shipped = {"levels.qp6", "sprites.qp6"};
    const HarnessResult r = run_headless(run);
    ASSERT_EQ(r.exit_status, 0) << r.stderr_text;
    ASSERT_TRUE(r.has_file("levels.png"));
    const qp6tool::IndexedImage drawn = qp6tool::read_indexed_png(r.dir + "/levels.png");
    const qp6tool::IndexedImage kept =
        qp6tool::read_indexed_png(std::string(QP6_SOURCE_DIR) + "/docs/levels.png");
    EXPECT_EQ(kept.width, drawn.width);
    EXPECT_EQ(kept.height, drawn.height);
    EXPECT_TRUE(kept.pixels == drawn.pixels)
        << "docs/levels.png is out of date: cd build/game && ./qp6 level-sheet sprites.qp6 "
           "../../docs/levels.png";
}

}  // namespace
}  // namespace qp6test

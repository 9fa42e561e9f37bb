// A level saved by the editor plays in the game: the same cells, and the
// user art it names drawn where the editor placed it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/level_file.h"
#include "pc/pc.h"
#include "tests/map/game_fixture.h"
#include "tests/support/editor_script.h"

namespace qp6test {
namespace {

std::string tileplan_script() {
    using namespace editor_script;
    const std::string click = editor_script::click(100);
    // Load the fixture level, pick user art 3 in the chooser and place it at
    // (5, 3), name slot 3's picture, save.
    return key("L") + typed("START") + right_click() + at_cell(14, 5) + click + at_cell(5, 3) +
           click + key("Esc") + key("P") + key("C") + typed("3") + typed("ART") + key("E") +
           key("S") + typed("MINE") + "wait 300\n" + key("E");
}

// The editor's run: MINE.LEV saved in its directory.
HarnessResult saved_by_editor() {
    HarnessRun editor;
    editor.program = program_path("tileplan");
    editor.script = tileplan_script();
    editor.files = {{"sprites.qp6", sprites_file()},
                    {"START.LEV", user_level_file(exit_beside_start_level())}};
    editor.idle_limit_s = 2;
    return run_headless(editor);
}

// The rows the editor should have saved: the fixture with user art 3 at (5, 3).
PlainRows expected_rows() {
    PlainRows rows = exit_beside_start_level();
    rows[3][4] = static_cast<char>(203);
    return rows;
}

TEST(SavedLevel, ReadsBackThroughTheGamesLevelReader) {
    HarnessResult saved = saved_by_editor();
    ASSERT_EQ(saved.exit_status, 0) << saved.stdout_text;
    ASSERT_TRUE(saved.has_file("MINE.LEV"));
    common::UserLevel level;
    bool read = false;
    setenv("QP6_DISPLAY", "headless", 1);
    unsetenv("QP6_SCRIPT");
    unsetenv("QP6_SNAPSHOTS");
    unsetenv("QP6_TRACE");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(saved.dir);
    char name[] = "reader";
    char* argv[] = {name, nullptr};
    pc::run(1, argv, "READER", [&] { read = common::read_user_level("MINE.LEV", level); });
    std::filesystem::current_path(here);
    ASSERT_TRUE(read);
    PlainRows rows = expected_rows();
    for (size_t y = 1; y <= 9; ++y) EXPECT_EQ(level.rows[y], rows[y]) << "row " << y;
    for (size_t k = 0; k < 10; ++k)
        EXPECT_EQ(level.names[k], k == 3 ? "ART.PIC" : "") << "slot " << k;
}

TEST(SavedLevel, PlaysInTheGameWithItsCellsAndUserArt) {
    HarnessResult saved = saved_by_editor();
    ASSERT_EQ(saved.exit_status, 0) << saved.stdout_text;
    PlainRows plain_map;
    for (auto& row : plain_map) row = std::string(20, ' ');
    plain_map[1] = "!-A                 ";
    auto files = game_files(plain_map);
    files["MINE.LEV"] = saved.file("MINE.LEV");
    files["ART.PIC"] = picture_file(77);
    HarnessResult game =
        run_game(Script().snap("level").key("Right"), files, {"/USERLEVEL", "MINE.LEV"});
    auto idx = game.snap_idx("level");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 5, 3), 77) << "user art 3 drawn from ART.PIC";
    EXPECT_EQ(cell_colour(idx, 10, 5), 0) << "an empty cell stays empty";
    PlainRows level = exit_beside_start_level();
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            if ((x == 5 && y == 3) ||
                level[static_cast<size_t>(y)][static_cast<size_t>(x - 1)] != '#')
                continue;
            EXPECT_EQ(cell_colour(idx, x, y), sprite_colour(37)) << "brick at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace qp6test

// Level play end to end: a user level named on the command line, played
// headless with scripted keys, checked by the status bar text, the cells of
// the index snapshot and the trace of tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/map/game_fixture.h"

namespace qp6test {
namespace {

// Plain rows of a level on a floor of bricks in row 9.
PlainRows level(const std::string& row8) {
    PlainRows rows;
    for (int y = 1; y <= 9; ++y) rows[static_cast<size_t>(y)] = std::string(20, ' ');
    rows[8] = row8 + std::string(20 - row8.size(), ' ');
    rows[9] = std::string(20, '#');
    return rows;
}

HarnessResult play(const PlainRows& rows, const Script& script, int sound_effects = 2,
                   int music = 0) {
    auto files = game_files(level(" "), sound_effects, music);
    files["TEST.LEV"] = user_level_file(rows);
    return run_game(script, files, {"/USERLEVEL", "TEST.LEV"});
}

// Row 24 of the 40-column text grid.
std::string status_row(const HarnessResult& r, const std::string& snap) {
    const auto lines = r.snap_text(snap);
    return lines.size() >= 24 ? lines[23] : std::string();
}

bool traced(const HarnessResult& r, const std::string& what) {
    return std::any_of(r.trace.begin(), r.trace.end(), [&](const std::string& line) {
        return line.find(what) != std::string::npos;
    });
}

TEST(LevelPlay, StatusBarShowsLivesScoreAndDisksOfALevelWithoutDisks) {
    const auto r = play(level("m   e"), Script().wait(500).snap("bar"));
    const std::string row = status_row(r, "bar");
    EXPECT_NE(row.find("\u2665: 5 "), std::string::npos) << row;
    EXPECT_NE(row.find("\u00a3 0 "), std::string::npos) << row;
    EXPECT_NE(row.find("Disks: 0 / 0 "), std::string::npos) << row;
    // Reading a user level clears the screen after the frame was drawn.
    const auto idx = r.snap_idx("bar");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_NE(pixel(idx, 100, 181), 10);
}

TEST(LevelPlay, StatusBarCountsTheDisksCollected) {
    const auto r = play(level("m%% e"), Script().wait(500).key("Right").snap("bar"));
    const std::string row = status_row(r, "bar");
    EXPECT_NE(row.find("\u00a3 250 "), std::string::npos) << row;
    EXPECT_NE(row.find("Disks: 1 / 2 "), std::string::npos) << row;
}

TEST(LevelPlay, TheFigureIsDrawnWhereItWalked) {
    const auto r =
        play(level("m    e"), Script().wait(500).key("Right").key("Right").snap("walked"));
    const auto idx = r.snap_idx("walked");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 3, 8), sprite_colour(25));
    EXPECT_EQ(cell_colour(idx, 1, 8), sprite_colour(41));
}

TEST(LevelPlay, KeysWaitingInTheBufferAreTakenOnePerPass) {
    // Three Right keys at once: the figure walks three cells and reaches the
    // exit, and completing a command-line user level ends the program.
    auto files = game_files(level(" "));
    files["TEST.LEV"] = user_level_file(level("m  e"));
    HarnessRun run;
    run.program = program_path("quilpap6");
    run.args = {"/USERLEVEL", "TEST.LEV"};
    run.script = "wait 2000\nkey Right\nkey Right\nkey Right\nwait 1000\nsnap after\n";
    run.files = files;
    run.env["QP6_NO_MOUSE"] = "1";
    run.env["QP6_STEP_DELAY"] = "10";
    run.idle_limit_s = 2;
    const auto r = run_headless(run);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(r.snap_text("after").empty());  // ended before the snapshot
}

TEST(LevelPlay, QuitEndsACommandLineLevelAtOnce) {
    const auto r = play(level("m   e"), Script().wait(500).key("q").wait(500));
    EXPECT_EQ(r.exit_status, 0);
}

TEST(LevelPlay, GivingUpCostsALifeAndTheLastOneEndsTheGame) {
    Script script;
    script.wait(500);
    for (int n = 0; n < 4; ++n) script.key("r");
    script.snap("one_left");
    const auto r = play(level("m   e"), Script(script).key("Delete").wait(500));
    EXPECT_NE(status_row(r, "one_left").find("\u2665: 1 "), std::string::npos)
        << status_row(r, "one_left");
    EXPECT_EQ(r.exit_status, 0);
}

TEST(LevelPlay, WalkingIntoFireCostsALifeAndTheLevelIsSetUpAgain) {
    const auto r = play(level("mx  e"), Script().key("Right").wait(500).snap("again"));
    EXPECT_NE(status_row(r, "again").find("\u2665: 4 "), std::string::npos)
        << status_row(r, "again");
    const auto idx = r.snap_idx("again");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 1, 8), sprite_colour(26));  // the start cell, drawn afresh
    EXPECT_EQ(cell_colour(idx, 2, 8), sprite_colour(17));
}

TEST(LevelPlay, AUserLevelDrawsItsOwnPictures) {
    PlainRows rows = level("m   e");
    rows[8][2] = static_cast<char>(200);
    rows[8][3] = static_cast<char>(202);
    auto files = game_files(level(" "));
    files["TEST.LEV"] = user_level_file(rows, {"ONE.PIC", "", "THREE.PIC"});
    files["ONE.PIC"] = picture_file(77);
    files["THREE.PIC"] = picture_file(88);
    const auto r = run_game(Script().wait(500).snap("art"), files, {"/USERLEVEL", "TEST.LEV"});
    const auto idx = r.snap_idx("art");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 3, 8), 77);
    EXPECT_EQ(cell_colour(idx, 4, 8), 88);
    EXPECT_EQ(pixel(idx, 0, 0), 0);  // the pictures were captured and the screen cleared
}

TEST(LevelPlay, CellsPastTheEndOfAShortUserRowHoldNoTileAndStopTheFigure) {
    PlainRows rows = level(" ");
    rows[8] = "m              ";  // 15 characters
    Script script;
    for (int n = 0; n < 16; ++n) script.key("Right");
    const auto r = play(rows, script.snap("end"));
    const auto idx = r.snap_idx("end");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 15, 8), sprite_colour(25));
    EXPECT_EQ(cell_colour(idx, 16, 8), 0);
}

// A built-in level entered from the map: its stored rows are unscrambled and
// every cell drawn by its code.
TEST(LevelPlay, ABuiltInLevelIsUnscrambledAndDrawnCellByCell) {
    PlainRows map;
    for (auto& row : map) row = std::string(20, ' ');
    map[1] = "!-A                 ";
    std::array<PlainRows, 13> levels;
    for (size_t n = 1; n <= 12; ++n) levels[n] = level("m   e");
    levels[1] = level("m% U U 0AB x-e");
    levels[1][7] = "lfd<>uvio+*$#b";
    auto files = game_files(map);
    files["levels.qp6"] = levels_file(levels);
    const auto r = run_game(Script().key("P").key("Right").key("Right").snap("level"), files);
    const auto idx = r.snap_idx("level");
    ASSERT_EQ(idx.size(), 320u * 200u);
    struct Cell {
        int x, y, sprite;    // sprite 0: left black
        int alternate = -1;  // the other picture of an animated tile
    };
    for (const Cell& c :
         {Cell{1, 8, 26},  Cell{2, 8, 9},      Cell{4, 8, 30},     Cell{6, 8, 30},
          Cell{8, 8, 19},  Cell{9, 8, 0},      Cell{10, 8, 37},    Cell{12, 8, 17, 18},
          Cell{13, 8, 4},  Cell{14, 8, 5, 6},  Cell{1, 7, 10},     Cell{2, 7, 10},
          Cell{3, 7, 11},  Cell{4, 7, 13, 14}, Cell{5, 7, 23, 24}, Cell{6, 7, 12},
          Cell{7, 7, 7},   Cell{8, 7, 8},      Cell{9, 7, 3},      Cell{10, 7, 40},
          Cell{11, 7, 33}, Cell{12, 7, 35},    Cell{13, 7, 37},    Cell{14, 7, 37},
          Cell{1, 9, 37}}) {
        const int colour = cell_colour(idx, c.x, c.y);
        if (c.alternate > 0 && colour == sprite_colour(c.alternate)) continue;
        EXPECT_EQ(colour, c.sprite ? sprite_colour(c.sprite) : 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(pixel(idx, 100, 181), 10);  // the status bar frame of a built-in level
    EXPECT_NE(status_row(r, "level").find("Disks: 0 / 1 "), std::string::npos)
        << status_row(r, "level");
}

// The cheat phrase, Y to showing disappearing bricks and ladders, then a
// built-in level: they are gone, L adds a life and C completes the level.
TEST(LevelPlay, CheatModeRevealsAndItsKeysWorkInALevel) {
    PlainRows map;
    for (auto& row : map) row = std::string(20, ' ');
    map[1] = "!-A                 ";
    std::array<PlainRows, 13> levels;
    for (size_t n = 1; n <= 12; ++n) levels[n] = level("m b f #    e");
    auto files = game_files(map);
    files["levels.qp6"] = levels_file(levels);
    const auto r = run_game(Script()
                                .keys({"Y", "Space", "P", "Right", "Right"})
                                .snap("revealed")
                                .key("L")
                                .snap("life")
                                .key("C")
                                .snap("map"),
                            files, {"by", "wind", "and", "fire", "now"});
    const auto idx = r.snap_idx("revealed");
    ASSERT_EQ(idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(idx, 3, 8), 0);
    EXPECT_EQ(cell_colour(idx, 5, 8), 0);
    EXPECT_EQ(cell_colour(idx, 7, 8), sprite_colour(37));
    EXPECT_NE(status_row(r, "life").find("\u2665: 6 "), std::string::npos) << status_row(r, "life");
    const auto map_idx = r.snap_idx("map");
    ASSERT_EQ(map_idx.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(map_idx, 3, 1), sprite_colour(15));  // the entrance is marked done
}

TEST(LevelPlay, StepTonesFollowTheSoundKeys) {
    struct Case {
        const char* name;
        int sound_effects, music;
        std::vector<std::string> keys;
        bool step_tone;
    };
    for (const Case& c : {
             Case{"effects_on", 1, 0, {}, true},
             Case{"effects_off", 2, 0, {}, false},
             Case{"m_with_both_on_leaves_both_off", 1, 1, {"m"}, false},
             Case{"s_switches_the_effects_on", 2, 1, {"s"}, true},
             Case{"s_twice_turns_them_back_on", 1, 0, {"s", "s"}, true},
         }) {
        Script script;
        script.wait(500).keys(c.keys).key("Right");
        const auto r = play(level("m  e"), script, c.sound_effects, c.music);
        EXPECT_EQ(traced(r, "tone 500 "), c.step_tone) << c.name;
    }
}

}  // namespace
}  // namespace qp6test

// The kept run end to end: QUILPAP6.SAV as the game leaves it after each
// way of leaving a run, the menu's question and its answers, the endings
// that discard it, files that are no kept run, and cheat mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/map/game_fixture.h"

namespace qp6test {
namespace {

const std::string save = "QUILPAP6.SAV";

// Start "!" at (5, 4); entrance C (level 3) at (8, 4), A (level 1) at
// (3, 2), a path between them.
//            12345678901234567890
PlainRows small_map() {
    PlainRows rows;
    rows[1] = "                    ";
    rows[2] = "  A-                ";
    rows[3] = "   -                ";
    rows[4] = "  0-!--C            ";
    rows[5] = "00000000000000000000";
    for (int y = 6; y <= 9; ++y) rows[static_cast<size_t>(y)] = std::string(20, ' ');
    return rows;
}

// Every entrance A..K in row 1; the figure's path in row 2 leads to L.
PlainRows twelve_map() {
    PlainRows rows;
    rows[1] = "ABCDEFGHIJK         ";
    rows[2] = "!-L                 ";
    for (int y = 3; y <= 9; ++y) rows[static_cast<size_t>(y)] = std::string(20, ' ');
    return rows;
}

std::string kept(const std::string& levels, int lives, int score, const std::string& place) {
    return dos_lines({"QUILPAP6 RUN 1", "LEVELS " + levels, "LIVES " + std::to_string(lives),
                      "SCORE " + std::to_string(score), "PLACE " + place});
}

std::map<std::string, std::string> with_save(std::map<std::string, std::string> files,
                                             const std::string& content) {
    files[save] = content;
    return files;
}

bool shows(const HarnessResult& r, const std::string& snap, const std::string& text) {
    for (const std::string& line : r.snap_text(snap))
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string status_row(const HarnessResult& r, const std::string& snap) {
    const auto lines = r.snap_text(snap);
    return lines.size() >= 24 ? lines[23] : "";
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every way of leaving a run, and the file it leaves. Level C is entered
// with three Rights; the level's own Right completes it.
TEST(KeptRun, EachWayOfLeavingKeepsTheRunAsGivingUpWouldLeaveIt) {
    const std::string none;  // no file at all
    struct Case {
        const char* what;
        Script script;
        std::string file;  // what QUILPAP6.SAV holds afterwards
        int exit_status;
    } const cases[] = {
        {"Q on the map after a completed level",
         Script().key("P").keys({"Right", "Right", "Right", "Right"}).key("Q"),
         kept("001000000000", 5, 0, "7 4 1"), 3},
        {"a close on the map",
         Script().key("P").keys({"Right", "Right", "Right", "Right", "Left"}).close(),
         kept("001000000000", 5, 0, "6 4 1"), 0},
        {"Q in a level", Script().key("P").keys({"Right", "Right", "Right"}).key("Q"),
         kept("000000000000", 4, 0, "7 4 1"), 3},
        {"Escape in a level", Script().key("P").keys({"Right", "Right", "Right"}).key("Esc"),
         kept("000000000000", 4, 0, "7 4 1"), 3},
        {"a close in a level", Script().key("P").keys({"Right", "Right", "Right"}).close(),
         kept("000000000000", 4, 0, "7 4 1"), 0},
        {"R in a level: the map is entered again",
         Script().key("P").keys({"Right", "Right", "Right"}).key("R"),
         kept("000000000000", 4, 0, "7 4 1"), 3},
        {"the menu without a game", Script().key("I"), none, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HarnessResult r = run_game(c.script, game_files(small_map()));
        EXPECT_EQ(r.exit_status, c.exit_status) << r.stderr_text;
        ASSERT_EQ(r.has_file(save), !c.file.empty());
        if (!c.file.empty()) {
            EXPECT_EQ(r.file(save), c.file);
        }
        EXPECT_EQ(r.stderr_text.find(save), std::string::npos) << r.stderr_text;
    }
}

// The last life: leaving a level keeps nothing, and an older kept run goes.
TEST(KeptRun, LeavingALevelOnTheLastLifeKeepsNoRun) {
    for (const char* leave : {"Q", "close"}) {
        SCOPED_TRACE(leave);
        Script script = Script().key("P").key("Y").keys({"Right", "Right", "Right"});
        if (std::string(leave) == "close")
            script.close();
        else
            script.key(leave);
        const HarnessResult r = run_game(
            script, with_save(game_files(small_map()), kept("000000000000", 1, 40, "5 4 2")));
        EXPECT_FALSE(r.has_file(save)) << r.file(save);
    }
}

TEST(KeptRun, TheMenuAsksAndYContinuesWhereTheRunWasKept) {
    const auto files = with_save(game_files(small_map()), kept("001000000000", 3, 1234, "7 4 1"));
    // Keys other than Y and N are passed over; the answer is case-blind.
    const HarnessResult r =
        run_game(Script().key("P").snap("question").keys({"x", "Enter", "y"}).snap("map"), files);

    const std::vector<std::string> question = r.snap_text("question");
    ASSERT_FALSE(question.empty());
    auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
    EXPECT_EQ(trimmed(question[0]), "Continue your last game? [Y/N]:");
    for (size_t row = 1; row < question.size(); ++row) EXPECT_EQ(trimmed(question[row]), "") << row;
    // The menu's colours: white on green.
    const std::vector<std::string> attr = r.snap_attr("question");
    ASSERT_FALSE(attr.empty());
    EXPECT_EQ(attr[0].substr(0, 2), "2F") << attr[0];

    const auto map = r.snap_idx("map");
    ASSERT_EQ(map.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(map, 8, 4), sprite_colour(15));  // C completed
    EXPECT_EQ(cell_colour(map, 7, 4), sprite_colour(43));  // the figure, facing left
    EXPECT_EQ(cell_colour(map, 5, 4), sprite_colour(38));  // the start is a path again
    const std::string status = status_row(r, "map");
    EXPECT_NE(status.find(": 3 "), std::string::npos) << status;
    EXPECT_NE(status.find(" 1234 "), std::string::npos) << status;
    // Entering the map keeps the run again, unchanged.
    EXPECT_EQ(r.file(save), kept("001000000000", 3, 1234, "7 4 1"));
}

TEST(KeptRun, NDiscardsTheRunAndTheGameStartsAfresh) {
    const auto files = with_save(game_files(small_map()), kept("001000000000", 3, 1234, "7 4 1"));
    const HarnessResult r = run_game(Script().key("P").key("n").snap("map").key("Q"), files);
    const auto map = r.snap_idx("map");
    ASSERT_EQ(map.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(map, 8, 4), sprite_colour(16));  // C open
    EXPECT_EQ(cell_colour(map, 5, 4), sprite_colour(42));  // on the start, facing right
    EXPECT_NE(status_row(r, "map").find(": 5 "), std::string::npos) << status_row(r, "map");
    // The new run is kept when it is left.
    EXPECT_EQ(r.file(save), kept("000000000000", 5, 0, "5 4 2"));
}

TEST(KeptRun, TheEndingsDiscardIt) {
    struct Case {
        const char* what;
        std::string run;
        std::string key;  // the key in level L
        const char* page;
    } const cases[] = {
        {"the win", kept("111111111110", 2, 100, "2 2 2"), "Right", "You Win!"},
        {"the lose", kept("000000000000", 1, 100, "2 2 2"), "R", "YOU LOSE."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HarnessResult r =
            run_game(Script().key("P").key("Y").snap("map").key("Right").key(c.key).snap("end"),
                     with_save(game_files(twelve_map()), c.run));
        EXPECT_TRUE(shows(r, "end", c.page));
        EXPECT_FALSE(r.has_file(save)) << r.file(save);
    }
}

// Files that are no kept run of this game: told once on stderr, no
// question, a fresh game, and the file replaced by the new run.
TEST(KeptRun, ADamagedOrForeignFileIsToldAndIgnored) {
    const std::string good_levels = "001000000000";
    struct Case {
        const char* what;
        std::string content;
    } const cases[] = {
        {"empty", ""},
        {"binary", std::string("\x00\xff\x1b[2J\x7f", 7)},
        {"another program's", dos_lines({"[settings]", "volume = 3"})},
        {"a newer format", dos_lines({"QUILPAP6 RUN 2", "LEVELS " + good_levels, "LIVES 3",
                                      "SCORE 0", "PLACE 7 4 1"})},
        {"cut short", dos_lines({"QUILPAP6 RUN 1", "LEVELS " + good_levels, "LIVES 3"})},
        {"no lives", kept(good_levels, 0, 0, "7 4 1")},
        {"lives past 16 bits", kept(good_levels, 40000, 0, "7 4 1")},
        {"a negative score", dos_lines({"QUILPAP6 RUN 1", "LEVELS " + good_levels, "LIVES 3",
                                        "SCORE -5", "PLACE 7 4 1"})},
        {"every level done", kept("111111111111", 3, 0, "7 4 1")},
        {"eleven levels", kept("00100000000", 3, 0, "7 4 1")},
        {"a place off the map", kept(good_levels, 3, 0, "21 4 1")},
        {"no facing", kept(good_levels, 3, 0, "7 4")},
        {"a line too many", kept(good_levels, 3, 0, "7 4 1") + "LIVES 9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HarnessResult r = run_game(Script().key("P").snap("map").key("Q"),
                                         with_save(game_files(small_map()), c.content));
        const auto map = r.snap_idx("map");
        ASSERT_EQ(map.size(), 320u * 200u);
        EXPECT_EQ(cell_colour(map, 5, 4), sprite_colour(42));  // the map at once, afresh
        EXPECT_EQ(cell_colour(map, 8, 4), sprite_colour(16));
        EXPECT_EQ(count_of(r.stderr_text, "quilpap6: QUILPAP6.SAV: "), 1) << r.stderr_text;
        EXPECT_EQ(r.file(save), kept("000000000000", 5, 0, "5 4 2"));
    }
}

// A file that cannot be written or removed (read-only): told once, and
// play goes on as if nothing were kept.
TEST(KeptRun, AFileThatCannotBeReplacedNeverStopsPlay) {
    HarnessRun run;
    run.program = program_path("quilpap6");
    const std::string older = kept("001000000000", 3, 1234, "7 4 1");
    run.files = with_save(game_files(small_map()), older);
    run.modes = {{save, 0444}};
    run.env = {{"QP6_NO_MOUSE", "1"}, {"QP6_STEP_DELAY", "10"}};
    run.idle_limit_s = 3;
    Script script = Script().wait(1500).key("P").key("N").keys({"Right", "Right", "Right"});
    script.key("Right").snap("map").key("Q").snap("menu");
    run.script = script.text();
    const HarnessResult r = run_headless(run);
    const auto map = r.snap_idx("map");
    ASSERT_EQ(map.size(), 320u * 200u);
    EXPECT_EQ(cell_colour(map, 8, 4), sprite_colour(15));  // a new game, C completed in it
    EXPECT_TRUE(shows(r, "menu", "Click a button using the mouse"));
    EXPECT_EQ(r.file(save), older);
    EXPECT_EQ(count_of(r.stderr_text, "quilpap6: QUILPAP6.SAV: "), 1) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("(error 70)"), std::string::npos) << r.stderr_text;
}

// A run that does not fit the map (another map's): asked about, then
// told and a fresh game.
TEST(KeptRun, ARunOfAnotherMapStartsAfresh) {
    struct Case {
        const char* what;
        std::string run;
    } const cases[] = {
        {"the figure on scenery", kept("000000000000", 3, 0, "3 4 1")},
        {"the figure on nothing", kept("000000000000", 3, 0, "15 8 1")},
        {"a completed level without an entrance", kept("000001000000", 3, 0, "7 4 1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HarnessResult r =
            run_game(Script().key("P").snap("question").key("Y").snap("map").key("Q"),
                     with_save(game_files(small_map()), c.run));
        EXPECT_TRUE(shows(r, "question", "Continue your last game? [Y/N]:"));
        const auto map = r.snap_idx("map");
        ASSERT_EQ(map.size(), 320u * 200u);
        EXPECT_EQ(cell_colour(map, 5, 4), sprite_colour(42));
        EXPECT_NE(status_row(r, "map").find(": 5 "), std::string::npos);
        EXPECT_EQ(count_of(r.stderr_text, "quilpap6: QUILPAP6.SAV: "), 1) << r.stderr_text;
        EXPECT_EQ(r.file(save), kept("000000000000", 5, 0, "5 4 2"));
    }
}

// Cheat mode and keep_run = 0: no question, no file written, and a kept
// run of an honest game left as it was.
TEST(KeptRun, NeitherCheatModeNorKeepRunZeroKeepsOrOffersARun) {
    const std::string older = kept("001000000000", 3, 1234, "7 4 1");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Script before;      // up to the menu
        const char* after;  // what the quit from the map leads to
    } const cases[] = {
        {"cheat mode",
         {"by", "wind", "and", "fire", "now"},
         Script().key("N").key("Space").wait(1500),
         "Cheat Mode Activated"},
        {"keep_run = 0", {"--keep-run=0"}, Script(), "Click a button using the mouse"},
    };
    for (const Case& c : cases) {
        for (const bool with_older : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (with_older ? ", a run kept before" : ""));
            Script script = c.before;
            script.key("P").snap("map").keys({"Right", "Right", "Right", "Right"}).key("Q");
            auto files = game_files(small_map());
            if (with_older) files[save] = older;
            const HarnessResult r = run_game(script, files, c.args);
            const auto map = r.snap_idx("map");
            ASSERT_EQ(map.size(), 320u * 200u);
            EXPECT_EQ(cell_colour(map, 5, 4), sprite_colour(42));  // a new game at once
            EXPECT_TRUE(shows(r, "final", c.after));
            EXPECT_EQ(r.has_file(save), with_older);
            if (with_older) {
                EXPECT_EQ(r.file(save), older);
            }
        }
    }
}

}  // namespace
}  // namespace qp6test

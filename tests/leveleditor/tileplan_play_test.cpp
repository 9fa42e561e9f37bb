// F5 on TILEPLAN's editing screen: the level in memory played in the game
// (the game's own snapshot shows it, user art and unsaved changes included),
// then the editing screen again with the level, its saved flag and the
// pointer as they were, and nothing left in the directory; a level that
// cannot be written is reported as a failed save and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/map/game_fixture.h"
#include "tests/support/editor_script.h"

namespace qp6test {
namespace {

namespace es = editor_script;

constexpr int art_colour = 77;
constexpr int brick_colour = 29;  // the editor's brick and the game's alike
const std::string users_own = "the user's own file\r\n";

// The fixture level with user art 3 at (5, 3), named ART.PIC.
PlainRows start_rows() {
    PlainRows rows = exit_beside_start_level();
    rows[3][4] = static_cast<char>(203);
    return rows;
}

std::map<std::string, std::string> directory() {
    PlainRows map;
    for (auto& row : map) row = std::string(20, ' ');
    map[1] = "!-A                 ";
    auto files = game_files(map);
    files["START.LEV"] = user_level_file(start_rows(), {"", "", "", "ART.PIC"});
    files["ART.PIC"] = picture_file(art_colour);
    // The first scratch name in another letter case: never touched.
    files["~play1.lev"] = users_own;
    return files;
}

bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> scratch_files_left(const HarnessResult& r) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(r.dir)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '~' && name != "~play1.lev") left.push_back(name);
    }
    return left;
}

struct Play {
    std::string script;       // the editor's
    std::string game_script;  // the game's, from its start
    bool bound_by_permissions = false;
    std::map<std::string, unsigned> modes;
};

HarnessResult run(const Play& p) {
    HarnessRun run;
    run.program = program_path("tileplan");
    run.files = directory();
    run.files["game.txt"] = p.game_script;
    run.modes = p.modes;
    run.bound_by_permissions = p.bound_by_permissions;
    run.script = p.script;
    run.env = {{"QP6_SHELL_SCRIPT", "game.txt"}, {"QP6_STEP_DELAY", "10"}};
    run.idle_limit_s = 2;
    return run_headless(run);
}

// Load START, perhaps place a brick at (10, 5), leave the pointer there.
std::string loaded(bool edited) {
    return es::key("L") + es::typed("START") + es::at_cell(10, 5) + (edited ? es::click() : "") +
           "wait 100\nsnap before\n";
}

// The title fades in and out before the level is drawn. A game that did
// not end at its ending would take the last snapshot.
std::string game_until_level(const std::string& ending) {
    return "wait 1500\nsnap played\n" + ending + "snap still_playing\n";
}

TEST(TileplanPlay, F5PlaysTheLevelInTheGameAndComesBackAsItWas) {
    struct Case {
        const char* how;  // how the game ends
        std::string ending;
        bool edited;
        std::string then;  // the editor's script after coming back
        bool asks_at_exit;
    };
    const std::string give_up = "key R\nwait 400\n";
    const Case cases[] = {
        // D clears the cell under the pointer: the brick at (10, 5), where
        // the pointer was before the game.
        {"finished", "key Right\nwait 400\n", true,
         es::key("D") + "wait 50\n" + es::key("S") + es::typed("OUT") + "wait 300\n" +
             es::key("Esc") + es::key("E"),
         false},
        {"Q", "key q\nwait 400\n", true,
         es::key("Esc") + es::key("E") + "wait 300\nsnap ask\n" + es::key("Y"), true},
        {"Esc", "key Esc\nwait 400\n", false,
         es::key("Esc") + es::key("E") + "wait 300\nsnap ask\n", false},
        {"lost", give_up + give_up + give_up + give_up + give_up, false,
         es::key("Esc") + es::key("E") + "wait 300\nsnap ask\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Play p{};
        p.script = loaded(c.edited) + es::key("F5") + "wait 100\nsnap back\n" + c.then;
        p.game_script = game_until_level(c.ending);
        const HarnessResult r = run(p);
        EXPECT_EQ(r.exit_status, 0) << r.stderr_text;

        // The game played this level: its user art, and the unsaved brick.
        const auto played = r.snap_idx("played");
        ASSERT_EQ(played.size(), 320u * 200u);
        EXPECT_EQ(cell_colour(played, 5, 3), art_colour);
        EXPECT_EQ(cell_colour(played, 10, 5), c.edited ? brick_colour : 0);
        EXPECT_TRUE(r.snap_text("still_playing").empty()) << "the game ended there";
        bool shelled = false;
        for (const auto& line : r.trace)
            shelled =
                shelled || line.find(" shell QUILPAP6 /USERLEVEL ~PLAY2.LEV") != std::string::npos;
        EXPECT_TRUE(shelled) << "the first free name, the user's own ~play1.lev left alone";

        // The editing screen as it was, and nothing left behind.
        EXPECT_EQ(r.snap_idx("back"), r.snap_idx("before"));
        EXPECT_EQ(r.file("~play1.lev"), users_own);
        EXPECT_TRUE(scratch_files_left(r).empty()) << scratch_files_left(r)[0];
        EXPECT_EQ(shows(r.snap_text("ask"), "Current level is not saved!! Exit anyway? [Y/N]:"),
                  c.asks_at_exit);
        const bool saved = c.then.find("OUT") != std::string::npos;
        ASSERT_EQ(r.has_file("OUT.LEV"), saved);
        if (saved) {
            // Saved after D over the pointer's cell: the loaded level, the
            // brick cleared again, and the user-art names kept.
            EXPECT_EQ(r.file("OUT.LEV"), user_level_file(start_rows(), {"", "", "", "ART.PIC"}));
        }
    }
}

TEST(TileplanPlay, ALevelThatCannotBeWrittenIsReportedAndKept) {
    // A read-only directory: the error as a failed save shows it, a key, and
    // the editing screen with the unsaved brick; the game never starts.
    Play p{};
    p.script = loaded(true) + es::key("F5") + "wait 100\nsnap error\n" + es::key("Enter") +
               "wait 100\nsnap back\n" + es::key("Esc") + es::key("E") + "wait 300\nsnap ask\n" +
               es::key("Y");
    p.game_script = game_until_level("key q\nwait 400\n");
    p.modes = {{".", 0555}};
    p.bound_by_permissions = true;
    const HarnessResult r = run(p);
    if (r.exit_status == cannot_bind_permissions) GTEST_SKIP() << "cannot drop root's override";
    EXPECT_EQ(r.exit_status, 0) << r.stderr_text;
    EXPECT_TRUE(shows(r.snap_text("error"), "ERROR: Error number 70 "));
    EXPECT_TRUE(shows(r.snap_text("error"), "The level was not saved. Press a key..."));
    EXPECT_EQ(r.snap_idx("back"), r.snap_idx("before"));
    EXPECT_TRUE(shows(r.snap_text("ask"), "Current level is not saved!! Exit anyway? [Y/N]:"));
    for (const auto& line : r.trace) EXPECT_EQ(line.find(" shell "), std::string::npos) << line;
    EXPECT_TRUE(scratch_files_left(r).empty());
}

}  // namespace
}  // namespace qp6test

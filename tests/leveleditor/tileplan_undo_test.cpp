// TILEPLAN's undo and redo end to end: each kind of editing action taken
// back with Ctrl+Z and done again with Ctrl+Y, judged by the level saved and
// by the screen, which must come back pixel for pixel as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/editor_script.h"
#include "tests/support/harness_run.h"

namespace {

using qp6test::HarnessResult;
using qp6test::HarnessRun;
namespace es = qp6test::editor_script;

// Picture n of the fixture's sprite file is solid colour 101 + n.
std::string fixture_sprites() {
    std::string text;
    for (int n = 1; n <= 35; ++n) text += std::string(320, static_cast<char>(101 + n)) + "\r\n";
    return text;
}

constexpr int brick_colour = 29;

std::string border_row() {
    return "#" + std::string(18, ' ') + "#";
}

// A level file whose first row is `row` over a new level's borders.
std::string level_file(const std::string& row) {
    std::string text = row + "\r\n";
    for (int r = 2; r <= 8; ++r) text += border_row() + "\r\n";
    return text + std::string(20, '#') + "\r\n\r\n";
}

std::string first_row(const HarnessResult& r, const std::string& file) {
    const std::string text = r.file(file);
    return text.substr(0, text.find("\r\n"));
}

const std::string undo = es::key("Ctrl+Z") + "wait 40\n";
const std::string redo = es::key("Ctrl+Y") + "wait 40\n";

std::string press(const std::string& k) {
    return es::key(k) + "wait 30\n";
}
std::string snap(const std::string& name) {
    return "wait 300\nsnap " + name + "\n";  // after any bell
}
// From the editing screen: saved under NAME, back on the editing screen.
std::string save_as(const std::string& name) {
    return es::key("S") + es::typed(name) + "wait 300\n";  // the bell of the save
}
std::string drag(int from_column, int to_column, int row) {
    std::string s = es::at_cell(from_column, row) + "down left\nwait 40\n";
    for (int c = from_column + 1; c <= to_column; ++c) s += es::at_cell(c, row) + "wait 40\n";
    return s + "up left\nwait 40\n";
}

// Loads EDIT.lev (first row `row`) and opens the editing screen.
HarnessResult run_on(const std::string& row, const std::string& script) {
    HarnessRun run;
    run.program = qp6test::program_path("tileplan");
    run.script = es::key("L") + es::typed("EDIT") + "wait 40\n" + script + es::key("Esc") +
                 es::key("E") + es::key("Y");
    run.files = {{"sprites.qp6", fixture_sprites()}, {"EDIT.lev", level_file(row)}};
    run.idle_limit_s = 2;
    return qp6test::run_headless(run);
}

bool asks_unsaved(const HarnessResult& r, const std::string& snap_name) {
    for (const std::string& line : r.snap_text(snap_name))
        if (line.find("Current level is not saved!!") != std::string::npos) return true;
    return false;
}

// Columns 2 to 7: blank, blank, "#", "H", "#", "e"; blanks up to the border.
const std::string start_row = "#  #H#e" + std::string(12, ' ') + "#";

TEST(TileplanUndo, EachActionIsOneStepUndoneAndRedoneOnFileAndScreen) {
    struct Case {
        const char* what;
        std::string action;
        std::string after;  // the first row once the action is done
    };
    const std::string row = start_row;
    auto changed = [&](std::vector<std::pair<int, char>> cells) {
        std::string r = row;
        for (auto [column, code] : cells) r[static_cast<size_t>(column - 1)] = code;
        return r;
    };
    const Case cases[] = {
        {"a click placing", es::at_cell(2, 1) + es::click(), changed({{2, '#'}})},
        {"a click clearing", es::at_cell(4, 1) + es::click(), changed({{4, ' '}})},
        {"a whole drag", drag(2, 4, 1), changed({{2, '#'}, {3, '#'}, {4, ' '}})},
        {"D", es::at_cell(6, 1) + press("D"), changed({{6, ' '}})},
        {"a digit", es::at_cell(4, 1) + press("3"), changed({{4, 'H'}})},
        {"C", es::at_cell(5, 1) + press("C"), changed({{5, 'G'}})},
        {"V", es::at_cell(6, 1) + press("V"), changed({{6, 'b'}})},
        // A key that changes no cell is no step: undo takes back the click.
        {"a click, then 7 over the exit",
         es::at_cell(8, 1) + es::click() + es::at_cell(7, 1) + press("7"), changed({{8, '#'}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HarnessResult r =
            run_on(start_row, snap("before") + c.action + snap("done") + save_as("DONE") + undo +
                                  snap("undone") + save_as("UNDONE") + redo + snap("redone") +
                                  save_as("REDONE"));
        ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
        EXPECT_EQ(first_row(r, "DONE.LEV"), c.after);
        EXPECT_EQ(first_row(r, "UNDONE.LEV"), row);
        EXPECT_EQ(first_row(r, "REDONE.LEV"), c.after);
        EXPECT_EQ(r.snap_idx("undone"), r.snap_idx("before")) << "the screen is as it was";
        EXPECT_EQ(r.snap_idx("redone"), r.snap_idx("done"));
    }
}

TEST(TileplanUndo, AHundredStepsGoBackToTheLoadedLevelAndNoFurther) {
    // One click on each of 100 cells of rows 2 to 8, then 101 undos.
    std::string clicks;
    int n = 0;
    for (int r = 2; r <= 8 && n < 100; ++r)
        for (int c = 2; c <= 19 && n < 100; ++c, ++n) clicks += es::at_cell(c, r) + es::click(10);
    std::string undos;
    for (int i = 0; i < 101; ++i) undos += es::key("Ctrl+Z");
    HarnessResult r =
        run_on(start_row, snap("before") + clicks + save_as("ALL") + undos + "wait 200\n" +
                              snap("undone") + save_as("BACK") + redo + save_as("ONE"));
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
    const std::string all = r.file("ALL.LEV");
    EXPECT_EQ(r.file("BACK.LEV"), level_file(start_row));
    EXPECT_EQ(r.snap_idx("undone"), r.snap_idx("before"));
    // The redo after them all does the first click again.
    std::string one = level_file(start_row);
    one[22 + 1] = '#';  // row 2, column 2
    EXPECT_EQ(r.file("ONE.LEV"), one);
    EXPECT_NE(all, r.file("BACK.LEV"));
}

TEST(TileplanUndo, UndoAndRedoLeaveTheLevelUnsavedAndANewActionEndsTheRedo) {
    struct Case {
        const char* what;
        std::string keys;  // after a click on (2, 1) and a save
        bool unsaved;
        bool brick;  // cell (2, 1) holds the brick at the end
    };
    const Case cases[] = {
        {"undo", undo, true, false},
        {"undo, redo", undo + redo, true, true},
        {"undo with nothing to undo", undo + undo, true, false},
        {"redo with nothing undone", redo, false, true},
        {"undo, a new click elsewhere, redo", undo + es::at_cell(3, 1) + es::click() + redo, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exit asks only about an unsaved level; "N" declines and the
        // run's own ending asks again.
        HarnessResult r = run_on(start_row, es::at_cell(2, 1) + es::click() + save_as("SAVED") +
                                                c.keys + snap("cells") + es::key("Esc") +
                                                es::key("E") + snap("exit") + es::key("N"));
        ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
        EXPECT_EQ(asks_unsaved(r, "exit"), c.unsaved);
        const std::vector<unsigned char> cells = r.snap_idx("cells");
        ASSERT_EQ(cells.size(), 320u * 200u);
        EXPECT_EQ(cells[17 * 320 + 26] == brick_colour, c.brick);
    }
}

TEST(TileplanUndo, TheHistoryLivesUntilANewOrLoadedLevelReplacesIt) {
    struct Case {
        const char* what;
        std::string between;  // from the editing screen back to it
        char cell;            // column 2 of row 1 after an undo there
    };
    const Case cases[] = {
        {"the menu and back", es::key("Esc") + es::key("D"), ' '},
        {"a save", save_as("SAVED"), ' '},
        {"the tile chooser", es::right_click() + es::key("Esc"), ' '},
        {"a new level", es::key("Esc") + es::key("N") + es::key("Y"), ' '},
        {"the level loaded again",
         es::key("Esc") + es::key("L") + es::key("Y") + es::typed("EDIT") + "wait 40\n", ' '},
        {"an imported level",
         es::key("Esc") + es::key("I") + es::key("Y") + es::typed("EDIT") + "wait 40\n", ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two clicks on (2, 1) put a brick back as it was; the second one
        // is what an undo would take back while the history lives.
        HarnessResult r = run_on(start_row, es::at_cell(2, 1) + es::click() + es::at_cell(5, 1) +
                                                es::click() + c.between + snap("before") + undo +
                                                snap("after") + save_as("OUT"));
        ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
        const bool replaced = std::string(c.what).find("level") != std::string::npos;
        EXPECT_EQ(r.snap_idx("after") == r.snap_idx("before"), replaced)
            << "an undo changes the screen only while the history lives";
        const std::string row = first_row(r, "OUT.LEV");
        if (replaced) {
            EXPECT_EQ(row[4], std::string(c.what) == "a new level" ? ' ' : 'H');
        } else {
            EXPECT_EQ(row[4], 'H') << "the second click was taken back";
            EXPECT_EQ(row[1], '#') << "the first click stays";
        }
    }
}

}  // namespace

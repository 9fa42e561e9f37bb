// TILEPLAN's host title end to end: the level's file and whether it is
// saved, and on the editing screen the cell under the pointer and what it
// holds, read from the trace where the headless backend writes each title.
// The words for every kind of cell are a table in-process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leveleditor/editor_title.h"
#include "tests/support/editor_script.h"
#include "tests/support/harness_run.h"

namespace {

using namespace qp6test::editor_script;

std::string fixture_sprites() {
    std::string text;
    for (int n = 1; n <= 35; ++n) text += std::string(320, static_cast<char>(101 + n)) + "\r\n";
    return text;
}

// A level of bricks with a ladder at (5, 3).
std::string docking_level() {
    std::string text;
    for (int r = 1; r <= 9; ++r) {
        std::string row(20, '#');
        if (r == 3) row[4] = 'l';
        text += row + "\r\n";
    }
    return text;
}

// The lever "0" of the tile chooser (row 3, column 18), placed at (12, 8).
const std::string place_a_lever = right_click() + "mouse " + std::to_string(32 * 17 + 16) +
                                  " 50\nwait 20\n" + click() + at_cell(12, 8) + click();

TEST(TileplanTitle, NamesTheLevelAndTheCellUnderThePointer) {
    struct Case {
        const char* name;
        std::string script;
        std::string title;
    };
    const Case cases[] = {
        {"the menu at the start", "", "TILEPLAN - new level"},
        {"the editing screen: a cell and its tile", key("Enter") + at_cell(1, 9),
         "TILEPLAN - new level - cell 1,9: brick"},
        {"a tile placed: not saved", key("Enter") + at_cell(2, 3) + click(),
         "TILEPLAN - new level (not saved) - cell 2,3: brick"},
        {"a lever given its number", key("Enter") + place_a_lever + key("3"),
         "TILEPLAN - new level (not saved) - cell 12,8: lever 3"},
        {"the pointer over the status line",
         key("Enter") + at_cell(2, 3) + click() + "mouse 400 195\nwait 20\n",
         "TILEPLAN - new level (not saved)"},
        {"a loaded level, back at the menu", key("L") + typed("docking") + key("Esc"),
         "TILEPLAN - DOCKING.LEV"},
        {"a loaded level's ladder", key("L") + typed("docking") + at_cell(5, 3),
         "TILEPLAN - DOCKING.LEV - cell 5,3: ladder"},
        {"saved under a new name",
         key("Enter") + at_cell(2, 3) + click() + key("Esc") + key("S") + typed("mine"),
         "TILEPLAN - MINE.LEV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qp6test::HarnessRun run;
        run.program = qp6test::program_path("tileplan");
        run.script = "wait 100\n" + c.script + "wait 300\n";
        run.files["sprites.qp6"] = fixture_sprites();
        run.files["DOCKING.LEV"] = docking_level();
        run.idle_limit_s = 1;
        const auto r = qp6test::run_headless(run);
        EXPECT_EQ(r.last_title(), c.title);
    }
}

TEST(TileplanTitle, WordsForEveryKindOfCell) {
    tileplan::UserArtNames names;
    names[4] = "TREE.PIC";
    const std::pair<tileplan::TileCode, const char*> cases[] = {
        {' ', "empty"},
        {common::no_tile, "no tile"},
        {'#', "brick"},
        {'b', "disappearing brick"},
        {'h', "hidden ladder"},
        {'u', "one-way ladder up"},
        {'[', "teleport 6"},
        {'H', "brick of lever 3 (on)"},
        {'G', "brick of lever 3 (off)"},
        {'7', "lever 7"},
        {'m', "start point"},
        {204, "user art 4 (TREE.PIC)"},
        {205, "user art 5"},
        {170, "blinking decoration"},
        {'z', "unknown code 122"},
    };
    for (const auto& [code, words] : cases)
        EXPECT_EQ(tileplan::tile_description(code, names), words) << code;
}

}  // namespace

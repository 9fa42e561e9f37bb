// The example user levels shipped in the game directory: each is the file the
// level editor writes, names pictures that are shipped beside it, passes the
// level check, is solved by the solver, and plays to its end in the game
// from the command line with its pictures on the screen; and the tutorial of
// QP6.DOC, followed in the level editor, makes the first of them.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/level_file.h"
#include "common/picture.h"
#include "common/tile_codes.h"
#include "tests/content/content_data.h"
#include "tests/support/editor_script.h"
#include "tests/support/harness_run.h"
#include "tools/solver/solver.h"

namespace qp6content {
namespace {

// Checks the shipped levels through three programs as well as in this process. read_example splits
// a level file into rows and picture names and keeps its raw bytes; grid_of turns the rows into
// the grid that the tile lookups and the solver take. The play test is a chain: "qp6 solve" writes
// play.txt, whose keys then drive quilpap6 on the same level. The last test goes the other way,
// sending tutorial_script to tileplan and comparing the file it saves with DOCKING.LEV.
const char* const example_levels[] = {"DOCKING.LEV", "CARGOBAY.LEV", "REACTOR.LEV"};

// Binary mode keeps the CR LF pairs that read_example splits on. A file that cannot be opened
// gives an empty string, so callers test for emptiness or size.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Element 0 of rows stays unused so that row numbers match grid.at, while names really starts at
// slot 0.
struct Example {
    std::array<std::string, 10> rows;   // 1..9
    std::array<std::string, 10> names;  // slots 0..9
    std::string bytes;
};

// Lines ended by CR LF; rows first, then one name a line.
Example read_example(const std::string& name) {
    Example e;
    e.bytes = read_all(std::string(QP6_SOURCE_DIR) + "/data/userlevels/" + name);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < e.bytes.size()) {
        const size_t end = e.bytes.find("\r\n", at);
        // Text after the last CR LF is dropped here but stays in bytes, so the comparison with the
        // rewritten file shows it.
        if (end == std::string::npos) break;
        lines.push_back(e.bytes.substr(at, end - at));
        at = end + 2;
    }
    // Line index 0 goes to rows[1], index 8 to rows[9], index 9 to names[0] and index 18 to
    // names[9]; later lines are ignored and absent ones leave empty strings.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < 9)
            e.rows[i + 1] = lines[i];
        else if (i - 9 < 10)
            e.names[i - 9] = lines[i];
    }
    return e;
}

common::Grid grid_of(const Example& e) {
    std::array<std::string, 9> nine;
    for (size_t y = 0; y < 9; ++y) nine[y] = e.rows[y + 1];
    return grid_of_rows(nine);
}

TEST(ExampleLevels, WrittenAsTheLevelEditorWritesThem) {
    for (const char* name : example_levels) {
        SCOPED_TRACE(name);
        const Example e = read_example(name);
        std::string written;
        for (const std::string& line : common::user_level_lines(e.rows, e.names))
            written += line + "\r\n";
        EXPECT_EQ(e.bytes, written);
        for (int y = 1; y <= 9; ++y) {
            ASSERT_EQ(e.rows[static_cast<size_t>(y)].size(), 20u) << "row " << y;
            // Unsigned, because user-art codes start at 200 and would turn negative in a signed
            // char.
            for (unsigned char c : e.rows[static_cast<size_t>(y)])
                EXPECT_TRUE(common::level_file_code(c)) << "row " << y << " byte " << int(c);
        }
        // Every user-art tile has its picture, shipped in the game directory.
        const common::Grid grid = grid_of(e);
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 20; ++x) {
                const common::TileCode c = grid.at(x, y);
                if (common::tile_kind(c) != common::TileKind::user_art) continue;
                // Codes 200 to 209 stand for slots 0 to 9, so code 203 takes its picture from
                // names[3].
                const std::string& picture = e.names[static_cast<size_t>(c - 200)];
                ASSERT_FALSE(picture.empty()) << "slot " << c - 200;
                EXPECT_FALSE(read_all(qp6test::game_dir() + "/" + picture).empty()) << picture;
            }
    }
}

// Solved, checked, and decorated with scenery set inside walls.
TEST(ExampleLevels, SolvedAndPassTheLevelCheck) {
    for (const char* name : example_levels) {
        SCOPED_TRACE(name);
        const common::Grid grid = grid_of(read_example(name));
        std::map<common::TileCode, int> n;
        for (int y = 1; y <= 9; ++y)
            for (int x = 1; x <= 20; ++x) ++n[grid.at(x, y)];
        EXPECT_EQ(n['m'], 1);
        EXPECT_EQ(n['e'], 1);
        for (int k = 0; k < 10; ++k) {
            EXPECT_TRUE(n[common::TileCode(85 + k)] == 0 || n[common::TileCode(85 + k)] == 2);
            EXPECT_LE(n[common::TileCode('0' + k)], 1);
        }
        for (const std::string& fault : decoration_faults(grid)) ADD_FAILURE() << fault;
        const qp6solve::SolveResult r = qp6solve::solve_level(grid);
        EXPECT_FALSE(r.state_limit_reached);
        EXPECT_TRUE(r.solvable);
        EXPECT_GE(r.solution.size(), 15u);
    }
}

// The solver's script played by the game on the command line: the level
// starts with its pictures drawn (the first user-art cell shows the picture
// file's pixels) and ends completed, so the program ends by itself.
TEST(ExampleLevels, PlayedToTheEndWithTheirPictures) {
    for (const char* name : example_levels) {
        SCOPED_TRACE(name);
        const Example e = read_example(name);
        const common::Grid grid = grid_of(e);
        int art_x = 0, art_y = 0, slot = -1;
        // Scanning backwards and overwriting leaves the first user-art cell in reading order: with
        // art at (5, 2) and (3, 7), the result is (5, 2). slot stays -1 when there is none.
        for (int y = 9; y >= 1; --y)
            for (int x = 20; x >= 1; --x)
                if (common::tile_kind(grid.at(x, y)) == common::TileKind::user_art) {
                    art_x = x;
                    art_y = y;
                    slot = grid.at(x, y) - 200;
                }
        ASSERT_GE(slot, 0) << "the level shows a picture of its own";

        qp6test::HarnessRun solve;
        solve.program = qp6test::program_path("qp6");
        solve.args = {"solve", name, "--script", "play.txt"};
        solve.copy_shipped = {name};
        const qp6test::HarnessResult script = qp6test::run_headless(solve);
        ASSERT_EQ(script.exit_status, 0) << script.stdout_text << script.stderr_text;

        qp6test::HarnessRun play;
        play.program = qp6test::program_path("quilpap6");
        play.args = {"/USERLEVEL", name};
        // The snapshot comes before the solver's first key, while the level is still as it was set
        // up.
        play.script = "polls 1\nsnap start\n" + script.file("play.txt");
        play.copy_shipped = {name, "sprites.qp6", "levels.qp6", "MAP.QP6", "QUILPAP6.CFG"};
        for (const std::string& picture : e.names)
            if (!picture.empty()) play.copy_shipped.push_back(picture);
        play.idle_limit_s = 10;
        const qp6test::HarnessResult played = qp6test::run_headless(play);
        EXPECT_EQ(played.exit_status, 0) << played.stderr_text;

        const auto idx = played.snap_idx("start");
        ASSERT_EQ(idx.size(), 320u * 200u);
        const std::string line =
            read_all(qp6test::game_dir() + "/" + e.names[static_cast<size_t>(slot)]);
        // The line is a quote, 320 pixel characters (16 by 20) and a closing quote, so index 321
        // must exist.
        ASSERT_GT(line.size(), 321u);
        const pc::Image picture = common::decode_picture_line(line.substr(1, 320), false);
        int differ = 0;
        for (int py = 0; py < 20; ++py)
            for (int px = 0; px < 16; ++px)
                if (idx[static_cast<size_t>((20 * (art_y - 1) + py) * 320 + 16 * (art_x - 1) +
                                            px)] != picture.at(px, py))
                    ++differ;
        EXPECT_EQ(differ, 0) << "pixels of cell (" << art_x << ", " << art_y << ")";
    }
}

// The steps of QP6.DOC's tutorial in the level editor, key for key and click
// for click, make the shipped DOCKING.LEV (with the tutorial's names).
std::string tutorial_script() {
    using namespace qp6test::editor_script;
    // The qualified name is needed: inside its own initialiser a plain click would mean this
    // string.
    const std::string click = qp6test::editor_script::click();
    auto choose = [&](int c, int r) { return right_click() + at_cell(c, r) + click; };
    // Takes the row first, unlike at_cell and choose, which take the column first.
    auto drag = [&](int row, int from, int to) {
        std::string s = at_cell(from, row) + "down left\nwait 60\n";
        for (int c = from + 1; c <= to; ++c) s += at_cell(c, row) + "wait 60\n";
        return s + "up left\nwait 30\n";
    };
    auto clicks = [&](std::vector<std::pair<int, int>> cells) {
        std::string s;
        for (auto [c, r] : cells) s += at_cell(c, r) + click;
        return s;
    };
    // The chooser positions are those of build_tile_palette: (1, 1) is '#', (18, 1) 'l', (7, 3)
    // '%', (20, 3) 'm', (5, 3) 'e' and (11, 5) user art 200. The floor in row 7 skips column 11,
    // which the 'l' tiles then fill, and the three pictures replace bricks of row 5. The typed "0"
    // and "MYPORT" name the picture of slot 0.
    return key("N") + choose(1, 1) + drag(5, 2, 19) + drag(7, 2, 10) + drag(7, 12, 19) +
           choose(18, 1) + clicks({{11, 6}, {11, 7}, {11, 8}}) + choose(7, 3) +
           clicks({{6, 6}, {16, 6}, {4, 8}, {17, 8}}) + choose(20, 3) + clicks({{2, 6}}) +
           choose(5, 3) + clicks({{19, 6}}) + choose(11, 5) + clicks({{5, 5}, {10, 5}, {15, 5}}) +
           key("Esc") + key("P") + key("C") + typed("0") + typed("MYPORT") + key("E") + key("C") +
           "wait 100\nsnap check\n" + key("Space") + key("S") + typed("MYDOCK") + "wait 300\n" +
           key("E");
}

TEST(ExampleLevels, TheTutorialMakesTheFirst) {
    qp6test::HarnessRun editor;
    editor.program = qp6test::program_path("tileplan");
    editor.script = tutorial_script();
    editor.copy_shipped = {"sprites.qp6"};
    editor.idle_limit_s = 5;
    const qp6test::HarnessResult r = qp6test::run_headless(editor);
    ASSERT_EQ(r.exit_status, 0) << r.stdout_text << r.stderr_text;
    std::string check;
    for (const std::string& line : r.snap_text("check")) check += line + "\n";
    for (const char* says : {"Start points :OK", "Exit points  :OK", "Levers OK", "Teleports OK"})
        EXPECT_NE(check.find(says), std::string::npos) << says << " in\n" << check;
    ASSERT_TRUE(r.has_file("MYDOCK.LEV"));
    Example docking = read_example("DOCKING.LEV");
    std::string expected = docking.bytes;
    const std::string shipped_name = "PORTHOLE.PIC";
    // Only the picture's name may differ between the two files. If the shipped level stops naming
    // PORTHOLE.PIC, find returns npos and replace throws, which fails the test.
    expected.replace(expected.find(shipped_name), shipped_name.size(), "MYPORT.PIC");
    EXPECT_EQ(r.file("MYDOCK.LEV"), expected);
}

}  // namespace
}  // namespace qp6content

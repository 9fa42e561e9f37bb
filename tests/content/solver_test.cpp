// The solver on small levels whose answers are known: shortest lengths,
// levels that cannot be completed, traps, risky places and the script it
// writes; and the contact sheet of level screens.
#include "tools/solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/picture.h"
#include "tests/content/content_data.h"
#include "tests/support/scratch_dir.h"
#include "tools/qp6/commands.h"
#include "tools/qp6/png_io.h"
#include "tools/solver/level_sheet.h"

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

// The contact sheet: each level set up by the game's rules and drawn into a
// screen of its own, three screens a row. Sprite n of this bank is solid
// colour 100 + n, so every cell shows which sprite the set-up drew.
class LevelSheet : public qp6test::InScratchDir {
  protected:
    void SetUp() override {
        InScratchDir::SetUp();
        std::string sprites;
        for (int n = 1; n <= 36; ++n)
            sprites += std::string(320, static_cast<char>(101 + n)) + "\r\n";
        write("sprites.qp6", sprites);
    }
    static int at(const qp6tool::IndexedImage& png, int screen, int x, int y) {
        const int left = 8 + screen % 3 * 328, top = 8 + screen / 3 * 222 + 14;
        return png.pixels[static_cast<size_t>((top + y) * png.width + left + x)];
    }
};

TEST_F(LevelSheet, DrawsTheTwelveBuiltInLevelsWithTheirStatusFrames) {
    std::string plain;
    for (int n = 1; n <= 12; ++n) {
        plain += "#m" + std::string(n, '%') + std::string(17 - n, ' ') + "e\n";
        for (int y = 2; y <= 9; ++y) plain += std::string(20, '#') + "\n";
    }
    write("plain.txt", plain);
    ASSERT_EQ(qp6tool::pack_levels({"plain.txt", "levels.qp6"}), 0);
    ASSERT_EQ(qp6solve::level_sheet({"sprites.qp6", "sheet.png"}), 0);
    const qp6tool::IndexedImage png = qp6tool::read_indexed_png("sheet.png");
    EXPECT_EQ(png.width, 8 + 3 * 328);
    EXPECT_EQ(png.height, 8 + 4 * 222);
    for (int screen = 0; screen < 12; ++screen) {
        SCOPED_TRACE("level " + std::to_string(screen + 1));
        EXPECT_EQ(at(png, screen, 0, 0), 29) << "the brick, solid grey";
        EXPECT_EQ(at(png, screen, 16 + 8, 10), 100 + 26) << "the start, sprite 26";
        EXPECT_EQ(at(png, screen, 32 + 8, 10), 100 + 9) << "a disk, sprite 9";
        // Level n has n disks, in cells 3 to n + 2.
        EXPECT_EQ(at(png, screen, 16 * (screen + 2) + 8, 10), 100 + 9) << "the last disk";
        EXPECT_EQ(at(png, screen, 16 * (screen + 3) + 8, 10), 0) << "after the disks";
        EXPECT_EQ(at(png, screen, 16 * 19 + 8, 10), 100 + 5) << "the exit, sprite 5";
        EXPECT_EQ(at(png, screen, 0, 181), 10) << "the status bar frame";
    }
}

// A user level as the game shows it: its own pictures, read from beside it,
// and no status bar frame (loading the pictures clears it).
TEST_F(LevelSheet, DrawsAUserLevelWithItsPictures) {
    std::filesystem::create_directory("sub");
    pc::Image pic;
    pic.width = 16;
    pic.height = 20;
    pic.pixels.assign(320, 7);
    write("sub/ART.PIC", "\"" + common::encode_picture_line(pic) + "\"\r\n");
    std::string level = "#m ";
    level += static_cast<char>(203);
    level += std::string(15, ' ') + "e\r\n";
    for (int y = 2; y <= 9; ++y) level += std::string(20, '#') + "\r\n";
    level += "\r\n\r\n\r\nART.PIC\r\n";
    write("sub/MINE.LEV", level);
    ASSERT_EQ(qp6solve::level_sheet({"sprites.qp6", "one.png", "sub/MINE.LEV"}), 0);
    const qp6tool::IndexedImage png = qp6tool::read_indexed_png("one.png");
    EXPECT_EQ(png.width, 8 + 328);
    EXPECT_EQ(png.height, 8 + 222);
    EXPECT_EQ(at(png, 0, 3 * 16 + 8, 10), 7) << "user art slot 3";
    EXPECT_EQ(at(png, 0, 0, 181), 0) << "no status bar frame";
}

}  // namespace
}  // namespace qp6content

namespace qp6content {
namespace {

// A level's pictures are its own directory's, matched without case; a name
// that leads elsewhere is a missing picture, drawn as the game draws one:
// the picture read last, or black before any.
TEST_F(LevelSheet, PicturesOutsideTheLevelsDirectoryAreMissing) {
    std::filesystem::create_directory("sub");
    auto picture = [](int colour) {
        pc::Image pic;
        pic.width = 16;
        pic.height = 20;
        pic.pixels.assign(320, static_cast<std::uint8_t>(colour));
        return "\"" + common::encode_picture_line(pic) + "\"\r\n";
    };
    write("OUTSIDE.PIC", picture(40));
    write("sub/ART.PIC", picture(7));
    const std::string absolute = (std::filesystem::current_path() / "OUTSIDE.PIC").string();
    struct Slot {
        std::string name;
        int colour;
    };
    const Slot slots[] = {
        {"../OUTSIDE.PIC", 0}, {"C:\\OUTSIDE.PIC", 0}, {absolute, 0},
        {"art.pic", 7},        {"..\\OUTSIDE.PIC", 7}, {"NOWHERE.PIC", 7},
    };
    std::string level = "#m";
    for (int k = 0; k < 6; ++k) level += static_cast<char>(200 + k);
    level += std::string(11, ' ') + "e\r\n";
    for (int y = 2; y <= 9; ++y) level += std::string(20, '#') + "\r\n";
    for (const auto& s : slots) level += s.name + "\r\n";
    write("sub/MINE.LEV", level);
    ASSERT_EQ(qp6solve::level_sheet({"sprites.qp6", "one.png", "sub/MINE.LEV"}), 0);
    const qp6tool::IndexedImage png = qp6tool::read_indexed_png("one.png");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(at(png, 0, (k + 2) * 16 + 8, 10), slots[k].colour) << slots[k].name;
}

}  // namespace
}  // namespace qp6content

// Building a level's grids from its plain cells: what each code is drawn as
// and what it becomes in the level and switch grids, and the values gathered
// on the way.
#include <gtest/gtest.h>

#include "tests/mechanics/fixture.h"

namespace qp6test {
namespace {

// Runs qp6::build_level on small source grids and compares the level grid, the switch grid and the
// recorded draw events with the expected ones. A CellCase pairs one source code and the reveal
// flag with the results for that cell. Some tests build into a fresh LevelState; others go through
// Play, which has built a level already, so a second build shows which values are reset and which
// carry over.
struct CellCase {
    int code;
    bool reveal;
    int grid;
    int switches;
    int sprite;  // 0: nothing drawn
};

// A switch letter is split over the two grids: 'B' leaves a brick '#' in the level grid and itself
// in the switch grid, while 'A' leaves a blank and itself. With reveal on, 'b', 'f' and 'h' turn
// into blanks. 'z' has no sprite: it is kept in the grid but draws nothing.
TEST(LevelGrids, EachCodeIsDrawnAndSetByTheTables) {
    for (const CellCase& c : {
             CellCase{'b', false, 'b', ' ', 37}, CellCase{'b', true, ' ', ' ', 0},
             CellCase{'f', false, 'f', ' ', 10}, CellCase{'f', true, ' ', ' ', 0},
             CellCase{'h', false, 'h', ' ', 0},  CellCase{'h', true, ' ', ' ', 0},
             CellCase{'A', false, ' ', 'A', 0},  CellCase{'B', false, '#', 'B', 37},
             CellCase{'C', false, ' ', 'C', 0},  CellCase{'H', false, '#', 'H', 37},
             CellCase{'T', false, '#', 'T', 37}, CellCase{'3', false, '|', '3', 19},
             CellCase{'m', false, ' ', ' ', 26}, CellCase{'U', false, 'U', ' ', 30},
             CellCase{'^', false, '^', ' ', 30}, CellCase{'%', false, '%', ' ', 9},
             CellCase{'x', false, 'x', ' ', 17}, CellCase{'e', false, 'e', ' ', 5},
             CellCase{'-', false, '-', ' ', 4},  CellCase{'v', false, 'v', ' ', 7},
             CellCase{'i', false, 'i', ' ', 8},  CellCase{'l', false, 'l', ' ', 10},
             CellCase{'d', false, 'd', ' ', 11}, CellCase{'<', false, '<', ' ', 13},
             CellCase{'>', false, '>', ' ', 23}, CellCase{'o', false, 'o', ' ', 3},
             CellCase{'u', false, 'u', ' ', 12}, CellCase{'#', false, '#', ' ', 37},
             CellCase{'+', false, '+', ' ', 40}, CellCase{170, false, 170, ' ', 21},
             CellCase{219, false, 219, ' ', 31}, CellCase{'a', false, 'a', ' ', 1},
             CellCase{156, false, 156, ' ', 34}, CellCase{'*', false, '*', ' ', 33},
             CellCase{'$', false, '$', ' ', 35}, CellCase{' ', false, ' ', ' ', 0},
             CellCase{'z', false, 'z', ' ', 0},
         }) {
        qp6::Grid source = source_of({});
        source.at(5, 4) = static_cast<TileCode>(c.code);
        LevelState state;
        RecordingEffects fx;
        qp6::build_level(state, source, c.reveal, fx);
        EXPECT_EQ(state.level_grid.at(5, 4), c.grid) << c.code << " " << c.reveal;
        EXPECT_EQ(state.switch_grid.at(5, 4), c.switches) << c.code;
        std::vector<Event> expected;
        // Whole lists are compared, so a sprite of 0 demands that nothing was drawn in the cell,
        // and any other that it was drawn exactly once.
        if (c.sprite) expected.push_back({Event::draw, c.sprite, 5, 4});
        EXPECT_EQ(fx.draws_at(5, 4), expected) << c.code;
    }
}

TEST(LevelGrids, UserArtIsDrawnFromItsSlot) {
    qp6::Grid source = source_of({});
    source.at(2, 3) = 203;
    LevelState state;
    RecordingEffects fx;
    qp6::build_level(state, source, false, fx);
    // This is the complete event list, so the blank cells around the art must leave no event. Code
    // 203 at column 2, row 3 arrives as slot 3.
    EXPECT_EQ(fx.events, (std::vector<Event>{{Event::user_art, 3, 2, 3}}));
    EXPECT_EQ(state.level_grid.at(2, 3), 203);
}

TEST(LevelGrids, CellsPastAShortRowHoldNoTileAndStayBlack) {
    qp6::Grid source = source_of({"m#"});
    for (int x = 16; x <= 20; ++x) source.at(x, 1) = qp6::no_tile;
    LevelState state;
    RecordingEffects fx;
    qp6::build_level(state, source, false, fx);
    for (int x = 16; x <= 20; ++x) {
        EXPECT_EQ(state.level_grid.at(x, 1), qp6::no_tile);
        EXPECT_TRUE(fx.draws_at(x, 1).empty());
    }
    EXPECT_EQ(state.level_grid.at(0, 1), qp6::no_tile);  // column 0 is never written
    EXPECT_EQ(state.level_grid.at(1, 0), qp6::no_tile);
}

// The start cells are (3,1) and (1,2); the one in the lower row decides where the figure stands.
TEST(LevelGrids, TheLaterStartCellWinsAndBothAreBlank) {
    Play play({"  m", "m  "});
    EXPECT_EQ(play.x(), 1);
    EXPECT_EQ(play.y(), 2);
    EXPECT_EQ(play.at(3, 1), ' ');
    EXPECT_EQ(play.at(1, 2), ' ');
}

TEST(LevelGrids, OnlyTheFirstTwoTeleportsOfACodeAreRecorded) {
    Play play({"U  U", "", "  U"});
    const qp6::TeleportPair& pair = play.state.teleports[0];
    // The count goes on past the two recorded ends, so it cannot serve as an index into them. The
    // third 'U', at (3,3), still stays a tile in the grid.
    EXPECT_EQ(pair.count, 3);
    EXPECT_EQ(pair.ends[0].x, 1);
    EXPECT_EQ(pair.ends[0].y, 1);
    EXPECT_EQ(pair.ends[1].x, 4);
    EXPECT_EQ(pair.ends[1].y, 1);
    EXPECT_EQ(play.at(3, 3), 'U');
}

TEST(LevelGrids, ANewLevelForgetsTheTeleportsOfTheLastOne) {
    Play play({"U  U"});
    qp6::build_level(play.state, source_of({"", "", "", "    U"}), false, play.fx);
    EXPECT_EQ(play.state.teleports[0].count, 1);
    // The first level left its second end at column 4, so 0 here shows that the ends are cleared
    // along with the count.
    EXPECT_EQ(play.state.teleports[0].ends[1].x, 0);
}

// The first level has three disks and the second one, so a count that ran on would give 4. Lives
// and score survive a build, while collected disks, death, pose and direction start anew.
TEST(LevelGrids, DisksBlinkerAndPerLevelValues) {
    Play play({"m%%", "%"});
    play.state.lives = 3;
    play.state.score = 700;
    play.state.disks_collected = 2;
    play.state.died = 1;
    play.state.player.pose = 3;
    play.state.direction = Direction::left;
    std::string row = "m ";
    // Code 170 lies outside ASCII, so a cast writes it into the row.
    row[1] = static_cast<char>(170);
    qp6::build_level(play.state, source_of({row, "%"}), false, play.fx);
    EXPECT_EQ(play.state.disks_in_level, 1);
    EXPECT_EQ(play.state.blinker, 1);
    EXPECT_EQ(play.state.disks_collected, 0);
    EXPECT_EQ(play.state.died, 0);
    EXPECT_EQ(play.pose(), 1);
    EXPECT_EQ(play.state.direction, Direction::none);
    EXPECT_EQ(play.state.lives, 3);
    EXPECT_EQ(play.state.score, 700);
}

// The second source has no 'm', so the position from the first build, (3,1), must be left alone.
TEST(LevelGrids, WithoutAStartCellThePlayerStaysWhereItWas) {
    Play play({"  m"});
    qp6::build_level(play.state, source_of({"#"}), false, play.fx);
    EXPECT_EQ(play.x(), 3);
    EXPECT_EQ(play.y(), 1);
}

}  // namespace
}  // namespace qp6test

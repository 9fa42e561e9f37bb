// The tiles that change the grid: disappearing, crumbling, icy and falling
// bricks, levers, teleports and pushable blocks.
#include <gtest/gtest.h>

#include "tests/mechanics/fixture.h"

namespace qp6test {
namespace {

namespace sprite = qp6::sprite;

// Checks the tiles that alter the level while it is played, mostly by following one tile through
// several steps and looking at the grid, the figure and the recorded effects after each. Many of
// these changes take effect in the step after the figure arrives, so tests often clear fx between
// steps to see one step's tones and draws alone. The two tone lists here are shared by the tests
// that expect a vanishing tile or a collected disk.
const std::vector<int> vanish = {1200, 1000, 800, 600};
const std::vector<int> disk = {500, 600, 700, 800, 900, 1000, 1100, 1200};

// The first step only walks onto the brick, which is still in the grid afterwards. The next one
// removes it and lets the figure fall from (2,1) to (2,2) in the same step.
TEST(DisappearingBrick, VanishesInTheNextStepAndTheFigureFallsOutOfIt) {
    Play play({"mb", "# ", "  ", "##"});
    play.step('r');
    EXPECT_EQ(play.x(), 2);
    EXPECT_EQ(play.at(2, 1), 'b');
    play.fx.clear();
    play.step('.');
    EXPECT_EQ(play.y(), 2);
    EXPECT_EQ(play.at(2, 1), ' ');
    EXPECT_EQ(play.fx.tones(), vanish);
}

TEST(DisappearingBrick, VanishesUnderAStandingFigure) {
    Play play({"mb#", "###"});
    play.keys("r..");
    EXPECT_EQ(play.at(2, 1), ' ');
    // The tones of the walk are followed by one vanishing sound; the third step finds a blank cell
    // and adds nothing.
    EXPECT_EQ(play.fx.tones(), (std::vector<int>{500, 1200, 1000, 800, 600}));
}

// Entering from the side drops the figure through the ladder at (1,1) to the disk at (1,2) within
// one step. It keeps the left-facing pose 2, and the disk sound is all that is heard, without even
// a step tone.
TEST(DisappearingLadder, FromTheSideDropsOntoADiskWithoutVanishSound) {
    Play play({"fm", "%#", "##"});
    play.step('l');
    EXPECT_EQ(play.x(), 1);
    EXPECT_EQ(play.y(), 2);
    EXPECT_EQ(play.pose(), 2);
    EXPECT_EQ(play.at(1, 1), ' ');
    EXPECT_EQ(play.state.score, 250);
    EXPECT_EQ(play.fx.tones(), disk);
    EXPECT_TRUE(play.fx.drew(sprite::empty, 1, 1));
}

// A figure that falls into the ladder stops there for that step. The ladder vanishes, with its
// sound, when the next step lets the figure fall out to row 3.
TEST(DisappearingLadder, AFigureThatFellInFallsOutAndTheLadderVanishes) {
    Play play({"m", "f", " ", "#"});
    play.step('.');
    EXPECT_EQ(play.y(), 2);
    play.fx.clear();
    play.step('.');
    EXPECT_EQ(play.y(), 3);
    EXPECT_EQ(play.pose(), 1);
    EXPECT_EQ(play.at(1, 2), ' ');
    EXPECT_EQ(play.fx.tones(), vanish);
}

// The first step falls into the ladder in row 9, the second removes it. The figure must not follow
// into a row 10.
TEST(DisappearingLadder, InTheBottomRowItVanishesButTheFigureStaysInTheField) {
    Play play({"", "", "", "", "", "", "", "m", "f"});
    play.keys("...");
    EXPECT_EQ(play.y(), 9);
    EXPECT_EQ(play.at(1, 9), ' ');
}

TEST(DisappearingLadder, InTheBottomRowTheRefusedFallTakesTheStep) {
    // Row F applies to a figure in a disappearing ladder, so no key row does.
    Play play({"", "", "", "", "", "", "", "m", "f "});
    play.step('.');  // falls into the ladder
    ASSERT_EQ(play.y(), 9);
    play.step('r');
    EXPECT_EQ(play.x(), 1);
    // The ladder goes even though the fall is refused, which is why the next 'r' finds an ordinary
    // cell and walks.
    EXPECT_EQ(play.at(1, 9), ' ');
    play.step('r');  // standing on the row below now: the walk goes
    EXPECT_EQ(play.x(), 2);
}

// Walking in would mean dropping out of the bottom of the field, so the whole move is refused and
// the figure stays in column 1.
TEST(DisappearingLadder, WalkingIntoOneInTheBottomRowIsRefused) {
    Play play({"", "", "", "", "", "", "", "", "mf"});
    play.step('r');
    EXPECT_EQ(play.x(), 1);
    EXPECT_EQ(play.y(), 9);
}

// The walk from (2,1) enters the ladder at (1,1), drops onto the teleport at (1,2) and comes out
// at (6,2).
TEST(DisappearingLadder, DroppingThroughOneIntoATeleportErasesNothingElse) {
    Play play({"fm", "U#   U", "######"});
    play.step('l');
    EXPECT_EQ(play.x(), 6);
    EXPECT_EQ(play.y(), 2);
    EXPECT_EQ(play.at(1, 1), 'f');  // the landing went on through the teleport
    for (const Event& e : play.fx.events) {
        if (e.kind == Event::draw && e.a == sprite::empty) {
            EXPECT_EQ(e.x, 2);  // only the start cell is erased
            EXPECT_EQ(e.y, 1);
        }
    }
    // A flag left standing would make a later step treat the ladder as vanished.
    EXPECT_FALSE(play.state.flags.ladder_vanished);
}

TEST(CrumblingBridge, ThreeCellsCrumbleBehindTheFigureAndTheWayBackFalls) {
    Play play({"m    ", "#---#", "#   #", "#####"});
    play.step('r');
    EXPECT_EQ(play.at(2, 2), '-');  // the figure stands on it
    play.keys("rrr");
    EXPECT_EQ(play.x(), 5);
    EXPECT_EQ(play.y(), 1);
    // The rows returned here count from 0, so index 1 is row 2, padded to the 20 columns of the
    // field.
    EXPECT_EQ(grid_rows(play.state)[1], "#   #               ");
    // With the bridge gone, the step back to column 4 finds no floor, and two idle steps drop the
    // figure to row 3.
    play.keys("l..");
    EXPECT_EQ(play.x(), 4);
    EXPECT_EQ(play.y(), 3);
}

// The brick 'v' at (2,1) acts when the figure leaves the cell below it: (2,2) turns to '#', while
// 'v' itself stays in the grid.
TEST(FallingBrick, PassingUnderItBricksUpTheCellJustLeft) {
    Play play({" v  ", "m   ", "####"});
    play.step('r');
    EXPECT_EQ(play.at(2, 2), ' ');  // arriving under it does nothing
    play.fx.clear();
    play.step('r');
    EXPECT_EQ(play.x(), 3);
    EXPECT_EQ(play.at(2, 2), '#');
    EXPECT_EQ(play.at(2, 1), 'v');
    std::vector<int> expected = {500};
    expected.insert(expected.end(), 10, 100);
    EXPECT_EQ(play.fx.tones(), expected);
    int figure = play.fx.find({Event::draw, sprite::figure_right, 3, 2});
    int brick = play.fx.find({Event::draw, sprite::falling_brick, 2, 2});
    ASSERT_GE(figure, 0);
    // The brick is drawn after the figure has moved on, so that erasing the old cell does not
    // remove it.
    EXPECT_GT(brick, figure);
    // The new brick closes the way back, so the figure stays in column 3.
    play.step('l');
    EXPECT_EQ(play.x(), 3);
}

struct LeverCase {
    const char* row;
    std::string keys;
    const char* expected;
};

// In "m0ABAB" the row starts as " | # # ", with 'A' open and 'B' solid. One flip turns the lever
// to '_', fills each 'A' and opens each 'B'; a second flip, with the space bar in place of 'e',
// restores the row. Lever 9 works 'S' and 'T' and leaves 'A' and 'B' alone.
TEST(Lever, FlipsOnlyTheLettersOfItsOwnNumber) {
    for (const LeverCase& c : {
             LeverCase{"m0ABAB", "re", " _# #  "},
             LeverCase{"m0ABAB", "re ", " | # # "},
             LeverCase{"m9STAB", "re", " _#  # "},
             LeverCase{"m9STAB", "r", " | # # "},
         }) {
        Play play({c.row, "########"});
        play.keys(c.keys);
        // Only as many characters as the case gives are compared, since a grid row is longer.
        EXPECT_EQ(grid_rows(play.state)[0].substr(0, std::string(c.expected).size()), c.expected)
            << c.row << " " << c.keys;
    }
}

TEST(Lever, AFlipStepTakesNoMoveSoTheFigureDoesNotFall) {
    Play play({"m0", "# "});
    play.step('r');
    play.fx.clear();
    play.step(' ');
    EXPECT_EQ(play.y(), 1);
    EXPECT_EQ(play.at(2, 1), '_');
    EXPECT_EQ(play.fx.tones(), (std::vector<int>{1000, 2000, 3000}));
    EXPECT_FALSE(play.fx.drew(sprite::lever_down, 2, 1));  // covered by the figure
    play.step('.');
    EXPECT_EQ(play.y(), 2);
    EXPECT_TRUE(play.fx.drew(sprite::lever_down, 2, 1));  // redrawn once left
}

TEST(Lever, OpeningTheFloorUnderTheFigureDropsItNextStep) {
    Play play({" 0", " B", "  ", "##"});
    // These rows have no start cell, so the figure is placed by hand on the lever at (2,1) in pose
    // 1, with the solid 'B' beneath it.
    play.state.player = {2, 1, 1};
    play.keys("e");
    EXPECT_EQ(play.at(2, 2), ' ');
    EXPECT_EQ(play.y(), 1);
    play.keys("..");
    EXPECT_EQ(play.y(), 3);
}

TEST(Teleport, BothWaysAndNoReturnWhileStanding) {
    Play play(
        {"  U           ", "##############", "", "", "", "", "          U   ", "##############"});
    play.state.player = {2, 1, 1};
    play.step('r');
    EXPECT_EQ(play.x(), 11);
    EXPECT_EQ(play.y(), 7);
    EXPECT_EQ(play.pose(), 1);
    // A downward and an upward sweep of ten tones each, then the step tone: 21 in all.
    std::vector<int> tones = {};
    for (int hz = 10000; hz >= 1000; hz -= 1000) tones.push_back(hz);
    for (int hz = 1000; hz <= 10000; hz += 1000) tones.push_back(hz);
    tones.push_back(500);
    EXPECT_EQ(play.fx.tones(), tones);
    // Standing on the far teleport does not send the figure back; it has to leave the cell and
    // enter again, as the last two steps do.
    play.keys("...");
    EXPECT_EQ(play.x(), 11);
    EXPECT_EQ(play.y(), 7);
    play.fx.clear();
    play.step('r');
    EXPECT_EQ(play.x(), 12);
    EXPECT_TRUE(play.fx.drew(sprite::teleport, 3, 1));  // leaving one redraws all
    EXPECT_TRUE(play.fx.drew(sprite::teleport, 11, 7));
    play.step('l');
    EXPECT_EQ(play.x(), 3);
    EXPECT_EQ(play.y(), 1);
    EXPECT_EQ(play.pose(), 2);
}

// The key 'l' is held during the fall but does not turn the figure: it comes out in pose 1. The
// step tone sounds before and after the 20 sweep tones, which makes 22.
TEST(Teleport, FallingInComesOutAtThePartnerInPose1WithTheStepToneTwice) {
    Play play({"m", "U  U", "####"});
    play.step('l');
    EXPECT_EQ(play.x(), 4);
    EXPECT_EQ(play.y(), 2);
    EXPECT_EQ(play.pose(), 1);
    std::vector<int> t = play.fx.tones();
    ASSERT_EQ(t.size(), 22u);
    EXPECT_EQ(t.front(), 500);
    EXPECT_EQ(t.back(), 500);
    EXPECT_TRUE(play.fx.drew(sprite::figure_right, 4, 2));
}

// Without a partner the figure stays in the teleport cell, yet both sweeps are played, so tones 0
// and 19 are each 10000.
TEST(Teleport, ALoneTeleportLeadsNowhereButStillSounds) {
    Play play({"mU", "##"});
    play.step('r');
    EXPECT_EQ(play.x(), 2);
    EXPECT_EQ(play.y(), 1);
    const auto t = play.fx.tones();
    ASSERT_GE(t.size(), 20u);
    EXPECT_EQ(t[0], 10000);
    EXPECT_EQ(t[19], 10000);
}

struct PushCase {
    const char* name;
    std::vector<std::string> rows;
    char key;
    int figure_x;
    int block_x, block_y;
    // One delay for the step and one more for each cell the block falls.
    int delays;
};

// In into_a_two_deep_hole the block goes from (2,1) to (3,1) and falls to (3,3), so 1 + 2 delays.
// Above fire it stops at (3,2), one cell short, with 2. A refused push leaves figure and block
// where they were and still takes the one delay.
TEST(PushBlock, MovesIntoEmptyCellsOnlyAndFallsWithinTheStep) {
    for (const PushCase& c : {
             PushCase{"into_a_free_cell", {"m+ ", "###"}, 'r', 2, 3, 1, 1},
             PushCase{"to_the_left", {" +m", "###"}, 'l', 2, 1, 1, 1},
             PushCase{"against_a_wall", {"m+#", "###"}, 'r', 1, 2, 1, 1},
             PushCase{"against_a_block", {"m++ ", "####"}, 'r', 1, 2, 1, 1},
             PushCase{"into_a_disk", {"m+%", "###"}, 'r', 1, 2, 1, 1},
             PushCase{"into_a_two_deep_hole", {"m+ ", "## ", "## ", "###"}, 'r', 2, 3, 3, 3},
             PushCase{"onto_the_cell_above_fire", {"m+ ", "## ", "##x", "###"}, 'r', 2, 3, 2, 2},
             PushCase{"into_the_bottom_row",
                      {"", "", "", "", "", "", "", "m+ ", "## "},
                      'r',
                      2,
                      3,
                      9,
                      2},
         }) {
        Play play(c.rows);
        play.step(c.key);
        EXPECT_EQ(play.x(), c.figure_x) << c.name;
        EXPECT_EQ(play.at(c.block_x, c.block_y), '+') << c.name;
        EXPECT_EQ(play.fx.delays(), c.delays) << c.name;
    }
}

TEST(PushBlock, ABlockedPushIsSilentAndAPushPlaysTheStepTone) {
    Play blocked({"m+#", "###"});
    blocked.step('r');
    EXPECT_TRUE(blocked.fx.tones().empty());
    EXPECT_EQ(blocked.fx.count(Event::draw_xor), 0);
    Play pushed({"m+  ", "####"});
    pushed.step('r');
    EXPECT_EQ(pushed.fx.tones(), std::vector<int>{500});
    // The two XOR draws must follow each other directly, first the block in its new cell and then
    // the cell it left.
    EXPECT_EQ(pushed.fx.find({Event::draw_xor, sprite::block, 3, 1}) + 1,
              pushed.fx.find({Event::draw_xor, sprite::empty, 2, 1}));
    EXPECT_EQ(grid_rows(pushed.state)[0].substr(0, 4), "  + ");
}

}  // namespace
}  // namespace qp6test

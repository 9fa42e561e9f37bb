// Walking, falling, climbing and the one-way passages: fixture levels played
// with a key sequence, checked for the figure's cell and pose, the grid and
// the tones.
#include <gtest/gtest.h>

#include <optional>

#include "tests/mechanics/fixture.h"

namespace qp6test {
namespace {

// Plays short key sequences on small levels and checks where the figure ends, what the grid holds
// and which effects were recorded. Plain movement is a table of MoveCase rows run through one
// parameterised test; ice, exits, fire, collecting, cheats, leaving and redrawing have tests of
// their own because they look at state or event order between steps. Play builds the level from
// text rows, takes one key character per step, with '.' as an idle step, and collects tones, draws
// and delays in its fx member. Columns and rows count from 1.
struct MoveCase {
    const char* name;
    std::vector<std::string> rows;
    std::string keys;
    int x, y, pose;
    std::optional<std::vector<int>> tones;  // checked when given
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes of the struct, so it has to stay in the namespace of MoveCase.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveTable : public ::testing::TestWithParam<MoveCase> {};

// Runs all keys first and then checks the end state, so a case says nothing about the cells in
// between except through its tones. Each case must also leave the figure alive; deaths are tested
// separately.
TEST_P(MoveTable, EndsInCellAndPose) {
    const MoveCase& c = GetParam();
    Play play(c.rows);
    play.keys(c.keys);
    EXPECT_EQ(play.x(), c.x);
    EXPECT_EQ(play.y(), c.y);
    EXPECT_EQ(play.pose(), c.pose);
    // An empty vector is still a value and demands silence; an unset optional skips the check.
    if (c.tones) {
        EXPECT_EQ(play.fx.tones(), *c.tones);
    }
    EXPECT_FALSE(play.state.died);
}

// The tones of a case with a single sideways step and otherwise silent moves. Falling adds no
// tone.
const std::vector<int> step = {500};

// Rows may be shorter than the field. Take up_a_ladder_not_out_of_its_top_then_off_sideways: 'r'
// walks from (1,3) onto the ladder at (2,3) with 500, 'u' climbs to (2,2) with 1000 and 1250, the
// second 'u' is refused in silence, 'r' steps off to (3,2) with 500, and '.' falls to (3,3)
// without a tone. The lambda at the end turns the case name into the test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTable,
    ::testing::Values(
        MoveCase{"walk_right", {"m   ", "####"}, "rr", 3, 1, 1, std::vector<int>{500, 500}},
        MoveCase{"walk_left_faces_left", {" m", "##"}, "l", 1, 1, 2, step},
        MoveCase{"walking_off_an_edge_falls_without_tone",
                 {"m  ", "#", "", "####"},
                 "r....",
                 2,
                 3,
                 1,
                 step},
        MoveCase{"holding_left_while_falling",
                 {" m", "", "", "##"},
                 "ll",
                 2,
                 3,
                 1,
                 std::vector<int>{500, 500}},
        MoveCase{"over_a_ladder_top_drops_in_and_climbs",
                 {"m  ", "#l#", "#l#", "###"},
                 "r..",
                 2,
                 2,
                 3,
                 step},
        MoveCase{"up_a_ladder_not_out_of_its_top_then_off_sideways",
                 {"    ", " l  ", "ml  ", "####"},
                 "ruur.",
                 3,
                 3,
                 1,
                 std::vector<int>{500, 1000, 1250, 500}},
        MoveCase{
            "up_under_a_brick_does_nothing", {"#", "m", "#"}, "u", 1, 2, 1, std::vector<int>{}},
        MoveCase{"one_way_up_moves_two_even_into_a_brick",
                 {"", "# ", "u ", "m ", "##"},
                 "u.",
                 1,
                 2,
                 3,
                 std::vector<int>{1000, 1250}},
        MoveCase{"one_way_down_moves_two_then_falls",
                 {"ml", "#d", "# ", "# ", "##"},
                 "rd.",
                 2,
                 4,
                 1,
                 std::vector<int>{500, 1000, 750}},
        MoveCase{"climbing_figure_cannot_step_down_onto_up_ladder",
                 {"ml", "#u", "##"},
                 "rd",
                 2,
                 1,
                 3,
                 step},
        MoveCase{"down_a_ladder_and_off_its_bottom",
                 {"ml", "#l", "# ", "##"},
                 "rdd.",
                 2,
                 3,
                 1,
                 std::vector<int>{500, 1000, 750, 1000, 750}},
        MoveCase{"hidden_ladder_from_the_left", {"mh", "# "}, "r..", 2, 1, 3, step},
        MoveCase{"hidden_ladder_from_the_right", {"hm", " #"}, "l..", 1, 1, 3, step},
        MoveCase{"hidden_ladder_is_not_climbed_from_below",
                 {"h", "m", "#"},
                 "u",
                 1,
                 2,
                 1,
                 std::vector<int>{}},
        MoveCase{"falling_into_a_hidden_ladder_keeps_falling",
                 {"m", "h", "", "#"},
                 "...",
                 1,
                 3,
                 1,
                 std::vector<int>{}},
        MoveCase{"one_way_left_passes_two", {"  <m", "####"}, "l", 2, 1, 2, step},
        MoveCase{"one_way_left_against_the_arrow", {"m<", "##"}, "r", 1, 1, 1, std::vector<int>{}},
        MoveCase{"one_way_brick_holds_up", {"m", "<"}, "..", 1, 1, 1, std::vector<int>{}},
        MoveCase{"one_way_right_passes_two", {"m> ", "###"}, "r", 3, 1, 1, step},
        MoveCase{"decoration_blocks_from_the_side", {"m*", "##"}, "r", 1, 1, 1, std::vector<int>{}},
        MoveCase{"bottom_row_stands_on_the_row_below",
                 {"", "", "", "", "", "", "", "", "m"},
                 "..",
                 1,
                 9,
                 1,
                 std::vector<int>{}},
        MoveCase{"no_walking_out_of_the_right_edge",
                 {"                   m", "####################"},
                 "rr",
                 20,
                 1,
                 1,
                 std::vector<int>{}},
        MoveCase{"no_walking_out_of_the_left_edge", {"m", "#"}, "l", 1, 1, 1, std::vector<int>{}},
        // Moves past a one-way tile that would leave the field are refused.
        MoveCase{"one_way_up_in_the_top_row_is_refused",
                 {"u", "m", "#"},
                 "u",
                 1,
                 2,
                 1,
                 std::vector<int>{}},
        MoveCase{"one_way_left_at_the_left_edge_is_refused",
                 {"<m", "##"},
                 "l",
                 2,
                 1,
                 1,
                 std::vector<int>{}},
        MoveCase{"one_way_right_at_the_right_edge_is_refused",
                 {"                  m>", "####################"},
                 "r",
                 19,
                 1,
                 1,
                 std::vector<int>{}},
        MoveCase{"one_way_down_into_the_bottom_row_is_refused",
                 {"", "", "", "", "", "", "ml", "#l", "#d"},
                 "rdd",
                 2,
                 8,
                 3,
                 std::vector<int>{500, 1000, 750}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ice, SlideGoesOnToTheWallAndKeysAreIgnored) {
    Play play({"m    #", "iiiiii"});
    play.keys("r...");
    // One key press and three idle steps carry the figure four cells, from column 1 to 5, where
    // the wall at column 6 stops it.
    EXPECT_EQ(play.x(), 5);
    // With ice below, the slide to the right stays in force even while the wall blocks it, so 'l'
    // does not turn the figure back.
    play.keys("lu..");
    EXPECT_EQ(play.x(), 5);
    EXPECT_EQ(play.y(), 1);
    EXPECT_EQ(play.state.direction, Direction::right);  // still pushing against the wall
    EXPECT_EQ(play.state.previous_direction, Direction::right);
}

// The figure starts on ice without a direction, so idle steps have nothing to continue.
TEST(Ice, StandingStillDoesNotStartASlide) {
    Play play({" m", "iii"});
    play.keys("...");
    EXPECT_EQ(play.x(), 2);
}

// Taking the last disk at (2,1) opens the exit below it, but the level is complete only when the
// figure is in the exit cell, one step later.
TEST(Exit, ClosedExitHoldsUpUntilTheLastDiskThenTheFigureFallsIn) {
    Play play({"m%", "ee", "##"});
    play.step('.');
    EXPECT_EQ(play.y(), 1);
    play.step('r');
    EXPECT_EQ(play.x(), 2);
    EXPECT_EQ(play.state.score, 250);
    EXPECT_FALSE(play.state.level_complete);
    // The eight tones of the disk sound come before the 500 of the step itself.
    EXPECT_EQ(play.fx.tones(), (std::vector<int>{500, 600, 700, 800, 900, 1000, 1100, 1200, 500}));
    play.step('.');
    EXPECT_EQ(play.y(), 2);
    EXPECT_TRUE(play.state.level_complete);
}

// With no disks to collect, walking into the exit completes the level in that same step.
TEST(Exit, LevelWithoutDisksHasItsExitOpen) {
    Play play({"me", "##"});
    EXPECT_EQ(play.state.disks_in_level, 0);
    play.step('r');
    EXPECT_EQ(play.x(), 2);
    EXPECT_TRUE(play.state.level_complete);
}

// The disk at (4,1) is out of reach behind the exit, so the exit is still closed when the figure
// walks against it.
TEST(Exit, ClosedExitBlocksFromTheSide) {
    Play play({"me %", "####"});
    play.step('r');
    EXPECT_EQ(play.x(), 1);
    EXPECT_FALSE(play.state.level_complete);
}

TEST(Fire, FromTheSideTheFigureStaysAndDies) {
    Play play({"mx", "##"});
    play.keys("rr");
    // The second 'r' is not played: the run of keys ends once the figure has died.
    EXPECT_EQ(play.steps, 1);
    EXPECT_EQ(play.x(), 1);
    EXPECT_TRUE(play.state.died);
    EXPECT_EQ(play.state.lives, 4);
    // The step tone, the figure redrawn, then the dead figure and the sweep.
    int dead = play.fx.find({Event::draw, qp6::sprite::dead_figure, 1, 1});
    ASSERT_GE(dead, 0);
    // The find results are positions in the event order, so a larger one means the dead figure is
    // drawn over the living one.
    EXPECT_GT(dead, play.fx.find({Event::draw, qp6::sprite::figure_right, 1, 1}));
    std::vector<int> expected = {500};
    // From 1240 down to 520 in steps of 40 makes 19 tones, the sweep that is also heard on leaving
    // a level.
    for (int hz = 1240; hz >= 520; hz -= 40) expected.push_back(hz);
    EXPECT_EQ(play.fx.tones(), expected);
    EXPECT_EQ(play.fx.delays(), 1);
}

// Unlike the walk from the side, the fall does enter the fire cell, so both figures are drawn at
// (1,2).
TEST(Fire, FromAboveTheFigureFallsInAndDies) {
    Play play({"m", "x", "#"});
    play.step('.');
    EXPECT_EQ(play.y(), 2);
    EXPECT_TRUE(play.state.died);
    EXPECT_EQ(play.state.lives, 4);
    int figure = play.fx.find({Event::draw, qp6::sprite::figure_right, 1, 2});
    int dead = play.fx.find({Event::draw, qp6::sprite::dead_figure, 1, 2});
    ASSERT_GE(figure, 0);
    EXPECT_GT(dead, figure);
}

// The second argument of Play turns the effects off. The sweep is then replaced by 50 step delays,
// and the usual delay of the step makes 51; with effects on there is one.
TEST(Fire, WithEffectsOffTheDeathPauseIs50StepDelaysPlusOne) {
    Play play({"mx", "##"}, false);
    play.step('r');
    EXPECT_TRUE(play.fx.tones().empty());
    EXPECT_EQ(play.fx.delays(), 51);
}

// The figure stays in column 1, yet the bridge under it crumbles as if it had walked off.
TEST(Fire, WalkingIntoFireFromABridgeCrumblesIt) {
    Play play({"mx", "-#"});
    play.step('r');
    EXPECT_EQ(play.at(1, 2), ' ');
}

// The second step finds the figure standing where the disk was. The blanked cell keeps it from
// scoring 250 again, and since falling is silent only the disk sound is heard.
TEST(Collect, FallingOntoADiskScoresOnceWithOneDiskSound) {
    Play play({"m", "%", "#"});
    play.keys("..");
    EXPECT_EQ(play.state.disks_collected, 1);
    EXPECT_EQ(play.state.score, 250);
    EXPECT_EQ(play.at(1, 2), ' ');
    EXPECT_EQ(play.fx.tones(), (std::vector<int>{500, 600, 700, 800, 900, 1000, 1100, 1200}));
}

// From column 3 the move passes the one-way brick in column 2, so collecting has to look at the
// landing cell in column 1 and not at the neighbour.
TEST(Collect, OneWayBrickLandsOnADiskTwoCellsAway) {
    Play play({"%<m", "###"});
    play.step('l');
    EXPECT_EQ(play.x(), 1);
    EXPECT_EQ(play.state.disks_collected, 1);
    EXPECT_EQ(play.state.score, 250);
    EXPECT_EQ(play.at(1, 1), ' ');
}

TEST(Collect, EnergyCubeFromTheSideAndFromAbove) {
    Play play({"mo", "#o", "##"});
    // The cube sound takes one random number for each of its ten tones, so ten fixed values make
    // it predictable.
    play.fx.randoms = std::vector<double>(10, 0.5);
    play.step('r');
    EXPECT_EQ(play.state.score, 100);
    std::vector<int> expected = {500};
    expected.insert(expected.end(), 10, 5000);  // 4000 + int(0.5 x 2000)
    EXPECT_EQ(play.fx.tones(), expected);
    play.fx.clear();
    play.step('.');
    EXPECT_EQ(play.y(), 2);
    EXPECT_EQ(play.state.score, 200);
    // 4000 is the bottom of the range, the tone a random value of 0 gives. There is no leading 500
    // because this cube was reached by falling.
    EXPECT_EQ(play.fx.tones(), std::vector<int>(10, 4000));
    // The flag must be down again when the step ends, or the next step would take the cube as
    // collected once more.
    EXPECT_FALSE(play.state.flags.cube_collected);
}

// Each key is tried with cheat mode off and on. From the starting 5 lives, 'L' gives 6 and 'C'
// completes the level although its disk has not been taken; without cheat mode both leave the
// state as it was.
TEST(Cheat, KeysWorkOnlyInCheatMode) {
    struct Case {
        bool cheat;
        char key;
        int lives;
        bool complete;
    };
    for (const Case& c : {Case{false, 'L', 5, false}, Case{true, 'L', 6, false},
                          Case{false, 'C', 5, false}, Case{true, 'C', 5, true}}) {
        Play play({"m%", "##"});
        play.state.cheat_mode = c.cheat;
        play.step(c.key);
        EXPECT_EQ(play.state.lives, c.lives) << c.cheat << c.key;
        EXPECT_EQ(static_cast<bool>(play.state.level_complete), c.complete) << c.cheat << c.key;
    }
}

// The cheat key ends the step on another path than a move does, so nothing left over from
// collecting the disk may add a second 250.
TEST(Cheat, CompletingRightAfterADiskDoesNotScoreItAgain) {
    Play play({"m%", "##"});
    play.state.cheat_mode = 1;
    play.step('r');
    EXPECT_EQ(play.state.score, 250);
    play.step('C');
    EXPECT_TRUE(play.state.level_complete);
    EXPECT_EQ(play.state.score, 250);
}

// The cell below the figure is empty, so an ordinary idle step would make it fall. Staying in row
// 1, with no draw and no delay, shows that the step ended before any movement.
TEST(Leaving, QuitOrGiveUpPlaysTheFallingSweepAndTakesNoStep) {
    for (bool quit : {true, false}) {
        Play play({"m", ""});
        (quit ? play.state.quit_level : play.state.gave_up) = 1;
        play.step('.');
        EXPECT_EQ(play.y(), 1);
        EXPECT_EQ(play.fx.tones().size(), 19u);
        EXPECT_EQ(play.fx.tones().front(), 1240);
        EXPECT_EQ(play.fx.delays(), 0);
        EXPECT_EQ(play.fx.count(Event::draw), 0);
    }
}

// The figure falls into the decoration at (1,2) and out again. Leaving it draws only the empty
// sprite, although the grid still holds '*'; a ladder, by contrast, is drawn again.
TEST(Redraw, ADecorationThePassingFigureCoveredIsNotRestored) {
    Play play({"m", "*", "", "#"});
    play.step('.');
    ASSERT_EQ(play.y(), 2);
    play.fx.clear();
    play.step('.');
    ASSERT_EQ(play.y(), 3);
    EXPECT_EQ(play.fx.draws_at(1, 2),
              (std::vector<Event>{{Event::draw, qp6::sprite::empty, 1, 2}}));
    EXPECT_EQ(play.at(1, 2), '*');
}

TEST(Redraw, LeavingALadderRestoresItAndTheFigureShowsItsPose) {
    Play play({"ml ", "###"});
    play.step('r');
    EXPECT_TRUE(play.fx.drew(qp6::sprite::figure_climbing, 2, 1));
    play.fx.clear();
    play.step('r');
    // The order matters: the cell is erased first and the ladder drawn after it, or the ladder
    // would be wiped out.
    EXPECT_EQ(play.fx.draws_at(2, 1),
              (std::vector<Event>{{Event::draw, qp6::sprite::empty, 2, 1},
                                  {Event::draw, qp6::sprite::ladder, 2, 1}}));
    EXPECT_TRUE(play.fx.drew(qp6::sprite::figure_right, 3, 1));
}

// 32700 and 250 make 32950, more than the 32767 a signed 16-bit number can hold. The old score
// stays and one overflow is reported, while the disk still counts as collected, so the exit can
// open.
TEST(Arithmetic, AnOverflowingScoreIsReportedAndKept) {
    Play play({"m%", "##"});
    play.state.score = 32700;
    play.step('r');
    EXPECT_EQ(play.state.score, 32700);
    EXPECT_EQ(play.fx.count(Event::overflow), 1);
    EXPECT_EQ(play.state.disks_collected, 1);
}

// The idle step in the middle is paced like the two walks, giving three delays for three keys.
TEST(Pacing, EveryStepEndsWithOneStepDelay) {
    Play play({"m  ", "###"});
    play.keys("r.r");
    EXPECT_EQ(play.fx.delays(), 3);
}

}  // namespace
}  // namespace qp6test

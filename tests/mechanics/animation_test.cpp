// The animated tiles: fixed periods that carry over from level to level and
// random blinks that last three steps.
#include <gtest/gtest.h>

#include "tests/mechanics/fixture.h"

namespace qp6test {
namespace {

// The first step (1-based) in which sprite is drawn at (x, y), or 0.
int first_step_drawing(Play& play, int sprite, int x, int y, int limit) {
    // The record is emptied before each step, so a draw from an earlier step cannot match. Play
    // keeps its state between calls: a second call counts from 1 again but carries on from where
    // the first stopped.
    for (int n = 1; n <= limit; ++n) {
        play.fx.clear();
        play.step('.');
        if (play.fx.drew(sprite, x, y)) return n;
    }
    return 0;
}

// Both step numbers count from the start of the level.
struct PeriodCase {
    int x;  // the tile's column in the fixture row
    int alternate, alternate_step, normal, normal_step;
};

TEST(Animation, FireExitAndOneWayBricksChangeOnFixedSteps) {
    for (const PeriodCase& c : {PeriodCase{3, 18, 20, 17, 40}, PeriodCase{5, 6, 10, 5, 20},
                                PeriodCase{7, 14, 10, 13, 20}, PeriodCase{9, 24, 10, 23, 20}}) {
        Play play({"m x e < >", "##########"});
        EXPECT_EQ(first_step_drawing(play, c.alternate, c.x, 1, 50), c.alternate_step) << c.x;
        // The first call has already used up alternate_step steps, so only the rest remain. Fire
        // changes at step 20 and back at 40, which is step 20 of this call.
        EXPECT_EQ(first_step_drawing(play, c.normal, c.x, 1, 50), c.normal_step - c.alternate_step)
            << c.x;
    }
}

TEST(Animation, CountersContinueIntoTheNextLevel) {
    Play play({"m x", "###"});
    // Fire first changes on step 20. After 15 steps here, that is step 5 of the next level;
    // counters reset by build_level would give 20.
    play.keys(std::string(15, '.'));
    qp6::build_level(play.state, source_of({"x m", "###"}), false, play.fx);
    EXPECT_EQ(first_step_drawing(play, qp6::sprite::fire_alternate, 1, 1, 40), 5);
}

struct BlinkCase {
    unsigned char code;
    size_t draw;  // which of the step's three random draws starts it
    double r;
    int alternate, normal;
};

TEST(Animation, ABlinkShownInStepSEndsInStepSPlus3) {
    for (const BlinkCase& c : {BlinkCase{170, 0, 0.02, 22, 21}, BlinkCase{'a', 1, 0.039, 2, 1},
                               BlinkCase{219, 2, 0.15, 32, 31}}) {
        std::string row = "m #";
        row[1] = static_cast<char>(c.code);
        Play play({row, "###"});
        // These three values feed the first step only; after them the recorder hands out 0.0.
        play.fx.randoms = {0, 0, 0};
        play.fx.randoms[c.draw] = c.r;
        play.step('.');
        EXPECT_TRUE(play.fx.drew(c.alternate, 2, 1)) << int(c.code);
        for (int later = 1; later <= 3; ++later) {
            play.fx.clear();
            play.step('.');
            // Checks both ways: the normal sprite must be missing in the first two later steps and
            // present in the third, so a blink that ends early fails too.
            EXPECT_EQ(play.fx.drew(c.normal, 2, 1), later == 3) << int(c.code) << " " << later;
        }
    }
}

TEST(Animation, Byte170BlinksOnlyWhenTheLevelHoldsOne) {
    Play play({"m a", "###"});
    // The same first draw starts a blink in the test above, where the level holds byte 170.
    play.fx.randoms = {0.02, 0, 0};
    play.step('.');
    EXPECT_EQ(play.state.animation.blink_170, 0);
    EXPECT_EQ(play.state.blinker, 0);
}

TEST(Animation, ThreeRandomNumbersAreDrawnEveryStep) {
    Play play({"m", "#"});
    play.keys("....");
    // Four steps of three draws make 12, though this level has no blinking tile. BlinkCase::draw
    // relies on this fixed order.
    EXPECT_EQ(play.fx.count(Event::random), 12);
}

TEST(Animation, DiscardedEffectsStillAdvanceTheCounters) {
    LevelState state;
    qp6::DiscardEffects none;
    qp6::build_level(state, source_of({"m x", "###"}), false, none);
    for (int n = 0; n < 25; ++n) qp6::player_step(state, none);
    // The exit counter starts over after 20 steps, so 25 steps leave 5, while fire has a period of
    // 40 and still reads 25. The exit counter runs although the level has no exit tile.
    EXPECT_EQ(state.animation.fire, 25);
    EXPECT_EQ(state.animation.exit, 5);
}

}  // namespace
}  // namespace qp6test

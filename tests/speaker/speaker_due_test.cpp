// The speaker's next due moment, which a waiting program sleeps until: each
// moment the model has something to do, and nothing while it is idle.
#include <gtest/gtest.h>

#include <cmath>

#include "pc/speaker/speaker_model.h"

namespace {

using pc::speaker::SpeakerHooks;
using pc::speaker::SpeakerModel;

pc::music::Note note(int hz, double length) {
    return pc::music::Note{hz, length, length * 7 / 8};
}

TEST(SpeakerDue, EveryMomentTheModelActsOnAndNothingWhenIdle) {
    SpeakerModel m{SpeakerHooks{}};
    m.set_tick(10);
    EXPECT_TRUE(std::isinf(m.next_due()));
    m.queue({note(440, 80), note(523, 160)}, 3);  // the next tick starts the music
    EXPECT_DOUBLE_EQ(m.next_due(), 10);
    // then the sounding part's end, the note's end, the next note's start
    const double moments[] = {80, 90, 230, 250};
    for (double t : moments) {
        m.update(t);
        EXPECT_DOUBLE_EQ(m.next_due(), t == 80 ? 90 : t == 90 ? 230 : t == 230 ? 250 : HUGE_VAL)
            << "at " << t;
    }
    EXPECT_TRUE(std::isinf(m.next_due()));
}

TEST(SpeakerDue, ATonesEndComesFirstAndHoldsTheMusicBack) {
    SpeakerModel m{SpeakerHooks{}};
    m.queue({note(440, 80)}, 0);  // no tick: starts at once
    EXPECT_DOUBLE_EQ(m.next_due(), 70);
    m.start_tone(800, 50, 20, "bell");
    EXPECT_DOUBLE_EQ(m.next_due(), 70);  // the tone ends at 20 + 50
    m.update(70);
    EXPECT_DOUBLE_EQ(m.next_due(), 120);  // the note's sounding part, 50 later
}

}  // namespace

// The speaker end to end: a probe program run headless, its trace read back.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/harness_run.h"

namespace {

struct Event {
    double t;
    std::string what;
};

// The speaker's lines of a run's trace: "<ms> tone|note|bell ...".
std::vector<Event> speaker_events(const std::string& scenario, int* exit_status = nullptr) {
    qp6test::HarnessRun run;
    run.program = SPEAKER_PROBE;
    run.args = {scenario};
    run.idle_limit_s = 60;
    qp6test::HarnessResult r = qp6test::run_headless(run);
    if (exit_status) *exit_status = r.exit_status;
    std::vector<Event> out;
    for (const std::string& line : r.trace) {
        std::istringstream in(line);
        Event e;
        std::string word;
        in >> e.t >> word;
        if (word != "tone" && word != "note" && word != "bell") continue;
        std::string rest;
        std::getline(in, rest);
        e.what = word + rest;
        out.push_back(e);
    }
    return out;
}

struct TuneCase {
    const char* scenario;
    const char* first;
    size_t notes;
    double pass_ms;
};

TEST(SpeakerRun, OnePassOfEachTuneLastsItsLengthOfVirtualTime) {
    const TuneCase cases[] = {
        {"tune1", "note 131 875", 17, 16000},
        {"tune2", "note 1568 109", 31, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        auto events = speaker_events(c.scenario);
        ASSERT_EQ(events.size(), c.notes + 1);
        EXPECT_EQ(events.front().what, c.first);
        EXPECT_EQ(events.back().what, "tone 1000 55");  // the marker, once the tune is over
        // The first note waits for the timer's tick, which falls between
        // whole milliseconds of the trace.
        EXPECT_NEAR(events.back().t - events.front().t, c.pass_ms, 1);
        for (size_t i = 0; i + 1 < c.notes; ++i)
            ASSERT_EQ(events[i].what.rfind("note ", 0), 0u) << i;
    }
}

TEST(SpeakerRun, TonesPreemptTheMusicAndTheProgramWaitsForThem) {
    auto e = speaker_events("preempt");
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].what, "note 1047 438");
    EXPECT_EQ(e[1].what, "tone 2000 500");
    EXPECT_EQ(e[2].what, "tone 3000 100");
    EXPECT_EQ(e[3].what, "note 1175 438");
    EXPECT_EQ(e[4].what, "note 1319 438");
    EXPECT_EQ(e[2].t - e[1].t, 500);        // the program waited for its first tone
    EXPECT_EQ(e[3].t - e[0].t, 500 + 600);  // C held back for both tones, then finished
    EXPECT_EQ(e[4].t - e[3].t, 500);
}

TEST(SpeakerRun, TheHandlerRunsBetweenOperationsNeverInsideOne) {
    auto e = speaker_events("inside");
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].what, "note 1047 438");
    EXPECT_EQ(e[1].what, "note 1047 438");
    EXPECT_EQ(e[1].t - e[0].t, 500);
    // raised at 500 inside the foreground play, run only after it returned
    EXPECT_EQ(e[2].what, "bell");
    EXPECT_NEAR(e[2].t - e[0].t, 1000, 1);  // the first note started on a tick
    EXPECT_EQ(e[3].what, "tone 2000 55");
    EXPECT_NEAR(e[3].t - e[0].t, 1250, 1);  // the bell is waited for too
}

TEST(SpeakerRun, BadArgumentsAreErrorFiveAndChangeNothing) {
    int status = -1;
    auto e = speaker_events("errors", &status);
    EXPECT_EQ(status, 7);  // each of the seven bad calls reached the handler
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].what, "note 262 219");  // octave 2, eighth: the bad strings set nothing
}

}  // namespace

// The speaker model on a simulated clock: tune timing, the queue-low event's
// states, and tones that pre-empt the music.
#include "pc/speaker/speaker_model.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using pc::EventState;
using pc::speaker::SpeakerHooks;
using pc::speaker::SpeakerModel;

struct Timed {
    double t;
    std::string what;
};

// A speaker on a clock that advances 1 ms at a time, with the music handler
// run between "operations" as the machine does.
struct Sim {
    double now = 0;
    std::vector<Timed> trace;
    std::vector<std::pair<double, double>> output;  // (time the change belongs to, hz)
    SpeakerModel model{SpeakerHooks{
        [this](double hz, double at) {
            output.push_back({at, hz});
        },
        [this](const std::string& line, double) {
            trace.push_back({now, line});
        },
    }};
    pc::music::MusicState music;
    double drained_at = -1;  // when the queue last ran dry

    void play(const std::string& text) {
        std::vector<pc::music::Note> notes;
        ASSERT_TRUE(pc::music::parse_music(text, music, notes)) << text;
        model.queue(notes, now);
    }
    void dispatch() {
        if (auto handler = model.take_event()) handler();
    }
    void run_until(double t) {
        while (now < t) {
            bool was_busy = model.busy();
            now += 1;
            model.update(now);
            if (was_busy && !model.busy()) drained_at = now;
            dispatch();
        }
    }
    std::vector<Timed> lines(const std::string& prefix) const {
        std::vector<Timed> out;
        for (const auto& l : trace)
            if (l.what.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

std::vector<std::string> split_tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// The game's way of feeding a tune: one token per queue-low event, here for
// one pass only.
struct OnePassRefill {
    Sim& sim;
    std::string prefix;
    std::vector<std::string> tokens;
    size_t position = 0;
    void operator()() {
        if (position >= tokens.size()) return;
        sim.play(prefix);
        sim.play(tokens[position++]);
    }
};

struct TuneCase {
    const char* name;
    const char* prefix;
    const char* text;
    double pass_ms;
    double last_note_start_ms;
    std::string first_note;
};

TEST(SpeakerTiming, OnePassOfEachTuneLastsItsLength) {
    const TuneCase cases[] = {
        {"sixteen half notes", "MBO1L2", "C D E D C F G D C G C G B F G L4DC", 16000, 15500,
         "note 131 875"},
        {"thirty-one sixteenths, the last an eighth", "MBO4L16",
         "G G G G D D D D C C E E F F G G F F A A B B G G B B G G B B L8C", 4000, 3750,
         "note 1568 109"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        OnePassRefill refill{sim, c.prefix, split_tokens(c.text)};
        sim.model.attach(1, [&] { refill(); });
        sim.model.set_event_state(EventState::enabled);
        refill();
        sim.run_until(c.pass_ms + 3000);
        auto notes = sim.lines("note ");
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.front().t, 0);
        EXPECT_EQ(notes.front().what, c.first_note);
        EXPECT_EQ(notes.back().t, c.last_note_start_ms);
        EXPECT_EQ(sim.drained_at, c.pass_ms);
        EXPECT_EQ(refill.position, refill.tokens.size());
    }
}

TEST(SpeakerTiming, EachNoteSoundsForSevenEighthsOfItsLength) {
    Sim sim;
    sim.play("MBO4L4CD");
    sim.run_until(2000);
    std::vector<std::pair<double, double>> expected = {
        {0, 1047}, {437.5, 0}, {500, 1175}, {937.5, 0}};
    EXPECT_EQ(sim.output, expected);
    EXPECT_EQ(sim.lines("note ").size(), 2u);
    EXPECT_EQ(sim.lines("note ")[1].what, "note 1175 438");
}

// The event's three states, each as one row: the state while the last
// waiting note is taken, then what the program does later.
struct EventCase {
    const char* name;
    const char* music;              // queued at t = 0
    EventState while_playing;       // state when the queue drops to 0
    std::vector<EventState> later;  // set one after another at t = 2000
    int runs_before_later;
    int runs_after_later;
};

TEST(MusicEvent, StatesAsATable) {
    using S = EventState;
    const EventCase cases[] = {
        {"enabled: runs when the last note is taken", "MBL4CD", S::enabled, {}, 1, 1},
        {"suspended: remembered, runs at the next enable",
         "MBL4CD",
         S::suspended,
         {S::enabled},
         0,
         1},
        {"disabled: lost", "MBL4CD", S::disabled, {S::enabled}, 0, 0},
        {"suspended, then disabled: forgotten",
         "MBL4CD",
         S::suspended,
         {S::disabled, S::enabled},
         0,
         0},
        {"nothing queued: no event", "MBL4", S::enabled, {S::suspended, S::enabled}, 0, 0},
        {"a single note is taken at once and raises it", "MBL4C", S::enabled, {}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim sim;
        int runs = 0;
        sim.model.attach(1, [&] { ++runs; });
        sim.model.set_event_state(c.while_playing);
        sim.play(c.music);
        sim.run_until(2000);
        EXPECT_EQ(runs, c.runs_before_later);
        for (EventState s : c.later) {
            sim.model.set_event_state(s);
            sim.dispatch();
        }
        sim.run_until(3000);
        EXPECT_EQ(runs, c.runs_after_later);
    }
}

TEST(MusicEvent, RaisedWhenTheLastWaitingNoteIsTakenNotWhenItEnds) {
    Sim sim;
    double ran_at = -1;
    sim.model.attach(1, [&] { ran_at = sim.now; });
    sim.model.set_event_state(EventState::enabled);
    sim.play("MBL4CDE");
    sim.run_until(3000);
    EXPECT_EQ(ran_at, 1000);  // E is taken at 1000 and sounds until 1437.5
}

TEST(MusicEvent, AThresholdAboveOneIsRaisedAsTheQueueDropsBelowIt) {
    Sim sim;
    std::vector<double> runs;
    sim.model.attach(2, [&] { runs.push_back(sim.now); });
    sim.model.set_event_state(EventState::enabled);
    sim.play("MBL4CDEF");
    sim.run_until(3000);
    EXPECT_EQ(runs, std::vector<double>{1000});  // from 2 waiting to 1, when E is taken
}

TEST(Tones, PreemptTheMusicWhichResumesWhereItStood) {
    Sim sim;
    sim.play("MBO4L4CDE");
    sim.run_until(100);
    sim.model.start_tone(2000, 500, sim.now, "tone 2000 500");
    sim.run_until(600);
    EXPECT_FALSE(sim.model.tone().active);
    sim.run_until(3000);
    auto notes = sim.lines("note ");
    ASSERT_EQ(notes.size(), 3u);
    // C had 400 ms to go when the tone took the voice at 100; it resumes at 600
    EXPECT_EQ(notes[1].t, 1000);
    EXPECT_EQ(notes[2].t, 1500);
    std::vector<std::pair<double, double>> expected = {{0, 1047},    {100, 2000},  {600, 1047},
                                                       {937.5, 0},   {1000, 1175}, {1437.5, 0},
                                                       {1500, 1319}, {1937.5, 0}};
    EXPECT_EQ(sim.output, expected);
}

TEST(Tones, DuringTheSilentPartOfANoteResumeToSilence) {
    Sim sim;
    sim.play("MBO4L4CD");
    sim.run_until(450);  // C is silent from 437.5 to 500
    sim.model.start_tone(880, 100, sim.now, "tone 880 100");
    sim.run_until(2000);
    std::vector<std::pair<double, double>> expected = {{0, 1047}, {437.5, 0},  {450, 880},
                                                       {550, 0},  {600, 1175}, {1037.5, 0}};
    EXPECT_EQ(sim.output, expected);
}

TEST(Tones, AWaitingQueueDoesNotMoveWhileATonePlays) {
    Sim sim;
    sim.play("MBL16CCCC");
    sim.model.start_tone(440, 1000, sim.now, "tone 440 1000");
    sim.run_until(999);
    EXPECT_EQ(sim.lines("note ").size(), 1u);
    EXPECT_EQ(sim.model.waiting(), 3u);
    EXPECT_DOUBLE_EQ(sim.model.drained_at(), 1500);
}

}  // namespace

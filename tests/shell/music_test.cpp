// The background music, watched on the trace of notes: the two tunes in
// order, when the refill runs, and the S and M keys' two formulas.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::events;
using shelltest::probe;
using shelltest::run;

struct Note {
    double at_ms;
    int hz;
    double sounding_ms;
};

std::vector<Note> notes(const qp6test::HarnessResult& r) {
    std::vector<Note> out;
    for (const auto& line : r.trace) {
        std::istringstream in(line);
        Note n{};
        std::string event;
        if (in >> n.at_ms >> event >> n.hz >> n.sounding_ms && event == "note") out.push_back(n);
    }
    return out;
}

std::vector<int> frequencies(const std::vector<Note>& ns) {
    std::vector<int> out;
    for (const auto& n : ns) out.push_back(n.hz);
    return out;
}

// Octave 1 and octave 4 as the tunes use them.
constexpr int C1 = 131, D1 = 147, E1 = 165, F1 = 175, G1 = 196, B1 = 247;
constexpr int C4 = 1047, D4 = 1175;

// Lets the speaker play for ms milliseconds of the emulated clock.
std::string play_for(int ms) {
    return "wait " + std::to_string(ms) + "\nkey x\n";
}

TEST(Music, TuneOnePlaysInOrderAndWrapsToItsStart) {
    const auto r = run(
        probe({"entry", "music", "1", "tune", "1", "refill", "enable", "key"}, play_for(18500)));
    const auto ns = notes(r);
    const std::vector<int> one_pass = {C1, D1, E1, D1, C1, F1, G1, D1, C1,
                                       G1, C1, G1, B1, F1, G1, D1, C1};
    ASSERT_GE(ns.size(), one_pass.size() + 1);
    const auto hz = frequencies(ns);
    EXPECT_EQ(std::vector<int>(hz.begin(), hz.begin() + 17), one_pass);
    // Half notes sound for 7/8 of a second; the last token's two quarters for
    // half that; then the prefix sets half notes again for token 1.
    EXPECT_NEAR(ns[0].sounding_ms, 875, 1);
    EXPECT_NEAR(ns[15].sounding_ms, 437.5, 1);
    EXPECT_NEAR(ns[16].sounding_ms, 437.5, 1);
    EXPECT_EQ(ns[17].hz, C1);
    EXPECT_NEAR(ns[17].sounding_ms, 875, 1);
    // No gaps: the next note starts when the one before has run its length.
    EXPECT_NEAR(ns[1].at_ms - ns[0].at_ms, 1000, 2);
}

TEST(Music, MapEntryAfterTheMenuKeepsPlaying) {
    // The menu disables the event; the world map then refills once and
    // enables it. The speaker takes the queued note by itself, after the
    // game has gone on, so the queue-low event of that note is pending once
    // the event is enabled and the tune goes on.
    const auto r =
        run(probe({"entry", "music", "1", "disable", "tune", "1", "refill", "enable", "key"},
                  play_for(5500)));
    const auto hz = frequencies(notes(r));
    ASSERT_GE(hz.size(), 5u);
    EXPECT_EQ(std::vector<int>(hz.begin(), hz.begin() + 5), (std::vector<int>{C1, D1, E1, D1, C1}));
}

TEST(Music, NothingQueuedWhileMusicIsOff) {
    const auto r =
        run(probe({"entry", "music", "0", "tune", "1", "refill", "enable", "key"}, play_for(3000)));
    EXPECT_TRUE(notes(r).empty());
}

TEST(Music, DisabledEventStopsAfterTheQueuedToken) {
    const auto r = run(
        probe({"entry", "music", "1", "tune", "1", "refill", "disable", "key"}, play_for(4000)));
    EXPECT_EQ(frequencies(notes(r)), std::vector<int>{C1});
}

TEST(Music, StoppedWithSThenMResumesAtTheNextToken) {
    // S while the first token sounds remembers its queue-low event; M
    // re-enables the event and the tune goes on with the token after the
    // last one queued, at once.
    const auto r = run(probe({"entry", "music", "1", "tune", "1", "refill", "enable", "key", "S",
                              "map", "key", "M", "map", "key"},
                             play_for(300) + play_for(5000) + play_for(3000)));
    const auto ns = notes(r);
    ASSERT_GE(ns.size(), 4u);
    const std::vector<int> order = {C1, D1, E1, D1, C1, F1};
    for (size_t i = 0; i < ns.size() && i < order.size(); ++i) EXPECT_EQ(ns[i].hz, order[i]) << i;
    // During the five silent seconds only what was queued before S played.
    int during_stop = 0;
    for (const auto& n : ns)
        if (n.at_ms > 1500 && n.at_ms < 5300) ++during_stop;
    EXPECT_EQ(during_stop, 0);
}

TEST(Music, MWithMusicOffWaitsForTheNextDirectRefill) {
    // Music 0 at the map's entry: its refill queued nothing, so no event is
    // pending; M turns music on, yet nothing plays until a refill.
    const auto r = run(probe({"entry", "music", "0", "tune", "1", "refill", "enable", "suspend",
                              "M", "map", "show", "key", "refill", "key"},
                             play_for(3000) + play_for(1000)));
    EXPECT_NE(r.stdout_text.find("effects=2 music=1"), std::string::npos);
    const auto ns = notes(r);
    ASSERT_FALSE(ns.empty());
    EXPECT_GT(ns.front().at_ms, 2900);
    EXPECT_EQ(ns.front().hz, C1);
}

TEST(Music, TuneTwoResumesWhereItStopped) {
    const auto r = run(probe({"entry", "music", "1", "tune", "2", "refill", "enable", "key",
                              "disable", "key", "tune", "2", "refill", "enable", "key"},
                             play_for(1200) + play_for(500) + play_for(600)));
    const auto hz = frequencies(notes(r));
    // Tune 2 begins G G G G D D D D C C ...: it never starts over.
    const std::vector<int> order = {1568, 1568, 1568, 1568, D4, D4, D4, D4, C4, C4};
    ASSERT_GE(hz.size(), 10u);
    EXPECT_EQ(std::vector<int>(hz.begin(), hz.begin() + 10), order);
}

TEST(SoundKeys, FormulasOfTheTwoScreens) {
    const struct {
        std::vector<std::string> commands;
        std::string shown;
    } cases[] = {
        {{"effects", "1", "music", "1", "S", "map"}, "effects=2 music=0"},
        {{"effects", "2", "music", "1", "S", "level"}, "effects=1 music=0"},
        {{"effects", "2", "music", "1", "S", "map", "M", "map"}, "effects=2 music=1"},
        {{"effects", "0", "music", "0", "S", "map"}, "effects=3 music=0"},
        {{"effects", "0", "music", "0", "S", "map", "S", "map"}, "effects=0 music=0"},
        {{"effects", "0", "music", "0", "S", "level", "S", "level"}, "effects=0 music=0"},
        {{"effects", "1", "music", "2", "M", "map"}, "effects=2 music=0"},
        {{"effects", "1", "music", "2", "M", "level"}, "effects=2 music=1"},
        {{"effects", "1", "music", "1", "M", "level"}, "effects=2 music=0"},
        {{"effects", "1", "music", "0", "M", "level"}, "effects=2 music=1"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> commands = {"entry"};
        commands.insert(commands.end(), c.commands.begin(), c.commands.end());
        commands.push_back("show");
        SCOPED_TRACE(testing::PrintToString(c.commands));
        const auto r = run(probe(commands));
        EXPECT_NE(r.stdout_text.find(c.shown), std::string::npos) << r.stdout_text;
    }
}

}  // namespace

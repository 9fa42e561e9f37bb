// A held arrow key in a level: the figure walks while the key is held and
// stops within one step of its release; keys tapped ahead are all walked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/map/game_fixture.h"
#include "tests/support/harness_run.h"

namespace qp6test {
namespace {

// A long floor: the start in column 1 of row 8, nothing in the way.
PlainRows long_floor() {
    PlainRows rows;
    for (int y = 1; y <= 9; ++y) rows[static_cast<size_t>(y)] = std::string(20, ' ');
    rows[8][0] = 'm';
    rows[9] = std::string(20, '#');
    return rows;
}

// At the pace a player meets: the default step delay, and sound effects
// on, so every step also plays its tone (about 146 ms a step).
HarnessResult play(const std::string& script) {
    HarnessRun run;
    run.program = program_path("quilpap6");
    run.args = {"/USERLEVEL", "TEST.LEV"};
    run.files = game_files(long_floor(), 1, 0);
    run.files["TEST.LEV"] = user_level_file(long_floor());
    run.env["QP6_NO_MOUSE"] = "1";
    // Past the title's fades, into the level.
    run.script = "wait 12000\nsnap before\n" + script;
    run.idle_limit_s = 3;
    return run_headless(run);
}

// The column of row 8 where the figure stands in the snapshot (0: none).
int figure_column(const HarnessResult& r, const std::string& snap) {
    const auto idx = r.snap_idx(snap);
    if (idx.size() != 320u * 200u) return 0;
    for (int x = 20; x >= 1; --x) {
        const int c = cell_colour(idx, x, 8);
        if (c == sprite_colour(25) || c == sprite_colour(26)) return x;
    }
    return 0;
}

TEST(HeldKey, TheFigureStopsWithinOneStepOfTheRelease) {
    const auto r = play("hold Right 1600\nsnap released\nwait 2000\nsnap later\n");
    ASSERT_EQ(figure_column(r, "before"), 1);
    const int at_release = figure_column(r, "released");
    const int later = figure_column(r, "later");
    std::printf("held Right 1.6 s: column %d at the release, %d two seconds later\n", at_release,
                later);
    EXPECT_GE(at_release, 6) << "the held key walked on its repeats";
    EXPECT_GE(later, at_release);
    EXPECT_LE(later, at_release + 1);
}

TEST(HeldKey, KeysTappedAheadDuringAToneAreAllWalked) {
    // Three taps, each a press and a release, inside the first step's tone.
    const auto r = play("hold Right 20\nwait 10\nhold Right 20\nwait 10\nhold Right 20\n"
                        "wait 2000\nsnap after\n");
    ASSERT_EQ(figure_column(r, "before"), 1);
    EXPECT_EQ(figure_column(r, "after"), 4);
    int tones = 0;
    for (const std::string& line : r.trace) tones += line.find(" tone 500 ") != std::string::npos;
    EXPECT_EQ(tones, 3);
}

}  // namespace
}  // namespace qp6test

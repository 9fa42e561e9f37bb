// The times of the speaker's trace lines: a note is traced at the moment it
// starts sounding, also when the clock reaches that moment a little later.
#include "pc/internal.h"
#include "tests/pc/pc_fixture.h"

namespace {

// The times of the trace's "note" lines.
std::vector<std::string> note_times(const std::vector<std::string>& trace) {
    std::vector<std::string> times;
    for (const auto& line : trace)
        if (line.find(" note ") != std::string::npos)
            times.push_back(line.substr(0, line.find(' ')));
    return times;
}

TEST(Trace, NotesCarryTheTimeTheyStartSounding) {
    // Queued at 0, the first note starts on the timer's next tick (54.945 ms),
    // the second 500 ms later: 54 and 554 in whole milliseconds, whether the
    // program polls (1 ms a read) or sits in a step delay meanwhile.
    struct Case {
        const char* how;
        std::function<void()> pass;
    };
    const Case cases[] = {
        {"polling", [] { pc::inkey(); }},
        {"in a step delay", [] { pc::count_loop(20 * pc::clock_reads_per_tick()); }},
    };
    for (const auto& c : cases) {
        const auto out = pctest::run_program([&] {
            pc::play("MBL4CD");
            while (pc::detail::now_ms() < 1200) c.pass();
        });
        EXPECT_EQ(note_times(out.trace), (std::vector<std::string>{"54", "554"})) << c.how;
    }
}

}  // namespace

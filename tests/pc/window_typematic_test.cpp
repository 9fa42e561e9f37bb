// The keyboard's own repeat of a held key in a window on SDL's dummy driver,
// which sends no repeat events of its own: on the real clock a program that
// waits at a typed-line prompt must wake for every repeat, not only at the
// moments it otherwise has (a blink, a script line).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/harness_run.h"

namespace {

TEST(WindowTypematic, AHeldKeyRepeatsAtTheConfiguredRate) {
    struct Case {
        const char* name;
        int delay_ms;
        int rate;
        int hold_ms;
    };
    const Case cases[] = {
        {"the default delay and rate", 250, 15, 1000},
        {"a longer delay, a faster rate", 500, 30, 1000},
        {"no repeat at all", 250, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the press, then a repeat after the delay and `rate` a second after it
        const double repeats = c.rate * (c.hold_ms - c.delay_ms) / 1000.0;
        const double expected = 1 + repeats;
        // On the real clock a machine loaded by other work can starve a run of
        // its wake-ups; a fault gives the wrong count every time, so a run is
        // tried up to three times before the count counts against it.
        std::string typed;
        for (int attempt = 0; attempt < 3; ++attempt) {
            qp6test::HarnessRun run;
            run.program = QP6_DEMO_PROGRAM;
            // the demo asks for a name on a typed line, greets it and waits for a key
            run.script = "hold a " + std::to_string(c.hold_ms) +
                         "\nkey Enter\nwait 300\nsnap typed\nkey x\n";
            run.env = {{"QP6_DISPLAY", "window"},
                       {"SDL_VIDEODRIVER", "dummy"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"QP6_HOLD_LAST_SCREEN", "0"},
                       {"QP6_STEP_DELAY", "10"},
                       {"QP6_REPEAT_DELAY", std::to_string(c.delay_ms)},
                       {"QP6_REPEAT_RATE", std::to_string(c.rate)}};
            const qp6test::HarnessResult r = qp6test::run_headless(run);
            ASSERT_EQ(r.exit_status, 0) << r.stderr_text;
            typed.clear();
            for (const std::string& row : r.snap_text("typed"))
                if (row.rfind("Hello ", 0) == 0)
                    typed = row.substr(6, row.find_last_not_of(' ') - 5);
            if (std::abs(static_cast<double>(typed.size()) - expected) <= 0.1 * expected + 0.01)
                break;
        }
        EXPECT_LE(std::abs(static_cast<double>(typed.size()) - expected), 0.1 * expected + 0.01)
            << typed.size() << " characters typed, " << expected << " expected: " << typed;
        EXPECT_EQ(typed.find_first_not_of('a'), std::string::npos) << typed;
    }
}

}  // namespace

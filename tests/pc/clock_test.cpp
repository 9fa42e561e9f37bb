// The clock at the 18.2 Hz tick, the seeded random numbers, the step delay
// and the options that set it.
#include <cmath>
#include <functional>

#include "pc/internal.h"
#include "pc/machine/options.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::Given;
using pctest::run_program;

// Checks emulated time: the clock that moves in whole ticks, the finer virtual time behind it, the
// delays and tones that advance it, seeded random numbers, and how options are gathered. Most
// tests hand a callable to run_program, with Given supplying a key script and environment
// variables, and measure inside the callable by reading the time before and after an action. This
// constant is the length of one tick in seconds, about 0.0549.
constexpr double tick = 65536.0 / 1193180.0;

TEST(Clock, SecondsSinceMidnightInWholeTicksFromQp6Clock) {
    run_program(
        [] {
            const double t = pc::timer();
            EXPECT_NEAR(t, 8 * 3600 + 30 * 60 + 5, tick);
            // The remainder is accepted near 0 and near 1, because rounding can put a whole number
            // of ticks just below the integer.
            EXPECT_DOUBLE_EQ(std::fmod(t / tick, 1.0) < 1e-6 || std::fmod(t / tick, 1.0) > 1 - 1e-6,
                             true);
            pc::count_loop(20 * pc::clock_reads_per_tick());  // 90 ms: one or two ticks on
            const double later = pc::timer();
            const double ticks = (later - t) / tick;
            EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
            // 90 ms is about 1.64 ticks, so whether one or two tick boundaries are crossed depends
            // on where in a tick the first reading fell.
            EXPECT_GE(ticks, 1);
            EXPECT_LE(ticks, 2);
        },
        Given{"", {{"QP6_CLOCK", "08:30:05"}}});
}

// Time is taken from now_ms because pc::timer moves in whole ticks and could not show a cost of 1
// ms. The one-tick tone lasts 1000 / 18.2, about 54.945 ms, not the 54.925 ms of the exact tick,
// and the tolerance is tight enough to tell them apart.
TEST(Clock, VirtualTimeMovesOnlyThroughDelaysTonesAndReads) {
    struct Case {
        const char* what;
        std::function<void()> act;
        double ms;
    };
    const Case cases[] = {
        {"1000 clock reads",
         [] {
             for (int i = 0; i < 1000; ++i) pc::timer();
         },
         0},
        {"a keyboard poll", [] { pc::inkey(); }, 1},
        {"a mouse read", [] { pc::mouse(3); }, 1},
        {"mouse show and hide", [] { pc::mouse(1), pc::mouse(2); }, 0},
        {"drawing", [] { pc::print("abc"), pc::cls(); }, 0},
        {"one step delay", [] { pc::count_loop(20 * pc::clock_reads_per_tick()); }, 90},
        {"a tone of one tick", [] { pc::sound(440, 1); }, 1000 / 18.2},
    };
    for (const auto& c : cases) {
        // Starting at -1 makes a case that expects 0 fail if the callable was not run.
        double took = -1;
        run_program([&] {
            const double t0 = pc::detail::now_ms();
            c.act();
            took = pc::detail::now_ms() - t0;
        });
        EXPECT_NEAR(took, c.ms, 1e-9) << c.what;
    }
}

TEST(StepDelay, CountLoopKeepsTheRatiosOfThePauseTable) {
    struct Case {
        double step_delays;
        double ms;
    };
    const Case cases[] = {{1, 90}, {50, 4500}, {1.0 / 3, 30}, {0, 0}};
    for (const auto& c : cases) {
        double took = -1;
        run_program([&] {
            const double t0 = pc::detail::now_ms();
            pc::count_loop(
                static_cast<std::int32_t>(c.step_delays * 20 * pc::clock_reads_per_tick()));
            took = pc::detail::now_ms() - t0;
        });
        // The cast to a whole loop count drops the fraction, as with a third of a delay, so the
        // result may fall slightly short of 30 ms.
        EXPECT_NEAR(took, c.ms, 0.01) << c.step_delays;
    }
    // With the step delay set to 60 ms, the loop count for one step delay must take 60 ms in place
    // of the default 90.
    double took = -1;
    run_program(
        [&] {
            EXPECT_DOUBLE_EQ(pc::step_delay_ms(), 60);
            const double t0 = pc::detail::now_ms();
            pc::count_loop(20 * pc::clock_reads_per_tick());
            took = pc::detail::now_ms() - t0;
        },
        Given{"", {{"QP6_STEP_DELAY", "60"}}});
    EXPECT_DOUBLE_EQ(took, 60);
}

TEST(StepDelay, ScriptLinesRunInsideTheDelay) {
    std::vector<std::string> keys;
    run_program(
        [&] {
            pc::inkey();  // the first poll starts the script
            // Fifty step delays last 4500 ms, well past the script's wait of 1000, so the key is
            // ready for the poll that follows.
            pc::count_loop(50 * 20 * pc::clock_reads_per_tick());
            keys.push_back(pc::inkey());
        },
        Given{"wait 1000\nkey a\n"});
    EXPECT_EQ(keys, (std::vector<std::string>{"a"}));
}

TEST(Random, SeededSequencesRepeatAndStayInTheUnitInterval) {
    std::vector<double> a, b, c;
    run_program([&] {
        pc::randomize(43200.5);
        for (int i = 0; i < 1000; ++i) a.push_back(pc::rnd());
        // The generator has already moved on by 1000 numbers, so equal lists show that seeding
        // restarts the sequence.
        pc::randomize(43200.5);
        for (int i = 0; i < 1000; ++i) b.push_back(pc::rnd());
        pc::randomize(1234);
        for (int i = 0; i < 1000; ++i) c.push_back(pc::rnd());
    });
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    double sum = 0;
    for (double v : a) {
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
    }
    // The mean of 1000 even draws strays by about 0.009, which leaves 0.05 a wide margin; with
    // fixed seeds the result is the same in each run.
    EXPECT_NEAR(sum / 1000, 0.5, 0.05);
}

// Each in a scratch folder of its own, removed afterwards.
class Options : public pctest::InScratchDir {};

// The step delay shows the order: 70 from the file gives way to 80 from the environment, and that
// to 100 from the command line.
TEST_F(Options, SettingsFileEnvironmentAndLongOptionsInThatOrder) {
    const std::string dir = dir_.string();
    std::filesystem::create_directories(dir + "/quilpap6");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before gather reads it.
    std::ofstream(dir + "/quilpap6/settings.ini")
        << "# comment\nscale = 4\nstep_delay_ms = 70\nvolume=0.5\n";
    pctest::ScopedEnv config("XDG_CONFIG_HOME", dir);
    setenv("QP6_STEP_DELAY", "80", 1);
    // Arguments are writable arrays because argv holds plain char pointers, which string literals
    // cannot supply.
    char a0[] = "prog", a1[] = "--step-delay=100", a2[] = "--no-mouse", a3[] = "/USERLEVEL",
         a4[] = "--scale=2";
    char* argv[] = {a0, a1, a2, a3, a4, nullptr};
    pc::core::Options o;
    std::vector<std::string> rest;
    std::string problem;
    ASSERT_TRUE(pc::options::gather(5, argv, o, rest, problem)) << problem;
    unsetenv("QP6_STEP_DELAY");
    EXPECT_EQ(o.scale, 4);  // "--scale=2" came after the program's first argument
    EXPECT_DOUBLE_EQ(o.step_delay_ms, 100);
    EXPECT_DOUBLE_EQ(o.volume, 0.5);
    EXPECT_TRUE(o.no_mouse);
    EXPECT_EQ(rest, (std::vector<std::string>{"/USERLEVEL", "--scale=2"}));

    std::ofstream(dir + "/quilpap6/settings.ini") << "scale = huge\n";
    char* plain[] = {a0, nullptr};
    EXPECT_FALSE(pc::options::gather(1, plain, o, rest, problem));
    EXPECT_NE(problem.find("line 1"), std::string::npos);
}

TEST_F(Options, TheDefaultSettingsFileDocumentsEveryKeyAndReadsBack) {
    const std::string text = pc::options::default_settings_text();
    for (const char* key : {"scale", "fullscreen", "step_delay_ms", "volume", "no_mouse"})
        EXPECT_NE(text.find(std::string("\n") + key + " = "), std::string::npos) << key;
    const std::string path = (dir_ / "settings.ini").string();
    std::ofstream(path) << text;
    pc::core::Options o;
    // The odd value 7 makes sure that the 3 read below comes from the file and is not what the
    // options held before.
    o.scale = 7;
    std::string problem;
    EXPECT_TRUE(pc::options::read_settings_file(path, o, false, problem)) << problem;
    EXPECT_EQ(o.scale, 3);
}

}  // namespace

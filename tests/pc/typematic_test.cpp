// The keyboard's own repeat of a held key, in-process on the virtual clock:
// when repeats come, that they never pile up or outlive the key's release,
// that keys pressed one by one are never dropped; the `hold` script line;
// and how a recorded window session writes held keys.
#include <string>
#include <vector>

#include "pc/harness/record.h"
#include "pc/internal.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::Given;
using pctest::run_program;

// With a step delay of 20 ms, 1000 passes of the counting loop take 1 ms.
void wait_ms(int ms) {
    pc::count_loop(ms * 1000);
}

// Every key in the buffer now, in order.
std::string take_all() {
    std::string got;
    for (std::string k; !(k = pc::inkey()).empty();) got += k;
    return got;
}

struct Step {
    enum Op { down, up, tap, wait, take } op;
    std::string key;  // down, up, tap
    int ms = 0;       // wait
};
Step down(const std::string& k) {
    return {Step::down, k};
}
Step up(const std::string& k) {
    return {Step::up, k};
}
Step tap(const std::string& k) {
    return {Step::tap, k};
}
Step wait(int ms) {
    return {Step::wait, "", ms};
}
Step take() {
    return {Step::take, "", 0};
}

TEST(Typematic, HeldKeysRepeatWithoutRunningOn) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string taken;  // what each take found, "|" after each
        std::string rate = "10";
    };
    const Case cases[] = {
        {"a press gives its key at once and nothing before the delay",
         {down("a"), take(), wait(240), take()},
         "a||"},
        {"after the delay the key repeats at the rate",
         {down("a"), take(), wait(255), take(), wait(100), take(), wait(100), take()},
         "a|a|a|a|"},
        {"repeats never pile up: one waits at most",
         {down("a"), take(), wait(2000), take()},
         "a|a|"},
        {"a release drops the repeat still waiting",
         {down("a"), take(), wait(300), up("a"), take(), wait(500), take()},
         "a|||"},
        {"a release before the delay leaves the press",
         {down("a"), wait(100), up("a"), take()},
         "a|"},
        {"keys tapped ahead are never dropped by a release",
         {tap("a"), tap("a"), tap("a"), down("a"), wait(100), up("a"), take()},
         "aaaa|"},
        {"a key pressed during a hold takes over the repeat and is not lost",
         {down("a"), take(), wait(300), down("b"), wait(500), take()},
         "a|abb|"},
        {"letting go of the key taken over drops its last repeat",
         {down("a"), take(), wait(300), down("b"), up("a"), take()},
         "a|b|"},
        {"letting go of the first key leaves the second repeating",
         {down("a"), take(), down("b"), take(), up("a"), wait(300), take()},
         "a|b|b|"},
        {"all fifteen slots hold taps; a repeat finds no room",
         {tap("1"), tap("2"), tap("3"), tap("4"), tap("5"), tap("6"), tap("7"), tap("8"),
          tap("9"), tap("A"), tap("B"), tap("C"), tap("D"), tap("E"), down("F"), wait(300),
          take()},
         "123456789ABCDEF|"},
        {"rate 0: a held key never repeats",
         {down("a"), take(), wait(1000), take()},
         "a||",
         "0"},
    };
    for (const Case& c : cases) {
        std::string taken;
        run_program(
            [&] {
                for (const Step& s : c.steps) {
                    switch (s.op) {
                        case Step::down:
                            pc::detail::host_key_down(s.key);
                            break;
                        case Step::up:
                            pc::detail::host_key_up(s.key);
                            break;
                        case Step::tap:
                            pc::detail::push_key(s.key);
                            break;
                        case Step::wait:
                            wait_ms(s.ms);
                            break;
                        case Step::take:
                            taken += take_all() + "|";
                            break;
                    }
                }
            },
            Given{"", {{"QP6_STEP_DELAY", "20"},
                       {"QP6_REPEAT_DELAY", "250"},
                       {"QP6_REPEAT_RATE", c.rate}}});
        EXPECT_EQ(taken, c.taken) << c.name;
    }
}

TEST(Typematic, AHoldLineRepeatsOnTheVirtualClockAndTheNextLineRunsAtTheRelease) {
    // Held 1000 ms with a 250 ms delay and 10 a second: the press, then the
    // repeats at 250, 350, ... 950 as the program takes each one at once.
    std::string got;
    double after_hold = 0;
    run_program(
        [&] {
            while (got.size() < 9) got += pc::wait_key();
            while (pc::wait_key() != "x") {
            }
            after_hold = pc::detail::now_ms();
            got += take_all();
        },
        Given{"hold z 1000\nkey x\n",
              {{"QP6_REPEAT_DELAY", "250"}, {"QP6_REPEAT_RATE", "10"}}});
    EXPECT_EQ(got, "zzzzzzzzz");  // 1 press + 8 repeats; the 1050 one never came
    EXPECT_GE(after_hold, 1000);
    EXPECT_LT(after_hold, 1010);
}

TEST(Typematic, ABadHoldLineStopsTheRun) {
    for (const char* line : {"hold Right", "hold 500", "hold Nokey 500", "hold Right soon"}) {
        Given refused{std::string(line) + "\n"};
        refused.status = 2;
        const auto out = run_program([] { pc::wait_key(); }, refused);
        EXPECT_EQ(out.status, 2) << line;
    }
}

// The recorder as the window backend drives it: lines written, without the
// waits, for each sequence of host key events.
TEST(Typematic, ARecordingWritesHeldKeysAsHoldLines) {
    const std::string right = std::string("\0M", 2), left = std::string("\0K", 2);
    struct Event {
        char what;  // d down, u up, k single key, m mouse, c close
        std::string key;
        double at;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a tap shorter than the delay is a key line",
         {{'d', right, 100}, {'u', right, 180}},
         {"wait 100", "key Right"}},
        {"a key held past the delay is a hold line of its length",
         {{'d', right, 100}, {'u', right, 1700}, {'k', "x", 1800}},
         {"wait 100", "hold Right 1600", "wait 100", "key x"}},
        {"another key going down ends the hold there",
         {{'d', right, 0}, {'d', left, 400}, {'u', right, 500}, {'u', left, 600}},
         {"hold Right 400", "key Left"}},
        {"mouse events during a hold come after it",
         {{'d', right, 0}, {'m', "", 300}, {'u', right, 500}},
         {"hold Right 500", "mouse 10 20"}},
        {"a close during a hold ends it",
         {{'d', right, 0}, {'c', "", 900}},
         {"hold Right 900", "close"}},
    };
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("qp6-typematic-" + std::to_string(getpid()) + ".txt");
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        {
            pc::record::Recorder rec;
            ASSERT_TRUE(rec.open(file.string(), 0));
            for (const Event& e : c.events) {
                if (e.what == 'd') rec.key_down(e.key, e.at, 250);
                if (e.what == 'u') rec.key_up(e.key, e.at);
                if (e.what == 'k') rec.key(e.key, e.at);
                if (e.what == 'm') rec.mouse(10, 20, e.at);
                if (e.what == 'c') rec.close(e.at);
            }
        }
        std::istringstream in(pctest::slurp(file));
        for (std::string l; std::getline(in, l);)
            if (l.rfind("#", 0) != 0) lines.push_back(l);
        EXPECT_EQ(lines, c.lines) << c.name;
    }
    std::filesystem::remove(file);
}

}  // namespace

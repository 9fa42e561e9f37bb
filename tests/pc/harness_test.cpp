// End to end through the headless harness: a tiny program run in a scratch
// directory with a script, judged by its snapshots, trace and exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/harness_run.h"

namespace {

qp6test::HarnessRun demo(const std::string& script, std::vector<std::string> args = {}) {
    qp6test::HarnessRun run;
    run.program = QP6_DEMO_PROGRAM;
    run.args = std::move(args);
    run.script = script;
    return run;
}

std::string trimmed(const std::string& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(Harness, RunsAProgramAndKeepsItsSnapshotsAndTrace) {
    auto r = qp6test::run_headless(
        demo("polls 1\nline Bob\nsnap typed\nkey x\nwait 45\nsnap pause\n", {"7"}));
    EXPECT_EQ(r.exit_status, 7);
    // Text mode: 25 lines of 80, and the attributes of yellow on blue.
    const auto typed = r.snap_text("typed");
    ASSERT_EQ(typed.size(), 25u);
    EXPECT_EQ(typed[0].size(), 80u);
    EXPECT_EQ(trimmed(typed[0]), "Demo 7");
    EXPECT_EQ(trimmed(typed[1]), "Name?");  // the keys are not read yet
    EXPECT_EQ(r.snap_attr("typed")[0].substr(0, 4), "1E1E");
    // Graphics, in the middle of the step delay: the status text and the box.
    const auto grid = r.snap_text("pause");
    ASSERT_EQ(grid.size(), 25u);
    EXPECT_EQ(grid[23], " Score 42" + std::string(31, ' '));
    const auto idx = r.snap_idx("pause");
    ASSERT_EQ(idx.size(), 64000u);
    EXPECT_EQ(idx[0], 5);
    EXPECT_EQ(idx[320 * 100 + 160], 0);
    // The final screen is written when the program ends.
    EXPECT_EQ(r.snap_text("final")[23], grid[23]);
    ASSERT_GE(r.trace.size(), 4u);
    EXPECT_EQ(r.trace[0].substr(r.trace[0].find(' ')), " mode graphics");
    EXPECT_EQ(r.trace[1].substr(r.trace[1].find(' ')), " palette 5 63 32 0");
    EXPECT_EQ(r.trace.back().substr(r.trace.back().find(' ')), " exit 7");
}

TEST(Harness, TheTraceTimesComeFromTheVirtualClock) {
    const std::string script = "polls 1\nline A\nwait 100\nkey z\n";
    auto a = qp6test::run_headless(demo(script));
    auto b = qp6test::run_headless(demo(script));
    EXPECT_EQ(a.trace, b.trace);
    ASSERT_FALSE(a.trace.empty());
    // The name is answered at once, the key comes 100 ms later, and the
    // mode switch follows it.
    EXPECT_EQ(a.trace[0], "100 mode graphics");
}

TEST(Harness, BadScriptLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"key a\njump 3\n", "line 2"},  {"key Nonsense\n", "line 1"}, {"wait soon\n", "line 1"},
        {"# c\n\nmouse 1\n", "line 3"}, {"down middle\n", "line 1"},  {"snap ../x\n", "line 1"},
    };
    for (const auto& c : cases) {
        auto r = qp6test::run_headless(demo(c.script));
        EXPECT_EQ(r.exit_status, 2) << c.script;
        EXPECT_NE(r.stderr_text.find(c.says), std::string::npos) << r.stderr_text;
        EXPECT_TRUE(r.trace.empty());  // the program never started
    }
}

TEST(Harness, AnIdleProgramIsEndedWithStatusThree) {
    auto waiting = demo("");  // waits for a name that never comes
    waiting.idle_limit_s = 2;
    auto r = qp6test::run_headless(waiting);
    EXPECT_EQ(r.exit_status, 3);
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back(), "2000 exit 3");
    EXPECT_EQ(trimmed(r.snap_text("final")[1]), "Name?");

    auto spinning = demo("line x\nkey y\n", {"99"});
    spinning.idle_limit_s = 1;
    EXPECT_EQ(qp6test::run_headless(spinning).exit_status, 3);
}

TEST(Harness, AScriptWaitingForPollsEndsOnlyWhenTheReadsStop) {
    // Thirty passes of a read and a 90 ms step delay take 2.7 s, longer than
    // the idle limit, but every read counts towards the `polls` line.
    auto paced = demo("polls 30\nkey q\n", {"paced"});
    paced.idle_limit_s = 2;
    const auto r = qp6test::run_headless(paced);
    EXPECT_EQ(r.exit_status, 0);
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back(), "2731 exit 0");  // the 31st read takes the q
    // A prompt reads once and then waits: the count is never reached.
    auto prompt = demo("polls 5\nline x\n");
    prompt.idle_limit_s = 2;
    const auto p = qp6test::run_headless(prompt);
    EXPECT_EQ(p.exit_status, 3);
    ASSERT_FALSE(p.trace.empty());
    EXPECT_EQ(p.trace.back(), "2000 exit 3");
    // A last `polls` line counts its reads, then the idle time begins.
    auto trailing = demo("polls 30\n", {"paced"});
    trailing.idle_limit_s = 2;
    const auto t = qp6test::run_headless(trailing);
    EXPECT_EQ(t.exit_status, 3);
    ASSERT_FALSE(t.trace.empty());
    EXPECT_EQ(t.trace.back(), "4639 exit 3");  // the 30th read came at 2639
}

TEST(Harness, ThePointerIsNeverDrawnIntoSnapshots) {
    auto r = qp6test::run_headless(
        demo("mouse 16 8\nwait 5\nsnap text\nkey a\nwait 5\nsnap graphics\nkey b\n", {"pointer"}));
    EXPECT_EQ(r.exit_status, 0);
    // Text mode: the cell under the pointer (row 2, column 3) keeps its
    // attribute, not the inverted one the window shows.
    const auto attr = r.snap_attr("text");
    ASSERT_EQ(attr.size(), 25u);
    EXPECT_EQ(attr[1].substr(2 * 2, 2), "07");
    // Graphics: the arrow at pixel (8, 8) is nowhere in the indices.
    const auto idx = r.snap_idx("graphics");
    ASSERT_EQ(idx.size(), 64000u);
    EXPECT_EQ(std::count(idx.begin(), idx.end(), 0), 64000);
}

TEST(Harness, QuitEndsTheProgramAsClosingTheWindow) {
    auto r = qp6test::run_headless(demo("polls 1\nquit\n"));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.trace.back(), "1 exit 0");
}

TEST(Harness, Qp6ClockMustBeHoursMinutesSeconds) {
    struct Case {
        const char* clock;
        int status;
    };
    const Case cases[] = {{"08:30:05", 0}, {"25:00:00", 2}, {"12:00:00 pm", 2}, {"12:00", 2}};
    for (const auto& c : cases) {
        auto run = demo("line x\nkey y\n");
        run.env["QP6_CLOCK"] = c.clock;
        EXPECT_EQ(qp6test::run_headless(run).exit_status, c.status) << c.clock;
    }
}

TEST(Harness, TheIdleLimitCountsFromTheEndOfTheScript) {
    // The demo waits for a name that never comes; a last `wait` still belongs
    // to the script, so the idle time starts when it has passed.
    struct Case {
        const char* script;
        const char* last;
    };
    const Case cases[] = {
        {"", "2000 exit 3"},
        {"wait 500\nsnap a\n", "2500 exit 3"},
        {"wait 3000\n", "5000 exit 3"},
        {"snap a\nwait 1500\n", "3500 exit 3"},
    };
    for (const auto& c : cases) {
        auto run = demo(c.script);
        run.idle_limit_s = 2;
        const auto r = qp6test::run_headless(run);
        EXPECT_EQ(r.exit_status, 3) << c.script;
        ASSERT_FALSE(r.trace.empty()) << c.script;
        EXPECT_EQ(r.trace.back(), c.last) << c.script;
    }
}

TEST(Harness, PlatformOptionsNeverReachTheCommandTail) {
    auto r = qp6test::run_headless(
        demo("line x\nkey y\n", {"--step-delay=10", "--no-mouse", "/USERLEVEL", "A.LEV"}));
    EXPECT_EQ(trimmed(r.snap_text("final")[0]), "");  // graphics: grid row 1 is empty
    auto text = qp6test::run_headless(demo("snap s\n", {"--scale=2", "/W"}));
    EXPECT_EQ(trimmed(text.snap_text("s")[0]), "Demo /W");
    auto bad = qp6test::run_headless(demo("", {"--volume=loud"}));
    EXPECT_EQ(bad.exit_status, 2);
    EXPECT_NE(bad.stderr_text.find("volume"), std::string::npos);
}

TEST(Harness, AnInstalledProgramFindsItsShippedDataAfterTheCurrentDirectory) {
    namespace fs = std::filesystem;
    const fs::path prefix =
        fs::path(::testing::TempDir()) / ("qp6-prefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "quilpap6");
    fs::copy_file(QP6_DEMO_PROGRAM, prefix / "bin" / "demo", fs::copy_options::overwrite_existing);
    std::ofstream(prefix / "share" / "quilpap6" / "levels.qp6") << "shipped\r\n";
    auto run = demo("", {"ship", "LEVELS.QP6"});
    run.program = (prefix / "bin" / "demo").string();
    EXPECT_EQ(trimmed(qp6test::run_headless(run).snap_text("final")[0]), "shipped");
    run.files["Levels.qp6"] = "local\r\n";  // the current directory comes first
    EXPECT_EQ(trimmed(qp6test::run_headless(run).snap_text("final")[0]), "local");
    run.files.clear();
    run.args = {"ship", "MISSING.QP6"};
    const auto missing = qp6test::run_headless(run);  // the demo installs no handler
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_NE(missing.stderr_text.find("run-time error 53"), std::string::npos);
    fs::remove_all(prefix);
}

}  // namespace

// The setup program: the answers written as the game reads them, Enter
// keeping the file's values, Escape leaving the file alone.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::run;
using shelltest::shows;

shelltest::GameRun setup_run(const std::string& keys,
                             std::map<std::string, std::string> files = {}) {
    shelltest::GameRun g;
    g.program = qp6test::program_path("setup");
    g.copy_shipped = {};
    g.files = std::move(files);
    g.script = keys;
    return g;
}

TEST(Setup, WritesTheTwoAnswers) {
    const struct {
        std::string keys;
        std::string file;
    } cases[] = {
        {"key y\nkey y\nkey x\n", "1\r\n1\r\n"},
        {"key n\nkey Y\nkey x\n", "2\r\n1\r\n"},
        {"key Y\nkey n\nkey x\n", "1\r\n0\r\n"},
        {"key q\nkey N\nkey 3\nkey N\nkey x\n", "2\r\n0\r\n"},  // other keys are ignored
        {"key Enter\nkey Enter\nkey x\n", "1\r\n1\r\n"},        // no file yet: everything on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto r = run(setup_run(c.keys));
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.file("QUILPAP6.CFG"), c.file);
    }
}

TEST(Setup, EnterKeepsTheFilesValues) {
    const struct {
        std::string old_file;
        std::string new_file;
    } cases[] = {
        {"2,0\r\n", "2\r\n0\r\n"},  {"1\r\n0\r\n", "1\r\n0\r\n"},
        {"2\r\n", "2\r\n1\r\n"},     // a value missing: that answer defaults to on
        {"junk\r\n", "2\r\n1\r\n"},  // reads as 0: no effects in the game either
        {"3,2\r\n", "2\r\n0\r\n"},  {"", "1\r\n1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old_file);
        const auto r =
            run(setup_run("key Enter\nkey Enter\nkey x\n", {{"QUILPAP6.CFG", c.old_file}}));
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.file("QUILPAP6.CFG"), c.new_file);
    }
}

TEST(Setup, EscapeLeavesTheFileAlone) {
    const auto r = run(setup_run("key n\nkey Esc\n", {{"QUILPAP6.CFG", "1,1\r\n"}}));
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.file("QUILPAP6.CFG"), "1,1\r\n");
    EXPECT_TRUE(shows(r.snap_text("final"), "Setup cancelled"));
}

}  // namespace

namespace {

TEST(Setup, FromTheMenuThenTheFileIsReadAgain) {
    shelltest::GameRun g;
    g.files["child.txt"] = "polls 1\nkey n\nkey y\nkey x\n";
    g.env = {{"QP6_SHELL_SCRIPT", "child.txt"}};
    g.script =
        "polls 300\nkey r\npolls 300\nsnap menu\nkey p\nwait 3000\nkey Esc\npolls 300\nkey Esc\n";
    const auto r = run(g);
    EXPECT_EQ(r.file("QUILPAP6.CFG"), "2\r\n1\r\n");
    EXPECT_TRUE(shows(r.snap_text("menu"), "Click a button using the mouse"));
    bool ran = false;
    for (const auto& line : r.trace) ran = ran || line.find(" shell SETUP") != std::string::npos;
    EXPECT_TRUE(ran);
}

TEST(Setup, TheMenuRunsTheShippedSetupNeverOneInTheLevelFolder) {
    // Started from a folder of levels that holds programs called setup: the
    // one beside the game runs, and it alone writes the file.
    shelltest::GameRun g;
    for (const char* decoy : {"setup", "SETUP"}) {
        g.files[decoy] =
            "#!/bin/sh\necho ran > DECOY.TXT\nprintf '2\\r\\n0\\r\\n' > QUILPAP6.CFG\n";
        g.modes[decoy] = 0755;
    }
    g.files["child.txt"] = "polls 1\nkey n\nkey y\nkey x\n";
    g.env = {{"QP6_SHELL_SCRIPT", "child.txt"}};
    g.script = "polls 300\nkey r\npolls 300\nsnap menu\nkey e\n";
    const auto r = run(g);
    EXPECT_FALSE(r.has_file("DECOY.TXT"));
    EXPECT_EQ(r.file("QUILPAP6.CFG"), "2\r\n1\r\n");
    EXPECT_TRUE(shows(r.snap_text("menu"), "Click a button using the mouse"));
}

TEST(Setup, MissingProgramStillRereadsTheFile) {
    // The probe's directory holds no setup program: the shell reports it and
    // the settings come from the file all the same.
    auto g = shelltest::probe({"entry", "effects", "9", "music", "9", "setup", "show"});
    g.files = {{"QUILPAP6.CFG", "2,0\r\n"}};
    const auto r = run(g);
    EXPECT_NE(r.stdout_text.find("effects=2 music=0"), std::string::npos) << r.stdout_text;
}

}  // namespace

// TILEPLAN and the window's close: an unsaved level is never lost to it. A
// close goes the way the user's Exit goes (the "not saved" question), a
// second close ends the editor, and a saved level lets it close at once.
// Also the error screen's text on stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness_run.h"

namespace {

using qp6test::HarnessResult;

std::string fixture_sprites() {
    std::string text;
    for (int n = 1; n <= 35; ++n) text += std::string(320, static_cast<char>(101 + n)) + "\r\n";
    return text;
}

std::string key(const std::string& name) {
    return "key " + name + "\nwait 10\n";
}
// Long enough for the bell before a question and the redraws on the way.
std::string snap(const std::string& name) {
    return "wait 800\nsnap " + name + "\n";
}
const std::string close_window = "close\nwait 50\n";
// Into the editing screen and one tile placed: the level is not saved.
const std::string edit_a_cell = key("Enter") + "mouse 48 30\nwait 20\ndown left\nwait 30\nup left\nwait 30\n";

HarnessResult run_tileplan(const std::string& script) {
    qp6test::HarnessRun run;
    run.program = qp6test::program_path("tileplan");
    run.script = script;
    run.files["sprites.qp6"] = fixture_sprites();
    run.idle_limit_s = 2;
    return qp6test::run_headless(run);
}

bool shows(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

const std::string exit_question = "Current level is not saved!! Exit anyway? [Y/N]:";

TEST(TileplanClose, AnUnsavedLevelAsksAndTheUserCanSaveFirst) {
    // Close on the editing screen: the exit question. N stays; the level
    // is saved from the menu; a close then ends the editor at once.
    HarnessResult r = run_tileplan(edit_a_cell + close_window + snap("asked") + key("N") +
                                   snap("stayed") + key("S") + "line KEPT\nwait 300\n" +
                                   close_window + "wait 500\nsnap never\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(shows(r.snap_text("asked"), exit_question));
    EXPECT_TRUE(shows(r.snap_text("stayed"), "Choose an option:"));
    EXPECT_FALSE(shows(r.snap_text("stayed"), "not saved"));
    EXPECT_TRUE(r.has_file("KEPT.LEV"));
    EXPECT_TRUE(r.snap_text("never").empty()) << "the saved editor closed at once";
}

TEST(TileplanClose, TheCasesOfAClose) {
    struct Case {
        const char* name;
        std::string script;
        bool asked;         // the final screen is the exit question
        bool ended;         // the program ended before the script's last snapshot
    };
    const Case cases[] = {
        {"a second close ends the editor at the question",
         edit_a_cell + close_window + snap("asked") + close_window + snap("never"), true, true},
        {"a saved level closes at once, from the menu", close_window + snap("never"), false, true},
        {"a saved level closes at once, from the editing screen",
         key("Enter") + close_window + snap("never"), false, true},
        {"a close at the load question goes on to the exit question",
         edit_a_cell + key("Esc") + key("L") + close_window + snap("asked"), true, false},
        {"a close at the exit question keeps the question",
         edit_a_cell + key("Esc") + key("E") + close_window + snap("asked"), true, false},
        {"a close from the chooser reaches the question",
         edit_a_cell + "down right\nwait 30\nup right\nwait 30\n" + close_window + snap("asked"),
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HarnessResult r = run_tileplan(c.script);
        const std::vector<std::string> last = c.ended ? r.snap_text("final") : r.snap_text("asked");
        EXPECT_EQ(shows(last, exit_question), c.asked);
        if (c.ended) {
            EXPECT_EQ(r.exit_status, 0);
            EXPECT_TRUE(r.snap_text("never").empty());
        } else {
            EXPECT_EQ(r.exit_status, 3) << "still asking when the script ran out";
        }
    }
}

TEST(TileplanClose, AYesToTheQuestionAfterACloseEnds) {
    HarnessResult r = run_tileplan(edit_a_cell + close_window + snap("asked") + key("Y") +
                                   "wait 500\nsnap never\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(shows(r.snap_text("asked"), exit_question));
    EXPECT_TRUE(r.snap_text("never").empty());
}

TEST(TileplanClose, AnErrorScreenIsAlsoWrittenToStderr) {
    HarnessResult r = run_tileplan(key("L") + "line NOPE\n" + snap("after"));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.stderr_text.find("No level files in this directory."), std::string::npos)
        << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("ERROR: Error number 52"), std::string::npos) << r.stderr_text;
}

}  // namespace

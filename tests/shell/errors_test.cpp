// The error handler: every screen's text, which errors end the program and
// which go on, the three flags, and the skip-the-failed-step rule.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::events;
using shelltest::general_error_screen;
using shelltest::probe;
using shelltest::row;
using shelltest::run;
using shelltest::shows;

bool continued(const qp6test::HarnessResult& r, int n) {
    return r.stdout_text.find("continued " + std::to_string(n) + "\n") != std::string::npos;
}

TEST(ErrorHandler, GeneralScreenForEveryOtherNumber) {
    for (int n : {5, 6, 52, 62, 64, 75, 76}) {
        SCOPED_TRACE(n);
        const auto r =
            run(probe({"entry", "err", std::to_string(n)}, "polls 1\nsnap screen\nkey x\n"));
        const auto screen = r.snap_text("screen");
        for (size_t i = 0; i < general_error_screen.size(); ++i)
            EXPECT_EQ(row(screen, static_cast<int>(i) + 1), general_error_screen[i]);
        EXPECT_EQ(row(screen, 13), "Error number: " + std::to_string(n));
        EXPECT_EQ(row(screen, 14), "Version number: QP6 1.1");
        EXPECT_EQ(row(screen, 15), "Compile date: 17/06/97");
        EXPECT_TRUE(continued(r, n));
    }
}

TEST(ErrorHandler, QOrEscapeEndsAnyOtherKeyGoesOn) {
    const struct {
        const char* key;
        bool ends;
    } cases[] = {{"Q", true},      {"q", true},   {"Esc", true},   {"x", false},
                 {"Enter", false}, {"Up", false}, {"Space", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto r =
            run(probe({"entry", "err", "62"}, std::string("polls 1\nkey ") + c.key + "\n"));
        EXPECT_EQ(continued(r, 62), !c.ends);
        EXPECT_EQ(r.exit_status, c.ends ? 1 : 0);
    }
}

TEST(ErrorHandler, ClearsAndWhitensColourFifteenExceptForMissingFilesAndUserLevels) {
    const struct {
        std::vector<std::string> commands;
        bool cleared;
    } cases[] = {
        {{"err", "62"}, true},
        {{"ulf", "1", "err", "62"}, false},
        {{"ctx", "2", "err", "53"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.commands));
        // Colour 15 is first set dark blue, so the trace shows where it stands
        // whether or not the handler whitens it.
        std::vector<std::string> commands = {"entry", "pal", "15", "0", "0", "40"};
        commands.insert(commands.end(), c.commands.begin(), c.commands.end());
        const auto r = run(probe(commands, "key x\n"));
        std::string last_15;
        for (const auto& e : events(r, "palette"))
            if (e.rfind("palette 15 ", 0) == 0) last_15 = e;
        EXPECT_EQ(last_15, c.cleared ? "palette 15 63 63 63" : "palette 15 0 0 40");
    }
}

TEST(ErrorHandler, InsufficientMemoryEndsAtOnce) {
    const auto r = run(probe({"entry", "err", "7"}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_FALSE(continued(r, 7));
    const auto screen = r.snap_text("final");
    EXPECT_EQ(row(screen, 1), "You have insufficient memory to play");
    EXPECT_EQ(row(screen, 12), "DEVICEHIGH in CONFIG.SYS).");
}

TEST(ErrorHandler, MissingFileByContext) {
    // Context 0: the missing-file screen and the end.
    auto r = run(probe({"entry", "err", "53"}));
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(row(r.snap_text("final"), 1), "A file is missing from THE QUILL PAPERS");

    // Context 2: silent, the game goes on (the user-level-missing flag is set).
    r = run(probe({"entry", "ctx", "2", "err", "53"}));
    EXPECT_TRUE(continued(r, 53));
    EXPECT_FALSE(shows(r.snap_text("final"), "A file is missing"));

    // Context 1: the no-user-levels line and a key; from then on a missing
    // file of context 0 passes silently, since that flag is never cleared.
    r = run(probe({"entry", "ctx", "1", "err", "53", "ctx", "0", "err", "53"},
                  "polls 1\nsnap none\nkey x\n"));
    EXPECT_EQ(row(r.snap_text("none"), 1),
              "There are no user levels in the Quill Papers 6 directory. Please press a key...");
    EXPECT_NE(r.stdout_text.find("continued 53\ncontinued 53\n"), std::string::npos);
    EXPECT_FALSE(shows(r.snap_text("final"), "A file is missing"));
}

TEST(ErrorHandler, PermissionAndDiskThenTheUnopenedFile) {
    const struct {
        int number;
        std::vector<std::string> screen;
    } cases[] = {
        {70,
         {"Permission denied - THE QUILL PAPERS 6", "could not access a file. This could",
          "be due to a write-protected disk or", "a file-sharing violation on a",
          "network. Press a key..."}},
        {71,
         {"The disk has been taken out of the", "drive. Please insert it and then press",
          "a key..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The failed open is skipped, not repeated: the read that follows
        // meets an unopened file and gets error 52.
        const auto r = run(probe({"entry", "err", std::to_string(c.number), "read"},
                                 "polls 1\nsnap first\nkey x\npolls 1\nsnap then\nkey x\n"));
        const auto first = r.snap_text("first");
        for (size_t i = 0; i < c.screen.size(); ++i)
            EXPECT_EQ(row(first, static_cast<int>(i) + 1), c.screen[i]);
        EXPECT_TRUE(continued(r, c.number));
        EXPECT_EQ(row(r.snap_text("then"), 13), "Error number: 52");
        EXPECT_NE(r.stdout_text.find("read done"), std::string::npos);
    }
}

}  // namespace

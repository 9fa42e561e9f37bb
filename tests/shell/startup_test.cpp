// Start-up: the command line as the game reads it, the cheat dialog, the
// configuration file and the failures of loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::events;
using shelltest::row;
using shelltest::run;
using shelltest::shows;

const std::string help_1 =
    "The Quill Papers 6 is an exciting platform game by the OWL team. Just type";
const std::string help_2 = "QUILPAP6 to play.";
const std::string menu_hint = "Click a button using the mouse or press the highlighted letter";
const std::string cheat_title = "!!! Cheat Mode Activated !!!";

bool went_to_graphics(const qp6test::HarnessResult& r) {
    for (const auto& e : events(r, "mode"))
        if (e == "mode graphics") return true;
    return false;
}

struct TailCase {
    std::vector<std::string> args;
    bool help;
};

TEST(CommandLine, HelpOnlyForTheExactForms) {
    const TailCase cases[] = {
        {{"/?"}, true},      {{"-?"}, true},
        {{"?"}, true},       {{"", "/?"}, true},  // leading blanks are removed
        {{"/?", ""}, false},  // a trailing blank is kept, so this starts the game
        {{"/??"}, false},
    };
    for (const TailCase& c : cases) {
        shelltest::GameRun g;
        g.args = c.args;
        g.script = "polls 200\nsnap later\nkey Esc\n";
        const auto r = run(g);
        const auto screen = r.snap_text("final");
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(r.exit_status, 0);
        if (c.help) {
            EXPECT_EQ(row(screen, 1), help_1);
            EXPECT_EQ(row(screen, 2), help_2);
            EXPECT_FALSE(went_to_graphics(r));
        } else {
            EXPECT_FALSE(shows(screen, help_1));
            EXPECT_TRUE(went_to_graphics(r));
            EXPECT_TRUE(shows(r.snap_text("later"), menu_hint));
        }
    }
}

TEST(CommandLine, CheatPhraseInAnyCaseButNothingAfterIt) {
    const TailCase cases[] = {
        {{"BY", "WIND", "AND", "FIRE", "NOW"}, true},
        {{"by", "wind", "and", "fire", "now"}, true},
        {{"", "By", "Wind", "And", "Fire", "Now"}, true},
        {{"by", "wind", "and", "fire", "now", ""}, false},
        {{"by", "wind", "and", "fire"}, false},
    };
    for (const TailCase& c : cases) {
        shelltest::GameRun g;
        g.args = c.args;
        g.script = "polls 1\nsnap first\n" + std::string(c.help ? "key n\nkey x\n" : "") +
                   "polls 200\nkey Esc\n";
        const auto r = run(g);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(shows(r.snap_text("first"), cheat_title), c.help);
        EXPECT_EQ(r.exit_status, 0);
    }
}

TEST(CheatDialog, TakesOnlyYOrNAndEchoesInCapitals) {
    struct Case {
        std::string keys;
        std::string echoed;
        bool reveal_line;
    } cases[] = {
        {"key x\nkey 7\nkey Enter\nkey y\n", "Y", true},
        {"key q\nkey N\n", "N", false},
    };
    for (const Case& c : cases) {
        shelltest::GameRun g;
        g.args = {"by", "wind", "and", "fire", "now"};
        g.script = "polls 1\nsnap asked\n" + c.keys +
                   "wait 500\nsnap answered\nkey x\npolls 300\nkey Esc\n";
        const auto r = run(g);
        SCOPED_TRACE(c.keys);
        const auto asked = r.snap_text("asked");
        EXPECT_EQ(row(asked, 1), cheat_title);
        EXPECT_EQ(row(asked, 2), "");
        EXPECT_EQ(row(asked, 3), "Do you want to show disappearing bricks and ladders? (Y/N):");
        const auto answered = r.snap_text("answered");
        EXPECT_EQ(row(answered, 3),
                  "Do you want to show disappearing bricks and ladders? (Y/N):" + c.echoed);
        EXPECT_EQ(row(answered, 5),
                  "Press C to complete a level. Press L to give you extra lives.");
        EXPECT_EQ(shows(answered, "You will see disappearing bricks as just normal spaces."),
                  c.reveal_line);
        EXPECT_TRUE(shows(answered, "Press any key to play..."));
    }
}

TEST(CheatDialog, ShownAgainAtTheRestartAndTheNewAnswerCounts) {
    shelltest::GameRun g;
    g.args = {"by", "wind", "and", "fire", "now"};
    // First start: Y; the menu; play; quit the map to the menu; the dialog
    // comes again and this time the answer is N.
    g.script =
        "polls 1\nkey y\nkey x\npolls 300\nkey p\npolls 300\nkey Esc\nwait 500\nsnap again\n"
        "key n\nwait 500\nsnap second\nkey x\npolls 300\nkey Esc\n";
    const auto r = run(g);
    EXPECT_EQ(row(r.snap_text("again"), 1), cheat_title);
    const auto second = r.snap_text("second");
    EXPECT_TRUE(shows(second, "(Y/N):N"));
    EXPECT_FALSE(shows(second, "You will see disappearing bricks"));
}

// The rows of a small user level, as the level editor writes them.
std::string user_level_file() {
    std::string rows;
    rows += "####################\r\n";
    for (int r = 2; r <= 7; ++r) rows += "#                  #\r\n";
    rows += "#m  %           o e#\r\n";
    rows += "####################\r\n";
    return rows + "\r\n";
}

TEST(CommandLine, UserLevelPlaysAtOnceAndEndsTheProgram) {
    const std::vector<std::string> tails[] = {
        {"/userlevel", "mine.lev"},
        {"/USERLEVEL", "MINE.LEV"},
        {"/USERLEVELxmine.lev"},  // the eleventh character is dropped, whatever it is
    };
    for (const auto& args : tails) {
        SCOPED_TRACE(testing::PrintToString(args));
        shelltest::GameRun g;
        g.args = args;
        g.files["mine.lev"] = user_level_file();
        g.script = "wait 6000\nkey Esc\n";
        const auto r = run(g);
        EXPECT_EQ(r.exit_status, 0);
        // Graphics for the title, graphics for the level, text at the end: the
        // menu (a text screen) never came in between.
        EXPECT_EQ(events(r, "mode"),
                  (std::vector<std::string>{"mode graphics", "mode graphics", "mode text"}));
    }
}

TEST(CommandLine, UserLevelWithoutANameIsErrorFive) {
    shelltest::GameRun g;
    g.args = {"/userlevel"};
    g.script = "polls 1\nsnap error\nkey x\npolls 300\nsnap menu\nkey Esc\n";
    const auto r = run(g);
    EXPECT_EQ(row(r.snap_text("error"), 13), "Error number: 5");
    EXPECT_TRUE(shows(r.snap_text("menu"), menu_hint));
    EXPECT_EQ(r.exit_status, 0);
}

TEST(Configuration, MissingAtEntryEndsInTextMode) {
    shelltest::GameRun g;
    g.files.clear();
    const auto r = run(g);
    const auto screen = r.snap_text("final");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_FALSE(went_to_graphics(r));
    EXPECT_EQ(row(screen, 1), "A file is missing from THE QUILL PAPERS");
    EXPECT_EQ(row(screen, 2), "6. If this game is on your hard drive");
    EXPECT_EQ(row(screen, 3), "and you have a copy on disk which");
    EXPECT_EQ(row(screen, 4), "works then try and copy the files");
    EXPECT_EQ(row(screen, 5).rfind("over.", 0), 0u);
}

// The settings as the game holds them after reading the file (the probe
// prints them).
TEST(Configuration, ValuesAsRead) {
    struct Case {
        std::string file;
        std::string shown;
        std::string script;
    } cases[] = {
        {"2,1\r\n", "effects=2 music=1", ""},
        {"1\r\n0\r\n", "effects=1 music=0", ""},
        {"  2 , 0 \r\n", "effects=2 music=0", ""},
        {"2.5\r\n0.5\r\n", "effects=2 music=0", ""},  // rounded, halves to even
        // One value only: input past end (general screen); going on keeps
        // music at its value before the read.
        {"2\r\n", "effects=2 music=7", "polls 1\nsnap short\nkey x\n"},
        // Too big for a 16-bit setting: overflow, the setting keeps its value.
        {"99999,1\r\n", "effects=9 music=1", "polls 1\nsnap big\nkey x\n"},
    };
    for (const Case& c : cases) {
        auto g =
            shelltest::probe({"entry", "effects", "9", "music", "7", "config", "show"}, c.script);
        g.files = {{"QUILPAP6.CFG", c.file}};
        const auto r = run(g);
        SCOPED_TRACE(c.file);
        EXPECT_NE(r.stdout_text.find(c.shown), std::string::npos) << r.stdout_text;
        if (c.file == "2\r\n") {
            EXPECT_EQ(row(r.snap_text("short"), 13), "Error number: 62");
        }
        if (c.file == "99999,1\r\n") {
            EXPECT_EQ(row(r.snap_text("big"), 13), "Error number: 6");
        }
    }
}

TEST(Configuration, EffectsOffMusicOnFromOneLine) {
    shelltest::GameRun g;
    g.files = {{"QUILPAP6.CFG", "2,1\r\n"}};
    g.script = "polls 300\nkey p\nwait 3000\nkey Esc\npolls 300\nkey Esc\n";
    const auto r = run(g);
    // Music on: the world map plays tune 1 from its first note (C, octave 1).
    const auto notes = events(r, "note");
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front().rfind("note 131 ", 0), 0u);
}

TEST(Loading, MissingSpriteFileLeavesTheTitleAndPrintsInColourFifteen) {
    shelltest::GameRun g;
    g.copy_shipped = {"levels.qp6", "MAP.QP6"};
    const auto r = run(g);
    EXPECT_EQ(r.exit_status, 1);
    // Printed from where the title left the cursor, so the first line wraps.
    const auto screen = r.snap_text("final");
    EXPECT_TRUE(shows(screen, "Back to EarthA file is missi"));
    EXPECT_EQ(row(screen, 19), "6. If this game is on your hard drive");
    // Not cleared: the logo (colour 253) is still in screen memory; the text
    // is in colour 15, whose palette entry stays black (not reset to white).
    const auto pixels = r.snap_idx("final");
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 253), 0);
    EXPECT_NE(std::count(pixels.begin(), pixels.end(), 15), 0);
    for (const auto& e : events(r, "palette")) EXPECT_NE(e, "palette 15 63 63 63");
}

// A shipped file as the game reads it, cut down: its first `lines` lines, and
// line `short_line` (1-based, 0 for none) one character short.
std::string damaged_copy(const std::string& name, size_t lines, size_t short_line = 0) {
    std::ifstream in(qp6test::game_dir() + "/" + name, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    std::istringstream text(all.str());
    std::string out, line;
    for (size_t n = 1; n <= lines && std::getline(text, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n == short_line) line.pop_back();
        out += line + "\r\n";
    }
    return out;
}

TEST(Loading, AnErrorWhileLoadingShowsTheErrorTextAlone) {
    // Sprites are rendered in a small viewport under the title; the error
    // screen clears the whole screen, so nothing of the title stays.
    const struct {
        const char* what;
        std::string file;
        std::string content;
        int number;
    } cases[] = {
        {"sprite file of 30 lines", "sprites.qp6", damaged_copy("sprites.qp6", 30), 62},
        {"picture line one short", "sprites.qp6", damaged_copy("sprites.qp6", 36, 21), 5},
        {"level file of 50 rows", "levels.qp6", damaged_copy("levels.qp6", 50), 62},
    };
    const std::vector<std::string>& error_text = shelltest::general_error_screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shelltest::GameRun g;
        g.copy_shipped.clear();
        for (const std::string& name : shelltest::shipped_data)
            if (name != c.file) g.copy_shipped.push_back(name);
        g.files[c.file] = c.content;
        g.script = "polls 1\nsnap error\nkey Q\n";
        const auto r = run(g);
        EXPECT_EQ(r.exit_status, 1);
        for (const char* snap : {"error", "final"}) {
            SCOPED_TRACE(snap);
            const auto screen = r.snap_text(snap);
            for (size_t i = 0; i < error_text.size(); ++i)
                EXPECT_EQ(row(screen, static_cast<int>(i) + 1), error_text[i]);
            EXPECT_EQ(row(screen, 13), "Error number: " + std::to_string(c.number));
            EXPECT_EQ(row(screen, 14), "Version number: QP6 1.1");
            EXPECT_EQ(row(screen, 15), "Compile date: 17/06/97");
            for (int n = 16; n <= 25; ++n) EXPECT_EQ(row(screen, n), "") << n;
            // No pixel of the logo (colour 253) or of a rendered sprite: only
            // the white text on black.
            const auto pixels = r.snap_idx(snap);
            ASSERT_EQ(pixels.size(), 64000u);
            EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(),
                                    [](unsigned char p) { return p != 0 && p != 15; }),
                      0);
        }
    }
}

}  // namespace

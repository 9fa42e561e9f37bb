// Keyboard and mouse through the input script: the BIOS buffer, extended
// codes, line input with echo and Backspace, numeric input, the mouse
// driver's counter and coordinates, and `polls` pacing.
#include "pc/core.h"
#include "pc/harness/record.h"
#include "pc/internal.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::Given;
using pctest::run_program;

// Builds an extended key: a NUL byte, then the scan code. The count constructor is used because
// std::string("\0") would be empty.
std::string ext(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

TEST(Keyboard, ScriptKeyNamesGiveTheirCodes) {
    struct Case {
        const char* name;
        std::string key;
    };
    // Two different UTF-8 characters lead to the same code 0xFE, "#" is a key here and not the
    // start of a comment, and Ctrl is matched in any case. Ctrl with a letter gives its place in
    // the alphabet: Z is 26, or 0x1A.
    const Case cases[] = {
        {"Enter", "\r"},      {"Esc", "\x1b"},     {"Space", " "},
        {"Backspace", "\b"},  {"Tab", "\t"},       {"Up", ext(72)},
        {"Left", ext(75)},    {"Right", ext(77)},  {"Down", ext(80)},
        {"End", ext(79)},     {"Delete", ext(83)}, {"Home", ext(71)},
        {"PgUp", ext(73)},    {"PgDn", ext(81)},   {"Insert", ext(82)},
        {"F1", ext(59)},      {"F5", ext(63)},     {"F10", ext(68)},
        {"a", "a"},           {"Q", "Q"},          {"\xe2\x96\xa0", "\xfe"},
        {"\xc3\xbe", "\xfe"}, {"#", "#"},          {"Ctrl+Z", "\x1a"},
        {"ctrl+y", "\x19"},   {"CTRL+A", "\x01"},
    };
    for (const auto& c : cases) {
        std::string got;
        run_program([&] { got = pc::wait_key(); }, Given{std::string("key ") + c.name + "\n"});
        EXPECT_EQ(got, c.key) << c.name;
    }
}

// A recorded session plays back as it was typed.
TEST(Keyboard, EveryKeyARecordingNamesPlaysBackAsThatKey) {
    // Starts at 1 because a 0 byte introduces an extended key; those are covered by the second
    // loop. Keys for which the recorder has no name give an empty string and are passed over.
    for (int code = 1; code < 256; ++code) {
        const std::string key(1, static_cast<char>(code));
        const std::string name = pc::record::script_key_name(key);
        if (!name.empty()) {
            EXPECT_EQ(pc::core::key_of_name(name), key) << name;
        }
    }
    for (int scan = 0; scan < 256; ++scan) {
        const std::string key = ext(scan);
        const std::string name = pc::record::script_key_name(key);
        if (!name.empty()) {
            EXPECT_EQ(pc::core::key_of_name(name), key) << name;
        }
    }
}

TEST(Keyboard, InkeyGivesNothingThenTheKeysInOrderAndAdvancesOneMillisecond) {
    run_program(
        [] {
            EXPECT_EQ(pc::inkey(), "");  // the script's first line waits 5 ms
            const double t0 = pc::detail::now_ms();
            pc::inkey();
            EXPECT_DOUBLE_EQ(pc::detail::now_ms(), t0 + 1);
            std::string k;
            // This loop ends because each empty read moves the clock on by a millisecond, which
            // brings the script's 5 ms wait to its end.
            while ((k = pc::inkey()).empty()) {
            }
            EXPECT_EQ(k, "x");
            EXPECT_EQ(pc::inkey(), "Y");
        },
        Given{"wait 5\ntype xY\n"});
}

// Twenty keys, a to t, are pushed with no read between them. The first fifteen, a to o, stay, and
// the later ones are dropped without pushing out older keys.
TEST(Keyboard, TheBiosBufferHoldsFifteenKeys) {
    run_program([] {
        for (int i = 0; i < 20; ++i)
            pc::detail::push_key(std::string(1, static_cast<char>('a' + i)));
        std::string got;
        for (std::string k; !(k = pc::inkey()).empty();) got += k;
        EXPECT_EQ(got, "abcdefghijklmno");
    });
}

// The 26 letters and Enter are more than the fifteen keys the buffer holds. If the script did not
// hold back, the letters after o would be lost, and the Enter that ends read_line with them.
TEST(Keyboard, ScriptTypingWaitsForRoomInTheBuffer) {
    std::string typed;
    run_program([&] { typed = pc::read_line(); }, Given{"line abcdefghijklmnopqrstuvwxyz\n"});
    EXPECT_EQ(typed, "abcdefghijklmnopqrstuvwxyz");
}

// The prompt fills columns 1 and 2, so a, b and c land in 3 to 5. Backspace removes c, Left is
// ignored, d takes column 5 and X column 6, and the second Backspace blanks X. Enter then moves
// the cursor to the start of row 2.
TEST(LineInput, EchoesAndBackspaceErases) {
    run_program(
        [] {
            pc::print("? ");
            EXPECT_EQ(pc::read_line(), "abd");
            EXPECT_EQ(pc::text_cell(1, 3).code, 'a');
            EXPECT_EQ(pc::text_cell(1, 5).code, 'd');
            EXPECT_EQ(pc::text_cell(1, 6).code, ' ');
            EXPECT_EQ(pc::cursor_row(), 2);
            EXPECT_EQ(pc::cursor_column(), 1);
        },
        Given{"type abc\nkey Backspace\nkey Left\ntype dX\nkey Backspace\nkey Enter\n"});
}

TEST(LineInput, BackspaceAtTheStartAndExtendedKeysDoNothing) {
    std::string got;
    run_program([&] { got = pc::read_line(); }, Given{"key Backspace\nkey F1\nkey Up\nline ok\n"});
    EXPECT_EQ(got, "ok");
}

TEST(NumberInput, TextThatIsNotANumberAsksAgain) {
    struct Case {
        const char* typed;
        double value;
        int redo;
    };
    // The text is put after "line " in the script, so a case can carry its own second line:
    // "abc\nline 7" answers abc first and 7 when asked again. An empty answer counts as 0 and is
    // not asked again.
    const Case cases[] = {
        {"42", 42, 0},         {" -3.5 ", -3.5, 0},    {"1e3", 1000, 0},          {"", 0, 0},
        {"abc\nline 7", 7, 1}, {"4x\nline 2\n", 2, 1}, {"--1\nline 1.5", 1.5, 1},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a run that never stores a number is noticed.
        double v = -1;
        run_program(
            [&] {
                v = pc::read_number("N? ");
                int redo = 0;
                // Counts the screen rows that begin with the message; 15 columns are just its
                // length. This has to happen inside the run, while the screen still holds the
                // dialogue.
                for (int r = 1; r <= 25; ++r) {
                    std::string row;
                    for (int col = 1; col <= 15; ++col)
                        row += static_cast<char>(pc::text_cell(r, col).code);
                    redo += row.rfind("Redo from start", 0) == 0;
                }
                EXPECT_EQ(redo, c.redo) << c.typed;
            },
            Given{std::string("line ") + c.typed + "\n"});
        EXPECT_DOUBLE_EQ(v, c.value) << c.typed;
    }
}

// Reset puts the counter at -1, and the pointer shows at 0. The second show leaves it at 0; had it
// risen to 1, the next hide would give 0 and the pointer would still be visible. Two hides then
// reach -2, so one show gives -1, still hidden, and another brings it back to 0.
TEST(Mouse, VisibilityCounterShowsOnlyAtZero) {
    run_program([] {
        pc::mouse(0);
        EXPECT_FALSE(pc::detail::pointer_view().visible);
        pc::mouse(1);
        EXPECT_TRUE(pc::detail::pointer_view().visible);
        pc::mouse(1);  // show never goes above 0
        pc::mouse(2);
        EXPECT_FALSE(pc::detail::pointer_view().visible);
        pc::mouse(2);
        pc::mouse(1);
        EXPECT_FALSE(pc::detail::pointer_view().visible);
        pc::mouse(1);
        EXPECT_TRUE(pc::detail::pointer_view().visible);
        pc::mouse(0);
        EXPECT_FALSE(pc::detail::pointer_view().visible);
    });
}

TEST(Mouse, CoordinatesPerModeAndButtons) {
    struct Case {
        pc::Mode mode;
        int x, y;            // script driver coordinates
        int want_x, want_y;  // what function 3 reports
    };
    // In text mode both coordinates are rounded down to a multiple of 8: 13 becomes 8, 17 becomes
    // 16, 639 becomes 632. In graphics mode only x changes, losing its lowest bit: 13 becomes 12.
    const Case cases[] = {
        {pc::Mode::text80x25, 0, 0, 0, 0},
        {pc::Mode::text80x25, 13, 17, 8, 16},  // steps of 8
        {pc::Mode::text80x25, 639, 199, 632, 192},
        {pc::Mode::graphics320x200, 13, 17, 12, 17},  // even x
        {pc::Mode::graphics320x200, 639, 199, 638, 199},
    };
    for (const auto& c : cases) {
        pc::MouseRegisters r;
        run_program(
            [&] {
                pc::screen(c.mode);
                pc::mouse(0);
                // The script moves the mouse before it presses, so once a button is seen the
                // position in the same registers is already the wanted one.
                r = pc::mouse(3);
                while (r.buttons == 0) r = pc::mouse(3);
            },
            Given{"wait 2\nmouse " + std::to_string(c.x) + " " + std::to_string(c.y) +
                  "\ndown right\n"});
        EXPECT_EQ(r.x, c.want_x);
        EXPECT_EQ(r.y, c.want_y);
        EXPECT_EQ(r.buttons, 2);
    }
}

// Left is 1 and right is 2, so both together read as 3. The script's wait keeps them down long
// enough for the first loop to see that, and a bare "up" lets go of both.
TEST(Mouse, BothButtonsAndReleaseAll) {
    run_program(
        [] {
            pc::mouse(0);
            pc::MouseRegisters r;
            while ((r = pc::mouse(3)).buttons != 3) {
            }
            while ((r = pc::mouse(3)).buttons != 0) {
            }
            EXPECT_EQ(r.buttons, 0);
            pc::mouse(7);
        },
        Given{"down left\ndown right\nwait 3\nup\n"});
}

// A host click whose press and release both arrive before the program reads
// the mouse (one pump of a busy window or page) still reads as down once.
TEST(Mouse, AHostClickBetweenTwoReadsReadsAsDownOnce) {
    // The last argument of host_mouse is the button mask. A press is kept until a read has
    // reported it, so the first read gives 1 although the button is already up, and the next gives
    // 0. In the held case the reads have already seen the press, so nothing is left to report
    // after the release.
    run_program([] {
        pc::mouse(0);
        EXPECT_EQ(pc::mouse(3).buttons, 0);
        pc::detail::host_mouse(0.5, 0.5, 1);
        pc::detail::host_mouse(0.5, 0.5, 0);
        EXPECT_EQ(pc::mouse(3).buttons, 1);
        EXPECT_EQ(pc::mouse(3).buttons, 0);
        // held: down for as long as it is held, and not after the release
        pc::detail::host_mouse(0.5, 0.5, 2);
        EXPECT_EQ(pc::mouse(3).buttons, 2);
        EXPECT_EQ(pc::mouse(3).buttons, 2);
        pc::detail::host_mouse(0.5, 0.5, 0);
        EXPECT_EQ(pc::mouse(3).buttons, 0);
    });
}

TEST(Mouse, NoMouseReadsButtonsZero) {
    // The nines make sure that the final 0 comes from a read. Ten reads give the script's press
    // time to arrive, had it been let through.
    pc::MouseRegisters r{9, 9, 9};
    run_program(
        [&] {
            EXPECT_FALSE(pc::mouse_present());
            for (int i = 0; i < 10; ++i) r = pc::mouse(3);
        },
        Given{"down left\n", {{"QP6_NO_MOUSE", "1"}}});
    EXPECT_EQ(r.buttons, 0);
}

// In text mode driver position (80, 37) is column 80 / 8 = 10 and row 37 / 8 = 4, in cells 9 by 16
// pixels, giving (90, 64). In graphics mode x is halved to 40 and y stays 37; the position
// survives the change of mode.
TEST(Mouse, PointerViewFollowsTheModeInFramePixels) {
    run_program(
        [] {
            pc::mouse(0);
            pc::mouse(1);
            // Two reads, to let the script's 1 ms wait pass and the move after it take effect.
            pc::mouse(3);
            pc::mouse(3);
            auto p = pc::detail::pointer_view();
            EXPECT_TRUE(p.text_mode);
            EXPECT_EQ(p.x, 10 * 9);
            EXPECT_EQ(p.y, 4 * 16);
            pc::screen(pc::Mode::graphics320x200);
            p = pc::detail::pointer_view();
            EXPECT_EQ(p.x, 40);
            EXPECT_EQ(p.y, 37);
        },
        Given{"wait 1\nmouse 80 37\n"});
}

// A key after "polls n" arrives with the nth read after the key before it. Pass 1 gets a, pass 2
// is empty, pass 3 gets b as the second read since a, and pass 4 gets c.
TEST(Polls, HandOneKeyPerPassExactly) {
    std::vector<std::string> seen;
    run_program(
        [&] {
            for (int pass = 0; pass < 6; ++pass) seen.push_back(pc::inkey());
        },
        Given{"key a\npolls 2\nkey b\npolls 1\nkey c\n"});
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "", "b", "c", "", ""}));
}

TEST(Polls, AnswerAPromptAsSoonAsItIsAsked) {
    std::string got;
    run_program(
        [&] {
            // No key is read during this delay, so it does not count towards "polls 1"; the answer
            // waits for the prompt's own read however much time has gone by.
            pc::count_loop(10 * 20 * pc::clock_reads_per_tick());  // ten step delays pass first
            got = pc::read_line();
        },
        Given{"polls 1\nline yes\n"});
    EXPECT_EQ(got, "yes");
}

}  // namespace

// The main menu: its keys in both cases, clicks on and between the buttons,
// the release rule, and the keyboard alone without a mouse.
#include <gtest/gtest.h>

#include "tests/shell/shell_run.h"

namespace {

using shelltest::events;
using shelltest::row;
using shelltest::run;
using shelltest::shows;

const std::string menu_hint = "Click a button using the mouse or press the highlighted letter";
// The menu is up once the start-up has run and the menu polls for input.
const std::string at_menu = "polls 300\n";

enum class Lands { instructions, information, credits, world_map, user_levels, menu, unknown };

// Where the menu led, from a snapshot taken after the choice (or the last
// screen, when the choice ended the program first).
Lands where(const qp6test::HarnessResult& r, const std::string& snap) {
    auto screen = r.snap_text(snap);
    if (screen.empty()) screen = r.snap_text("final");
    const auto modes = events(r, "mode");
    if (row(screen, 1).find("The Quill Papers 6 - version 1.1") != std::string::npos)
        return Lands::credits;
    if (row(screen, 1).find("THE QUILL PAPERS 6") == 0 &&
        shelltest::cells(screen, 1, 68, 11) == "version 1.1")
        return Lands::instructions;
    if (row(screen, 1) == "Information") return Lands::information;
    if (shows(screen, menu_hint)) return Lands::menu;
    if (shows(screen, "Enter filename") || shows(screen, "There are no user levels"))
        return Lands::user_levels;
    if (!modes.empty() && modes.back() == "mode graphics") return Lands::world_map;
    // A blank or unrecognised screen is no screen the menu leads to.
    ADD_FAILURE() << "unrecognised screen in " << snap << ":\n" << row(screen, 1) << "\n...";
    return Lands::unknown;
}

TEST(MainMenu, DrawsItsButtonsAndTexts) {
    shelltest::GameRun g;
    g.script = at_menu + "snap menu\nkey Esc\n";
    const auto r = run(g);
    const auto screen = r.snap_text("menu");
    using shelltest::cells;
    EXPECT_EQ(cells(screen, 2, 30, 21), "╔═══════════════════╗");
    EXPECT_EQ(cells(screen, 3, 30, 21), "║   Instructions    ║");
    EXPECT_EQ(cells(screen, 4, 30, 21), "╚═══════════════════╝");
    EXPECT_EQ(cells(screen, 9, 30, 21), "║    Information    ║");
    EXPECT_EQ(cells(screen, 14, 30, 21), "║Play Quill Papers 6║");
    EXPECT_EQ(cells(screen, 19, 30, 21), "║       Exit        ║");
    EXPECT_EQ(cells(screen, 19, 3, 20), "║ Play User Level  ║");
    EXPECT_EQ(cells(screen, 5, 3, 18), "THE QUILL PAPERS 6");
    EXPECT_EQ(cells(screen, 6, 8, 11), "version 1.1");
    EXPECT_EQ(row(screen, 22), std::string(8, ' ') + menu_hint);

    // White on green; the letter after "!" in light green; the letter before
    // it (the "I" of "Information") in the colour of the call.
    const auto attr = r.snap_attr("menu");
    using shelltest::attribute;
    EXPECT_EQ(attribute(attr, 3, 34), 0x2A);  // I of Instructions
    EXPECT_EQ(attribute(attr, 3, 35), 0x2F);
    EXPECT_EQ(attribute(attr, 9, 35), 0x2F);  // I of Information
    EXPECT_EQ(attribute(attr, 9, 36), 0x2A);  // n
    EXPECT_EQ(attribute(attr, 9, 37), 0x2F);
    EXPECT_EQ(attribute(attr, 19, 5), 0x2F);   // P of Play User Level
    EXPECT_EQ(attribute(attr, 19, 10), 0x2A);  // U
    EXPECT_EQ(attribute(attr, 2, 30), 0x2F);   // frame
    EXPECT_EQ(attribute(attr, 5, 3), 0x2A);    // THE QUILL PAPERS 6
    EXPECT_EQ(attribute(attr, 6, 8), 0x28);    // version 1.1
    EXPECT_EQ(attribute(attr, 9, 3), 0x2E);    // the credit line
    EXPECT_EQ(attribute(attr, 10, 3), 0x21);   // the maker's notice
    EXPECT_EQ(attribute(attr, 5, 53), 0x2E);   // contact heading
    EXPECT_EQ(attribute(attr, 7, 53), 0x2F);
}

TEST(MainMenu, KeysInEitherCase) {
    const struct {
        const char* key;
        Lands lands;
    } cases[] = {
        {"I", Lands::instructions},  {"i", Lands::instructions}, {"N", Lands::information},
        {"n", Lands::information},   {"E", Lands::credits},      {"e", Lands::credits},
        {"Esc", Lands::credits},     {"P", Lands::world_map},    {"p", Lands::world_map},
        {"Enter", Lands::world_map}, {"W", Lands::world_map},    {"w", Lands::world_map},
        {"U", Lands::user_levels},   {"u", Lands::user_levels},  {"x", Lands::menu},
        {"Up", Lands::menu},
    };
    for (const auto& c : cases) {
        shelltest::GameRun g;
        g.script = at_menu + "key " + c.key + "\nwait 500\nsnap after\n";
        const auto r = run(g);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(static_cast<int>(where(r, "after")), static_cast<int>(c.lands));
    }
}

TEST(MainMenu, ClicksOnFramesAndBetweenButtons) {
    // Text cell (column, row) is driver position (8 (column - 1), 8 (row - 1)).
    const struct {
        int x, y;
        Lands lands;
    } cases[] = {
        {29 * 8, 1 * 8, Lands::instructions},  // top-left corner of button 1
        {49 * 8, 9 * 8, Lands::information},   // right edge of button 3
        {49 * 8, 19 * 8, Lands::credits},      // bottom-right corner of Exit
        {24 * 8, 8 * 8, Lands::menu},          // column 25, between the buttons
        {10 * 8, 18 * 8, Lands::user_levels},  // inside Play User Level
    };
    for (const auto& c : cases) {
        shelltest::GameRun g;
        g.script = at_menu + "mouse " + std::to_string(c.x) + " " + std::to_string(c.y) +
                   "\ndown left\nwait 50\nup left\nwait 500\nsnap after\n";
        const auto r = run(g);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(static_cast<int>(where(r, "after")), static_cast<int>(c.lands));
    }
}

TEST(MainMenu, HeldButtonActsAtTheRelease) {
    shelltest::GameRun g;
    g.script = at_menu +
               "mouse 240 16\ndown left\nwait 300\nsnap held\nup left\nwait 500\nsnap released\n";
    const auto r = run(g);
    EXPECT_EQ(static_cast<int>(where(r, "held")), static_cast<int>(Lands::menu));
    EXPECT_EQ(static_cast<int>(where(r, "released")), static_cast<int>(Lands::instructions));
}

TEST(MainMenu, KeyboardAloneWithoutAMouse) {
    shelltest::GameRun g;
    g.env = {{"QP6_NO_MOUSE", "1"}};
    g.script = at_menu +
               "mouse 240 16\ndown left\nwait 50\nup left\nwait 500\nsnap clicked\nkey n\nwait "
               "500\nsnap keyed\n";
    const auto r = run(g);
    EXPECT_EQ(static_cast<int>(where(r, "clicked")), static_cast<int>(Lands::menu));
    EXPECT_EQ(static_cast<int>(where(r, "keyed")), static_cast<int>(Lands::information));
}

TEST(MainMenu, MouseResetOnlyFromStartUpAndRestart) {
    // The reset puts the pointer in the middle of the screen (column 41,
    // row 13: the Play button). Back from a page the menu keeps the pointer
    // where it was; after a game it is reset.
    shelltest::GameRun g;
    g.args = {"--keep-run=0"};  // the second Play starts a game without a question
    g.script = at_menu +
               "mouse 240 16\nkey n\nwait 300\nkey x\nwait 300\nkey x\nwait 500\n"
               "down left\nwait 50\nup left\nwait 500\nsnap kept\nkey x\nkey x\nkey x\nwait 500\n"
               "key p\nwait 2000\nkey Esc\nwait 4000\ndown left\nwait 50\nup left\nwait 1000\nsnap "
               "reset\n";
    const auto r = run(g);
    EXPECT_EQ(static_cast<int>(where(r, "kept")), static_cast<int>(Lands::instructions));
    EXPECT_EQ(static_cast<int>(where(r, "reset")), static_cast<int>(Lands::world_map));
}

TEST(MainMenu, ExitLeavesTheCreditsOnScreen) {
    shelltest::GameRun g;
    g.script = at_menu + "key e\n";
    const auto r = run(g);
    EXPECT_EQ(r.exit_status, 0);
    const auto screen = r.snap_text("final");
    EXPECT_NE(row(screen, 1).find("The Quill Papers 6 - version 1.1"), std::string::npos);
    EXPECT_TRUE(shows(screen, "Credits:"));
}

}  // namespace

// The drawing screen end to end: PIXSHOP run headless with scripted keys and
// mouse, judged by its snapshots (palette indices and the text grid).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/spriteeditor/pixshop_run.h"

namespace pixshop_test {
namespace {

// Rows count from 1 as on the screen, while the lines are stored from 0. A row past the end reads
// as empty, so a short snapshot fails the expectation instead of reading out of bounds. The row
// must be at least 1.
std::string row_text(const qp6test::HarnessResult& r, const std::string& snap, int row) {
    auto lines = r.snap_text(snap);
    return row <= static_cast<int>(lines.size()) ? lines[static_cast<size_t>(row - 1)] : "";
}

// Finds the text anywhere in the row. That is why many expected strings end in a space: "X: 1 "
// does not match "X: 16 ".
bool row_has(const qp6test::HarnessResult& r, const std::string& snap, int row,
             const std::string& text) {
    return row_text(r, snap, row).find(text) != std::string::npos;
}

// Sets the current colour through the colour prompt.
Script& choose(Script& s, int colour) {
    // Returns the same script, so that further keys can be chained onto it.
    return s.key("c").type(std::to_string(colour));
}

TEST(DrawingScreen, NewPictureIsBlackWithTheLayout) {
    Script s = new_picture();
    s.snap("new");
    auto r = run_pixshop(s);
    Screen screen = screen_of(r, "new");
    for (int y = 1; y <= 20; ++y)
        for (int x = 1; x <= 16; ++x) {
            // Mind the argument order: preview takes x and then y, while cell takes the row and
            // then the column.
            EXPECT_EQ(screen.preview(x, y), 0);
            // The cursor starts on (1, 1), and its shade makes that cell differ from a plain black
            // one.
            if (x != 1 || y != 1) {
                EXPECT_EQ(screen.cell(y, x), 0);
            }
        }
    EXPECT_TRUE(row_has(r, "new", 23, "Current picture is not saved"));
    EXPECT_TRUE(row_has(r, "new", 3, "Owl SE v2.2"));
    EXPECT_TRUE(row_has(r, "new", 4, "Controls:"));
    EXPECT_TRUE(row_has(r, "new", 15, "Co-ordinates:"));
    EXPECT_TRUE(row_has(r, "new", 17, "X: 1 "));
    EXPECT_TRUE(row_has(r, "new", 18, "Y: 1 "));
    EXPECT_TRUE(row_has(r, "new", 17, "Screen is"));
    EXPECT_TRUE(row_has(r, "new", 18, "16 x 20"));
    EXPECT_TRUE(row_has(r, "new", 2, "position is 0   "));
    EXPECT_TRUE(row_has(r, "new", 21, "Colour 7 "));
    EXPECT_EQ(screen.cell(20, 30), 7);  // the swatch
    EXPECT_EQ(screen.cell(21, 31), 7);
    // The control lines keep their colours.
    EXPECT_EQ(screen.cell_colours(7, 19).back(), 10);
    EXPECT_EQ(screen.cell_colours(10, 19).back(), 12);
    EXPECT_EQ(screen.cell_colours(13, 19).back(), 13);
}

TEST(DrawingScreen, ArrowsAndDigitKeysStopAtTheEdges) {
    Script s = new_picture();
    s.key("Up").key("Left").key("8").key("4").snap("corner");
    // Even steps use the digit and odd ones the arrow, so both kinds of key are tried. From column
    // 1, 15 steps reach column 16, and 19 steps down reach row 20; the surplus presses must have
    // no effect.
    for (int i = 0; i < 20; ++i) s.key(i % 2 ? "Right" : "6");
    for (int i = 0; i < 25; ++i) s.key(i % 2 ? "Down" : "2");
    s.snap("far");
    auto r = run_pixshop(s);
    EXPECT_TRUE(row_has(r, "corner", 17, "X: 1 "));
    EXPECT_TRUE(row_has(r, "corner", 18, "Y: 1 "));
    EXPECT_TRUE(row_has(r, "far", 17, "X: 16 "));
    EXPECT_TRUE(row_has(r, "far", 18, "Y: 20 "));
    // The cursor's shade sits on its cell; the cell it left is plain again.
    Screen far = screen_of(r, "far");
    EXPECT_EQ(far.cell_colours(20, 16), (std::vector<int>{0, 31}));
    EXPECT_EQ(far.cell_colours(1, 1), (std::vector<int>{0}));
}

TEST(DrawingScreen, FollowModeColoursAtOnceAndAtEachStep) {
    Script s = new_picture();
    // The first f colours (1, 1) where the cursor stands, and the two steps colour (2, 1) and (3,
    // 1). The step after the second F leaves (4, 1) black.
    s.key("f").snap("on").key("Right").key("Right").key("F").snap("off").key("Right").snap("after");
    auto r = run_pixshop(s);
    Screen on = screen_of(r, "on");
    EXPECT_EQ(on.preview(1, 1), 7);
    EXPECT_TRUE(row_has(r, "on", 22, "Follow Mode On"));
    Screen after = screen_of(r, "after");
    EXPECT_EQ(after.preview(2, 1), 7);
    EXPECT_EQ(after.preview(3, 1), 7);
    EXPECT_EQ(after.preview(4, 1), 0);
    EXPECT_FALSE(row_has(r, "off", 22, "Follow"));
    int bells = 0;
    // Each matching line adds 1. The count equals the two toggles, so steps taken while following
    // must not ring.
    for (const auto& line : r.trace) bells += line.find("bell") != std::string::npos;
    EXPECT_EQ(bells, 2);
}

TEST(DrawingScreen, PlusStopsAt250AndMinusAt0) {
    Script s = new_picture();
    // The first + goes from 249 to 250 and the other two are ignored. Likewise, the second - below
    // finds the colour already at 0.
    choose(s, 249).key("+").key("+").key("+").snap("top");
    choose(s, 1).key("-").key("-").snap("bottom");
    auto r = run_pixshop(s);
    EXPECT_TRUE(row_has(r, "top", 21, "Colour 250 "));
    EXPECT_EQ(screen_of(r, "top").cell(20, 30), 250);
    EXPECT_TRUE(row_has(r, "bottom", 21, "Colour 0 "));
    EXPECT_EQ(screen_of(r, "bottom").cell(20, 31), 0);
}

TEST(DrawingScreen, CursorStaysVisibleOverDarkColours) {
    struct Case {
        int colour;
        int shade;
    };
    // The shade is the pixel's own colour, except for 0, 16, 248 and 250, where 31 takes its
    // place.
    const Case cases[] = {{0, 31}, {16, 31}, {248, 31}, {250, 31}, {5, 5}, {247, 247}};
    Script s = new_picture();
    // The cursor never moves, so each colour replaces the one before at (1, 1). The last case
    // therefore decides what the hidden snapshot shows: reordering the list changes the 247
    // expected at the end.
    for (const Case& c : cases) {
        choose(s, c.colour).key("Space").snap("c" + std::to_string(c.colour));
    }
    s.key("r").snap("hidden");
    auto r = run_pixshop(s);
    for (const Case& c : cases) {
        auto colours = screen_of(r, "c" + std::to_string(c.colour)).cell_colours(1, 1);
        EXPECT_EQ(colours, (std::vector<int>{0, c.shade})) << c.colour;
    }
    // R hides the cursor: the cell is a plain block of the pixel's colour.
    EXPECT_EQ(screen_of(r, "hidden").cell_colours(1, 1), (std::vector<int>{247}));
}

// An uneven picture: colour 3 at (1, 1), 9 at (2, 1), 12 at (1, 2).
Script& uneven(Script& s) {
    // The moves end where they began, on (1, 1). Being uneven in both directions, the picture
    // exposes a flip along the wrong axis.
    choose(s, 3).key("Space").key("Right");
    choose(s, 9).key("Space").key("Left").key("Down");
    choose(s, 12).key("Space").key("Up");
    return s;
}

TEST(DrawingScreen, FlipsMirrorAndTwiceRestore) {
    Script s = new_picture();
    uneven(s).snap("before");
    // The vertical flips start from the result of the second H, so v1 is right only if that one
    // restored the picture.
    s.key("h").snap("h1").key("H").snap("h2").key("v").snap("v1").key("V").snap("v2");
    auto r = run_pixshop(s);
    Screen before = screen_of(r, "before"), h1 = screen_of(r, "h1"), v1 = screen_of(r, "v1");
    // A horizontal flip sends x to 17 - x, so 1 becomes 16 and 2 becomes 15. The vertical one
    // sends y to 21 - y, so row 2 becomes 19.
    EXPECT_EQ(h1.preview(16, 1), 3);
    EXPECT_EQ(h1.preview(15, 1), 9);
    EXPECT_EQ(h1.preview(16, 2), 12);
    EXPECT_EQ(h1.cell(1, 15), 9);
    EXPECT_EQ(v1.preview(1, 20), 3);
    EXPECT_EQ(v1.preview(2, 20), 9);
    EXPECT_EQ(v1.preview(1, 19), 12);
    for (const char* name : {"h2", "v2"}) {
        Screen back = screen_of(r, name);
        for (int y = 1; y <= 20; ++y)
            for (int x = 1; x <= 16; ++x) {
                EXPECT_EQ(back.preview(x, y), before.preview(x, y)) << name << " " << x << "," << y;
                if (x > 1 || y > 1) {
                    EXPECT_EQ(back.cell(y, x), before.cell(y, x));
                }
            }
    }
}

TEST(DrawingScreen, ColourSwapRecoloursOnlyWhenBothAnswersAreGiven) {
    Script s = new_picture();
    // Leaves 5 at (1, 1) and (3, 1), black between them and 6 at (4, 1), so that both a missed
    // pixel and one recoloured by mistake can be seen.
    choose(s, 5).key("Space").key("Right").key("Right").key("Space").key("Right");
    choose(s, 6).key("Space");
    // The two abandoned swaps come first, as they must leave the 5s in place for the real one. An
    // empty first answer ends the exchange, so no second answer is scripted.
    s.key("n").type("5").type("").snap("second_empty");
    s.key("n").type("").snap("first_empty");
    s.key("N").type("5").type("7").snap("swapped");
    auto r = run_pixshop(s);
    for (const char* name : {"second_empty", "first_empty"}) {
        Screen same = screen_of(r, name);
        EXPECT_EQ(same.preview(1, 1), 5) << name;
        EXPECT_EQ(same.preview(3, 1), 5) << name;
        EXPECT_TRUE(row_has(r, name, 23, "Current picture is not saved")) << name;
    }
    Screen swapped = screen_of(r, "swapped");
    EXPECT_EQ(swapped.preview(1, 1), 7);
    EXPECT_EQ(swapped.preview(3, 1), 7);
    EXPECT_EQ(swapped.preview(4, 1), 6);
    EXPECT_EQ(swapped.preview(2, 1), 0);
    // The same pixel as preview(3, 1), checked in the large grid, which has to be redrawn as well.
    EXPECT_EQ(swapped.cell(1, 3), 7);
    EXPECT_TRUE(row_has(r, "swapped", 23, "Current picture is not saved"));
}

TEST(DrawingScreen, ColourPromptKeepsOutOfRangeAndTakesLettersAsZero) {
    Script s = new_picture();
    // 300, -4 and an empty answer each leave the colour at 7, so every attempt starts from the
    // same state. The letters come last because they do change it.
    s.key("c").type("300").snap("high").key("C").type("-4").snap("low");
    s.key("c").type("").snap("empty").key("c").type("abc").snap("letters");
    auto r = run_pixshop(s);
    for (const char* name : {"high", "low", "empty"}) {
        EXPECT_TRUE(row_has(r, name, 21, "Colour 7 ")) << name;
        EXPECT_TRUE(row_has(r, name, 23, "Current picture is not saved")) << name;
    }
    EXPECT_TRUE(row_has(r, "letters", 21, "Colour 0 "));
}

TEST(DrawingScreen, TypedFractionsAreHeldAndDrawnRounded) {
    Script s = new_picture();
    // Halves round to the even neighbour: 6.5 is drawn as 6, and after + the held 7.5 is drawn as
    // 8.
    s.key("c").type("6.5").key("Space").snap("even").key("+").key("Right").key("Space");
    // One more than 249.5 would pass 250, so both presses leave it as it is, and the swatch shows
    // it rounded to 250.
    s.key("c").type("249.5").key("+").key("+").snap("capped");
    auto r = run_pixshop(s);
    EXPECT_TRUE(row_has(r, "even", 21, "Colour 6.5 "));
    EXPECT_TRUE(row_has(r, "even", 2, "position is 6.5 "));
    EXPECT_EQ(screen_of(r, "even").preview(1, 1), 6);
    Screen capped = screen_of(r, "capped");
    EXPECT_EQ(capped.preview(2, 1), 8);  // 7.5 rounds to the even 8
    // The number runs into the swatch's columns, which are drawn after it.
    EXPECT_TRUE(row_has(r, "capped", 21, "Colour 249."));
    EXPECT_EQ(capped.cell(20, 30), 250);
}

TEST(DrawingScreen, LeftButtonDrawsAndDrags) {
    Script s = new_picture();
    choose(s, 40);
    // Driver coordinates are 16 units per cell across and 8 down, so (32, 24) is column 3, row 4,
    // counted from 1. The last point, (84, 34), falls in column 6, row 5.
    s.mouse(2 * 16, 3 * 8)
        .press("left")
        .wait(30)
        .mouse(3 * 16, 3 * 8)
        .wait(30)
        .mouse(5 * 16 + 4, 4 * 8 + 2);
    // The second press is at x 600, beyond the grid's 256 units, and serves to show that a click
    // there does not disturb the drawing.
    s.wait(30)
        .release("left")
        .mouse(300 * 2, 100)
        .press("left")
        .wait(30)
        .release("left")
        .snap("drawn");
    auto r = run_pixshop(s);
    Screen drawn = screen_of(r, "drawn");
    EXPECT_EQ(drawn.preview(3, 4), 40);
    EXPECT_EQ(drawn.preview(4, 4), 40);
    EXPECT_EQ(drawn.preview(6, 5), 40);
    EXPECT_EQ(drawn.cell(5, 6), 40);
    // A drag colours the cells where the pointer was seen and draws no line between them, so the
    // skipped cell stays black.
    EXPECT_EQ(drawn.preview(5, 4), 0);
    EXPECT_TRUE(row_has(r, "drawn", 17, "X: 1 "));  // the cursor does not move
}

TEST(DrawingScreen, ColourChooserPicksTheCellUnderTheClick) {
    struct Case {
        int x, y;  // driver coordinates of the left click in the chooser
        const char* colour;
    };
    // A row holds 39 colours, so counting from 0 the colour is row * 39 + column: (160, 16) is row
    // 2, column 10, hence 88, and 6 * 39 + 16 is 250. The next cell would be 251, which does not
    // exist, so the colour stays at 7.
    const Case cases[] = {
        {39 * 16 + 2, 2, "Colour 39 "},  // right of column 39: first of row 2
        {10 * 16, 2 * 8, "Colour 88 "}, {16 * 16, 6 * 8 + 7, "Colour 250 "},
        {17 * 16, 6 * 8, "Colour 7 "},  // row 7 after 250
        {0, 7 * 8, "Colour 7 "},        // below row 7
    };
    for (const Case& c : cases) {
        // A new run for each case, so that the colour is 7 before every click.
        Script s = new_picture();
        s.click(400, 100, "right").snap("chooser").click(c.x, c.y, "left").snap("back");
        auto r = run_pixshop(s);
        Screen chooser = screen_of(r, "chooser");
        EXPECT_EQ(chooser.cell(1, 1), 0);
        EXPECT_EQ(chooser.cell(2, 1), 39);
        EXPECT_EQ(chooser.cell(7, 17), 250);
        EXPECT_EQ(chooser.cell(7, 18), 0);
        EXPECT_TRUE(row_has(r, "back", 21, c.colour)) << c.x << "," << c.y;
        EXPECT_TRUE(row_has(r, "back", 23, "Current picture is not saved"));
    }
    // A key in the chooser changes nothing.
    Script s = new_picture();
    s.click(400, 100, "right").key("x").snap("back");
    auto r = run_pixshop(s);
    EXPECT_TRUE(row_has(r, "back", 21, "Colour 7 "));
}

TEST(DrawingScreen, LeaveResetsColourAndCursorButKeepsFollowMode) {
    Script s = new_picture();
    // Sets up everything that leaving might reset: colour 20, a hidden cursor, position (2, 2) and
    // follow mode, which colours (2, 2) when switched on.
    choose(s, 20).key("r").key("Right").key("Down").key("f").key("l").snap("start");
    // The empty answer on the start screen opens a new picture. The step to the right then tells
    // whether follow mode survived, since nothing else would colour (2, 1).
    s.type("").snap("again").key("Right").snap("followed");
    auto r = run_pixshop(s);
    EXPECT_TRUE(row_has(r, "start", 1, "OWL Sprite Editor Version 2.2"));
    EXPECT_TRUE(row_has(r, "again", 21, "Colour 7 "));
    EXPECT_TRUE(row_has(r, "again", 17, "X: 1 "));
    EXPECT_TRUE(row_has(r, "again", 18, "Y: 1 "));
    EXPECT_EQ(screen_of(r, "again").cell_colours(1, 1), (std::vector<int>{0, 31}));
    EXPECT_EQ(screen_of(r, "again").preview(2, 2), 0);  // the new picture is black
    // Follow mode is still on, though its indicator waits for the next F.
    EXPECT_FALSE(row_has(r, "again", 22, "Follow"));
    EXPECT_EQ(screen_of(r, "followed").preview(2, 1), 7);
}

TEST(DrawingScreen, EraseAndEscape) {
    Script s = new_picture();
    s.key("Space").key("e").snap("erased").key("Esc");
    auto r = run_pixshop(s);
    EXPECT_EQ(screen_of(r, "erased").preview(1, 1), 0);
    EXPECT_EQ(r.exit_status, 0);
    // A graphics snapshot has one entry for each of the 320 * 200 pixels, so any other size means
    // that the mode was left.
    EXPECT_TRUE(r.snap_idx("final").size() != 320 * 200);  // back in text mode
}

TEST(DrawingScreen, SwapToAColourWithoutPaletteEntryEndsWithError5) {
    Script s = new_picture();
    // A new picture is all 0, so the swap reaches every pixel. Unlike the colour prompt, which
    // ignores 300, this one accepts it and the program ends with an error.
    s.key("n").type("0").type("300");
    auto r = run_pixshop(s);
    EXPECT_NE(r.exit_status, 0);
    bool reported = false;
    // All rows are searched, so the test does not depend on where the message is printed.
    for (const auto& line : r.snap_text("final"))
        reported |= line.find("Unexplainable error - code 5 .") != std::string::npos;
    EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace pixshop_test

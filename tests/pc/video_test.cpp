// Video rules: text-mode colours and attributes, printing, wrapping and
// scrolling, the mode-13h palette, the DAC ports, the viewport and GET/PUT.
#include "pc/core.h"
#include "pc/internal.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::run_program;

// The arguments given to color and the attribute byte expected in the cell: foreground in the low
// four bits, background in the next three, blink in the top bit.
struct ColourCase {
    int fg, bg;
    std::uint8_t attribute;
};

// Foreground 30 is 14 plus 16, so it gives 0x0E with the blink bit 0x80, or 0x8E. Background 12
// modulo 8 is 4, so 15 on 12 gives 0x4F.
TEST(TextColour, ForegroundModSixteenBlinksFromSixteenBackgroundModEight) {
    const ColourCase cases[] = {
        {7, 0, 0x07},   {15, 1, 0x1F},  {30, 0, 0x8E},  // 30: blinking yellow
        {14, 10, 0x2E},                                 // background 10 shows as green
        {15, 9, 0x1F},  {15, 12, 0x4F}, {16, 0, 0x80}, {31, 7, 0xFF},
    };
    for (const auto& c : cases) {
        // The cell is copied out of the program, so it can be checked after the run has ended.
        pc::TextCell cell;
        run_program([&] {
            pc::color(c.fg, c.bg);
            pc::locate(3, 5);
            pc::print("A");
            cell = pc::text_cell(3, 5);
        });
        EXPECT_EQ(cell.attribute, c.attribute) << "fg " << c.fg << " bg " << c.bg;
        EXPECT_EQ(cell.code, 'A');
    }
}

// A refused call must change neither colour: color(-1, 3) has a valid background, yet the
// background stays 1. The program goes on after each error, which is why both are in the list.
TEST(TextColour, OutOfRangeIsErrorFiveAndKeepsTheColours) {
    auto out = run_program([] {
        pc::color(14, 1);
        pc::color(256);
        pc::color(-1, 3);
        EXPECT_EQ(pc::foreground_colour(), 14);
        EXPECT_EQ(pc::background_colour(), 1);
    });
    EXPECT_EQ(out.errors, (std::vector<int>{5, 5}));
}

TEST(TextPrinting, ClsFillsWithTheBackgroundAndHomesTheCursor) {
    run_program([] {
        pc::print("junk");
        // The colours have to be set before cls, because the fill takes the current ones: 15 on 4
        // is attribute 0x4F.
        pc::color(15, 4);
        pc::cls();
        EXPECT_EQ(pc::cursor_row(), 1);
        EXPECT_EQ(pc::cursor_column(), 1);
        for (int r : {1, 13, 25})
            for (int c : {1, 40, 80}) {
                EXPECT_EQ(pc::text_cell(r, c).code, ' ');
                EXPECT_EQ(pc::text_cell(r, c).attribute, 0x4F);
            }
    });
}

// A character in column 80 does not wrap at once; the wrap waits for the next character. Otherwise
// writing the last cell of row 25 would already scroll the top line away.
TEST(TextPrinting, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    run_program([] {
        pc::locate(1, 1);
        pc::print_line("top line");
        pc::locate(25, 79);
        pc::print("ab");  // fills row 25 to column 80: no scroll yet
        EXPECT_EQ(pc::text_cell(1, 1).code, 't');
        EXPECT_EQ(pc::text_cell(25, 80).code, 'b');
        pc::print("c");  // wraps: the screen scrolls one row
        // The scroll moved the old row 25 to row 24, so b is now at 24,80, and c took the first
        // cell of the fresh bottom row.
        EXPECT_EQ(pc::text_cell(25, 1).code, 'c');
        EXPECT_EQ(pc::text_cell(24, 80).code, 'b');
        EXPECT_NE(pc::text_cell(1, 1).code, 't');
        EXPECT_EQ(pc::cursor_row(), 25);
        EXPECT_EQ(pc::cursor_column(), 2);
    });
}

// The full row leaves a wrap pending, and the line break must use it up rather than add a second
// one. Otherwise y would land on row 3 with an empty row 2 above it.
TEST(TextPrinting, ExactlyEightyCharactersThenALineBreakTakeOneLine) {
    run_program([] {
        pc::print_line(std::string(80, 'x'));
        EXPECT_EQ(pc::cursor_row(), 2);
        pc::print("y");
        EXPECT_EQ(pc::text_cell(2, 1).code, 'y');
        EXPECT_EQ(pc::text_cell(3, 1).code, ' ');
    });
}

TEST(TextPrinting, LocateOutsideTheScreenIsErrorFive) {
    auto out = run_program([] {
        pc::locate(5, 6);
        pc::locate(26, 1);
        pc::locate(1, 81);
        pc::locate(0, 1);
        // None of the three refused calls moved the cursor, not even along the coordinate that was
        // in range.
        EXPECT_EQ(pc::cursor_row(), 5);
        EXPECT_EQ(pc::cursor_column(), 6);
        pc::screen(pc::Mode::graphics320x200);
        pc::locate(1, 41);  // the graphics grid is 40 wide
    });
    EXPECT_EQ(out.errors, (std::vector<int>{5, 5, 5, 5}));
}

TEST(TextPrinting, BellCharacterRingsInsteadOfPrinting) {
    auto out = run_program([] {
        // The bell takes up no cell, so b follows a directly in column 2.
        pc::print("a\ab");
        EXPECT_EQ(pc::text_cell(1, 2).code, 'b');
    });
    int bells = 0;
    for (const auto& l : out.trace) bells += l.find(" bell") != std::string::npos;
    EXPECT_EQ(bells, 1);
}

// Spot values of the VGA's mode-13h default palette, across every block.
TEST(Palette, ModeThirteenDefaultEntries) {
    // Each channel runs from 0 to 63, as the DAC holds it, not to 255.
    struct Entry {
        int index;
        pc::Rgb rgb;
    };
    const Entry entries[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},   {7, {42, 42, 42}},
        {8, {21, 21, 21}},   {9, {21, 21, 63}},   {10, {21, 63, 21}}, {12, {63, 21, 21}},
        {15, {63, 63, 63}},  {16, {0, 0, 0}},     {20, {14, 14, 14}}, {23, {24, 24, 24}},
        {31, {63, 63, 63}},  {32, {0, 0, 63}},    {33, {16, 0, 63}},  {40, {63, 0, 0}},
        {44, {63, 63, 0}},   {48, {0, 63, 0}},    {52, {0, 63, 63}},  {55, {0, 16, 63}},
        {56, {31, 31, 63}},  {80, {45, 45, 63}},  {104, {0, 0, 28}},  {116, {28, 28, 0}},
        {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},  {200, {8, 8, 16}},
        {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
    };
    run_program([&] {
        pc::screen(pc::Mode::graphics320x200);
        for (const auto& e : entries) {
            const pc::Rgb got = pc::palette_entry(e.index);
            EXPECT_EQ(got.r, e.rgb.r) << e.index;
            EXPECT_EQ(got.g, e.rgb.g) << e.index;
            EXPECT_EQ(got.b, e.rgb.b) << e.index;
        }
    });
}

TEST(Palette, DacPortsWriteRedGreenBlueThenAdvanceAndAModeSwitchRestores) {
    auto out = run_program([] {
        pc::screen(pc::Mode::graphics320x200);
        pc::out_port(0x3C8, 251);
        // Six values fill two entries from one index write: the first three go to 251, the next
        // three to 252.
        for (int v : {63, 63, 63, 63, 63, 0}) pc::out_port(0x3C9, v);
        EXPECT_EQ(pc::palette_entry(251).g, 63);
        EXPECT_EQ(pc::palette_entry(252).r, 63);
        EXPECT_EQ(pc::palette_entry(252).b, 0);
        pc::out_port(0x3C9, 10);  // a lone red for 253 changes nothing yet
        EXPECT_EQ(pc::palette_entry(253).r, 0);
        // Switching to the mode already in force still reloads the palette, so 251 goes back to
        // its default black.
        pc::screen(pc::Mode::graphics320x200);
        EXPECT_EQ(pc::palette_entry(251).r, 0);
    });
    // The time in front of each trace line is cut off, so the check does not depend on the clock.
    // Neither the lone red nor the restore by the mode switch may add a line here.
    std::vector<std::string> palette_lines;
    for (const auto& l : out.trace)
        if (l.find(" palette ") != std::string::npos)
            palette_lines.push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(palette_lines,
              (std::vector<std::string>{"palette 251 63 63 63", "palette 252 63 63 0"}));
}

TEST(Graphics, ModeSwitchClearsAndPixelsClipToTheViewport) {
    auto out = run_program([] {
        pc::screen(pc::Mode::graphics320x200);
        pc::pset(10, 10, 4);
        EXPECT_EQ(pc::point(10, 10), 4);
        // Both corners belong to the viewport, so it is 100 pixels wide and its columns run from 0
        // to 99. That makes x 100 the first one outside, where point gives -1 instead of a colour.
        pc::view(100, 50, 199, 149);
        pc::pset(0, 0, 9);    // relative to the viewport
        pc::pset(100, 0, 9);  // outside: clipped
        // In screen terms this line runs along row 70 from column 80 to 220; columns 100 to 199
        // remain after clipping.
        pc::line(-20, 20, 120, 20, 3);
        EXPECT_EQ(pc::point(0, 0), 9);
        EXPECT_EQ(pc::point(100, 0), -1);
        pc::view_reset();
        EXPECT_EQ(pc::point(100, 50), 9);
        EXPECT_EQ(pc::point(200, 50), 0);
        EXPECT_EQ(pc::point(99, 70), 0);
        EXPECT_EQ(pc::point(100, 70), 3);
        EXPECT_EQ(pc::point(199, 70), 3);
        EXPECT_EQ(pc::point(200, 70), 0);
        pc::screen(pc::Mode::graphics320x200);
        EXPECT_EQ(pc::point(10, 10), 0);
        // Both calls are just one past the limit: colours end at 255 and columns at 319. Each is
        // refused with error 5, unlike a pixel outside the viewport, which is clipped without one.
        pc::pset(0, 0, 256);
        pc::view(0, 0, 320, 10);
    });
    EXPECT_EQ(out.errors, (std::vector<int>{5, 5}));
}

TEST(Graphics, BoxIsAnOutlineClsClearsOnlyTheViewportClsScreenAll) {
    run_program([] {
        pc::screen(pc::Mode::graphics320x200);
        pc::box(10, 10, 20, 15, 7);
        EXPECT_EQ(pc::point(10, 10), 7);
        EXPECT_EQ(pc::point(20, 15), 7);
        EXPECT_EQ(pc::point(15, 10), 7);
        EXPECT_EQ(pc::point(15, 12), 0);
        // This viewport holds part of the box's right edge, at column 20, but not its left edge at
        // column 10, so cls must erase the first and keep the second.
        pc::view(12, 12, 30, 30);
        pc::cls();
        pc::view_reset();
        EXPECT_EQ(pc::point(20, 12), 0);
        EXPECT_EQ(pc::point(10, 12), 7);

        // CLS 0 clears the whole screen, homes the cursor and leaves the
        // viewport in force.
        pc::pset(300, 190, 7);
        // The cursor is moved away from the top left, so the later check can tell that cls_screen
        // brought it home.
        pc::locate(24, 39);
        pc::print("x");
        pc::view(12, 12, 30, 30);
        pc::cls_screen();
        // Viewport pixel 0,0 is screen pixel 12,12; finding the 9 there shows that the viewport
        // outlived the clear.
        pc::pset(0, 0, 9);
        pc::view_reset();
        EXPECT_EQ(pc::point(10, 12), 0);
        EXPECT_EQ(pc::point(300, 190), 0);
        EXPECT_EQ(pc::point(12, 12), 9);
        EXPECT_EQ(pc::cursor_row(), 1);
        EXPECT_EQ(pc::cursor_column(), 1);
    });
}

TEST(Graphics, GetAndPutOpaqueAndExclusiveOr) {
    run_program([] {
        pc::screen(pc::Mode::graphics320x200);
        pc::pset(0, 0, 0x0F);
        pc::pset(1, 0, 0x30);
        pc::pset(0, 1, 0x01);
        // Both corners are included, so 0,0 to 1,1 gives a picture of 2 by 2.
        const pc::Image img = pc::get_image(0, 0, 1, 1);
        ASSERT_EQ(img.width, 2);
        ASSERT_EQ(img.height, 2);
        EXPECT_EQ(img.at(1, 0), 0x30);
        pc::pset(50, 50, 0xFF);
        pc::put_image(50, 50, img);
        EXPECT_EQ(pc::point(50, 50), 0x0F);
        // The picture over itself cancels out, as 0x0F ^ 0x0F is 0. The next exclusive-or put
        // brings it back, as 0 ^ 0x30 is 0x30.
        pc::put_image(50, 50, img, pc::PutMode::exclusive_or);
        EXPECT_EQ(pc::point(50, 50), 0);
        EXPECT_EQ(pc::point(51, 50), 0);
        pc::put_image(50, 50, img, pc::PutMode::exclusive_or);
        EXPECT_EQ(pc::point(51, 50), 0x30);
        pc::put_image(319, 199, img);  // clipped at the edge
        EXPECT_EQ(pc::point(319, 199), 0x0F);
    });
}

TEST(Graphics, PutWhollyBesideTheViewportDrawsNothing) {
    run_program([] {
        pc::screen(pc::Mode::graphics320x200);
        pc::Image img;
        img.width = 16;
        img.height = 20;
        img.pixels.assign(16 * 20, 0x2A);
        // A copy of the whole pixel buffer, so a stray pixel anywhere is found, not just near the
        // picture.
        const std::vector<std::uint8_t> before = pc::core::video().pixels;
        // Right of the screen and left of it, down to the bottom row, where
        // the rows of the image and of the screen end.
        pc::put_image(400, 190, img);
        pc::put_image(-100, 190, img, pc::PutMode::exclusive_or);
        // These two puts would land on the screen, at columns 250 and 60, but beside the viewport.
        // Clipping to the screen alone would let them draw.
        pc::view(100, 50, 199, 149);
        pc::put_image(150, 90, img);
        pc::put_image(-40, 90, img);
        pc::view_reset();
        EXPECT_EQ(pc::core::video().pixels, before);
    });
}

TEST(Graphics, TextGridPrintsEightByEightCellsInTheCurrentColourOnZero) {
    run_program([] {
        pc::screen(pc::Mode::graphics320x200);
        // Row 24, column 2 covers x 8 to 15 and y 184 to 191. This line of colour 99 lies inside
        // that cell, so the block has to cover it and the blank must not bring it back.
        for (int x = 0; x < 8; ++x) pc::pset(8 + x, 8 * 23 + 3, 99);
        pc::color(10);
        pc::locate(24, 2);
        pc::print("\xDB");  // a full block
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(pc::point(8 + x, 8 * 23 + y), 10);
        pc::locate(24, 2);
        pc::print(" ");
        EXPECT_EQ(pc::point(8, 8 * 23 + 3), 0);
    });
}

TEST(Render, TextModeFrameBlinksAndShowsTheNinthColumnOfLineCharacters) {
    run_program([] {
        pc::color(31, 1);  // blinking white on blue
        pc::print("\xDB");
        pc::color(7, 0);
        pc::print("\xC4");  // a horizontal line joins the next cell
        pc::detail::Frame on, off;
        // Both frames come from the same screen and differ in the blink phase alone: the block
        // shows its white in one and its blue background in the other.
        pc::detail::render_frame(on, true);
        pc::detail::render_frame(off, false);
        ASSERT_EQ(on.width, 720);
        ASSERT_EQ(on.height, 400);
        EXPECT_EQ(on.rgb[5 * 720 + 3], 0xFFFFFFu);
        EXPECT_EQ(off.rgb[5 * 720 + 3], 0x0000AAu);
        // Finds the glyph's line by looking down the second cell, which starts at x 9, for the
        // first pixel that is not black.
        const int line_row = [&] {
            for (int r = 0; r < 16; ++r)
                if (on.rgb[static_cast<size_t>(r * 720 + 9 + 3)] != 0) return r;
            return -1;
        }();
        // The row is used as an index below, so a missing line (-1) has to stop the test here.
        ASSERT_GE(line_row, 0);
        // Offset 8 is the ninth column of the cell, which has to carry the line on to the next
        // cell without a gap.
        EXPECT_EQ(on.rgb[static_cast<size_t>(line_row * 720 + 9 + 8)], 0xAAAAAAu);
    });
}

TEST(Render, ATypedLineShowsAnUnderlineCursorInTheBlinkPhase) {
    run_program(
        [] {
            pc::color(14, 1);
            pc::cls();
            pc::print("? ");
            pc::detail::Frame frame;
            // Reads one pixel in the bottom row of the cell after "? ": the third cell starts at x
            // 18, and row 15 is its last. Yellow there is the cursor, blue the background.
            auto cursor_ink = [&](bool blink_on) {
                pc::detail::render_frame(frame, blink_on);
                return frame.rgb[static_cast<size_t>(15 * 720 + 2 * 9 + 3)];
            };
            EXPECT_EQ(cursor_ink(true), 0x0000AAu);  // no cursor outside a typed line
            pc::core::video().input_cursor = true;   // as inside read_line
            EXPECT_EQ(cursor_ink(true), 0xFFFF55u);
            EXPECT_EQ(cursor_ink(false), 0x0000AAu);
            // The flag is lowered by hand first; read_line then takes its line from the script and
            // must leave the flag down when it returns.
            pc::core::video().input_cursor = false;
            pc::read_line();
            EXPECT_FALSE(pc::core::video().input_cursor);
        },
        pctest::Given{"line x\n"});
}

}  // namespace

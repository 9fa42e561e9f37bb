// The screen generation, which tells the window there is something new to
// draw: it moves when a cell, a pixel, the palette or the mode changes, and
// stays put when a program writes what the screen already shows (the map's
// and the levels' status lines are reprinted on every pass).
#include <functional>
#include <string>

#include "pc/core.h"
#include "pc/internal.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::run_program;

// Each row runs in its own program: the mode is set, `before` draws, the generation is read,
// `again` runs and it is read once more. `changes` says whether the two readings must differ.
struct Case {
    const char* what;
    pc::Mode mode;
    std::function<void()> before;  // the screen as the program left it
    std::function<void()> again;   // the operation under test
    bool changes;
};

// The text starts from a fixed cell and sets its own colours, so a second call writes the same 24
// cells of row 25 with the same attributes. It leaves the cursor on the bottom row.
void status_line() {
    pc::locate(25, 1);
    pc::color(10, 0);
    pc::print("Lives: 5    Disks: 0 / 4");
}

// The pixel count must stay width times height, 4 * 3 = 12. Colour 0 gives a picture that changes
// nothing when put with exclusive-or.
pc::Image block(std::uint8_t colour) {
    pc::Image i;
    i.width = 4;
    i.height = 3;
    i.pixels.assign(12, colour);
    return i;
}

// The order matters: the index goes to 0x3C8 first, then red, green and blue to 0x3C9. The entry
// takes its new colour with the third value.
void dac(int index, int r, int g, int b) {
    pc::out_port(0x3C8, index);
    pc::out_port(0x3C9, r);
    pc::out_port(0x3C9, g);
    pc::out_port(0x3C9, b);
}

TEST(ScreenGeneration, MovesOnlyWhenWhatIsShownChanges) {
    using M = pc::Mode;
    const auto nothing = [] {};
    const Case cases[] = {
        {"the same status text", M::text80x25, status_line, status_line, false},
        {"the same status text in graphics", M::graphics320x200, status_line, status_line, false},
        {"a status text that changed", M::text80x25, status_line,
         [] {
             // Column 8 holds the 5 of "Lives: 5", so one cell changes its character while its
             // colours stay 10 on 0.
             pc::locate(25, 8);
             pc::print("4");
         },
         true},
        {"the same text in another colour", M::text80x25, status_line,
         [] {
             // These five letters are already there in colour 10, so the attributes alone differ.
             pc::locate(25, 1);
             pc::color(12, 0);
             pc::print("Lives");
         },
         true},
        {"a glyph that draws the same pixels", M::graphics320x200,
         [] { pc::print(" "); },
         [] {
             // The first blank moved the cursor to column 2; without this step the second one
             // would go to another cell.
             pc::locate(1, 1);
             pc::color(3);
             pc::print(" ");  // a blank is all background, whatever the colour
         },
         false},
        {"cls of a clear screen", M::text80x25, nothing, [] { pc::cls(); }, false},
        {"cls of a screen with text", M::text80x25, status_line, [] { pc::cls(); }, true},
        {"cls of a clear viewport", M::graphics320x200, nothing, [] { pc::cls(); }, false},
        {"a pixel set to its colour", M::graphics320x200, [] { pc::pset(5, 5, 9); },
         [] { pc::pset(5, 5, 9); }, false},
        {"a pixel set to a new colour", M::graphics320x200, [] { pc::pset(5, 5, 9); },
         [] { pc::pset(5, 5, 10); }, true},
        {"a line over the same line", M::graphics320x200, [] { pc::line(0, 0, 50, 20, 4); },
         [] { pc::line(0, 0, 50, 20, 4); }, false},
        {"a box over the same box", M::graphics320x200, [] { pc::box(3, 3, 40, 30, 4); },
         [] { pc::box(3, 3, 40, 30, 4); }, false},
        {"a put of the same picture", M::graphics320x200,
         [] { pc::put_image(10, 10, block(7), pc::PutMode::pset); },
         [] { pc::put_image(10, 10, block(7), pc::PutMode::pset); }, false},
        {"an exclusive-or put of nothing", M::graphics320x200, nothing,
         [] { pc::put_image(10, 10, block(0), pc::PutMode::exclusive_or); }, false},
        {"an exclusive-or put of a picture", M::graphics320x200, nothing,
         [] { pc::put_image(10, 10, block(7), pc::PutMode::exclusive_or); }, true},
        {"a palette entry set to what it holds", M::graphics320x200,
         [] { dac(20, 10, 20, 30); }, [] { dac(20, 10, 20, 30); }, false},
        {"a palette entry changed", M::graphics320x200, [] { dac(20, 10, 20, 30); },
         [] { dac(20, 10, 20, 31); }, true},
        {"a switch to the mode the clear screen is in", M::graphics320x200, nothing,
         [] { pc::screen(M::graphics320x200); }, false},
        {"a switch that clears a drawing", M::graphics320x200, [] { pc::pset(1, 1, 4); },
         [] { pc::screen(M::graphics320x200); }, true},
        {"a switch to the other mode", M::text80x25, nothing,
         [] { pc::screen(M::graphics320x200); }, true},
        {"a scroll of a blank screen", M::text80x25, nothing,
         [] {
             // From the bottom row the line break has to scroll. The next case needs no locate, as
             // status_line already ends on row 25.
             pc::locate(25, 1);
             pc::print_line("");
         },
         false},
        {"a scroll of a screen with text", M::text80x25, status_line,
         [] { pc::print_line(""); }, true},
    };
    for (const Case& c : cases) {
        std::uint64_t before = 0, after = 0;
        run_program([&] {
            // The mode is set before the first reading, so the change it makes itself is not
            // counted.
            pc::screen(c.mode);
            c.before();
            before = pc::detail::screen_generation();
            c.again();
            after = pc::detail::screen_generation();
        });
        // The comparison asks whether the generation moved, not by how much, so an operation may
        // raise it more than once.
        EXPECT_EQ(after != before, c.changes) << c.what;
    }
}

// The typed line's cursor is part of the picture: it moves with each key
// echoed, even one that writes what the cell held.
TEST(ScreenGeneration, TheTypedLinesCursorMovingIsAChange) {
    std::uint64_t before = 0, after = 0;
    run_program([&] {
        pc::print(" ");
        pc::locate(1, 1);
        // The flag goes up before the first reading, so turning the cursor on is not what gets
        // measured. The cell at 1,1 already holds a blank in the same colours, which leaves the
        // cursor's step to column 2 as the difference.
        pc::core::video().input_cursor = true;
        before = pc::detail::screen_generation();
        pc::print(" ");
        after = pc::detail::screen_generation();
        pc::core::video().input_cursor = false;
    });
    EXPECT_NE(after, before);
}

}  // namespace

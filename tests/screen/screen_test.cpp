// The screen helpers in-process: the buttons' hit test, the label's colours
// and centring with halves to the even neighbour.
#include "game/screen/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/pc.h"

namespace {

// The first column of a row holding something other than a blank.
int first_used_column(int row) {
    for (int column = 1; column <= 80; ++column)
        if (pc::text_cell(row, column).code != ' ') return column;
    return 0;
}

TEST(Buttons, HitIncludesTheFrameAndTheHighestIdWins) {
    pc::screen(pc::Mode::text80x25);
    qp6::draw_button(10, 5, 20, 9, "A", 1);
    qp6::draw_button(15, 7, 30, 12, "B", 2);  // overlaps button 1
    const struct {
        int column, row, id;
    } cases[] = {
        {10, 5, 1},  {20, 9, 2},  {20, 6, 1}, {14, 8, 1}, {15, 7, 2},
        {30, 12, 2}, {31, 12, 0}, {9, 5, 0},  {12, 4, 0}, {25, 6, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qp6::hit_button(c.column, c.row), c.id) << c.column << "," << c.row;
}

TEST(Buttons, LabelColoursAroundTheMarker) {
    pc::screen(pc::Mode::text80x25);
    pc::color(14, 1);
    qp6::draw_button(30, 8, 50, 10, "I!nformation", 3);
    // Written on row 9 from column 35: "I" in the call's colour, "n" in 10,
    // the rest in 15.
    EXPECT_EQ(pc::text_cell(9, 35).code, 'I');
    EXPECT_EQ(pc::text_cell(9, 35).attribute & 15, 14);
    EXPECT_EQ(pc::text_cell(9, 36).code, 'n');
    EXPECT_EQ(pc::text_cell(9, 36).attribute & 15, 10);
    EXPECT_EQ(pc::text_cell(9, 37).attribute & 15, 15);
    EXPECT_EQ(pc::text_cell(8, 30).code, 201);
    EXPECT_EQ(pc::text_cell(10, 50).code, 188);

    pc::color(12, 1);
    qp6::draw_button(1, 1, 12, 3, "Plain", 4);  // no marker: all in the call's colour
    for (int column = 5; column <= 9; ++column)
        EXPECT_EQ(pc::text_cell(2, column).attribute & 15, 12) << column;
}

TEST(PrintCentred, HalvesGoToTheEvenColumn) {
    const struct {
        std::string text;
        int column;
    } cases[] = {
        {"You Win!", 36},   // 40 - 4
        {"1234567", 36},    // 36.5
        {"123456789", 36},  // 35.5
        {"12345", 38},      // 37.5
        {"123", 38},        // 38.5
    };
    for (const auto& c : cases) {
        pc::screen(pc::Mode::text80x25);
        qp6::print_centred(c.text, 5);
        EXPECT_EQ(first_used_column(5), c.column) << c.text;
        EXPECT_EQ(pc::cursor_row(), 6) << c.text;
        EXPECT_EQ(pc::cursor_column(), 1) << c.text;
    }
}

TEST(PrintCentred, RowZeroTakesTheCursorsRow) {
    pc::screen(pc::Mode::text80x25);
    pc::locate(7, 3);
    int row = 0;
    qp6::print_centred("abcd", row);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(first_used_column(7), 38);
}

TEST(NumberText, BlankOrMinusThenDigitsThenBlank) {
    EXPECT_EQ(qp6::number_text(0), " 0 ");
    EXPECT_EQ(qp6::number_text(1230), " 1230 ");
    EXPECT_EQ(qp6::number_text(-5), "-5 ");
    EXPECT_EQ(qp6::number_text(-32768), "-32768 ");
}

}  // namespace

// The sprite editor's rules, without the screen: rounding, the cursor's
// colour, flips, the swap, colour limits, mouse cells and number forms.
#include "spriteeditor/picture_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace pixshop {
namespace {

// The values run from 0 at (1, 1) to 319 at (16, 20) without a repeat, so a pixel that lands in
// the wrong place always shows. They pass 250 on purpose of position alone; no colour check
// applies here.
Picture numbered_picture() {
    Picture p;
    for (int y = 1; y <= picture_height; ++y)
        for (int x = 1; x <= picture_width; ++x) p.at(x, y) = 16 * (y - 1) + x - 1;
    return p;
}

TEST(RoundColour, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        int rounded;
    };
    // A half goes to the even side, so 6.5 gives 6 but 7.5 gives 8, and the same holds below zero.
    // Nothing is clamped: 255.5 becomes 256, which is past the last palette index.
    const Case cases[] = {{7, 7},    {7.4, 7},   {7.5, 8},     {8.5, 8},     {6.5, 6},
                          {0.5, 0},  {1.5, 2},   {249.5, 250}, {250.5, 250}, {7.6, 8},
                          {-0.5, 0}, {-1.5, -2}, {255.5, 256}};
    for (const Case& c : cases) EXPECT_EQ(round_colour(c.value), c.rounded) << c.value;
}

TEST(CursorColour, StaysVisibleOnBlackAndTheDarkEnd) {
    struct Case {
        double pixel;
        int shown;
    };
    // Pixels 0, 16 and those from 248 up are shown as 31. The fractions show that rounding comes
    // first: 0.4 counts as 0 and 15.6 as 16, so both change, while 247 is the last to keep its own
    // colour.
    const Case cases[] = {{0, 31}, {16, 31}, {248, 31}, {250, 31}, {255, 31}, {247, 247},
                          {1, 1},  {15, 15}, {17, 17},  {31, 31},  {0.4, 31}, {15.6, 31}};
    for (const Case& c : cases) EXPECT_EQ(cursor_colour(c.pixel), c.shown) << c.pixel;
}

TEST(Flips, MirrorThePictureAndTwiceRestoreIt) {
    const Picture original = numbered_picture();
    Picture p = original;
    flip_horizontal(p);
    EXPECT_EQ(p.at(16, 1), original.at(1, 1));
    EXPECT_EQ(p.at(1, 20), original.at(16, 20));
    // The middle pair catches an error the corners would miss. Across, x goes to 17 - x, so 8 and
    // 9 trade places; down, y goes to 21 - y, so 10 and 11 do.
    EXPECT_EQ(p.at(9, 5), original.at(8, 5));
    // The second flip also restores the picture, so the vertical checks below start from the
    // original again.
    flip_horizontal(p);
    EXPECT_EQ(p.values, original.values);

    flip_vertical(p);
    EXPECT_EQ(p.at(1, 20), original.at(1, 1));
    EXPECT_EQ(p.at(16, 1), original.at(16, 20));
    EXPECT_EQ(p.at(3, 11), original.at(3, 10));
    flip_vertical(p);
    EXPECT_EQ(p.values, original.values);
}

TEST(SwapColour, RecoloursEveryEqualPixelAndNothingElse) {
    Picture p;
    p.at(1, 1) = 5;
    p.at(16, 20) = 5;
    p.at(2, 1) = 5.5;
    p.at(3, 1) = 7;
    // The result is the number of pixels recoloured. Pixel (3, 1) already held 7 and is not
    // counted.
    EXPECT_EQ(swap_colour(p, 5, 7), 2);
    EXPECT_EQ(p.at(1, 1), 7);
    EXPECT_EQ(p.at(16, 20), 7);
    EXPECT_EQ(p.at(2, 1), 5.5);  // held as typed: 5.5 is not 5
    EXPECT_EQ(p.at(3, 1), 7);
    EXPECT_EQ(p.at(4, 1), 0);
    EXPECT_EQ(swap_colour(p, 5.5, 300), 1);
    EXPECT_EQ(p.at(2, 1), 300);  // no check here: drawing it is what fails
}

TEST(ColourSteps, StopAtTheEndsOfTheOfferedColours) {
    EXPECT_EQ(colour_up(249), 250);
    EXPECT_EQ(colour_up(250), 250);
    EXPECT_EQ(colour_down(1), 0);
    EXPECT_EQ(colour_down(0), 0);
    // A typed fraction must not be carried past the ends.
    EXPECT_EQ(colour_up(249.5), 249.5);
    // A step is taken if its result stays within 0 to 250: 248.5 may go up to 249.5, but 249.5
    // would reach 250.5 and 0.5 would fall to -0.5, so those stay put.
    EXPECT_EQ(colour_up(248.5), 249.5);
    EXPECT_EQ(colour_down(0.5), 0.5);
}

TEST(ColourAnswer, KeepsTheColourForEmptyOrOutOfRange) {
    struct Case {
        const char* answer;
        std::optional<double> colour;
    };
    // No value means that the old colour is kept. Limits apply to the number as typed, so 250.4 is
    // refused although it would round to 250. Text without a leading number is not refused but
    // counts as 0, unlike an empty answer.
    const Case cases[] = {{"", std::nullopt},
                          {"300", std::nullopt},
                          {"251", std::nullopt},
                          {"-1", std::nullopt},
                          {"-0.5", std::nullopt},
                          {"250", 250.0},
                          {"0", 0.0},
                          {"abc", 0.0},
                          {"12abc", 12.0},
                          {"7.5", 7.5},
                          {"250.4", std::nullopt},
                          {"1e2", 100.0}};
    for (const Case& c : cases) EXPECT_EQ(colour_from_answer(c.answer), c.colour) << c.answer;
}

TEST(MagnifiedPixel, MapsDriverCoordinatesToCells) {
    struct Case {
        int mx, my;
        std::optional<int> x, y;
    };
    // A cell is 16 driver units wide and 8 high, so x is mx / 16 + 1 and y is my / 8 + 1. The
    // point (255, 159) gives 16 and 20, the last cell; one unit further either way is outside.
    const Case cases[] = {
        {0, 0, 1, 1},
        {15, 7, 1, 1},
        {16, 8, 2, 2},
        {255, 159, 16, 20},
        {256, 0, std::nullopt, std::nullopt},
        {0, 160, std::nullopt, std::nullopt},
        {639, 199, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto place = magnified_pixel_at(c.mx, c.my);
        // This has to stop the test on a mismatch, because the lines below read the expected x and
        // y, which are empty for points outside.
        ASSERT_EQ(place.has_value(), c.x.has_value()) << c.mx << "," << c.my;
        if (place) {
            EXPECT_EQ(place->x, *c.x);
            EXPECT_EQ(place->y, *c.y);
        }
    }
}

TEST(ChooserColour, SevenRowsOfThirtyNine) {
    struct Case {
        int mx, my;
        std::optional<int> colour;
    };
    // The colour is 39 times the row plus the column, both from 0: column 16 of row 6 gives 6 * 39
    // + 16 = 250. Column 39 is not cut off, so it gives the same 39 as the start of the next row.
    const Case cases[] = {
        {0, 0, 0},
        {38 * 16, 0, 38},
        {39 * 16, 0, 39},  // right of column 39: first of the next row
        {39 * 16 + 15, 7, 39},
        {0, 8, 39},
        {16 * 16, 6 * 8, 250},           // the last colour
        {17 * 16, 6 * 8, std::nullopt},  // row 7 after 250
        {38 * 16, 6 * 8, std::nullopt},
        {0, 7 * 8, std::nullopt},  // below the seventh row
        {639, 199, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooser_colour_at(c.mx, c.my), c.colour) << c.mx << "," << c.my;
}

TEST(NumberValue, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that does not fit, so 3x is 3 and the unfinished
    // exponent in 5e is dropped. D works as an exponent letter like E, and a number too large to
    // hold gives 0 and not infinity.
    const Case cases[] = {{"12", 12},  {"  12", 12}, {"-3", -3}, {"+4", 4},   {"7.25", 7.25},
                          {".5", 0.5}, {"abc", 0},   {"", 0},    {"-", 0},    {"3x", 3},
                          {"2e1", 20}, {"2D1", 20},  {"5e", 5},  {"1e999", 0}};
    for (const Case& c : cases) EXPECT_EQ(number_value(c.text), c.value) << c.text;
}

TEST(ShownNumber, SignPlaceDigitsTrailingBlank) {
    struct Case {
        double value;
        const char* shown;
    };
    // The first place is a minus sign or a blank, and a blank always follows the digits. A zero
    // before the point is left out, so -0.25 is shown as "-.25 ".
    const Case cases[] = {{7, " 7 "},     {0, " 0 "},    {250, " 250 "},   {-2, "-2 "},
                          {7.5, " 7.5 "}, {0.5, " .5 "}, {-0.25, "-.25 "}, {53, " 53 "}};
    for (const Case& c : cases) EXPECT_EQ(shown_number(c.value), c.shown) << c.value;
}

TEST(Trimmed, DropsBlanksAtBothEnds) {
    EXPECT_EQ(trimmed("  TREE  "), "TREE");
    EXPECT_EQ(trimmed("   "), "");
    // Blanks inside the text stay.
    EXPECT_EQ(trimmed("A B"), "A B");
}

}  // namespace
}  // namespace pixshop

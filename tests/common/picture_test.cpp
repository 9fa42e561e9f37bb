// Picture lines: the colour characters, the pixel order, the recolouring of
// the map figure's sprites, and short or bad lines.
#include "common/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/error_recorder.h"

namespace common {
namespace {

// Checks the one-character-per-pixel coding of pictures from both ends: single colours through
// encode_colour and decode_character, then whole 320-character lines through encode_picture_line
// and decode_picture_line. The common rule is code = colour + 1, with colours 25 and 33 moved to
// 253 and 254. Failures are not thrown: ErrorRecorder gathers error numbers while the coder
// carries on, so the later tests check both the count of error 5 and the pixel that was put in
// place of the bad one.
TEST(ColourCharacters, EdgeCases) {
    struct Case {
        int colour;
        int code;
    };
    // Encoding and decoding agree on these.
    const Case both_ways[] = {{0, 1},   {24, 25}, {25, 253}, {26, 27},   {32, 33},  {33, 254},
                              {34, 35}, {9, 10},  {12, 13},  {250, 251}, {254, 255}};
    for (const auto& c : both_ways) {
        EXPECT_EQ(encode_colour(c.colour), c.code) << "colour " << c.colour;
        EXPECT_EQ(decode_character(c.code), c.colour) << "code " << c.code;
    }
    // Codes 26 and 34 are never written; read, they are plain.
    EXPECT_EQ(decode_character(26), 25);
    EXPECT_EQ(decode_character(34), 33);
}

TEST(ColourCharacters, NoColourWritesTheEndMarkOrAQuote) {
    // Stops at 250 because codes 253 and 254 already belong to colours 25 and 33; colour + 1 would
    // give colours 252 and 253 the same codes.
    for (int c = 0; c <= 250; ++c) {
        int code = encode_colour(c);
        EXPECT_NE(code, 26) << c;
        EXPECT_NE(code, 34) << c;
        EXPECT_EQ(decode_character(code), c) << c;
    }
}

TEST(ColourCharacters, ColoursWithoutACharacterAreError5) {
    ErrorRecorder errors;
    EXPECT_EQ(encode_colour(255), -1);
    EXPECT_EQ(encode_colour(-1), -1);
    EXPECT_EQ(errors.numbers, (std::vector<int>{5, 5}));
}

// Pixel k gets colour (first + k) % 251. With 320 pixels and 251 colours, one picture holds each
// colour at least once, whatever the start.
pc::Image picture_of_all_colours(int first) {
    pc::Image p;
    p.width = sprite_width;
    p.height = sprite_height;
    for (int k = 0; k < picture_line_length; ++k)
        p.pixels.push_back(static_cast<std::uint8_t>((first + k) % 251));
    return p;
}

TEST(PictureLine, EveryColourRoundTrips) {
    // The middle start is 251 - 69 = 182, which puts colour 0 at index 69 and ends the picture
    // exactly on colour 250.
    for (int first : {0, 251 - picture_line_length % 251, 100}) {
        pc::Image p = picture_of_all_colours(first);
        std::string line = encode_picture_line(p);
        ASSERT_EQ(line.size(), 320u);
        EXPECT_EQ(decode_picture_line(line, false).pixels, p.pixels);
    }
}

TEST(PictureLine, CharacterNumberOfAPixel) {
    // Pixel (x, y) is character 16 (y - 1) + x.
    struct Case {
        int x, y, k;
    };
    const Case cases[] = {{1, 1, 1}, {16, 1, 16}, {1, 2, 17}, {16, 20, 320}, {5, 3, 37}};
    for (const auto& c : cases) {
        std::string line(320, static_cast<char>(encode_colour(0)));
        line[static_cast<size_t>(c.k - 1)] = static_cast<char>(encode_colour(77));
        pc::Image p = decode_picture_line(line, false);
        EXPECT_EQ(p.at(c.x - 1, c.y - 1), 77) << c.x << "," << c.y;
        // Counting the marked pixels shows that the character reached no second position.
        int marked = 0;
        for (auto v : p.pixels) marked += v == 77;
        EXPECT_EQ(marked, 1);
    }
}

TEST(PictureLine, RecolourTurnsOnlyColourZeroTo20) {
    std::string line;
    for (int c : {0, 20, 1, 19, 21, 250}) line += static_cast<char>(encode_colour(c));
    line += std::string(320 - line.size(), static_cast<char>(encode_colour(0)));
    pc::Image plain = decode_picture_line(line, false);
    pc::Image recoloured = decode_picture_line(line, true);
    const int want[] = {20, 20, 1, 19, 21, 250};
    // Colour 20 stays 20 and its neighbours 19 and 21 are untouched, so after recolouring 0 and 20
    // can't be told apart.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(recoloured.pixels[static_cast<size_t>(i)], want[i]) << i;
    EXPECT_EQ(plain.pixels[0], 0);
    EXPECT_EQ(recoloured.pixels[319], 20);
}

// Each missing character reports error 5 once and copies the pixel before it: 300 characters give
// 20 errors. With recolouring, the copied 0 ends up as 20. An empty line has no pixel to copy and
// starts from colour 0.
TEST(PictureLine, ShortLineRepeatsThePreviousPixel) {
    struct Case {
        std::string line;
        bool recolour;
        int errors;
        int last;  // colour of the missing pixels
    };
    const std::string c7(1, static_cast<char>(encode_colour(7)));
    const std::string c0(1, static_cast<char>(encode_colour(0)));
    const Case cases[] = {
        {std::string(300, c7[0]), false, 20, 7},
        {std::string(319, c7[0]) + c0, false, 0, 0},
        {c7 + c0, false, 318, 0},
        {c7 + c0, true, 318, 20},
        {"", false, 320, 0},
    };
    for (const auto& c : cases) {
        ErrorRecorder errors;
        pc::Image p = decode_picture_line(c.line, c.recolour);
        EXPECT_EQ(errors.numbers, std::vector<int>(static_cast<size_t>(c.errors), 5));
        EXPECT_EQ(p.pixels[319], c.last) << "line of " << c.line.size();
        EXPECT_EQ(p.width, 16);
        EXPECT_EQ(p.height, 20);
    }
}

TEST(PictureLine, ByteZeroHasNoColourAndKeepsThePixelBefore) {
    ErrorRecorder errors;
    std::string line(320, static_cast<char>(encode_colour(40)));
    line[10] = '\0';
    pc::Image p = decode_picture_line(line, false);
    EXPECT_EQ(errors.numbers, std::vector<int>{5});
    // Colour 40 comes from index 9, and decoding goes on in step after the bad byte.
    EXPECT_EQ(p.pixels[10], 40);
}

TEST(PictureLine, Colour255KeepsTheLineLength) {
    ErrorRecorder errors;
    pc::Image p = picture_of_all_colours(0);
    p.pixels[5] = 255;
    std::string line = encode_picture_line(p);
    EXPECT_EQ(line.size(), 320u);
    EXPECT_EQ(errors.numbers, std::vector<int>{5});
    // The encoder has reported the error but still filled the place, with a character that reads
    // back as pixel 4. Dropping it would shift the later pixels by one.
    EXPECT_EQ(decode_picture_line(line, false).pixels[5], p.pixels[4]);
}

}  // namespace
}  // namespace common

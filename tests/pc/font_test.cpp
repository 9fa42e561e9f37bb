// The embedded code page 437 fonts: every one of the 256 codes has its glyph
// (the graphic characters 1 to 31 included) in both sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "pc/core.h"

namespace {

using pc::core::font_8x16;
using pc::core::font_8x8;

bool blank(const std::uint8_t* rows, int n) {
    for (int r = 0; r < n; ++r)
        if (rows[r]) return false;
    return true;
}

TEST(Font, EveryCodeButTheBlanksHasADistinctGlyphInBothSizes) {
    const std::set<int> blanks = {0, 32, 255};
    std::set<std::vector<std::uint8_t>> seen16, seen8;
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(blank(font_8x16[code], 16), blanks.count(code) == 1) << "8x16 code " << code;
        EXPECT_EQ(blank(font_8x8[code], 8), blanks.count(code) == 1) << "8x8 code " << code;
        if (blanks.count(code)) continue;
        EXPECT_TRUE(seen16.insert({font_8x16[code], font_8x16[code] + 16}).second)
            << "8x16 code " << code;
        seen8.insert({font_8x8[code], font_8x8[code] + 8});
    }
    EXPECT_GT(seen8.size(), 240u);  // a few squeezed 8x8 glyphs may coincide
}

int lit(const std::uint8_t* rows, int n) {
    int count = 0;
    for (int r = 0; r < n; ++r) count += __builtin_popcount(rows[r]);
    return count;
}

TEST(Font, ShapesOfTheBlockAndLineCharacters) {
    for (int r = 0; r < 16; ++r) EXPECT_EQ(font_8x16[219][r], 0xFF);  // full block
    for (int r = 0; r < 8; ++r) EXPECT_EQ(font_8x8[219][r], 0xFF);
    EXPECT_TRUE(blank(font_8x16[220], 8));  // lower half block
    EXPECT_EQ(font_8x16[220][15], 0xFF);
    EXPECT_TRUE(blank(font_8x16[223] + 8, 8));  // upper half block
    // Light, medium, dark shade: ever more ink.
    EXPECT_LT(lit(font_8x16[176], 16), lit(font_8x16[177], 16));
    EXPECT_LT(lit(font_8x16[177], 16), lit(font_8x16[178], 16));
    // A horizontal double line spans the cell; a vertical one every row.
    int full_rows = 0;
    for (int r = 0; r < 16; ++r) full_rows += font_8x16[205][r] == 0xFF;
    EXPECT_EQ(full_rows, 2);
    for (int r = 0; r < 16; ++r) EXPECT_NE(font_8x16[186][r], 0);
}

TEST(Font, TheHeartOfTheStatusBarIsSymmetric) {
    for (const auto* glyph : {font_8x16[3], font_8x8[3]}) {
        const int rows = glyph == font_8x16[3] ? 16 : 8;
        EXPECT_GT(lit(glyph, rows), 10);
        for (int r = 0; r < rows; ++r) {
            // Mirror the left seven columns: a heart is symmetric about column 3.
            const std::uint8_t row = glyph[r] & 0xFE;
            std::uint8_t mirrored = 0;
            for (int c = 0; c < 7; ++c)
                if (row & (0x80 >> c)) mirrored |= static_cast<std::uint8_t>(0x80 >> (6 - c));
            EXPECT_EQ(row, mirrored) << "row " << r;
        }
    }
}

}  // namespace

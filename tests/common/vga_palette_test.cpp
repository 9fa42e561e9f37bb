// The tools' copy of the VGA default palette agrees with what the emulated
// PC loads at the switch to graphics.
#include "common/vga_palette.h"

#include <gtest/gtest.h>

#include "pc/pc.h"

TEST(VgaPalette, MatchesTheEmulatedPc) {
    pc::screen(pc::Mode::graphics320x200);
    const auto& ours = common::vga_default_palette();
    for (int i = 0; i < 256; ++i) {
        pc::Rgb theirs = pc::palette_entry(i);
        EXPECT_EQ(ours[static_cast<size_t>(i)].r, theirs.r) << i;
        EXPECT_EQ(ours[static_cast<size_t>(i)].g, theirs.g) << i;
        EXPECT_EQ(ours[static_cast<size_t>(i)].b, theirs.b) << i;
    }
    EXPECT_EQ(common::dac_to_8bit(63), 255);
    EXPECT_EQ(common::dac_to_8bit(0), 0);
    EXPECT_EQ(common::dac_to_8bit(42), 170);
}

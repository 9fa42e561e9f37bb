// Video rules: text-mode colours and attributes, printing, wrapping and
// scrolling, the mode-13h palette, the DAC ports, the viewport and GET/PUT.
#include "pc/internal.h"
#include "tests/pc/pc_fixture.h"

namespace {

using pctest::run_program;

struct ColourCase {
    int fg, bg;
    std::uint8_t attribute;
};

TEST(TextColour, ForegroundModSixteenBlinksFromSixteenBackgroundModEight) {
    const ColourCase cases[] = {
        {7, 0, 0x07},  {15, 1, 0x1F}, {30, 0, 0x8E},  // 30: blinking yellow
        {14, 10, 0x2E},                               // background 10 shows as green
        {15, 9, 0x1F}, {15, 12, 0x4F}, {16, 0, 0x80}, {31, 7, 0xFF},
    };
    for (const auto& c : cases) {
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

}  // namespace

// The browser backend's key mapping, pointer overlay and stored PNG writer,
// checked natively.
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "pc/backends/pointer.h"
#include "pc/backends/browser/browser_frame.h"
#include "pc/backends/browser/browser_keys.h"
#include "tests/support/scratch_dir.h"

namespace {

using pc::browser::KeyPress;

// An extended key is two characters, a NUL and the scan code. The NUL is built by count because a
// "\0" literal would convert to an empty string.
std::string ext(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

TEST(BrowserKeys, DomKeysBecomeTheKeysInkeyGives) {
    struct Case {
        KeyPress press;
        std::string key;
    };
    auto shift = [](const char* k) {
        KeyPress p{k};
        p.shift = true;
        return p;
    };
    auto ctrl = [](const char* k) {
        KeyPress p{k};
        p.ctrl = true;
        return p;
    };
    // The control letters give their place in the alphabet, in either case: c is 3 and Z is 26.
    // The two-byte entry near the end is a single UTF-8 character, so a key name longer than one
    // byte is not always a named key.
    const Case cases[] = {
        {{"a"}, "a"},
        {shift("A"), "A"},
        {{"#"}, "#"},
        {{" "}, " "},
        {{"Enter"}, "\r"},
        {{"Escape"}, "\x1b"},
        {{"Backspace"}, "\b"},
        {{"Tab"}, "\t"},
        {shift("Tab"), ext(15)},
        {{"ArrowUp"}, ext(72)},
        {{"ArrowDown"}, ext(80)},
        {{"ArrowLeft"}, ext(75)},
        {{"ArrowRight"}, ext(77)},
        {{"Home"}, ext(71)},
        {{"End"}, ext(79)},
        {{"PageUp"}, ext(73)},
        {{"PageDown"}, ext(81)},
        {{"Insert"}, ext(82)},
        {{"Delete"}, ext(83)},
        {{"F1"}, ext(59)},
        {{"F10"}, ext(68)},
        {ctrl("c"), "\x03"},
        {ctrl("Z"), "\x1a"},
        // nothing the program could read
        {{"F11"}, ""},
        {{"F12"}, ""},
        {{"Shift"}, ""},
        {{"Dead"}, ""},
        {{"\xc3\xa9"}, ""},
        {ctrl("1"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::browser::key_for_press(c.press), c.key) << c.press.key;
    // The same "a" that gave a character in the table gives nothing once meta is held.
    KeyPress meta{"a"};
    meta.meta = true;
    EXPECT_EQ(pc::browser::key_for_press(meta), "");
}

TEST(BrowserKeys, TheBrowserKeepsItsOwnShortcuts) {
    KeyPress reload{"r"};
    reload.ctrl = true;
    EXPECT_TRUE(pc::browser::browser_keeps(reload));
    EXPECT_TRUE(pc::browser::browser_keeps(KeyPress{"F12"}));
    EXPECT_TRUE(pc::browser::browser_keeps(KeyPress{"F11"}));
    // F5 and Tab must reach the program although browsers have uses of their own for them; only
    // the combinations above are left to the browser.
    for (const char* k : {"a", "Enter", "Tab", "F5", "Backspace", "ArrowUp"})
        EXPECT_FALSE(pc::browser::browser_keeps(KeyPress{k})) << k;
}

// A frame of one colour, 0xRRGGBB per pixel, stored row by row, so pixel (x, y) is at y * w + x.
pc::detail::Frame frame(int w, int h, std::uint32_t rgb) {
    pc::detail::Frame f;
    f.width = w;
    f.height = h;
    f.rgb.assign(static_cast<size_t>(w) * h, rgb);
    return f;
}

TEST(BrowserFrame, PointerInvertsTheTextCellAndDrawsTheArrowInGraphics) {
    pc::detail::Frame text = frame(720, 400, 0xFFFFFF);
    // In text mode a cell is 9 by 16 pixels (720 / 80 and 400 / 25). The pointer at (27, 32) is on
    // the corner of a cell that covers x 27 to 35 and y 32 to 47.
    pc::detail::draw_pointer(text, {true, true, 9 * 3, 16 * 2});
    EXPECT_EQ(text.rgb[static_cast<size_t>(32 * 720 + 27)], 0x000000u);  // the cell's corner
    EXPECT_EQ(text.rgb[static_cast<size_t>(47 * 720 + 35)], 0x000000u);  // and its last pixel
    EXPECT_EQ(text.rgb[static_cast<size_t>(48 * 720 + 27)], 0xFFFFFFu);  // the cell below
    pc::detail::Frame g = frame(320, 200, 0x0000AA);
    // With the tip at 318 only columns 318 and 319 are left in the row; an arrow drawn without
    // clipping would run on into the start of the next row.
    pc::detail::draw_pointer(g, {true, false, 318, 10});              // clipped at the right edge
    EXPECT_EQ(g.rgb[static_cast<size_t>(10 * 320 + 318)], 0x000000u);  // the tip
    EXPECT_EQ(g.rgb[static_cast<size_t>(13 * 320 + 319)], 0xFFFFFFu);  // inside the arrow
    pc::detail::Frame hidden = frame(320, 200, 0x0000AA);
    pc::detail::draw_pointer(hidden, {false, false, 10, 10});
    // A pointer that is not shown must leave the whole frame as it was, so all pixels are
    // compared.
    EXPECT_EQ(hidden.rgb, frame(320, 200, 0x0000AA).rgb);
}

TEST(BrowserFrame, CanvasBytesAreRedGreenBlueOpaque) {
    std::vector<std::uint32_t> out;
    pc::browser::to_rgba(frame(1, 1, 0x123456), out);
    ASSERT_EQ(out.size(), 1u);
    // The words are looked at as bytes because the canvas takes them in memory order; on a
    // little-endian machine the same pixel is the number 0xFF563412.
    const auto* bytes = reinterpret_cast<const unsigned char*>(out.data());
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    EXPECT_EQ(bytes[3], 0xFF);
}

// The pixels libpng reads back from a file.
pc::detail::Frame read_png(const std::string& path) {
    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set, so this comes before
    // the first call.
    image.version = PNG_IMAGE_VERSION;
    pc::detail::Frame f;
    // A failed read returns an empty frame of width 0, which the size checks in the test then
    // report.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return f;
    // The format must be chosen before the buffer is sized, since PNG_IMAGE_SIZE works from it;
    // here it gives three bytes a pixel without row padding.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return f;
    f.width = static_cast<int>(image.width);
    f.height = static_cast<int>(image.height);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        f.rgb.push_back(static_cast<std::uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    return f;
}

// The test writes its files under relative names, so it runs in the fixture's scratch directory.
class BrowserPng : public qp6test::InScratchDir {};

TEST_F(BrowserPng, StoredPngReadsBackAsTheSamePixels) {
    // the text mode's size spans several stored blocks; 1 x 1 is one tiny one
    for (auto [w, h] : {std::pair{720, 400}, std::pair{320, 200}, std::pair{1, 1}}) {
        pc::detail::Frame f = frame(w, h, 0);
        // The multiplier scatters the colours, so a lost, repeated or shifted pixel shows up in
        // the comparison: pixel 0 is 0 and pixel 1 is already 0x3779B1.
        for (size_t i = 0; i < f.rgb.size(); ++i)
            f.rgb[i] = static_cast<std::uint32_t>((i * 2654435761u) & 0xFFFFFF);
        const std::string path = "f" + std::to_string(w) + ".png";
        ASSERT_TRUE(pc::detail::write_png(path, f));
        const pc::detail::Frame back = read_png(path);
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.rgb, f.rgb) << w << "x" << h;
    }
    // No directory "none" is made here, so the file cannot be opened and the writer has to report
    // failure.
    EXPECT_FALSE(pc::detail::write_png("none/x.png", frame(2, 2, 0)));
}

}  // namespace

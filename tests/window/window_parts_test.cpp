// The window backend's parts that need no display: the 4:3 letterbox, sharp
// scaling, the pointer overlay, PNG screenshots, the key mapping and the
// session recorder.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pc/harness/record.h"
#include "pc/backends/pointer.h"
#include "pc/backends/window/sdl_frame.h"
#include "pc/backends/window/sdl_fullscreen.h"
#include "pc/backends/window/sdl_keys.h"

namespace {

// A scratch name of this process, so that test runs side by side never meet.
std::filesystem::path scratch_path(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

using pc::detail::Frame;
namespace sdl = pc::sdl;

// The three channels are equal and the grey steps by 7 per column and 13 per row, modulo 256, so
// neighbouring pixels always differ and a copy shifted by one pixel shows. Pixel (39, 0) is 273 &
// 0xFF = 17, that is 0x111111.
Frame pattern(int w, int h) {
    Frame f;
    f.width = w;
    f.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f.rgb.push_back(static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF) * 0x010101);
    return f;
}

// Fullscreen through a window manager that is not there leaves SDL drawing
// for the display into a window that stayed small: without one, the window
// covers the display itself.
TEST(Fullscreen, WithoutAWindowManagerTheWindowCoversTheDisplay) {
    using pc::sdl::FullscreenWay;
    struct Case {
        const char* driver;
        bool decorated;
        FullscreenWay way;
    };
    // Only x11 without decorations covers the display; the same missing decorations on another
    // driver still give the desktop way.
    const Case cases[] = {
        {"x11", true, FullscreenWay::desktop},
        {"x11", false, FullscreenWay::cover_display},
        {"wayland", false, FullscreenWay::desktop},
        {"dummy", false, FullscreenWay::desktop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pc::sdl::fullscreen_way(c.driver, c.decorated), c.way)
            << c.driver << " " << c.decorated;
}

TEST(Letterbox, LargestCentred4x3Rectangle) {
    // At 1920 x 1080 the height limits: 1080 * 4 / 3 = 1440 wide, leaving (1920 - 1440) / 2 = 240
    // on each side. At 321 x 240 the single spare column halves to 0, so the picture starts at the
    // left edge. With no width the whole rectangle is zero, y included.
    struct Case {
        int w, h;
        sdl::Rect r;
    } cases[] = {
        {960, 720, {0, 0, 960, 720}},    {1920, 1080, {240, 0, 1440, 1080}},
        {800, 1000, {0, 200, 800, 600}}, {321, 240, {0, 0, 320, 240}},
        {0, 600, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        sdl::Rect r = sdl::letterbox_4x3(c.w, c.h);
        EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
    }
}

// The factor is the larger of the two ratios, rounded up: 960 / 320 = 3 and 720 / 200 = 3.6 give
// 4. It stays at least 1 when the target is smaller than the frame, and stops at 8 where the
// ratios alone would ask for 500.
TEST(SharpScaling, IntegerStageCoversTheTargetThenLinearShrinksALittle) {
    EXPECT_EQ(sdl::integer_factor(320, 200, 960, 720), 4);  // 720 / 200 rounds up
    EXPECT_EQ(sdl::integer_factor(720, 400, 960, 720), 2);
    EXPECT_EQ(sdl::integer_factor(320, 200, 100, 100), 1);
    EXPECT_EQ(sdl::integer_factor(320, 200, 100000, 100000), 8);
}

TEST(SharpScaling, GraphicsScreenshotIsExactBlocksOfFiveBySix) {
    Frame in = pattern(320, 200);
    Frame out = sdl::scale_sharp(in, sdl::screenshot_width, sdl::screenshot_height);
    // The sizes are asserted first because the loops below index by them.
    ASSERT_EQ(out.width, 1600);
    ASSERT_EQ(out.height, 1200);
    // Steps of 7 and 3 share no factor with the block's 6 rows and 5 columns, so the samples fall
    // on every offset within a block without visiting each pixel.
    for (int y = 0; y < out.height; y += 7)
        for (int x = 0; x < out.width; x += 3)
            ASSERT_EQ(out.rgb[static_cast<size_t>(y) * out.width + x],
                      in.rgb[static_cast<size_t>(y / 6) * 320 + x / 5])
                << x << "," << y;
}

// 720 to 1600 is no whole factor, so blocks cannot be exact here. The colours meet at output
// column 800, and the samples at 10 and 1590 lie far from any blending there.
TEST(SharpScaling, TextFrameKeepsItsColoursAndAspect) {
    Frame in;
    in.width = 720;
    in.height = 400;
    in.rgb.assign(720 * 400, 0x0000AA);
    for (int y = 0; y < 400; ++y)
        for (int x = 360; x < 720; ++x) in.rgb[static_cast<size_t>(y) * 720 + x] = 0xFFFF55;
    Frame out = sdl::scale_sharp(in, 1600, 1200);
    EXPECT_EQ(out.rgb[600 * 1600 + 10], 0x0000AAu);
    EXPECT_EQ(out.rgb[600 * 1600 + 1590], 0xFFFF55u);
}

// Cells are 9 x 16 pixels. The expected colours follow from the colour number, not from RGB: its
// low three bits flip and the bright bit is dropped, so 0001 becomes 0110 and 1111 becomes 0000.
// Inverting 0x0000AA as RGB would give 0xFFFF55 instead.
TEST(Pointer, TextModeInvertsTheCellsColours) {
    Frame f;
    f.width = 720;
    f.height = 400;
    f.rgb.assign(720 * 400, 0x0000AA);       // blue background
    f.rgb[16 * 720 + 9 * 3 + 1] = 0xFFFFFF;  // one bright white pixel in cell (3, 1)
    // The pointer is visible and in text mode, at pixel (31, 21). That is inside the cell, not at
    // its corner: 31 / 9 = 3 and 21 / 16 = 1, rounded down.
    pc::detail::PointerView p{true, true, 9 * 3 + 4, 16 + 5};
    pc::detail::draw_pointer(f, p);
    EXPECT_EQ(f.rgb[16 * 720 + 9 * 3], 0xAA5500u);      // blue (1) -> brown (6)
    EXPECT_EQ(f.rgb[16 * 720 + 9 * 3 + 1], 0x000000u);  // white (15) -> black (0)
    EXPECT_EQ(f.rgb[31 * 720 + 9 * 3 + 8], 0xAA5500u);  // the cell's last pixel
    EXPECT_EQ(f.rgb[32 * 720 + 9 * 3], 0x0000AAu);      // the cell below: untouched
    EXPECT_EQ(f.rgb[16 * 720 + 9 * 4], 0x0000AAu);      // the cell beside: untouched
}

TEST(Pointer, GraphicsArrowIsClippedAndHiddenPointerDrawsNothing) {
    Frame f = pattern(320, 200);
    Frame before = f;
    pc::detail::draw_pointer(f, {false, false, 10, 10});
    EXPECT_EQ(f.rgb, before.rgb);
    pc::detail::draw_pointer(f, {true, false, 318, 198});  // mostly off the screen: no overrun
    // The pattern has 0xC0C0C0 here, so black can only come from the arrow.
    EXPECT_EQ(f.rgb[198 * 320 + 318], 0x000000u);   // the tip is outline
    pc::detail::draw_pointer(f, {true, false, 10, 10});
    EXPECT_EQ(f.rgb[12 * 320 + 11], 0xFFFFFFu);                  // filled inside
    // The comparison is with the copy, since f already carries the arrow drawn in the corner.
    EXPECT_EQ(f.rgb[10 * 320 + 12], before.rgb[10 * 320 + 12]);  // right of the tip: untouched
}

TEST(Screenshot, WritesAPngOfTheFrameAndLeavesNothingOnFailure) {
    std::filesystem::path dir = scratch_path("qp6-speaker-png");
    std::filesystem::create_directories(dir);
    std::string path = (dir / "shot.png").string();
    Frame f = pattern(40, 30);
    // The pattern is grey and would hide swapped channels; this pixel has three different ones.
    f.rgb[0] = 0x123456;
    ASSERT_TRUE(sdl::write_png(path, f));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    // The format must be set before PNG_IMAGE_SIZE, which depends on it. RGB makes three bytes a
    // pixel, so pixel n starts at byte 3 * n.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 40u);
    EXPECT_EQ(image.height, 30u);
    EXPECT_EQ(pixels[0], 0x12);
    EXPECT_EQ(pixels[1], 0x34);
    EXPECT_EQ(pixels[2], 0x56);
    EXPECT_EQ(pixels[3 * 39], f.rgb[39] & 0xFF);
    EXPECT_FALSE(sdl::write_png((dir / "no-such-dir" / "x.png").string(), f));
    // A frame without pixels is refused, and no empty file stays behind.
    EXPECT_FALSE(sdl::write_png((dir / "empty.png").string(), Frame{}));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    std::filesystem::remove_all(dir);
}

// The zero byte is added by count, because a C string starting with it would be read as empty.
// ext(72) is the two bytes 0 and 'H'.
std::string ext(int scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

// A key that types a character gives an empty code, as its character comes through text input; the
// keypad's 8 does so only with Num Lock on, and is Up otherwise. Ctrl with a letter gives its
// place in the alphabet, so Ctrl+C is 3.
TEST(Keys, HostKeysGiveTheBufferCodes) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        std::string code;
    } cases[] = {
        {SDLK_UP, 0, ext(72)},       {SDLK_LEFT, 0, ext(75)},
        {SDLK_RIGHT, 0, ext(77)},    {SDLK_DOWN, 0, ext(80)},
        {SDLK_END, 0, ext(79)},      {SDLK_DELETE, 0, ext(83)},
        {SDLK_HOME, 0, ext(71)},     {SDLK_PAGEUP, 0, ext(73)},
        {SDLK_PAGEDOWN, 0, ext(81)}, {SDLK_INSERT, 0, ext(82)},
        {SDLK_F1, 0, ext(59)},       {SDLK_F10, 0, ext(68)},
        {SDLK_RETURN, 0, "\r"},      {SDLK_KP_ENTER, 0, "\r"},
        {SDLK_ESCAPE, 0, "\x1b"},    {SDLK_BACKSPACE, 0, "\b"},
        {SDLK_TAB, 0, "\t"},         {SDLK_KP_8, 0, ext(72)},
        {SDLK_KP_3, 0, ext(81)},     {SDLK_KP_PERIOD, 0, ext(83)},
        {SDLK_KP_8, KMOD_NUM, ""},   {SDLK_a, 0, ""},
        {SDLK_SPACE, 0, ""},         {SDLK_c, KMOD_LCTRL, "\x03"},
        {SDLK_F12, 0, ""},           {SDLK_TAB, KMOD_LSHIFT, ext(15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdl::key_for_press(c.key, c.mod), c.code)
            << SDL_GetKeyName(c.key) << " " << c.mod;
}

TEST(Keys, WindowKeysAreTheWindowsOwn) {
    EXPECT_EQ(sdl::window_key(SDLK_RETURN, KMOD_LALT), sdl::WindowKey::toggle_fullscreen);
    EXPECT_EQ(sdl::window_key(SDLK_F11, 0), sdl::WindowKey::toggle_fullscreen);
    EXPECT_EQ(sdl::window_key(SDLK_F12, 0), sdl::WindowKey::screenshot);
    EXPECT_EQ(sdl::window_key(SDLK_RETURN, 0), sdl::WindowKey::none);
    EXPECT_EQ(sdl::window_key(SDLK_F10, KMOD_LALT), sdl::WindowKey::none);
}

TEST(Keys, TextInputKeepsTheCaseTypedAndDropsWhatDosCannotType) {
    EXPECT_EQ(sdl::keys_for_text("aB 7#"), "aB 7#");
    // Both bytes of the UTF-8 character are dropped, and the text after it is kept.
    EXPECT_EQ(sdl::keys_for_text("\xc3\xa9x"), "x");  // é has no ASCII key
    EXPECT_EQ(sdl::keys_for_text(""), "");
}

// Codes 1 to 26 are Ctrl with a letter, except where a key has its own name: 13 is Enter, not
// Ctrl+M. 0x1c lies past Ctrl+Z and gets an empty name, as do an unlisted scan code and a plain
// two-character string.
TEST(Recording, KeyNamesAreTheScriptsWords) {
    struct Case {
        std::string key;
        std::string name;
    } cases[] = {
        {"\r", "Enter"},    {"\x1b", "Esc"},     {" ", "Space"},      {"\b", "Backspace"},
        {"\t", "Tab"},      {ext(72), "Up"},     {ext(80), "Down"},   {ext(75), "Left"},
        {ext(77), "Right"}, {ext(71), "Home"},   {ext(79), "End"},    {ext(73), "PgUp"},
        {ext(81), "PgDn"},  {ext(82), "Insert"}, {ext(83), "Delete"}, {ext(59), "F1"},
        {ext(68), "F10"},   {"q", "q"},          {"Q", "Q"},          {"7", "7"},
        {"\x03", "Ctrl+C"}, {"\x1a", "Ctrl+Z"}, {"\x19", "Ctrl+Y"}, {"\x1c", ""},
        {ext(30), ""},       {"ab", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pc::record::script_key_name(c.key), c.name) << c.name;
}

// Each wait is the rounded time since the start minus the waits already written. Up comes at
// 250.6, rounded to 251, although the gap from the first key is only 250.2; the button at 300 then
// waits 300 - 251 = 49. The waits add up to 1000, exactly the time from 1000 to 2000.
TEST(Recording, WritesAScriptWithWaitsThatDoNotDrift) {
    std::filesystem::path path = scratch_path("qp6-speaker-record.txt");
    {
        // The inner scope destroys the recorder before the file is read back.
        pc::record::Recorder r;
        ASSERT_TRUE(r.open(path.string(), 1000));
        r.key("a", 1000.4);
        r.key(ext(72), 1250.6);
        r.mouse(320, 96, 1251.2);
        r.mouse(320, 96, 1300);  // no change: nothing written
        r.buttons(1, 1300);
        // The argument is the whole button state, 1 for left and 2 for right, and only changed
        // bits are written: 1 to 3 is "down right" alone, while 3 to 0 gives two lines with no
        // wait between them.
        r.buttons(3, 1400);
        r.buttons(0, 1500.3);
        // The key left out writes no wait either, so the next one covers the full 500 since the
        // buttons were released.
        r.key("\x1c", 1600);  // cannot be named: left out
        r.key("\r", 2000);
        r.quit(2000);
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "# recorded session\nkey a\nwait 251\nkey Up\nmouse 320 96\nwait 49\ndown left\n"
              "wait 100\ndown right\nwait 100\nup left\nup right\nwait 500\nkey Enter\nquit\n");
    std::filesystem::remove(path);
}

}  // namespace

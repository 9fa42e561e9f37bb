// VGA: the 80x25 colour text mode and mode 13h (320x200, 256 colours) with
// its 40x25 text grid, the DAC palette, the viewport, GET/PUT, and the frame
// a person sees (render_frame) for the backends and snapshots.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pc/core.h"

namespace pc {

namespace core {

// Built once, out of line: the accessor stays a test and a load.
[[gnu::noinline]] static Video* build_video() {
    static Video v;
    return &v;
}
Video& video() {
    static Video* const v = build_video();
    return *v;
}

// Mode 13h has 40 columns because its glyphs are 8 pixels wide, and 320 / 8 = 40.
int text_columns() {
    return video().mode == Mode::text80x25 ? 80 : 40;
}

void reset_video(Mode mode) {
    Video& v = video();
    // A switch to the mode the screen is in, already cleared, shows the same
    // picture: the window has nothing new to draw.
    const Mode old_mode = v.mode;
    const auto old_palette = v.palette;
    // This has to be tested before the fills below overwrite the old contents. It covers the text
    // cells and the pixels whatever the mode, and expects the same blank cell, attribute 0x07,
    // that the reset writes.
    const bool was_blank =
        std::all_of(v.text.begin(), v.text.end(),
                    [](TextCell c) { return c.code == ' ' && c.attribute == 0x07; }) &&
        std::all_of(v.pixels.begin(), v.pixels.end(), [](std::uint8_t p) { return p == 0; });
    v.mode = mode;
    v.palette = mode == Mode::graphics320x200 ? vga_default_palette() : text_mode_palette();
    v.dac_index = 0;
    v.dac_component = 0;
    // In text mode 7 on background 0 gives attribute 0x07, the one the cells are filled with
    // below.
    v.fg = mode == Mode::graphics320x200 ? 15 : 7;
    v.bg = 0;
    // Row and column count from 1, so array indexes subtract 1 from each.
    v.row = v.col = 1;
    v.text.fill(TextCell{' ', 0x07});
    std::fill(v.pixels.begin(), v.pixels.end(), 0);
    v.grid_chars.fill(0);
    v.view_x1 = 0, v.view_y1 = 0, v.view_x2 = 319, v.view_y2 = 199;
    const bool same_palette = std::equal(
        old_palette.begin(), old_palette.end(), v.palette.begin(),
        [](Rgb x, Rgb y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
    if (old_mode != mode || !same_palette || !was_blank) ++v.generation;
}

}  // namespace core

using namespace core;

namespace {

bool in_range(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

bool same_cell(TextCell a, TextCell b) {
    return a.code == b.code && a.attribute == b.attribute;
}

// The screen generation moves only when what a person sees changes: a
// program that reprints its status line on every pass changes nothing, and
// the window has nothing to draw.
void touched(bool changed) {
    if (changed) ++video().generation;
}

// Packs the colours into a VGA attribute byte: foreground in bits 0 to 3, background in bits 4 to
// 6, blink in bit 7. A foreground of 16 or more asks for blinking: fg 20 on bg 1 gives 0x10 | 0x04
// | 0x80 = 0x94.
std::uint8_t text_attribute(const Video& v) {
    return static_cast<std::uint8_t>(((v.bg & 7) << 4) | (v.fg & 15) | (v.fg >= 16 ? 0x80 : 0));
}

// Moves the picture up one text row and blanks the last one. The cursor is left to the caller.
void scroll_up() {
    Video& v = video();
    bool changed = false;
    if (v.mode == Mode::text80x25) {
        const TextCell blank{' ', static_cast<std::uint8_t>((v.bg & 7) << 4 | (v.fg & 15))};
        // Nothing changes when each row already equals the one below it and the last row is blank.
        // The comparison must come before the move, which destroys the old contents.
        changed = !std::equal(v.text.begin() + 80, v.text.end(), v.text.begin(), same_cell) ||
                  !std::all_of(v.text.end() - 80, v.text.end(),
                               [&](TextCell c) { return same_cell(c, blank); });
        std::move(v.text.begin() + 80, v.text.end(), v.text.begin());
        std::fill(v.text.end() - 80, v.text.end(), blank);
    } else {
        // A text row is 8 pixel lines here, so 320 * 8 bytes. The grid's characters move along
        // with the pixels to keep the two in step.
        changed = !std::equal(v.pixels.begin() + 320 * 8, v.pixels.end(), v.pixels.begin()) ||
                  !std::all_of(v.pixels.end() - 320 * 8, v.pixels.end(),
                               [](std::uint8_t p) { return p == 0; });
        std::move(v.pixels.begin() + 320 * 8, v.pixels.end(), v.pixels.begin());
        std::fill(v.pixels.end() - 320 * 8, v.pixels.end(), 0);
        std::move(v.grid_chars.begin() + 40, v.grid_chars.end(), v.grid_chars.begin());
        std::fill(v.grid_chars.end() - 40, v.grid_chars.end(), 0);
    }
    if (changed) ++v.generation;
}

void new_line() {
    Video& v = video();
    // Decided before the cursor moves. From column 1 of row 25 it ends up where it was, so there
    // just the scroll can change the picture, and scroll_up counts that itself.
    touched(v.input_cursor && (v.col != 1 || v.row < 25));
    v.col = 1;
    if (++v.row > 25) {
        scroll_up();
        v.row = 25;
    }
}

// Each font row's eight pixels as a mask of whole bytes, leftmost first: a
// glyph row is drawn as one 8-byte word (the status bar is written anew on
// every pass of a level).
struct RowMasks {
    std::uint8_t bytes[256][8];
};
constexpr RowMasks make_row_masks() {
    RowMasks m{};
    // Bit 7 is the leftmost pixel: 0xA0 gives FF 00 FF 00 00 00 00 00.
    for (int bits = 0; bits < 256; ++bits)
        for (int c = 0; c < 8; ++c) m.bytes[bits][c] = (bits & (0x80 >> c)) ? 0xFF : 0;
    return m;
}
constexpr RowMasks row_masks = make_row_masks();

// True when a pixel changed.
bool draw_glyph(int row, int col, std::uint8_t code) {
    // Expects a row of 1 to 25 and a column of 1 to 40. The viewport plays no part: text goes to
    // the whole screen.
    Video& v = video();
    const int x0 = (col - 1) * 8, y0 = (row - 1) * 8;
    // The multiplication repeats the colour in all eight bytes: colour 15 becomes
    // 0x0F0F0F0F0F0F0F0F. As the bytes are all equal, the machine's byte order does not matter.
    const std::uint64_t fill = 0x0101010101010101ULL * static_cast<std::uint8_t>(v.fg & 255);
    bool changed = false;
    for (int r = 0; r < 8; ++r) {
        std::uint64_t mask, have;
        std::memcpy(&mask, row_masks.bytes[font_8x8[code][r]], 8);
        // Row 2, column 3 gives y0 = 8 and x0 = 16, so its first line starts at 8 * 320 + 16 =
        // 2576.
        std::uint8_t* p = &v.pixels[static_cast<size_t>((y0 + r) * 320 + x0)];
        std::memcpy(&have, p, 8);
        // Pixels outside the glyph become 0, so graphics text overwrites its whole cell with a
        // background of colour 0, whatever v.bg holds.
        const std::uint64_t want = mask & fill;
        changed |= have != want;
        std::memcpy(p, &want, 8);
    }
    v.grid_chars[static_cast<size_t>((row - 1) * 40 + col - 1)] = code;
    return changed;
}

void put_char(std::uint8_t code) {
    Video& v = video();
    // The wrap waits for the next character. After the last column is filled, col rests at 81 (41
    // in mode 13h), so a full row 25 does not scroll until something follows it.
    if (v.col > text_columns()) new_line();
    bool changed;
    if (v.mode == Mode::text80x25) {
        TextCell& cell = v.text[static_cast<size_t>((v.row - 1) * 80 + v.col - 1)];
        const TextCell want{code, text_attribute(v)};
        changed = !same_cell(cell, want);
        cell = want;
    } else {
        changed = draw_glyph(v.row, v.col, code);
    }
    ++v.col;
    // The typed line's cursor follows the column: its move is a change too.
    touched(changed || v.input_cursor);
}

// Callers return at once on false, as the error has then been raised already.
bool need_graphics() {
    if (video().mode == Mode::graphics320x200) return true;
    raise_error(err_illegal_function_call);
    return false;
}

// Absolute pixel of a viewport-relative point, or false when clipped.
bool to_screen(int x, int y, int& ax, int& ay) {
    // The results are written even when the point is clipped, so they may be used as an index only
    // after true. With a viewport starting at (100, 50), the point (5, 5) becomes (105, 55).
    const Video& v = video();
    ax = v.view_x1 + x;
    ay = v.view_y1 + y;
    return ax >= v.view_x1 && ax <= v.view_x2 && ay >= v.view_y1 && ay <= v.view_y2;
}

// True when the pixel changed.
bool plot(int x, int y, std::uint8_t colour) {
    int ax, ay;
    if (!to_screen(x, y, ax, ay)) return false;
    std::uint8_t& p = video().pixels[static_cast<size_t>(ay * 320 + ax)];
    const bool changed = p != colour;
    p = colour;
    return changed;
}

// Bresenham's line with both ends included, clipped pixel by pixel in plot. The error term carries
// both axes, dy being kept negative, so one loop serves every slope. From (0, 0) to (3, 1) err
// starts at 3 - 1 = 2 and the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
bool draw_line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    bool changed = false;
    for (;;) {
        changed |= plot(x1, y1, colour);
        // Tested after plotting and before stepping, so the last point is drawn and a line of zero
        // length still gives one pixel.
        if (x1 == x2 && y1 == y2) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x1 += sx;
        if (e2 <= dx) err += dx, y1 += sy;
    }
    return changed;
}

}  // namespace

// Asking for the mode already in use still clears the screen and resets palette, colours, cursor
// and viewport.
void screen(Mode mode) {
    detail::service();
    reset_video(mode);
    detail::trace(mode == Mode::text80x25 ? "mode text" : "mode graphics");
}

Mode current_mode() {
    return video().mode;
}

// Up to 255 is accepted in both modes. In mode 13h the number is the pixel value itself; in text
// mode its low four bits give the colour, and 16 or more adds blinking.
void color(int foreground) {
    detail::service();
    if (!in_range(foreground, 0, 255)) return raise_error(err_illegal_function_call);
    video().fg = foreground;
}

void color(int foreground, int background) {
    detail::service();
    if (!in_range(foreground, 0, 255) || !in_range(background, 0, 255))
        return raise_error(err_illegal_function_call);
    video().fg = foreground;
    // Mode 13h checks the background's range but does not store it. Text mode keeps three bits, so
    // 9 becomes 1.
    if (video().mode == Mode::text80x25) video().bg = background & 7;
}

int foreground_colour() {
    return video().fg;
}
int background_colour() {
    return video().bg;
}

namespace {

// Clears the rectangle (x1, y1)-(x2, y2) of the graphics screen to colour 0;
// true when a pixel changed.
bool clear_graphics(Video& v, int x1, int y1, int x2, int y2) {
    // The corners are inclusive and must lie on the screen, as no clipping is done here. A cell
    // that is partly covered keeps its character: with x1 = 4, column 0 of the grid stays
    // remembered.
    bool changed = false;
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t* row = &v.pixels[static_cast<size_t>(y * 320 + x1)];
        const int n = x2 - x1 + 1;
        changed |= !std::all_of(row, row + n, [](std::uint8_t p) { return p == 0; });
        std::fill_n(row, n, 0);
    }
    // Forget the characters of every grid cell the clear covered.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 40; ++c)
            if (c * 8 >= x1 && c * 8 + 7 <= x2 && r * 8 >= y1 && r * 8 + 7 <= y2)
                v.grid_chars[static_cast<size_t>(r * 40 + c)] = 0;
    return changed;
}

// The flag matters in mode 13h alone; text mode clears all its cells either way. The cursor goes
// to row 1, column 1 of the screen, not of the viewport.
void clear(bool whole_screen) {
    detail::service();
    Video& v = video();
    bool changed = false;
    if (v.mode == Mode::text80x25) {
        // The blink bit is left out, so a blinking foreground does not carry over into the cleared
        // cells.
        const TextCell blank{' ', static_cast<std::uint8_t>(((v.bg & 7) << 4) | (v.fg & 15))};
        changed = !std::all_of(v.text.begin(), v.text.end(),
                               [&](TextCell c) { return same_cell(c, blank); });
        v.text.fill(blank);
    } else if (whole_screen) {
        changed = clear_graphics(v, 0, 0, 319, 199);
    } else {
        changed = clear_graphics(v, v.view_x1, v.view_y1, v.view_x2, v.view_y2);
    }
    v.row = v.col = 1;
    touched(changed || v.input_cursor);
}

}  // namespace

void cls() {
    clear(false);
}

void cls_screen() {
    clear(true);
}

// The column limit follows the mode, 80 or 40. A position out of range leaves the cursor where it
// was.
void locate(int row, int column) {
    detail::service();
    if (!in_range(row, 1, 25) || !in_range(column, 1, text_columns()))
        return raise_error(err_illegal_function_call);
    Video& v = video();
    const bool moved = v.row != row || v.col != column;
    v.row = row;
    v.col = column;
    touched(moved && v.input_cursor);  // the typed line's cursor shows where the cursor is
}

int cursor_row() {
    return video().row;
}
// The stored column can be one past the last while a wrap is pending; callers then see the last
// column.
int cursor_column() {
    return std::min(video().col, text_columns());
}

// Bytes are read as unsigned so that codes 128 to 255 index the fonts properly. Code 7 rings
// without moving the cursor; other control codes, line feed included, are drawn as glyphs.
void print(const std::string& text) {
    detail::service();
    for (unsigned char c : text) {
        if (c == 7)
            bell();
        else
            put_char(c);
    }
}

// Text that exactly fills a row leaves no empty row behind it: the pending wrap and this line end
// are the same single step down.
void print_line(const std::string& text) {
    print(text);
    new_line();
}

// A point outside the viewport is skipped without an error, but a colour out of range raises one.
void pset(int x, int y, int colour) {
    detail::service();
    if (!need_graphics()) return;
    if (!in_range(colour, 0, 255)) return raise_error(err_illegal_function_call);
    touched(plot(x, y, static_cast<std::uint8_t>(colour)));
}

// Outside mode 13h or the viewport the answer is -1 and no error is raised, unlike in pset.
int point(int x, int y) {
    detail::service();
    if (video().mode != Mode::graphics320x200) return -1;
    int ax, ay;
    if (!to_screen(x, y, ax, ay)) return -1;
    return video().pixels[static_cast<size_t>(ay * 320 + ax)];
}

void line(int x1, int y1, int x2, int y2, int colour) {
    detail::service();
    if (!need_graphics()) return;
    if (!in_range(colour, 0, 255)) return raise_error(err_illegal_function_call);
    touched(draw_line(x1, y1, x2, y2, static_cast<std::uint8_t>(colour)));
}

// The sides share their corners, which are plotted twice. The results are joined with |= so that a
// later side finding nothing to change does not hide an earlier change.
void box(int x1, int y1, int x2, int y2, int colour) {
    detail::service();
    if (!need_graphics()) return;
    if (!in_range(colour, 0, 255)) return raise_error(err_illegal_function_call);
    const auto c = static_cast<std::uint8_t>(colour);
    bool changed = draw_line(x1, y1, x2, y1, c);
    changed |= draw_line(x1, y2, x2, y2, c);
    changed |= draw_line(x1, y1, x1, y2, c);
    changed |= draw_line(x2, y1, x2, y2, c);
    touched(changed);
}

// Corners may come in any order and are absolute screen positions, both inclusive. They are
// checked before any is stored, so an error keeps the old viewport.
void view(int x1, int y1, int x2, int y2) {
    detail::service();
    if (!need_graphics()) return;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!in_range(x1, 0, 319) || !in_range(x2, 0, 319) || !in_range(y1, 0, 199) ||
        !in_range(y2, 0, 199))
        return raise_error(err_illegal_function_call);
    Video& v = video();
    v.view_x1 = x1, v.view_y1 = y1, v.view_x2 = x2, v.view_y2 = y2;
}

void view_reset() {
    Video& v = video();
    v.view_x1 = 0, v.view_y1 = 0, v.view_x2 = 319, v.view_y2 = 199;
}

Image get_image(int x1, int y1, int x2, int y2) {
    detail::service();
    Image image;
    if (!need_graphics()) return image;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    int ax1, ay1, ax2, ay2;
    // With both corners inside the viewport the whole rectangle is, so the rows below are copied
    // without clipping.
    if (!to_screen(x1, y1, ax1, ay1) || !to_screen(x2, y2, ax2, ay2)) {
        raise_error(err_illegal_function_call);
        return image;
    }
    // Both edges count: columns 0 to 7 make a width of 8.
    image.width = ax2 - ax1 + 1;
    image.height = ay2 - ay1 + 1;
    image.pixels.resize(static_cast<size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&video().pixels[static_cast<size_t>((ay1 + y) * 320 + ax1)], image.width,
                    &image.pixels[static_cast<size_t>(y * image.width)]);
    return image;
}

void put_image(int x, int y, const Image& image, PutMode mode) {
    detail::service();
    if (!need_graphics()) return;
    // Negative sizes are rejected first, since the casts to size_t would turn them into huge
    // numbers. Surplus pixels are allowed.
    if (image.width < 0 || image.height < 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return raise_error(err_illegal_function_call);
    Video& v = video();
    // Clip the image's rectangle to the viewport once, then copy rows.
    const int ax0 = v.view_x1 + x, ay0 = v.view_y1 + y;
    // With a full-screen viewport, a 16-pixel-wide image at x = -4 gives cx1 = 0 and cx2 = 11: 12
    // columns are copied, starting from source column 4. A width of 0 gives cx2 < cx1, and nothing
    // is copied.
    const int cx1 = std::max(ax0, v.view_x1), cx2 = std::min(ax0 + image.width - 1, v.view_x2);
    const int cy1 = std::max(ay0, v.view_y1), cy2 = std::min(ay0 + image.height - 1, v.view_y2);
    // An image wholly left or right of the viewport has no column to copy:
    // its rows are not even looked at, as their first column lies outside.
    bool changed = false;
    for (int ay = cy1; ay <= cy2 && cx1 <= cx2; ++ay) {
        const std::uint8_t* src =
            &image.pixels[static_cast<size_t>((ay - ay0) * image.width + (cx1 - ax0))];
        std::uint8_t* dst = &v.pixels[static_cast<size_t>(ay * 320 + cx1)];
        const int n = cx2 - cx1 + 1;
        if (mode == PutMode::pset) {
            // Once a change is known the comparison is skipped, but the copy still runs for each
            // row.
            changed = changed || !std::equal(src, src + n, dst);
            std::copy_n(src, n, dst);
        } else {
            for (int i = 0; i < n; ++i) {
                // XOR with a nonzero value alters the pixel for certain, and with 0 never does.
                // Putting the same image twice restores what was there.
                changed |= src[i] != 0;
                dst[i] ^= src[i];
            }
        }
    }
    touched(changed);
}

// Columns go up to 80 in either mode, because this reads the text cells; characters printed in
// mode 13h go to the pixels and grid_chars instead.
TextCell text_cell(int row, int column) {
    if (!in_range(row, 1, 25) || !in_range(column, 1, 80)) {
        raise_error(err_illegal_function_call);
        return {};
    }
    return video().text[static_cast<size_t>((row - 1) * 80 + column - 1)];
}

// Port 0x3C8 selects a palette entry and port 0x3C9 takes its red, green and blue in turn, then
// moves on to the next entry. After selecting 5, six data writes set entries 5 and 6. Other ports
// have no effect here.
void out_port(int port, int value) {
    detail::service();
    if (!in_range(port, 0, 0xFFFF) || !in_range(value, 0, 255))
        return raise_error(err_illegal_function_call);
    Video& v = video();
    if (port == 0x3C8) {
        v.dac_index = value;
        // Selecting an entry drops a colour that was only partly written.
        v.dac_component = 0;
    } else if (port == 0x3C9) {
        v.dac_pending[static_cast<size_t>(v.dac_component++)] =
            static_cast<std::uint8_t>(value & 63);
        // The entry changes when its third component arrives, so a half-written colour is never
        // shown.
        if (v.dac_component == 3) {
            Rgb& entry = v.palette[static_cast<size_t>(v.dac_index)];
            const Rgb want{v.dac_pending[0], v.dac_pending[1], v.dac_pending[2]};
            touched(entry.r != want.r || entry.g != want.g || entry.b != want.b);
            entry = want;
            // Tested here so that the string is not built when there is no trace, as programs may
            // write many entries.
            if (machine().trace_file)
                detail::trace("palette " + std::to_string(v.dac_index) + " " +
                              std::to_string(v.dac_pending[0]) + " " +
                              std::to_string(v.dac_pending[1]) + " " +
                              std::to_string(v.dac_pending[2]));
            // The index wraps from 255 to 0.
            v.dac_index = (v.dac_index + 1) & 255;
            v.dac_component = 0;
        }
    }
}

// The index is a DAC entry, not a text colour: in text mode, colour 6 is found at entry 20 through
// text_colour_dac.
Rgb palette_entry(int index) {
    if (!in_range(index, 0, 255)) {
        raise_error(err_illegal_function_call);
        return {0, 0, 0};
    }
    return video().palette[static_cast<size_t>(index)];
}

namespace detail {

// A caller that remembers the last number it drew can skip drawing while it stays the same.
std::uint64_t screen_generation() {
    return video().generation;
}

void render_frame(Frame& out, bool blink_on) {
    const Video& v = video();
    std::uint32_t lut[256];
    // Colours are converted once per frame, so each pixel costs just a lookup.
    for (int i = 0; i < 256; ++i) lut[i] = rgb_of(v.palette[static_cast<size_t>(i)]);
    if (v.mode == Mode::graphics320x200) {
        out.width = 320;
        out.height = 200;
        out.rgb.resize(320 * 200);
        for (size_t i = 0; i < out.rgb.size(); ++i) out.rgb[i] = lut[v.pixels[i]];
        return;
    }
    // 80 cells of 9 pixels by 25 cells of 16 lines.
    out.width = 720;
    out.height = 400;
    out.rgb.resize(720 * 400);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const TextCell cell = v.text[static_cast<size_t>(row * 80 + col)];
            const std::uint32_t bg = lut[text_colour_dac[(cell.attribute >> 4) & 7]];
            std::uint32_t fg = lut[text_colour_dac[cell.attribute & 15]];
            // In the off phase a blinking character is painted in its background colour, which
            // hides it.
            if ((cell.attribute & 0x80) && !blink_on) fg = bg;
            // The ninth column repeats the eighth for the line-drawing
            // characters, so frames join up as on VGA.
            const bool line_graphics = cell.code >= 0xC0 && cell.code <= 0xDF;
            for (int r = 0; r < 16; ++r) {
                const std::uint8_t bits = font_8x16[cell.code][r];
                std::uint32_t* p = &out.rgb[static_cast<size_t>((row * 16 + r) * 720 + col * 9)];
                for (int c = 0; c < 8; ++c) p[c] = (bits & (0x80 >> c)) ? fg : bg;
                p[8] = (line_graphics && (bits & 1)) ? fg : bg;
            }
        }
    // The underline cursor of a typed line, in the blink phase, as the BIOS
    // shows it in scan lines 14 and 15 of the cell.
    if (v.input_cursor && blink_on) {
        // While a wrap is pending col is 81, and the cursor stays in the last cell instead of
        // running past the row's end.
        const int row = v.row - 1, col = std::min(v.col, 80) - 1;
        const std::uint32_t ink =
            lut[text_colour_dac[v.text[static_cast<size_t>(row * 80 + col)].attribute & 15]];
        for (int r = 14; r < 16; ++r)
            std::fill_n(&out.rgb[static_cast<size_t>((row * 16 + r) * 720 + col * 9)], 8, ink);
    }
}

}  // namespace detail
}  // namespace pc

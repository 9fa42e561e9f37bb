// PNG reading and writing through libpng, in the VGA default palette.
#include "tools/qp6/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "common/vga_palette.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {

namespace {

// A PNG file's bytes as libpng reads them.
struct PngSource {
    std::string bytes;
    // Offset of the next unread byte. It never passes bytes.size(), which keeps the subtraction in
    // take_png_bytes from wrapping round.
    size_t at;
};

struct Rgb8 {
    std::uint8_t r, g, b;
};

// Index must be 0 to 255. The writer's palette and the reader's comparison both come from here, so
// a file written by write_indexed_png matches exactly when it is read back and keeps its indices.
Rgb8 default_colour(int index) {
    const auto& c = common::vga_default_palette()[static_cast<size_t>(index)];
    return {common::dac_to_8bit(c.r), common::dac_to_8bit(c.g), common::dac_to_8bit(c.b)};
}

// Copies libpng's message into the string handed over at creation, then jumps to the setjmp of the
// function that made the png struct. libpng requires that an error handler does not return.
[[noreturn]] void png_failed(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message;
    png_longjmp(png, 1);
}

// Warnings are dropped, so a file that only draws warnings is still read or written.
void png_warned(png_structp, png_const_charp) {}

// The io pointer is the string that write_indexed_png passes to png_set_write_fn; libpng calls
// this many times, and the pieces add up to the whole file.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void take_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared by subtraction, so a huge length cannot overflow a sum. png_error does not come
    // back, so the copy below runs only when enough bytes remain.
    if (source->bytes.size() - source->at < length) png_error(png, "the file ends too soon");
    std::memcpy(data, source->bytes.data() + source->at, length);
    source->at += length;
}

// Without a function of its own libpng would flush the buffer as a FILE.
void flush_nothing(png_structp) {}

}  // namespace

// The image must hold at least width x height pixels, since the row pointers are taken from those
// sizes without a check.
void write_indexed_png(const std::string& path, const IndexedImage& image) {
    // Made in memory and written whole by the tool's one safe writer.
    std::string bytes;
    std::string message;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Reached with either pointer null; libpng accepts a null struct here, so one call serves
        // both failures.
        png_destroy_write_struct(&png, nullptr);
        throw ToolError(path, 0, "out of memory");
    }
    // The vectors are built before the setjmp, so a jump out of libpng skips no destructor and the
    // throw after it frees them.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // A copy, because libpng's row pointers are not const and the caller's image is.
    std::vector<std::uint8_t> pixels = image.pixels;
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = &pixels[static_cast<size_t>(y * image.width)];
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        Rgb8 c = default_colour(i);
        colours[i] = {c.r, c.g, c.b};
    }
    // Passes with 0 the first time; png_failed comes back here with 1. The png struct has no C++
    // owner, so it must be destroyed before the throw.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw ToolError(path, 0, "cannot write the PNG: " + message);
    }
    png_set_write_fn(png, &bytes, append_png_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // All 256 entries are written even if the picture uses few, so every possible pixel byte has a
    // colour.
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The target is touched only now, when the PNG is complete and the libpng structs are gone: an
    // encoding error leaves an old file alone, and a throw from here leaks nothing.
    write_bytes(path, bytes);
}

IndexedImage read_indexed_png(const std::string& path) {
    // Read whole first, with the bound of every input of the tool.
    PngSource source{read_bytes(path), 0};
    // The size is tested first because png_sig_cmp reads eight bytes.
    if (source.bytes.size() < 8 ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(source.bytes.data()), 0, 8) != 0) {
        throw ToolError(path, 0, "not a PNG file");
    }
    // The signature has been consumed by the check above, so reading starts behind it;
    // png_set_sig_bytes below must tell libpng the same number.
    source.at = 8;
    std::string message;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw ToolError(path, 0, "out of memory");
    }
    // Everything that must be freed on a libpng error lives outside the jump.
    IndexedImage result;
    // Filled with four bytes a pixel when colours have to be looked up; raw_indices is used for
    // 8-bit paletted files, and rows points into whichever is being read.
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> raw_indices;
    std::vector<png_bytep> rows;
    volatile bool paletted_matches = false;  // set after the setjmp below
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ToolError(path, 0, "cannot read the PNG: " + message);
    }
    png_set_read_fn(png, &source, take_png_bytes);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    int colour_type = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    // Tested before anything is allocated by size: at most 4096 x 4096 x 4 = 67,108,864 bytes of
    // rgba, and both sides fit an int. This throw does not pass through the setjmp branch, so it
    // frees the structs itself.
    if (width > 4096 || height > 4096) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw ToolError(path, 0, "the picture is too large");
    }
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    size_t count = static_cast<size_t>(width) * height;

    // Only depth 8 stores one index a byte. Paletted files of 1, 2 or 4 bits take the other branch
    // and are matched by colour, so their own indices are not kept.
    if (colour_type == PNG_COLOR_TYPE_PALETTE && depth == 8) {
        png_colorp colours = nullptr;
        int colour_count = 0;
        // The palette belongs to libpng and goes away with the info struct, so it is used only
        // before the destroy call below.
        png_get_PLTE(png, info, &colours, &colour_count);
        raw_indices.resize(count);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = &raw_indices[size_t{y} * width];
        png_read_image(png, rows.data());
        paletted_matches = true;
        // Only entries that some pixel uses are compared; a differing unused entry does no harm.
        // An index past the end of the file's palette counts as a mismatch, and is tested before
        // colours[i] is read.
        for (size_t k = 0; k < count && paletted_matches; ++k) {
            int i = raw_indices[k];
            Rgb8 want = default_colour(i);
            paletted_matches = i < colour_count && colours[i].red == want.r &&
                               colours[i].green == want.g && colours[i].blue == want.b;
        }
        if (!paletted_matches) {
            // Fall back to the colours themselves.
            rgba.resize(count * 4);
            for (size_t k = 0; k < count; ++k) {
                int i = raw_indices[k];
                // An index without a palette entry is taken as black.
                png_color c = i < colour_count ? colours[i] : png_color{0, 0, 0};
                rgba[k * 4] = c.red;
                rgba[k * 4 + 1] = c.green;
                rgba[k * 4 + 2] = c.blue;
                rgba[k * 4 + 3] = 255;
            }
        }
    } else {
        // Together these turn every remaining kind of PNG into 8-bit red, green, blue, alpha,
        // which is the four bytes a pixel that the buffer below is sized for. png_read_update_info
        // has to follow them and precede the reading. Alpha is ignored later, so a transparent
        // pixel still needs a palette colour.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        rgba.resize(count * 4);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = &rgba[size_t{y} * width * 4];
        png_read_image(png, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);

    if (paletted_matches) {
        result.pixels = std::move(raw_indices);
        return result;
    }
    std::map<std::uint32_t, int> index_of;
    // Counts down so that the lowest index is stored last and wins: if 0 and 16 share a colour, 16
    // is entered first and 0 then replaces it.
    for (int i = 255; i >= 0; --i) {
        Rgb8 c = default_colour(i);
        // The key is 0xRRGGBB; red 255, green 85, blue 0 gives 0xFF5500.
        index_of[(std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b] = i;
    }
    result.pixels.resize(count);
    for (size_t k = 0; k < count; ++k) {
        std::uint32_t key = (std::uint32_t(rgba[k * 4]) << 16) |
                            (std::uint32_t(rgba[k * 4 + 1]) << 8) | rgba[k * 4 + 2];
        auto found = index_of.find(key);
        if (found == index_of.end()) {
            char where[160];
            // Column and row are counted from 1: in a picture 320 wide, k = 322 is reported as
            // pixel (3, 2).
            std::snprintf(where, sizeof where,
                          "pixel (%zu, %zu) has colour #%02X%02X%02X, which is not in the VGA "
                          "default palette",
                          k % width + 1, k / width + 1, rgba[k * 4], rgba[k * 4 + 1],
                          rgba[k * 4 + 2]);
            throw ToolError(path, 0, where);
        }
        result.pixels[k] = static_cast<std::uint8_t>(found->second);
    }
    return result;
}

void draw_number(IndexedImage& image, int left, int top, int number, int scale,
                 std::uint8_t colour) {
    // Digits 0..9, one row per 3 bits, top row first.
    static constexpr unsigned digit_rows[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    const std::string digits = std::to_string(number);
    for (size_t d = 0; d < digits.size(); ++d) {
        // The minus sign of a negative number is not drawn but still takes up a digit's place.
        if (digits[d] < '0' || digits[d] > '9') continue;
        const int digit = digits[d] - '0';
        // Three font columns and one blank: at scale 2 each digit starts 8 pixels after the one
        // before.
        const int x0 = left + static_cast<int>(d) * 4 * scale;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                // Bit 2 is the left column, so a row value of 6 (binary 110) lights the left and
                // middle ones.
                if (!(digit_rows[digit][row] & (4u >> col))) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = x0 + col * scale + dx, y = top + row * scale + dy;
                        // Both coordinates are tested, not just the index, as an x past the right
                        // edge would otherwise land in the next row.
                        if (x >= 0 && y >= 0 && x < image.width && y < image.height)
                            image.pixels[static_cast<size_t>(y * image.width + x)] = colour;
                    }
            }
    }
}

}  // namespace qp6tool

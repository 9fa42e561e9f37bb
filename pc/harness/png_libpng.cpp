// The PNG writer of the snapshots (libpng). The browser build, which has no
// libpng, brings its own (pc/backends/browser/png_stored.cpp).
#include <png.h>

#include <cstdio>
#include <vector>

#include "pc/internal.h"

namespace pc {

namespace detail {

// Converts the frame row by row to 8-bit RGB. An empty frame, or one with fewer than width ×
// height pixels, is refused before the file is opened, so an old file at that path keeps its
// content.
bool write_png(const std::string& path, const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() < static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // Built before setjmp, so the jump back on an error skips no constructor and the early return
    // still frees the row.
    std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
    // With no error handler given above, libpng reports a failure by jumping back here with a
    // nonzero result, which is why the calls below are not checked one by one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t c = frame.rgb[static_cast<size_t>(y * frame.width + x)];
            // The casts keep the low eight bits: 0x123456 gives the hex bytes 12, 34, 56, red
            // first.
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may be written only at the close, so its result counts too.
    return std::fclose(f) == 0;
}

}  // namespace detail
}  // namespace pc

// Letterbox, pointer overlay, sharp scaling and PNG writing for the window.
#include "pc/backends/window/sdl_frame.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pc::sdl {

using detail::Frame;

// Fits a frame to a 4:3 picture and scales or saves it, with pixels held as packed 0xRRGGBB
// values. Scaling runs in two stages: scale_sharp asks integer_factor for a whole multiple,
// upscale repeats pixels by it, and mix blends the enlarged picture down to the wanted size. The
// functions share no state and hand back new values, so the input frame stays as it was. write_png
// stands apart and sends a frame to libpng row by row.
Rect letterbox_4x3(int w, int h) {
    Rect r;
    if (w <= 0 || h <= 0) return r;
    // Cross-multiplying compares the shapes without rounding. For 1920 x 1080, 5760 >= 4320 makes
    // height the limit: the picture is 1440 x 1080 with x = 240.
    if (static_cast<long>(w) * 3 >= static_cast<long>(h) * 4) {
        r.h = h;
        r.w = static_cast<int>(static_cast<long>(h) * 4 / 3);
    } else {
        r.w = w;
        r.h = static_cast<int>(static_cast<long>(w) * 3 / 4);
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

int integer_factor(int frame_w, int frame_h, int target_w, int target_h, int max_factor) {
    if (frame_w <= 0 || frame_h <= 0) return 1;
    // Division rounded up: 320 x 200 into 1600 x 1200 gives 5 and 6, and the larger wins.
    int kx = (target_w + frame_w - 1) / frame_w;
    int ky = (target_h + frame_h - 1) / frame_h;
    // The inner max keeps the upper bound at 1 or more, since std::clamp needs its bounds in
    // order.
    return std::clamp(std::max(kx, ky), 1, std::max(1, max_factor));
}

Frame upscale(const Frame& in, int k) {
    k = std::max(k, 1);
    Frame out;
    out.width = in.width * k;
    out.height = in.height * k;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < in.height; ++y) {
        const std::uint32_t* src = &in.rgb[static_cast<size_t>(y) * in.width];
        std::uint32_t* row = &out.rgb[static_cast<size_t>(y) * k * out.width];
        const auto step = static_cast<std::ptrdiff_t>(k);
        // Builds the first row of each block; the loop below copies it k - 1 times.
        for (int x = 0; x < in.width; ++x) std::fill_n(row + x * step, k, src[x]);
        for (int r = 1; r < k; ++r)
            std::copy_n(row, out.width, row + static_cast<std::ptrdiff_t>(r) * out.width);
    }
    return out;
}

namespace {

// Blends each 8-bit channel by itself. With t from 0 to 1 a result stays within 0 to 255 and can't
// spill into its neighbour; 0 and 255 at 0.25 round to 64.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t) {
    auto ch = [&](int shift) {
        double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::lround(va + (vb - va) * t)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

}  // namespace

Frame scale_sharp(const Frame& in, int out_w, int out_h) {
    Frame big = upscale(in, integer_factor(in.width, in.height, out_w, out_h));
    Frame out;
    out.width = out_w;
    out.height = out_h;
    out.rgb.resize(static_cast<size_t>(out_w) * out_h);
    if (big.width == 0 || big.height == 0) return out;
    double sx = static_cast<double>(big.width) / out_w;
    double sy = static_cast<double>(big.height) / out_h;
    for (int y = 0; y < out_h; ++y) {
        // Maps pixel centres, not corners. Shrinking 1200 rows to 1000 gives 0.1 for row 0. When
        // the capped factor leaves the picture smaller than the target, the first value can fall
        // below zero, hence the max.
        double fy = std::max(0.0, (y + 0.5) * sy - 0.5);
        int y0 = std::min(static_cast<int>(fy), big.height - 1);
        // At the last row both samples are the same row, so nothing is read past the end.
        int y1 = std::min(y0 + 1, big.height - 1);
        double ty = fy - y0;
        for (int x = 0; x < out_w; ++x) {
            double fx = std::max(0.0, (x + 0.5) * sx - 0.5);
            int x0 = std::min(static_cast<int>(fx), big.width - 1);
            int x1 = std::min(x0 + 1, big.width - 1);
            double tx = fx - x0;
            auto at = [&](int xx, int yy) {
                return big.rgb[static_cast<size_t>(yy) * big.width + xx];
            };
            std::uint32_t top = mix(at(x0, y0), at(x1, y0), tx);
            std::uint32_t bottom = mix(at(x0, y1), at(x1, y1), tx);
            out.rgb[static_cast<size_t>(y) * out_w + x] = mix(top, bottom, ty);
        }
    }
    return out;
}

bool write_png(const std::string& path, const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated before setjmp, so a jump out of libpng doesn't skip its destructor.
    std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
    bool ok = png && info;
    // setjmp may only stand alone in a condition: "ok && setjmp(...)" is
    // not one of the forms whose return is defined.
    if (ok) {
        // A libpng error during writing lands here with a non-zero value; the writing block is
        // then skipped and the clean-up below still runs.
        if (setjmp(png_jmpbuf(png))) ok = false;
    }
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                std::uint32_t p = frame.rgb[static_cast<size_t>(y) * frame.width + x];
                size_t at = static_cast<size_t>(x) * 3;
                row[at] = static_cast<png_byte>(p >> 16);
                row[at + 1] = static_cast<png_byte>(p >> 8);
                row[at + 2] = static_cast<png_byte>(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Buffered data may reach the disk only at fclose, so its result counts too. A failure at
    // either stage removes the partial file.
    bool closed = std::fclose(f) == 0;
    if (!(ok && closed)) std::remove(path.c_str());
    return ok && closed;
}

}  // namespace pc::sdl

// Sharp scaling through taps: nearest by a whole factor, then linear.
#include "pc/backends/window/sdl_sharp.h"

#include <algorithm>
#include <cmath>

#include "pc/backends/window/sdl_frame.h"

namespace pc::sdl {

namespace {

// The linear stage's sample positions over the enlarged frame (k * in
// pixels), as scale_sharp takes them, mapped back to native pixels.
void taps_for(std::vector<Tap>& taps, int in, int k, int out) {
    // An output size of 0 or less leaves no taps, and the loop does not run.
    taps.resize(static_cast<size_t>(std::max(out, 0)));
    const int big = in * k;
    const double step = static_cast<double>(big) / out;
    for (int i = 0; i < out; ++i) {
        // Pixel centres are matched, and the ends clamped. With in 4, k 2 and out 10, step is 0.8:
        // output 2 falls at 1.5, between enlarged pixels 1 and 2, so it mixes native 0 and 1 with
        // weight 128.
        const double f = std::max(0.0, (i + 0.5) * step - 0.5);
        const int p0 = std::min(static_cast<int>(f), big - 1);
        const int p1 = std::min(p0 + 1, big - 1);
        Tap t;
        t.a = p0 / k;
        t.b = p1 / k;
        // Two enlarged pixels from the same native pixel have one colour, so no blend is needed;
        // this keeps the insides of pixels sharp.
        t.weight = t.a == t.b ? 0 : static_cast<int>(std::lround((f - p0) * 256));
        if (t.weight == 0) t.b = t.a;
        taps[static_cast<size_t>(i)] = t;
    }
}

// Red and blue share one multiplication: the weights add up to 256, so blue stays below bit 16 and
// red within 32 bits. The added half rounds: 0 and 255 at weight 128 give 128.
inline std::uint32_t blend(std::uint32_t p, std::uint32_t q, int w) {
    if (w == 0) return p;
    const std::uint32_t rb =
        (((p & 0xFF00FF) * static_cast<std::uint32_t>(256 - w) +
          (q & 0xFF00FF) * static_cast<std::uint32_t>(w) + 0x800080) >> 8) & 0xFF00FF;
    const std::uint32_t g = (((p & 0x00FF00) * static_cast<std::uint32_t>(256 - w) +
                              (q & 0x00FF00) * static_cast<std::uint32_t>(w) + 0x008000) >> 8) &
                            0x00FF00;
    return rb | g;
}

}  // namespace

void make_taps(SharpTaps& taps, int in_w, int in_h, int out_w, int out_h) {
    taps.in_w = in_w;
    taps.in_h = in_h;
    taps.out_w = out_w;
    taps.out_h = out_h;
    // One factor serves both axes, so it is chosen before either list is built.
    const int k = integer_factor(in_w, in_h, out_w, out_h);
    taps_for(taps.cols, in_w, k, out_w);
    taps_for(taps.rows, in_h, k, out_h);
}

// Taps ascend, so the hits form one run. The result is empty when no tap reads the native span, as
// can happen when the picture is shrunk.
Span reached(const std::vector<Tap>& taps, Span native) {
    Span out{0, 0};
    bool any = false;
    for (size_t i = 0; i < taps.size(); ++i) {
        const Tap& t = taps[i];
        const bool hit = (t.a >= native.begin && t.a < native.end) ||
                         (t.weight > 0 && t.b >= native.begin && t.b < native.end);
        if (!hit) continue;
        if (!any) out.begin = static_cast<int>(i);
        out.end = static_cast<int>(i) + 1;
        any = true;
    }
    return out;
}

void scale_rect(const detail::Frame& in, const SharpTaps& taps, Span x, Span y,
                std::uint32_t* out, int pitch) {
    const std::uint32_t* src = in.rgb.data();
    for (int oy = y.begin; oy < y.end; ++oy) {
        const Tap& ty = taps.rows[static_cast<size_t>(oy)];
        const std::uint32_t* r0 = src + static_cast<size_t>(ty.a) * in.width;
        const std::uint32_t* r1 = src + static_cast<size_t>(ty.b) * in.width;
        // Positions are absolute: out is the picture's top left corner even when only a part is
        // computed.
        std::uint32_t* dst = out + static_cast<size_t>(oy) * pitch;
        for (int ox = x.begin; ox < x.end; ++ox) {
            const Tap& tx = taps.cols[static_cast<size_t>(ox)];
            const std::uint32_t top = blend(r0[tx.a], r0[tx.b], tx.weight);
            // With no weight on the second row, its horizontal blend is skipped.
            if (ty.weight == 0) {
                dst[ox] = top;
                continue;
            }
            dst[ox] = blend(top, blend(r1[tx.a], r1[tx.b], tx.weight), ty.weight);
        }
    }
}

}  // namespace pc::sdl

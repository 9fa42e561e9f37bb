// Sharp scaling of part of a frame on the CPU, for a window whose drawing is
// done by the CPU anyway (a software rasterizer): the same picture as an
// integer nearest-neighbour enlargement followed by a linear one, computed
// straight from the native frame through per-column and per-row taps, for
// only the output pixels a changed rectangle reaches. No SDL here.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/internal.h"

namespace pc::sdl {

// One output column (or row): a blend of native columns a and b, weight of
// b in 1/256.
struct Tap {
    int a = 0, b = 0;
    int weight = 0;
};

struct SharpTaps {
    int in_w = 0, in_h = 0, out_w = 0, out_h = 0;
    std::vector<Tap> cols, rows;
};

// The taps for a frame of in_w x in_h shown at out_w x out_h (the
// enlargement factor as integer_factor chooses it).
void make_taps(SharpTaps& taps, int in_w, int in_h, int out_w, int out_h);

struct Span {
    int begin = 0, end = 0;  // [begin, end)
    bool empty() const { return end <= begin; }
};

// The output columns (or rows) that native columns [n.begin, n.end) reach.
Span reached(const std::vector<Tap>& taps, Span native);

// Computes the output pixels [x.begin, x.end) x [y.begin, y.end) into out
// (0x00RRGGBB, pitch in pixels), at out's own coordinates.
void scale_rect(const detail::Frame& in, const SharpTaps& taps, Span x, Span y,
                std::uint32_t* out, int pitch);

}  // namespace pc::sdl

// PNG files of palette-index pictures, in the VGA default palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qp6tool {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // palette indices, row by row
};

// A number in a 3 x 5 digit font, each font pixel scale x scale, its top
// left at (left, top); for the labels of contact sheets. Pixels outside the
// image are left out.
void draw_number(IndexedImage& image, int left, int top, int number, int scale,
                 std::uint8_t colour);

// Writes an 8-bit paletted PNG with the VGA default palette.
void write_indexed_png(const std::string& path, const IndexedImage& image);

// Reads a PNG and gives back palette indices: a paletted PNG whose colours
// agree with the default palette keeps its indices; otherwise every pixel's
// colour must be one of the default palette (the lowest such index is
// taken). A colour outside it is a ToolError naming the pixel.
IndexedImage read_indexed_png(const std::string& path);

}  // namespace qp6tool

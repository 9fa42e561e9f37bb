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

// Writes an 8-bit paletted PNG with the VGA default palette.
void write_indexed_png(const std::string& path, const IndexedImage& image);

// Reads a PNG and gives back palette indices: a paletted PNG whose colours
// agree with the default palette keeps its indices; otherwise every pixel's
// colour must be one of the default palette (the lowest such index is
// taken). A colour outside it is a ToolError naming the pixel.
IndexedImage read_indexed_png(const std::string& path);

}  // namespace qp6tool

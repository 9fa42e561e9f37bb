// qp6 pack-sprites / sheet: the art source to sprites.qp6, and a numbered
// contact sheet of any sprite file.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/picture.h"
#include "tools/qp6/art_source.h"
#include "tools/qp6/commands.h"
#include "tools/qp6/png_io.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {

namespace {

constexpr int sheet_scale = 4;  // each sprite pixel as 4 x 4
constexpr int sheet_columns = 9;
constexpr int digit_scale = 2;
constexpr int margin = 6;
// Five font rows at scale 2 make 10 pixels, and 4 more separate the number from its sprite: 14.
constexpr int label_height = 5 * digit_scale + 4;
// A cell carries the margin on its right and bottom only; the sheet adds the one at its left and
// top.
constexpr int cell_width = common::sprite_width * sheet_scale + margin;
constexpr int cell_height = common::sprite_height * sheet_scale + label_height + margin;
constexpr std::uint8_t sheet_background = 8;  // dark grey, so black pixels show
constexpr std::uint8_t label_colour = 15;

}  // namespace

int pack_sprites(const Arguments& args) {
    if (args.size() != 2) throw ToolError("qp6", 0, "usage: qp6 pack-sprites SOURCE OUT");
    ArtSet art = parse_art_source(read_bytes(args[0]), args[0]);
    std::vector<std::string> lines;
    // Sprites are numbered from 1 in the art set, so sprite n becomes line n of the output file.
    for (int n = 1; n <= art_sprite_count; ++n) {
        std::string line = common::encode_picture_line(art[static_cast<size_t>(n)].picture);
        // The source parser already refuses the line-end colours.
        if (line.find_first_of("\r\n") != std::string::npos) {
            // A CR or LF inside a picture would break its line in two for read_lines and shift the
            // number of every later sprite.
            throw ToolError(args[0], 0, "sprite " + std::to_string(n) + " holds a line end");
        }
        lines.push_back(line);
    }
    // Written only after all sprites have been encoded, so a refused one leaves the output file as
    // it was.
    write_lines(args[1], lines);
    return 0;
}

int sheet(const Arguments& args) {
    if (args.size() != 2) throw ToolError("qp6", 0, "usage: qp6 sheet SPRITES OUT.png");
    auto lines = read_lines(args[0]);
    if (lines.empty()) throw ToolError(args[0], 0, "holds no picture lines");
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only short lines are refused; characters beyond the picture length are allowed.
        if (lines[i].size() < static_cast<size_t>(common::picture_line_length)) {
            throw ToolError(args[0], static_cast<int>(i + 1),
                            "a picture line has 320 characters, this one has " +
                                std::to_string(lines[i].size()));
        }
        // When there is no zero byte, find gives npos, the largest size_t, and the test is false.
        // A zero behind the picture's own characters is let through too.
        if (lines[i].find('\0') < static_cast<size_t>(common::picture_line_length)) {
            throw ToolError(args[0], static_cast<int>(i + 1), "byte 0 has no colour");
        }
    }
    int count = static_cast<int>(lines.size());
    // Rounds up: 9 sprites give 17 / 9 = 1 row, 10 give 18 / 9 = 2.
    int rows = (count + sheet_columns - 1) / sheet_columns;
    IndexedImage image;
    image.width = sheet_columns * cell_width + margin;
    image.height = rows * cell_height + margin;
    // Filled with the background first, since the loops below paint only the digits and the
    // sprites, not the gaps.
    image.pixels.assign(static_cast<size_t>(image.width * image.height), sheet_background);
    for (int n = 1; n <= count; ++n) {
        // Cells fill row by row: n = 11 gives 10 % 9 = 1 and 10 / 9 = 1, the second column of the
        // second row.
        int left = margin + (n - 1) % sheet_columns * cell_width;
        int top = margin + (n - 1) / sheet_columns * cell_height;
        draw_number(image, left, top, n, digit_scale, label_colour);
        pc::Image sprite = common::decode_picture_line(lines[static_cast<size_t>(n - 1)], false);
        for (int y = 0; y < common::sprite_height * sheet_scale; ++y) {
            // Dividing by the scale repeats each sprite pixel: x from 0 to 3 reads column 0, x = 4
            // reads column 1. No clipping is needed, because the sheet was sized from the same
            // cell measures.
            for (int x = 0; x < common::sprite_width * sheet_scale; ++x) {
                image.pixels[static_cast<size_t>((top + label_height + y) * image.width + left +
                                                 x)] = sprite.at(x / sheet_scale, y / sheet_scale);
            }
        }
    }
    write_indexed_png(args[1], image);
    return 0;
}

// The desktop icon: the figure facing right, three times its size, on a
// square of the level background.
int icon(const Arguments& args) {
    // OUT.png is 64 x 64 unless --size N asks for N x N (the page's 192 and
    // 512); the figure is enlarged by the largest whole factor that leaves a
    // margin of a sixteenth.
    const bool sized = args.size() == 4 && args[2] == "--size";
    if (args.size() != 2 && !sized)
        throw ToolError("qp6", 0, "usage: qp6 icon SPRITES OUT.png [--size N]");
    // A line number counted from 1, hence figure - 1 as the index and figure itself in the error
    // message.
    constexpr int figure = 25;
    int size = 64;
    if (sized) {
        // atoi gives 0 for text that does not start with a number, which the lower bound then
        // refuses; letters after the digits are ignored.
        size = std::atoi(args[3].c_str());
        if (size < 20 || size > 1024)
            throw ToolError("qp6", 0, "icon: --size takes 20 to 1024 pixels, not " + args[3]);
    }
    // Size 64 leaves 60 pixels for the height, and the division drops any fraction so sprite
    // pixels stay square and equal. At the smallest size, 20, only 19 are left; the maximum keeps
    // the factor from falling to 0, which would draw nothing.
    const int scale = std::max(1, (size - size / 16) / common::sprite_height);
    auto lines = read_lines(args[0]);
    // The line count is tested first, so the second condition never indexes past the end.
    if (lines.size() < static_cast<size_t>(figure) ||
        lines[figure - 1].size() < static_cast<size_t>(common::picture_line_length))
        throw ToolError(args[0], figure, "holds no picture line for the figure");
    pc::Image sprite = common::decode_picture_line(lines[figure - 1], false);
    IndexedImage image;
    image.width = size;
    image.height = size;
    image.pixels.assign(static_cast<size_t>(size * size), 0);
    // Centres the figure; if the space left over is odd, the extra pixel falls to the right, and
    // below for the height.
    const int left = (size - common::sprite_width * scale) / 2;
    const int top = (size - common::sprite_height * scale) / 2;
    for (int y = 0; y < common::sprite_height * scale; ++y)
        for (int x = 0; x < common::sprite_width * scale; ++x)
            image.pixels[static_cast<size_t>((top + y) * size + left + x)] =
                sprite.at(x / scale, y / scale);
    write_indexed_png(args[1], image);
    return 0;
}

}  // namespace qp6tool

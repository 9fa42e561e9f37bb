// qp6 pic2png / png2pic: a picture file (.PIC) to a 16 x 20 PNG in the VGA
// default palette and back; qp6 pack-pic: one picture of an art source to a
// picture file.
#include <string>

#include "common/picture.h"
#include "tools/qp6/art_source.h"
#include "tools/qp6/commands.h"
#include "tools/qp6/png_io.h"
#include "tools/qp6/tool_files.h"

namespace qp6tool {

int pic2png(const Arguments& args) {
    if (args.size() != 2) throw ToolError("qp6", 0, "usage: qp6 pic2png IN.PIC OUT.png");
    // The quoted item runs to the closing quote across line ends, so the
    // line-end characters of colours 9 and 12 stay pixels.
    std::string line = first_list_item(read_bytes(args[0]));
    if (line.size() < static_cast<size_t>(common::picture_line_length)) {
        throw ToolError(
            args[0], 1,
            "the picture has 320 characters, this one has " + std::to_string(line.size()));
    }
    if (auto zero = line.find('\0'); zero < static_cast<size_t>(common::picture_line_length)) {
        throw ToolError(
            args[0], 1,
            "character " + std::to_string(zero + 1) + " is byte 0, which has no colour");
    }
    pc::Image sprite = common::decode_picture_line(line, false);
    IndexedImage image{sprite.width, sprite.height, sprite.pixels};
    write_indexed_png(args[1], image);
    return 0;
}

int png2pic(const Arguments& args) {
    if (args.size() != 2) throw ToolError("qp6", 0, "usage: qp6 png2pic IN.png OUT.PIC");
    IndexedImage image = read_indexed_png(args[0]);
    if (image.width != common::sprite_width || image.height != common::sprite_height) {
        throw ToolError(args[0], 0,
                        "the picture is " + std::to_string(image.width) + " x " +
                            std::to_string(image.height) + "; a sprite is 16 x 20");
    }
    for (size_t k = 0; k < image.pixels.size(); ++k) {
        if (image.pixels[k] > 250) {
            throw ToolError(args[0], 0,
                            "pixel (" + std::to_string(k % 16 + 1) + ", " +
                                std::to_string(k / 16 + 1) + ") has colour " +
                                std::to_string(image.pixels[k]) + "; pictures use colours 0..250");
        }
    }
    pc::Image sprite;
    sprite.width = image.width;
    sprite.height = image.height;
    sprite.pixels = image.pixels;
    write_lines(args[1], {common::picture_file_line(sprite)});
    return 0;
}

// The picture file as the sprite editor saves it: the quoted picture line
// and a line end.
int pack_pic(const Arguments& args) {
    if (args.size() != 3) throw ToolError("qp6", 0, "usage: qp6 pack-pic SOURCE NAME OUT.PIC");
    const ArtSet art = parse_art_source(read_bytes(args[0]), args[0], false);
    for (const ArtSprite& sprite : art) {
        if (sprite.name != args[1]) continue;
        write_lines(args[2], {common::picture_file_line(sprite.picture)});
        return 0;
    }
    throw ToolError(args[0], 0, "holds no sprite named " + args[1]);
}

}  // namespace qp6tool

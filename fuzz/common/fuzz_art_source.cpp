// Fuzzes the art source parser of the qp6 tool: any text gives pictures or
// a message, never a crash.
#include <string>

#include "common/picture.h"
#include "tools/qp6/art_source.h"
#include "tools/qp6/tool_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        qp6tool::ArtSet art = qp6tool::parse_art_source(text, "art.txt");
        for (int n = 1; n <= qp6tool::art_sprite_count; ++n) {
            common::encode_picture_line(art[static_cast<size_t>(n)].picture);
        }
    } catch (const qp6tool::ToolError&) {
    }
    return 0;
}

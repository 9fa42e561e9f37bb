// Build-time tool: takes the 8x16 and 8x8 code page 437 fonts from Debian's
// console fonts (PSF 1 or 2, gzip-compressed, with a Unicode table) and writes
// them as C++ arrays. For each code it picks the glyph of the character's
// Unicode code point from the first font that has one.
//
//   qp6_fontgen OUT.cpp --16 FONT... --8 FONT...
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pc/video/cp437.h"

namespace {

// One font as load_psf leaves it. The values of by_code_point are indexes into glyphs, so several
// code points can share one glyph, and pick_glyphs looks characters up only through this map: a
// font without a Unicode table loads but supplies nothing.
struct PsfFont {
    std::string path;
    int height = 0;
    int width = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;  // one byte per row (width <= 8)
    std::map<char32_t, size_t> by_code_point;
};

// Returns an empty vector when the file cannot be opened, which load_psf then rejects by its size
// checks. zlib passes a file that is not gzip-compressed through unchanged, so plain PSF files
// load too.
std::vector<std::uint8_t> read_gz(const std::string& path) {
    std::vector<std::uint8_t> data;
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return data;
    std::uint8_t buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) data.insert(data.end(), buf, buf + n);
    gzclose(f);
    return data;
}

// Decodes the character at d[i] and leaves i just past the bytes it used. The caller must make
// sure that i < d.size(); false means an impossible lead byte or data that ends inside a
// character.
bool decode_utf8(const std::vector<std::uint8_t>& d, size_t& i, char32_t& cp) {
    std::uint8_t c = d[i++];
    int extra = c < 0x80             ? 0
                : (c & 0xE0) == 0xC0 ? 1
                : (c & 0xF0) == 0xE0 ? 2
                : (c & 0xF8) == 0xF0 ? 3
                                     : -1;
    if (extra < 0) return false;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 further
    // bytes. For E2 96 BA, cp goes 0x2, 0x96, 0x25BA.
    cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= d.size()) return false;
        cp = (cp << 6) | (d[i++] & 0x3F);
    }
    return true;
}

// Tells the two PSF versions apart by their magic bytes. On false the font may be partly filled,
// so the caller must drop it.
bool load_psf(const std::string& path, PsfFont& font) {
    const std::vector<std::uint8_t> d = read_gz(path);
    font.path = path;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const int mode = d[2];
        const size_t count = (mode & 1) ? 512 : 256;
        font.height = d[3];
        font.width = 8;
        size_t p = 4;
        // Checked before any slice is taken: 256 glyphs of 16 rows need 4 + 4096 bytes.
        if (d.size() < p + count * font.height) return false;
        for (size_t g = 0; g < count; ++g, p += font.height)
            font.glyphs.emplace_back(d.begin() + p, d.begin() + p + font.height);
        // The table lists 16-bit little-endian values glyph by glyph: 0xFFFF ends a glyph's list,
        // and 0xFFFE starts sequences of combined characters, which are skipped because the map is
        // keyed by single code points.
        if (mode & 6) {
            size_t g = 0;
            bool in_sequence = false;
            while (p + 1 < d.size() && g < count) {
                const char32_t v = d[p] | (d[p + 1] << 8);
                p += 2;
                if (v == 0xFFFF) {
                    ++g;
                    in_sequence = false;
                } else if (v == 0xFFFE) {
                    in_sequence = true;
                } else if (!in_sequence) {
                    // emplace keeps the first glyph listed for a code point; later duplicates are
                    // ignored.
                    font.by_code_point.emplace(v, g);
                }
            }
        }
        return true;
    }
    if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {
        auto u32 = [&](size_t at) {
            // The top byte is widened to unsigned before the shift, as a set high bit would not
            // fit in an int.
            return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t(d[at + 3]) << 24);
        };
        const std::uint32_t header = u32(8), flags = u32(12), count = u32(16), size = u32(20);
        font.height = static_cast<int>(u32(24));
        font.width = static_cast<int>(u32(28));
        // Glyph size equals height only at one byte per row, the layout the rest of the tool
        // relies on.
        if (font.width > 8 || size != static_cast<std::uint32_t>(font.height)) return false;
        // The glyphs start where the header says it ends, so a header longer than 32 bytes is
        // stepped over.
        size_t p = header;
        if (d.size() < p + size_t(count) * size) return false;
        for (size_t g = 0; g < count; ++g, p += size)
            font.glyphs.emplace_back(d.begin() + p, d.begin() + p + size);
        if (flags & 1) {
            size_t g = 0;
            bool in_sequence = false;
            while (p < d.size() && g < count) {
                // The bytes 0xFF and 0xFE never occur in UTF-8, so they can be tested as markers
                // before decoding.
                if (d[p] == 0xFF) {
                    ++g;
                    ++p;
                    in_sequence = false;
                } else if (d[p] == 0xFE) {
                    in_sequence = true;
                    ++p;
                } else {
                    char32_t cp;
                    if (!decode_utf8(d, p, cp)) return false;
                    // Characters inside a sequence are still decoded, to move p past them, but not
                    // recorded.
                    if (!in_sequence) font.by_code_point.emplace(cp, g);
                }
            }
        }
        return true;
    }
    return false;
}

// A code point, then the ones that Linux console fonts file the same glyph
// under (the pointers of codes 16 and 17, the bar of 22).
std::vector<char32_t> same_shape(char32_t cp) {
    // The exact code point comes first, so it wins within a font; a lookalike in an earlier font
    // still beats the exact one in a later font.
    switch (cp) {
        case 0x25BA:
            return {cp, 0x25B6, 0x25B8};
        case 0x25C4:
            return {cp, 0x25C0, 0x25C2};
        case 0x25AC:
            return {cp, 0x25AE};
        default:
            return {cp};
    }
}

// The glyph of every code page 437 character at one height, from the fonts in
// order of preference; a code none of them has is filled from `fallback`
// (the 8x16 set squeezed to 8 rows) when given, else it is an error.
bool pick_glyphs(const std::vector<PsfFont>& fonts, int height,
                 std::vector<std::vector<std::uint8_t>>& out,
                 const std::vector<std::vector<std::uint8_t>>* fallback) {
    out.assign(256, std::vector<std::uint8_t>(height, 0));
    bool complete = true;
    std::map<std::string, int> taken;
    for (int code = 0; code < 256; ++code) {
        const char32_t cp = pc::cp437_unicode[code];
        if (code == 0 || code == 32 || code == 255) continue;  // blanks
        bool found = false;
        for (const PsfFont& f : fonts) {
            // The list mixes both sizes. This test also guarantees that a copied glyph has exactly
            // height rows, which write_array indexes.
            if (f.height != height) continue;
            for (char32_t want : same_shape(cp)) {
                auto it = f.by_code_point.find(want);
                if (it == f.by_code_point.end()) continue;
                out[code] = f.glyphs[it->second];
                found = true;
                ++taken[f.path];
                break;
            }
            if (found) break;
        }
        if (found) continue;
        if (fallback) {
            // Each row merges two of the fallback's, so it must have 2 * height rows. OR keeps
            // strokes one row thick: 0x18 over 0x00 gives 0x18.
            for (int r = 0; r < height; ++r)
                out[code][r] = (*fallback)[code][2 * r] | (*fallback)[code][2 * r + 1];
            std::fprintf(stderr, "fontgen: code %d (U+%04X) at height %d squeezed from 8x16\n",
                         code, unsigned(cp), height);
        } else {
            std::fprintf(stderr, "fontgen: no font has code %d (U+%04X) at height %d\n", code,
                         unsigned(cp), height);
            // The loop goes on, so one run reports every missing code.
            complete = false;
        }
    }
    for (const auto& [path, count] : taken)
        std::fprintf(stderr, "fontgen: %d glyphs of height %d from %s\n", count, height,
                     path.c_str());
    return complete;
}

void write_array(std::ofstream& out, const char* name,
                 const std::vector<std::vector<std::uint8_t>>& glyphs, int height) {
    // A const array at namespace scope has internal linkage by default; declaring it extern first
    // makes it visible to other source files.
    out << "extern const std::uint8_t " << name << "[256][" << height << "];\n";
    out << "const std::uint8_t " << name << "[256][" << height << "] = {\n";
    for (int code = 0; code < 256; ++code) {
        out << "    {";
        // Without the int conversion the stream would print each byte as a character.
        for (int r = 0; r < height; ++r) out << (r ? "," : "") << int(glyphs[code][r]);
        out << "},  // " << code << "\n";
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: qp6_fontgen OUT.cpp --16 FONT... --8 FONT...\n");
        return 2;
    }
    std::vector<PsfFont> fonts;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // The switches only separate the lists for the reader: a font's own height decides where
        // it is used.
        if (arg == "--16" || arg == "--8") continue;
        PsfFont f;
        if (load_psf(arg, f))
            fonts.push_back(std::move(f));
        else
            std::fprintf(stderr, "fontgen: skipping unreadable font %s\n", arg.c_str());
    }
    std::vector<std::vector<std::uint8_t>> g16, g8;
    // Height 16 goes first because its result is the fallback for height 8. A failure here returns
    // before the output file is opened and truncated.
    if (!pick_glyphs(fonts, 16, g16, nullptr)) return 1;
    // With a fallback no code can be left missing, so the result needs no test.
    pick_glyphs(fonts, 8, g8, &g16);
    std::ofstream out(argv[1], std::ios::trunc);
    out << "// Generated at build time from Debian console fonts: code page 437 glyphs.\n"
           "#include <cstdint>\n\nnamespace pc::core {\n\n";
    write_array(out, "font_8x16", g16, 16);
    out << "\n";
    write_array(out, "font_8x8", g8, 8);
    out << "\n}  // namespace pc::core\n";
    return out ? 0 : 1;
}

// Snapshots of the screen for tests and outside checks.
// Text mode: NAME.txt (25 lines of 80 characters, code page 437 as UTF-8) and
// NAME.attr (25 lines of 80 attributes, two upper-case hex digits each).
// Graphics: NAME.png (through the palette), NAME.idx (64,000 indices),
// NAME.pal (768 DAC values 0..63) and NAME.txt (the 40x25 text grid).
#include <cstdio>
#include <filesystem>

#include "pc/core.h"
#include "pc/video/cp437.h"

namespace pc {

namespace core {

// Encodes by the size of the code point, in one to three bytes; three are enough for every
// character of code page 437. Code 254 is U+25A0 and becomes E2 96 A0.
std::string cp437_to_utf8(std::uint8_t code) {
    const char32_t cp = cp437_unicode[code];
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

char32_t cp437_to_unicode(std::uint8_t code) {
    return cp437_unicode[code];
}

namespace {

bool write_bytes(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The file is closed before `ok` is looked at, so a short write does not leave it open. The
    // result of fclose counts too, because buffered bytes may reach the disk only then, and a full
    // disk can show up that late.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// Run by the script's `snap` line. The video mode alone decides which set of files is written, and
// files of the same name are overwritten.
void write_snapshot(const std::string& name) {
    const Machine& m = machine();
    const Video& v = video();
    const std::string dir = m.settings.snapshot_dir.empty() ? "." : m.settings.snapshot_dir;
    std::error_code ec;
    // With the error code passed in, a failure does not throw; it shows up below when the files
    // cannot be opened.
    std::filesystem::create_directories(dir, ec);  // a missing snapshot directory is made
    const std::string base = (std::filesystem::path(dir) / name).string();
    bool ok = true;
    static const char hex[] = "0123456789ABCDEF";
    if (v.mode == Mode::text80x25) {
        std::string text, attr;
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < 80; ++c) {
                const TextCell cell = v.text[static_cast<size_t>(r * 80 + c)];
                text += cp437_to_utf8(cell.code);
                // High four bits first, so attribute 0x1F is written as "1F" and a row is 160
                // digits long.
                attr += hex[cell.attribute >> 4];
                attr += hex[cell.attribute & 15];
            }
            text += '\n';
            attr += '\n';
        }
        ok = write_bytes(base + ".txt", text) && write_bytes(base + ".attr", attr);
    } else {
        std::string text;
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < 40; ++c) {
                const std::uint8_t code = v.grid_chars[static_cast<size_t>(r * 40 + c)];
                // A grid cell of 0 holds no character and is written as a space, which keeps the
                // columns after it in place.
                text += code ? cp437_to_utf8(code) : " ";
            }
            text += '\n';
        }
        std::string pal;
        for (const Rgb& c : v.palette) {
            // The palette's values go out as they are, one byte each in the order red, green,
            // blue.
            pal += static_cast<char>(c.r);
            pal += static_cast<char>(c.g);
            pal += static_cast<char>(c.b);
        }
        detail::Frame frame;
        detail::render_frame(frame, true);
        // The files are written in this order and the first failure stops the rest, so a failed
        // snapshot can leave some of its files behind. Each pixel index becomes one byte of the
        // .idx file.
        ok = write_bytes(base + ".txt", text) &&
             write_bytes(base + ".idx", std::string(v.pixels.begin(), v.pixels.end())) &&
             write_bytes(base + ".pal", pal) && detail::write_png(base + ".png", frame);
    }
    // A failure is only reported on stderr; nothing is returned to the caller, and the script
    // plays on.
    if (!ok)
        std::fprintf(stderr, "%s: cannot write the snapshot %s\n", m.program_name.c_str(),
                     base.c_str());
}

}  // namespace core

}  // namespace pc

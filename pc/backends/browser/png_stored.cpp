// The snapshot PNG writer of the browser build, which has no libpng: an RGB
// image in stored (uncompressed) deflate blocks. Decoded, it gives the same
// pixels as the native writer; its bytes differ only in the compression.
#include <algorithm>
#include <cstdio>
#include <string>

#include "pc/internal.h"

namespace pc::detail {

namespace {

// Table-driven CRC-32 over bytes from index `from` to the end, so chunk() can leave out the length
// field before it. The table is filled on the first call and kept for later ones.
std::uint32_t crc32(const std::string& bytes, size_t from) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The remainder is taken at every byte, so both sums stay below 65536 and fit their 16-bit halves.
// The single byte 97 gives a = 98 and b = 98, so 0x00620062.
std::uint32_t adler32(const std::string& bytes) {
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts only the data, while the CRC covers type and data, so start is taken after the
// length is written. type must be four characters.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out += type;
    out += data;
    put32(out, crc32(out, start));
}

}  // namespace

// The whole file is built in memory before it is opened, so a frame refused here leaves a file
// already at path untouched.
bool write_png(const std::string& path, const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgb.size() < static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height))
        return false;
    std::string raw;  // filter byte 0, then the row's RGB triples
    raw.reserve(static_cast<size_t>(frame.height) * (1 + static_cast<size_t>(frame.width) * 3));
    for (int y = 0; y < frame.height; ++y) {
        raw += '\0';
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t c = frame.rgb[static_cast<size_t>(y) * frame.width + x];
            // Each cast keeps the low 8 bits of the shifted value: 0xAA5500 gives the bytes AA,
            // 55, 00.
            raw += static_cast<char>(c >> 16);
            raw += static_cast<char>(c >> 8);
            raw += static_cast<char>(c);
        }
    }
    std::string z = "\x78\x01";  // deflate, 32K window, no preset dictionary
    // A stored block's length field has 16 bits, hence the 65535 step. A 320x200 frame makes 200 *
    // 961 = 192200 raw bytes: blocks of 65535, 65535 and 61130.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t len = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + len >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(len & 0xFF);
        z += static_cast<char>(len >> 8);
        // The length is repeated with its bits inverted, low byte first, as the format demands:
        // 61130 (0xEECA) is written CA EE 35 11.
        z += static_cast<char>(~len & 0xFF);
        z += static_cast<char>((~len >> 8) & 0xFF);
        z.append(raw, at, len);
        if (last) break;
    }
    // The checksum covers the raw rows, not the blocks, and goes high byte first, unlike the block
    // lengths.
    put32(z, adler32(raw));
    std::string header;
    put32(header, static_cast<std::uint32_t>(frame.width));
    put32(header, static_cast<std::uint32_t>(frame.height));
    // The explicit 5 keeps the zero bytes: without it the string would end after two.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose comes first so the file is closed even after a short write; a failure while flushing
    // also returns false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace pc::detail

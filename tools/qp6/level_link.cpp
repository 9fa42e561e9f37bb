// The shared-link form of a level and its pictures (see level_link.h).
#include "tools/qp6/level_link.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "tools/qp6/tool_files.h"

namespace qp6tool {

namespace {

// Turns a list of files into a link fragment and back. Writing joins each file's head and bytes,
// puts a header with their checksum in front, compresses the whole and spells it in URL-safe
// letters; reading undoes these steps in reverse order and checks the result of each before the
// next relies on it. Reading reports its faults as LinkError, while a failure to compress is a
// plain runtime_error. The writer does not check names or levels, so its caller does that first
// with link_name_allowed and level_fault, the same functions the reader uses. Nothing here touches
// the disk or keeps state between calls.
constexpr const char* fragment_key = "#level=";
constexpr const char* packed_header = "QP6 LEVEL 1 ";  // then the CRC-32 of the rest
constexpr int max_pictures = 10;
constexpr const char* base64url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The negative window size asks zlib for a raw stream without header or checksum; inflate_raw must
// use the same value. deflateBound gives room for the worst case, so one call with Z_FINISH can
// complete the stream.
std::string deflate_raw(const std::string& in) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot compress");
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (r != Z_STREAM_END) throw std::runtime_error("cannot compress");
    return out;
}

const char* const damaged = "the link is damaged or cut short";

// At most link_max_unpacked bytes; a stream that does not end is damaged.
std::string inflate_raw(const std::string& in) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) throw LinkError(damaged);
    // One byte more than the limit: a stream of exactly 1048576 bytes still ends normally, while a
    // longer one fills the extra byte and is told apart from a damaged one.
    std::string out(link_max_unpacked + 1, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int r = inflate(&z, Z_FINISH);
    const std::size_t got = z.total_out;
    // Input left after the end of the stream does not belong to the link, and is refused below as
    // damage.
    const bool rest = z.avail_in != 0;
    inflateEnd(&z);
    if (got > link_max_unpacked)
        throw LinkError("the link holds more than a level and its pictures");
    if (r != Z_STREAM_END || rest) throw LinkError(damaged);
    out.resize(got);
    return out;
}

// Three bytes become four letters of 6 bits each. One byte left over gives two letters and two
// give three, without the usual = padding: the single byte 0x4D becomes "TQ".
std::string to_base64url(const std::string& in) {
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(in[i]) << 16 |
                           static_cast<unsigned char>(in[i + 1]) << 8 |
                           static_cast<unsigned char>(in[i + 2]);
        for (int k = 18; k >= 0; k -= 6) out += base64url[(v >> k) & 63];
    }
    const std::size_t left = in.size() - i;
    if (left) {
        unsigned v = static_cast<unsigned char>(in[i]) << 16;
        if (left == 2) v |= static_cast<unsigned char>(in[i + 1]) << 8;
        out += base64url[(v >> 18) & 63];
        out += base64url[(v >> 12) & 63];
        if (left == 2) out += base64url[(v >> 6) & 63];
    }
    return out;
}

std::string from_base64url(const std::string& in) {
    // A single letter left over carries 6 bits, too few for a byte, so no encoder ends that way.
    if (in.size() % 4 == 1) throw LinkError(damaged);
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char c : in) {
        // strchr also finds the zero that ends the alphabet, so a zero byte is kept away from it;
        // otherwise it would pass as a 65th letter.
        const char* at = c ? std::strchr(base64url, c) : nullptr;
        if (!at) throw LinkError(damaged);
        v = (v << 6) | static_cast<unsigned>(at - base64url);
        bits += 6;
        // At most 6 bits wait between letters, so bits already written may run off the top of v
        // without harm. For "TQ" 12 bits come in, one byte goes out and the last 4 are dropped.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

// The cast matters: toupper is undefined for a negative char.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The CRC-32 as 8 hex digits.
std::string crc_of(const std::string& bytes) {
    const unsigned long c =
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    char hex[9];
    // Padded with zeros to a fixed width and in lower case, since files_of_link cuts out 8
    // characters and compares them as text.
    std::snprintf(hex, sizeof hex, "%08lx", c & 0xFFFFFFFFUL);
    return hex;
}

}  // namespace

// The extension is taken from the first dot and must be passed in capitals, so "a.lev" passes for
// ".LEV" but "A.B.LEV" does not. The base has 1 to 8 characters; the limited set keeps out
// slashes, colons and spaces.
bool link_name_allowed(const std::string& name, const char* extension) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 8 || upper(name.substr(dot)) != extension)
        return false;
    for (std::size_t i = 0; i < dot; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    }
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    const std::string base = upper(name.substr(0, dot));
    for (const char* d : devices)
        if (base == d) return false;
    // COM and LPT with one digit are devices; "COM" alone or "COM10" are ordinary names.
    if (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
        base[3] >= '0' && base[3] <= '9')
        return false;
    return true;
}

// Looks at the first nine lines only; what follows them is the picture list, which is not checked
// here.
std::string level_fault(const std::string& bytes) {
    const std::vector<std::string> lines = split_lines(bytes);
    if (lines.size() < 9) return "it has " + std::to_string(lines.size()) + " rows, not 9";
    for (int r = 0; r < 9; ++r)
        if (lines[static_cast<std::size_t>(r)].size() != 20)
            return "row " + std::to_string(r + 1) + " has " +
                   std::to_string(lines[static_cast<std::size_t>(r)].size()) + " tiles, not 20";
    return "";
}

std::vector<std::string> level_picture_names(const std::string& bytes) {
    // after the nine rows, list items: the text from the tenth line on
    std::size_t at = 0;
    for (int r = 0; r < 9 && at != std::string::npos; ++r) {
        at = bytes.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    std::vector<std::string> names;
    // Without a line end after the ninth row there is no list, and so no pictures.
    if (at == std::string::npos) return names;
    std::string rest = bytes.substr(at);
    // the game reads ten names at most
    for (int item_no = 0; item_no < max_pictures && !rest.empty(); ++item_no) {
        // An empty item is left out of the names but still uses up one of the ten places.
        const std::string item = first_list_item(rest);
        if (!item.empty()) names.push_back(item);
        // past the item: to its closing quote, then past the comma or line end
        std::size_t i = rest.find_first_not_of(' ');
        if (i == std::string::npos) break;
        // A quoted item may hold commas, so the search for the separator starts after its closing
        // quote: in "A,B",C it finds the second comma, not the first.
        if (rest[i] == '"') {
            i = rest.find('"', i + 1);
            if (i == std::string::npos) break;
            ++i;
        }
        i = rest.find_first_of(",\n", i);
        if (i == std::string::npos) break;
        rest = rest.substr(i + 1);
    }
    return names;
}

std::string link_fragment(const std::vector<LinkFile>& files) {
    std::string body;
    for (const auto& [name, bytes] : files)
        body += name + " " + std::to_string(bytes.size()) + "\n" + bytes;
    return fragment_key + to_base64url(deflate_raw(packed_header + crc_of(body) + "\n" + body));
}

std::vector<LinkFile> files_of_link(const std::string& link) {
    if (link.size() > link_max_length) throw LinkError("the link is longer than 64 KiB");
    const std::size_t key = link.find(fragment_key);
    if (key == std::string::npos) throw LinkError("the link holds no level");
    // Everything after the key is taken as the packed text. Only white space at the end is
    // dropped, such as the line end of piped input, since from_base64url would refuse it.
    std::string text = link.substr(key + std::strlen(fragment_key));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    const std::string packed = inflate_raw(from_base64url(text));
    // DEFLATE has no check of its own: a changed letter can unpack to other
    // bytes, which the CRC-32 finds
    const std::size_t head_end = std::strlen(packed_header) + 9;
    if (packed.rfind(packed_header, 0) != 0 || packed.size() < head_end ||
        packed[head_end - 1] != '\n' ||
        packed.substr(head_end - 9, 8) != crc_of(packed.substr(head_end)))
        throw LinkError(damaged);
    std::vector<LinkFile> files;
    std::size_t at = head_end;
    while (at < packed.size()) {
        const std::size_t end = packed.find('\n', at);
        // A head is a short name, a space and a size, so a long line without an end is damage.
        if (end == std::string::npos || end - at > 40) throw LinkError(damaged);
        const std::string head = packed.substr(at, end - at);
        const std::size_t space = head.rfind(' ');
        // Seven digits hold any size the unpacked limit allows; more would
        // overflow the reading of the number.
        if (space == std::string::npos || space + 1 == head.size() || head.size() - space > 8 ||
            head.find_first_not_of("0123456789", space + 1) != std::string::npos)
            throw LinkError(damaged);
        const std::string name = head.substr(0, space);
        const std::size_t size = std::stoul(head.substr(space + 1));
        // Compared with what is left rather than added to the position, so the sum cannot run past
        // the end; the line end was found inside packed, so the subtraction cannot wrap.
        if (size > packed.size() - end - 1) throw LinkError(damaged);
        const char* extension = files.empty() ? ".LEV" : ".PIC";
        if (!link_name_allowed(name, extension))
            throw LinkError("the link names a file \"" + name + "\" that is not a plain " +
                            (files.empty() ? "level" : "picture") + " file name");
        // Case is ignored because unlink finds existing files that way: two such names would lead
        // to one target.
        for (const auto& f : files)
            if (upper(f.first) == upper(name)) throw LinkError("the link holds " + name + " twice");
        files.emplace_back(name, packed.substr(end + 1, size));
        at = end + 1 + size;
        // One level and ten pictures: the twelfth file is refused.
        if (files.size() > 1 + static_cast<std::size_t>(max_pictures))
            throw LinkError("the link holds more than ten pictures");
    }
    if (files.empty()) throw LinkError("the link holds no level");
    const std::string fault = level_fault(files.front().second);
    if (!fault.empty())
        throw LinkError("the level " + files.front().first +
                        " in the link does not parse: " + fault);
    return files;
}

}  // namespace qp6tool

// A level shared as a link: the level and its user-art pictures packed,
// compressed (raw DEFLATE) and written URL-safe (base64url) in the link's
// fragment, "#level=...". The page (web/link.js) reads and writes the same
// form. Packed, the files are "QP6 LEVEL 1 CRC\n" (CRC: the CRC-32 of all
// that follows, 8 hex digits), then for each file (the level first, then
// its pictures) "NAME SIZE\n" and its SIZE bytes.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qp6tool {

using LinkFile = std::pair<std::string, std::string>;  // name, bytes

// The longest link taken, and the most its files may unpack to.
constexpr std::size_t link_max_length = 64 * 1024;
constexpr std::size_t link_max_unpacked = 1024 * 1024;

// The fragment ("#level=...") carrying the files; files[0] is the level.
std::string link_fragment(const std::vector<LinkFile>& files);

// The files a link carries (any text holding "#level=..."), checked: a
// link that is damaged, cut short, too long, names a file with a path or a
// device, or holds a level that does not parse, throws LinkError with the
// one message for the player.
struct LinkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
std::vector<LinkFile> files_of_link(const std::string& link);

// Whether name is a plain DOS file name of a level (.LEV) or picture (.PIC):
// no path, no drive, no device.
bool link_name_allowed(const std::string& name, const char* extension);

// The level's fault as a phrase ("" when it parses): nine rows of 20 tiles.
std::string level_fault(const std::string& bytes);

// The user-art names a level gives (the first ten items, empty ones left
// out).
std::vector<std::string> level_picture_names(const std::string& bytes);

}  // namespace qp6tool

// Reading the shipped level names: straight from the host's files, since the
// names are for the host's titles and not a file the emulated game opens.
#include "common/level_names.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "pc/pc.h"

namespace common {

namespace {

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
    // Sizes must agree first, because the loop indexes both strings by the length of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    // Without this, text of blanks alone would reach substr with npos, which throws.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

LevelNames parse_level_names(const std::string& text) {
    LevelNames names;
    size_t at = 0;
    // A blank line still uses up its level: if the second line is empty, level 2 stays unnamed and
    // the third line names level 3.
    for (size_t n = 1; n <= 12 && at < text.size(); ++n) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        names[n] = trimmed(text.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

LevelNames read_level_names(const std::vector<std::string>& directories) {
    namespace fs = std::filesystem;
    for (const std::string& dir : directories) {
        if (dir.empty()) continue;
        std::error_code ec;
        // A directory that cannot be listed sets ec, which ends this loop and moves on to the next
        // directory.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (!same_name_ignoring_case(it->path().filename().string(), level_names_file))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            // A match that cannot be opened gives up this directory only. The first one that opens
            // decides, even when it is empty.
            if (!in) break;
            return parse_level_names(
                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        }
    }
    return {};
}

LevelNames read_shipped_level_names() {
    // The order matters: a names file in the current directory wins over the one in the data
    // directory.
    return read_level_names({".", pc::data_directory()});
}

}  // namespace common

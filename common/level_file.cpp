// Reading the built-in level file and user levels, and the layout the level
// editor writes.
#include "common/level_file.h"

#include "pc/pc.h"

namespace common {

namespace {
constexpr int level_file_number = 1;
}  // namespace

void read_built_in_levels(LevelTable& table) {
    pc::open_shipped(level_file_number, "levels.qp6");
    for (size_t n = 1; n <= 12; ++n) {
        for (size_t y = 1; y <= 9; ++y) {
            // Past the end the row keeps what it held.
            pc::read_file_line(level_file_number, table[n][y]);
        }
    }
    pc::close(level_file_number);
}

bool read_user_level(const std::string& name, UserLevel& level) {
    if (!pc::open(level_file_number, name, pc::OpenMode::input)) return false;
    for (size_t y = 1; y <= 9; ++y) pc::read_file_line(level_file_number, level.rows[y]);
    for (auto& n : level.names) n.clear();
    size_t slot = 0;
    std::string item;
    if (!pc::eof(level_file_number)) {
        do {
            pc::read_file_item(level_file_number, item);
            level.names[slot] = item;  // an empty item still uses its slot
            ++slot;
        } while (slot < level.names.size() && !pc::eof(level_file_number));
    }
    pc::close(level_file_number);
    return true;
}

std::vector<std::string> user_level_lines(const std::array<std::string, 10>& rows,
                                          const std::array<std::string, 10>& names) {
    std::vector<std::string> lines(rows.begin() + 1, rows.end());
    int highest = -1;
    for (int k = 0; k < 10; ++k) {
        if (!names[static_cast<size_t>(k)].empty()) highest = k;
    }
    if (highest < 0) {
        lines.emplace_back();
    } else {
        for (int k = 0; k <= highest; ++k) lines.push_back(names[static_cast<size_t>(k)]);
    }
    return lines;
}

}  // namespace common

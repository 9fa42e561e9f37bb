// Reading the world map file MAP.QP6.
#include "common/map_file.h"

#include "common/scramble.h"
#include "pc/pc.h"

namespace common {

namespace {
constexpr int map_file_number = 1;
}  // namespace

void read_map(MapFile& map) {
    pc::open_shipped(map_file_number, "MAP.QP6");
    std::array<std::string, 10> stored;
    for (size_t y = 1; y <= 9; ++y) pc::read_file_item(map_file_number, stored[y]);
    unscramble(stored, map.grid);
    // Cleared first, so that a map filled by an earlier read does not keep its old start when no
    // "!" is found.
    map.start_x = 0;
    map.start_y = 0;
    for (int y = 1; y <= 9; ++y) {
        for (int x = 1; x <= 20; ++x) {
            // Rows are scanned top down, so marks at (5, 2) and (3, 7) both turn into "-" and the
            // start becomes (3, 7).
            if (map.grid.at(x, y) == '!') {
                map.grid.at(x, y) = '-';
                map.start_x = x;  // the last one found wins
                map.start_y = y;
            }
        }
    }
    pc::close(map_file_number);
}

}  // namespace common

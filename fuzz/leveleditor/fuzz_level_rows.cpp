// Any nine lines loaded into the editor and saved again load back as the
// same level: the rows as saved never move, add or lose a tile.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "leveleditor/level_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    tileplan::Grid loaded;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int r = 1; r <= tileplan::grid_rows; ++r) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        tileplan::set_row(loaded, r, line, r % 2 == 0);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    auto rows = tileplan::level_rows(loaded);
    tileplan::Grid again;
    for (int r = 1; r <= tileplan::grid_rows; ++r) {
        if (rows[static_cast<size_t>(r)].size() > 20) std::abort();
        tileplan::set_row(again, r, rows[static_cast<size_t>(r)], false);
        for (int c = 1; c <= tileplan::grid_columns; ++c) {
            common::TileCode before = loaded.at(c, r);
            common::TileCode after = again.at(c, r);
            // Only a cell without a tile before a later tile may come back
            // as a blank.
            if (before != after && !(before == common::no_tile && after == ' ')) std::abort();
        }
    }
    return 0;
}

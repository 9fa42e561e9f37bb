// The world map file MAP.QP6.
#pragma once

#include "common/tile_codes.h"

namespace common {

struct MapFile {
    Grid grid;
    int start_x = 0;  // the last "!" found; 0 when there is none
    int start_y = 0;
};

// Opens MAP.QP6 (shipped), reads nine list items, unscrambles them, turns
// every "!" into "-" and records the last one as the start.
void read_map(MapFile& map);

}  // namespace common

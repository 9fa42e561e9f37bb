// The tile codes of a level cell and the classes the rules test, in one
// place: no other code spells these lists again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

// One cell: a byte 0..255, or no_tile for a cell outside the field or past
// the end of a short row (the empty string of the original, which is not
// the blank tile " ").
using TileCode = std::int16_t;
constexpr TileCode no_tile = -1;

enum class TileKind : std::uint8_t {
    no_tile,
    empty,                // " "
    brick,                // "#"
    disappearing_brick,   // "b"
    disappearing_ladder,  // "f"
    hidden_ladder,        // "h"
    ladder,               // "l"
    one_way_ladder_up,    // "u"
    one_way_ladder_down,  // "d"
    one_way_brick_left,   // "<"
    one_way_brick_right,  // ">"
    crumbling_bridge,     // "-"
    icy_brick,            // "i"
    falling_brick,        // "v"
    fire,                 // "x"
    disk,                 // "%"
    energy_cube,          // "o"
    exit,                 // "e"
    start,                // "m"
    teleport,             // "U".."^": teleport code - 85
    pushable_block,       // "+"
    switchable_brick,     // "A".."T": lever (code - 65) / 2; even codes start as brick
    lever,                // "0".."9"
    blinking_decoration,  // bytes 170, 219 and "a"
    decoration,           // byte 156, "*", "$"
    user_art,             // bytes 200..209: slot code - 200
    lever_up,             // "|" (play only)
    lever_down,           // "_" (play only)
    other,                // any other byte: drawn as nothing, behaves as a decoration
};

TileKind tile_kind(TileCode code);
// The word a level designer uses for a kind ("one-way ladder up"); null for
// `other`, which has no name.
const char* tile_kind_name(TileKind kind);
// A code of the table that a level file may hold (not the play-only lever
// states, not an unknown byte).
bool level_file_code(TileCode code);

// The classes of the move table.
bool holds_figure_up(TileCode code, bool exit_open);
bool can_step_down_from_ladder(TileCode code, bool exit_open);
bool plain_passable(TileCode code);
bool is_teleport(TileCode code);

constexpr int teleport_number(TileCode code) {
    return code - 85;
}
constexpr int lever_of_switchable(TileCode code) {
    return (code - 65) / 2;
}
constexpr bool switchable_starts_as_brick(TileCode code) {
    return code % 2 == 0;
}

// A grid of 21 columns (0..20) by 10 rows (0..9); the field is columns 1..20
// and rows 1..9, column 0 and row 0 hold no tile. Indexed at(x, y).
struct Grid {
    std::array<std::array<TileCode, 21>, 10> cells;
    Grid() { clear(); }
    void clear() {
        for (auto& row : cells) row.fill(no_tile);
    }
    TileCode& at(int x, int y) { return cells[static_cast<size_t>(y)][static_cast<size_t>(x)]; }
    TileCode at(int x, int y) const {
        return cells[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }
    // Row y (1..9) from a stored row's characters: a row shorter than 20
    // leaves its last cells as they are, characters after the 20th are
    // ignored.
    void set_row(int y, const std::string& row) {
        for (int x = 1; x <= 20 && static_cast<size_t>(x) <= row.size(); ++x)
            at(x, y) = static_cast<unsigned char>(row[static_cast<size_t>(x - 1)]);
    }
    bool operator==(const Grid&) const = default;
};

}  // namespace common

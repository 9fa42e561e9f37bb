// The packed key of a level state, as the solver keeps it: what the rules
// read from one step to the next. Six bytes of the figure (x, y, pose, the
// direction of the last step, which ice reads, and the disks collected as
// two bytes), then one byte for each cell that some step has changed, in
// the order the search first saw them change: the cell's code exclusive-or
// its code at the start, so a cell as at the start packs as 0. Cells no
// step has changed are not in the key at all; a newly changed cell makes
// every key one byte longer, padded with 0 for the states met before it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/mechanics/mechanics.h"

namespace qp6solve {

constexpr std::size_t key_x = 0, key_y = 1, key_pose = 2, key_direction = 3, key_disks = 4;
constexpr std::size_t key_cells = 6;
// Room for the figure and every cell of the field.
using KeyBuffer = std::array<std::uint64_t, (key_cells + 180 + 7) / 8>;

// The cells of the field where two level grids differ, as flat cell
// numbers y * 21 + x, in reading order.
struct CellChanges {
    std::array<std::uint8_t, 180> cells{};
    std::size_t count = 0;
};
void find_changes(const common::Grid& before, const common::Grid& after, CellChanges& changes);

// A step writes of the set-up part of a level state (the level grid, the
// switch grid and the teleport table, which come first in the record) only
// level-grid cells. So a state is made again from another by its changed
// cells and the small rest of the record, not by a copy of the whole.
void copy_after_setup(const qp6::LevelState& from, qp6::LevelState& to);
// to becomes from again after a step from it that changed these cells.
void restore(const qp6::LevelState& from, const CellChanges& changes, qp6::LevelState& to);

class Packing {
  public:
    explicit Packing(const qp6::LevelState& start);

    // Key length in 64-bit words.
    std::size_t words() const { return (key_cells + cells_.size() + 7) / 8; }

    // The key of the start state.
    void pack_start(KeyBuffer& key) const;
    // state becomes the state of key. It must be the start state or a state
    // unpacked before: only the cells of the key are written.
    void unpack(const std::uint64_t* key, qp6::LevelState& state) const;
    // to becomes from, a state unpacked before, in the same way.
    void copy_unpacked(const qp6::LevelState& from, qp6::LevelState& to) const;
    // key holds the key of a state; make it the key of child, a step after
    // that state in which changes are the cells that changed. True when a
    // cell changed that no step had changed before: the keys are then
    // longer (words()).
    bool repack(const qp6::LevelState& child, const CellChanges& changes, KeyBuffer& key);

  private:
    qp6::LevelState start_;
    struct Cell {
        std::uint8_t x, y;
        common::TileCode start;
    };
    std::vector<Cell> cells_;                     // in key order
    std::array<std::int16_t, 21 * 10> position_;  // key byte of a flat cell, or -1
};

}  // namespace qp6solve

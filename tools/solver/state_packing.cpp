// Packing a level state into the solver's key and back.
#include "tools/solver/state_packing.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace qp6solve {

namespace {

using common::no_tile;
using common::TileCode;

unsigned char* bytes_of(std::uint64_t* key) {
    return reinterpret_cast<unsigned char*>(key);
}
const unsigned char* bytes_of(const std::uint64_t* key) {
    return reinterpret_cast<const unsigned char*>(key);
}

// A cell's byte against its code at the start. The codes a cell can hold
// are the bytes 0..255 and no tile; a cell that starts as no tile packs a
// code c as 255 - c, so that no tile itself packs as 0.
TileCode decode(TileCode start, unsigned char byte) {
    if (byte == 0) return start;
    if (start == no_tile) return static_cast<TileCode>(0xff ^ byte);
    return static_cast<TileCode>(start ^ byte);
}

unsigned char encode(TileCode start, TileCode code) {
    const auto byte = static_cast<unsigned char>((code ^ start) & 0xff);
    // Two codes of one byte (255 in a cell that starts as no tile, or no
    // tile in one that starts as a tile) cannot both be kept.
    if (decode(start, byte) != code)
        throw std::logic_error("the solver cannot pack a cell that changes to this code");
    return byte;
}

void pack_figure(const qp6::LevelState& s, unsigned char* b) {
    b[key_x] = static_cast<unsigned char>(s.player.player_x);
    b[key_y] = static_cast<unsigned char>(s.player.player_y);
    b[key_pose] = static_cast<unsigned char>(s.player.pose);
    b[key_direction] = static_cast<unsigned char>(s.direction);
    b[key_disks] = static_cast<unsigned char>(s.disks_collected & 0xff);
    b[key_disks + 1] = static_cast<unsigned char>((s.disks_collected >> 8) & 0xff);
}

}  // namespace

// The record's set-up part ends where disks_in_level begins.
constexpr std::size_t after_setup = offsetof(qp6::LevelState, disks_in_level);
static_assert(std::is_standard_layout_v<qp6::LevelState> &&
              std::is_trivially_copyable_v<qp6::LevelState>);
static_assert(offsetof(qp6::LevelState, level_grid) < after_setup &&
              offsetof(qp6::LevelState, switch_grid) < after_setup &&
              offsetof(qp6::LevelState, teleports) < after_setup);

void copy_after_setup(const qp6::LevelState& from, qp6::LevelState& to) {
    std::memcpy(reinterpret_cast<char*>(&to) + after_setup,
                reinterpret_cast<const char*>(&from) + after_setup,
                sizeof(qp6::LevelState) - after_setup);
}

void find_changes(const common::Grid& before, const common::Grid& after, CellChanges& changes) {
    changes.count = 0;
    const auto& from = before.cells;
    const auto& to = after.cells;
    if (std::memcmp(&from, &to, sizeof from) == 0) return;
    for (std::size_t y = 1; y <= 9; ++y) {
        if (std::memcmp(&from[y], &to[y], sizeof from[y]) == 0) continue;
        for (std::size_t x = 1; x <= 20; ++x)
            if (from[y][x] != to[y][x])
                changes.cells[changes.count++] = static_cast<std::uint8_t>(y * 21 + x);
    }
}

void restore(const qp6::LevelState& from, const CellChanges& changes, qp6::LevelState& to) {
    for (std::size_t i = 0; i < changes.count; ++i) {
        const std::size_t y = changes.cells[i] / 21, x = changes.cells[i] % 21;
        to.level_grid.cells[y][x] = from.level_grid.cells[y][x];
    }
    copy_after_setup(from, to);
#ifndef NDEBUG
    // What the record's layout promises: the rest of the set-up part is as it was.
    if (std::memcmp(&from, &to, after_setup) != 0)
        throw std::logic_error("a step changed the set-up of a level beyond its level grid");
#endif
}

Packing::Packing(const qp6::LevelState& start) : start_(start) {
    position_.fill(-1);
}

void Packing::pack_start(KeyBuffer& key) const {
    key.fill(0);
    pack_figure(start_, bytes_of(key.data()));
}

void Packing::unpack(const std::uint64_t* key, qp6::LevelState& s) const {
    const unsigned char* b = bytes_of(key);
    for (std::size_t i = 0; i < cells_.size(); ++i)
        s.level_grid.cells[cells_[i].y][cells_[i].x] = decode(cells_[i].start, b[key_cells + i]);
    copy_after_setup(start_, s);
    s.player.player_x = b[key_x];
    s.player.player_y = b[key_y];
    s.player.pose = b[key_pose];
    s.direction = static_cast<qp6::Direction>(b[key_direction]);
    s.disks_collected = static_cast<std::int16_t>(b[key_disks] | (b[key_disks + 1] << 8));
}

void Packing::copy_unpacked(const qp6::LevelState& from, qp6::LevelState& to) const {
    for (const Cell& c : cells_) to.level_grid.cells[c.y][c.x] = from.level_grid.cells[c.y][c.x];
    copy_after_setup(from, to);
}

bool Packing::repack(const qp6::LevelState& child, const CellChanges& changes, KeyBuffer& key) {
    unsigned char* b = bytes_of(key.data());
    const std::size_t words_before = words();
    for (std::size_t i = 0; i < changes.count; ++i) {
        const std::size_t flat = changes.cells[i];
        const std::size_t y = flat / 21, x = flat % 21;
        if (position_[flat] < 0) {
            const std::size_t w = words();
            position_[flat] = static_cast<std::int16_t>(cells_.size());
            cells_.push_back(Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                  start_.level_grid.cells[y][x]});
            // A new word starts as 0 for the cells still to come.
            if (words() > w) key[w] = 0;
        }
        b[key_cells + static_cast<std::size_t>(position_[flat])] =
            encode(start_.level_grid.cells[y][x], child.level_grid.cells[y][x]);
    }
    pack_figure(child, b);
    return words() > words_before;
}

}  // namespace qp6solve

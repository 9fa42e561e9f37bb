// Packing a level state into the solver's key and back.
#include "tools/solver/state_packing.h"

#include <cstring>
#include <stdexcept>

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

Packing::Packing(const qp6::LevelState& start) : start_(start) {
    position_.fill(-1);
}

void Packing::pack_start(KeyBuffer& key) const {
    key.fill(0);
    unsigned char* b = bytes_of(key.data());
    pack_figure(start_, b);
}

void Packing::unpack(const std::uint64_t* key, qp6::LevelState& s) const {
    s = start_;
    const unsigned char* b = bytes_of(key);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const unsigned char byte = b[key_cells + i];
        if (byte == 0) continue;
        TileCode& cell = s.level_grid.cells[cells_[i] / 21][cells_[i] % 21];
        cell = decode(cell, byte);
    }
    s.player.player_x = b[key_x];
    s.player.player_y = b[key_y];
    s.player.pose = b[key_pose];
    s.direction = static_cast<qp6::Direction>(b[key_direction]);
    s.disks_collected = static_cast<std::int16_t>(b[key_disks] | (b[key_disks + 1] << 8));
}

bool Packing::repack(const qp6::LevelState& parent, const qp6::LevelState& child,
                     KeyBuffer& key) {
    unsigned char* b = bytes_of(key.data());
    const std::size_t words_before = words();
    const auto& from = parent.level_grid.cells;
    const auto& to = child.level_grid.cells;
    if (std::memcmp(&from, &to, sizeof from) != 0) {
        for (std::size_t y = 1; y <= 9; ++y) {
            if (std::memcmp(&from[y], &to[y], sizeof from[y]) == 0) continue;
            for (std::size_t x = 1; x <= 20; ++x) {
                if (from[y][x] == to[y][x]) continue;
                const std::size_t flat = y * 21 + x;
                if (position_[flat] < 0) {
                    const std::size_t w = words();
                    position_[flat] = static_cast<std::int16_t>(cells_.size());
                    cells_.push_back(static_cast<std::uint8_t>(flat));
                    // A new word starts as 0 for the cells still to come.
                    if (words() > w) key[w] = 0;
                }
                b[key_cells + static_cast<std::size_t>(position_[flat])] =
                    encode(start_.level_grid.cells[y][x], to[y][x]);
            }
        }
    }
    pack_figure(child, b);
    return words() > words_before;
}

}  // namespace qp6solve

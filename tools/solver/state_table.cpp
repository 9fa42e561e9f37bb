// The packed state set of the solver: linear probing over a power-of-two
// index kept at most half full.
#include "tools/solver/state_table.h"

#include <algorithm>
#include <utility>

namespace qp6solve {

namespace {

constexpr std::uint64_t mix_a = 0x9e3779b97f4a7c15ull;
constexpr std::uint64_t mix_b = 0xbf58476d1ce4e5b9ull;
constexpr std::size_t first_index_size = 1024;

}  // namespace

StateTable::StateTable(std::size_t words) : words_(words) {
    index_.assign(first_index_size, 0);
    mask_ = first_index_size - 1;
}

std::uint64_t StateTable::hash(const std::uint64_t* key) const {
    // The width seeds the hash, so a hash taken before widen() finds nothing afterwards and must
    // be computed again.
    std::uint64_t h = words_;
    for (std::size_t i = 0; i < words_; ++i) {
        h = (h ^ key[i]) * mix_a;
        h ^= h >> 31;
    }
    h *= mix_b;
    return h ^ (h >> 29);
}

// Compares no keys, so the state must not be in the index yet; the probe ends because free slots
// always remain.
void StateTable::place(std::int32_t state, std::uint64_t h) {
    std::size_t slot = static_cast<std::size_t>(h) & mask_;
    while (index_[slot] != 0) slot = (slot + 1) & mask_;
    // Storing state + 1 keeps state 0 from looking like a free slot.
    index_[slot] = (h & 0xffffffff00000000ull) | static_cast<std::uint32_t>(state + 1);
}

void StateTable::grow_index() {
    index_.assign(index_.size() * 2, 0);
    mask_ = index_.size() - 1;
    // Slots keep just the upper half of a hash, while the slot number comes from the low bits, so
    // each hash is recomputed from its key.
    for (std::size_t s = 0; s < count_; ++s) place(static_cast<std::int32_t>(s), hash(key(s)));
}

void StateTable::prefetch(std::uint64_t h) const {
    __builtin_prefetch(index_.data() + (static_cast<std::size_t>(h) & mask_));
}

std::int32_t StateTable::insert(const std::uint64_t* key, std::uint64_t h, bool& added) {
    const std::uint64_t tag = h & 0xffffffff00000000ull;
    for (std::size_t slot = static_cast<std::size_t>(h) & mask_;; slot = (slot + 1) & mask_) {
        const std::uint64_t entry = index_[slot];
        if (entry == 0) break;
        // A differing tag rules a key out without reading it; an equal one still needs the full
        // comparison.
        if ((entry & 0xffffffff00000000ull) != tag) continue;
        const auto state = static_cast<std::int32_t>((entry & 0xffffffffu) - 1);
        const std::uint64_t* kept = this->key(static_cast<std::size_t>(state));
        std::size_t i = 0;
        while (i < words_ && kept[i] == key[i]) ++i;
        if (i == words_) {
            added = false;
            return state;
        }
    }
    added = true;
    const auto state = static_cast<std::int32_t>(count_);
    // This may reallocate, so pointers from key() do not outlive an insert that adds.
    keys_.insert(keys_.end(), key, key + words_);
    ++count_;
    // With 1024 slots, state 513 triggers growth to 2048. As count_ already includes the new
    // state, grow_index() places it too.
    if (2 * count_ > index_.size())
        grow_index();
    else
        place(state, h);
    return state;
}

void StateTable::widen(std::size_t words) {
    if (words <= words_) return;
    std::vector<std::uint64_t> wider(count_ * words, 0);
    for (std::size_t s = 0; s < count_; ++s)
        std::copy_n(keys_.data() + s * words_, words_, wider.data() + s * words);
    keys_ = std::move(wider);
    // Set after the copy, which strides by the old width, and before the rehash, which reads keys
    // at the new one.
    words_ = words;
    std::fill(index_.begin(), index_.end(), 0);
    for (std::size_t s = 0; s < count_; ++s) place(static_cast<std::int32_t>(s), hash(key(s)));
}

}  // namespace qp6solve

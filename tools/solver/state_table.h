// The set of level states a search has met: each state a packed key of a
// fixed number of 64-bit words, all keys back to back in one array and found
// again through an open-addressing index, so adding a state allocates
// nothing of its own. A state is numbered by the order it was added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qp6solve {

class StateTable {
  public:
    explicit StateTable(std::size_t words);

    std::size_t words() const { return words_; }
    std::size_t size() const { return count_; }
    const std::uint64_t* key(std::size_t state) const { return keys_.data() + state * words_; }

    std::uint64_t hash(const std::uint64_t* key) const;
    // Asks the memory for the place where a key of this hash is looked up,
    // so that the lookups of a state's successors wait for it together.
    void prefetch(std::uint64_t hash) const;
    // The number of the state with this key (words() words) and hash, added
    // as the next number when it is new; added tells which.
    std::int32_t insert(const std::uint64_t* key, std::uint64_t hash, bool& added);

    // Longer keys from now on: every key kept is padded with zero words,
    // which a packing of a state reads as "as at the start".
    void widen(std::size_t words);

  private:
    void grow_index();
    void place(std::int32_t state, std::uint64_t h);

    std::size_t words_;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> keys_;
    // Each slot: the upper half of the key's hash, then the state + 1; 0 is free.
    std::vector<std::uint64_t> index_;
    std::size_t mask_ = 0;
};

}  // namespace qp6solve

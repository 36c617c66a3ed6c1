// A set of 64-bit keys (0 is never a key) for the trigger step's pair bookkeeping: filled anew
// from a list as a whole, then asked whether it holds a key. Open addressing with linear probing
// in a table at most half full, so a look-up is a probe or two and needs no sorting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class PairKeySet {
  public:
    // Empties the set and makes room for `count` keys.
    void Reset(size_t count);
    // Adds a key that is not in the set yet.
    void Insert(uint64_t key);
    bool Contains(uint64_t key) const;

  private:
    size_t SlotOf(uint64_t key) const;

    std::vector<uint64_t> slots_;  // 0: empty
    int shift_ = 64;               // 64 - log2(slots_.size())
};

}  // namespace host

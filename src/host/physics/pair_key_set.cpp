#include "host/physics/pair_key_set.h"

#include <algorithm>
#include <bit>

namespace host {
namespace {

constexpr size_t kMinSlots = 16;

}  // namespace

void PairKeySet::Reset(size_t count) {
    const size_t want = std::bit_ceil(std::max(kMinSlots, 2 * count));
    // Keep a larger table unless it has grown far beyond what is needed now.
    if (slots_.size() < want || slots_.size() > 8 * want) {
        slots_.assign(want, 0);
        shift_ = 64 - std::countr_zero(want);
        return;
    }
    std::fill(slots_.begin(), slots_.end(), 0);
}

size_t PairKeySet::SlotOf(uint64_t key) const {
    // Fibonacci hashing: the high bits of the product mix both serials of the pair.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

void PairKeySet::Insert(uint64_t key) {
    const size_t mask = slots_.size() - 1;
    size_t i = SlotOf(key);
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = key;
}

bool PairKeySet::Contains(uint64_t key) const {
    if (slots_.empty()) return false;
    const size_t mask = slots_.size() - 1;
    for (size_t i = SlotOf(key);; i = (i + 1) & mask) {
        if (slots_[i] == key) return true;
        if (slots_[i] == 0) return false;
    }
}

}  // namespace host

// Pure list helpers: shuffling with a given generator and rotating a list left or right.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "util/random.h"

namespace util {

// A new list with the elements of `list` in random order. Each element gets a non-negative key
// drawn from `rng` (in list order), and the elements are stably sorted by key, so equal keys
// keep their original order. The same generator state gives the same order.
template <class T>
std::vector<T> RandomizeList(const std::vector<T>& list, Random& rng) {
    std::vector<std::pair<int, std::size_t>> keyed;
    keyed.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        keyed.emplace_back(rng.Range(0, INT_MAX), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(list.size());
    for (const auto& entry : keyed)
        shuffled.push_back(list[entry.second]);
    return shuffled;
}

// Lists are shared so that "the same list object" can be returned and observed: when shiftBy
// is at least the element count the very pointer passed in comes back, list untouched;
// otherwise a new list. A null list or a negative shiftBy is a caller error and throws
// std::invalid_argument.

// The elements from index shiftBy to the end, then those before it: [a, b, c] by 1 -> [b, c, a].
template <class T>
std::shared_ptr<std::vector<T>> ShiftLeft(std::shared_ptr<std::vector<T>> list, int shiftBy) {
    if (!list) throw std::invalid_argument("ShiftLeft: the list is null");
    if (shiftBy < 0) throw std::invalid_argument("ShiftLeft: shiftBy is negative");
    const auto shift = static_cast<std::size_t>(shiftBy);
    if (shift >= list->size()) return list;
    auto shifted = std::make_shared<std::vector<T>>(list->begin() + shiftBy, list->end());
    shifted->insert(shifted->end(), list->begin(), list->begin() + shiftBy);
    return shifted;
}

// The last shiftBy elements, then the others in order: [a, b, c] by 1 -> [c, a, b].
template <class T>
std::shared_ptr<std::vector<T>> ShiftRight(std::shared_ptr<std::vector<T>> list, int shiftBy) {
    if (!list) throw std::invalid_argument("ShiftRight: the list is null");
    if (shiftBy < 0) throw std::invalid_argument("ShiftRight: shiftBy is negative");
    const auto shift = static_cast<std::size_t>(shiftBy);
    if (shift >= list->size()) return list;
    const auto split = list->end() - shiftBy;
    auto shifted = std::make_shared<std::vector<T>>(split, list->end());
    shifted->insert(shifted->end(), list->begin(), split);
    return shifted;
}

}  // namespace util

// The general dictionary interface: every reading and changing operation of a key-value
// collection, so that code written against it works with writable and read-only dictionaries
// alike. An implementation that refuses changes throws NotSupportedError from the changers.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace util {

template <class K, class V>
class IDictionary {
  public:
    using Pair = std::pair<K, V>;

    virtual ~IDictionary() = default;

    // --- reading ---
    virtual bool ContainsKey(const K& key) const = 0;
    // True and `out` set to the key's value when the key is present; false and `out` untouched
    // otherwise.
    virtual bool TryGetValue(const K& key, V& out) const = 0;
    // The key's value; a missing key throws std::out_of_range.
    virtual const V& at(const K& key) const = 0;
    // The keys and the values, each in the dictionary's own order (a snapshot).
    virtual std::vector<K> Keys() const = 0;
    virtual std::vector<V> Values() const = 0;
    // Whether the key is present with exactly that value.
    virtual bool Contains(const Pair& pair) const = 0;
    // Writes every pair into `array` from `index` on, in the dictionary's order. Throws
    // std::out_of_range, writing nothing, when the pairs do not fit from `index` to the end.
    virtual void CopyTo(std::span<Pair> array, std::size_t index) const = 0;
    virtual std::size_t Count() const = 0;
    // True when every changer below throws NotSupportedError.
    virtual bool IsReadOnly() const = 0;
    // Calls `visit` for every pair in the dictionary's order (the enumeration of pairs).
    virtual void ForEach(const std::function<void(const K&, const V&)>& visit) const = 0;

    // --- changing ---
    // Adds a new key; a key that is already present is an error of the implementation's
    // choosing.
    virtual void Add(const K& key, const V& value) = 0;
    virtual void Add(const Pair& pair) = 0;
    // Removes the key (or the pair, only when its value matches); false when nothing matched.
    virtual bool Remove(const K& key) = 0;
    virtual bool Remove(const Pair& pair) = 0;
    // The indexer write: sets the key's value, adding the key when it is missing.
    virtual void Set(const K& key, const V& value) = 0;
    virtual void Clear() = 0;

  protected:
    IDictionary() = default;
    IDictionary(const IDictionary&) = default;
    IDictionary& operator=(const IDictionary&) = default;
};

}  // namespace util

// A read-only view over an existing dictionary: every reading operation is answered by the
// wrapped map, every change is refused. It holds a reference, never a copy, so changes made to
// the map directly show through the view.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "util/i_dictionary.h"
#include "util/not_supported_error.h"

namespace util {

// K, V: key and value types; V must be equality-comparable (Contains compares values). Map:
// any std::map-like container of K to V (std::unordered_map works too).
//
// The view does not own the map: whoever created the map keeps it, and must keep it alive as
// long as the view is used. Binding a temporary map is refused at compile time.
//
// The view's own public face has reading operations only. The changers exist solely to satisfy
// IDictionary: called through an IDictionary&, each throws NotSupportedError with the message
// "This dictionary is read-only" and changes nothing.
template <class K, class V, class Map = std::map<K, V>>
class ReadOnlyDictionary : public IDictionary<K, V> {
  public:
    using Pair = typename IDictionary<K, V>::Pair;
    using const_iterator = typename Map::const_iterator;

    static constexpr const char* kReadOnlyMessage = "This dictionary is read-only";

    explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(dictionary) {}
    explicit ReadOnlyDictionary(Map&&) = delete;

    bool ContainsKey(const K& key) const override {
        return _dictionary.find(key) != _dictionary.end();
    }

    bool TryGetValue(const K& key, V& out) const override {
        const auto it = _dictionary.find(key);
        if (it == _dictionary.end()) return false;
        out = it->second;
        return true;
    }

    // The indexer read; a missing key fails as the map's own at() does (std::out_of_range).
    const V& operator[](const K& key) const { return _dictionary.at(key); }
    const V& at(const K& key) const override { return _dictionary.at(key); }

    std::vector<K> Keys() const override {
        std::vector<K> keys;
        keys.reserve(_dictionary.size());
        for (const auto& entry : _dictionary)
            keys.push_back(entry.first);
        return keys;
    }

    std::vector<V> Values() const override {
        std::vector<V> values;
        values.reserve(_dictionary.size());
        for (const auto& entry : _dictionary)
            values.push_back(entry.second);
        return values;
    }

    bool Contains(const Pair& pair) const override {
        const auto it = _dictionary.find(pair.first);
        return it != _dictionary.end() && it->second == pair.second;
    }

    void CopyTo(std::span<Pair> array, std::size_t index) const override {
        if (index > array.size() || array.size() - index < _dictionary.size()) {
            throw std::out_of_range("CopyTo: " + std::to_string(_dictionary.size()) +
                                    " pairs do not fit into an array of " +
                                    std::to_string(array.size()) + " from index " +
                                    std::to_string(index));
        }
        for (const auto& entry : _dictionary)
            array[index++] = Pair(entry.first, entry.second);
    }

    std::size_t Count() const override { return _dictionary.size(); }

    // Always true, even when the wrapped map itself is writable.
    bool IsReadOnly() const override { return true; }

    void ForEach(const std::function<void(const K&, const V&)>& visit) const override {
        for (const auto& entry : _dictionary)
            visit(entry.first, entry.second);
    }

    // The map's own enumeration of pairs.
    const_iterator begin() const { return _dictionary.begin(); }
    const_iterator end() const { return _dictionary.end(); }

  private:
    [[noreturn]] static void Refuse() { throw NotSupportedError(kReadOnlyMessage); }

    void Add(const K&, const V&) override { Refuse(); }
    void Add(const Pair&) override { Refuse(); }
    bool Remove(const K&) override { Refuse(); }
    bool Remove(const Pair&) override { Refuse(); }
    void Set(const K&, const V&) override { Refuse(); }
    void Clear() override { Refuse(); }

    // The wrapped map, set by the constructor and never replaced.
    const Map& _dictionary;
};

}  // namespace util

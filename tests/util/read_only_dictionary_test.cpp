/*
 * Checks a read-only view over a map that someone else owns. The view answers from that live map
 * and keeps no copy, so later changes to the map show in it and the map has to outlive it. Calls
 * that would change the contents are missing from the view's own type, which is checked at compile
 * time; made through the IDictionary interface they throw NotSupportedError and leave the map as
 * it was.
 */
#include "util/read_only_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

using util::IDictionary;
using util::NotSupportedError;
using util::ReadOnlyDictionary;

using Map = std::map<std::string, int>;
using View = ReadOnlyDictionary<std::string, int>;
using Pair = View::Pair;

// A call that does not compile, or is not accessible, makes the concept false instead of stopping
// the build, which is what lets the absence of a method be asserted.
template <class T>
concept HasClear = requires(T& t) {
    t.Clear();
};
// The arguments suit a map from string to int; for other key types this would be false for that
// reason alone.
template <class T>
concept HasAdd = requires(T& t) {
    t.Add("k", 1);
};
template <class T>
concept HasSet = requires(T& t) {
    t.Set("k", 1);
};

// The view's own face reads only; the changers are reachable through the interface alone.
static_assert(!HasClear<View> && !HasAdd<View> && !HasSet<View>);
// The same probe succeeds on the interface, so a false result for the view is not just a probe
// that can never hold.
static_assert(HasClear<IDictionary<std::string, int>>);
static_assert(std::is_convertible_v<View&, IDictionary<std::string, int>&>);
// A view over a temporary would dangle at once.
static_assert(!std::is_constructible_v<View, Map&&>);

class ReadOnlyDictionaryTest : public ::testing::Test {
  protected:
    // Must stay declared before the view: members are built in this order and destroyed in
    // reverse, so the map exists for the view's whole life.
    Map map{{"a", 1}, {"b", 2}};
    View view{map};
};

TEST_F(ReadOnlyDictionaryTest, ReadsAreAnsweredByTheMap) {
    EXPECT_TRUE(view.ContainsKey("a"));
    EXPECT_FALSE(view.ContainsKey("z"));
    EXPECT_EQ(view["b"], 2);
    EXPECT_EQ(view.at("a"), 1);
    EXPECT_EQ(view.Count(), 2u);
    // std::map iterates in key order, so the order can be compared exactly.
    EXPECT_EQ(view.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(view.Values(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(view.Contains(Pair{"b", 2}));
    EXPECT_FALSE(view.Contains(Pair{"b", 3}));
    EXPECT_FALSE(view.Contains(Pair{"z", 2}));
    EXPECT_TRUE(view.IsReadOnly());

    int value = -1;
    EXPECT_TRUE(view.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    // Reset so that a failed lookup that wrote to the output would be noticed.
    value = -1;
    EXPECT_FALSE(view.TryGetValue("z", value));
    EXPECT_EQ(value, -1);
}

TEST_F(ReadOnlyDictionaryTest, MissingKeyFailsLikeTheMap) {
    EXPECT_THROW(view["z"], std::out_of_range);
    EXPECT_THROW(view.at("z"), std::out_of_range);
    EXPECT_EQ(map.size(), 2u);  // reading never inserts
}

TEST_F(ReadOnlyDictionaryTest, LaterChangesToTheMapShowThrough) {
    map["c"] = 3;
    map["a"] = 10;
    EXPECT_TRUE(view.ContainsKey("c"));
    EXPECT_EQ(view["a"], 10);
    EXPECT_EQ(view.Count(), 3u);

    std::vector<std::string> enumerated;
    for (const auto& [key, value] : view)
        enumerated.push_back(key + "=" + std::to_string(value));
    EXPECT_EQ(enumerated, (std::vector<std::string>{"a=10", "b=2", "c=3"}));

    std::vector<std::string> visited;
    // ForEach must visit the same pairs in the same order as the iterators do.
    view.ForEach(
        [&](const std::string& k, int v) { visited.push_back(k + "=" + std::to_string(v)); });
    EXPECT_EQ(visited, enumerated);
}

TEST_F(ReadOnlyDictionaryTest, EveryChangeThroughTheInterfaceIsRefused) {
    IDictionary<std::string, int>& general = view;
    // Each call would alter a writable map: "c" is absent, "a" is present with 1, and Set gives it
    // a new value. One that got through would therefore make the map differ from the copy taken
    // before.
    const std::function<void()> changers[] = {
        [&] { general.Add("c", 3); }, [&] { general.Add(Pair{"c", 3}); },
        [&] { general.Remove("a"); }, [&] { general.Remove(Pair{"a", 1}); },
        [&] { general.Set("a", 5); }, [&] { general.Clear(); },
    };
    const Map before = map;
    for (std::size_t i = 0; i < std::size(changers); ++i) {
        try {
            changers[i]();
            ADD_FAILURE() << "changer " << i << " did not throw";
        } catch (const NotSupportedError& e) {
            EXPECT_STREQ(e.what(), "This dictionary is read-only") << "changer " << i;
        }
        EXPECT_EQ(map, before) << "changer " << i;
        EXPECT_EQ(general.Count(), 2u);
    }
    // The error can also be caught as its standard base class.
    EXPECT_THROW(general.Clear(), std::logic_error);
}

TEST_F(ReadOnlyDictionaryTest, CopyToWritesFromTheIndexOrNothing) {
    std::vector<Pair> array(4, Pair{"-", 0});
    view.CopyTo(array, 1);
    EXPECT_EQ(array, (std::vector<Pair>{{"-", 0}, {"a", 1}, {"b", 2}, {"-", 0}}));

    const std::vector<Pair> untouched(3, Pair{"-", 0});
    // Two pairs fit into three places only from index 0 or 1. From index 2 the first pair would
    // still fit, yet nothing may be written; 3 is the end and the others lie past it.
    for (const std::size_t index : {2u, 3u, 4u, 99u}) {
        std::vector<Pair> small = untouched;
        EXPECT_THROW(view.CopyTo(small, index), std::out_of_range) << index;
        EXPECT_EQ(small, untouched) << index;
    }
}

// The third template argument names the wrapped map type. No order is checked, since an unordered
// map promises none.
TEST(ReadOnlyDictionaryOverOtherMapsTest, WrapsAnUnorderedMap) {
    std::unordered_map<int, std::string> map{{1, "one"}};
    const ReadOnlyDictionary<int, std::string, std::unordered_map<int, std::string>> view(map);
    map.emplace(2, "two");
    EXPECT_EQ(view.Count(), 2u);
    EXPECT_EQ(view[2], "two");
    EXPECT_THROW(view.at(3), std::out_of_range);
}

}  // namespace

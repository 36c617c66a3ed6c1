/*
 * Converts two shapes of range between structs and JSON: min with max, and useRange with min and
 * range. The public Read and Write functions only forward to four templates, so a rule changed
 * there changes for every element type at once. A read checks the keys, then reads each member
 * through the FieldTraits of its own type into a copy, and assigns the copy only when everything
 * succeeded.
 */
#include "host/core/value_range_traits.h"

#include <initializer_list>
#include <string>

namespace host {
namespace {

using Json = nlohmann::json;

// The value must be an object whose keys are all among `keys`.
bool CheckKeys(const Json& j, std::initializer_list<const char*> keys, std::string& err) {
    // Built up front because both error messages quote it; for a min/max range it reads "min",
    // "max".
    std::string expected;
    for (const char* k : keys)
        expected += (expected.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    // Null, arrays and bare numbers are refused here, while an empty object passes and changes
    // nothing.
    if (!j.is_object()) {
        err = "expected an object with " + expected;
        return false;
    }
    // Only surplus keys are errors, not missing ones: {"min": 1, "mx": 2} fails with unknown key
    // "mx".
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys)
            known = known || key == k;
        if (!known) {
            err = "unknown key \"" + key + "\" (expected " + expected + ")";
            return false;
        }
    }
    return true;
}

// Reads one member when present; an absent key leaves `out` as it is.
template <class T>
bool ReadMember(const Json& j, const char* key, T& out, std::string& err) {
    // On a non-object, find would return end() and pass for an absent key, so CheckKeys has to run
    // first.
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // The Read interface asks for a context; members get a fresh one, not the caller's.
    LoadContext none;
    if (FieldTraits<T>::Read(out, *it, none, err)) return true;
    std::string prefix = "\"";
    prefix.append(key).append("\": ");
    // The member's own error does not know which key it was read from, so the key is put in front,
    // as in "max": followed by that error.
    err.insert(0, prefix);
    return false;
}

// Both kinds are read into a copy so that a failed read leaves the field untouched.
template <class R>
bool ReadMinMax(R& v, const Json& j, std::string& err) {
    // The copy starts from the current values: reading {"max": 6} into a range of 2 to 4 gives 2
    // to 6.
    R out = v;
    if (!CheckKeys(j, {"min", "max"}, err)) return false;
    // The || stops at the first member that fails, so err describes that one alone, and the return
    // skips the assignment below.
    if (!ReadMember(j, "min", out.min, err) || !ReadMember(j, "max", out.max, err)) return false;
    v = out;
    return true;
}

template <class R>
bool ReadMinRange(R& v, const Json& j, std::string& err) {
    R out = v;
    // Giving "range" does not switch useRange on; without its own key the flag keeps its current
    // value.
    if (!CheckKeys(j, {"useRange", "min", "range"}, err)) return false;
    if (!ReadMember(j, "useRange", out.useRange, err) || !ReadMember(j, "min", out.min, err) ||
        !ReadMember(j, "range", out.range, err)) {
        return false;
    }
    v = out;
    return true;
}

// Written back with every key, in the form Read takes.
template <class R>
Json WriteMinMax(const R& v) {
    // decltype(v.min) is the member's declared type, without the const of v, and so picks the same
    // FieldTraits as ReadMember does. A braced list of pairs that each start with a string becomes
    // a JSON object.
    return {{"min", FieldTraits<decltype(v.min)>::Write(v.min)},
            {"max", FieldTraits<decltype(v.max)>::Write(v.max)}};
}

template <class R>
Json WriteMinRange(const R& v) {
    return {{"useRange", v.useRange},
            {"min", FieldTraits<decltype(v.min)>::Write(v.min)},
            {"range", FieldTraits<decltype(v.range)>::Write(v.range)}};
}

}  // namespace

// The context parameter is unnamed because no range needs it; the same holds for the other Read
// functions below.
bool FieldTraits<util::MinMaxFloat>::Read(util::MinMaxFloat& v, const Json& j, LoadContext&,
                                          std::string& err) {
    return ReadMinMax(v, j, err);
}
bool FieldTraits<util::MinMaxInt>::Read(util::MinMaxInt& v, const Json& j, LoadContext&,
                                        std::string& err) {
    return ReadMinMax(v, j, err);
}
bool FieldTraits<util::MinMaxVector2>::Read(util::MinMaxVector2& v, const Json& j, LoadContext&,
                                            std::string& err) {
    return ReadMinMax(v, j, err);
}
bool FieldTraits<util::MinMaxVector3>::Read(util::MinMaxVector3& v, const Json& j, LoadContext&,
                                            std::string& err) {
    return ReadMinMax(v, j, err);
}
bool FieldTraits<util::MinRangeFloat>::Read(util::MinRangeFloat& v, const Json& j, LoadContext&,
                                            std::string& err) {
    return ReadMinRange(v, j, err);
}
bool FieldTraits<util::MinRangeInt>::Read(util::MinRangeInt& v, const Json& j, LoadContext&,
                                          std::string& err) {
    return ReadMinRange(v, j, err);
}
bool FieldTraits<util::MinRangeVector2>::Read(util::MinRangeVector2& v, const Json& j, LoadContext&,
                                              std::string& err) {
    return ReadMinRange(v, j, err);
}
bool FieldTraits<util::MinRangeVector3>::Read(util::MinRangeVector3& v, const Json& j, LoadContext&,
                                              std::string& err) {
    return ReadMinRange(v, j, err);
}

Json FieldTraits<util::MinMaxFloat>::Write(const util::MinMaxFloat& v) {
    return WriteMinMax(v);
}
Json FieldTraits<util::MinMaxInt>::Write(const util::MinMaxInt& v) {
    return WriteMinMax(v);
}
Json FieldTraits<util::MinMaxVector2>::Write(const util::MinMaxVector2& v) {
    return WriteMinMax(v);
}
Json FieldTraits<util::MinMaxVector3>::Write(const util::MinMaxVector3& v) {
    return WriteMinMax(v);
}
Json FieldTraits<util::MinRangeFloat>::Write(const util::MinRangeFloat& v) {
    return WriteMinRange(v);
}
Json FieldTraits<util::MinRangeInt>::Write(const util::MinRangeInt& v) {
    return WriteMinRange(v);
}
Json FieldTraits<util::MinRangeVector2>::Write(const util::MinRangeVector2& v) {
    return WriteMinRange(v);
}
Json FieldTraits<util::MinRangeVector3>::Write(const util::MinRangeVector3& v) {
    return WriteMinRange(v);
}

}  // namespace host

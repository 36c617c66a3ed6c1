// Scene data for the value-range family: each range is a JSON object keyed by its field names,
//   {"min": 2, "max": 6}   {"useRange": true, "min": [0, 0], "range": [1, 2]}
// A missing key keeps the field's current (default) value; an unknown key or a value of the
// wrong type is an error that names the key, and then the field is left exactly as it was.
// Written back, a range gives every key.
#pragma once

#include <nlohmann/json.hpp>

#include "host/core/field_traits.h"
#include "util/value_range.h"

namespace host {

template <>
struct FieldTraits<util::MinMaxFloat> : PlainCopy<util::MinMaxFloat> {
    static const char* Name() { return "MinMaxFloat"; }
    static bool Read(util::MinMaxFloat& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::MinMaxFloat& v);
};
template <>
struct FieldTraits<util::MinMaxInt> : PlainCopy<util::MinMaxInt> {
    static const char* Name() { return "MinMaxInt"; }
    static bool Read(util::MinMaxInt& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::MinMaxInt& v);
};
template <>
struct FieldTraits<util::MinMaxVector2> : PlainCopy<util::MinMaxVector2> {
    static const char* Name() { return "MinMaxVector2"; }
    static bool Read(util::MinMaxVector2& v, const nlohmann::json& j, LoadContext&,
                     std::string& err);
    static nlohmann::json Write(const util::MinMaxVector2& v);
};
template <>
struct FieldTraits<util::MinMaxVector3> : PlainCopy<util::MinMaxVector3> {
    static const char* Name() { return "MinMaxVector3"; }
    static bool Read(util::MinMaxVector3& v, const nlohmann::json& j, LoadContext&,
                     std::string& err);
    static nlohmann::json Write(const util::MinMaxVector3& v);
};
template <>
struct FieldTraits<util::MinRangeFloat> : PlainCopy<util::MinRangeFloat> {
    static const char* Name() { return "MinRangeFloat"; }
    static bool Read(util::MinRangeFloat& v, const nlohmann::json& j, LoadContext&,
                     std::string& err);
    static nlohmann::json Write(const util::MinRangeFloat& v);
};
template <>
struct FieldTraits<util::MinRangeInt> : PlainCopy<util::MinRangeInt> {
    static const char* Name() { return "MinRangeInt"; }
    static bool Read(util::MinRangeInt& v, const nlohmann::json& j, LoadContext&, std::string& err);
    static nlohmann::json Write(const util::MinRangeInt& v);
};
template <>
struct FieldTraits<util::MinRangeVector2> : PlainCopy<util::MinRangeVector2> {
    static const char* Name() { return "MinRangeVector2"; }
    static bool Read(util::MinRangeVector2& v, const nlohmann::json& j, LoadContext&,
                     std::string& err);
    static nlohmann::json Write(const util::MinRangeVector2& v);
};
template <>
struct FieldTraits<util::MinRangeVector3> : PlainCopy<util::MinRangeVector3> {
    static const char* Name() { return "MinRangeVector3"; }
    static bool Read(util::MinRangeVector3& v, const nlohmann::json& j, LoadContext&,
                     std::string& err);
    static nlohmann::json Write(const util::MinRangeVector3& v);
};

}  // namespace host

#include "game/economy/saved_data.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

using Json = nlohmann::json;

// The double whose shortest spelling is the float's shortest spelling, so the JSON writer
// prints 0.1f as 0.1 rather than 0.10000000149011612; it reads back as the same float.
double ShortestDouble(float value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double out = value;
    std::from_chars(buffer, written.ptr, out);
    return out;
}

// Readers of one JSON member: absent keys keep the field as it is; a present key of the wrong
// form fails with "<path>: <what was expected>".
class Reader {
  public:
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {}

    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }

    void Int(const char* key, int& field) {
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_number()) return Fail(key, "expected a number");
        const double d = v->get<double>();
        if (v->is_number_float() && std::trunc(d) != d) return Fail(key, "expected a whole number");
        if (v->is_number_unsigned()) {
            if (v->get<unsigned long long>() > std::numeric_limits<int>::max())
                return Fail(key, "out of the 32-bit range");
            field = static_cast<int>(v->get<unsigned long long>());
            return;
        }
        if (v->is_number_integer()) {
            const long long n = v->get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return Fail(key, "out of the 32-bit range");
            field = static_cast<int>(n);
            return;
        }
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return Fail(key, "out of the 32-bit range");
        field = static_cast<int>(d);
    }

    void Float(const char* key, float& field) {
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_number()) return Fail(key, "expected a number");
        const float f = static_cast<float>(v->get<double>());
        if (!std::isfinite(f)) return Fail(key, "out of the float range");
        field = f;
    }

    void Bool(const char* key, bool& field) {
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_boolean()) return Fail(key, "expected true or false");
        field = v->get<bool>();
    }

    void Text(const char* key, std::string& field) {
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (v->is_null()) {
            field.clear();
            return;
        }
        if (!v->is_string()) return Fail(key, "expected a string");
        field = v->get<std::string>();
    }

    void State(const char* key, LevelState& field) {
        int raw = static_cast<int>(field);
        Int(key, raw);
        if (failed()) return;
        if (raw < static_cast<int>(LevelState::Unlocked) ||
            raw > static_cast<int>(LevelState::Completed))
            return Fail(key, "expected 0 (Unlocked), 1 (Locked) or 2 (Completed)");
        field = static_cast<LevelState>(raw);
    }

    void Levels(const char* key, std::vector<SavedData::LevelDetails>& field) {
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_array()) return Fail(key, "expected a list");
        std::vector<SavedData::LevelDetails> out(v->size());
        for (size_t i = 0; i < v->size() && !failed(); ++i) {
            ReadLevel((*v)[i], path_ + key + "[" + std::to_string(i) + "]", out[i]);
        }
        if (!failed()) field = std::move(out);
    }

  private:
    const Json* Find(const char* key) const {
        if (failed()) return nullptr;
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Fail(const char* key, const char* what) { error_ = path_ + key + ": " + what; }

    void ReadLevel(const Json& json, const std::string& path, SavedData::LevelDetails& level) {
        if (!json.is_object()) {
            error_ = path + ": expected an object";
            return;
        }
        Reader r(json, path + ".");
        r.State("_UnlockState", level._UnlockState);
        r.Text("_ContentID", level._ContentID);
        r.Int("_StarsAcquired", level._StarsAcquired);
        r.Bool("_IsLevelCompleted", level._IsLevelCompleted);
        r.Bool("_IsLockedAsPremium", level._IsLockedAsPremium);
        r.Bool("_IsLockedAsVideoAd", level._IsLockedAsVideoAd);
        error_ = r.error();
    }

    const Json& object_;
    std::string path_;
    std::string error_;
};

nlohmann::ordered_json LevelToJson(const SavedData::LevelDetails& level) {
    nlohmann::ordered_json j;
    j["_UnlockState"] = static_cast<int>(level._UnlockState);
    j["_ContentID"] = level._ContentID;
    j["_StarsAcquired"] = level._StarsAcquired;
    j["_IsLevelCompleted"] = level._IsLevelCompleted;
    j["_IsLockedAsPremium"] = level._IsLockedAsPremium;
    j["_IsLockedAsVideoAd"] = level._IsLockedAsVideoAd;
    return j;
}

}  // namespace

nlohmann::ordered_json SavedData::ToJson() const {
    nlohmann::ordered_json j;
    j["_Money"] = ShortestDouble(_Money);
    j["_LevelsCompleted"] = _LevelsCompleted;
    j["_ExternalLevel"] = _ExternalLevel;
    j["_BonusLevelCompleted"] = _BonusLevelCompleted;
    j["_NumberOfBonusCompleted"] = _NumberOfBonusCompleted;
    j["_BonusLevelInterval"] = _BonusLevelInterval;
    j["_IncomeIncrementLevel"] = _IncomeIncrementLevel;
    j["_ShootCountIncrementLevel"] = _ShootCountIncrementLevel;
    j["_PostCountIncrementLevel"] = _PostCountIncrementLevel;
    j["_RatePopupState"] = _RatePopupState;
    j["_LevelPassedSinceLastPopup"] = _LevelPassedSinceLastPopup;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const LevelDetails& level : _CompleteLevels)
        levels.push_back(LevelToJson(level));
    j["_CompleteLevels"] = std::move(levels);
    return j;
}

std::string SavedData::ToJsonText() const {
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

host::Result<SavedData> SavedData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return host::Failure{"expected a JSON object"};
    SavedData data;
    Reader r(json, "");
    r.Float("_Money", data._Money);
    r.Int("_LevelsCompleted", data._LevelsCompleted);
    r.Int("_ExternalLevel", data._ExternalLevel);
    r.Int("_BonusLevelCompleted", data._BonusLevelCompleted);
    r.Int("_NumberOfBonusCompleted", data._NumberOfBonusCompleted);
    r.Int("_BonusLevelInterval", data._BonusLevelInterval);
    r.Int("_IncomeIncrementLevel", data._IncomeIncrementLevel);
    r.Int("_ShootCountIncrementLevel", data._ShootCountIncrementLevel);
    r.Int("_PostCountIncrementLevel", data._PostCountIncrementLevel);
    r.Int("_RatePopupState", data._RatePopupState);
    r.Int("_LevelPassedSinceLastPopup", data._LevelPassedSinceLastPopup);
    r.Levels("_CompleteLevels", data._CompleteLevels);
    if (r.failed()) return host::Failure{r.error()};
    return data;
}

host::Result<SavedData> SavedData::FromJsonText(std::string_view text) {
    try {
        return FromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes the text around the fault, which is the plain save.
        return host::Failure{"not valid JSON (at byte " + std::to_string(e.byte) + ")"};
    }
}

bool host::FieldTraits<SavedData>::Read(SavedData& v, const nlohmann::json& j, host::LoadContext&,
                                        std::string& err) {
    host::Result<SavedData> read = SavedData::FromJson(j);
    if (!read.ok()) {
        err = read.error();
        return false;
    }
    v = std::move(read).value();
    return true;
}

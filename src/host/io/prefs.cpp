#include "host/io/prefs.h"

#include <climits>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "host/core/log.h"
#include "host/io/files.h"

namespace host {
namespace {

using Values = std::map<std::string, int, std::less<>>;

struct PrefsState {
    Values values;
    bool loaded = false;
    // The data folder `values` was read from.
    std::string folder;
    // Set when the file could not be used and could not be kept aside either: the tag to keep
    // it aside under, which every write tries first, so the file is never replaced unseen.
    std::string stuckTag;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= INT_MAX;
    if (!value.is_number_integer()) return false;
    const std::int64_t n = value.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

// The values of a store file, or what makes it unusable.
Result<Values> Parse(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return Failure{"it is not valid JSON"};
    if (!json.is_object()) return Failure{"it is not a JSON object of keys and integers"};
    Values values;
    for (const auto& [key, value] : json.items()) {
        if (!FitsInt(value)) return Failure{"the value of \"" + key + "\" is not a 32-bit integer"};
        values[key] = value.get<int>();
    }
    return values;
}

// JSON member names must be UTF-8; a key that is not would make every later save fail. Text that
// survives the replacing dump unchanged is valid.
bool IsUtf8(std::string_view key) {
    const std::string dumped = nlohmann::json(std::string(key))
                                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(dumped).get<std::string>() == key;
}

std::string FilePath() {
    return Files::DataFolder() + "/" + Prefs::kFileName;
}

// Keeps an unusable file from being replaced by the next change: it is renamed aside under
// `tag` ("corrupt", "unreadable"), or, when even that fails, every write tries again first.
void KeepAside(const std::string& tag, const std::string& problem) {
    const Result<std::string> aside = Files::MoveAside(Prefs::kFileName, tag);
    std::string report = "preferences file '" + FilePath() + "' is unusable (" + problem +
                         "); starting with empty preferences";
    if (aside.ok()) {
        report += ", the file is kept as '" + aside.value() + "'";
    } else {
        State().stuckTag = tag;
        report += ", and it could not be kept aside (" + aside.error() +
                  "): no change is stored until it is";
    }
    Log::Warning(report);
}

Values Load() {
    State().stuckTag.clear();
    if (!Files::Exists(Prefs::kFileName)) return {};
    // Files tries a failed read again; one that still fails is not taken for an empty store.
    const Result<std::string> text = Files::ReadAllText(Prefs::kFileName);
    if (!text.ok()) {
        KeepAside("unreadable", text.error());
        return {};
    }
    Result<Values> values = Parse(text.value());
    if (!values.ok()) {
        KeepAside("corrupt", values.error());
        return {};
    }
    return std::move(values).value();
}

// False while an unusable file that could not be kept aside is still in the way.
Result<void> Unblocked() {
    PrefsState& s = State();
    if (s.stuckTag.empty() || !Files::Exists(Prefs::kFileName)) {
        s.stuckTag.clear();
        return {};
    }
    const Result<std::string> aside = Files::MoveAside(Prefs::kFileName, s.stuckTag);
    if (!aside.ok()) {
        return Failure{"the unusable file '" + FilePath() +
                       "' could not be kept aside: " + aside.error()};
    }
    Log::Warning("preferences file '" + FilePath() + "' is kept as '" + aside.value() + "'");
    s.stuckTag.clear();
    return {};
}

Values& Current() {
    PrefsState& s = State();
    if (s.loaded && s.folder == Files::DataFolder()) return s.values;
    s.folder = Files::DataFolder();
    s.values = Load();
    s.loaded = true;
    return s.values;
}

std::string Text(const Values& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    return json.dump();
}

// Hands the store to the file writer after a change; the setters return nothing, so a failure
// is reported in the log when the outcome arrives.
void Store() {
    if (const Result<void> free = Unblocked(); !free.ok()) {
        Log::Error("cannot save preferences: " + free.error());
        return;
    }
    Files::WriteAllTextLater(Prefs::kFileName, Text(Current()), [](const Result<void>& saved) {
        if (!saved.ok()) Log::Error("cannot save preferences: " + saved.error());
    });
}

}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) {
    const Values& values = Current();
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!IsUtf8(key)) {
        Log::Error("preference key is not valid UTF-8 text; the value is not stored");
        return;
    }
    Values& values = Current();
    const auto it = values.find(key);
    if (it != values.end() && it->second == value) return;
    values.insert_or_assign(std::string(key), value);
    Store();
}

bool Prefs::HasKey(std::string_view key) {
    return Current().contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Values& values = Current();
    const auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    Store();
}

void Prefs::DeleteAll() {
    Current().clear();
    Store();
}

Result<void> Prefs::Save() {
    const std::string text = Text(Current());
    if (const Result<void> free = Unblocked(); !free.ok()) {
        return Failure{"cannot save preferences: " + free.error()};
    }
    return Files::WriteAllText(kFileName, text);
}

void Prefs::Reload() {
    State().loaded = false;
}

}  // namespace host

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
    return Files::Current().DataFolder() + "/" + Prefs::kFileName;
}

std::string Text(const Values& values) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    return json.dump();
}

}  // namespace

struct Prefs::State {
    Values values;
    bool loaded = false;
    // The data folder `values` was read from.
    std::string folder;
    // Set when the file could not be used and could not be kept aside either: the tag to keep
    // it aside under, which every write tries first, so the file is never replaced unseen.
    std::string stuckTag;

    // The values, read first when the store was not read yet or the data folder has changed.
    Values& Read();
    // Hands the store to the file writer after a change; the setters return nothing, so a
    // failure is reported in the log when the outcome arrives.
    void Store();
    // False while an unusable file that could not be kept aside is still in the way.
    Result<void> Unblocked();

  private:
    Values Load();
    void KeepAside(const std::string& tag, const std::string& problem);
};

// Keeps an unusable file from being replaced by the next change: it is renamed aside under
// `tag` ("corrupt", "unreadable"), or, when even that fails, every write tries again first.
void Prefs::State::KeepAside(const std::string& tag, const std::string& problem) {
    const Result<std::string> aside = Files::Current().MoveAside(Prefs::kFileName, tag);
    std::string report = "preferences file '" + FilePath() + "' is unusable (" + problem +
                         "); starting with empty preferences";
    if (aside.ok()) {
        report += ", the file is kept as '" + aside.value() + "'";
    } else {
        stuckTag = tag;
        report += ", and it could not be kept aside (" + aside.error() +
                  "): no change is stored until it is";
    }
    Log::Warning(report);
}

Values Prefs::State::Load() {
    stuckTag.clear();
    Files& files = Files::Current();
    if (!files.Exists(Prefs::kFileName)) return {};
    // Files tries a failed read again; one that still fails is not taken for an empty store.
    const Result<std::string> text = files.ReadAllText(Prefs::kFileName);
    if (!text.ok()) {
        KeepAside("unreadable", text.error());
        return {};
    }
    Result<Values> parsed = Parse(text.value());
    if (!parsed.ok()) {
        KeepAside("corrupt", parsed.error());
        return {};
    }
    return std::move(parsed).value();
}

Result<void> Prefs::State::Unblocked() {
    Files& files = Files::Current();
    if (stuckTag.empty() || !files.Exists(Prefs::kFileName)) {
        stuckTag.clear();
        return {};
    }
    const Result<std::string> aside = files.MoveAside(Prefs::kFileName, stuckTag);
    if (!aside.ok()) {
        return Failure{"the unusable file '" + FilePath() +
                       "' could not be kept aside: " + aside.error()};
    }
    Log::Warning("preferences file '" + FilePath() + "' is kept as '" + aside.value() + "'");
    stuckTag.clear();
    return {};
}

Values& Prefs::State::Read() {
    const std::string& dataFolder = Files::Current().DataFolder();
    if (loaded && folder == dataFolder) return values;
    folder = dataFolder;
    values = Load();
    loaded = true;
    return values;
}

void Prefs::State::Store() {
    if (const Result<void> free = Unblocked(); !free.ok()) {
        Log::Error("cannot save preferences: " + free.error());
        return;
    }
    Files::Current().WriteAllTextLater(
        Prefs::kFileName, Text(Read()), [](const Result<void>& saved) {
            if (!saved.ok()) Log::Error("cannot save preferences: " + saved.error());
        });
}

Prefs& Prefs::Current() {
    static Prefs prefs;
    return prefs;
}

Prefs::Prefs() : state_(std::make_unique<State>()) {}
Prefs::~Prefs() = default;

int Prefs::GetInt(std::string_view key, int fallback) {
    const Values& values = state_->Read();
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!IsUtf8(key)) {
        Log::Error("preference key is not valid UTF-8 text; the value is not stored");
        return;
    }
    Values& values = state_->Read();
    const auto it = values.find(key);
    if (it != values.end() && it->second == value) return;
    values.insert_or_assign(std::string(key), value);
    state_->Store();
}

bool Prefs::HasKey(std::string_view key) {
    return state_->Read().contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Values& values = state_->Read();
    const auto it = values.find(key);
    if (it == values.end()) return;
    values.erase(it);
    state_->Store();
}

void Prefs::DeleteAll() {
    state_->Read().clear();
    state_->Store();
}

Result<void> Prefs::Save() {
    const std::string text = Text(state_->Read());
    if (const Result<void> free = state_->Unblocked(); !free.ok()) {
        return Failure{"cannot save preferences: " + free.error()};
    }
    return Files::Current().WriteAllText(kFileName, text);
}

void Prefs::Reload() {
    state_->loaded = false;
}

}  // namespace host

#include "backend/headless/script_player.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>

#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/scene_loader.h"
#include "host/platform/input.h"
#include "host/ui/ui_hit_test.h"

namespace headless {
namespace {

const std::set<std::string, std::less<>> kActions = {"touch", "key", "tap", "call", "set", "ad"};

bool ReadKey(const std::string& name, host::Key& key) {
    static const std::pair<const char*, host::Key> kKeys[] = {
        {"Left", host::Key::Left},     {"Right", host::Key::Right}, {"Up", host::Key::Up},
        {"Down", host::Key::Down},     {"Space", host::Key::Space}, {"Escape", host::Key::Escape},
        {"Return", host::Key::Return}, {"P", host::Key::P},         {"R", host::Key::R},
        {"S", host::Key::S},
    };
    for (const auto& [n, k] : kKeys) {
        if (name == n) {
            key = k;
            return true;
        }
    }
    return false;
}

// The text under `key`: `fallback` when the key is absent, "" when it holds something else (no
// choice of the format is empty, so that is then refused as an unknown choice).
std::string TextOr(const nlohmann::json& e, const char* key, const char* fallback) {
    const auto it = e.find(key);
    if (it == e.end()) return fallback;
    return it->is_string() ? it->get<std::string>() : std::string();
}

// An optional number of seconds, 0 or more.
bool ReadDelay(const nlohmann::json& e, const char* key, double& out, std::string& err) {
    const auto it = e.find(key);
    if (it == e.end()) return true;
    if (!it->is_number() || it->get<double>() < 0) {
        err = "\"" + std::string(key) + "\" must be a number of seconds, 0 or more";
        return false;
    }
    out = it->get<double>();
    return true;
}

// An optional whole number that fits an int.
bool ReadCode(const nlohmann::json& e, const char* key, int& out, std::string& err) {
    const auto it = e.find(key);
    if (it == e.end()) return true;
    const bool fits = it->is_number_integer() && !it->is_number_unsigned()
                          ? it->get<long long>() >= INT_MIN && it->get<long long>() <= INT_MAX
                          : it->is_number_unsigned() && it->get<unsigned long long>() <= INT_MAX;
    if (!fits) {
        err = "\"" + std::string(key) + "\" must be a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool ReadAdOutcome(const nlohmann::json& e, AdUnitKind& kind, SimulatedAdService::Outcome& out,
                   std::string& err) {
    using Outcome = SimulatedAdService::Outcome;
    const std::string k = TextOr(e, "kind", "");
    if (k == "rewarded")
        kind = AdUnitKind::Rewarded;
    else if (k == "interstitial")
        kind = AdUnitKind::Interstitial;
    else if (k == "banner")
        kind = AdUnitKind::Banner;
    else {
        err = "\"kind\" must be rewarded, interstitial or banner";
        return false;
    }
    const std::string load = TextOr(e, "load", "fill");
    if (load == "fill")
        out.load = Outcome::Load::Fill;
    else if (load == "no_fill")
        out.load = Outcome::Load::NoFill;
    else if (load == "fail")
        out.load = Outcome::Load::Fail;
    else {
        err = "\"load\" must be fill, no_fill or fail";
        return false;
    }
    const std::string show = TextOr(e, "show", "reward");
    if (show == "reward")
        out.show = Outcome::Show::Reward;
    else if (show == "early_close")
        out.show = Outcome::Show::EarlyClose;
    else if (show == "display_fail")
        out.show = Outcome::Show::DisplayFail;
    else {
        err = "\"show\" must be reward, early_close or display_fail";
        return false;
    }
    if (!ReadDelay(e, "load_delay", out.loadDelay, err) ||
        !ReadDelay(e, "display_delay", out.displayDelay, err) ||
        !ReadDelay(e, "close_delay", out.closeDelay, err) ||
        !ReadCode(e, "error_code", out.loadErrorCode, err)) {
        return false;
    }
    out.displayErrorCode = out.loadErrorCode;
    return true;
}

host::Component* FindComponent(host::SceneObject& o, const std::string& type,
                               const std::string& operation) {
    for (const auto& c : o.components()) {
        const host::TypeInfo* info = c->typeInfo();
        if (info == nullptr) continue;
        if (!type.empty() && info->name != type) continue;
        if (info->FindOperation(operation)) return c.get();
    }
    return nullptr;
}

}  // namespace

bool ScriptPlayer::Load(const std::filesystem::path& path) {
    nlohmann::json doc;
    if (!host::SceneLoader::ReadJsonFile(path, doc, errors_)) return false;
    return LoadJson(doc, path.string());
}

bool ScriptPlayer::LoadJson(const nlohmann::json& doc, const std::string& label) {
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        errors_.push_back(label + ": a script is an object with a list \"events\"");
        return false;
    }
    int index = 0;
    for (const auto& entry : doc["events"])
        CheckStep(entry, index++, label);
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return errors_.empty();
}

void ScriptPlayer::CheckStep(const nlohmann::json& e, int index, const std::string& label) {
    const std::string where = label + ": event " + std::to_string(index);
    auto fail = [&](const std::string& what) { errors_.push_back(where + ": " + what); };
    if (!e.is_object()) return fail("expected an object");
    const std::string action = TextOr(e, "do", "");
    if (!kActions.contains(action)) {
        return fail("\"do\" must be one of touch, key, tap, call, set, ad");
    }
    if (action == "ad") {
        AdUnitKind kind = AdUnitKind::Rewarded;
        SimulatedAdService::Outcome outcome;
        std::string err;
        if (!ReadAdOutcome(e, kind, outcome, err)) return fail(err);
        adOutcomes_.emplace_back(kind, outcome);
        return;
    }
    if (!e.contains("at") || !e["at"].is_number() || e["at"].get<double>() < 0) {
        return fail("\"at\" must be a number of seconds, 0 or more");
    }
    if (action == "touch") {
        const std::string phase = TextOr(e, "phase", "");
        if (phase != "down" && phase != "drag" && phase != "up") {
            return fail("\"phase\" must be down, drag or up");
        }
        if (phase != "up" &&
            (!e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())) {
            return fail("a touch down or drag needs numbers \"x\" and \"y\" (pixels)");
        }
    }
    if (action == "key") {
        host::Key key = host::Key::Left;
        if (!e.contains("key") || !e["key"].is_string() ||
            !ReadKey(e["key"].get<std::string>(), key)) {
            return fail("\"key\" must name a key (Left, Right, Up, Down, Space, ...)");
        }
    }
    if ((action == "tap" || action == "call" || action == "set") &&
        (!e.contains("object") || !e["object"].is_string())) {
        return fail("\"object\" must name a scene object");
    }
    if (action == "call") {
        if (!e.contains("operation") || !e["operation"].is_string()) {
            return fail("\"operation\" must name an operation");
        }
        if (e.contains("args") && !e["args"].is_array()) return fail("\"args\" must be a list");
        if (e.contains("component") && !e["component"].is_string()) {
            return fail("\"component\" must name a component type");
        }
    }
    if (action == "set") {
        if (!e.contains("component") || !e["component"].is_string()) {
            return fail("\"component\" must name the component type whose field is set");
        }
        if (!e.contains("field") || !e["field"].is_string()) {
            return fail("\"field\" must name a field");
        }
        if (!e.contains("value")) return fail("a set needs a \"value\"");
    }
    steps_.push_back({e["at"].get<double>(), action, e, index});
}

void ScriptPlayer::ApplyAdOutcomes(SimulatedAdService& ads) const {
    for (const auto& [kind, outcome] : adOutcomes_)
        ads.Script(kind, outcome);
}

void ScriptPlayer::Feed(host::Engine& engine, double realTimeOfNextFrame) {
    while (next_ < steps_.size() && steps_[next_].at <= realTimeOfNextFrame + 1e-9) {
        Play(engine, steps_[next_]);
        ++next_;
    }
}

void ScriptPlayer::Play(host::Engine& engine, const Step& step) {
    const nlohmann::json& e = step.data;
    const std::string where = "script event " + std::to_string(step.line);
    host::Input& input = engine.Service<host::Input>();
    if (step.action == "touch") {
        const std::string phase = e["phase"].get<std::string>();
        if (phase == "up") {
            input.QueueTouch(host::TouchPhase::Ended, lastTouch_);
            return;
        }
        const util::Vec2 pos{e["x"].get<float>(), e["y"].get<float>()};
        lastTouch_ = pos;
        input.QueueTouch(phase == "down" ? host::TouchPhase::Began : host::TouchPhase::Moved, pos);
        return;
    }
    if (step.action == "key") {
        host::Key key = host::Key::Left;
        if (ReadKey(e["key"].get<std::string>(), key)) input.QueueKey(key);
        return;
    }
    host::SceneObject* target = engine.scene().Find(e["object"].get<std::string>());
    if (target == nullptr) {
        host::Log::Warning(where + ": no active object named '" + e["object"].get<std::string>() +
                           "'");
        return;
    }
    if (step.action == "tap") {
        if (!host::ClickButton(*target)) {
            host::Log::Warning(where + ": '" + target->name() + "' is not a clickable button");
        }
        return;
    }
    if (step.action == "set") return Set(engine, *target, e, where);
    const std::string operation = e["operation"].get<std::string>();
    host::Component* c = FindComponent(*target, e.value("component", ""), operation);
    if (c == nullptr) {
        host::Log::Warning(where + ": '" + target->name() + "' has no operation '" + operation +
                           "'");
        return;
    }
    std::string err;
    const nlohmann::json args = e.value("args", nlohmann::json::array());
    if (!c->typeInfo()->FindOperation(operation)->call(*c, args, nullptr, err)) {
        host::Log::Warning(where + ": " + operation + ": " + err);
    }
}

namespace {

// A set's value may name prefabs ({"prefab": path}, as the level list does); they are found in,
// or loaded into, the engine's template store as a scene file's would be.
class SetContext : public host::LoadContext {
  public:
    explicit SetContext(host::Engine& engine) : engine_(engine) {}
    host::SceneObject* Prefab(std::string_view path, std::string& err) override {
        std::vector<host::LoadError> errors;
        host::SceneObject* root = engine_.LoadPrefab(std::string(path), errors);
        if (root == nullptr) {
            err = "prefab '" + std::string(path) + "' could not be loaded";
            if (!errors.empty()) err += ": " + errors.front().ToString();
        }
        return root;
    }

  private:
    host::Engine& engine_;
};

}  // namespace

void ScriptPlayer::Set(host::Engine& engine, host::SceneObject& target, const nlohmann::json& e,
                       const std::string& where) {
    const std::string type = e["component"].get<std::string>();
    const std::string field = e["field"].get<std::string>();
    for (const auto& c : target.components()) {
        const host::TypeInfo* info = c->typeInfo();
        if (info == nullptr || info->name != type) continue;
        const host::FieldInfo* f = info->FindField(field);
        if (f == nullptr) break;
        SetContext context(engine);
        std::string err;
        if (!f->read(*c, e["value"], context, err)) {
            host::Log::Warning(where + ": " + type + "." + field + ": " + err);
        }
        return;
    }
    host::Log::Warning(where + ": '" + target.name() + "' has no " + type + " with a field '" +
                       field + "'");
}

}  // namespace headless

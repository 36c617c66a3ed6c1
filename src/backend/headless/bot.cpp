#include "backend/headless/bot.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/scene_loader.h"
#include "host/core/trace.h"
#include "host/platform/input.h"
#include "host/ui/rect_transform.h"

namespace headless {
namespace {

using Json = nlohmann::json;

// Collects the problems of one profile, each with the key it is in.
class ProfileReader {
  public:
    ProfileReader(std::string label, std::vector<std::string>& errors)
        : label_(std::move(label)), errors_(errors) {}

    void Fail(const std::string& where, const std::string& what) {
        errors_.push_back(label_ + ": " + where + ": " + what);
    }

    void Text(const Json& j, const char* key, std::string& out, const std::string& where) {
        if (!j.contains(key)) return;
        if (j[key].is_string()) {
            out = j[key].get<std::string>();
            return;
        }
        Fail(where + key, "expected a text");
    }

    void Number(const Json& j, const char* key, float& out, const std::string& where) {
        if (!j.contains(key)) return;
        if (j[key].is_number()) {
            out = j[key].get<float>();
            return;
        }
        Fail(where + key, "expected a number");
    }

    // Names every key of `j` that is not in `known`: a misspelt key would otherwise be ignored.
    void OnlyKeys(const Json& j, std::initializer_list<const char*> known,
                  const std::string& where) {
        for (const auto& [key, value] : j.items()) {
            const bool ok =
                std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
            if (!ok) Fail(where + key, "unknown key");
        }
    }

    bool Object(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return false;
        if (j[key].is_object()) return true;
        Fail(where + key, "expected an object");
        return false;
    }

  private:
    std::string label_;
    std::vector<std::string>& errors_;
};

void ReadAction(ProfileReader& r, const Json& j, Bot::Action& out, const std::string& where) {
    out = {};
    r.Text(j, "tap", out.tap, where);
    r.Text(j, "object", out.object, where);
    r.Text(j, "component", out.component, where);
    r.Text(j, "operation", out.operation, where);
    if (out.tap.empty() && (out.object.empty() || out.operation.empty())) {
        r.Fail(where.substr(0, where.size() - 1),
               "needs \"tap\" (a button's object) or \"object\" and \"operation\"");
    }
}

void ReadShoot(ProfileReader& r, const Json& j, Bot::Shoot& out, const std::string& where) {
    if (!j.contains("shoot")) return;
    const Json& shoot = j["shoot"];
    if (shoot.is_boolean()) {
        out = shoot.get<bool>() ? Bot::Shoot::Always : Bot::Shoot::Never;
        return;
    }
    if (shoot == "negative") {
        out = Bot::Shoot::WhileNegative;
        return;
    }
    r.Fail(where + "shoot", "expected true, false or \"negative\"");
}

// The sign rule: {"field": NAME, "in": [VALUES]} under "negative" (or its older name).
void ReadNegative(ProfileReader& r, const Json& j, Bot::Target& out, const std::string& where) {
    const char* key = j.contains("negative") ? "negative" : "negativeWhen";
    if (!j.contains(key)) return;
    const Json& n = j[key];
    if (!n.is_object() || !n.contains("field") || !n["field"].is_string() || !n.contains("in") ||
        !n["in"].is_array()) {
        return r.Fail(where + key, "expected {\"field\": NAME, \"in\": [VALUES]}");
    }
    out.signField = n["field"].get<std::string>();
    out.negativeWhen.assign(n["in"].begin(), n["in"].end());
}

void ReadTarget(ProfileReader& r, const Json& j, Bot::Target& out, const std::string& where) {
    if (!j.is_object()) return r.Fail(where.substr(0, where.size() - 1), "expected an object");
    // "field" and "negativeWhen" are the older names of "value" and "negative".
    r.OnlyKeys(j,
               {"tag", "component", "value", "field", "weight", "halfWidth", "negative",
                "negativeWhen", "shoot", "after"},
               where);
    r.Text(j, "tag", out.tag, where);
    r.Text(j, "component", out.component, where);
    r.Text(j, j.contains("value") ? "value" : "field", out.field, where);
    r.Number(j, "weight", out.weight, where);
    r.Number(j, "halfWidth", out.halfWidth, where);
    r.Text(j, "after", out.after, where);
    ReadShoot(r, j, out.shoot, where);
    ReadNegative(r, j, out, where);
    if (out.tag.empty()) r.Fail(where + "tag", "a target needs a tag");
    if (out.field.empty()) r.Fail(where + "value", "a target needs the field holding its value");
    if (!(out.halfWidth > 0)) r.Fail(where + "halfWidth", "must be above 0");
}

void ReadShooting(ProfileReader& r, const Json& j, Bot::Shooting& out) {
    r.OnlyKeys(j, {"range", "rangeField", "metresPerRange", "dodgeAt", "liftWithin"}, "shooting.");
    r.Number(j, "range", out.range, "shooting.");
    r.Text(j, "rangeField", out.rangeField, "shooting.");
    r.Number(j, "metresPerRange", out.metresPerRange, "shooting.");
    r.Number(j, "dodgeAt", out.dodgeAt, "shooting.");
    r.Number(j, "liftWithin", out.liftWithin, "shooting.");
    if (!(out.range >= 0)) r.Fail("shooting.range", "must be 0 or more");
    if (!(out.metresPerRange > 0)) r.Fail("shooting.metresPerRange", "must be above 0");
    if (!(out.dodgeAt >= 0)) r.Fail("shooting.dodgeAt", "must be 0 or more");
    if (!(out.liftWithin >= 0)) r.Fail("shooting.liftWithin", "must be 0 or more");
}

// The first component of the object whose registered name is `type` (any registered one when
// empty) and that has `field` or `operation`.
host::Component* FindRegistered(host::SceneObject& o, const std::string& type,
                                const std::string& field, const std::string& operation) {
    for (const auto& c : o.components()) {
        const host::TypeInfo* info = c->typeInfo();
        if (info == nullptr || (!type.empty() && info->name != type)) continue;
        if (!field.empty() && info->FindField(field) == nullptr) continue;
        if (!operation.empty() && info->FindOperation(operation) == nullptr) continue;
        return c.get();
    }
    return nullptr;
}

std::optional<Json> ReadSource(host::Scene& scene, const Bot::FieldSource& s) {
    host::SceneObject* o = scene.Find(s.object);
    if (o == nullptr) return std::nullopt;
    const host::Component* c = FindRegistered(*o, s.component, s.field, "");
    if (c == nullptr) return std::nullopt;
    return host::ReadField(*c, s.field);
}

// The signed, weighted value of a tagged object, or nothing when it cannot be read.
std::optional<float> TargetValue(host::SceneObject& o, const Bot::Target& t) {
    const host::Component* c = FindRegistered(o, t.component, t.field, "");
    if (c == nullptr) return std::nullopt;
    const std::optional<Json> v = host::ReadField(*c, t.field);
    if (!v || !v->is_number()) return std::nullopt;
    float value = v->get<float>();
    if (!t.signField.empty()) {
        const std::optional<Json> sign = host::ReadField(*c, t.signField);
        const bool negative = sign && std::find(t.negativeWhen.begin(), t.negativeWhen.end(),
                                                *sign) != t.negativeWhen.end();
        value = negative ? -std::fabs(value) : std::fabs(value);
    }
    return value * t.weight;
}

// The player's x range: its {min, max} field when one of its components has it.
void ReadXRange(host::SceneObject& player, const Bot::Profile& p, float& lo, float& hi) {
    lo = p.xMin;
    hi = p.xMax;
    const host::Component* c = FindRegistered(player, "", p.xRangeField, "");
    if (c == nullptr) return;
    const std::optional<Json> r = host::ReadField(*c, p.xRangeField);
    if (!r || !r->is_object() || !r->contains("min") || !r->contains("max")) return;
    if (!(*r)["min"].is_number() || !(*r)["max"].is_number()) return;
    const float a = (*r)["min"].get<float>();
    const float b = (*r)["max"].get<float>();
    if (b <= a) return;
    lo = a;
    hi = b;
}

// How far the player's throws reach: its range field scaled to metres, else the fixed range.
float ShootRange(host::SceneObject& player, const Bot::Shooting& s) {
    if (s.rangeField.empty()) return s.range;
    const host::Component* c = FindRegistered(player, "", s.rangeField, "");
    if (c == nullptr) return s.range;
    const std::optional<Json> v = host::ReadField(*c, s.rangeField);
    if (!v || !v->is_number()) return s.range;
    return std::max(0.0f, v->get<float>() * s.metresPerRange);
}

// The active objects of the profile's kinds between the player and `reach` metres ahead. An
// object takes the first kind whose tag it has and whose value it can give.
std::vector<Bot::Seen> SeeAhead(host::Scene& scene, const Bot::Profile& p, util::Vec3 player,
                                float reach) {
    std::vector<Bot::Seen> seen;
    std::vector<const Bot::Target*> kinds;  // the kind of each seen object
    std::vector<std::string> passed;        // marker tags whose object the player is beyond
    scene.VisitHierarchy(false, [&](host::SceneObject& o) {
        const util::Vec3 at = o.node().position();
        for (const Bot::Target& t : p.targets) {
            if (!t.after.empty() && at.z <= player.z && o.CompareTag(t.after))
                passed.push_back(t.after);
        }
        const float ahead = at.z - player.z;
        if (ahead <= 0 || ahead > reach) return true;
        for (const Bot::Target& t : p.targets) {
            if (!o.CompareTag(t.tag)) continue;
            const std::optional<float> worth = TargetValue(o, t);
            if (!worth) continue;
            seen.push_back({at.x, ahead, *worth, t.halfWidth, t.shoot});
            kinds.push_back(&t);
            break;
        }
        return true;
    });
    std::vector<Bot::Seen> out;
    for (size_t i = 0; i < seen.size(); ++i) {
        const std::string& after = kinds[i]->after;
        if (after.empty() || std::find(passed.begin(), passed.end(), after) != passed.end())
            out.push_back(seen[i]);
    }
    return out;
}

// Objects less than this many metres of z behind the nearest shooting target make one row.
constexpr float kRowDepth = 1;
constexpr float kTie = 1e-6f;

bool WantsThrows(const Bot::Seen& s) {
    return s.shoot == Bot::Shoot::Always || (s.shoot == Bot::Shoot::WhileNegative && s.worth < 0);
}

// The index of the object to line up with, or -1 when there is none.
int ShootingTarget(const std::vector<Bot::Seen>& seen, const Bot::View& v) {
    std::vector<int> candidates;
    float nearest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(seen.size()); ++i) {
        const Bot::Seen& s = seen[i];
        if (!WantsThrows(s) || s.ahead <= v.dodgeAt || s.ahead > v.shootRange) continue;
        // Throws fly straight from the player's x: beyond the x range they cannot reach it.
        if (std::fabs(util::Clamp(s.x, v.xMin, v.xMax) - s.x) > s.halfWidth) continue;
        candidates.push_back(i);
        nearest = std::min(nearest, s.ahead);
    }
    int best = -1;
    for (const int i : candidates) {
        const Bot::Seen& s = seen[i];
        if (s.ahead > nearest + kRowDepth) continue;
        if (best < 0 || s.worth < seen[best].worth - kTie) {
            best = i;
            continue;
        }
        const bool sameWorth = std::fabs(s.worth - seen[best].worth) <= kTie;
        if (sameWorth && std::fabs(s.x - v.playerX) < std::fabs(seen[best].x - v.playerX)) best = i;
    }
    return best;
}

// The contact plan: the best of the evenly spaced lanes.
Bot::Choice BestLane(const std::vector<Bot::Seen>& seen, const Bot::View& v) {
    const int n = std::max(v.lanes, 2);
    auto laneX = [&](int i) {
        return v.xMin + (v.xMax - v.xMin) * static_cast<float>(i) / static_cast<float>(n - 1);
    };
    std::vector<float> score(n, 0.0f);
    for (const Bot::Seen& s : seen) {
        if (s.ahead <= 0 || s.ahead > v.lookAhead) continue;
        // Nearer objects are reached first and leave less time to dodge: they count more.
        const float nearness = 1.0f - 0.5f * s.ahead / v.lookAhead;
        for (int i = 0; i < n; ++i) {
            if (std::fabs(laneX(i) - s.x) <= s.halfWidth) score[i] += s.worth * nearness;
        }
    }
    int best = 0;
    for (int i = 1; i < n; ++i) {
        const bool better = score[i] > score[best] + kTie;
        const bool tieNearer = std::fabs(score[i] - score[best]) <= kTie &&
                               std::fabs(laneX(i) - v.playerX) < std::fabs(laneX(best) - v.playerX);
        if (better || tieNearer) best = i;
    }
    return {laneX(best), false, -1, score[best]};
}

// Presses a button the way a player does: a finger tap at its centre, which the engine's pointer
// clicks turn into the button's click. False when there is no such active object.
bool PressButton(host::Engine& engine, const std::string& name, util::Vec2& where) {
    host::SceneObject* control = engine.scene().Find(name);
    if (control == nullptr) return false;
    host::Input& input = engine.Service<host::Input>();
    const host::RectTransform* rect = control->GetComponent<host::RectTransform>();
    where = rect ? rect->screenRect().Center()
                 : util::Vec2{input.screenWidth() / 2.0f, input.screenHeight() / 2.0f};
    input.QueueTouch(host::TouchPhase::Began, where);
    input.QueueTouch(host::TouchPhase::Ended, where);
    return true;
}

}  // namespace

bool Bot::Load(const std::filesystem::path& path) {
    Json doc;
    if (!host::SceneLoader::ReadJsonFile(path, doc, errors_)) return false;
    return LoadJson(doc, path.string());
}

bool Bot::LoadJson(const Json& doc, const std::string& label) {
    ProfileReader r(label, errors_);
    if (!doc.is_object()) {
        r.Fail("profile", "expected an object");
        return false;
    }
    Profile p;
    r.Text(doc, "startControl", p.startControl, "");
    if (r.Object(doc, "state", "")) {
        const Json& s = doc["state"];
        r.Text(s, "object", p.state.object, "state.");
        r.Text(s, "component", p.state.component, "state.");
        r.Text(s, "field", p.state.field, "state.");
        if (r.Object(s, "values", "state.")) {
            const Json& v = s["values"];
            p.idle = v.value("Idle", p.idle);
            p.gameplay = v.value("Gameplay", p.gameplay);
            p.completed = v.value("Completed", p.completed);
            p.failed = v.value("Failed", p.failed);
        }
    }
    if (r.Object(doc, "onCompleted", ""))
        ReadAction(r, doc["onCompleted"], p.onCompleted, "onCompleted.");
    if (r.Object(doc, "onFailed", "")) ReadAction(r, doc["onFailed"], p.onFailed, "onFailed.");
    if (r.Object(doc, "player", "")) {
        const Json& pl = doc["player"];
        r.Text(pl, "object", p.player, "player.");
        r.Text(pl, "xRangeField", p.xRangeField, "player.");
        if (pl.contains("xRange")) {
            const Json& x = pl["xRange"];
            if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number() ||
                x[1].get<float>() <= x[0].get<float>()) {
                r.Fail("player.xRange", "expected [min, max] with min below max");
            } else {
                p.xMin = x[0].get<float>();
                p.xMax = x[1].get<float>();
            }
        }
    }
    float lanes = static_cast<float>(p.lanes);
    r.Number(doc, "lanes", lanes, "");
    if (lanes < 2 || lanes > 64 || lanes != std::floor(lanes)) r.Fail("lanes", "expected 2 to 64");
    p.lanes = static_cast<int>(lanes);
    r.Number(doc, "lookAhead", p.lookAhead, "");
    r.Number(doc, "fingerY", p.fingerY, "");
    r.Number(doc, "startWait", p.startWait, "");
    r.Number(doc, "resultWait", p.resultWait, "");
    if (p.lookAhead <= 0) r.Fail("lookAhead", "must be above 0");
    if (p.startWait < 0 || p.resultWait < 0) r.Fail("startWait/resultWait", "must be 0 or more");
    if (r.Object(doc, "shooting", "")) ReadShooting(r, doc["shooting"], p.shooting);
    if (doc.contains("targets")) {
        if (!doc["targets"].is_array()) {
            r.Fail("targets", "expected a list");
        } else {
            for (size_t i = 0; i < doc["targets"].size(); ++i) {
                Target t;
                ReadTarget(r, doc["targets"][i], t, "targets[" + std::to_string(i) + "].");
                p.targets.push_back(std::move(t));
            }
        }
    }
    if (!errors_.empty()) return false;
    profile_ = std::move(p);
    return true;
}

void Bot::Feed(host::Engine& engine) {
    // Its levels played, the bot keeps its hands off whatever comes next.
    if (done()) return;
    const double now = engine.clock().unscaledTime();
    const std::optional<Json> state = ReadSource(engine.scene(), profile_.state);
    if (!state) {
        if (!warnedNoState_) {
            host::Log::Warning("bot: cannot read the game state " + profile_.state.object + "." +
                               profile_.state.component + "." + profile_.state.field);
        }
        warnedNoState_ = true;
    } else {
        warnedNoState_ = false;
        if (*state != state_) OnStateChange(*state, now);
    }
    if (pending_ && now + 1e-9 >= actionAt_) RunAction(engine);
    if (phase_ == Phase::Ended && fingerDown_) LiftFinger(engine);
    if (phase_ == Phase::Idle && !pending_ && now + 1e-9 >= nextStartAt_) {
        PressStart(engine);
        nextStartAt_ = now + std::max(profile_.startWait, 0.1f);
    }
    if (phase_ == Phase::Gameplay) Steer(engine);
}

void Bot::OnStateChange(const Json& state, double now) {
    state_ = state;
    const Phase before = phase_;
    if (state == profile_.idle) {
        phase_ = Phase::Idle;
        nextStartAt_ = now + profile_.startWait;
    } else if (state == profile_.gameplay) {
        phase_ = Phase::Gameplay;
        traced_ = false;
    } else if (state == profile_.completed || state == profile_.failed) {
        phase_ = Phase::Ended;
        if (before == Phase::Ended) return;
        ++levelsPlayed_;
        lastEndCompleted_ = state == profile_.completed;
        pending_ = true;
        actionAt_ = now + profile_.resultWait;
    } else {
        phase_ = Phase::Unknown;
    }
}

void Bot::PressStart(host::Engine& engine) {
    util::Vec2 at;
    if (!PressButton(engine, profile_.startControl, at)) return;
    host::Trace::Emit(
        "bot", {{"what", "start"}, {"object", profile_.startControl}, {"x", at.x}, {"y", at.y}});
}

Bot::Choice Bot::Choose(const std::vector<Seen>& seen, const View& view) {
    // Something about to be met leaves no time to line up: contact decides.
    const bool imminent = std::any_of(seen.begin(), seen.end(),
                                      [&](const Seen& s) { return s.ahead <= view.dodgeAt; });
    const int target = imminent ? -1 : ShootingTarget(seen, view);
    if (target < 0) return BestLane(seen, view);
    const Seen& s = seen[target];
    return {util::Clamp(s.x, view.xMin, view.xMax), true, target, s.worth};
}

void Bot::Steer(host::Engine& engine) {
    host::SceneObject* player = engine.scene().Find(profile_.player);
    if (player == nullptr) return;
    const util::Vec3 pos = player->node().position();
    View view;
    view.playerX = pos.x;
    ReadXRange(*player, profile_, view.xMin, view.xMax);
    view.lanes = profile_.lanes;
    view.lookAhead = profile_.lookAhead;
    view.shootRange = ShootRange(*player, profile_.shooting);
    view.dodgeAt = profile_.shooting.dodgeAt;
    const std::vector<Seen> seen =
        SeeAhead(engine.scene(), profile_, pos, std::max(view.lookAhead, view.shootRange));
    const Choice choice = Choose(seen, view);
    choice_ = choice;
    targetX_ = choice.x;
    TraceChoice(choice);

    host::Input& input = engine.Service<host::Input>();
    const float width = static_cast<float>(input.screenWidth());
    auto screenX = [&](float x) {
        return util::Clamp((x - view.xMin) / (view.xMax - view.xMin), 0, 1) * width;
    };
    // Lined up with what it shoots at, it lets go: a held finger stretches the time between
    // throws, a free runner throws at its full rate and keeps its x.
    if (choice.shooting && std::fabs(pos.x - targetX_) <= profile_.shooting.liftWithin) {
        if (fingerDown_) LiftFinger(engine);
        return;
    }
    if (!fingerDown_) {
        // The drag starts next frame: a move queued with the touch down would merge into it.
        fingerX_ = screenX(pos.x);
        input.QueueTouch(host::TouchPhase::Began, {fingerX_, profile_.fingerY});
        fingerDown_ = true;
        return;
    }
    const float wanted = screenX(targetX_);
    if (std::fabs(wanted - fingerX_) > 0.5f) {
        fingerX_ = wanted;
        input.QueueTouch(host::TouchPhase::Moved, {fingerX_, profile_.fingerY});
    }
}

void Bot::TraceChoice(const Choice& choice) {
    const bool changed = !traced_ || choice.shooting != lastTraced_.shooting ||
                         std::fabs(choice.x - lastTraced_.x) > 1e-3f;
    if (!changed) return;
    lastTraced_ = choice;
    traced_ = true;
    host::Trace::Emit("bot", {{"what", "steer"},
                              {"x", targetX_},
                              {"score", choice.score},
                              {"finger", fingerDown_ ? fingerX_ : -1.0f},
                              {"aim", choice.shooting ? "shoot" : "contact"}});
}

void Bot::LiftFinger(host::Engine& engine) {
    engine.Service<host::Input>().QueueTouch(host::TouchPhase::Ended, {fingerX_, profile_.fingerY});
    fingerDown_ = false;
}

void Bot::RunAction(host::Engine& engine) {
    pending_ = false;
    const Action& a = lastEndCompleted_ ? profile_.onCompleted : profile_.onFailed;
    const char* what = lastEndCompleted_ ? "continue" : "retry";
    if (!a.tap.empty()) {
        util::Vec2 at;
        if (!PressButton(engine, a.tap, at)) {
            host::Log::Warning("bot: no active button '" + a.tap + "' to " + what);
        }
    } else {
        host::SceneObject* o = engine.scene().Find(a.object);
        host::Component* c = o ? FindRegistered(*o, a.component, "", a.operation) : nullptr;
        if (c == nullptr) {
            host::Log::Warning("bot: no active '" + a.object + "' with operation '" + a.operation +
                               "' to " + what);
        } else {
            host::CallOperation(*c, a.operation);
        }
    }
    host::Trace::Emit("bot", {{"what", what}, {"level", levelsPlayed_}});
}

}  // namespace headless

/*
 * Turns the JSON of a bot profile into a Bot::Profile, checking it on the way. ReadBotProfile
 * walks the top level and hands each nested object to the Read function for that part, passing
 * along one ProfileReader that turns problems into lines of the caller's error list. Problems do
 * not stop the reading, so one pass can report several. The profile is written to as reading goes
 * on, so it may hold refused values such as a negative wait; an error list that has not grown is
 * what tells that it is usable.
 */
#include "backend/headless/bot_profile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace headless {
namespace {

using Json = nlohmann::json;

// Where a key sits: "targets[0].shoot" under "targets[0]", "lanes" at the top level ("").
std::string KeyPath(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
}

// Collects the problems of one profile, each with the key it is in.
class ProfileReader {
  public:
    ProfileReader(std::string label, std::vector<std::string>& errors)
        : label_(std::move(label)), errors_(errors) {}

    // Only records the problem; the caller decides whether to go on or return. With the label
    // "bot.json" and the place "spread" the line reads "bot.json: spread: must be 0 or more".
    void Fail(const std::string& where, const std::string& what) {
        errors_.push_back(label_ + ": " + where + ": " + what);
    }

    // A missing key is no problem and leaves `out` as it was, and so does a value of the wrong
    // type, which is reported. contains must come first: operator[] on a const json requires the
    // key to be there.
    void Text(const Json& j, const char* key, std::string& out, const std::string& where) {
        if (!j.contains(key)) return;
        if (j[key].is_string()) {
            out = j[key].get<std::string>();
            return;
        }
        Fail(KeyPath(where, key), "expected a text");
    }

    // Takes whole and fractional JSON numbers alike, but neither true nor "5". Ranges are the
    // caller's to check, on `out` after the call, so that a default left in place goes through the
    // same check.
    void Number(const Json& j, const char* key, float& out, const std::string& where) {
        if (!j.contains(key)) return;
        if (j[key].is_number()) {
            out = j[key].get<float>();
            return;
        }
        Fail(KeyPath(where, key), "expected a number");
    }

    // Names every key of the object `j` that is not in `known`: a misspelt key would otherwise
    // leave its default in force without a word.
    void OnlyKeys(const Json& j, std::initializer_list<const char*> known,
                  const std::string& where) {
        // it.key() throws on an array or a plain value, so callers make sure that `j` is an object
        // first.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const bool ok =
                std::any_of(known.begin(), known.end(), [&key](const char* k) { return key == k; });
            if (ok) continue;
            const std::string place = where.empty() ? "at the top level" : "in \"" + where + "\"";
            errors_.push_back(label_ + ": unknown key \"" + key + "\" " + place);
        }
    }

    // True only when the key holds an object that can be read further. Missing and mistyped both
    // give false, but only the mistyped one is reported, so the caller needs no error path of its
    // own.
    bool Object(const Json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return false;
        if (j[key].is_object()) return true;
        Fail(KeyPath(where, key), "expected an object");
        return false;
    }

  private:
    std::string label_;
    // Owned by the caller of ReadBotProfile; it must outlive the reader.
    std::vector<std::string>& errors_;
};

void ReadAction(ProfileReader& r, const Json& j, Bot::Action& out, const std::string& where) {
    // Clears the defaults: a given action replaces the default one whole. Otherwise an `object`
    // and `operation` from the profile could end up beside a default `tap`, and the check below
    // could pass on keys the profile never gave.
    out = {};
    r.OnlyKeys(j, {"tap", "object", "component", "operation"}, where);
    r.Text(j, "tap", out.tap, where);
    r.Text(j, "object", out.object, where);
    r.Text(j, "component", out.component, where);
    r.Text(j, "operation", out.operation, where);
    // Either way of acting will do: `tap` alone, or `object` with `operation`. `component` may
    // stay empty, and giving both ways is accepted.
    if (out.tap.empty() && (out.object.empty() || out.operation.empty())) {
        r.Fail(where, "needs \"tap\" (a button's object) or \"object\" and \"operation\"");
    }
}

void ReadAdvert(ProfileReader& r, const Json& j, Bot::Advert& out) {
    r.OnlyKeys(j, {"tap", "every", "wait"}, "advert");
    r.Text(j, "tap", out.tap, "advert");
    // Read as a float so that a fraction can be seen: 2.5 differs from its floor 2 and is refused
    // instead of being cut to 2. Up to the limit of 1000000 a float holds whole numbers exactly.
    // If the key is missing, the default makes the round trip through the float.
    float every = static_cast<float>(out.every);
    r.Number(j, "every", every, "advert");
    // Converted only once in range: a float far beyond an int has no int value.
    if (every < 0 || every > 1e6f || every != std::floor(every))
        r.Fail("advert.every", "expected a whole number from 0 to 1000000");
    else
        out.every = static_cast<int>(every);
    r.Number(j, "wait", out.wait, "advert");
    if (out.wait < 0) r.Fail("advert.wait", "must be 0 or more");
    if (out.tap.empty()) r.Fail("advert.tap", "expected a button's object name");
}

void ReadUpgradeButton(ProfileReader& r, const Json& j, Bot::UpgradeButton& out,
                       const std::string& where) {
    if (!j.is_object()) return r.Fail(where, "expected an object");
    r.OnlyKeys(j, {"name", "tap", "cost", "advert"}, where);
    r.Text(j, "name", out.name, where);
    r.Text(j, "tap", out.tap, where);
    r.Text(j, "cost", out.cost, where);
    r.Text(j, "advert", out.advert, where);
    if (out.name.empty()) r.Fail(KeyPath(where, "name"), "expected the upgrade's name");
    if (out.tap.empty()) r.Fail(KeyPath(where, "tap"), "expected the card button's object name");
    if (out.cost.empty()) r.Fail(KeyPath(where, "cost"), "expected the cost label's object name");
    if (out.advert.empty())
        r.Fail(KeyPath(where, "advert"), "expected the object name of the card's advert mark");
}

void ReadUpgrades(ProfileReader& r, const Json& j, Bot::Upgrades& out) {
    const std::string where = "upgrades";
    r.OnlyKeys(j, {"rule", "buttons", "max", "wait"}, where);
    if (j.contains("rule")) {
        // A json compared with a text is unequal when it holds another type, so 3 or null ends in
        // the error branch without a separate type test.
        if (j["rule"] == "none") {
            out.rule = Bot::UpgradeRule::None;
        } else if (j["rule"] == "cheapest") {
            out.rule = Bot::UpgradeRule::Cheapest;
        } else {
            r.Fail("upgrades.rule", "expected \"cheapest\" or \"none\"");
        }
    }
    float max = static_cast<float>(out.max);
    r.Number(j, "max", max, where);
    // Converted only once in range: a float far beyond an int has no int value.
    if (max < 1 || max > 1e6f || max != std::floor(max))
        r.Fail("upgrades.max", "expected a whole number from 1 to 1000000");
    else
        out.max = static_cast<int>(max);
    r.Number(j, "wait", out.wait, where);
    // Written as a negation so that NaN, for which the comparison is false, is refused too.
    if (!(out.wait >= 0)) r.Fail("upgrades.wait", "must be 0 or more");
    if (j.contains("buttons")) {
        if (!j["buttons"].is_array()) return r.Fail("upgrades.buttons", "expected a list");
        for (size_t i = 0; i < j["buttons"].size(); ++i) {
            Bot::UpgradeButton b;
            const std::string at = "upgrades.buttons[" + std::to_string(i) + "]";
            ReadUpgradeButton(r, j["buttons"][i], b, at);
            // The name heads the simulator's columns: two alike would share one.
            const bool twice = std::any_of(out.buttons.begin(), out.buttons.end(),
                                           [&b](const auto& o) { return o.name == b.name; });
            // Empty names are left out because ReadUpgradeButton has reported them already. The
            // comparison comes before the push, so an entry never meets itself: for A, B, A the
            // third is reported, as upgrades.buttons[2].name.
            if (twice && !b.name.empty()) r.Fail(at + ".name", "\"" + b.name + "\" is used twice");
            out.buttons.push_back(std::move(b));
        }
    }
    // Judged on the outcome, after both keys are read, so it also holds for a rule that `out` had
    // before and the profile did not give.
    if (out.rule != Bot::UpgradeRule::None && out.buttons.empty())
        r.Fail("upgrades.buttons", "a rule that buys needs at least one button");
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
    r.Fail(KeyPath(where, "shoot"), "expected true, false or \"negative\"");
}

// The sign rule: {"field": NAME, "in": [VALUES]} under "negative".
void ReadNegative(ProfileReader& r, const Json& j, Bot::Target& out, const std::string& where) {
    const char* key = "negative";
    if (!j.contains(key)) return;
    const Json& n = j[key];
    // Runs before the shape test so that a misspelt key is named as well: {"feild": "x", "in":
    // [1]} gives both the unknown key and the expected shape.
    if (n.is_object()) r.OnlyKeys(n, {"field", "in"}, KeyPath(where, key));
    if (!n.is_object() || !n.contains("field") || !n["field"].is_string() || !n.contains("in") ||
        !n["in"].is_array()) {
        return r.Fail(KeyPath(where, key), "expected {\"field\": NAME, \"in\": [VALUES]}");
    }
    out.signField = n["field"].get<std::string>();
    // The values are not checked here, and an empty list is accepted. This replaces the earlier
    // list, unlike the target and button lists, which are added to.
    out.negativeWhen.assign(n["in"].begin(), n["in"].end());
}

void ReadTarget(ProfileReader& r, const Json& j, Bot::Target& out, const std::string& where) {
    if (!j.is_object()) return r.Fail(where, "expected an object");
    r.OnlyKeys(j,
               {"tag", "component", "value", "weight", "halfWidth", "negative", "shoot", "after"},
               where);
    r.Text(j, "tag", out.tag, where);
    r.Text(j, "component", out.component, where);
    r.Text(j, "value", out.field, where);
    r.Number(j, "weight", out.weight, where);
    r.Number(j, "halfWidth", out.halfWidth, where);
    r.Text(j, "after", out.after, where);
    ReadShoot(r, j, out.shoot, where);
    ReadNegative(r, j, out, where);
    if (out.tag.empty()) r.Fail(KeyPath(where, "tag"), "a target needs a tag");
    if (out.field.empty())
        r.Fail(KeyPath(where, "value"), "a target needs the field holding its value");
    if (!(out.halfWidth > 0)) r.Fail(KeyPath(where, "halfWidth"), "must be above 0");
}

void ReadShooting(ProfileReader& r, const Json& j, Bot::Shooting& out) {
    const std::string where = "shooting";
    r.OnlyKeys(j, {"range", "rangeField", "metresPerRange", "dodgeAt", "liftWithin"}, where);
    r.Number(j, "range", out.range, where);
    r.Text(j, "rangeField", out.rangeField, where);
    r.Number(j, "metresPerRange", out.metresPerRange, where);
    r.Number(j, "dodgeAt", out.dodgeAt, where);
    r.Number(j, "liftWithin", out.liftWithin, where);
    if (!(out.range >= 0)) r.Fail("shooting.range", "must be 0 or more");
    if (!(out.metresPerRange > 0)) r.Fail("shooting.metresPerRange", "must be above 0");
    if (!(out.dodgeAt >= 0)) r.Fail("shooting.dodgeAt", "must be 0 or more");
    if (!(out.liftWithin >= 0)) r.Fail("shooting.liftWithin", "must be 0 or more");
}

void ReadStateSource(ProfileReader& r, const Json& s, Bot::Profile& p) {
    r.OnlyKeys(s, {"object", "component", "field", "values"}, "state");
    r.Text(s, "object", p.state.object, "state");
    r.Text(s, "component", p.state.component, "state");
    r.Text(s, "field", p.state.field, "state");
    // Without `values` the state values in `p` stay; object, component and field have been read by
    // then.
    if (!r.Object(s, "values", "state")) return;
    const Json& v = s["values"];
    r.OnlyKeys(v, {"Idle", "Gameplay", "Completed", "Failed"}, "state.values");
    p.idle = v.value("Idle", p.idle);
    p.gameplay = v.value("Gameplay", p.gameplay);
    p.completed = v.value("Completed", p.completed);
    p.failed = v.value("Failed", p.failed);
}

void ReadPlayer(ProfileReader& r, const Json& pl, Bot::Profile& p) {
    r.OnlyKeys(pl, {"object", "xRangeField", "xRange"}, "player");
    r.Text(pl, "object", p.player, "player");
    r.Text(pl, "xRangeField", p.xRangeField, "player");
    if (!pl.contains("xRange")) return;
    const Json& x = pl["xRange"];
    // The order of the tests matters: size and type must be known before get<float> is called. Min
    // must be strictly below max, so [2, 2] is refused.
    if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number() ||
        x[1].get<float>() <= x[0].get<float>()) {
        return r.Fail("player.xRange", "expected [min, max] with min below max");
    }
    // Both ends are set together or not at all, so a bad pair never mixes a new end with an old
    // one.
    p.xMin = x[0].get<float>();
    p.xMax = x[1].get<float>();
}

}  // namespace

void ReadBotProfile(const Json& doc, const std::string& label, Bot::Profile& p,
                    std::vector<std::string>& errors) {
    ProfileReader r(label, errors);
    if (!doc.is_object()) return r.Fail("profile", "expected an object");
    r.OnlyKeys(doc,
               {"startControl", "state", "onCompleted", "onFailed", "player", "lanes", "lookAhead",
                "fingerY", "startWait", "resultWait", "shooting", "targets", "advert", "upgrades",
                "spread"},
               "");
    r.Text(doc, "startControl", p.startControl, "");
    if (r.Object(doc, "state", "")) ReadStateSource(r, doc["state"], p);
    if (r.Object(doc, "onCompleted", ""))
        ReadAction(r, doc["onCompleted"], p.onCompleted, "onCompleted");
    if (r.Object(doc, "onFailed", "")) ReadAction(r, doc["onFailed"], p.onFailed, "onFailed");
    if (r.Object(doc, "player", "")) ReadPlayer(r, doc["player"], p);
    // Handled like `every` in ReadAdvert: for 3.5 the floor is 3, so the value is refused and
    // p.lanes stays as it was.
    float lanes = static_cast<float>(p.lanes);
    r.Number(doc, "lanes", lanes, "");
    // Converted only once in range: a float far beyond an int has no int value.
    if (lanes < 2 || lanes > Bot::kMaxLanes || lanes != std::floor(lanes))
        r.Fail("lanes", "expected 2 to " + std::to_string(Bot::kMaxLanes));
    else
        p.lanes = static_cast<int>(lanes);
    r.Number(doc, "lookAhead", p.lookAhead, "");
    r.Number(doc, "fingerY", p.fingerY, "");
    r.Number(doc, "startWait", p.startWait, "");
    r.Number(doc, "resultWait", p.resultWait, "");
    r.Number(doc, "spread", p.spread, "");
    if (!(p.spread >= 0)) r.Fail("spread", "must be 0 or more");
    if (p.lookAhead <= 0) r.Fail("lookAhead", "must be above 0");
    if (p.startWait < 0 || p.resultWait < 0) r.Fail("startWait/resultWait", "must be 0 or more");
    if (r.Object(doc, "shooting", "")) ReadShooting(r, doc["shooting"], p.shooting);
    if (r.Object(doc, "advert", "")) ReadAdvert(r, doc["advert"], p.advert);
    if (r.Object(doc, "upgrades", "")) ReadUpgrades(r, doc["upgrades"], p.upgrades);
    if (doc.contains("targets")) {
        if (!doc["targets"].is_array()) {
            r.Fail("targets", "expected a list");
        } else {
            // Targets are added after those `p` already holds, and a refused one is added too, so
            // that with an empty start p.targets[i] matches targets[i] in the document.
            for (size_t i = 0; i < doc["targets"].size(); ++i) {
                Bot::Target t;
                ReadTarget(r, doc["targets"][i], t, "targets[" + std::to_string(i) + "]");
                p.targets.push_back(std::move(t));
            }
        }
    }
}

}  // namespace headless

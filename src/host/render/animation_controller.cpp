/*
 * Turns a JSON document into an AnimationController, or into an error naming the first fault
 * found. Parse makes a ControllerReader, whose Read works down through states, clips, curves and
 * keys, then through transitions and their conditions, handing each level the path of the element
 * it reads. A fault is thrown as a ControllerFault, and Parse turns it into a Failure. The
 * half-built controller doubles as working state: the states read so far serve the duplicate check
 * and the transitions' name lookups, and target paths gather across all clips.
 */
#include "host/render/animation_controller.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <string_view>

namespace host {

// A fault in the document: where it is (a JSON-style path such as "states[1].clip") and what.
struct ControllerFault {
    std::string where;
    std::string what;
};

// Holds no data of its own; it is a friend of AnimationController so that it can fill the private
// lists before Parse hands the result out as const.
class ControllerReader {
  public:
    // States come first because a transition stores state indices, looked up by name. A transition
    // may therefore name any state, wherever its section stands in the file.
    std::shared_ptr<AnimationController> Read(const nlohmann::json& doc) {
        auto c = std::make_shared<AnimationController>();
        Keys(doc, "", {"states", "transitions"});
        const nlohmann::json& states = Require(doc, "", "states");
        if (!states.is_array() || states.empty())
            throw ControllerFault{"states", "must be a non-empty array of states"};
        for (size_t i = 0; i < states.size(); ++i)
            c->states_.push_back(State(states[i], "states[" + std::to_string(i) + "]", *c));
        if (const auto it = doc.find("transitions"); it != doc.end()) {
            if (!it->is_array()) throw ControllerFault{"transitions", "must be an array"};
            for (size_t i = 0; i < it->size(); ++i) {
                c->transitions_.push_back(
                    Transition((*it)[i], "transitions[" + std::to_string(i) + "]", *c));
                // The flag starts true and one transition without a trigger turns it false for
                // good. Animator::TakeTransition leaves early on it when no trigger is set.
                c->triggersOnly_ = c->triggersOnly_ && !c->transitions_.back().trigger.empty();
            }
        }
        return c;
    }

  private:
    // An empty `where` is the top of the document and adds no dot: "" and "states" give states,
    // while "states[0]" and "clip" give states[0].clip.
    static std::string Join(const std::string& where, std::string_view key) {
        return where.empty() ? std::string(key) : where + "." + std::string(key);
    }

    // Every object may carry a "comment"; any other key not listed is a fault (a misspelt key
    // would otherwise be ignored without a word).
    static void Keys(const nlohmann::json& o, const std::string& where,
                     std::initializer_list<std::string_view> allowed) {
        // Checked before anything else, so callers can look up keys in `o` once this returns.
        if (!o.is_object())
            throw ControllerFault{where.empty() ? "(top)" : where, "must be an object"};
        for (const auto& [key, value] : o.items()) {
            if (key == "comment") continue;
            bool known = false;
            for (std::string_view a : allowed)
                known = known || key == a;
            if (!known) throw ControllerFault{Join(where, key), "unknown key"};
        }
    }

    static const nlohmann::json& Require(const nlohmann::json& o, const std::string& where,
                                         std::string_view key) {
        const auto it = o.find(key);
        if (it == o.end()) throw ControllerFault{Join(where, key), "missing"};
        return *it;
    }

    static float Number(const nlohmann::json& v, const std::string& where) {
        if (!v.is_number()) throw ControllerFault{where, "must be a number"};
        const double d = v.get<double>();
        // Tested as a double, before narrowing: the bound lies below the largest float (about
        // 3.4e38), so whatever passes is still finite as a float.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
            throw ControllerFault{where, "must be a finite number"};
        return static_cast<float>(d);
    }

    static std::string Text(const nlohmann::json& v, const std::string& where) {
        // Without this check, get would throw the JSON library's own exception, which Parse does
        // not catch.
        if (!v.is_string()) throw ControllerFault{where, "must be a string"};
        return v.get<std::string>();
    }

    AnimationState State(const nlohmann::json& o, const std::string& where,
                         AnimationController& c) {
        Keys(o, where, {"name", "clip", "speed", "speedParameter"});
        AnimationState s;
        s.name = Text(Require(o, where, "name"), Join(where, "name"));
        // A transition's `from` uses "any" for every state, so a state of that name could not be
        // told apart from it.
        if (s.name.empty() || s.name == "any")
            throw ControllerFault{Join(where, "name"), "must be a name other than \"any\""};
        // The state being read is not in the list yet, so only an earlier one can match.
        if (c.FindState(s.name) >= 0)
            throw ControllerFault{Join(where, "name"), "a second state named \"" + s.name + "\""};
        if (const auto it = o.find("speed"); it != o.end())
            s.speed = Number(*it, Join(where, "speed"));
        if (const auto it = o.find("speedParameter"); it != o.end())
            s.speedParameter = Text(*it, Join(where, "speedParameter"));
        s.clip = Clip(Require(o, where, "clip"), Join(where, "clip"), c);
        return s;
    }

    AnimationClip Clip(const nlohmann::json& o, const std::string& where, AnimationController& c) {
        Keys(o, where, {"length", "loop", "curves"});
        AnimationClip clip;
        clip.length = Number(Require(o, where, "length"), Join(where, "length"));
        // Tested after narrowing, so a positive number too small for a float has become 0 and is
        // refused. LocalTime divides by the length of a looping clip.
        if (!(clip.length > 0)) throw ControllerFault{Join(where, "length"), "must be above 0"};
        const nlohmann::json& loop = Require(o, where, "loop");
        if (!loop.is_boolean()) throw ControllerFault{Join(where, "loop"), "must be true or false"};
        clip.loop = loop.get<bool>();
        const nlohmann::json& curves = Require(o, where, "curves");
        if (!curves.is_array() || curves.empty())
            throw ControllerFault{Join(where, "curves"),
                                  "must be a non-empty array (an empty clip)"};
        // Path and property together make the key: a node may have many curves, but of two driving
        // the same number the later would overwrite the earlier in Animator::WritePose.
        std::set<std::pair<std::string, AnimatedProperty>> seen;
        for (size_t i = 0; i < curves.size(); ++i) {
            const std::string at = Join(where, "curves[" + std::to_string(i) + "]");
            AnimationCurve curve = Curve(curves[i], at, clip.length);
            if (!seen.insert({curve.path, curve.property}).second) {
                throw ControllerFault{at, std::string("a second curve of ") +
                                              AnimatedPropertyName(curve.property) + " on \"" +
                                              curve.path + "\""};
            }
            curve.target = TargetIndex(c, curve.path);
            clip.curves.push_back(std::move(curve));
        }
        return clip;
    }

    // The list is shared by all states, so two clips that move "Arm" get the same index and the
    // animator binds that node once. Paths are only appended, which keeps indices already given
    // out valid.
    static int TargetIndex(AnimationController& c, const std::string& path) {
        for (size_t i = 0; i < c.targetPaths_.size(); ++i) {
            if (c.targetPaths_[i] == path) return static_cast<int>(i);
        }
        c.targetPaths_.push_back(path);
        return static_cast<int>(c.targetPaths_.size() - 1);
    }

    static AnimationCurve Curve(const nlohmann::json& o, const std::string& where, float length) {
        Keys(o, where, {"path", "property", "keys"});
        AnimationCurve curve;
        if (const auto it = o.find("path"); it != o.end())
            curve.path = Text(*it, Join(where, "path"));
        // With a trailing slash, Animator::NodeAtPath would reach the same node as without it, yet
        // the strings differ, so the duplicate check and the shared target index would miss the
        // match. A leading or doubled slash would ask for a child with an empty name.
        if (!curve.path.empty() && (curve.path.front() == '/' || curve.path.back() == '/' ||
                                    curve.path.find("//") != std::string::npos)) {
            throw ControllerFault{Join(where, "path"), "child names joined by '/', or \"\""};
        }
        const std::string property = Text(Require(o, where, "property"), Join(where, "property"));
        if (!ParseAnimatedProperty(property, curve.property)) {
            throw ControllerFault{Join(where, "property"),
                                  "unknown property \"" + property +
                                      "\" (position.x/y/z, rotation.x/y/z, scale.x/y/z, alpha)"};
        }
        const nlohmann::json& keys = Require(o, where, "keys");
        if (!keys.is_array() || keys.empty())
            throw ControllerFault{Join(where, "keys"), "must be a non-empty array of keys"};
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string at = Join(where, "keys[" + std::to_string(i) + "]");
            const Keyframe key = Key(keys[i], at);
            // Both ends are allowed: in a clip of length 2, keys at 0 and 2 pass and one at 2.5
            // does not.
            if (key.time < 0 || key.time > length) {
                throw ControllerFault{at, "time " + Shown(key.time) +
                                              " is outside the clip (0 to " + Shown(length) + ")"};
            }
            // Equal times are refused as well: Evaluate searches the keys by time and divides by
            // the gap between neighbours. The times are floats here, so two that differ only
            // beyond float precision count as equal.
            if (!curve.keys.empty() && key.time <= curve.keys.back().time) {
                throw ControllerFault{at, "keys out of order: time " + Shown(key.time) +
                                              " is not after " + Shown(curve.keys.back().time)};
            }
            curve.keys.push_back(key);
        }
        return curve;
    }

    static Keyframe Key(const nlohmann::json& o, const std::string& where) {
        Keys(o, where, {"time", "value", "interpolation"});
        Keyframe k;
        k.time = Number(Require(o, where, "time"), Join(where, "time"));
        k.value = Number(Require(o, where, "value"), Join(where, "value"));
        if (const auto it = o.find("interpolation"); it != o.end()) {
            const std::string name = Text(*it, Join(where, "interpolation"));
            // Linear is already the default, so "linear" only has to get past the check below.
            if (name == "eased") {
                k.interpolation = Interpolation::Eased;
            } else if (name != "linear") {
                throw ControllerFault{Join(where, "interpolation"),
                                      "unknown interpolation \"" + name + "\" (linear or eased)"};
            }
        }
        return k;
    }

    static AnimationTransition Transition(const nlohmann::json& o, const std::string& where,
                                          const AnimationController& c) {
        Keys(o, where, {"from", "to", "trigger", "conditions", "exitTime"});
        AnimationTransition t;
        const std::string from = Text(Require(o, where, "from"), Join(where, "from"));
        // Only `from` accepts "any"; as a `to` it fails as an unknown state, since no state can
        // bear that name.
        t.from = from == "any" ? AnimationTransition::kAnyState
                               : StateIndex(c, from, Join(where, "from"));
        t.to = StateIndex(c, Text(Require(o, where, "to"), Join(where, "to")), Join(where, "to"));
        if (const auto it = o.find("trigger"); it != o.end()) {
            t.trigger = Text(*it, Join(where, "trigger"));
            // An empty trigger means that none is needed, so letting one through would quietly
            // drop the requirement.
            if (t.trigger.empty())
                throw ControllerFault{Join(where, "trigger"), "must not be empty"};
        }
        if (const auto it = o.find("exitTime"); it != o.end()) {
            t.exitTime = Number(*it, Join(where, "exitTime"));
            if (*t.exitTime < 0)
                throw ControllerFault{Join(where, "exitTime"), "must be 0 or more"};
        }
        if (const auto it = o.find("conditions"); it != o.end()) {
            if (!it->is_array())
                throw ControllerFault{Join(where, "conditions"), "must be an array"};
            for (size_t i = 0; i < it->size(); ++i)
                t.conditions.push_back(
                    Condition((*it)[i], Join(where, "conditions[" + std::to_string(i) + "]")));
        }
        // Without any of these the transition would be taken on every frame.
        if (t.trigger.empty() && t.conditions.empty() && !t.exitTime) {
            throw ControllerFault{where, "needs a trigger, a condition or an exit time"};
        }
        return t;
    }

    static AnimationCondition Condition(const nlohmann::json& o, const std::string& where) {
        Keys(o, where, {"parameter", "greater", "less"});
        AnimationCondition cond;
        cond.parameter = Text(Require(o, where, "parameter"), Join(where, "parameter"));
        if (cond.parameter.empty())
            throw ControllerFault{Join(where, "parameter"), "must not be empty"};
        const bool greater = o.contains("greater");
        // The two answers are equal when both keys are there or neither is, so one comparison
        // catches both faults. After it, `greater` alone tells which key to read.
        if (greater == o.contains("less"))
            throw ControllerFault{where, "needs exactly one of \"greater\" and \"less\""};
        cond.compare =
            greater ? AnimationCondition::Compare::Greater : AnimationCondition::Compare::Less;
        cond.value =
            Number(o.at(greater ? "greater" : "less"), Join(where, greater ? "greater" : "less"));
        return cond;
    }

    static int StateIndex(const AnimationController& c, const std::string& name,
                          const std::string& where) {
        const int i = c.FindState(name);
        if (i < 0) throw ControllerFault{where, "unknown state \"" + name + "\""};
        return i;
    }

    static std::string Shown(float v) {
        // std::to_string writes six decimals: 1.500000 is cut to 1.5, and 10.000000 to "10." and
        // then 10. The point stops the loop, so zeros of the whole part survive.
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

Result<std::shared_ptr<const AnimationController>> AnimationController::Parse(
    const nlohmann::json& doc, const std::string& label) {
    // The parts join into one line, such as "walk.json: states[1].clip.length: must be above 0".
    // The unfinished controller is released as the exception unwinds.
    try {
        return std::shared_ptr<const AnimationController>(ControllerReader().Read(doc));
    } catch (const ControllerFault& f) {
        return Failure{label + ": " + f.where + ": " + f.what};
    }
}

int AnimationController::FindState(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace host

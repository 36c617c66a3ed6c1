/*
 * Turns a JSON script into checked, ordered steps and plays them into a host::Engine as the run
 * goes on. LoadJson checks the header and then the entries, which end up in a list by time, a list
 * by frame, or the separate lists for clock readings and adverts; problems gather in errors_
 * instead of ending the pass. Play reads an entry's fields without checking them again, so Feed
 * needs a script that loaded without errors. ApplyAdOutcomes and PutFiles belong before the run.
 * Feed moves one cursor through each step list and never goes back.
 */
#include "backend/headless/script_player.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>

#include "backend/headless/recorder.h"
#include "host/core/content_cache.h"
#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/io/crypto.h"
#include "host/io/files.h"
#include "host/platform/input.h"
#include "host/ui/ui_hit_test.h"

namespace headless {
namespace {

// The values "do" may have. CheckStep refuses others with a message that spells out the same
// names, so a new action needs an entry here, that message, its checks in CheckStep and a branch
// in Play.
const std::set<std::string, std::less<>> kActions = {
    "touch", "key", "tap", "call", "set", "ad", "mouse", "screen", "overlay", "clock"};

// The script's words for the touch phases, looked up both when a step is checked and when it is
// played.
const std::pair<const char*, host::TouchPhase> kTouchPhases[] = {
    {"down", host::TouchPhase::Began},       {"drag", host::TouchPhase::Moved},
    {"still", host::TouchPhase::Stationary}, {"up", host::TouchPhase::Ended},
    {"cancel", host::TouchPhase::Canceled},
};

// The match is exact, so "Down" is refused. On false `phase` keeps the value it came with.
bool ReadTouchPhase(const std::string& name, host::TouchPhase& phase) {
    for (const auto& [n, p] : kTouchPhases) {
        if (name == n) {
            phase = p;
            return true;
        }
    }
    return false;
}

// Whole and fractional numbers both pass. The `contains` tests come first because indexing a const
// JSON object with an absent key is undefined.
bool HasPoint(const nlohmann::json& e) {
    return e.contains("x") && e["x"].is_number() && e.contains("y") && e["y"].is_number();
}

// Call only after HasPoint has said yes; nothing is checked here.
util::Vec2 PointOf(const nlohmann::json& e) {
    return {e["x"].get<float>(), e["y"].get<float>()};
}

// A whole number from 1 to the largest screen side.
bool IsSide(const nlohmann::json& v) {
    // The type test guards the conversions after it. The upper bound, 1048576, also means that a
    // side which passed can later be read as an int without loss.
    return v.is_number_integer() && v.get<long long>() >= 1 && v.get<long long>() <= 1 << 20;
}

// Works as ReadTouchPhase does: exact names, and `key` is left alone when none matches.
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
    // An absent key is no error: `out` keeps the default its owner gave it.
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
    // The library counts unsigned numbers as integers too, so the two kinds are compared apart. -5
    // takes the signed branch; 3000000000 takes the unsigned one and is refused, being above
    // INT_MAX (2147483647). 4.0 is stored as a float and is refused as well.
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

// Fills `out` field by field, so after false it may be half filled and must be dropped, as
// CheckStep does. "kind" has to be given, since its fallback "" matches no choice; "load" and
// "show" fall back to a filled advert that pays its reward.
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
    // The chain stops at the first bad value, so `err` names that one and later ones go
    // unmentioned.
    if (!ReadDelay(e, "load_delay", out.loadDelay, err) ||
        !ReadDelay(e, "display_delay", out.displayDelay, err) ||
        !ReadDelay(e, "close_delay", out.closeDelay, err) ||
        !ReadCode(e, "error_code", out.loadErrorCode, err)) {
        return false;
    }
    // The script has one "error_code" for both failures: with 7, a failed load and a failed
    // display each report 7.
    out.displayErrorCode = out.loadErrorCode;
    return true;
}

// Returns the first component, in the object's own order, that offers the operation. An empty
// `type` accepts a component of whatever type. The object keeps ownership of the result; null
// means no match.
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
    // What a recording that never finished left behind.
    if (path.extension() == ".partial") {
        // Only the last suffix counts, so "run.json.partial" comes this way too. The document read
        // goes through the same checks as a finished script.
        if (!Recorder::ReadPartial(path, doc, errors_)) return false;
        return LoadJson(doc, path.string());
    }
    const std::shared_ptr<const nlohmann::json> file =
        host::ContentCache::Current().Load(path, errors_);
    if (file == nullptr) return false;
    // `file` holds the shared document for the length of this call; LoadJson copies what it needs,
    // so nothing points into the document later.
    return LoadJson(*file, path.string());
}

// Adds to the lists and to errors_ without clearing them first, so one player is meant for one
// script. The result covers everything in errors_, not just what this call found.
bool ScriptPlayer::LoadJson(const nlohmann::json& doc, const std::string& label) {
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        errors_.push_back(label + ": a script is an object with a list \"events\"");
        return false;
    }
    // The result isn't needed here: a header problem is already in errors_, which the return below
    // looks at. Going on lets the author see header and entry problems in one run.
    CheckHeader(doc, label);
    int index = 0;
    // The index counts ad and clock entries as well, and is taken before sorting, so a message
    // gives the entry's place in "events" as written.
    for (const auto& entry : doc["events"])
        CheckStep(entry, index++, label);
    // Stable, because order matters between steps due together: a touch down and an up both at 1.5
    // s must still be played in the order they were written.
    std::stable_sort(steps_.begin(), steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    std::stable_sort(framed_.begin(), framed_.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    return errors_.empty();
}

// The fields are optional, and one that is absent or refused leaves its member at the default.
// Comparing the error count before and after tells whether this call found a problem, whatever was
// in errors_ already.
bool ScriptPlayer::CheckHeader(const nlohmann::json& doc, const std::string& label) {
    const size_t before = errors_.size();
    auto fail = [&](const std::string& what) { errors_.push_back(label + ": " + what); };
    if (const auto it = doc.find("seed"); it != doc.end()) {
        // Unsigned is tested first so that values beyond the signed range, up to the largest
        // 64-bit one, are never read as signed. The second test takes a signed 5, which a document
        // built in code can hold.
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<long long>() >= 0)) {
            seed_ = it->get<std::uint64_t>();
        } else {
            fail("\"seed\" must be a whole number from 0 to 18446744073709551615");
        }
    }
    // Both keys follow one rule, so each is paired with the member it fills. An empty name is
    // refused because an empty member is how the getters say that the script gave none.
    for (const auto& [key, out] :
         {std::pair<const char*, std::string*>{"scene", &scene_}, {"platform", &platform_}}) {
        const auto it = doc.find(key);
        if (it == doc.end()) continue;
        if (!it->is_string() || it->get<std::string>().empty()) {
            fail("\"" + std::string(key) + "\" must be a name");
        } else {
            *out = it->get<std::string>();
        }
    }
    // An empty platform_ was either absent or refused just above, so it isn't reported here a
    // second time.
    if (!platform_.empty() && platform_ != "desktop" && platform_ != "android" &&
        platform_ != "ios") {
        fail("\"platform\" must be desktop, android or ios");
    }
    if (const auto it = doc.find("screen"); it != doc.end()) {
        if (it->is_array() && it->size() == 2 && IsSide((*it)[0]) && IsSide((*it)[1])) {
            screen_ = std::make_pair((*it)[0].get<int>(), (*it)[1].get<int>());
        } else {
            fail("\"screen\" must be [width, height] in whole pixels");
        }
    }
    if (const auto it = doc.find("adverts"); it != doc.end()) {
        if (it->is_string() && (*it == "card" || *it == "simulated")) {
            adverts_ = it->get<std::string>();
        } else {
            fail("\"adverts\" must be card or simulated");
        }
    }
    if (const auto it = doc.find("frames"); it != doc.end()) CheckFrames(*it, label);
    if (const auto it = doc.find("files"); it != doc.end()) CheckFiles(*it, label);
    return errors_.size() == before;
}

// Accepts two forms. A list fills frameTimes_; {"step": 0.02, "count": 300} sets only frameStep_
// and frameCount_, here 300 frames or 6 seconds, and leaves frameTimes_ empty, which is how
// FrameTime tells them apart. Members change only once the whole value has passed.
bool ScriptPlayer::CheckFrames(const nlohmann::json& frames, const std::string& label) {
    const std::string what =
        "\"frames\" must be a list of frame times in seconds (each above 0, at most 1), or "
        "{\"step\": seconds, \"count\": frames}";
    auto valid = [](const nlohmann::json& v) {
        return v.is_number() && v.get<double>() > 0 && v.get<double>() <= 1;
    };
    if (frames.is_array()) {
        std::vector<double> times;
        for (const auto& v : frames) {
            if (!valid(v)) {
                errors_.push_back(label + ": " + what);
                return false;
            }
            times.push_back(v.get<double>());
        }
        // Counted before the move empties `times`. An empty list is valid: it gives 0 frames, and
        // hasFrames() is still true because the count is no longer -1.
        frameCount_ = static_cast<long long>(times.size());
        frameTimes_ = std::move(times);
        return true;
    }
    // Exactly two keys, both of them known, means that an extra or misspelt key is refused rather
    // than ignored. Each `contains` has to stand before the access it guards.
    const bool counted = frames.is_object() && frames.size() == 2 && frames.contains("step") &&
                         valid(frames["step"]) && frames.contains("count") &&
                         frames["count"].is_number_integer() &&
                         frames["count"].get<long long>() >= 0;
    if (!counted) {
        errors_.push_back(label + ": " + what);
        return false;
    }
    frameStep_ = frames["step"].get<double>();
    frameCount_ = frames["count"].get<long long>();
    return true;
}

bool ScriptPlayer::CheckFiles(const nlohmann::json& files, const std::string& label) {
    if (!files.is_object()) {
        errors_.push_back(label + ": \"files\" must map file names to their contents in Base64");
        return false;
    }
    for (const auto& [name, text] : files.items()) {
        const bool plainName =
            !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
        // A value that isn't text is turned into a failed result, so the single test below covers
        // both that and broken Base64.
        host::Result<std::string> bytes =
            text.is_string() ? host::Crypto::Base64Decode(text.get<std::string>())
                             : host::Result<std::string>(host::Failure{"not text"});
        if (!plainName || !bytes.ok()) {
            errors_.push_back(label + ": \"files\": '" + name +
                              "' must be a file name with its content in Base64");
            return false;
        }
        files_.emplace_back(name, std::move(bytes).value());
    }
    // Set last. After a bad entry the ones before it stay in files_, but PutFiles does nothing
    // while this is false. An empty object sets it too, and then means that the run began with no
    // data files.
    hasFiles_ = true;
    return true;
}

// Works in three passes: the first two only compare, the third writes, so a folder that doesn't
// fit is left untouched. Only a write that fails in the last pass can leave some of the files
// behind.
bool ScriptPlayer::PutFiles(std::string& error) const {
    if (!hasFiles_) return true;
    // The recorded run began with these files and no others.
    for (const std::string& name : Recorder::DataFiles(host::Files::Current().DataFolder())) {
        const bool recorded = std::any_of(files_.begin(), files_.end(),
                                          [&](const auto& f) { return f.first == name; });
        if (recorded) continue;
        error = "the data folder holds a " + name +
                " the recorded run did not start with; replay into a fresh --data-dir";
        return false;
    }
    for (const auto& [name, bytes] : files_) {
        if (!host::Files::Current().Exists(name)) continue;
        const host::Result<std::string> held = host::Files::Current().ReadAllText(name);
        // A file that exists but can't be read counts as different, since there is no telling that
        // it holds the same content.
        if (held.ok() && held.value() == bytes) continue;
        error = "the data folder holds a " + name +
                " of its own, which a replay would replace; replay into a fresh --data-dir";
        return false;
    }
    for (const auto& [name, bytes] : files_) {
        // What exists at this point was found equal in the pass above, so only missing files are
        // written.
        if (host::Files::Current().Exists(name)) continue;
        const host::Result<void> written = host::Files::Current().WriteAllText(name, bytes);
        if (!written.ok()) {
            error = written.error();
            return false;
        }
    }
    return true;
}

// With three listed times, index 7 gives the third and index -1 the first. The early return for an
// empty list also keeps `last` from being -1, which would hand std::clamp bounds in the wrong
// order.
double ScriptPlayer::FrameTime(long long index) const {
    if (frameTimes_.empty()) return frameStep_;
    const long long last = static_cast<long long>(frameTimes_.size()) - 1;
    return frameTimes_[static_cast<size_t>(std::clamp(index, 0LL, last))];
}

// Reports at most one problem per entry, the first it meets, and stores nothing for that entry.
// Later checks rely on earlier ones having passed, so their order matters.
void ScriptPlayer::CheckStep(const nlohmann::json& e, int index, const std::string& label) {
    const std::string where = label + ": event " + std::to_string(index);
    auto fail = [&](const std::string& what) { errors_.push_back(where + ": " + what); };
    if (!e.is_object()) return fail("expected an object");
    const std::string action = TextOr(e, "do", "");
    if (!kActions.contains(action)) {
        return fail(
            "\"do\" must be one of touch, key, tap, call, set, ad, mouse, screen, overlay, "
            "clock");
    }
    // Clock and ad entries leave before the timing checks because they aren't played at a moment:
    // they are only kept in order for others to take. The upper limit of 60 leaves room for a leap
    // second.
    if (action == "clock") {
        const auto it = e.find("second");
        if (it == e.end() || !it->is_number_integer() || it->get<long long>() < 0 ||
            it->get<long long>() > 60) {
            return fail("\"second\" must be the second of a minute, 0 to 60");
        }
        clockSeconds_.push_back(it->get<int>());
        return;
    }
    if (action == "ad") {
        AdUnitKind kind = AdUnitKind::Rewarded;
        SimulatedAdService::Outcome outcome;
        std::string err;
        if (!ReadAdOutcome(e, kind, outcome, err)) return fail(err);
        // The two lists grow together, so adEntries_[i] is the written form of adOutcomes_[i].
        adOutcomes_.emplace_back(kind, outcome);
        adEntries_.push_back(e);
        return;
    }
    const bool framed = e.contains("frame");
    if (framed && (!e["frame"].is_number_integer() || e["frame"].get<long long>() < 0)) {
        return fail("\"frame\" must be a whole number, 0 or more");
    }
    // From here on a step has exactly one of the two keys, and `framed` says which list it will go
    // to.
    if (framed && e.contains("at")) return fail("a step has \"at\" or \"frame\", not both");
    if (!framed && (!e.contains("at") || !e["at"].is_number() || e["at"].get<double>() < 0)) {
        return fail("\"at\" must be a number of seconds, 0 or more");
    }
    if (action == "touch") {
        host::TouchPhase phase = host::TouchPhase::Began;
        if (!ReadTouchPhase(TextOr(e, "phase", ""), phase)) {
            return fail("\"phase\" must be down, drag, still, up or cancel");
        }
        // The other phases may leave the point out, because Play then uses the place of the last
        // touch.
        const bool needsPoint =
            phase == host::TouchPhase::Began || phase == host::TouchPhase::Moved;
        if (needsPoint && !HasPoint(e)) {
            return fail("a touch down or drag needs numbers \"x\" and \"y\" (pixels)");
        }
    }
    if (action == "mouse") {
        const std::string phase = TextOr(e, "phase", "");
        if (phase != "down" && phase != "up" && phase != "move") {
            return fail("\"phase\" must be down, up or move");
        }
        if (!HasPoint(e)) return fail("a mouse step needs numbers \"x\" and \"y\" (pixels)");
        // A move may omit "button"; Play reads it only for down and up.
        if (phase != "move" && (!e.contains("button") || !e["button"].is_number_integer())) {
            return fail("\"button\" must be a whole number (0 left, 1 right, 2 middle)");
        }
    }
    if (action == "screen" && !(e.contains("width") && IsSide(e["width"]) && e.contains("height") &&
                                IsSide(e["height"]))) {
        return fail("a screen step needs whole numbers \"width\" and \"height\" (pixels)");
    }
    if (action == "overlay" && !(HasPoint(e) && e.contains("width") && IsSide(e["width"]) &&
                                 e.contains("height") && IsSide(e["height"]))) {
        return fail("an overlay step needs \"x\", \"y\", \"width\" and \"height\" (pixels)");
    }
    if (action == "key") {
        // The key found is thrown away: the lookup only proves that the name is known, and Play
        // repeats it on the stored entry.
        host::Key key = host::Key::Left;
        if (!e.contains("key") || !e["key"].is_string() ||
            !ReadKey(e["key"].get<std::string>(), key)) {
            return fail("\"key\" must name a key (Left, Right, Up, Down, Space, ...)");
        }
    }
    // Only the form of the name is checked. Whether such an object exists is known only when the
    // step is played, and Play then logs a warning.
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
        // Required here but optional for a call: a call can search the components for its
        // operation, while Set looks for the field only in the type named.
        if (!e.contains("component") || !e["component"].is_string()) {
            return fail("\"component\" must name the component type whose field is set");
        }
        if (!e.contains("field") || !e["field"].is_string()) {
            return fail("\"field\" must name a field");
        }
        // Presence is all that is asked, so even null passes; the field's own reader judges the
        // value in Set.
        if (!e.contains("value")) return fail("a set needs a \"value\"");
    }
    // The key that isn't used gets a filler, 0 for the time or -1 for the frame, and each list is
    // sorted and played by its own key only. The whole entry is copied for Play to read.
    if (framed) {
        framed_.push_back({0, e["frame"].get<long long>(), action, e, index});
    } else {
        steps_.push_back({e["at"].get<double>(), -1, action, e, index});
    }
}

// Hands the outcomes over in script order. SimulatedAdService queues them by kind, so the second
// rewarded entry answers the second accepted rewarded load. A second call would queue them all
// again.
void ScriptPlayer::ApplyAdOutcomes(SimulatedAdService& ads) const {
    for (const auto& [kind, outcome] : adOutcomes_)
        ads.Script(kind, outcome);
}

// Call before each frame. Steps keyed by frame go first, then those keyed by time. Both tests use
// "at or before", so steps for frames 3 and 4 are both played if the first call comes at frame 4.
void ScriptPlayer::Feed(host::Engine& engine, double realTimeOfNextFrame) {
    const long long frame = engine.clock().frameCount();
    while (nextFramed_ < framed_.size() && framed_[nextFramed_].frame <= frame) {
        Play(engine, framed_[nextFramed_]);
        ++nextFramed_;
    }
    // The small allowance absorbs rounding in summed frame times: ten frames of 0.1 s add up to
    // 0.9999999999999999, and a step at 1.0 would otherwise slip to the next frame.
    while (next_ < steps_.size() && steps_[next_].at <= realTimeOfNextFrame + 1e-9) {
        Play(engine, steps_[next_]);
        ++next_;
    }
}

// Carries out one step that CheckStep accepted. What can go wrong only at run time, such as an
// object that isn't there, is logged as a warning and the script goes on.
void ScriptPlayer::Play(host::Engine& engine, const Step& step) {
    const nlohmann::json& e = step.data;
    const std::string where = "script event " + std::to_string(step.line);
    host::Input& input = host::Input::Current();
    if (step.action == "touch") {
        host::TouchPhase phase = host::TouchPhase::Began;
        ReadTouchPhase(e["phase"].get<std::string>(), phase);
        // Remembered for later steps without a point: after a down at (100, 200) and a drag to
        // (150, 200), a bare up happens at (150, 200).
        if (HasPoint(e)) lastTouch_ = PointOf(e);
        input.QueueTouch(phase, lastTouch_);
        return;
    }
    if (step.action == "mouse") {
        const std::string phase = e["phase"].get<std::string>();
        if (phase == "move") {
            input.QueueMouseMove(PointOf(e));
        } else {
            // CheckStep let through only down, up and move, so whatever isn't "down" here is "up".
            input.QueueMouseButton(e["button"].get<int>(), phase == "down", PointOf(e));
        }
        return;
    }
    if (step.action == "screen") {
        input.SetScreenSize(e["width"].get<int>(), e["height"].get<int>());
        return;
    }
    if (step.action == "overlay") {
        if (!overlayPress_) {
            host::Log::Warning(where + ": this run has no overlays to press");
            return;
        }
        overlayPress_(PointOf(e), e["width"].get<int>(), e["height"].get<int>());
        return;
    }
    // Taps, calls and sets act on the scene directly, out of the input's reach.
    if (onStep_) onStep_(e);
    if (step.action == "key") {
        host::Key key = host::Key::Left;
        if (ReadKey(e["key"].get<std::string>(), key)) input.QueueKey(key);
        return;
    }
    // Only taps, calls and sets get this far, and CheckStep made sure that they name an object.
    // The listener has heard of the step by now, even if the object isn't found.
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
    // Without "component" the type is empty, and the first component that has the operation is
    // taken.
    host::Component* c = FindComponent(*target, e.value("component", ""), operation);
    if (c == nullptr) {
        host::Log::Warning(where + ": '" + target->name() + "' has no operation '" + operation +
                           "'");
        return;
    }
    std::string err;
    const nlohmann::json args = e.value("args", nlohmann::json::array());
    // FindComponent chose `c` because this same lookup succeeded, so the result isn't tested for
    // null again.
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
        // The engine keeps the root that is returned. Of the errors collected on a failure, only
        // the first is quoted, to keep the warning to one line.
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

// Writes to the first component of the named type and stops there, even if the object has several.
// The value goes through the field's own reader, with a SetContext that lives just for that read.
void ScriptPlayer::Set(host::Engine& engine, host::SceneObject& target, const nlohmann::json& e,
                       const std::string& where) {
    const std::string type = e["component"].get<std::string>();
    const std::string field = e["field"].get<std::string>();
    for (const auto& c : target.components()) {
        const host::TypeInfo* info = c->typeInfo();
        if (info == nullptr || info->name != type) continue;
        const host::FieldInfo* f = info->FindField(field);
        // Another component of the same type would have the same fields, so the search ends, and
        // the warning below serves for a missing type and a missing field alike.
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

#include "backend/headless/bot.h"

#include "backend/headless/bot_profile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

#include "host/core/content_cache.h"
#include "host/core/log.h"
#include "host/core/registry.h"
#include "host/core/trace.h"
#include "host/platform/input.h"
#include "host/ui/rect_transform.h"
#include "host/ui/ui_text.h"
#include "util/value_range.h"

namespace headless {
namespace {

using Json = nlohmann::json;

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

// How a field is read in place; Other fields are read through their JSON value.
enum class FieldKind { Other, Float, Double, Int, Long, Bool, Enum, FloatRange, IntRange };

FieldKind KindOf(const host::FieldInfo& f) {
    if (!f.address) return FieldKind::Other;
    if (f.enumValue) return FieldKind::Enum;
    const std::type_index t = f.valueType;
    if (t == typeid(float)) return FieldKind::Float;
    if (t == typeid(double)) return FieldKind::Double;
    if (t == typeid(int)) return FieldKind::Int;
    if (t == typeid(long long)) return FieldKind::Long;
    if (t == typeid(bool)) return FieldKind::Bool;
    if (t == typeid(util::MinMaxFloat)) return FieldKind::FloatRange;
    if (t == typeid(util::MinMaxInt)) return FieldKind::IntRange;
    return FieldKind::Other;
}

// One registered field of one component, looked up once per walk of the scene; null when the
// component or its type lacks the field, or its type cannot give its value.
// The field's place is taken once: a component stays where it is until it is destroyed, and
// that is a change of the scene's contents, which brings a new walk.
struct FieldReader {
    const host::Component* component = nullptr;
    const host::FieldInfo* info = nullptr;
    FieldKind kind = FieldKind::Other;
    const void* at = nullptr;  // the field in the component, for the kinds read in place

    template <class V>
    const V& At() const {
        return *static_cast<const V*>(at);
    }
    Json AsJson() const { return info->write(*component); }
};

FieldReader MakeReader(const host::Component& c, const host::FieldInfo& f, FieldKind kind) {
    const void* at = kind == FieldKind::Other || kind == FieldKind::Enum ? nullptr : f.address(c);
    return {&c, &f, kind, at};
}

// A field the profile names, looked up once per registered type, so that walking the scene
// again finds it on the types met before without comparing names.
class FieldLookup {
  public:
    FieldLookup(std::string component, std::string field)
        : component_(std::move(component)), field_(std::move(field)) {}

    // The field on the first component of the object of the named type (any registered one
    // when the name is empty) that has it; null when none has it or it cannot be read.
    FieldReader On(const host::SceneObject& o) {
        for (const auto& c : o.components()) {
            const Known* k = c->typeInfo() ? &For(*c->typeInfo()) : nullptr;
            if (k == nullptr || k->field == nullptr) continue;
            if (!k->field->write) return {};
            return MakeReader(*c, *k->field, k->kind);
        }
        return {};
    }
    // The field on this component, whatever its type's name.
    FieldReader On(const host::Component& c) {
        const Known* k = c.typeInfo() ? &For(*c.typeInfo()) : nullptr;
        if (k == nullptr || k->field == nullptr || !k->field->write) return {};
        return MakeReader(c, *k->field, k->kind);
    }

  private:
    struct Known {
        const host::TypeInfo* type;
        const host::FieldInfo* field;  // null: not the named type, or it lacks the field
        FieldKind kind;
    };

    const Known& For(const host::TypeInfo& type) {
        for (const Known& k : known_) {
            if (k.type == &type) return k;
        }
        const bool named = component_.empty() || type.name == component_;
        const host::FieldInfo* f = named ? type.FindField(field_) : nullptr;
        known_.push_back({&type, f, f ? KindOf(*f) : FieldKind::Other});
        return known_.back();
    }

    std::string component_;
    std::string field_;
    std::vector<Known> known_;
};

// The field's reading as a number: what its JSON value gives when that is a number. The number
// types are read in place and give the same float their JSON would.
std::optional<float> ReadNumber(const FieldReader& r) {
    if (r.info == nullptr) return std::nullopt;
    switch (r.kind) {
        case FieldKind::Float:
            return r.At<float>();
        case FieldKind::Double:
            return static_cast<float>(r.At<double>());
        case FieldKind::Int:
            return static_cast<float>(r.At<int>());
        case FieldKind::Long:
            return static_cast<float>(r.At<long long>());
        default:
            break;
    }
    const Json v = r.AsJson();
    if (!v.is_number()) return std::nullopt;
    return v.get<float>();
}

// A field whose JSON value follows from one integer (an enumeration, int, long or bool) as that
// integer, so that JSON is built once per value met instead of once per reading.
std::optional<long long> ReadKey(const FieldReader& r) {
    switch (r.kind) {
        case FieldKind::Enum:
            return r.info->enumValue(*r.component);
        case FieldKind::Int:
            return r.At<int>();
        case FieldKind::Long:
            return r.At<long long>();
        case FieldKind::Bool:
            return r.At<bool>() ? 1 : 0;
        default:
            return std::nullopt;
    }
}

// A field's JSON value, built again only when the field's integer changes.
class CachedJson {
  public:
    const Json* Read(const FieldReader& r) {
        if (r.info == nullptr) return nullptr;
        const std::optional<long long> key = ReadKey(r);
        if (key && known_ && info_ == r.info && key_ == *key) return &json_;
        json_ = r.AsJson();
        known_ = key.has_value();
        info_ = r.info;
        key_ = key.value_or(0);
        return &json_;
    }

  private:
    Json json_;
    bool known_ = false;
    const host::FieldInfo* info_ = nullptr;
    long long key_ = 0;
};

// Whether a target's sign field reads as one of its negative values, worked out again only
// when the field's integer changes.
class SignReader {
  public:
    explicit SignReader(FieldReader field) : field_(field) {}

    bool Negative(const Bot::Target& t) {
        if (field_.info == nullptr) return false;
        const std::optional<long long> key = ReadKey(field_);
        if (key && known_ && key_ == *key) return negative_;
        const Json sign = field_.AsJson();
        negative_ =
            std::find(t.negativeWhen.begin(), t.negativeWhen.end(), sign) != t.negativeWhen.end();
        known_ = key.has_value();
        key_ = key.value_or(0);
        return negative_;
    }

  private:
    FieldReader field_;
    bool known_ = false;
    long long key_ = 0;
    bool negative_ = false;
};

// The player's x range: its {min, max} field when one of its components has it.
void ReadXRange(const FieldReader& field, const Bot::Profile& p, float& lo, float& hi) {
    lo = p.xMin;
    hi = p.xMax;
    if (field.info == nullptr) return;
    float a = 0;
    float b = 0;
    if (field.kind == FieldKind::FloatRange) {
        a = field.At<util::MinMaxFloat>().min;
        b = field.At<util::MinMaxFloat>().max;
    } else if (field.kind == FieldKind::IntRange) {
        a = static_cast<float>(field.At<util::MinMaxInt>().min);
        b = static_cast<float>(field.At<util::MinMaxInt>().max);
    } else {
        const Json r = field.AsJson();
        if (!r.is_object() || !r.contains("min") || !r.contains("max")) return;
        if (!r["min"].is_number() || !r["max"].is_number()) return;
        a = r["min"].get<float>();
        b = r["max"].get<float>();
    }
    if (b <= a) return;
    lo = a;
    hi = b;
}

// How far the player's throws reach: its range field scaled to metres, else the fixed range.
float ShootRange(const FieldReader& field, const Bot::Shooting& s) {
    if (s.rangeField.empty()) return s.range;
    const std::optional<float> v = ReadNumber(field);
    if (!v) return s.range;
    return std::max(0.0f, *v * s.metresPerRange);
}

// Objects less than this many metres of z behind the nearest shooting target make one row.
constexpr float kRowDepth = 1;
constexpr float kTie = 1e-6f;

bool WantsThrows(const Bot::Seen& s) {
    return s.shoot == Bot::Shoot::Always || (s.shoot == Bot::Shoot::WhileNegative && s.worth < 0);
}

// Whether the object is one to line up with at all.
bool ShootingCandidate(const Bot::Seen& s, const Bot::View& v) {
    if (!WantsThrows(s) || s.ahead <= v.dodgeAt || s.ahead > v.shootRange) return false;
    // Throws fly straight from the player's x: beyond the x range they cannot reach it.
    return std::fabs(util::Clamp(s.x, v.xMin, v.xMax) - s.x) <= s.halfWidth;
}

// The index of the object to line up with, or -1 when there is none.
int ShootingTarget(const std::vector<Bot::Seen>& seen, const Bot::View& v) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Bot::Seen& s : seen) {
        if (ShootingCandidate(s, v)) nearest = std::min(nearest, s.ahead);
    }
    int best = -1;
    for (int i = 0; i < static_cast<int>(seen.size()); ++i) {
        const Bot::Seen& s = seen[i];
        if (!ShootingCandidate(s, v) || s.ahead > nearest + kRowDepth) continue;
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
    const int n = std::clamp(v.lanes, 2, Bot::kMaxLanes);
    std::array<float, Bot::kMaxLanes> laneX;
    for (int i = 0; i < n; ++i) {
        laneX[i] = v.xMin + (v.xMax - v.xMin) * static_cast<float>(i) / static_cast<float>(n - 1);
    }
    std::array<float, Bot::kMaxLanes> score{};
    for (const Bot::Seen& s : seen) {
        if (s.ahead <= 0 || s.ahead > v.lookAhead) continue;
        // Nearer objects are reached first and leave less time to dodge: they count more.
        const float nearness = 1.0f - 0.5f * s.ahead / v.lookAhead;
        for (int i = 0; i < n; ++i) {
            if (std::fabs(laneX[i] - s.x) <= s.halfWidth) score[i] += s.worth * nearness;
        }
    }
    int best = 0;
    for (int i = 1; i < n; ++i) {
        const bool better = score[i] > score[best] + kTie;
        const bool tieNearer = std::fabs(score[i] - score[best]) <= kTie &&
                               std::fabs(laneX[i] - v.playerX) < std::fabs(laneX[best] - v.playerX);
        if (better || tieNearer) best = i;
    }
    return {laneX[best], false, -1, score[best]};
}

// Presses a button the way a player does: a finger tap at its centre, which the engine's pointer
// clicks turn into the button's click. False when there is no such active object.
bool PressButton(host::Engine& engine, const std::string& name, util::Vec2& where) {
    host::SceneObject* control = engine.scene().Find(name);
    if (control == nullptr) return false;
    host::Input& input = host::Input::Current();
    const host::RectTransform* rect = control->GetComponent<host::RectTransform>();
    where = rect ? rect->screenRect().Center()
                 : util::Vec2{input.screenWidth() / 2.0f, input.screenHeight() / 2.0f};
    input.QueueTouch(host::TouchPhase::Began, where);
    input.QueueTouch(host::TouchPhase::Ended, where);
    return true;
}

// The price on a cost label: its number, after any sign of money in front ("$150" is 150);
// nothing when the rest is not a number.
std::optional<double> ReadPrice(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && !std::isdigit(static_cast<unsigned char>(text[first])) &&
           text[first] != '-' && text[first] != '.')
        ++first;
    if (first == text.size()) return std::nullopt;
    const char* begin = text.c_str() + first;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (*end == ' ')
        ++end;
    if (end == begin || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

// What a player sees of one card: the price on its label (hidden labels are read too, for the
// trace) and whether it can be paid with money: the card is shown and its advert mark is not.
// The text of a card's cost label, hidden or not; null when there is no such label.
const std::string* CostText(host::Scene& scene, const Bot::UpgradeButton& b) {
    const host::SceneObject* label = scene.Find(b.cost, true);
    const host::UIText* text = label ? label->GetComponent<host::UIText>() : nullptr;
    return text ? &text->text : nullptr;
}

Bot::Offer ReadOffer(host::Scene& scene, const Bot::UpgradeButton& b) {
    Bot::Offer offer;
    if (const std::string* text = CostText(scene, b)) offer.cost = ReadPrice(*text);
    const host::SceneObject* card = scene.Find(b.tap);
    const host::SceneObject* mark = scene.Find(b.advert, true);
    offer.affordable =
        card != nullptr && mark != nullptr && !mark->activeSelf() && offer.cost.has_value();
    return offer;
}

}  // namespace

// What the bot found by walking the scene: for each thing it reads, every object that can
// give it, in hierarchy order and active or not, so that a frame only has to take the first
// active one (as a walk of the active objects would have found it).
struct Bot::SceneIndex {
    // An object that may hold the state field.
    struct StateHolder {
        host::SceneObject* object;
        FieldReader field;
    };
    struct PlayerHolder {
        host::SceneObject* object;
        FieldReader xRange;
        FieldReader range;
    };
    // What the profile names, resolved per type; kept from one walk to the next.
    explicit SceneIndex(const Profile& p)
        : stateField(p.state.component, p.state.field),
          xRangeField("", p.xRangeField),
          rangeField("", p.shooting.rangeField) {
        for (const Target& t : p.targets) {
            valueFields.emplace_back(t.component, t.field);
            signFields.emplace_back("", t.signField);
            int marker = -1;
            if (!t.after.empty()) {
                const auto it = std::find(markers.begin(), markers.end(), t.after);
                marker = static_cast<int>(it - markers.begin());
                if (it == markers.end()) markers.push_back(t.after);
            }
            markerOf.push_back(marker);
        }
        passed.assign(markers.size(), 0);
    }

    // One target kind an object may be seen as, in the profile's order.
    struct Kind {
        int target;
        FieldReader value;
        SignReader sign;
    };
    // An object with a target's tag or a marker tag.
    struct Tagged {
        host::SceneObject* object;
        int marker;  // index into markers when its tag is one, else -1
        int firstKind;
        int kindCount;
    };

    FieldLookup stateField;
    FieldLookup xRangeField;
    FieldLookup rangeField;
    std::vector<FieldLookup> valueFields;  // per target
    std::vector<FieldLookup> signFields;   // per target
    std::vector<std::string> markers;      // the distinct `after` tags
    std::vector<int> markerOf;             // per target: its `after` tag's index, or -1

    // Where the entries of one root's subtree begin in each list of Found.
    struct RootSlice {
        const host::SceneObject* root;
        size_t state, players, tagged, kinds;
    };
    // What a walk found, in hierarchy order, one slice a root.
    struct Found {
        std::vector<StateHolder> state;
        std::vector<PlayerHolder> players;
        std::vector<Tagged> tagged;
        std::vector<Kind> kinds;
        std::vector<RootSlice> roots;

        void Clear() {
            state.clear();
            players.clear();
            tagged.clear();
            kinds.clear();
            roots.clear();
        }
        void BeginRoot(const host::SceneObject& root) {
            roots.push_back({&root, state.size(), players.size(), tagged.size(), kinds.size()});
        }
        // The index of this root's slice, looked for from `hint` on (roots mostly keep their
        // order), or -1.
        int FindRoot(const host::SceneObject& root, size_t& hint) const {
            size_t i = hint;
            for (size_t k = 0; k < roots.size(); ++k, ++i) {
                if (i == roots.size()) i = 0;
                if (roots[i].root != &root) continue;
                hint = i + 1;
                return static_cast<int>(i);
            }
            return -1;
        }
        bool SliceEmpty(size_t i) const {
            using R = RootSlice;
            const auto [s0, s1] = Slice(i, &R::state, state.size());
            const auto [p0, p1] = Slice(i, &R::players, players.size());
            const auto [t0, t1] = Slice(i, &R::tagged, tagged.size());
            return s0 == s1 && p0 == p1 && t0 == t1;
        }
        // The slice of the i-th root as [begin, end) in `list` of entries, given by `member`.
        template <class Member>
        std::pair<size_t, size_t> Slice(size_t i, Member member, size_t size) const {
            return {roots[i].*member, i + 1 < roots.size() ? roots[i + 1].*member : size};
        }
    };

    // What the last walk found, for the engine and the scene structure version it holds for
    // (no scene has 0); `spare` is the next walk's room, so that walks allocate nothing.
    const host::Engine* engine = nullptr;
    uint64_t version = 0;
    uint64_t contents = 0;
    host::Input* input = nullptr;
    Found found;
    Found spare;
    CachedJson stateValue;

    // Brings `found` up to the scene's structure, walking again only the roots whose subtree
    // changed since the last walk.
    void Rebuild(const host::Scene& scene, const Profile& p);
    static void CopySlice(const Found& from, size_t i, Found& into);
    // Since the last walk, whether moves (and only moves) changed what it found.
    bool MovesTouchedEntries() const;
    void Walk(host::SceneObject& root, const Profile& p, Found& into);
    // What one object gives: state, player, a tagged object of some kinds, or nothing.
    void Visit(host::SceneObject& o, const Profile& p, Found& into);

    // Kept between frames so that looking ahead allocates nothing.
    std::vector<char> passed;  // per marker: the player's z is beyond an active one
    std::vector<Seen> ahead;
    std::vector<int> aheadMarker;
    std::vector<Seen> seen;
};

Bot::Bot() : index_(std::make_unique<SceneIndex>(profile_)) {}
Bot::~Bot() = default;
Bot::Bot(Bot&&) noexcept = default;
Bot& Bot::operator=(Bot&&) noexcept = default;

bool Bot::Load(const std::filesystem::path& path) {
    const std::shared_ptr<const Json> doc = host::ContentCache::Current().Load(path, errors_);
    if (doc == nullptr) return false;
    return LoadJson(*doc, path.string());
}

bool Bot::LoadJson(const Json& doc, const std::string& label) {
    Profile p;
    ReadBotProfile(doc, label, p, errors_);
    if (!errors_.empty()) return false;
    profile_ = std::move(p);
    index_ = std::make_unique<SceneIndex>(profile_);  // what it found was for the old profile
    return true;
}

Bot::SceneIndex& Bot::Look(host::Engine& engine) {
    if (!index_) index_ = std::make_unique<SceneIndex>(profile_);
    SceneIndex& x = *index_;
    if (x.engine != &engine) {
        // Nothing found in another engine's scenes is of use.
        x.engine = &engine;
        x.version = 0;
        x.contents = 0;
        x.input = nullptr;
        x.found.Clear();
    }
    const host::Scene& scene = engine.scene();
    if (x.version == scene.structureVersion()) return x;
    if (x.contents == scene.contentsVersion() && !x.MovesTouchedEntries()) {
        x.version = scene.structureVersion();
        return x;
    }
    x.Rebuild(scene, profile_);
    return x;
}

void Bot::SceneIndex::Rebuild(const host::Scene& scene, const Profile& p) {
    const Found& last = found;
    Found& next = spare;
    next.Clear();
    size_t hint = 0;
    for (host::Node* node : scene.roots()) {
        host::SceneObject& root = node->object();
        const int slice = last.FindRoot(root, hint);
        next.BeginRoot(root);
        if (slice >= 0 && root.changedAt() <= version) {
            // Unchanged since the last walk, when it was a root too (one made or moved since has
            // a later version, even at a reused address): its entries stand.
            CopySlice(last, static_cast<size_t>(slice), next);
        } else if (slice >= 0 && last.SliceEmpty(static_cast<size_t>(slice))) {
            // A root where nothing was found: a child that has not changed since (nor moved in)
            // has nothing still. Pooled objects come and go under such roots all the time.
            Visit(root, p, next);
            for (host::Node* child : root.node().children()) {
                if (child->object().changedAt() > version) Walk(child->object(), p, next);
            }
        } else {
            Walk(root, p, next);
        }
    }
    std::swap(found, spare);
    version = scene.structureVersion();
    contents = scene.contentsVersion();
}

namespace {

// Whether the object or one of its ancestors moved after `version`.
bool MovedSince(const host::SceneObject& object, uint64_t version) {
    for (const host::Node* n = &object.node(); n != nullptr; n = n->parent()) {
        if (n->object().movedAt() > version) return true;
    }
    return false;
}

}  // namespace

bool Bot::SceneIndex::MovesTouchedEntries() const {
    // Only moves since the last walk, so every object found then is still there, and one that
    // was no entry is none now (moving changes no name, tag or component). Only a move of an
    // entry or of one of its ancestors changes where entries stand among each other.
    for (const StateHolder& h : found.state) {
        if (MovedSince(*h.object, version)) return true;
    }
    for (const PlayerHolder& h : found.players) {
        if (MovedSince(*h.object, version)) return true;
    }
    for (const Tagged& t : found.tagged) {
        if (MovedSince(*t.object, version)) return true;
    }
    return false;
}

void Bot::SceneIndex::CopySlice(const Found& from, size_t i, Found& into) {
    using R = RootSlice;
    const auto [s0, s1] = from.Slice(i, &R::state, from.state.size());
    into.state.insert(into.state.end(), from.state.begin() + s0, from.state.begin() + s1);
    const auto [p0, p1] = from.Slice(i, &R::players, from.players.size());
    into.players.insert(into.players.end(), from.players.begin() + p0, from.players.begin() + p1);
    const auto [k0, k1] = from.Slice(i, &R::kinds, from.kinds.size());
    const long shift = static_cast<long>(into.kinds.size()) - static_cast<long>(k0);
    into.kinds.insert(into.kinds.end(), from.kinds.begin() + k0, from.kinds.begin() + k1);
    const auto [t0, t1] = from.Slice(i, &R::tagged, from.tagged.size());
    for (size_t t = t0; t < t1; ++t) {
        Tagged tagged = from.tagged[t];
        tagged.firstKind = static_cast<int>(tagged.firstKind + shift);
        into.tagged.push_back(tagged);
    }
}

void Bot::SceneIndex::Walk(host::SceneObject& root, const Profile& p, Found& into) {
    root.VisitSubtree(true, [&](host::SceneObject& o) {
        Visit(o, p, into);
        return true;
    });
}

void Bot::SceneIndex::Visit(host::SceneObject& o, const Profile& p, Found& into) {
    if (o.name() == p.state.object) into.state.push_back({&o, stateField.On(o)});
    if (o.name() == p.player) {
        const bool ranged = !p.shooting.rangeField.empty();
        into.players.push_back({&o, xRangeField.On(o), ranged ? rangeField.On(o) : FieldReader{}});
    }
    const auto marker = std::find(markers.begin(), markers.end(), o.tag());
    const int first = static_cast<int>(into.kinds.size());
    for (int i = 0; i < static_cast<int>(p.targets.size()); ++i) {
        const Target& t = p.targets[i];
        if (!o.CompareTag(t.tag)) continue;
        const FieldReader value = valueFields[i].On(o);
        if (value.component == nullptr) continue;
        const FieldReader sign =
            t.signField.empty() ? FieldReader{} : signFields[i].On(*value.component);
        into.kinds.push_back({i, value, SignReader(sign)});
    }
    const int count = static_cast<int>(into.kinds.size()) - first;
    if (marker != markers.end() || count > 0) {
        const int m = marker == markers.end() ? -1 : static_cast<int>(marker - markers.begin());
        into.tagged.push_back({&o, m, first, count});
    }
}

const Json* Bot::ReadState(host::Engine& engine) {
    SceneIndex& x = Look(engine);
    for (const SceneIndex::StateHolder& h : x.found.state) {
        if (h.object->activeInHierarchy()) return x.stateValue.Read(h.field);
    }
    return nullptr;
}

void Bot::Feed(host::Engine& engine) {
    // Its levels played, the bot keeps its hands off whatever comes next.
    if (done()) return;
    const double now = engine.clock().unscaledTime();
    const Json* state = ReadState(engine);
    if (state == nullptr) {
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
    if (phase_ == Phase::Ended && fingerDown_) LiftFinger();
    if (phase_ == Phase::Idle && !pending_ && now + 1e-9 >= nextStartAt_) {
        if (Shop(engine)) {
            nextStartAt_ = now + profile_.upgrades.wait;
        } else {
            PressStart(engine);
            nextStartAt_ = now + std::max(profile_.startWait, 0.1f);
        }
    }
    if (phase_ == Phase::Gameplay) Steer(engine);
}

void Bot::OnStateChange(const Json& state, double now) {
    state_ = state;
    const Phase before = phase_;
    if (state == profile_.idle) {
        phase_ = Phase::Idle;
        nextStartAt_ = now + profile_.startWait;
        boughtThisStay_ = 0;
        shopTraced_ = false;
        tapped_ = -1;
        missedTaps_ = 0;
    } else if (state == profile_.gameplay) {
        phase_ = Phase::Gameplay;
        traced_ = false;
    } else if (state == profile_.completed || state == profile_.failed) {
        phase_ = Phase::Ended;
        if (before == Phase::Ended) return;
        ++levelsPlayed_;
        lastEndCompleted_ = state == profile_.completed;
        if (lastEndCompleted_) ++levelsCompleted_;
        advertFirst_ = lastEndCompleted_ && profile_.advert.every > 0 &&
                       levelsCompleted_ % profile_.advert.every == 0;
        pending_ = true;
        actionAt_ = now + profile_.resultWait;
    } else {
        phase_ = Phase::Unknown;
    }
    // The game went on by itself (a paid advert loads the next level): nothing is left to do.
    if (before == Phase::Ended && phase_ != Phase::Ended) {
        pending_ = false;
        advertFirst_ = false;
        awaitingLeave_ = false;
    }
}

void Bot::PressStart(host::Engine& engine) {
    util::Vec2 at;
    if (!PressButton(engine, profile_.startControl, at)) return;
    host::Trace::Current().Emit(
        "bot", {{"what", "start"}, {"object", profile_.startControl}, {"x", at.x}, {"y", at.y}});
}

int Bot::PickUpgrade(UpgradeRule rule, const std::vector<Offer>& offers) {
    if (rule == UpgradeRule::None) return -1;
    int best = -1;
    for (int i = 0; i < static_cast<int>(offers.size()); ++i) {
        const Offer& o = offers[i];
        if (!o.affordable || !o.cost) continue;
        if (best < 0 || *o.cost < *offers[best].cost) best = i;
    }
    return best;
}

bool Bot::Shop(host::Engine& engine) {
    const Upgrades& u = profile_.upgrades;
    if (u.buttons.empty()) return false;
    std::vector<Offer> offers;
    offers.reserve(u.buttons.size());
    for (const UpgradeButton& b : u.buttons)
        offers.push_back(ReadOffer(engine.scene(), b));
    if (!shopTraced_) {
        shopTraced_ = true;
        nlohmann::ordered_json costs = nlohmann::ordered_json::object();
        nlohmann::ordered_json affordable = nlohmann::ordered_json::array();
        for (size_t i = 0; i < offers.size(); ++i) {
            costs[u.buttons[i].name] =
                offers[i].cost ? nlohmann::ordered_json(*offers[i].cost) : nlohmann::ordered_json();
            if (offers[i].affordable) affordable.push_back(u.buttons[i].name);
        }
        host::Trace::Current().Emit("bot", {{"what", "shop"},
                                            {"costs", std::move(costs)},
                                            {"affordable", std::move(affordable)},
                                            {"level", levelsPlayed_}});
    }
    // The last tap bought the card only if its price changed since: something over the screen
    // (an interstitial advert) swallows taps as it would a player's.
    if (tapped_ >= 0) {
        const UpgradeButton& b = u.buttons[tapped_];
        const std::string* text = CostText(engine.scene(), b);
        if (text != nullptr && *text != tappedLabel_) {
            ++boughtThisStay_;
            ++upgradesBought_;
            host::Trace::Current().Emit("bot", {{"what", "upgrade"},
                                                {"name", b.name},
                                                {"object", b.tap},
                                                {"cost", tappedCost_},
                                                {"level", levelsPlayed_}});
        } else {
            ++missedTaps_;
        }
        tapped_ = -1;
    }
    if (boughtThisStay_ >= u.max || missedTaps_ >= kMostMissedTaps) return false;
    const int pick = PickUpgrade(u.rule, offers);
    if (pick < 0) return false;
    const UpgradeButton& b = u.buttons[pick];
    util::Vec2 at;
    if (!PressButton(engine, b.tap, at)) return false;
    tapped_ = pick;
    tappedLabel_ = *CostText(engine.scene(), b);  // a card with a price has a label
    tappedCost_ = *offers[pick].cost;
    return true;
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
    SceneIndex& x = Look(engine);
    const SceneIndex::PlayerHolder* player = nullptr;
    for (const SceneIndex::PlayerHolder& h : x.found.players) {
        if (!h.object->activeInHierarchy()) continue;
        player = &h;
        break;
    }
    if (player == nullptr) return;
    const util::Vec3 pos = player->object->node().position();
    View view;
    view.playerX = pos.x;
    ReadXRange(player->xRange, profile_, view.xMin, view.xMax);
    view.lanes = profile_.lanes;
    view.lookAhead = profile_.lookAhead;
    view.shootRange = ShootRange(player->range, profile_.shooting);
    view.dodgeAt = profile_.shooting.dodgeAt;
    SeeAhead(x, pos, std::max(view.lookAhead, view.shootRange));
    const Choice choice = Choose(x.seen, view);
    // A new choice (another x, or another aim) is missed anew; the same one keeps its miss.
    const bool newChoice =
        choice.shooting != choice_.shooting || std::fabs(choice.x - choice_.x) > 1e-3f || !traced_;
    if (newChoice && profile_.spread > 0)
        missBy_ = random_.Range(-profile_.spread, profile_.spread);
    choice_ = choice;
    targetX_ = util::Clamp(choice.x + missBy_, view.xMin, view.xMax);
    TraceChoice(choice);

    if (x.input == nullptr) x.input = &host::Input::Current();
    host::Input& input = *x.input;
    const float width = static_cast<float>(input.screenWidth());
    auto screenX = [&](float wx) {
        return util::Clamp((wx - view.xMin) / (view.xMax - view.xMin), 0, 1) * width;
    };
    // Lined up with what it shoots at, it lets go: a held finger stretches the time between
    // throws, a free runner throws at its full rate and keeps its x.
    if (choice.shooting && std::fabs(pos.x - targetX_) <= profile_.shooting.liftWithin) {
        if (fingerDown_) LiftFinger();
        return;
    }
    if (!fingerDown_) {
        // The drag starts next frame: a move queued with the touch down would merge into it.
        fingerX_ = screenX(pos.x);
        input.QueueTouch(host::TouchPhase::Began, {fingerX_, FingerY(input)});
        fingerDown_ = true;
        return;
    }
    const float wanted = screenX(targetX_);
    if (std::fabs(wanted - fingerX_) > 0.5f) {
        fingerX_ = wanted;
        input.QueueTouch(host::TouchPhase::Moved, {fingerX_, FingerY(input)});
    }
}

void Bot::SeeAhead(SceneIndex& x, util::Vec3 player, float reach) {
    std::fill(x.passed.begin(), x.passed.end(), 0);
    x.ahead.clear();
    x.aheadMarker.clear();
    for (const SceneIndex::Tagged& o : x.found.tagged) {
        if (!o.object->activeInHierarchy()) continue;
        const util::Vec3 at = o.object->node().position();
        if (o.marker >= 0 && at.z <= player.z) x.passed[o.marker] = 1;
        const float ahead = at.z - player.z;
        if (ahead <= 0 || ahead > reach) continue;
        for (int k = o.firstKind; k < o.firstKind + o.kindCount; ++k) {
            SceneIndex::Kind& kind = x.found.kinds[k];
            const Target& t = profile_.targets[kind.target];
            std::optional<float> value = ReadNumber(kind.value);
            if (!value) continue;
            if (!t.signField.empty()) {
                *value = kind.sign.Negative(t) ? -std::fabs(*value) : std::fabs(*value);
            }
            x.ahead.push_back({at.x, ahead, *value * t.weight, t.halfWidth, t.shoot});
            x.aheadMarker.push_back(x.markerOf[kind.target]);
            break;
        }
    }
    // A kind with a marker counts only once the player is past one; that is known after the
    // whole walk.
    x.seen.clear();
    for (size_t i = 0; i < x.ahead.size(); ++i) {
        const int marker = x.aheadMarker[i];
        if (marker < 0 || x.passed[marker] != 0) x.seen.push_back(x.ahead[i]);
    }
}

void Bot::TraceChoice(const Choice& choice) {
    const bool changed = !traced_ || choice.shooting != lastTraced_.shooting ||
                         std::fabs(choice.x - lastTraced_.x) > 1e-3f;
    if (!changed) return;
    lastTraced_ = choice;
    traced_ = true;
    host::Trace::Current().Emit("bot", {{"what", "steer"},
                                        {"x", targetX_},
                                        {"score", choice.score},
                                        {"finger", fingerDown_ ? fingerX_ : -1.0f},
                                        {"aim", choice.shooting ? "shoot" : "contact"}});
}

float Bot::FingerY(const host::Input& input) const {
    return profile_.fingerY * static_cast<float>(input.screenHeight()) / kProfileScreenHeight;
}

void Bot::LiftFinger() {
    host::Input& input = host::Input::Current();
    input.QueueTouch(host::TouchPhase::Ended, {fingerX_, FingerY(input)});
    fingerDown_ = false;
}

void Bot::RunAction(host::Engine& engine) {
    if (advertFirst_) {
        advertFirst_ = false;
        util::Vec2 at;
        if (PressButton(engine, profile_.advert.tap, at)) {
            host::Trace::Current().Emit(
                "bot",
                {{"what", "advert"}, {"object", profile_.advert.tap}, {"level", levelsPlayed_}});
            actionAt_ = engine.clock().unscaledTime() + profile_.advert.wait;
            return;  // still pending: the plain claim, unless the advert pays first
        }
        host::Log::Warning("bot: no active button '" + profile_.advert.tap +
                           "' to claim with an advert");
    }
    pending_ = false;
    awaitingLeave_ = true;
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
            if (onCall_) onCall_(*c, a.operation);
            host::CallOperation(*c, a.operation);
        }
    }
    host::Trace::Current().Emit("bot", {{"what", what}, {"level", levelsPlayed_}});
}

}  // namespace headless

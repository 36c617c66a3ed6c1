#include "backend/headless/level_checker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>

#include "host/core/content_cache.h"
#include "host/core/engine.h"
#include "host/core/object.h"
#include "host/core/registry.h"
#include "host/core/scene.h"
#include "host/core/scene_loader.h"
#include "host/core/scene_object.h"
#include "host/physics/collider.h"
#include "util/value_range.h"

namespace headless {
namespace {

namespace fs = std::filesystem;

// Track objects are found by the names their types are registered under: this layer does not
// see the game's types, only the registry's description of them.
constexpr std::string_view kTrackTypes[] = {"Gate", "LikeItem", "PostItem"};
// The runner ignores a gate less than this after the last one it took (in z).
constexpr float kGateSpacing = 1.0f;

const host::Component* FindComponent(const host::SceneObject& o, std::string_view type) {
    for (const auto& c : o.components()) {
        if (c->typeInfo() != nullptr && c->typeInfo()->name == type) return c.get();
    }
    return nullptr;
}

template <class V>
const V* Field(const host::Component* c, std::string_view name) {
    if (c == nullptr || c->typeInfo() == nullptr) return nullptr;
    const host::FieldInfo* info = c->typeInfo()->FindField(name);
    return info != nullptr ? host::FieldValue<V>(*c, *info) : nullptr;
}

std::string PathOf(const host::SceneObject& o) {
    std::string path = o.name();
    for (const host::Node* n = o.node().parent(); n != nullptr; n = n->parent())
        path = n->object().name() + "/" + path;
    return path;
}

// A place or distance as a designer reads it: to two decimals.
std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", std::round(static_cast<double>(v) * 100) / 100);
    return buffer;
}

// An axis-aligned box in the level's own frame.
struct Box {
    util::Vec3 min;
    util::Vec3 max;
    void Add(const host::ShapeBounds& b) {
        min = {std::min(min.x, b.min.x), std::min(min.y, b.min.y), std::min(min.z, b.min.z)};
        max = {std::max(max.x, b.max.x), std::max(max.y, b.max.y), std::max(max.z, b.max.z)};
    }
    void Shift(util::Vec3 by) {
        min = min + by;
        max = max + by;
    }
};

// Overlap of two closed spans by more than the tolerance.
bool SpansOverlap(float aMin, float aMax, float bMin, float bMax) {
    return std::min(aMax, bMax) - std::max(aMin, bMin) > kTouchTolerance;
}

// The bounds of the colliders on `o`, or when it has none, of every collider below it.
std::optional<Box> BoxOf(host::SceneObject& o) {
    std::optional<Box> box;
    auto add = [&](const host::SceneObject& from) {
        for (const auto& c : from.components()) {
            const auto* collider = dynamic_cast<const host::Collider*>(c.get());
            if (collider == nullptr) continue;
            const host::ShapeBounds& b = collider->worldBounds();
            if (!box) box = Box{b.min, b.max};
            box->Add(b);
        }
    };
    add(o);
    if (box) return box;
    o.VisitSubtree(true, [&](host::SceneObject& below) {
        add(below);
        return true;
    });
    return box;
}

// Whether the object is active once the level is: templates themselves never are, so this reads
// the objects' own switches up to the level's root.
bool ActiveInLevel(const host::SceneObject& o) {
    for (const host::Node* n = &o.node(); n != nullptr; n = n->parent()) {
        if (!n->object().activeSelf()) return false;
    }
    return true;
}

bool HasTrigger(const host::SceneObject& o) {
    for (const auto& c : o.components()) {
        const auto* collider = dynamic_cast<const host::Collider*>(c.get());
        if (collider != nullptr && collider->isTrigger.value()) return true;
    }
    return false;
}

// What the game scene says about the runner.
struct Runner {
    util::MinMaxFloat xRange;
    float halfWidth = 0;  // of the runner's box in x
    float halfDepth = 0;  // and in z
    float levelX = 0;     // world x of the level manager, below which levels are created
};

// The runner of scenes/Game.json, or nothing (with a problem when the scene is there but has no
// runner the checks can use).
std::optional<Runner> ReadRunner(host::Engine& engine, const fs::path& folder,
                                 std::vector<std::string>& problems) {
    const std::string label = "scenes/Game.json";
    std::error_code ec;
    if (!fs::exists(folder / label, ec)) return std::nullopt;
    std::vector<host::LoadError> errors;
    const auto doc = host::ContentCache::Current().Load(folder / label, label, errors);
    if (doc == nullptr) return std::nullopt;
    host::Scene staging(engine, false);
    host::SceneLoader loader(engine, staging, label);
    loader.LoadScene(*doc);
    std::optional<Runner> runner;
    float levelX = 0;
    staging.VisitHierarchy(true, [&](host::SceneObject& o) {
        if (FindComponent(o, "LevelManager") != nullptr) levelX = o.node().position().x;
        const host::Component* player = FindComponent(o, "PlayerController");
        const auto* range = Field<util::MinMaxFloat>(player, "_XRange");
        if (range == nullptr || runner) return true;
        runner = Runner{*range};
        if (const std::optional<Box> box = BoxOf(o)) {
            runner->halfWidth = (box->max.x - box->min.x) / 2;
            runner->halfDepth = (box->max.z - box->min.z) / 2;
        }
        return true;
    });
    if (!runner) {
        problems.push_back(label +
                           ": no PlayerController with an _XRange: the level templates' walls "
                           "and reach are not checked");
        return std::nullopt;
    }
    runner->levelX = levelX;
    return runner;
}

struct TrackObject {
    host::SceneObject* object = nullptr;
    std::string path;
    std::string type;  // the registered type that makes it a track object
    Box box;           // in the level's frame
    float z = 0;       // of the object itself, in the level's frame
    bool takesLikes = false;
};

class LevelCheck {
  public:
    LevelCheck(const std::string& label, host::SceneObject& root,
               const std::optional<Runner>& runner, std::vector<std::string>& problems)
        : label_(label),
          root_(root),
          runner_(runner),
          problems_(problems),
          origin_(root.node().position()) {}

    void Run() {
        const host::Component* detail = FindComponent(root_, "LevelDetailScript");
        CollectTrackObjects();
        const std::optional<Box> finish = CheckFinishLine(detail);
        CheckEndSection(detail, finish);
        CheckOverlaps();
        if (runner_) {
            CheckReach();
            CheckWalls();
        }
    }

  private:
    void Report(const std::string& path, const std::string& message) {
        problems_.push_back(label_ + ": " + path + ": " + message);
    }

    // A collider's bounds in the level's frame.
    Box LevelBox(Box world) const {
        world.Shift(util::Vec3{} - origin_);
        return world;
    }

    void CollectTrackObjects() {
        root_.VisitSubtree(true, [&](host::SceneObject& o) {
            if (!ActiveInLevel(o)) return true;
            for (std::string_view type : kTrackTypes) {
                const host::Component* c = FindComponent(o, type);
                if (c == nullptr) continue;
                const std::optional<Box> box = BoxOf(o);
                if (!box) {
                    Report(PathOf(o),
                           "a " + std::string(type) +
                               " without a collider: neither the runner nor its thrown likes "
                               "ever meet it");
                    break;
                }
                const int* count = Field<int>(c, type == "LikeItem" ? "_Count" : "_LikeNumber");
                const bool takes = type != "Gate" && count != nullptr && *count < 0;
                track_.push_back({&o, PathOf(o), std::string(type), LevelBox(*box),
                                  o.node().position().z - origin_.z, takes});
                break;
            }
            return true;
        });
    }

    // The finish line's volume in the level's frame, when the level has a usable one.
    std::optional<Box> CheckFinishLine(const host::Component* detail) {
        const auto* ref = Field<host::Ref<host::Node>>(detail, "_FinishLine");
        host::Node* node = ref != nullptr ? ref->get() : nullptr;
        if (node == nullptr) {
            Report(root_.name(),
                   "LevelDetailScript._FinishLine is not set: the level has no finish line "
                   "and no end section");
            return std::nullopt;
        }
        host::SceneObject& line = node->object();
        if (!line.CompareTag("FinishLine")) {
            Report(PathOf(line), "the finish line is tagged \"" + line.tag() +
                                     "\", not \"FinishLine\": the runner never finishes");
        }
        const std::optional<Box> box = BoxOf(line);
        if (!box || !HasTrigger(line)) {
            Report(PathOf(line),
                   "the finish line has no trigger volume: the runner never meets it");
            return std::nullopt;
        }
        return LevelBox(*box);
    }

    void CheckEndSection(const host::Component* detail, const std::optional<Box>& finish) {
        const auto* ref = Field<host::Ref<host::SceneObject>>(detail, "_EndSystem");
        host::SceneObject* end = ref != nullptr ? ref->get() : nullptr;
        if (end == nullptr) {
            Report(root_.name(),
                   "LevelDetailScript._EndSystem is not set: the level has no end section");
        }
        if (!finish) return;
        const float finishZ = finish->min.z;
        for (const TrackObject& t : track_) {
            if (t.box.max.z > finishZ + kTouchTolerance) {
                Report(t.path, "reaches past the finish line (z " + Num(finishZ) +
                                   "): there the runner drains its count and the track is over");
            }
        }
        if (end == nullptr) return;
        // The level puts the end section's root at the finish line's x and z.
        const auto* line = Field<host::Ref<host::Node>>(detail, "_FinishLine");
        const float placedZ = line->get()->position().z - origin_.z;
        CheckEndObject(*end, root_.name() + "/" + end->name(), placedZ - end->node().position().z,
                       finishZ);
    }

    // `o`'s colliders moved by `shiftZ` (from the template store's frame to the level's) must
    // begin at or after `finishZ`. The children of a tile holder are laid out as the holder lays
    // them out at creation.
    void CheckEndObject(host::SceneObject& o, const std::string& path, float shiftZ,
                        float finishZ) {
        for (const auto& c : o.components()) {
            const auto* collider = dynamic_cast<const host::Collider*>(c.get());
            if (collider == nullptr) continue;
            const float begins = collider->worldBounds().min.z + shiftZ;
            if (begins < finishZ - kTouchTolerance) {
                Report(path, "part of the end section begins at z " + Num(begins) +
                                 ", before the finish line (z " + Num(finishZ) + ")");
                break;
            }
        }
        const host::Component* holder = FindComponent(o, "TileChilds");
        const float* zDist = Field<float>(holder, "zDist");
        const auto* newPos = Field<util::Vec3>(holder, "newPos");
        for (int i = 0; i < o.node().childCount(); ++i) {
            host::SceneObject& child = o.node().GetChild(i)->object();
            float childShift = shiftZ;
            if (zDist != nullptr && newPos != nullptr)
                childShift +=
                    newPos->z + *zDist * static_cast<float>(i) - child.node().localPosition().z;
            CheckEndObject(child, path + "/" + child.name(), childShift, finishZ);
        }
    }

    void CheckOverlaps() {
        for (size_t j = 0; j < track_.size(); ++j) {
            for (size_t i = 0; i < j; ++i) {
                const TrackObject& a = track_[i];
                const TrackObject& b = track_[j];
                if (!SpansOverlap(a.box.min.x, a.box.max.x, b.box.min.x, b.box.max.x)) continue;
                if (SpansOverlap(a.box.min.z, a.box.max.z, b.box.min.z, b.box.max.z)) {
                    Report(b.path, "overlaps " + a.path +
                                       ": the runner and thrown likes meet both at once");
                    continue;
                }
                // The runner's gate debounce compares the gates' own z.
                const float apart = std::abs(a.z - b.z);
                if (a.type == "Gate" && b.type == "Gate" && apart < kGateSpacing) {
                    Report(b.path, "is " + Num(apart) + " in z from gate " + a.path +
                                       " on the same path: the runner ignores a gate less than " +
                                       Num(kGateSpacing) + " after the one before");
                }
            }
        }
    }

    // The runner's x range in the level's frame.
    util::MinMaxFloat Reach() const {
        const float offset = runner_->levelX + origin_.x;
        return {runner_->xRange.min - offset, runner_->xRange.max - offset};
    }

    void CheckReach() {
        const util::MinMaxFloat reach = Reach();
        const float w = runner_->halfWidth;
        for (const TrackObject& t : track_) {
            if (t.box.max.x + w >= reach.min && t.box.min.x - w <= reach.max) continue;
            Report(t.path, "lies at x " + Num(t.box.min.x) + " to " + Num(t.box.max.x) +
                               ", out of the runner's reach (_XRange " +
                               runner_->xRange.ToString() + ")");
        }
    }

    void CheckWalls() {
        const util::MinMaxFloat reach = Reach();
        const float w = runner_->halfWidth;
        const float d = runner_->halfDepth;
        std::vector<const TrackObject*> takers;
        for (const TrackObject& t : track_) {
            if (t.takesLikes) takers.push_back(&t);
        }
        std::sort(takers.begin(), takers.end(), [](const TrackObject* a, const TrackObject* b) {
            return a->box.min.z < b->box.min.z;
        });
        std::vector<const TrackObject*> reported;
        for (const TrackObject* first : takers) {
            // One report per wall, however many of its objects start it.
            if (std::find(reported.begin(), reported.end(), first) != reported.end()) continue;
            // The runner's box just touching `first`: it spans [z0 - 2d, z0] in z.
            const float z0 = first->box.min.z;
            std::vector<const TrackObject*> row;
            for (const TrackObject* t : takers) {
                if (t->box.min.z <= z0 && t->box.max.z >= z0 - 2 * d) row.push_back(t);
            }
            if (!Blocks(row, reach, w)) continue;
            reported.insert(reported.end(), row.begin(), row.end());
            std::string names;
            for (const TrackObject* t : row) {
                if (t != first) names += (names.empty() ? "" : ", ") + t->path;
            }
            Report(first->path, "with " + names + " closes the runner's whole _XRange at z " +
                                    Num(z0) + ": every way past takes likes");
        }
    }

    // Whether the objects, each widened by `w`, cover [reach.min, reach.max] without a gap.
    static bool Blocks(std::vector<const TrackObject*> row, const util::MinMaxFloat& reach,
                       float w) {
        std::sort(row.begin(), row.end(), [](const TrackObject* a, const TrackObject* b) {
            return a->box.min.x < b->box.min.x;
        });
        float covered = reach.min;
        for (const TrackObject* t : row) {
            if (t->box.min.x - w > covered + kTouchTolerance) return false;
            covered = std::max(covered, t->box.max.x + w);
            if (covered >= reach.max) return true;
        }
        return false;
    }

    const std::string& label_;
    host::SceneObject& root_;
    const std::optional<Runner>& runner_;
    std::vector<std::string>& problems_;
    util::Vec3 origin_;  // the root's place in the template store: the level's frame
    std::vector<TrackObject> track_;
};

std::vector<fs::path> PrefabFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<std::string> CheckLevels(host::Engine& engine, const fs::path& folder) {
    std::vector<std::string> problems;
    std::optional<std::optional<Runner>> runner;
    for (const fs::path& file : PrefabFiles(folder / "prefabs")) {
        const std::string label = fs::relative(file, folder).generic_string();
        std::vector<host::LoadError> errors;
        host::SceneObject* root = engine.LoadPrefab(label, errors);
        if (root == nullptr || FindComponent(*root, "LevelDetailScript") == nullptr) continue;
        try {
            if (!runner) runner = ReadRunner(engine, folder, problems);
            LevelCheck(label, *root, *runner, problems).Run();
        } catch (const std::exception& e) {
            problems.push_back(label + ": the level layout cannot be checked: " + e.what());
        }
    }
    return problems;
}

}  // namespace headless

#include "backend/headless/content_checker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "backend/headless/bot.h"
#include "backend/headless/empty_reference_report.h"
#include "backend/headless/level_checker.h"
#include "backend/headless/script_player.h"
#include "host/core/content_cache.h"
#include "host/core/engine.h"
#include "host/core/scene_loader.h"
#include "host/render/animation_controller.h"
#include "host/render/animator.h"
#include "host/render/animators.h"

namespace headless {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> JsonFiles(const fs::path& folder, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(folder, ec))
            add(e);
    } else {
        for (const auto& e : fs::directory_iterator(folder, ec))
            add(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A prefab that fails to load is not kept by the engine, so every scene or prefab that refers
// to it loads it again and gets its errors again, after the check of the prefab itself has
// reported them. Each problem is reported once, where it was first found.
class Problems {
  public:
    explicit Problems(ContentReport& report) : report_(report) {}
    void Add(const std::string& line) {
        if (seen_.insert(line).second) report_.errors.push_back(line);
    }
    void Add(const std::vector<host::LoadError>& errors) {
        for (const host::LoadError& e : errors)
            Add(e.ToString());
    }

  private:
    ContentReport& report_;
    std::set<std::string> seen_;
};

// Runs the check of one file; whatever escapes it is reported against the file, so that one
// file's fault never hides the problems of the files after it.
template <class F>
void CheckFile(ContentReport& report, Problems& problems, const std::string& label, F&& check) {
    ++report.filesChecked;
    try {
        check();
    } catch (const std::exception& e) {
        problems.Add(label + ": cannot be checked: " + e.what());
    }
}

// Every controller file in animations/, by the name an Animator gives it; a file that does not
// load is reported and kept as nullptr, so that an Animator naming it is not reported again.
using Controllers = std::map<std::string, std::shared_ptr<const host::AnimationController>>;

Controllers CheckControllers(const fs::path& folder, ContentReport& report, Problems& problems) {
    Controllers out;
    for (const fs::path& file : JsonFiles(folder / "animations", false)) {
        const std::string label = fs::relative(file, folder).generic_string();
        CheckFile(report, problems, label, [&] {
            const std::string name = file.stem().string();
            auto loaded = host::Animators::LoadFile(file, label);
            if (!loaded.ok()) problems.Add(loaded.error());
            if (host::Animators::PathOf(name) != label) {
                problems.Add(label +
                             ": not a controller name an Animator can give (letters, "
                             "digits, _ - .)");
            }
            out[name] = loaded.ok() ? loaded.value() : nullptr;
        });
    }
    return out;
}

std::string PathOf(const host::SceneObject& o) {
    std::string path = o.name();
    for (const host::Node* n = o.node().parent(); n != nullptr; n = n->parent())
        path = n->object().name() + "/" + path;
    return path;
}

// The controller each Animator below `root` names exists and loads, and every curve of it finds
// its node (and, for alpha, a UI element) below the Animator.
void CheckAnimators(host::SceneObject& root, const std::string& label,
                    const Controllers& controllers, Problems& problems) {
    root.VisitSubtree(true, [&](host::SceneObject& o) {
        for (const host::Animator* a : o.GetComponents<host::Animator>()) {
            if (a->controller.empty()) continue;
            const host::LoadError at{label, PathOf(o), "Animator.controller", ""};
            const auto it = controllers.find(a->controller);
            if (it == controllers.end()) {
                host::LoadError e = at;
                e.message = "no animation controller \"" + a->controller + "\" (animations/" +
                            a->controller + ".json)";
                problems.Add(e.ToString());
                continue;
            }
            if (it->second == nullptr) continue;
            for (const host::AnimationState& s : it->second->states()) {
                for (const host::AnimationCurve& c : s.clip.curves) {
                    host::Node* node = host::Animator::NodeAtPath(o.node(), c.path);
                    host::LoadError e = at;
                    if (node == nullptr) {
                        e.message = "controller \"" + a->controller + "\" animates \"" + c.path +
                                    "\", which is not below this object";
                    } else if (c.property == host::AnimatedProperty::Alpha &&
                               host::Animator::AlphaTargetOf(node->object()).component == nullptr) {
                        e.message = "controller \"" + a->controller + "\" fades \"" + c.path +
                                    "\", which has no UI image, text or canvas group";
                    } else {
                        continue;
                    }
                    problems.Add(e.ToString());
                }
            }
        }
        return true;
    });
}

bool IsThere(const fs::path& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

}  // namespace

ContentReport CheckContent(const fs::path& folder, const std::vector<ContentFileCheck>& more) {
    ContentReport report;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        report.errors.push_back(folder.string() + ": not a folder");
        return report;
    }
    // A private engine: prefabs load into its template store and nothing ever runs.
    host::Engine engine;
    engine.SetContentFolder(folder);
    Problems problems(report);
    const Controllers controllers = CheckControllers(folder, report, problems);
    for (const fs::path& file : JsonFiles(folder / "prefabs", true)) {
        const std::string label = fs::relative(file, folder).generic_string();
        CheckFile(report, problems, label, [&] {
            std::vector<host::LoadError> errors;
            host::SceneObject* root = engine.LoadPrefab(label, errors);
            problems.Add(errors);
            if (root != nullptr) CheckAnimators(*root, label, controllers, problems);
        });
    }
    for (const std::string& e : CheckLevels(engine, folder))
        problems.Add(e);
    for (const fs::path& file : JsonFiles(folder / "scenes", false)) {
        const std::string label = fs::relative(file, folder).generic_string();
        CheckFile(report, problems, label, [&] {
            std::vector<host::LoadError> errors;
            if (const auto doc = host::ContentCache::Current().Load(file, label, errors)) {
                host::Scene staging(engine, false);
                host::SceneLoader loader(engine, staging, label);
                loader.LoadScene(*doc);
                errors = loader.errors();
                if (errors.empty()) {
                    staging.VisitHierarchy(true, [&](host::SceneObject& o) {
                        if (o.node().parent() == nullptr)
                            CheckAnimators(o, label, controllers, problems);
                        return true;
                    });
                }
            }
            problems.Add(errors);
        });
    }
    for (const std::string& e : ReportEmptyReferences(engine, folder))
        problems.Add(e);
    for (const fs::path& file : JsonFiles(folder / "scripts", false)) {
        CheckFile(report, problems, file.string(), [&] {
            ScriptPlayer script;
            script.Load(file);
            for (const std::string& e : script.errors())
                problems.Add(e);
        });
    }
    // The profile --bot reads by default.
    if (const fs::path profile = folder / "bot.json"; IsThere(profile)) {
        CheckFile(report, problems, profile.string(), [&] {
            Bot bot;
            bot.Load(profile);
            for (const std::string& e : bot.errors())
                problems.Add(e);
        });
    }
    for (const ContentFileCheck& c : more) {
        const fs::path file = folder / c.file;
        if (!IsThere(file)) continue;
        CheckFile(report, problems, file.string(), [&] {
            for (const std::string& e : c.check(file))
                problems.Add(e);
        });
    }
    return report;
}

}  // namespace headless

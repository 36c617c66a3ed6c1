/*
 * Finds reference fields left empty in the game scene and in the prefabs reached from it.
 * ReadMarkings first reads the exceptions, fields meant to be empty; ReportEmptyReferences then
 * works through a queue that starts at the game scene. Report::CheckFile loads a file into a
 * staging scene, looks at its fields and returns the prefabs it names, which join the queue. The
 * markings are shared: Report sets `used` on those that excused something, and the last loop
 * reports the rest, so it must run after the queue is empty. Component types must be registered
 * beforehand, or their markings are refused.
 */
#include "backend/headless/empty_reference_report.h"

#include <deque>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "host/core/content_cache.h"
#include "host/core/engine.h"
#include "host/core/registry.h"
#include "host/core/scene.h"
#include "host/core/scene_loader.h"

namespace headless {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool PointsAtSomething(const std::string& typeName) {
    return typeName == "reference" || typeName == "asset";
}

bool IsReferenceField(const host::FieldInfo& f) {
    return PointsAtSomething(f.typeName) ||
           (f.typeName == "list" && PointsAtSomething(f.elementTypeName));
}

// Built from the object up to its root, so an object Gun below Player gives "Player/Gun". A
// marking's `object` has to be written in this form; siblings of the same name share one path.
std::string PathOf(const host::SceneObject& o) {
    std::string path = o.name();
    for (const host::Node* n = o.node().parent(); n != nullptr; n = n->parent())
        path = n->object().name() + "/" + path;
    return path;
}

// A field meant to be empty, as empty_references.json gives it.
struct Marking {
    std::string where;  // "fields[3]", for its problems
    std::string type;
    std::string field;
    std::string file;    // empty: every file
    std::string object;  // empty: every object of the file
    bool used = false;

    bool Matches(const std::string& f, const std::string& o, const std::string& t,
                 const std::string& name) const {
        return type == t && field == name && (file.empty() || file == f) &&
               (object.empty() || object == o);
    }
};

std::string MarkingProblem(const std::string& where, const std::string& key,
                           const std::string& message) {
    return host::LoadError{kEmptyReferencesFile, where, key, message}.ToString();
}

// A missing file means no markings and is no problem. An entry with a fault is reported and
// dropped, so it excuses nothing and is not reported again as unused.
std::vector<Marking> ReadMarkings(const fs::path& folder, std::vector<std::string>& problems) {
    std::vector<Marking> out;
    const fs::path file = folder / kEmptyReferencesFile;
    std::error_code ec;
    if (!fs::exists(file, ec)) return out;
    std::vector<host::LoadError> errors;
    const std::shared_ptr<const json> loaded =
        host::ContentCache::Current().Load(file, kEmptyReferencesFile, errors);
    if (loaded == nullptr) {
        for (const host::LoadError& e : errors)
            problems.push_back(e.ToString());
        return out;
    }
    const json& doc = *loaded;
    if (!doc.is_object()) {
        problems.push_back(MarkingProblem("", "", "expected {\"fields\": [...]}"));
        return out;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "fields" && key != "comment")
            problems.push_back(MarkingProblem("", key, "unknown key"));
    }
    const json* list = doc.contains("fields") ? &doc["fields"] : nullptr;
    if (list == nullptr) return out;
    if (!list->is_array()) {
        problems.push_back(MarkingProblem("", "fields", "expected a list of markings"));
        return out;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& entry = (*list)[i];
        Marking m;
        m.where = "fields[" + std::to_string(i) + "]";
        auto problem = [&](const std::string& key, const std::string& message) {
            problems.push_back(MarkingProblem(m.where, key, message));
        };
        if (!entry.is_object()) {
            problem("", "expected {\"field\": \"Type.field\", \"reason\": \"...\"}");
            continue;
        }
        // Lets all bad keys of the entry be reported before it is dropped. It also guards the
        // entry.value calls below, which throw when the key holds something other than a text.
        bool ok = true;
        for (const auto& [key, value] : entry.items()) {
            if (key == "comment") continue;
            if (key != "field" && key != "reason" && key != "file" && key != "object") {
                problem(key, "unknown key");
                ok = false;
            } else if (!value.is_string()) {
                problem(key, "expected a text");
                ok = false;
            }
        }
        if (!ok) continue;
        const std::string field = entry.value("field", "");
        const size_t dot = field.find('.');
        // Splits at the first dot: in "Gun.target" it is at 3, giving type "Gun" and field
        // "target". A missing `field` arrives as an empty text and fails here, as do "Gun",
        // ".target" and "Gun." (dot + 1 is 4, its size).
        if (dot == std::string::npos || dot == 0 || dot + 1 == field.size()) {
            problem("field", "expected \"Type.field\", not \"" + field + "\"");
            continue;
        }
        m.type = field.substr(0, dot);
        m.field = field.substr(dot + 1);
        const host::TypeInfo* type = host::Registry::Global().Find(m.type);
        if (type == nullptr) {
            problem("field", "no component type '" + m.type + "'");
            continue;
        }
        const host::FieldInfo* info = type->FindField(m.field);
        if (info == nullptr) {
            problem("field", "'" + m.type + "' has no field '" + m.field + "'");
            continue;
        }
        if (!IsReferenceField(*info)) {
            problem("field", "'" + field + "' holds a " + info->typeName +
                                 ", not a reference: there is nothing to leave empty");
            continue;
        }
        if (entry.value("reason", "").empty()) {
            problem("reason", "say why the field is meant to be empty");
            continue;
        }
        m.file = entry.value("file", "");
        m.object = entry.value("object", "");
        // Keeps a rule the last loop of ReportEmptyReferences builds on: a marking with an object
        // has a file to look it up in.
        if (!m.object.empty() && m.file.empty()) {
            problem("object", "an object is named within a file: give \"file\" as well");
            continue;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// A prefab path the loader takes: inside the content folder (the loader reports the others).
bool InsideContent(const std::string& path) {
    const fs::path p(path);
    if (p.empty() || p.is_absolute()) return false;
    for (const fs::path& part : p) {
        if (part == "..") return false;
    }
    return true;
}

// Every prefab a file names, as an instance or as a reference to a template.
void CollectPrefabs(const json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        // A match does not end the walk: the object's other values are searched too, so prefabs
        // named within an instance's own data are found. The same path may be added many times;
        // ReportEmptyReferences drops the repeats.
        if (auto it = j.find("prefab");
            it != j.end() && it->is_string() && InsideContent(it->get<std::string>()))
            out.push_back(it->get<std::string>());
        for (const auto& [key, value] : j.items())
            CollectPrefabs(value, out);
    } else if (j.is_array()) {
        for (const json& e : j)
            CollectPrefabs(e, out);
    }
}

class Report {
  public:
    Report(host::Engine& engine, std::vector<Marking>& markings, std::vector<std::string>& problems)
        : engine_(engine), markings_(markings), problems_(problems) {}

    // Checks the file and returns the prefabs it names.
    std::vector<std::string> CheckFile(const fs::path& folder, const std::string& label) {
        std::vector<std::string> prefabs;
        std::vector<host::LoadError> errors;
        const std::shared_ptr<const json> file =
            host::ContentCache::Current().Load(folder / label, label, errors);
        // Load errors are not passed on, neither here nor after the loader below. Such a file is
        // left out of files_, so a marking that names it is reported.
        if (file == nullptr) return prefabs;
        const json& doc = *file;
        // Done before the loader runs, so that the prefabs are followed even when this file has
        // errors and its own fields are not checked.
        CollectPrefabs(doc, prefabs);
        host::Scene staging(engine_, false);
        host::SceneLoader loader(engine_, staging, label);
        const bool scene = doc.is_object() && doc.contains("objects");
        if (scene) {
            loader.LoadScene(doc);
        } else {
            loader.LoadPrefab(doc);
        }
        if (!loader.errors().empty()) return prefabs;
        // files_ and objects_ are filled only for files that loaded without errors; Loaded and
        // HasObject answer from them once the queue is done.
        files_.insert(label);
        staging.VisitHierarchy(true, [&](host::SceneObject& o) {
            objects_.insert({label, PathOf(o)});
            CheckObject(label, doc, loader, o);
            return true;
        });
        return prefabs;
    }

    bool Loaded(const std::string& file) const { return files_.contains(file); }
    bool HasObject(const std::string& file, const std::string& path) const {
        return objects_.contains({file, path});
    }

  private:
    void CheckObject(const std::string& label, const json& doc, const host::SceneLoader& loader,
                     host::SceneObject& o) {
        const std::string path = PathOf(o);
        std::map<const host::TypeInfo*, size_t> seen;  // components of each type so far
        for (const auto& c : o.components()) {
            const host::TypeInfo* type = c->typeInfo();
            // Counted before the skip below, so that components from the template take up their
            // places too. If the prefab brings one Gun and the file adds a second, the first gets
            // index 0, which is below 1 and so an override; the second gets 1 and is not limited
            // to the fields the file gives. This relies on the template's components standing
            // first in the object.
            const size_t index = seen[type]++;
            const auto entry = loader.componentEntries().find(c.get());
            // A component a prefab brought along is that prefab's to report.
            if (type == nullptr || entry == loader.componentEntries().end()) continue;
            const json& data = doc[entry->second];
            const bool overrides = index < TemplateComponents(loader, doc, o, type);
            for (const host::FieldInfo& f : type->fields) {
                if (!IsReferenceField(f) || !f.write) continue;
                // An override answers only for the fields it gives.
                if (overrides && !(data.contains("fields") && data["fields"].is_object() &&
                                   data["fields"].contains(f.name)))
                    continue;
                // Looks at the value the loaded component holds, not at the file's text, so a
                // field the file leaves out is checked as well when the component is not an
                // override.
                CheckField(label, path, type->name, f, f.write(*c));
            }
        }
    }

    // How many components of the type the prefab this object is an instance of brings along (0
    // for an object that is no instance).
    size_t TemplateComponents(const host::SceneLoader& loader, const json& doc,
                              const host::SceneObject& o, const host::TypeInfo* type) {
        const auto entry = loader.objectEntries().find(&o);
        if (entry == loader.objectEntries().end()) return 0;
        const json& data = doc[entry->second];
        if (!data.contains("prefab") || !data["prefab"].is_string()) return 0;
        std::vector<host::LoadError> errors;
        // The instance stands for the template's root, so only the root's components are counted,
        // not those of its children. If the template does not load, the count is 0 and the
        // components are treated as added by the file.
        const host::SceneObject* root =
            engine_.LoadPrefab(data["prefab"].get<std::string>(), errors);
        if (root == nullptr) return 0;
        size_t n = 0;
        for (const auto& c : root->components())
            n += c->typeInfo() == type ? 1 : 0;
        return n;
    }

    void CheckField(const std::string& file, const std::string& path, const std::string& type,
                    const host::FieldInfo& f, const json& value) {
        std::string what;
        if (value.is_null()) {
            what = "points at nothing";
        } else if (value.is_array() && value.empty()) {
            what = "is an empty list";
        } else if (value.is_array()) {
            // Gathers the empty positions: for [null, x, null] `what` becomes "entry 0", then
            // "entry 0, 2". The comma then tells the plural: "entry 0, 2 point at nothing", but
            // "entry 1 points at nothing".
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_null()) continue;
                what += (what.empty() ? "entry " : ", ") + std::to_string(i);
            }
            if (what.empty()) return;
            what +=
                what.find(',') == std::string::npos ? " points at nothing" : " point at nothing";
        } else {
            return;
        }
        // Asked only once the field is known to be empty, which is why `used` means that the
        // marking was needed.
        if (Marked(file, path, type, f.name)) return;
        problems_.push_back(host::LoadError{file, path + ":" + type, f.name,
                                            what + "; set it, or mark it in " +
                                                std::string(kEmptyReferencesFile) +
                                                " with the reason it is meant to be empty"}
                                .ToString());
    }

    bool Marked(const std::string& file, const std::string& path, const std::string& type,
                const std::string& field) {
        bool marked = false;
        // Goes through all markings instead of stopping at the first match: a general one and one
        // for a single file can cover the same field, and both must count as used.
        for (Marking& m : markings_) {
            if (!m.Matches(file, path, type, field)) continue;
            m.used = true;
            marked = true;
        }
        return marked;
    }

    host::Engine& engine_;
    std::vector<Marking>& markings_;
    std::vector<std::string>& problems_;
    std::set<std::string> files_;
    std::set<std::pair<std::string, std::string>> objects_;
};

}  // namespace

std::vector<std::string> ReportEmptyReferences(host::Engine& engine, const fs::path& folder) {
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::exists(folder / kGameSceneFile, ec)) return problems;
    std::vector<Marking> markings = ReadMarkings(folder, problems);
    Report report(engine, markings, problems);
    // Holds each path ever put in the queue, so a prefab named by several files is checked once
    // and prefabs that name each other do not loop for ever.
    std::set<std::string> queued{kGameSceneFile};
    std::deque<std::string> next{kGameSceneFile};
    while (!next.empty()) {
        const std::string file = next.front();
        next.pop_front();
        for (const std::string& prefab : report.CheckFile(folder, file)) {
            if (queued.insert(prefab).second) next.push_back(prefab);
        }
    }
    for (const Marking& m : markings) {
        if (m.used) continue;
        const std::string field = m.type + "." + m.field;
        // The causes are tried from the outside in and one is reported: file not loaded, object
        // not in it, field not empty. HasObject is false for a file that did not load, so the file
        // must be asked about first.
        if (!m.file.empty() && !report.Loaded(m.file)) {
            problems.push_back(MarkingProblem(
                m.where, "file",
                "'" + m.file +
                    "' is neither the game scene nor a prefab it uses (or it does not load)"));
        } else if (!m.object.empty() && !report.HasObject(m.file, m.object)) {
            problems.push_back(
                MarkingProblem(m.where, "object", "no object '" + m.object + "' in " + m.file));
        } else {
            problems.push_back(MarkingProblem(m.where, "field",
                                              "no component leaves '" + field + "' empty" +
                                                  (m.file.empty() ? "" : " in " + m.file) +
                                                  (m.object.empty() ? "" : " at " + m.object) +
                                                  "; remove the marking"));
        }
    }
    return problems;
}

}  // namespace headless

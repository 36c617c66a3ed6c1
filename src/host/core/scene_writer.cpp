/*
 * Compares a scene with a snapshot taken right after its load and carries the differences into the
 * file's own JSON document. The constructor takes the snapshot: the objects, their entries and a
 * key for the value of each component field. Write then reports removed prefab parts, lets
 * WriteFields put changed fields into doc_, and builds the object tree anew from the live
 * hierarchy through Emit and NewEntry. Fields must come first, because writing a reference can
 * hand out an id, in doc_ or in newIds_, that the emitted entries have to carry.
 */
#include "host/core/scene_writer.h"

#include <cmath>
#include <cstdio>

#include "host/core/registry.h"

namespace host {
namespace {

using ojson = nlohmann::ordered_json;

// What a field holds, in a form that compares equal exactly when the field did not change:
// references by their target's identity (a name could be shared), other values as scene data.
nlohmann::json FieldKey(const FieldInfo& field, const Component& c) {
    // The key is an array of the handle's two numbers, so pointing the field at another object
    // with the same name still counts as a change.
    if (const auto* r = FieldValue<Ref<SceneObject>>(c, field)) {
        return {r->handle().index, r->handle().generation};
    }
    if (const auto* r = FieldValue<Ref<Node>>(c, field)) {
        return {r->handle().index, r->handle().generation};
    }
    return field.write ? field.write(c) : nlohmann::json();
}

// Numbers that came from floats (poses, measured sizes) written as a person would: 1.2, not
// 1.2000000476837158.
double Tidy(double v) {
    char text[32];
    // Six significant digits drop the noise of a float widened to double: 1234.5677490234375
    // becomes "1234.57", which is then parsed back.
    std::snprintf(text, sizeof text, "%.6g", v);
    const double tidy = std::strtod(text, nullptr);
    return tidy == 0 ? 0 : tidy;  // no "-0"
}

// A whole number as one ("2", not "2.0"), as people write them in the files.
ojson Number(double v) {
    const double tidy = Tidy(v);
    constexpr double kWholeUpTo = 1e9;
    // The test runs on the rounded value, so 1.9999999 is written as 2. The limit keeps the cast
    // well inside the range of long long; larger values, infinities and NaN fail the comparison
    // and stay floating point.
    if (std::fabs(tidy) < kWholeUpTo && tidy == std::floor(tidy))
        return static_cast<long long>(tidy);
    return tidy;
}

ojson TidyJson(const nlohmann::json& j) {
    // Only floats are rounded. Integers reach the last return unchanged, so a long one keeps all
    // its digits.
    if (j.is_number_float()) return Number(j.get<double>());
    if (j.is_array()) {
        ojson out = ojson::array();
        for (const auto& e : j)
            out.push_back(TidyJson(e));
        return out;
    }
    if (j.is_object()) {
        ojson out = ojson::object();
        for (const auto& [k, v] : j.items())
            out[k] = TidyJson(v);
        return out;
    }
    return ojson(j);
}

ojson Vec(util::Vec3 v) {
    return ojson::array({Number(v.x), Number(v.y), Number(v.z)});
}

bool Near(util::Vec3 a, util::Vec3 b) {
    // Poses are compared with their defaults through this tolerance, so a tiny rounding error in
    // an angle does not add a "rotation" to the entry.
    constexpr float kClose = 1e-5f;
    return std::fabs(a.x - b.x) < kClose && std::fabs(a.y - b.y) < kClose &&
           std::fabs(a.z - b.z) < kClose;
}

// Finds the largest integer "id" at any depth, so that counting on from it cannot repeat one in
// use: with ids 3 and 12 the next is 13. An "id" key that belongs to something else merely makes
// the count start higher. Without any, highest keeps the caller's value.
void HighestId(const ojson& j, long long& highest) {
    if (j.is_object()) {
        if (const auto it = j.find("id"); it != j.end() && it->is_number_integer())
            highest = std::max(highest, it->get<long long>());
        for (const auto& [k, v] : j.items())
            HighestId(v, highest);
    } else if (j.is_array()) {
        for (const auto& e : j)
            HighestId(e, highest);
    }
}

void FormatInto(const ojson& j, int indent, std::string& out);

// Differs from dump() in the spaces after commas and colons: {"ref": 4} rather than {"ref":4}.
// Keys go through dump() to be quoted and escaped.
std::string OneLine(const ojson& j) {
    if (j.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < j.size(); ++i)
            s += (i ? ", " : "") + OneLine(j[i]);
        return s + "]";
    }
    if (j.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [k, v] : j.items()) {
            s += (first ? "" : ", ") + ojson(k).dump() + ": " + OneLine(v);
            first = false;
        }
        return s + "}";
    }
    return j.dump();
}

// Objects that hold objects ("children", "components") are always spread out, as in the files
// people write; other containers go on one line when they fit.
bool Spread(const ojson& j) {
    if (!j.is_structured()) return false;
    if (j.is_object() && (j.contains("children") || j.contains("components") ||
                          j.contains("objects") || j.contains("root")))
        return true;
    // A list is spread as soon as one of its objects is, so a "children" list with one nested
    // parent in it never ends up on a single line.
    if (j.is_array()) {
        for (const auto& e : j) {
            if (e.is_object() && Spread(e)) return true;
        }
    }
    return false;
}

void FormatInto(const ojson& j, int indent, std::string& out) {
    constexpr size_t kColumns = 100;
    const std::string line = OneLine(j);
    // Scalars and empty containers end the recursion here. For the rest the indent counts towards
    // the limit: at indent 4 a text of 96 characters stays on one line and one of 97 is broken up.
    if (!j.is_structured() || j.empty() ||
        (!Spread(j) && line.size() + static_cast<size_t>(indent) <= kColumns)) {
        out += line;
        return;
    }
    const std::string inner(static_cast<size_t>(indent) + 2, ' ');
    const bool array = j.is_array();
    out += array ? "[\n" : "{\n";
    size_t i = 0;
    // For an array, items() gives the indices as keys, which is why the key is written for objects
    // only. The opening bracket needs no indent, since the caller has already written what stands
    // before it on the line.
    for (const auto& [k, v] : j.items()) {
        out += inner;
        if (!array) out += ojson(k).dump() + ": ";
        FormatInto(v, indent + 2, out);
        out += ++i < j.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + (array ? "]" : "}");
}

}  // namespace

// isScene_ is read from doc_, as the parameter has been moved from by then. This relies on doc_
// being declared before isScene_ in the class.
SceneWriter::SceneWriter(Engine& engine, Scene& scene, const SceneLoader& loader, ojson doc)
    : engine_(engine), scene_(scene), doc_(std::move(doc)), isScene_(doc_.contains("objects")) {
    HighestId(doc_, lastId_);
    // Must be filled before the walk below, which takes hasEntry from it.
    for (const auto& [object, where] : loader.objectEntries())
        entries_[object] = where;
    scene_.VisitHierarchy(true, [this](SceneObject& o) {
        SceneObject* parent = o.node().parent() ? &o.node().parent()->object() : nullptr;
        known_[&o] = {Ref<SceneObject>(&o), Ref<SceneObject>(parent), o.name(),
                      entries_.contains(&o)};
        return true;
    });
    for (const auto& [component, where] : loader.componentEntries()) {
        ComponentEntry e{Ref<Component>(const_cast<Component*>(component)), where, {}};
        // The keys are kept in the order of the type's field list; WriteFields pairs them with the
        // fields by index.
        for (const FieldInfo& f : component->typeInfo()->fields)
            e.fieldsBefore.push_back(FieldKey(f, *component));
        components_.push_back(std::move(e));
    }
}

bool SceneWriter::IsKnown(const SceneObject& o) const {
    const auto it = known_.find(&o);
    // The map is keyed by address, and a new object may be given the address of a destroyed one.
    // Comparing with the stored Ref keeps such an object from passing for the loaded one.
    return it != known_.end() && it->second.object.get() == &o;
}

const nlohmann::json::json_pointer* SceneWriter::EntryOf(const SceneObject& o) const {
    // Without this check a new object at a reused address would be given the old object's entry.
    if (!IsKnown(o)) return nullptr;
    const auto it = entries_.find(&o);
    return it == entries_.end() ? nullptr : &it->second;
}

bool SceneWriter::IdOf(SceneObject& o, long long& id, std::string& err) {
    if (const nlohmann::json::json_pointer* where = EntryOf(o)) {
        ojson& entry = doc_.at(*where);
        // The id is stored in doc_ itself, so a later reference to the same object finds it and
        // Emit copies it along with the entry.
        if (!entry.contains("id")) entry["id"] = ++lastId_;
        id = entry["id"].get<long long>();
        return true;
    }
    if (IsKnown(o)) {
        err = "'" + o.name() + "' came with a prefab and has no entry of its own to refer to";
        return false;
    }
    // A new object has no entry yet, so its id waits in newIds_ for NewEntry. Two fields that
    // refer to the same object share one id, because only the first emplace takes a number.
    auto [it, added] = newIds_.emplace(&o, 0);
    if (added) it->second = ++lastId_;
    id = it->second;
    return true;
}

ojson SceneWriter::RefTo(SceneObject* target, std::string& err) {
    // A cleared reference becomes JSON null with err left empty; callers tell failure from this
    // case by err, not by the value.
    if (target == nullptr) return nullptr;
    // Checked before the scene test, as a template need not belong to the scene being written.
    const std::string prefab = engine_.PrefabPathOf(*target);
    if (!prefab.empty()) return {{"prefab", prefab}};
    if (&target->scene() != &scene_) {
        err = "'" + target->name() + "' is not an object of this file";
        return nullptr;
    }
    long long id = 0;
    if (!IdOf(*target, id, err)) return nullptr;
    return {{"ref", id}};
}

void SceneWriter::WriteFields(std::vector<std::string>& errors) {
    for (const ComponentEntry& e : components_) {
        const Component* c = e.component.get();
        if (c == nullptr) continue;  // its object was destroyed, and its entry goes with it
        const auto& fields = c->typeInfo()->fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            const FieldInfo& f = fields[i];
            // An unchanged field is left alone, so the file keeps its own way of writing that
            // value, or of leaving it out.
            if (FieldKey(f, *c) == e.fieldsBefore[i]) continue;
            const std::string where = c->gameObject().name() + ":" + c->typeInfo()->name;
            ojson value;
            std::string err;
            if (const auto* r = FieldValue<Ref<SceneObject>>(*c, f)) {
                value = RefTo(r->get(), err);
            } else if (const auto* n = FieldValue<Ref<Node>>(*c, f)) {
                value = RefTo(n->get() ? &n->get()->object() : nullptr, err);
            } else if (f.typeName == "reference" || !f.write) {
                err = "the changed value cannot be written as scene data";
            } else {
                value = TidyJson(f.write(*c));
            }
            if (!err.empty()) {
                errors.push_back(where + " [" + f.name + "]: " + err);
                // Going on to the next field lets one call collect every error.
                continue;
            }
            // Indexing creates "fields" when the entry has none yet.
            doc_.at(e.where)["fields"][f.name] = value;
        }
    }
}

// Follows the live order of the children, so reordering them in the scene reorders their entries.
// It calls Emit for objects of the file, which comes back here for the next level.
std::vector<ojson> SceneWriter::ChildEntries(SceneObject& o, std::vector<std::string>& errors) {
    std::vector<ojson> out;
    for (Node* child : o.node().children()) {
        SceneObject& c = child->object();
        if (c.destroyRequested()) continue;
        if (EntryOf(c) != nullptr) {
            out.push_back(Emit(c, errors));
        } else if (!IsKnown(c)) {
            out.push_back(NewEntry(c, errors));
        }
        // Otherwise it came with a prefab, which brings it again on every load.
    }
    return out;
}

ojson SceneWriter::Emit(SceneObject& o, std::vector<std::string>& errors) {
    // Works on a copy and leaves the tree in doc_ as it was loaded. The stored pointers depend on
    // that: /objects/0/children/1 must still find its entry after child 0 has been destroyed. The
    // object must have an entry, since the result of EntryOf is not checked.
    ojson entry = doc_.at(*EntryOf(o));
    std::vector<ojson> children = ChildEntries(o, errors);
    if (children.empty()) {
        entry.erase("children");
    } else {
        entry["children"] = children;
    }
    return entry;
}

ojson SceneWriter::NewEntry(SceneObject& o, std::vector<std::string>& errors) {
    ojson entry = ojson::object();
    std::string err;
    // Present only if a changed field refers to this object, which is known once WriteFields has
    // run.
    if (const auto it = newIds_.find(&o); it != newIds_.end()) entry["id"] = it->second;
    entry["name"] = o.name();
    const SceneObject* original = o.copiedFrom();
    const std::string prefab = original ? engine_.PrefabPathOf(*original) : std::string();
    if (!prefab.empty()) entry["prefab"] = prefab;
    // A prefab copy that still has its template's tag does not repeat it, because the template
    // supplies it. As with the values below, defaults are left out.
    if (o.tag() != "Untagged" && (original == nullptr || o.tag() != original->tag()))
        entry["tag"] = o.tag();
    if (o.layer() != 0) entry["layer"] = o.layer();
    if (!o.activeSelf()) entry["active"] = false;
    const Node& n = o.node();
    if (!Near(n.localPosition(), util::Vec3::Zero())) entry["position"] = Vec(n.localPosition());
    if (!Near(n.localEulerAngles(), util::Vec3::Zero()))
        entry["rotation"] = Vec(n.localEulerAngles());
    if (!Near(n.localScale(), util::Vec3::One())) entry["scale"] = Vec(n.localScale());
    if (!prefab.empty()) return entry;  // the rest comes with the prefab
    if (!o.components().empty()) {
        errors.push_back("'" + o.name() +
                         "': a new object with components can only be written as a prefab copy");
    }
    std::vector<ojson> children;
    for (Node* child : o.node().children()) {
        if (!child->object().destroyRequested())
            children.push_back(NewEntry(child->object(), errors));
    }
    if (!children.empty()) entry["children"] = children;
    return entry;
}

bool SceneWriter::Write(ojson& out, std::vector<std::string>& errors) {
    errors.clear();
    const auto gone = [](const Ref<SceneObject>& r) {
        // A destroyed object lives on until the end of the frame, so a requested destruction
        // already counts as gone.
        return r.get() == nullptr || r.get()->destroyRequested();
    };
    // Reports the topmost missing part only. If part B of a copy is removed with its child C, B is
    // reported because its parent is still there, while C is passed over because B is gone too.
    for (const auto& [ptr, k] : known_) {
        // A prefab's part that went with its whole copy is no change to the file.
        if (!k.hasEntry && gone(k.object) && !k.parent.unset() && !gone(k.parent)) {
            errors.push_back("'" + k.name +
                             "' came with a prefab and cannot be removed in this file");
        }
    }
    WriteFields(errors);
    std::vector<ojson> roots;
    for (Node* r : scene_.roots()) {
        SceneObject& o = r->object();
        if (o.destroyRequested()) continue;
        if (EntryOf(o) != nullptr) {
            roots.push_back(Emit(o, errors));
        } else if (!IsKnown(o)) {
            roots.push_back(NewEntry(o, errors));
        }
    }
    // Checked after the whole tree is built, so the caller gets the errors from fields and from
    // new objects together, and out has not been touched yet.
    if (!errors.empty()) return false;
    // Starting from doc_ keeps the other top-level keys and their order; just the object tree is
    // replaced.
    out = doc_;
    if (isScene_) {
        out["objects"] = roots;
    } else if (roots.size() == 1) {
        out["root"] = roots.front();
    } else {
        errors.push_back("a prefab file has one root object; " + std::to_string(roots.size()) +
                         " would be written");
        return false;
    }
    return true;
}

std::string SceneWriter::Format(const ojson& doc) {
    std::string out;
    FormatInto(doc, 0, out);
    return out + "\n";
}

}  // namespace host

// The report of references that the game scene leaves empty, part of --check-content.
//
// It looks at every field that points at something — a reference to an object, a node or a
// component (a prefab's root included), an asset (mesh, material, texture, sound clip, ...) or a
// list of either — on every component of the game scene and of each prefab that the scene names,
// followed through every prefab those files name in turn (instances and templates alike). A field
// that holds nothing, a list without entries or a list entry that holds nothing is reported
// where it was left so: in the file whose entry made the component. An instance's override is
// that file's only for the fields it lists; the rest belong to the prefab and are reported
// there, once, however many copies the levels place.
//
// A field left empty on purpose is marked in the content folder's empty_references.json, with
// the reason, for every component of its type or for one file or one object:
//
//   {"fields": [
//     {"field": "PostItem._Mover", "reason": "found by the post when it starts running"},
//     {"field": "Follow._Target", "file": "scenes/Game.json", "object": "Camera/Rig",
//      "reason": "..."}]}
//
// A marking is checked as strictly as scene data: an unknown key, a type or field that does not
// exist, a field that points at nothing by its kind, a file the game never loads, an object that
// is not in that file, and a marking that no empty field matches any more are each a problem.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {
class Engine;
}

namespace headless {

// The scene the game loads, relative to the content folder.
inline constexpr const char* kGameSceneFile = "scenes/Game.json";
// The markings of fields meant to be empty, relative to the content folder.
inline constexpr const char* kEmptyReferencesFile = "empty_references.json";

// Every problem as one line naming the file, the object path, the component and the field, in
// the form of the loader's errors. The component types must be registered, and `engine`'s
// content folder must be `folder` (prefabs load into its template store). A folder without the
// game scene has nothing to report. Files that do not load are left to the loader's report.
std::vector<std::string> ReportEmptyReferences(host::Engine& engine,
                                               const std::filesystem::path& folder);

}  // namespace headless

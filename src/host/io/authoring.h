// The authoring mode: a prefab or scene file of the content folder is loaded without running the
// game, the authoring step (Component::OnAuthoring) of each of its components runs once, and the
// file is written back with what those steps changed (SceneWriter). The write is atomic, so a
// failed run leaves the file as it was.
#pragma once

#include <string>
#include <vector>

#include "host/core/engine.h"

namespace host {

struct AuthorReport {
    bool ok = false;
    // The file's text changed and was written (false when the steps changed nothing).
    bool written = false;
    // Why the file was not written, one problem a line.
    std::vector<std::string> errors;
};

// `path` is relative to the engine's content folder and must stay inside it.
AuthorReport AuthorFile(Engine& engine, const std::string& path);

}  // namespace host

/*
 * Loads a scene or prefab file into a staging scene, runs OnAuthoring on its components and writes
 * the result back if it changed. Path check, parsing, loading, steps and writing follow in that
 * order, and a failure before the final write returns its errors with the file untouched. In the
 * report, ok can be true while written is false: nothing needed changing.
 */
#include "host/io/authoring.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/core/component.h"
#include "host/core/scene_loader.h"
#include "host/core/scene_writer.h"
#include "host/io/files.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Besides the plain check of content paths, a symbolic link inside the folder must not lead
// out of it either: the file is written, not only read.
bool LiesInside(const fs::path& file, const fs::path& folder) {
    std::error_code ec;
    // Resolves links in the part of the path that exists. The error_code form does not throw on a
    // file system error, which counts as outside here.
    const fs::path inner = fs::weakly_canonical(file, ec);
    if (ec) return false;
    const fs::path outer = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // Compares whole path components, so a folder named content does not take in a sibling
    // content2. The check on rest refuses the folder itself.
    const auto [stop, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return stop == outer.end() && rest != inner.end();
}

AuthorReport Refused(std::string message) {
    AuthorReport r;
    r.errors.push_back(std::move(message));
    return r;
}

// Restores the engine's mode however the steps end.
class AuthoringMode {
  public:
    explicit AuthoringMode(Engine& engine) : engine_(engine) { engine_.SetAuthoring(true); }
    ~AuthoringMode() { engine_.SetAuthoring(false); }
    AuthoringMode(const AuthoringMode&) = delete;
    AuthoringMode& operator=(const AuthoringMode&) = delete;

  private:
    Engine& engine_;
};

}  // namespace

AuthorReport AuthorFile(Engine& engine, const std::string& path) {
    const fs::path file = engine.contentFolder() / path;
    if (!StaysInsideContent(path) || !LiesInside(file, engine.contentFolder())) {
        return Refused(path +
                       ": the file must be relative to the content folder and stay inside it");
    }
    // Binary mode keeps line endings as they are, since the text is later compared with the
    // formatted output.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Refused(path + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return Refused(path + ": is not valid JSON");
    // Parsed a second time because nlohmann::json sorts its keys, while this copy keeps the file's
    // order for the writer. The same text has just parsed, so no second check is needed.
    nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text, nullptr, false);

    Scene staging(engine, false);
    SceneLoader loader(engine, staging, path);
    const bool isScene = doc.is_object() && doc.contains("objects");
    if (isScene) {
        loader.LoadScene(doc);
    } else {
        loader.LoadPrefab(doc);
    }
    AuthorReport report;
    for (const LoadError& e : loader.errors())
        report.errors.push_back(e.ToString());
    // Stops before any step runs, so a scene that loaded with errors is not written back.
    if (!report.errors.empty()) return report;

    // Copied before the writer takes ordered over, for the comparison further down.
    const nlohmann::ordered_json original = ordered;
    SceneWriter writer(engine, staging, loader, std::move(ordered));
    // Collected before any step runs, because a step may add or destroy components and so disturb
    // the walk. Each Ref is checked again at its turn, and components added by a step get no call
    // of their own.
    std::vector<Ref<Component>> steps;
    staging.VisitHierarchy(true, [&steps](SceneObject& o) {
        for (const auto& c : o.components())
            steps.emplace_back(c.get());
        return true;
    });
    {
        // The inner scope ends authoring mode before the writer runs.
        const AuthoringMode mode(engine);
        for (const Ref<Component>& c : steps) {
            if (Component* live = c.get()) live->OnAuthoring();
        }
    }
    nlohmann::ordered_json out;
    if (!writer.Write(out, report.errors)) {
        for (std::string& e : report.errors)
            e = path + ": " + e;
        return report;
    }
    report.ok = true;
    // Nothing changed: the file keeps its own layout too.
    if (out == original) return report;
    const std::string written = SceneWriter::Format(out);
    if (written == text) return report;
    if (const Result<void> w = Files::Current().WriteFileAtomically(file, written); !w.ok()) {
        // ok was set before the write, so a failed write has to take it back.
        report.ok = false;
        report.errors.push_back(w.error());
        return report;
    }
    report.written = true;
    return report;
}

}  // namespace host

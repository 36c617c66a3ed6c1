#include "backend/headless/content_checker.h"

#include <algorithm>

#include "backend/headless/script_player.h"
#include "host/core/engine.h"
#include "host/core/scene_loader.h"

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

void Collect(const std::vector<host::LoadError>& errors, ContentReport& report) {
    for (const host::LoadError& e : errors)
        report.errors.push_back(e.ToString());
}

}  // namespace

ContentReport CheckContent(const fs::path& folder) {
    ContentReport report;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        report.errors.push_back(folder.string() + ": not a folder");
        return report;
    }
    // A private engine: prefabs load into its template store and nothing ever runs.
    host::Engine engine;
    engine.SetContentFolder(folder);
    for (const fs::path& file : JsonFiles(folder / "prefabs", true)) {
        ++report.filesChecked;
        std::vector<host::LoadError> errors;
        engine.LoadPrefab(fs::relative(file, folder).generic_string(), errors);
        Collect(errors, report);
    }
    for (const fs::path& file : JsonFiles(folder / "scenes", false)) {
        ++report.filesChecked;
        const std::string label = fs::relative(file, folder).generic_string();
        nlohmann::json doc;
        std::vector<host::LoadError> errors;
        if (host::SceneLoader::ReadJsonFile(file, label, doc, errors)) {
            host::Scene staging(engine, false);
            host::SceneLoader loader(engine, staging, label);
            loader.LoadScene(doc);
            errors = loader.errors();
        }
        Collect(errors, report);
    }
    for (const fs::path& file : JsonFiles(folder / "scripts", false)) {
        ++report.filesChecked;
        ScriptPlayer script;
        script.Load(file);
        for (const std::string& e : script.errors())
            report.errors.push_back(e);
    }
    return report;
}

}  // namespace headless

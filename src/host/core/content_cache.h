// Parsed content files (scenes, prefabs) kept for the life of the process, so that a scene that
// is loaded again (every level change reloads the game scene) does not parse its files again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/engine.h"

namespace host {

class ContentCache {
  public:
    // The one cache of the process.
    static ContentCache& Current();

    // The parsed document of the JSON file at `path`, or nullptr with a LoadError naming
    // `label` (a file that cannot be opened or read, or that is not JSON). The file is read on
    // every call and its bytes compared with those of the kept document: a file that changed on
    // disk is parsed again, so the answer is always the file as it is now. A file that fails to
    // parse is dropped from the cache.
    std::shared_ptr<const nlohmann::json> Load(const std::filesystem::path& path,
                                               const std::string& label,
                                               std::vector<LoadError>& errors);
    // The same, labelled with the path, for readers that keep their problems as lines of text
    // (scripts, profiles).
    std::shared_ptr<const nlohmann::json> Load(const std::filesystem::path& path,
                                               std::vector<std::string>& messages);

    // The whole file at `path` into `out`; false when it cannot be opened or read.
    bool ReadText(const std::filesystem::path& path, std::string& out) const;

    // Forgets every kept document.
    void Clear() { entries_.clear(); }
    // Documents kept now.
    size_t size() const { return entries_.size(); }
    // Parses done by Load since the process started (for tests and tools).
    size_t parseCount() const { return parses_; }

  private:
    struct Entry {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };

    ContentCache() = default;
    ContentCache(const ContentCache&) = delete;
    ContentCache& operator=(const ContentCache&) = delete;

    // By path.
    std::unordered_map<std::string, Entry> entries_;
    size_t parses_ = 0;
};

}  // namespace host

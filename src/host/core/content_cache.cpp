#include "host/core/content_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

ContentCache& ContentCache::Current() {
    static ContentCache cache;
    return cache;
}

bool ContentCache::ReadText(const std::filesystem::path& path, std::string& out) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO never blocks
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    // Sized from fstat, but read to the end, so a file that grows meanwhile is still read whole.
    out.resize(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    for (;;) {
        if (used == out.size()) out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return true;
}

std::shared_ptr<const nlohmann::json> ContentCache::Load(const std::filesystem::path& path,
                                                         const std::string& label,
                                                         std::vector<LoadError>& errors) {
    std::string text;
    if (!ReadText(path, text)) {
        errors.push_back({label, "", "", "cannot open " + path.string()});
        return nullptr;
    }
    const std::string key = path.string();
    if (auto it = entries_.find(key); it != entries_.end() && it->second.text == text) {
        return it->second.doc;
    }
    ++parses_;
    std::shared_ptr<const nlohmann::json> doc;
    try {
        doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        // A syntax fault, and also a number too large for a double (1e400), which the library
        // reports as out of range rather than as a parse error.
        entries_.erase(key);
        errors.push_back({label, "", "", std::string("bad JSON: ") + e.what()});
        return nullptr;
    }
    entries_[key] = Entry{std::move(text), doc};
    return doc;
}

std::shared_ptr<const nlohmann::json> ContentCache::Load(const std::filesystem::path& path,
                                                         std::vector<std::string>& messages) {
    std::vector<LoadError> errors;
    std::shared_ptr<const nlohmann::json> doc = Load(path, path.string(), errors);
    for (const LoadError& e : errors)
        messages.push_back(e.ToString());
    return doc;
}

}  // namespace host

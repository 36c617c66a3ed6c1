#include "ui/name_list.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Copies the string array under `key` into `out`; an absent key leaves `out` empty.
host::Result<void> ReadArray(const Json& root, const char* key, std::string_view fileLabel,
                             std::vector<std::string>& out) {
    const auto it = root.find(key);
    if (it == root.end()) return {};
    const std::string where = std::string(fileLabel) + ": '" + key + "'";
    if (!it->is_array()) {
        return host::Failure{where + " must be an array of strings, found " + it->type_name()};
    }
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        if (!entry.is_string()) {
            return host::Failure{where + " entry " + std::to_string(i) +
                                 " must be a string, found " + entry.type_name()};
        }
        out.push_back(entry.get<std::string>());
    }
    return {};
}

}  // namespace

host::Result<NameList> NameList::Parse(std::string_view text, std::string_view fileLabel) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        // The parser's text carries the line and column of the fault, or names the number too
        // large for a double (1e400), which the library reports as out of range.
        return host::Failure{std::string(fileLabel) + ": not valid JSON (" + e.what() + ")"};
    }
    if (!root.is_object()) {
        return host::Failure{std::string(fileLabel) +
                             ": must be a JSON object with the arrays 'boys', 'girls' and 'last', "
                             "found " +
                             root.type_name()};
    }
    NameList list;
    for (auto [key, out] : {std::pair{"boys", &list.boys}, std::pair{"girls", &list.girls},
                            std::pair{"last", &list.last}}) {
        if (auto read = ReadArray(root, key, fileLabel, *out); !read.ok()) {
            return host::Failure{read.error()};
        }
    }
    return list;
}

/*
 * Folds the end state of a run into one 64-bit number. HashRunState feeds a single StateHash with
 * the scene's objects, their count, two random draws and the data folder's files. The order is
 * part of the result, since each byte is mixed into what the bytes before it left. Texts, numbers
 * and floats all end up in Bytes, the one place that changes the hash.
 */
#include "backend/headless/state_hash.h"

#include <fmt/core.h>

#include <bit>
#include <vector>

#include "backend/headless/recorder.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/io/files.h"
#include "util/random.h"

namespace headless {
namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void HashVec3(StateHash& h, util::Vec3 v) {
    h.Float(v.x);
    h.Float(v.y);
    h.Float(v.z);
}

// Where the data folder lies on this machine is no state of the game, though a field may hold a
// path into it.
std::string WithoutFolder(std::string text, const std::string& folder) {
    if (folder.empty()) return text;
    // The search resumes six characters on, the length of "<data>", so the marker is not searched
    // again: a folder given as "data" would otherwise match inside it for ever.
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + 6)) {
        text.replace(at, folder.size(), "<data>");
    }
    return text;
}

void HashObject(StateHash& h, const host::SceneObject& o, const std::string& folder) {
    h.Text(o.name());
    h.Text(o.tag());
    h.Number(static_cast<std::uint64_t>(o.layer()));
    const host::Node& node = o.node();
    HashVec3(h, node.position());
    const util::Quat r = node.rotation();
    h.Float(r.x);
    h.Float(r.y);
    h.Float(r.z);
    h.Float(r.w);
    HashVec3(h, node.lossyScale());
    h.Number(o.components().size());
    for (const auto& c : o.components()) {
        const host::TypeInfo* info = c->typeInfo();
        h.Text(info != nullptr ? info->name : "");
        h.Number(c->enabled() ? 1 : 0);
        // A component without type info still counts, through the empty name and enabled flag
        // above.
        if (info == nullptr) continue;
        for (const host::FieldInfo& f : info->fields) {
            h.Text(f.name);
            h.Text(f.write ? WithoutFolder(f.write(*c).dump(), folder) : "");
        }
    }
}

void HashDataFolder(StateHash& h, const std::filesystem::path& folder) {
    const std::vector<std::string> names = Recorder::DataFiles(folder);
    h.Number(names.size());
    for (const std::string& name : names) {
        h.Text(name);
        const host::Result<std::string> text =
            host::Files::Current().ReadAllText((folder / name).string());
        // A failed read adds a fixed word, so the hash is still completed.
        h.Text(text.ok() ? text.value() : "unreadable");
    }
}

}  // namespace

void StateHash::Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        // FNV-1a mixes the byte in before multiplying; the product wraps modulo 2^64.
        hash_ ^= p[i];
        hash_ *= kFnvPrime;
    }
}

void StateHash::Text(std::string_view text) {
    // The length goes first, so "ab" then "c" differs from "a" then "bc".
    Number(text.size());
    Bytes(text.data(), text.size());
}

void StateHash::Number(std::uint64_t value) {
    // Little-endian whatever the machine, so the stream is the same everywhere.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    Bytes(bytes, sizeof bytes);
}

void StateHash::Float(float value) {
    // Equal values with different bits hash differently, such as 0.0 and -0.0.
    Number(std::bit_cast<std::uint32_t>(value));
}

std::uint64_t HashRunState(host::Engine& engine, const std::filesystem::path& dataFolder) {
    StateHash h;
    std::uint64_t objects = 0;
    engine.scene().VisitHierarchy(false, [&](host::SceneObject& o) {
        HashObject(h, o, dataFolder.string());
        ++objects;
        return true;
    });
    h.Number(objects);
    // Drawing from a copy leaves the global generator where it was.
    util::Random copy = util::Random::Global();
    h.Number(copy.NextU32());
    h.Number(copy.NextU32());
    HashDataFolder(h, dataFolder);
    return h.value();
}

std::string HashText(std::uint64_t hash) {
    // Padded with zeros: 255 gives 00000000000000ff.
    return fmt::format("{:016x}", hash);
}

}  // namespace headless

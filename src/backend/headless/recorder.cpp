/*
 * Turns input events, clock readings and noted steps into JSON entries, each stamped with the
 * engine's frame number, and keeps them in memory next to the list of frame times. Add and
 * NoteFrame also pass each entry through Append to the partial file, so memory and disk grow
 * together while the run lasts. Start opens that file, Attach connects the listeners, and Finish
 * disconnects them, writes the whole script from memory and only then drops the partial file.
 * ReadPartial goes the other way, sorting the lines of a partial file back into header, frames and
 * events.
 */
#include "backend/headless/recorder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/core/scene_object.h"
#include "host/io/crypto.h"
#include "host/io/files.h"
#include "host/io/folder_lock.h"
#include "host/platform/wall_clock.h"

namespace headless {
namespace {

const char* KeyName(host::Key key) {
    switch (key) {
        case host::Key::Left:
            return "Left";
        case host::Key::Right:
            return "Right";
        case host::Key::Up:
            return "Up";
        case host::Key::Down:
            return "Down";
        case host::Key::Space:
            return "Space";
        case host::Key::Escape:
            return "Escape";
        case host::Key::Return:
            return "Return";
        case host::Key::P:
            return "P";
        case host::Key::R:
            return "R";
        case host::Key::S:
            return "S";
    }
    return "Left";
}

// Gives the words that touch entries carry as their phase; mouse buttons share "down" and "up"
// with them.
const char* PhaseName(host::TouchPhase phase) {
    switch (phase) {
        case host::TouchPhase::Began:
            return "down";
        case host::TouchPhase::Moved:
            return "drag";
        case host::TouchPhase::Stationary:
            return "still";
        case host::TouchPhase::Ended:
            return "up";
        case host::TouchPhase::Canceled:
            return "cancel";
    }
    return "down";
}

// Frame times as the script gives them: one step and a count when every frame took the same
// time (a headless run), else the list.
nlohmann::json FramesJson(const std::vector<double>& frames) {
    // The times must be exactly equal: three frames of 0.02 become step 0.02 and count 3, while
    // one differing frame gives the full list. With no frames there is no front() to read, so the
    // result is an empty list.
    bool even = !frames.empty();
    for (double dt : frames)
        even = even && dt == frames.front();
    if (even) return {{"step", frames.front()}, {"count", frames.size()}};
    return frames;
}

}  // namespace

Recorder::Recorder(std::filesystem::path file) : file_(std::move(file)) {}

Recorder::~Recorder() {
    // The engine may be gone already; its input's listener then went with it, and if not, the
    // listener finds this recorder gone.
    alive_.reset();
    // The clock's listener holds a bare `this`, unlike the input's, so it has to be removed before
    // the recorder goes.
    host::WallClock::Current().SetListener(nullptr);
    if (partial_ != nullptr) std::fclose(partial_);
}

std::filesystem::path Recorder::PartialOf(const std::filesystem::path& file) {
    std::filesystem::path partial = file;
    // Appends to the file name itself, so run.json gives run.json.partial in the same folder.
    partial += ".partial";
    return partial;
}

bool Recorder::Start(std::string& error) {
    // What an earlier run that died left is kept aside, not written over.
    const std::filesystem::path partial = PartialOf(file_);
    std::error_code ec;
    // Tries numbers until one is free. If run.json.1.partial exists, n = 1 renames nothing and n =
    // 2 moves the file to run.json.2.partial; the loop then ends because the partial file is gone.
    for (int n = 1; std::filesystem::exists(partial, ec); ++n) {
        std::filesystem::path aside = file_;
        aside += "." + std::to_string(n) + ".partial";
        if (!std::filesystem::exists(aside, ec)) std::filesystem::rename(partial, aside, ec);
        if (ec) break;
    }
    partial_ = std::fopen(partial.c_str(), "w");
    if (partial_ == nullptr) {
        error = "cannot write the recording next to '" + file_.string() + "'";
        return false;
    }
    return true;
}

void Recorder::Attach(host::Engine& engine) {
    // Add asks this engine for its frame number, so it must stay alive for as long as anything is
    // recorded, until Finish clears the pointer.
    engine_ = &engine;
    // A weak pointer, so the listener does not keep alive_ from expiring when the recorder ends or
    // finishes.
    std::weak_ptr<Recorder*> alive = alive_;
    // The engine attached to, which need not be running yet.
    engine_->Service<host::Input>().SetFeedListener([alive](const host::InputEvent& e) {
        if (const std::shared_ptr<Recorder*> self = alive.lock()) (*self)->Heard(e);
    });
    // The time of day is read inside frames; a replay hands the readings back in their order.
    host::WallClock::Current().SetListener([this](int second) {
        Add({{"do", "clock"}, {"second", second}});
    });
}

void Recorder::SetHeader(const std::string& key, nlohmann::json value) {
    header_[key] = value;
    // Written as a line of its own, such as {"header": {"seed": 7}}. A key set twice ends with its
    // later value, both here and when ReadPartial merges the lines.
    Append({{"header", {{key, std::move(value)}}}});
}

void Recorder::Heard(const host::InputEvent& e) {
    using Kind = host::InputEvent::Kind;
    switch (e.kind) {
        case Kind::Touch:
            Add({{"do", "touch"},
                 {"phase", PhaseName(e.phase)},
                 {"x", e.position.x},
                 {"y", e.position.y}});
            return;
        case Kind::MouseButton:
            Add({{"do", "mouse"},
                 {"phase", e.down ? "down" : "up"},
                 {"button", e.button},
                 {"x", e.position.x},
                 {"y", e.position.y}});
            return;
        case Kind::MouseMove:
            Add({{"do", "mouse"}, {"phase", "move"}, {"x", e.position.x}, {"y", e.position.y}});
            return;
        case Kind::Key:
            Add({{"do", "key"}, {"key", KeyName(e.key)}});
            return;
        case Kind::ScreenSize:
            // The size the scene is loaded at is the one heard first.
            if (!header_.contains("screen")) SetHeader("screen", {e.width, e.height});
            // The first size is recorded as an event too, so the events hold every size heard
            // along with its frame.
            Add({{"do", "screen"}, {"width", e.width}, {"height", e.height}});
            return;
    }
}

void Recorder::NoteStep(const nlohmann::json& step) {
    nlohmann::json copy = step;
    // The step's own "at" is dropped because Add stamps the entry with the frame it was really
    // made at.
    copy.erase("at");
    Add(std::move(copy));
}

void Recorder::NoteCall(const host::Component& component, const std::string& operation) {
    nlohmann::json step = {
        {"do", "call"}, {"object", component.gameObject().name()}, {"operation", operation}};
    // A component without type information is recorded without the "component" key.
    if (const host::TypeInfo* info = component.typeInfo()) step["component"] = info->name;
    Add(std::move(step));
}

void Recorder::NoteOverlayPress(util::Vec2 p, int w, int h) {
    Add({{"do", "overlay"}, {"x", p.x}, {"y", p.y}, {"width", w}, {"height", h}});
}

void Recorder::NoteFrame(double dt) {
    frames_.push_back(dt);
    Append({{"dt", dt}});
    // The frame's line is appended before the flush, so frame 60 is part of the first one. A crash
    // can lose only what was written after the last flush.
    if (partial_ != nullptr && frames_.size() % kFlushEveryFrames == 0) std::fflush(partial_);
}

// Stamps the step with the current frame, or 0 while no engine is attached. At frame 120 a key
// step becomes {"do": "key", "frame": 120, "key": "P"}.
void Recorder::Add(nlohmann::json step) {
    // Steps are played before the frame they were made for; every one of them is made between
    // two frames.
    const long long frame = engine_ != nullptr ? engine_->clock().frameCount() : 0;
    nlohmann::json entry = {{"frame", frame}};
    entry.update(step);
    Append(entry);
    events_.push_back(std::move(entry));
}

void Recorder::Append(const nlohmann::json& line) {
    // Entries made before Start has opened the file stay in memory and reach only the finished
    // script.
    if (partial_ == nullptr || finished_) return;
    // An indent of -1 keeps the entry on one line, which ReadPartial relies on. Invalid UTF-8 is
    // replaced, since dump would otherwise throw in the middle of a run.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), partial_);
    std::fputc('\n', partial_);
}

nlohmann::json Recorder::Script() const {
    nlohmann::json script = header_;
    script["frames"] = FramesJson(frames_);
    script["events"] = events_;
    return script;
}

bool Recorder::Finish(std::string& error) {
    if (finished_) return true;
    finished_ = true;
    // Both listeners are cut off before the script is built, so nothing more is heard while it is
    // written.
    alive_.reset();
    host::WallClock::Current().SetListener(nullptr);
    engine_ = nullptr;
    const std::string text =
        Script().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const host::Result<void> written = host::Files::Current().WriteFileAtomically(file_, text);
    if (!written.ok()) {
        error = written.error();
        // The partial file stays on disk here, as the only record of the run; the destructor
        // closes it.
        return false;
    }
    if (partial_ != nullptr) {
        std::fclose(partial_);
        partial_ = nullptr;
    }
    // A failed removal does not matter to the result, since the recording is already written.
    std::error_code ignored;
    std::filesystem::remove(PartialOf(file_), ignored);
    return true;
}

std::vector<std::string> Recorder::DataFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, not an exception. Subfolders are not
    // entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code kindError;
        if (!entry.is_regular_file(kindError)) continue;
        const std::string name = entry.path().filename().string();
        if (name == host::FolderLock::kFileName || name.starts_with(".")) continue;
        names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the list the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

nlohmann::json Recorder::DataFilesJson(const std::filesystem::path& folder) {
    nlohmann::json files = nlohmann::json::object();
    for (const std::string& name : DataFiles(folder)) {
        const host::Result<std::string> text =
            host::Files::Current().ReadAllText((folder / name).string());
        // A file that cannot be read is left out. Base64 lets the JSON string carry bytes that are
        // not valid UTF-8.
        if (text.ok()) files[name] = host::Crypto::Base64Encode(text.value());
    }
    return files;
}

bool Recorder::ReadPartial(const std::filesystem::path& path, nlohmann::json& script,
                           std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return false;
    }
    script = nlohmann::json::object();
    nlohmann::json events = nlohmann::json::array();
    std::vector<double> frames;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts empty lines as well, so the number in an error matches the file.
        ++number;
        if (line.empty()) continue;
        // With exceptions off, a broken line comes back as a discarded value. At the end of the
        // file it ends the reading; anywhere else it fails the object test below and is reported.
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        // The run may have stopped in the middle of its last line.
        if (entry.is_discarded() && in.peek() == std::char_traits<char>::eof()) break;
        if (!entry.is_object()) {
            errors.push_back(path.string() + ": line " + std::to_string(number) +
                             " is not a recorded entry");
            return false;
        }
        if (entry.contains("header") && entry["header"].is_object()) {
            for (const auto& [key, value] : entry["header"].items())
                script[key] = value;
        } else if (entry.contains("dt") && entry["dt"].is_number()) {
            frames.push_back(entry["dt"].get<double>());
        } else {
            events.push_back(std::move(entry));
        }
    }
    script["frames"] = FramesJson(frames);
    script["events"] = std::move(events);
    return true;
}

}  // namespace headless

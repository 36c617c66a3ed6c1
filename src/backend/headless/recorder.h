// Writes down everything that reaches a run from outside, so that a headless run can play it
// again frame for frame: what the backend fed the input model (finger, mouse, keys, screen size),
// the calls, taps and field sets made on the scene from outside a frame (a script's, the bot's,
// the window's pause), presses on the window's overlays, the advert outcomes a script gave, the
// seed and the options that shape the run, and the real time of every frame. The result is a
// script (docs/command-line.md, "Recordings"): ScriptPlayer plays it.
//
// While the run goes on, the same content is appended to FILE.partial, one JSON object a line,
// and flushed every second of frames; Finish writes FILE atomically and removes the partial file.
// After a crash the partial file is itself a script that ScriptPlayer loads (to its last whole
// line).
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/core/engine.h"
#include "host/platform/input.h"
#include "util/math.h"

namespace headless {

class Recorder {
  public:
    // Frames between two flushes of the partial file.
    static constexpr int kFlushEveryFrames = 60;

    explicit Recorder(std::filesystem::path file);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Opens the partial file; false with the reason. A partial file already there (from a run
    // that died) is kept as FILE.1.partial (or the next free number).
    bool Start(std::string& error);
    // Hears the engine's input from now on (until Finish). Either of the two may go first.
    void Attach(host::Engine& engine);

    // A top-level entry of the script (seed, scene, platform, adverts, files).
    void SetHeader(const std::string& key, nlohmann::json value);

    // The step of a script that was played (tap, call, set; touch and key steps reach the
    // recording through the input), at the frame about to run.
    void NoteStep(const nlohmann::json& step);
    // An operation called on a component from outside a frame (by name, as a script calls it).
    void NoteCall(const host::Component& component, const std::string& operation);
    // A press of the window's overlays (the advert card, the rating panel, the banner), at `p`
    // on a screen of w x h pixels.
    void NoteOverlayPress(util::Vec2 p, int w, int h);
    // The real seconds of the frame about to run.
    void NoteFrame(double dt);

    // Writes the script to the file atomically and removes the partial file; false with the
    // reason. Only the first call writes.
    bool Finish(std::string& error);

    // The script as it stands.
    nlohmann::json Script() const;
    long long frames() const { return static_cast<long long>(frames_.size()); }

    // The files at the top of a data folder that are the game's (the save record, the
    // preferences, their backups): not the folder's lock, not a write's temporary file. By name.
    static std::vector<std::string> DataFiles(const std::filesystem::path& folder);
    // Those files with their contents in Base64, as a recording's `files` holds them.
    static nlohmann::json DataFilesJson(const std::filesystem::path& folder);

    // The partial file of `file`.
    static std::filesystem::path PartialOf(const std::filesystem::path& file);
    // Reads a partial file back into the script it stands for; a last line cut short is left
    // out. False with the problems in `errors`.
    static bool ReadPartial(const std::filesystem::path& path, nlohmann::json& script,
                            std::vector<std::string>& errors);

  private:
    void Heard(const host::InputEvent& e);
    void Add(nlohmann::json step);
    void Append(const nlohmann::json& line);

    std::filesystem::path file_;
    host::Engine* engine_ = nullptr;
    nlohmann::json header_ = nlohmann::json::object();
    nlohmann::json events_ = nlohmann::json::array();
    std::vector<double> frames_;
    std::FILE* partial_ = nullptr;
    bool finished_ = false;
    // What the input's listener holds of this recorder: it hears nothing once this is gone.
    std::shared_ptr<Recorder*> alive_ = std::make_shared<Recorder*>(this);
};

}  // namespace headless

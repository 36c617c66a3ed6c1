// The trace: one process-wide sink of observable events, written as one JSON object per line
// for tools and tests that check a run from the outside (docs/trace.md lists every event).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace host {

// Line format: {"t": game seconds, "f": frame, "ev": name, ...fields}, keys in that order and the
// fields in the order the caller gave them. Text that is not valid UTF-8 is written with
// replacement characters, so no field can break a line.
//
// Emit is cheap while nobody listens (no file open, no capture): it returns before building the
// line. Lines are flushed every kFlushEveryLines lines and at Close, so a crashed run loses at most
// the last few events and a normal run loses none.
//
// While anybody listens, every log line at warning level or above also becomes a `log` event
// {"level", "text"}.
class Trace {
  public:
    // Returns the game time in seconds and the frame number of the current moment.
    using Clock = std::function<std::pair<double, long long>()>;

    static constexpr int kFlushEveryLines = 64;

    // Opens (truncates) the trace file; a file already open is closed first. On failure the
    // error is logged with the path and the reason, and false is returned.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    // The engine installs its clock; without one (or after SetClock(nullptr)) every event reads
    // time 0, frame 0.
    static void SetClock(Clock clock);

    // Records one event. `fields` must be a JSON object (or empty); the keys "t", "f" and "ev"
    // belong to the line and are refused in it with a warning, as is a non-object.
    static void Emit(std::string_view ev, nlohmann::ordered_json fields = {});
};

// Holds every event emitted while it lives (also when no file is open); for tests. Each event is
// the whole line object, "t", "f" and "ev" included.
class TraceCapture {
  public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<nlohmann::ordered_json>& events() const { return events_; }
    // The events named `ev`, in emission order.
    std::vector<nlohmann::ordered_json> Named(std::string_view ev) const;
    int Count(std::string_view ev) const;
    void Clear() { events_.clear(); }

  private:
    friend class Trace;
    std::vector<nlohmann::ordered_json> events_;
};

}  // namespace host

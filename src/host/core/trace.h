// The trace: one process-wide sink of observable events, written as one JSON object per line
// for tools and tests that check a run from the outside (docs/trace.md lists every event).
#pragma once

#include <functional>
#include <map>
#include <memory>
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

    // The one trace of the process.
    static Trace& Current();

    // Opens (truncates) the trace file; a file already open is closed first. On failure the
    // error is logged with the path and the reason, and false is returned.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    // Whether an event emitted now is kept (a file is open or a listener listens): a caller
    // that emits often checks it first, so that an idle trace costs it no fields either.
    bool IsListening() const;

    // The engine installs its clock; without one (or after SetClock(nullptr)) every event reads
    // time 0, frame 0.
    void SetClock(Clock clock);

    // Records one event. `fields` must be a JSON object (or empty); the keys "t", "f" and "ev"
    // belong to the line and are refused in it with a warning, as is a non-object.
    void Emit(std::string_view ev, nlohmann::ordered_json fields = {});

    // Sees every event as it is emitted, the whole line object ("t", "f" and "ev" included);
    // what it keeps of it is its own business. A listener must not add or remove listeners.
    using Listener = std::function<void(const nlohmann::ordered_json& line)>;
    // Returns the id that removes it again (never 0).
    int AddListener(Listener listener);
    void RemoveListener(int id);

  private:
    struct State;

    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    std::unique_ptr<State> state_;
};

// Keeps a trace listener for as long as it lives.
class TraceListening {
  public:
    explicit TraceListening(Trace::Listener listener);
    ~TraceListening();
    TraceListening(const TraceListening&) = delete;
    TraceListening& operator=(const TraceListening&) = delete;

  private:
    int id_ = 0;
};

// Counts the events emitted while it lives by name, keeping nothing else, so a run of any length
// costs it one entry per kind of event.
class TraceCounter {
  public:
    TraceCounter();

    // Event name -> how many were emitted, sorted by name.
    const std::map<std::string, long long, std::less<>>& counts() const { return counts_; }
    long long Count(std::string_view ev) const;

  private:
    std::map<std::string, long long, std::less<>> counts_;
    TraceListening listening_;
};

// Holds every event emitted while it lives (also when no file is open); for tests. Each event is
// the whole line object, "t", "f" and "ev" included. A long run is better watched by a listener
// that keeps only what it needs.
class TraceCapture {
  public:
    TraceCapture();

    const std::vector<nlohmann::ordered_json>& events() const { return events_; }
    // The events named `ev`, in emission order.
    std::vector<nlohmann::ordered_json> Named(std::string_view ev) const;
    int Count(std::string_view ev) const;
    void Clear() { events_.clear(); }

  private:
    std::vector<nlohmann::ordered_json> events_;
    TraceListening listening_;
};

}  // namespace host

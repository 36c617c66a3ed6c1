/*
 * Turns each emitted event into one JSON object and hands it to the open file, if there is one,
 * and then to the registered listeners. All state sits in the State behind the process-wide Trace.
 * Opening, closing and changing the listeners re-evaluate the log hook, through which warnings
 * come back in as events. The counter and the capture are listeners whose registration lasts as
 * long as they do.
 */
#include "host/core/trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "host/core/log.h"

namespace host {

struct Trace::State {
    State() {
        // Touch the log first so that it is built before, and so outlives, this state: the
        // destructor below still has to unhook its sink.
        Log::RemoveSink(0);
    }
    ~State() {
        if (logSinkId != 0) Log::RemoveSink(logSinkId);
    }

    std::ofstream file;
    std::string path;
    int linesSinceFlush = 0;
    Trace::Clock clock;
    std::vector<std::pair<int, Trace::Listener>> listeners;
    int lastListenerId = 0;
    // 0 means that no sink is hooked; UpdateLogSink relies on it to neither add a second sink nor
    // remove one twice.
    int logSinkId = 0;
    // Set while a line is being written, so that a log line raised on the way (a failed write)
    // does not re-enter Emit.
    bool emitting = false;

    bool Listening() const { return file.is_open() || !listeners.empty(); }
    void UpdateLogSink();
    void WriteLine(const nlohmann::ordered_json& line);
};

namespace {

void ForwardLogLine(LogLevel level, std::string_view text) {
    if (level < LogLevel::Warning) return;
    Trace::Current().Emit("log", {{"level", LogLevelName(level)}, {"text", std::string(text)}});
}

bool IsReservedKey(std::string_view key) {
    return key == "t" || key == "f" || key == "ev";
}

// Refuses what cannot be merged into a line; returns false when the fields are to be dropped.
bool CheckFields(std::string_view ev, const nlohmann::ordered_json& fields) {
    // Emit's default argument is null, so an event without fields passes without a warning.
    if (fields.is_null()) return true;
    if (!fields.is_object()) {
        // Emit calls this check before it sets emitting, so the warning can become a log event of
        // its own. That event has only the keys level and text and passes the check, which ends
        // the recursion.
        Log::Warning("trace: fields of event '" + std::string(ev) +
                     "' are not a JSON object; they are dropped");
        return false;
    }
    for (const auto& item : fields.items()) {
        if (!IsReservedKey(item.key())) continue;
        Log::Warning("trace: event '" + std::string(ev) + "' uses the reserved field '" +
                     item.key() + "'; its fields are dropped");
        // One reserved key costs the event all its fields, but the event itself is still emitted
        // with t, f and ev.
        return false;
    }
    return true;
}

}  // namespace

Trace& Trace::Current() {
    static Trace trace;
    return trace;
}

Trace::Trace() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Trace::~Trace() = default;

// The log sink is only hooked while somebody listens, so an idle trace costs the log nothing.
void Trace::State::UpdateLogSink() {
    State& s = *this;
    const bool listening = s.Listening();
    if (listening && s.logSinkId == 0) s.logSinkId = Log::AddSink(ForwardLogLine);
    if (!listening && s.logSinkId != 0) {
        Log::RemoveSink(s.logSinkId);
        s.logSinkId = 0;
    }
}

void Trace::State::WriteLine(const nlohmann::ordered_json& line) {
    State& s = *this;
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // where the default handler would throw.
    s.file << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (++s.linesSinceFlush >= Trace::kFlushEveryLines) {
        s.file.flush();
        s.linesSinceFlush = 0;
    }
    // The stream buffers, so a failure may show up only at a later line or flush. The error logged
    // below arrives while emitting is set and is therefore not traced.
    if (s.file.good()) return;
    Log::Error("trace: writing to '" + s.path + "' failed; the trace is closed");
    s.file.close();
}

bool Trace::Open(const std::string& path) {
    // An ofstream refuses to open while it already has a file. Closing first also means that a
    // failed Open leaves no file open, not even the earlier one.
    Close();
    State& s = *state_;
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) {
        // Read errno at once: building the message or logging it could overwrite the value.
        const int err = errno;
        Log::Error("trace: cannot open '" + path + "' for writing: " + std::strerror(err));
        return false;
    }
    s.path = path;
    s.linesSinceFlush = 0;
    state_->UpdateLogSink();
    return true;
}

void Trace::Close() {
    State& s = *state_;
    if (s.file.is_open()) {
        s.file.flush();
        s.file.close();
    }
    s.path.clear();
    state_->UpdateLogSink();
}

bool Trace::IsOpen() const {
    return state_->file.is_open();
}

bool Trace::IsListening() const {
    return state_->Listening();
}

void Trace::SetClock(Clock clock) {
    state_->clock = std::move(clock);
}

void Trace::Emit(std::string_view ev, nlohmann::ordered_json fields) {
    State& s = *state_;
    // The emitting check also drops events that a listener emits while it is handling a line.
    if (s.emitting || !s.Listening()) return;
    const bool keepFields = CheckFields(ev, fields);

    const auto [time, frame] = s.clock ? s.clock() : std::pair<double, long long>{0.0, 0};
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["t"] = time;
    line["f"] = frame;
    line["ev"] = ev;
    if (keepFields && fields.is_object()) {
        // fields was taken by value, so its members can be moved into the line; they land behind
        // t, f and ev because ordered_json keeps insertion order.
        for (auto& item : fields.items())
            line[item.key()] = std::move(item.value());
    }

    s.emitting = true;
    if (s.file.is_open()) s.WriteLine(line);
    // The loop walks the vector in place; adding or removing a listener from inside a call would
    // invalidate its iterators.
    for (const auto& [id, listener] : s.listeners)
        listener(line);
    s.emitting = false;
}

int Trace::AddListener(Listener listener) {
    State& s = *state_;
    // Incrementing first makes 1 the first id, and a removed listener's id is not handed out
    // again.
    const int id = ++s.lastListenerId;
    s.listeners.emplace_back(id, std::move(listener));
    state_->UpdateLogSink();
    return id;
}

void Trace::RemoveListener(int id) {
    // An unknown id matches nothing and leaves the list unchanged.
    std::erase_if(state_->listeners, [id](const auto& entry) { return entry.first == id; });
    state_->UpdateLogSink();
}

TraceListening::TraceListening(Trace::Listener listener)
    : id_(Trace::Current().AddListener(std::move(listener))) {}

TraceListening::~TraceListening() {
    Trace::Current().RemoveListener(id_);
}

// counts_ is declared before listening_, so the map exists before the first event can arrive and
// is destroyed only after the listener is gone. The lambda holds this; TraceListening cannot be
// copied, which keeps the counter from being copied too.
TraceCounter::TraceCounter()
    : listening_([this](const nlohmann::ordered_json& line) {
          const std::string& ev = line["ev"].get_ref<const std::string&>();
          if (auto it = counts_.find(ev); it != counts_.end()) {
              ++it->second;
              return;
          }
          counts_.emplace(ev, 1);
      }) {}

long long TraceCounter::Count(std::string_view ev) const {
    // The map's std::less<> compares a string_view directly, so the lookup builds no temporary
    // string.
    const auto it = counts_.find(ev);
    return it == counts_.end() ? 0 : it->second;
}

TraceCapture::TraceCapture()
    : listening_([this](const nlohmann::ordered_json& line) { events_.push_back(line); }) {}

std::vector<nlohmann::ordered_json> TraceCapture::Named(std::string_view ev) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : events_) {
        if (e["ev"] == ev) out.push_back(e);
    }
    return out;
}

int TraceCapture::Count(std::string_view ev) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [ev](const auto& e) { return e["ev"] == ev; }));
}

}  // namespace host

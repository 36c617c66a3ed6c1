// The game analytics SDK as the game uses it: initialise, then progression events. Nothing is
// read back. The backend installs the implementation; until then a silent one stands in.
#pragma once

#include <string>

namespace host {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail".
const char* ProgressionStatusName(ProgressionStatus status);

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;

    // The installed service, or the built-in one that drops every call.
    static AnalyticsService& Current();
    // Not owned; the caller keeps it alive while installed. nullptr puts the built-in one back.
    static void SetCurrent(AnalyticsService* service);

    // Called before the first frame of every scene load; repeated calls are harmless.
    virtual void Initialize() = 0;
    // One progression event; `text` is the first progression level (the external level number in
    // decimal).
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& text) = 0;
};

}  // namespace host

// The time of day as the game reads it. Runs that must come out the same each time (headless
// runs, replays of a recording) put a source of their own in place of the system's clock, and a
// recorder hears every reading.
#pragma once

#include <functional>

namespace host {

class WallClock {
  public:
    // The second of the local minute, 0 to 59.
    using Source = std::function<int()>;

    // From the source in place (the system's local time when none is), told to the listener.
    static int LocalSecond();
    // The system's own reading.
    static int SystemLocalSecond();

    // An empty source puts the system's clock back.
    static void SetSource(Source source);
    // Hears each reading; empty to stop.
    static void SetListener(std::function<void(int second)> listener);
};

}  // namespace host

/*
 * Reads the local second from the source in place or else the system, telling the listener before
 * returning it; a failed local-time conversion reads as 0.
 */
#include "host/platform/wall_clock.h"

#include <ctime>

namespace host {

WallClock& WallClock::Current() {
    static WallClock clock;
    return clock;
}

int WallClock::SystemLocalSecond() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_sec;
}

int WallClock::LocalSecond() const {
    const int second = source_ ? source_() : SystemLocalSecond();
    if (listener_) listener_(second);
    return second;
}

}  // namespace host

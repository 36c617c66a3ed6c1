#include "host/platform/wall_clock.h"

#include <ctime>
#include <utility>

namespace host {
namespace {

WallClock::Source& CurrentSource() {
    static WallClock::Source source;
    return source;
}

std::function<void(int)>& CurrentListener() {
    static std::function<void(int)> listener;
    return listener;
}

}  // namespace

int WallClock::SystemLocalSecond() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_sec;
}

int WallClock::LocalSecond() {
    const int second = CurrentSource() ? CurrentSource()() : SystemLocalSecond();
    if (CurrentListener()) CurrentListener()(second);
    return second;
}

void WallClock::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

void WallClock::SetListener(std::function<void(int)> listener) {
    CurrentListener() = std::move(listener);
}

}  // namespace host

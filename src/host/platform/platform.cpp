/*
 * Names platform kinds in lower case and hands out the process's shared Platform object, built on
 * the first call to Current.
 */
#include "host/platform/platform.h"

namespace host {

const char* PlatformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IOS:
            return "ios";
        case PlatformKind::Desktop:
            return "desktop";
    }
    return "?";
}

Platform& Platform::Current() {
    static Platform platform;
    return platform;
}

}  // namespace host

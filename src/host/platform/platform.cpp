#include "host/platform/platform.h"

namespace host {
namespace {

PlatformKind& CurrentKind() {
    static PlatformKind kind = PlatformKind::Desktop;
    return kind;
}

}  // namespace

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

PlatformKind Platform::Kind() {
    return CurrentKind();
}
void Platform::SetKind(PlatformKind kind) {
    CurrentKind() = kind;
}

}  // namespace host

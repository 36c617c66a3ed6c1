// The platform query: which kind of device the game runs on. Set once by the backend at start-up;
// without a backend the answer is Desktop (the authoring and development environment).
#pragma once

namespace host {

enum class PlatformKind { Android, IOS, Desktop };

// "android", "ios" or "desktop".
const char* PlatformKindName(PlatformKind kind);

class Platform {
  public:
    static PlatformKind Kind();
    static void SetKind(PlatformKind kind);
    static bool IsAndroid() { return Kind() == PlatformKind::Android; }
    static bool IsIOS() { return Kind() == PlatformKind::IOS; }
};

}  // namespace host

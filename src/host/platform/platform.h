// The platform query: which kind of device the game runs on. Set once by the backend at start-up;
// without a backend the answer is Desktop (the authoring and development environment).
#pragma once

namespace host {

enum class PlatformKind { Android, IOS, Desktop };

// "android", "ios" or "desktop".
const char* PlatformKindName(PlatformKind kind);

class Platform {
  public:
    // The one query of the process.
    static Platform& Current();

    PlatformKind Kind() const { return kind_; }
    void SetKind(PlatformKind kind) { kind_ = kind; }
    bool IsAndroid() const { return kind_ == PlatformKind::Android; }
    bool IsIOS() const { return kind_ == PlatformKind::IOS; }

  private:
    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    PlatformKind kind_ = PlatformKind::Desktop;
};

}  // namespace host

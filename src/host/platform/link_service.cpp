#include "host/platform/link_service.h"

#include "host/core/log.h"
#include "host/platform/installed_service.h"

namespace host {
namespace {

class LoggingLinks final : public LinkService {
  protected:
    void Launch(const std::string& url) override {
        Log::Info("link: no system handler in this build; not opened: " + url);
    }
};

using Slot = InstalledService<LinkService, LoggingLinks>;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSchemeChar(char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
}

}  // namespace

LinkService& LinkService::Current() {
    return Slot::Current();
}

void LinkService::SetCurrent(LinkService* service) {
    Slot::Install(service);
}

std::string LinkService::CheckURL(const std::string& url) {
    if (url.empty()) return "the link is empty";
    for (const char c : url) {
        // Plain char may be signed, and bytes from 0x80 up would then be negative and be taken for
        // control characters; as unsigned they pass.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return "the link holds a space or a control character";
    }
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "the link has no scheme";
    if (!IsAsciiLetter(url[0])) return "the link's scheme does not start with a letter";
    for (size_t i = 1; i < colon; ++i) {
        if (!IsSchemeChar(url[i])) return "the link's scheme holds an invalid character";
    }
    // "mailto:" is refused here, as its colon at index 6 is the last of 7 characters.
    if (colon + 1 == url.size()) return "the link has nothing after its scheme";
    return {};
}

void LinkService::OpenURL(const std::string& url) {
    const std::string problem = CheckURL(url);
    if (!problem.empty()) {
        Log::Warning("link: refused to open \"" + url + "\": " + problem);
        return;
    }
    Launch(url);
}

}  // namespace host

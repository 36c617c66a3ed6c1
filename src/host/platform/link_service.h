// The system's open-link operation: hands a link to whatever the system runs for its scheme
// (a browser, a store app). The backend installs the implementation; until then one that only
// logs stands in.
#pragma once

#include <string>

namespace host {

class LinkService {
  public:
    virtual ~LinkService() = default;

    // The installed service, or the built-in one that opens nothing and logs the link.
    static LinkService& Current();
    // Not owned; the caller keeps it alive while installed. nullptr puts the built-in one back.
    static void SetCurrent(LinkService* service);

    // Opens `url`. Only a well-formed absolute link is handed on: it must start with a scheme
    // (a letter, then letters, digits, '+', '-' or '.', then ':') and hold no spaces or control
    // characters. Anything else is refused with a warning that names the link and the reason, so
    // a malformed setting can never reach the system's handler.
    void OpenURL(const std::string& url);

    // Empty when `url` may be opened; otherwise why not.
    static std::string CheckURL(const std::string& url);

  protected:
    // Called by OpenURL with a link that passed CheckURL.
    virtual void Launch(const std::string& url) = 0;
};

}  // namespace host

// The desktop's open-link operation: hands the link to the system's handler for its scheme
// (SDL_OpenURL: a browser for web links) and traces it. A handler that fails is one warning.
#pragma once

#include <string>

#include "host/platform/link_service.h"

namespace sdl {

class SystemLinks final : public host::LinkService {
  protected:
    // Traced as `link` {"url": url}.
    void Launch(const std::string& url) override;
};

}  // namespace sdl

// The headless open-link operation: records every link handed to the system and traces it;
// nothing is opened.
#pragma once

#include <string>
#include <vector>

#include "host/platform/link_service.h"

namespace headless {

class SimulatedLinks final : public host::LinkService {
  public:
    // The links opened, in order (refused links never get here).
    const std::vector<std::string>& opened() const { return opened_; }

  protected:
    // Traced as `link` {"url": url}.
    void Launch(const std::string& url) override;

  private:
    std::vector<std::string> opened_;
};

}  // namespace headless

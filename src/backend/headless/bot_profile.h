// Reading a bot profile (content/bot.json, format in docs/command-line.md) into Bot::Profile.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/headless/bot.h"

namespace headless {

// Fills `p` from `doc`, starting from the defaults it holds. Every problem is added to `errors`
// as "label: key: what", and a key the format does not know, at any level, is one; so a
// misspelt key cannot leave a default in force without a word. Keys not given keep p's values.
void ReadBotProfile(const nlohmann::json& doc, const std::string& label, Bot::Profile& p,
                    std::vector<std::string>& errors);

}  // namespace headless

// The save file of a data folder read the way the game reads it (decrypted), for tests that check
// what a run left on disk rather than what the counters show.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/economy/encryptor_class.h"

namespace save_test {

// The record in <folder>/PlayerData.save; a test failure (and null) when it does not decrypt.
inline nlohmann::json ReadSavedRecord(const std::filesystem::path& folder) {
    std::ifstream in(folder / "PlayerData.save");
    std::stringstream file;
    file << in.rdbuf();
    const host::Result<std::string> plain = EncryptorClass::Decrypt(file.str());
    if (!plain.ok()) {
        ADD_FAILURE() << plain.error();
        return {};
    }
    return nlohmann::json::parse(plain.value());
}

}  // namespace save_test

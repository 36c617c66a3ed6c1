// What the targets share: parsing as the program does (with exceptions, a fault becoming an
// error, as in ContentCache::Load) and the registration of the component types.
#pragma once

#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace fuzz {

// False when the bytes are not a JSON document.
bool ParseJson(const uint8_t* data, size_t size, nlohmann::json& out);

// Registers the component types, once per process.
void SetUpEngineTypes();

}  // namespace fuzz

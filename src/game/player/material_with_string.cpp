/*
 * Finds a material by a linear search of the names, then takes the same index in the second list.
 */
#include "game/player/material_with_string.h"

#include "game/common/util.h"

std::shared_ptr<host::Material> MaterialWithString::GetMaterialForName(
    std::string_view name) const {
    // Stored names are compared as they stand, so one that contains white space never matches.
    const std::string key = Util::RemoveWhitespace(name);
    for (size_t i = 0; i < _ColorNames.size(); ++i) {
        if (_ColorNames[i] != key) continue;
        return i < _Mats.size() ? _Mats[i] : nullptr;
    }
    return nullptr;
}

void MaterialWithString::Describe(host::TypeBuilder<MaterialWithString>& t) {
    t.Field("_ColorNames", &MaterialWithString::_ColorNames);
    t.Field("_Mats", &MaterialWithString::_Mats);
}

// A lookup of materials by colour name: two parallel lists, names and materials.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/registry.h"
#include "host/render/material.h"

class MaterialWithString : public host::Component {
  public:
    std::vector<std::string> _ColorNames;
    std::vector<std::shared_ptr<host::Material>> _Mats;  // _Mats[i] goes with _ColorNames[i]

    // The material of the first name exactly equal to `name` with all white space removed;
    // nullptr when no name matches or the matching entry has no material.
    std::shared_ptr<host::Material> GetMaterialForName(std::string_view name) const;

    static void Describe(host::TypeBuilder<MaterialWithString>& t);
};

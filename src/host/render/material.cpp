/*
 * Copies a material for separate changes; the copy still shares its texture.
 */
#include "host/render/material.h"

namespace host {

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    return copy;
}

}  // namespace host

/*
 * Lists the material's fields for the type description and creates the one default material on
 * first use, keeping it until the program exits.
 */
#include "engine/render/Material.h"

#include "engine/core/detail/FieldTraits.h"

namespace engine {

void Material::Describe(FieldBuilder<Material>& t) {
    t.Field("m_color", &Material::m_color).Field("m_lit", &Material::m_lit).Field("m_texture", &Material::m_texture);
}

std::shared_ptr<Material> Material::Default() {
    static auto material = std::make_shared<Material>(Color::White(), true);
    return material;
}

}  // namespace engine

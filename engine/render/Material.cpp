#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Default() {
    static auto material = std::make_shared<Material>(Color::White(), true);
    return material;
}

}  // namespace engine

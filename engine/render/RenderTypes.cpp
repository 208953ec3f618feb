/*
 * Enters the render components and the material asset type in the shared type registry under their
 * names; the skinned renderer is registered together with MeshRenderer, the class it derives from.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/AssetDatabase.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Sprites.h"

namespace engine {

void RegisterRenderTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer");
    r.Register<SpriteRenderer>("SpriteRenderer");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<BackgroundGradient>("BackgroundGradient");
    r.RegisterAsset<Material>("Material");
}

}  // namespace engine

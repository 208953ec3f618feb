/*
 * Lets physics code fit a collider to a mesh without knowing the render types, by handing it a
 * callback that looks the mesh up.
 */
#include "engine/integration/IntegrationTypes.h"

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderers.h"

namespace engine {

void RegisterIntegration() {
    Collider::SetMeshBoundsSource([](const SceneObject& object, Vec3& center, Vec3& size) {
        const MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
        // Without a mesh, center and size stay untouched.
        if (!renderer || !renderer->GetMesh()) return false;
        const Bounds& bounds = renderer->GetMesh()->GetBounds();
        center = bounds.center;
        size = bounds.size;
        return true;
    });
}

}  // namespace engine

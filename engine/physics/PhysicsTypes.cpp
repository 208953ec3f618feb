/*
 * Registers the physics types under the names given here, each base before the kinds derived from
 * it, then loads the project settings unless some are already applied.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.RegisterAsset<PhysicsSettings>("PhysicsSettings");
    r.Register<RigidBody>("RigidBody");
    r.Register<Collider>("Collider");
    r.Register<BoxCollider, Collider>("BoxCollider");
    r.Register<SphereCollider, Collider>("SphereCollider");
    r.Register<CapsuleCollider, Collider>("CapsuleCollider");
    r.Register<Joint>("Joint");
    r.Register<ConfigurableJoint, Joint>("ConfigurableJoint");
    r.Register<HingeJoint, Joint>("HingeJoint");
    // Layer names must be known before the first scene names a layer.
    if (!Physics::SettingsLoaded()) {
        // A failed load leaves SettingsLoaded false, so PhysicsSystem::Of can try once more with
        // the world's own assets.
        AssetDatabase assets({PELL_ASSET_DIR});
        Physics::LoadSettings(assets);
    }
}

}  // namespace engine

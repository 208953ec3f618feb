#pragma once
// A soft round shadow on the ground under an object: each frame it finds the first standing
// surface straight below its target (within m_reach) and lies there, fading and shrinking as the
// target rises; with nothing below it hides. It never turns with the target.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprites.h"

class BlobShadow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BlobShadow>& t);

    void OnCreate() override;
    void OnAfterFrame() override;

    // Designer-set.
    engine::Ref<engine::SceneObject> m_target;
    engine::Ref<engine::SpriteRenderer> m_sprite;  // the shadow's picture; its colour's alpha is the darkest
    float m_reach = 4.f;      // units below the target that a surface still takes the shadow
    float m_lift = 0.02f;     // above the surface, so it never flickers into it
    float m_depth = 0.f;      // towards the back, so it lies under the target's feet in a side view

private:
    float m_alpha = 0.35f;
    engine::Vec3 m_scale{1.f};
};
